# make: build build/kelvo and build/KELVO.EXE
# make check: install what is missing, build, run every test
# make demo: install what is missing, build, convert a generated sample
# make install [PREFIX=/usr/local]: bin/kelvo and man1/kelvo.1

PREFIX ?= /usr/local
BUILD := build

.PHONY: all configure check demo install deps bench clean

all: configure
	cmake --build $(BUILD) -j2

configure:
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)

deps:
	scripts/install-deps

check: deps all
	cd $(BUILD) && ctest --output-on-failure

demo: deps all
	scripts/demo

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: deps all
	bench/run
	bench/dos/run $(BUILD)

clean:
	rm -rf $(BUILD)

# make check-arm64, make check-s390x: cross build in build-arm64/ or build-s390x/,
# its Linux tests under qemu-user. make check-clang: clang++ build in build-clang/.
# Each installs what it needs.
.PHONY: check-arm64 check-s390x check-clang
check-arm64 check-s390x check-clang:
	scripts/check-cross $(@:check-%=%)
