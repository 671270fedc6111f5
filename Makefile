# The everyday commands. Each installs the Debian packages that it lacks.

SOURCES = $(shell find include src tests bench examples $(wildcard fuzz) -name '*.h' -o -name '*.c' -o -name '*.cpp')
JOBS ?= $(shell nproc)

.PHONY: all packages test demo check format clean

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

demo: packages  ## builds and runs the example host, which leaves its files in build/demo
	cmake --preset release
	cmake --build build -j $(JOBS) --target quorio_demo
	rm -rf build/demo && mkdir build/demo && cd build/demo && ../quorio_demo

check: packages  ## formatting and layering
	@clang-format --dry-run --Werror $(SOURCES)
	@scripts/check_layers.py

format: packages
	@clang-format -i $(SOURCES)

clean:
	rm -rf build build-*
