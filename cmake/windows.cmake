# Flags of the 32-bit Windows console program, newton-calc.exe (included by the top-level
# CMakeLists.txt for the win32 platform; configure with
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
