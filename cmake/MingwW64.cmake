# Cross-building for 64-bit Windows on Debian: MinGW-w64 with POSIX threads,
# so that std::thread and std::stop_token work as on Linux. The programs
# are linked statically, so they import only Windows' own DLLs, and run
# under Wine for the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZENFIL_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ZENFIL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENFIL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZENFIL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZENFIL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests run under Wine: ctest starts each program through it.
find_program(ZENFIL_WINE NAMES wine wine64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZENFIL_WINE})
