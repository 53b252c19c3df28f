# Two commands: `make run` builds and starts Cassadex in ./catalogue,
# `make test` builds and runs every test.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= $(shell command -v clang++-14 || command -v clang++)

.PHONY: all build run test bench fuzz clean

all: build

build:
	@tools/check-deps build
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target cassadex cassadex-csv help-file

run: build
	@mkdir -p catalogue
	@cp $(BUILD)/vcr.hlp catalogue/vcr.hlp
	@cd catalogue && ../$(BUILD)/cassadex

test:
	@tools/check-deps test
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The benchmarks, then the built program measured on a pseudo-terminal;
# both end up in the one table printed last.
bench:
	@tools/check-deps bench
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCASSADEX_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@$(BUILD)/bench/cassadex_bench --rows=$(BUILD)/bench/benchmark-rows.tsv
	@$(BUILD)/bench/cassadex_pty_bench --rows-before=$(BUILD)/bench/benchmark-rows.tsv

# The committed corpus once, input by input, then the fuzzer for
# FUZZ_SECONDS on a copy of it: what it finds stays in $(FUZZ_BUILD)/corpus,
# inputs that break a rule in $(FUZZ_BUILD)/crashes. Then the same for the
# terminal decoder alone, in $(FUZZ_BUILD)/decoder-corpus.
fuzz:
	@[ -n "$(FUZZ_CXX)" ] || { echo "missing: clang -- install the Debian packages clang-14 libclang-rt-14-dev" >&2; exit 1; }
	@CXX=$(FUZZ_CXX) cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCASSADEX_FUZZ=ON -DCASSADEX_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target cassadex_fuzz
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/crashes
	@$(FUZZ_BUILD)/fuzz/cassadex_fuzz -runs=0 -artifact_prefix=$(FUZZ_BUILD)/crashes/ fuzz/corpus
	@cp fuzz/corpus/* $(FUZZ_BUILD)/corpus/
	@$(FUZZ_BUILD)/fuzz/cassadex_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/crashes/ $(FUZZ_BUILD)/corpus
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target decoder_fuzz
	@mkdir -p $(FUZZ_BUILD)/decoder-corpus
	@$(FUZZ_BUILD)/fuzz/decoder_fuzz -runs=0 -artifact_prefix=$(FUZZ_BUILD)/crashes/ fuzz/decoder-corpus
	@cp fuzz/decoder-corpus/* $(FUZZ_BUILD)/decoder-corpus/
	@$(FUZZ_BUILD)/fuzz/decoder_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/crashes/ $(FUZZ_BUILD)/decoder-corpus

clean:
	@rm -rf $(BUILD)
