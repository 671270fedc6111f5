# The everyday commands. Each installs the Debian packages that it lacks.

SOURCES = $(shell find include src tests bench examples $(wildcard fuzz) -name '*.h' -o -name '*.c' -o -name '*.cpp')
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_SEEDS ?=
# The tree's own path as a regular expression, so that lint's patterns hold wherever the clone lives.
TREE = $(shell printf '%s' '$(CURDIR)' | sed 's/[][\\.*^$$+?(){}|]/\\&/g')

.PHONY: all packages test test-threads fuzz demo check lint format clean

all: packages  ## build/libquorio.so, the tests and build/quorio_bench
	cmake --preset release
	cmake --build build -j $(JOBS)

packages:
	@scripts/install_packages

test: all  ## every test, in the release build and under AddressSanitizer and UndefinedBehaviorSanitizer
	ctest --test-dir build -j $(JOBS) --output-on-failure
	cmake --preset sanitize
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize -j $(JOBS) --output-on-failure

test-threads: packages  ## the test of eight threads at once, under ThreadSanitizer
	cmake --preset threads
	cmake --build build-threads -j $(JOBS) --target export_test
	TSAN_OPTIONS="$$TSAN_OPTIONS suppressions=$(CURDIR)/tests/thread_sanitizer.supp" \
	    build-threads/tests/export_test --gtest_filter='Threads.*'

fuzz: demo  ## every fuzz target for FUZZ_SECONDS, with further seeds from the folders in FUZZ_SEEDS
	@scripts/install_packages clang-14 libclang-rt-14-dev
	cmake --preset fuzz
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	scripts/fuzz --seconds $(FUZZ_SECONDS) --jobs $(JOBS) $(FUZZ_SEEDS)

demo: packages  ## builds and runs the example host, which leaves its files in build/demo
	cmake --preset release
	cmake --build build -j $(JOBS) --target quorio_demo
	rm -rf build/demo && mkdir build/demo && cd build/demo && ../quorio_demo

check: packages  ## formatting and layering
	@clang-format --dry-run --Werror $(SOURCES)
	@scripts/check_layers.py

lint: packages  ## clang-tidy over every source, as clang sees them; any finding fails
	@scripts/install_packages clang-14 clang-tidy-14
	cmake --preset lint >/dev/null
	run-clang-tidy-14 -p build-lint -j $(JOBS) -quiet -header-filter='^$(TREE)/src/' '^$(TREE)/(src|tests|bench|fuzz|examples)/' \
	    >build-lint/findings.txt 2>&1 \
	    || { grep -E -A3 '(warning|error): ' build-lint/findings.txt; exit 1; }

format: packages
	@clang-format -i $(SOURCES)

clean:
	rm -rf build build-*
