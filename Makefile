# The two entry points: `make run` and `make test`. Both install missing
# Debian packages first, then build with CMake: `make run` what building and
# running need (tools/debian-packages-run), `make test` also what the tests
# add (tools/debian-packages-test).
JOBS ?= $(shell nproc)

.PHONY: all deps deps-run build run test asan package format clean

all: build

deps-run:
	@tools/install-deps run

deps:
	@tools/install-deps run test

build: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

# Only the program: no tests, benchmarks or tools.
run: deps-run
	@cmake --preset run >/dev/null
	@cmake --build --preset run -j $(JOBS)
	./build/griffkompass

# The Debian package, from a Release build, into build-release/.
package: deps-run
	@cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build-release -j $(JOBS) --target griffkompass griffkompass_docs
	@cd build-release && cpack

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
	rm -rf build build-asan build-release
