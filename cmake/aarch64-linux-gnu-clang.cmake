# Cross build for aarch64 Linux with clang, against the target's C library and Debian's
# aarch64 GCC run-time from g++-aarch64-linux-gnu (headers, libstdc++, binutils). CI builds
# the calculator with it, warnings as errors, so that the software arithmetic stays
# portable under both compilers; the tests run from the GCC cross build (make test-aarch64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(NEWTON_TARGET aarch64-linux-gnu)
set(NEWTON_TARGET_ROOT /usr/${NEWTON_TARGET})
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${NEWTON_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${NEWTON_TARGET})
set(CMAKE_ASM_COMPILER_TARGET ${NEWTON_TARGET})

set(CMAKE_FIND_ROOT_PATH ${NEWTON_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${NEWTON_TARGET_ROOT})
