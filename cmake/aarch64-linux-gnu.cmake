# Cross build for aarch64 Linux with Debian's cross compiler and its C library
# (/usr/aarch64-linux-gnu). KELVO_SYSROOT holds the target's other libraries,
# unpacked from Debian's aarch64 packages by scripts/check-cross. Programs built
# here run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
include(${CMAKE_CURRENT_LIST_DIR}/kreuz.cmake)
