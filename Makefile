# The two entry points: `make run` and `make test`. Both install missing
# Debian packages first (tools/debian-packages), then build with CMake.
JOBS ?= $(shell nproc)

.PHONY: all deps build run test asan format clean

all: build

deps:
	@tools/install-deps

build: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

# Only the program: no tests, benchmarks or tools.
run: deps
	@cmake --preset run >/dev/null
	@cmake --build --preset run -j $(JOBS)
	./build/griffkompass

# Every test, then every test again under the sanitizers.
test: build
	@ctest --preset dev -j $(JOBS)
	@$(MAKE) --no-print-directory asan

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

format:
	@tools/format

clean:
	rm -rf build build-asan
