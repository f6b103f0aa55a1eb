# The sandbox's commands. `make run` and `make test` set up everything they need on Debian 12.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build run test test-asan bench screenshot format clean

all: build

deps:
	@bash scripts/install-deps.sh

configure:
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DSANDBOX_TESTS=ON -DSANDBOX_BENCH=ON >/dev/null

# Only builds the program.
build: configure
	@cmake --build $(BUILD) --target sandbox -j $(JOBS)

# Builds and opens the sandbox; exits with its status.
run: deps build
	@$(BUILD)/sandbox

# Builds everything and runs the whole suite, on Xvfb when there is no display.
test: deps configure
	@cmake --build $(BUILD) -j $(JOBS)
	@bash scripts/with-display.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSANDBOX_SANITIZE=ON -DSANDBOX_TESTS=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  bash scripts/with-display.sh ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: deps configure
	@cmake --build $(BUILD) --target sandbox_bench -j $(JOBS)
	@bash scripts/with-display.sh $(BUILD)/bench/sandbox_bench

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD)

# Builds and opens the repulsion example (examples/repulsion).
.PHONY: example
example: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DSANDBOX_EXAMPLES=ON >/dev/null
	@cmake --build $(BUILD) --target repulsion -j $(JOBS)
	@$(BUILD)/repulsion
