# Velmora: `make run` builds and starts the program on the bundled samples,
# `make test` builds and runs every test. Both install what is missing first.

BUILD       ?= build
ASAN_BUILD  ?= build-asan
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
DATA_DIR    := $(BUILD)/data

.PHONY: all deps configure build run test test-asan bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# A fresh copy of the bundled samples in the build tree: the program writes its
# settings into its data directory and must never change the repository.
$(DATA_DIR)/.stamp: $(wildcard samples/data/*)
	@rm -rf $(DATA_DIR) && mkdir -p $(DATA_DIR)
	@cp samples/data/* $(DATA_DIR)/
	@touch $@

run: build $(DATA_DIR)/.stamp
	@bash scripts/run.sh $(BUILD) $(DATA_DIR)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan

# The engine tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_ENGINE_ONLY=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target velmora_engine_tests
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 $(ASAN_BUILD)/tests/velmora_engine_tests --gtest_brief=1

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
