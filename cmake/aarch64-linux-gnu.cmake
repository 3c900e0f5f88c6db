# Cross build for aarch64 Linux with Debian's g++-aarch64-linux-gnu; the programs built run
# under qemu-aarch64 (Debian's qemu-user) with the target's C library from
# /usr/aarch64-linux-gnu. Used by make aarch64 and make test-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_ASM_COMPILER aarch64-linux-gnu-gcc)

set(NEWTON_TARGET_ROOT /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${NEWTON_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test discovery and ctest run the target's programs through the emulator. The library path
# keeps the target's loader and C library together where the machine also has the arm64 C
# library of its own architecture (libc6:arm64, which packaging needs): the loader would
# otherwise find that one through the host's ld.so.cache, and a process of two C library
# versions hangs in its first fork.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${NEWTON_TARGET_ROOT}
    -E LD_LIBRARY_PATH=${NEWTON_TARGET_ROOT}/lib)
# The target's binutils, for the tests that resolve report addresses.
set(NEWTON_ADDR2LINE aarch64-linux-gnu-addr2line)
