# WebAssembly module for WASI hosts (the page's and the node runner's JavaScript), built with
# Debian's clang 14 and wasm-ld on wasi-libc and the wasm32 libc++ (packages clang, lld,
# wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32).
# Used by make web.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_SYSTEM_VERSION 1)

set(NEWTON_WASM_TARGET wasm32-wasi)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_ASM_COMPILER clang-14)
set(CMAKE_C_COMPILER_TARGET ${NEWTON_WASM_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${NEWTON_WASM_TARGET})
set(CMAKE_ASM_COMPILER_TARGET ${NEWTON_WASM_TARGET})
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The link leaves out the compile flags: with -O and binaryen on PATH the driver would run
# wasm-opt over the module, which inlines the routines the report names and drops names.
set(CMAKE_CXX_LINK_EXECUTABLE "<CMAKE_CXX_COMPILER> --target=${NEWTON_WASM_TARGET} <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
