# Two commands: `make run` builds and starts Cassadex in ./catalogue,
# `make test` builds and runs every test. `make format` puts what a branch
# changed into the committed style.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= $(shell command -v clang++-14 || command -v clang++)

.PHONY: all build run test bench fuzz format clean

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
# inputs that break a rule in $(FUZZ_BUILD)/crashes.
fuzz:
	@[ -n "$(FUZZ_CXX)" ] || { echo "missing: clang -- install the Debian packages clang-14 libclang-rt-14-dev" >&2; exit 1; }
	@CXX=$(FUZZ_CXX) cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCASSADEX_FUZZ=ON -DCASSADEX_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target cassadex_fuzz
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/crashes
	@$(FUZZ_BUILD)/fuzz/cassadex_fuzz -runs=0 -artifact_prefix=$(FUZZ_BUILD)/crashes/ fuzz/corpus
	@cp fuzz/corpus/* $(FUZZ_BUILD)/corpus/
	@$(FUZZ_BUILD)/fuzz/cassadex_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/crashes/ $(FUZZ_BUILD)/corpus

# The lines changed since the branch left FORMAT_BASE and every new file;
# FILES="a.cpp b.h" formats those files whole, FILES=all the whole tree.
# Changed lines only, so that the rest stays as other branches see it.
FORMAT_BASE ?= main
format:
	@tools/check-deps format
	@if [ "$(FILES)" = all ]; then git ls-files '*.cpp' '*.h' | xargs clang-format -i; \
	elif [ -n "$(FILES)" ]; then clang-format -i $(FILES); \
	else git clang-format --force --quiet "$$(git merge-base $(FORMAT_BASE) HEAD)"; \
	  git ls-files --others --exclude-standard '*.cpp' '*.h' | xargs -r clang-format -i; fi

clean:
	@rm -rf $(BUILD)
