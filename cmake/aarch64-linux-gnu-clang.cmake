# Cross build for aarch64 Linux with clang: the GCC cross build's settings (target root,
# emulator, binutils), with clang compiling for the target against Debian's aarch64 GCC
# run-time (g++-aarch64-linux-gnu: headers, libstdc++, the linker). CI builds the calculator
# with it, warnings as errors, so that the software arithmetic stays portable under both
# compilers; the tests run from the GCC cross build (make test-aarch64).
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_ASM_COMPILER_TARGET aarch64-linux-gnu)
