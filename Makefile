# The sandbox's commands. `make run` and `make test` set up everything they need on Debian 12.
BUILD ?= build
ASAN_BUILD ?= build-asan
# Jobs for the compiler and the suite: JOBS=N, else make's own -jN, else every core.
JOBS ?=
jobs = $(or $(JOBS),$(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS))),$(shell nproc))
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# VISIBLE=1 shows the test and benchmark windows on your own display instead of a private Xvfb.
VISIBLE ?= 0
export VISIBLE

# A step fails when any command of its pipe fails (the builds' output is filtered below).
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c

# Each step needs the one before it (no cmake before its packages are in), and cmake builds in
# parallel by itself (see JOBS): make runs the steps one after the other even under -j.
.NOTPARALLEL:

DEPS = bash scripts/install-deps.sh
# cmake's own make gets its job count from --build -j, not from this make's jobserver.
CMAKE_BUILD = env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL cmake --build
# After a build's arguments: its progress without a "Built target" line for every target, built or not.
QUIET = | sed -u '/\] Built target /d'
ON_DISPLAY = bash $(CURDIR)/scripts/with-display.sh
# The suite on a private display; the builds inside it (the addon README's sketch) take as many jobs.
# It runs from inside the build dir, where --test-dir would have it say that it changed into it.
CTEST = env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL CMAKE_BUILD_PARALLEL_LEVEL=$(jobs) $(ON_DISPLAY) ctest
# Whatever the build dir was last configured with stays on: `make run` after `make test` builds
# nothing again. So a target that needs a part of the build switches it on itself, every time.
CONFIGURE = cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
SUITE = -DSANDBOX_TESTS=ON -DSANDBOX_EXAMPLES=ON -DSANDBOX_INSTALL=ON
FORMATTED = $$(git ls-files '*.cpp' '*.h')

.PHONY: all deps configure build run example test test-asan fuzz bench bench-crowd bench-latency bench-digest bench-box2d bench-build \
  bench-web-build \
  screenshot format format-check clean

all: build

# The packages the program needs, and no more.
deps:
	@$(DEPS) build

configure: deps
	@$(CONFIGURE) >/dev/null

# Only builds the program.
build: configure
	@$(CMAKE_BUILD) $(BUILD) --target sandbox -j $(jobs) $(QUIET)

# Builds and opens the sandbox; exits with its status.
run: build
	@$(BUILD)/sandbox

# Builds and opens the repulsion example (examples/repulsion).
example: deps
	@$(CONFIGURE) -DSANDBOX_EXAMPLES=ON >/dev/null
	@$(CMAKE_BUILD) $(BUILD) --target repulsion -j $(jobs) $(QUIET)
	@$(BUILD)/repulsion

# Builds everything and runs the whole suite on a private X server.
test:
	@$(DEPS) build test
	@$(CONFIGURE) $(SUITE) >/dev/null
	@$(CMAKE_BUILD) $(BUILD) -j $(jobs) $(QUIET)
	@cd $(BUILD) && $(CTEST) --output-on-failure -j $(jobs)

# The same suite built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
test-asan:
	@$(DEPS) build test
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSANDBOX_SANITIZE=ON $(SUITE) >/dev/null
	@$(CMAKE_BUILD) $(ASAN_BUILD) -j $(jobs) $(QUIET)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  $(CTEST) --output-on-failure -j $(jobs)

# The libFuzzer target (tests/fuzz) for FUZZ_S seconds, in a clang build of its own with ASan, UBSan
# and Box2D's asserts on. It starts from the committed seeds and every input that ever failed, keeps
# what it finds in $(FUZZ_BUILD)/corpus for the next run and a failing input in tests/fuzz/failures,
# which make test replays from then on; then it says how much of the addon and the toolkit it ran.
FUZZ_BUILD ?= build-fuzz
FUZZ_S ?= 300
# Inputs up to this many bytes: call sequences of a thousand calls and more. An input is kept as
# slow only as it nears the timeout: 10000 solver iterations a step, as the world allows, take seconds.
FUZZ_MAX_LEN ?= 16384
FUZZ_FLAGS = -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow \
  -fno-sanitize-recover=all
