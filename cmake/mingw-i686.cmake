# Cross-compiling newton-calc.exe: a 32-bit Windows console program built with Debian's
# mingw-w64 (the posix thread model, whose GCC has std::thread), run under wine for tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(NEWTON_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${NEWTON_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NEWTON_MINGW_PREFIX}-g++-posix)
set(CMAKE_ASM_COMPILER ${NEWTON_MINGW_PREFIX}-gcc-posix)
set(CMAKE_RC_COMPILER ${NEWTON_MINGW_PREFIX}-windres)
set(CMAKE_ADDR2LINE ${NEWTON_MINGW_PREFIX}-addr2line)
set(CMAKE_OBJDUMP ${NEWTON_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${NEWTON_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under wine; the tests give it a prefix of its own (see the win32 tests).
find_program(NEWTON_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NEWTON_WINE})
