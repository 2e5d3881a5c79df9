# The two entry points: `make run` and `make test`. Both install missing
# Debian packages first, then build with CMake: `make run` what building and
# running need (tools/debian-packages-run), `make test` also what the tests
# add (tools/debian-packages-test).
JOBS ?= $(shell nproc)
# Most tests wait on a display, a sound server or a screen reader rather than
# compute: with as many at once as there are cores, the cores stood idle
# about half the time. Eight at the most: 30 at once on 15 cores made tests
# that start an X server, a window manager and the program fail now and then,
# and the longest test bounds each half with eight as well.
TEST_JOBS ?= $(shell n=$$(( $$(nproc) * 2 )); echo $$(( n < 8 ? n : 8 )))
# Ninja where it is installed (the package lists bring it), which starts less
# and checks less than Make; a build folder keeps the generator it was first
# configured with.
CONFIGURE = if command -v ninja >/dev/null; then export CMAKE_GENERATOR=Ninja; fi; cmake

.PHONY: all deps deps-run build run test asan package format clean

all: build

deps-run:
	@tools/install-deps run

deps:
	@tools/install-deps run test

build: deps
	@$(CONFIGURE) --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

# Only the program: no tests, benchmarks or tools.
run: deps-run
	@$(CONFIGURE) --preset run >/dev/null
	@cmake --build --preset run -j $(JOBS)
	./build/griffkompass

# The Debian package, from a Release build, into build-release/.
package: deps-run
	@$(CONFIGURE) -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build-release -j $(JOBS) --target griffkompass griffkompass_docs
	@cd build-release && cpack

# Every test, then every test again under the sanitizers, built while the
# first tests run (tools/test-beside-build).
test: build
	@$(CONFIGURE) --preset asan >/dev/null
	@JOBS=$(JOBS) TEST_JOBS=$(TEST_JOBS) exec tools/test-beside-build

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	@$(CONFIGURE) --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(TEST_JOBS)

format:
	@tools/format

clean:
	rm -rf build build-asan build-release