fuzz:
	@$(DEPS) build test fuzz
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ "-DCMAKE_CXX_FLAGS=$(FUZZ_FLAGS)" \
	  -DSANDBOX_TESTS=ON -DSANDBOX_EXAMPLES=OFF -DSANDBOX_FUZZ=ON >/dev/null
	@$(CMAKE_BUILD) $(FUZZ_BUILD) --target physics_fuzz -j $(jobs)
	@mkdir -p $(FUZZ_BUILD)/corpus
	@cd $(FUZZ_BUILD) && failures=$(CURDIR)/tests/fuzz/failures && before=$$(ls $$failures | wc -l) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  tests/physics_fuzz -max_total_time=$(FUZZ_S) -max_len=$(FUZZ_MAX_LEN) -timeout=60 -report_slow_units=50 \
	  -rss_limit_mb=4096 -print_final_stats=1 -print_coverage=1 -artifact_prefix=$$failures/ \
	  corpus $(CURDIR)/tests/fuzz/corpus $$failures 2>fuzz.log; \
	  status=$$?; \
	  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|average_exec_per_sec|peak_rss)' fuzz.log; \
	  grep -E '^(==[0-9]+==|SUMMARY|physicsFuzz:|.*Assertion)' fuzz.log | head -5; \
	  echo "failing inputs found: $$(($$(ls $$failures | wc -l) - before))"; \
	  bash $(CURDIR)/tests/fuzz/coverage.sh $(CURDIR) fuzz.log; \
	  [ $$status -eq 0 ] || { echo "make fuzz: the failing input is in tests/fuzz/failures, its report in $(FUZZ_BUILD)/fuzz.log" >&2; exit 1; }

# Piles of 500 to 4000 bodies, then the crowded cases, then the latency cases, then the web line
# (see bench-web); bench-crowd only the crowded cases, bench-latency only the latency cases. What a
# benchmark needs is installed and built first, with its output on stderr beside the progress, so
# that `make bench > bench.txt` keeps only the report.
# The progress counts the whole command from here, when make read this file.
bench bench-crowd bench-latency: STARTED := $(shell date +%s)
SANDBOX_BENCH = $(ON_DISPLAY) $(BUILD)/bench/sandbox_bench --started $(STARTED) --log $(BUILD)/bench/sandbox_bench.log \
  $(if $(filter 1,$(VISIBLE)),--visible)
bench:
	@$(MAKE) bench-build bench-web-build >&2
	@$(SANDBOX_BENCH) --web-line-after
	@$(WEB_BENCH) --log $(BUILD)/bench/sandbox_bench.log
	@s=$$(($$(date +%s) - $(STARTED))); \
	  echo "make bench: done in $$((s / 60)) min $$((s % 60)) s, its build and the web line included" >&2

bench-crowd:
	@$(MAKE) bench-build >&2
	@$(SANDBOX_BENCH) --crowd

bench-latency:
	@$(MAKE) bench-build >&2
	@$(SANDBOX_BENCH) --latency

# Every pile and crowded case twice side by side, as make bench runs it and in the old frame order
# throughout, and whether their worlds' digests agree; untimed, about as long as make bench.
bench-digest:
	@$(MAKE) bench-build >&2
	@$(ON_DISPLAY) $(BUILD)/bench/sandbox_bench --digest --log $(BUILD)/bench/sandbox_digest.log

# Every pile and crowded case run by the bench with our Box2D and by the same bench built with
# Box2D's unpatched source (in $(BUILD)/box2d-upstream), side by side: times and digests.
BOX2D_UPSTREAM = $(BUILD)/box2d-upstream
bench-box2d:
	@$(MAKE) bench-build >&2
	@cmake -S . -B $(BOX2D_UPSTREAM) $(CMAKE_FLAGS) -DSANDBOX_BENCH=ON -DSANDBOX_BOX2D_PATCH=OFF \
	  -DSANDBOX_SOURCES=$(abspath $(BUILD))/sources >/dev/null
	@$(CMAKE_BUILD) $(BOX2D_UPSTREAM) --target sandbox_bench -j $(jobs) $(QUIET) >&2
	@$(ON_DISPLAY) $(BUILD)/bench/sandbox_bench --against $(BOX2D_UPSTREAM)/bench/sandbox_bench \
	  --log $(BUILD)/bench/sandbox_box2d.log

bench-build:
	@$(DEPS) build bench
	@$(CONFIGURE) -DSANDBOX_BENCH=ON >/dev/null
	@$(CMAKE_BUILD) $(BUILD) --target sandbox_bench -j $(jobs) $(QUIET)

# Remakes docs/screenshot.png from the real program.
screenshot: build
	@$(DEPS) test
	@bash scripts/screenshot.sh

format:
	@$(DEPS) format
	@clang-format -i $(FORMATTED)

# Fails, naming the places, when a file differs from the committed .clang-format style.
format-check:
	@$(DEPS) format
	@clang-format --dry-run --Werror $(FORMATTED)

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD) $(FUZZ_BUILD)

