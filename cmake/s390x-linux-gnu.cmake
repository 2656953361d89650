# Cross build for s390x Linux with Debian's cross compiler and its C library
# (/usr/s390x-linux-gnu). KELVO_SYSROOT holds the target's other libraries,
# unpacked from Debian's s390x packages by scripts/check-cross. Programs built
# here run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
include(${CMAKE_CURRENT_LIST_DIR}/kreuz.cmake)
