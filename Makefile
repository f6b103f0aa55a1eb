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

# Each step needs the one before it (no cmake before its packages are in), and cmake builds in
# parallel by itself (see JOBS): make runs the steps one after the other even under -j.
.NOTPARALLEL:

DEPS = bash scripts/install-deps.sh
# cmake's own make gets its job count from --build -j, not from this make's jobserver.
CMAKE_BUILD = env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL cmake --build
ON_DISPLAY = bash scripts/with-display.sh
# The suite on a private display; the builds inside it (the README's sketch) take as many jobs.
CTEST = env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL CMAKE_BUILD_PARALLEL_LEVEL=$(jobs) $(ON_DISPLAY) ctest
# Whatever the build dir was last configured with stays on: `make run` after `make test` builds
# nothing again. So a target that needs a part of the build switches it on itself, every time.
CONFIGURE = cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
SUITE = -DSANDBOX_TESTS=ON -DSANDBOX_EXAMPLES=ON -DSANDBOX_INSTALL=ON
FORMATTED = $$(git ls-files '*.cpp' '*.h')

.PHONY: all deps configure build run example test test-asan bench bench-crowd bench-build screenshot format format-check clean

all: build

# The packages the program needs, and no more.
deps:
	@$(DEPS) build

configure: deps
	@$(CONFIGURE) >/dev/null

# Only builds the program.
build: configure
	@$(CMAKE_BUILD) $(BUILD) --target sandbox -j $(jobs)

# Builds and opens the sandbox; exits with its status.
run: build
	@$(BUILD)/sandbox

# Builds and opens the repulsion example (examples/repulsion).
example: deps
	@$(CONFIGURE) -DSANDBOX_EXAMPLES=ON >/dev/null
	@$(CMAKE_BUILD) $(BUILD) --target repulsion -j $(jobs)
	@$(BUILD)/repulsion

# Builds everything and runs the whole suite on a private X server.
test:
	@$(DEPS) build test
	@$(CONFIGURE) $(SUITE) >/dev/null
	@$(CMAKE_BUILD) $(BUILD) -j $(jobs)
	@$(CTEST) --test-dir $(BUILD) --output-on-failure -j $(jobs)

# The same suite built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
test-asan:
	@$(DEPS) build test
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSANDBOX_SANITIZE=ON $(SUITE) >/dev/null
	@$(CMAKE_BUILD) $(ASAN_BUILD) -j $(jobs)
	@ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  $(CTEST) --test-dir $(ASAN_BUILD) --output-on-failure -j $(jobs)

# Piles of 500 to 4000 bodies, then the crowded cases; bench-crowd only the crowded cases.
bench: bench-build
	@$(ON_DISPLAY) $(BUILD)/bench/sandbox_bench --log $(BUILD)/bench/sandbox_bench.log $(if $(filter 1,$(VISIBLE)),--visible)

bench-crowd: bench-build
	@$(ON_DISPLAY) $(BUILD)/bench/sandbox_bench --crowd --log $(BUILD)/bench/sandbox_bench.log $(if $(filter 1,$(VISIBLE)),--visible)

bench-build:
	@$(DEPS) build bench
	@$(CONFIGURE) -DSANDBOX_BENCH=ON >/dev/null
	@$(CMAKE_BUILD) $(BUILD) --target sandbox_bench -j $(jobs)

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
	@rm -rf $(BUILD) $(ASAN_BUILD)
