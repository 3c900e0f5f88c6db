# The 32-bit Windows console program, newton-calc.exe, from the same sources.
#
# Included by the top-level CMakeLists.txt when the target is Windows (configure with
# -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake, or `make windows`).
#
# - SSE2 for binary64 arithmetic, as on x86-64, so that no double is evaluated in x87
#   registers with excess precision; the intermediate format stays the x87 unit's.
# - Fixed addresses: no ASLR and no relocations, so the image is at 0x00400000 and a
#   report's addresses are the same on every run and every machine.
# - -g1: names for addr2line (FUNC, NEWTON, the main routine, the start-up code); the code
#   is the same with and without it.
# - -static: no DLL but the system's.
target_compile_options(newton_flags INTERFACE -msse2 -mfpmath=sse -g1)
target_link_options(newton_flags INTERFACE
  -static -Wl,--disable-dynamicbase,--disable-reloc-section)

file(GLOB_RECURSE NEWTON_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.S)
list(FILTER NEWTON_SOURCES EXCLUDE REGEX "/src/platform/posix/")
list(REMOVE_ITEM NEWTON_SOURCES
  ${CMAKE_SOURCE_DIR}/src/main.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/win32/program_main.cpp
  # The POSIX fault handler, report output and start-up call; the win32 folder has its own.
  ${CMAKE_SOURCE_DIR}/src/failure/fault_handler.cpp
  ${CMAKE_SOURCE_DIR}/src/failure/report.cpp
  ${CMAKE_SOURCE_DIR}/src/failure/main_routine_call.S)

add_library(newton_core STATIC ${NEWTON_SOURCES})
target_include_directories(newton_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(newton_core PUBLIC newton_flags)

add_executable(newton-calc src/platform/win32/program_main.cpp)
target_link_libraries(newton-calc PRIVATE newton_core)

if(NEWTON_TESTS)
  enable_testing()
  add_subdirectory(tests/platform/win32)
endif()
