# Two commands: `make run` builds and starts Cassadex in ./catalogue,
# `make test` builds and runs every test; each first installs the Debian
# packages it lacks (tools/packages; CASSADEX_NO_INSTALL=1 only names them).
# `make install`, `make uninstall` (PREFIX, DESTDIR) and `make deb` install
# it like any Linux program; `make format` puts what a branch changed into
# the committed style.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++-14
PREFIX ?= /usr/local
DEB_BUILD ?= build-deb

.PHONY: all build run test bench fuzz install uninstall deb format clean

all: build

build:
	@tools/install-packages build companion
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target cassadex cassadex-csv help-file

run: build
	@mkdir -p catalogue
	@cp $(BUILD)/vcr.hlp catalogue/vcr.hlp
	@cd catalogue && ../$(BUILD)/cassadex

# The last line counts the tests that skipped, and fails the run when one
# skipped for want of a tool.
test:
	@tools/install-packages build companion tests package
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@status=0; (cd $(BUILD) && ctest --output-on-failure -j $(JOBS)) || status=1; \
	  tools/count-skips $(BUILD) || status=1; exit $$status

# The benchmarks, then the built program measured on a pseudo-terminal;
# both end up in the one table printed last.
bench:
	@tools/install-packages build companion bench
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCASSADEX_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@$(BUILD)/bench/cassadex_bench --rows=$(BUILD)/bench/benchmark-rows.tsv
	@$(BUILD)/bench/cassadex_page_bench --add-rows=$(BUILD)/bench/benchmark-rows.tsv
	@$(BUILD)/bench/cassadex_pty_bench --rows-before=$(BUILD)/bench/benchmark-rows.tsv

# The committed corpus once, input by input, then the fuzzer for
# FUZZ_SECONDS on a copy of it: what it finds stays in $(FUZZ_BUILD)/corpus,
# inputs that break a rule in $(FUZZ_BUILD)/crashes. Then the same for the
# terminal decoder alone, in $(FUZZ_BUILD)/decoder-corpus.
fuzz:
	@tools/install-packages build fuzz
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

# Run as root after a build of the user's, this configures nothing anew, so
# that it leaves no file of root's in the build; nor CMake's own list of what
# it installed (uninstall works from the build's installed-files.txt).
install:
	@[ -f $(BUILD)/CMakeCache.txt ] || $(MAKE) build
	@cmake --build $(BUILD) -j $(JOBS) --target cassadex cassadex-csv help-file
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@rm -f $(BUILD)/install_manifest.txt

uninstall:
	@[ -f $(BUILD)/installed-files.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@DESTDIR="$(DESTDIR)" cmake -DPREFIX="$(PREFIX)" -DLISTS=$(BUILD) -P cmake/Uninstall.cmake

# A build of its own for /usr, without the tests, packed by CPack.
deb:
	@tools/install-packages build companion package
	@cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCASSADEX_TESTS=OFF >/dev/null
	@cmake --build $(DEB_BUILD) -j $(JOBS) --target cassadex cassadex-csv help-file
	@cd $(DEB_BUILD) && cpack -G DEB
# The lines changed since the branch left FORMAT_BASE and every new file;
# FILES="a.cpp b.h" formats those files whole, FILES=all the whole tree.
# Changed lines only, so that the rest stays as other branches see it.
FORMAT_BASE ?= main
format:
	@tools/install-packages lint
	@if [ "$(FILES)" = all ]; then git ls-files '*.cpp' '*.h' | xargs clang-format -i; \
	elif [ -n "$(FILES)" ]; then clang-format -i $(FILES); \
	else git clang-format --force --quiet "$$(git merge-base $(FORMAT_BASE) HEAD)"; \
	  git ls-files --others --exclude-standard '*.cpp' '*.h' | xargs -r clang-format -i; fi

clean:
	@rm -rf $(BUILD) $(DEB_BUILD)
