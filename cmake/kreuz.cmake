# The part that every cross toolchain file of this folder shares; it expects
# CMAKE_SYSTEM_PROCESSOR and CMAKE_LIBRARY_ARCHITECTURE to be set.
set(KELVO_SYSROOT "" CACHE PATH "the target's libraries, unpacked from its Debian packages")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELVO_SYSROOT)
set(kreuz_lib ${KELVO_SYSROOT}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})

# Libraries and headers only from the target's folders, programs from the host.
set(CMAKE_FIND_ROOT_PATH ${KELVO_SYSROOT} /usr/${CMAKE_LIBRARY_ARCHITECTURE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ncurses' link script names libtinfo by -l, and the libraries need each other.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${kreuz_lib} -Wl,-rpath-link,${kreuz_lib}")

find_program(KELVO_QEMU qemu-${CMAKE_SYSTEM_PROCESSOR} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KELVO_QEMU} -L /usr/${CMAKE_LIBRARY_ARCHITECTURE}
    -E LD_LIBRARY_PATH=${kreuz_lib})
