# Velmora: `make run` builds and starts the program on the bundled samples,
# `make test` builds and runs every test. Both install what is missing first.

BUILD       ?= build
ASAN_BUILD  ?= build-asan
FUZZ_BUILD  ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS        ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
DATA_DIR    := $(BUILD)/data

.PHONY: all deps configure build run test test-asan fuzz bench package guide clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# A fresh copy of the bundled samples in the build tree: the program writes its
# settings into its data directory and must never change the repository.
# (scripts/run.sh keeps the run's own settings in $(BUILD)/config.)
$(DATA_DIR)/.stamp: $(wildcard samples/data/*)
	@rm -rf $(DATA_DIR) && mkdir -p $(DATA_DIR)
	@cp samples/data/* $(DATA_DIR)/
	@touch $@

run: build $(DATA_DIR)/.stamp
	@bash scripts/run.sh $(BUILD) $(DATA_DIR)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan

# Every test (engine, analysis, drawing, reports, command line, windows and the
# fuzzers' corpora) again under AddressSanitizer and UndefinedBehaviorSanitizer.
# Leaks are reported, but for those of the libraries inside Qt that
# tests/lsan.supp names.
SANITIZER_ENV := QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_ENGINE_ONLY=OFF -DVELMORA_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# The file fuzzers (clang, libFuzzer, ASan and UBSan) in their own build
# directory, each run for FUZZ_SECONDS seconds; not part of `make test`.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DVELMORA_FUZZ=ON -DVELMORA_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target velmora_fuzzers
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run_fuzzers.sh $(FUZZ_BUILD)

# The Debian package, $(BUILD)/velmora_<version>_<arch>.deb (CPack; the
# dependencies come from dpkg-shlibdeps).
package: build
	@cd $(BUILD) && cpack -G DEB

# The user guide in $(BUILD)/guide (part of every build; this makes only it):
# docs/guide/*.md with the pictures taken of the window and the real output of
# every command-line example, as HTML.
guide: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velmora_guide
	@echo "The user guide: $(BUILD)/guide/index.html"

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done
	@/usr/bin/python3 bench/study_fold.py $(BUILD)/cli/velmora-cli samples/data/FULL1.DT1

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