# The browser build: the sandbox and the repulsion example as pages of a static site in
# $(WEB_BUILD)/site, built with Debian's Emscripten; Box2D and GLU's tessellator are compiled from
# their Debian source packages, fetched into $(WEB_BUILD)/sources.
WEB_BUILD ?= build-web
# make web-run WEB_PORT=8000 serves on that port; 0 takes a free one.
WEB_PORT ?= 0
# Emscripten's JavaScript tools need Debian's acorn, which a node from elsewhere does not look for.
WEB_ENV = env NODE_PATH=/usr/share/nodejs
WEB_TOOLCHAIN ?= /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
WEB_CONFIGURE = $(WEB_ENV) cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(WEB_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release \
  -DSANDBOX_EXAMPLES=ON

.PHONY: web web-run test-web bench-web lighthouse

# Its last line says where the site is and how to open it, when make web was asked for by name.
web:
	@$(DEPS) build web
	@$(WEB_CONFIGURE) >/dev/null
	@$(WEB_ENV) $(CMAKE_BUILD) $(WEB_BUILD) --target site -j $(jobs) $(QUIET)
	@$(if $(filter web,$(MAKECMDGOALS)),echo "make web: the site is in $(WEB_BUILD)/site; make web-run serves it and prints the address to open in a browser")

# Serves the site on 127.0.0.1 only, prints its URL and opens nothing; Ctrl-C stops it, quietly at
# any moment: SIGINT waits, blocked, until the server has its handler.
web-run: web
	@env --block-signal=INT /usr/bin/python3 scripts/web-serve.py $(WEB_BUILD)/site --port $(WEB_PORT)

# Lighthouse, from the npm registry at the versions of tests/web/lighthouse's lockfile.
LIGHTHOUSE = $(WEB_BUILD)/lighthouse/node_modules/.bin/lighthouse
$(LIGHTHOUSE): tests/web/lighthouse/package.json tests/web/lighthouse/package-lock.json
	@$(DEPS) web-test
	@mkdir -p $(WEB_BUILD)/lighthouse && cp $^ $(WEB_BUILD)/lighthouse/
	@cd $(WEB_BUILD)/lighthouse && npm ci --no-audit --no-fund --loglevel=error && touch node_modules/.bin/lighthouse

# The browser test, in headless Chromium; it reads the status block with the desktop test's
# reader, built natively, and has Lighthouse hold the page's accessibility, best practices and SEO.
test-web: web $(LIGHTHOUSE)
	@$(DEPS) build test web web-test
	@$(CONFIGURE) -DSANDBOX_TESTS=ON >/dev/null
	@$(CMAKE_BUILD) $(BUILD) --target statusReader -j $(jobs) $(QUIET)
	@$(WEB_CONFIGURE) -DSANDBOX_STATUS_READER=$(abspath $(BUILD))/tests/statusReader \
	  -DSANDBOX_LIGHTHOUSE=$(abspath $(LIGHTHOUSE)) >/dev/null
	@cd $(WEB_BUILD) && ctest --output-on-failure -j $(jobs)

# The benchmark's web line: make bench's 2000-body pile stepped natively and in Chromium, and the
# sandbox page's first frame and download; what the programs and pages logged is added to
# $(WEB_BUILD)/web_bench.log. make bench ends with it.
WEB_BENCH = $(ON_DISPLAY) /usr/bin/python3 bench/web/web_bench.py $(BUILD)/bench/pile_step $(WEB_BUILD)/bench-site \
  $(WEB_BUILD)/site
bench-web:
	@$(MAKE) bench-web-build >&2
	@$(WEB_BENCH) --log $(WEB_BUILD)/web_bench.log

# Lighthouse's scores and start-up figures for the sandbox's page, mobile and desktop, 3 runs each;
# make lighthouse AGAINST=DIR also has another build's site (DIR), a run of each in turn.
lighthouse: web $(LIGHTHOUSE)
	@/usr/bin/python3 tests/web/lighthouse.py $(LIGHTHOUSE) $(WEB_BUILD)/site $(if $(AGAINST),--against $(AGAINST))

bench-web-build: web
	@$(DEPS) build bench web
	@$(CONFIGURE) -DSANDBOX_BENCH=ON >/dev/null
	@$(CMAKE_BUILD) $(BUILD) --target pile_step -j $(jobs) $(QUIET)
	@$(WEB_ENV) $(CMAKE_BUILD) $(WEB_BUILD) --target pile_step_app -j $(jobs) $(QUIET)
