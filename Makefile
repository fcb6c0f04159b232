# Front door of the project. `make run` plays the game, `make test` runs the tests.
BUILD      ?= build
BUILD_SAN  ?= build-san
BUILD_FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all setup configure build run test build-sanitize test-sanitize fuzz-build fuzz bench format format-check tidy embed-check install clean

all: build

setup:
	@./scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) $(CMAKE_ARGS) >/dev/null

# Everything: the game, the tools, the tests and the benchmarks.
build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the game needs to start: the runner, the ranking server and the asset pack with its chunks
# (the CMake target `playable`, so that they are built side by side).
RUN_TARGETS = playable

run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	./$(BUILD)/hosts/runner $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer; any report fails.
build-sanitize: setup
	@cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DRUNNER_SANITIZE=ON -DRUNNER_BUILD_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS)

test-sanitize: build-sanitize
	cd $(BUILD_SAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

# libFuzzer programs for every reader of outside input, built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer in $(BUILD_FUZZ)/; `make fuzz` runs each for FUZZ_SECONDS, all at once over
# the cores, seeded from the normal build's asset pack (scripts/fuzz.sh).
fuzz-build: setup
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DRUNNER_BUILD_FUZZ=ON -DRUNNER_BUILD_TESTS=OFF \
		-DRUNNER_BUILD_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD_FUZZ) --target fuzz_targets -j $(JOBS)

fuzz: build fuzz-build
	FUZZ_BUILD=$(BUILD_FUZZ) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(JOBS) ASSETS=$(BUILD)/assets ./scripts/fuzz.sh

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Formats every C++ file in place; format-check only reports what differs.
format:
	@./scripts/check-format.sh --fix

format-check: setup
	@./scripts/check-format.sh

# clang-tidy over every file the build compiles (.clang-tidy lists the checks).
tidy: configure
	@./scripts/check-tidy.sh $(BUILD)

# Another project embeds this one, runs its runner, installs it and uses the installed package.
embed-check: setup
	@./scripts/check-embed.sh

# The runner, the ranking server, the asset pack and the libraries with their package config;
# `make install PREFIX=/opt/runner`.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ)
