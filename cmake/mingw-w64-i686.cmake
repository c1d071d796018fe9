# Cross build for 32-bit Windows with Debian's MinGW-w64 (POSIX threads), run under Wine's
# 32-bit half where the machine can run 32-bit programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No MinGW DLL beside the programs: everything linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# ctest and test discovery run the .exe files under Wine's 32-bit loader.
find_program(GEOTEST_WINE NAMES wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(GEOTEST_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${GEOTEST_WINE}")
endif()
