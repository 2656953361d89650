# make: build build/kelvo and build/KELVO.EXE (g++, cmake, libncurses-dev)
# make check: install what is missing, build with the tests, run every test
# make demo: install what is missing, build, convert a generated sine
# make install / make uninstall [PREFIX=/usr/local]: build/kelvo and its files only
# make deb: build/kelvo_VERSION-1_ARCH.deb alone, without the DOS and Windows compilers
# make package: the .deb, build/kelvo-dos-VERSION.zip and
#   build-windows/kelvo-windows-VERSION.zip (also MinGW-w64)
# make dos-zip: build/kelvo-dos-VERSION.zip alone
# make windows: build-windows/kelvo.exe (MinGW-w64); make check-windows: its tests under Wine
# make bench: install what is missing, run the benchmarks
# make fuzz [FUZZ_SECONDS=60] [FUZZ_JOBS=1]: install clang, build the header
#   readers' fuzz target in build-fuzz/ and run it for that long
# doc/building.md's "Make targets" lists what each installs with apt-get.
# On a machine without make or cmake, ./kelvo-make TARGET installs them first.

PREFIX ?= /usr/local
BUILD := build
# As many compiles and tests at once as the machine has processors.
JOBS ?= $(shell nproc)
export JOBS

# cmake runs on every make: it takes a moment when nothing changed, and a
# configure that failed before leaves nothing for a later make to trip over.
# Tests and bench programs are off unless a target asks for them.
CONFIGURE = cmake -S . -B $(BUILD) --log-level=NOTICE -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	-DKELVO_TESTS=OFF -DKELVO_BENCH=OFF
COMPILE = cmake --build $(BUILD) -j$(JOBS)

# deps-build, deps-test, ...: the Debian packages for one kind of work.
DEPS := deps-build deps-demo deps-deb deps-dos-zip deps-package deps-test deps-bench deps-windows deps-clang

MAKEFLAGS += --no-print-directory

.PHONY: all check demo install uninstall deb package dos-zip bench fuzz clean windows windows-exe $(DEPS)

# kelvo.exe comes from its own build folder with the MinGW-w64 cross compiler;
# without that compiler plain make says so and goes on.
WINDOWS_BUILD := build-windows
MINGW_CXX := x86_64-w64-mingw32-g++-win32
CONFIGURE_WINDOWS = cmake -S . -B $(WINDOWS_BUILD) --log-level=NOTICE \
	-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/x86_64-w64-mingw32.cmake

all:
	$(CONFIGURE)
	$(COMPILE)
	@if command -v $(MINGW_CXX) >/dev/null; then $(MAKE) windows-exe; \
	else echo "kelvo.exe not built: no MinGW-w64 compiler ($(MINGW_CXX); scripts/install-deps windows)"; fi

windows: deps-windows
	$(MAKE) windows-exe

windows-exe:
	$(CONFIGURE_WINDOWS)
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)

$(DEPS):
	scripts/install-deps $(@:deps-%=%)

check: deps-test
	$(CONFIGURE) -DKELVO_TESTS=ON
	$(COMPILE)
	cd $(BUILD) && ctest -j$(JOBS) --output-on-failure

# The demo runs build/kelvo alone; it builds nothing else.
demo: deps-demo
	$(CONFIGURE)
	$(COMPILE) --target kelvo
	scripts/demo

# Builds only the program it installs; the rest of its files need no build.
install:
	$(CONFIGURE)
	$(COMPILE) --target kelvo
	scripts/install $(BUILD) $(PREFIX)

# Removes what the last make install put in place, and the folders it made
# that are empty now.
uninstall:
	@scripts/uninstall $(BUILD)

# cpack installs what is built: the program first, and only it.
deb: deps-deb
	$(CONFIGURE)
	$(COMPILE) --target kelvo
	$(COMPILE) --target package

# The DOS zip last: without a compiler for 16-bit code it fails, saying what
# is missing, once the other two are there.
package: deps-package deps-windows
	$(MAKE) deb
	$(CONFIGURE_WINDOWS)
	cmake --build $(WINDOWS_BUILD) -j$(JOBS) --target windows-zip
	$(MAKE) dos-zip

dos-zip: deps-dos-zip
	$(CONFIGURE)
	$(COMPILE) --target dos-zip

bench: deps-bench
	$(CONFIGURE) -DKELVO_BENCH=ON
	$(COMPILE)
	bench/run
	bench/look
	bench/dos/run $(BUILD)

# A project of its own (tests/fuzz/), built with clang++; the corpus it grows
# stays in build-fuzz/corpus for the next run.
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz: deps-build deps-clang
	cmake -S tests/fuzz -B $(FUZZ_BUILD) --log-level=NOTICE -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD) $(FUZZ_BUILD)

# make check-arm64, make check-s390x: cross build in build-arm64/ or build-s390x/,
# its Linux tests under qemu-user. make check-clang: clang++ build in build-clang/.
# Each installs what it needs.
.PHONY: check-arm64 check-s390x check-clang check-windows
check-arm64 check-s390x check-clang:
	scripts/check-cross $(@:check-%=%)

# make check-windows: kelvo.exe in build-windows/, its tests under Wine.
check-windows:
	scripts/check-windows
