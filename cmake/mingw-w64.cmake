# What the cross builds for Windows with Debian's MinGW-w64 (POSIX threads) share; each
# toolchain file sets GEOTEST_MINGW_TRIPLE, the processor and the Wine loader to try first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${GEOTEST_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GEOTEST_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GEOTEST_MINGW_TRIPLE}-windres)
# MinGW's own files, and libjpeg-turbo as scripts/build-libjpeg-windows.sh builds it.
set(CMAKE_FIND_ROOT_PATH /usr/${GEOTEST_MINGW_TRIPLE}
    "${CMAKE_CURRENT_LIST_DIR}/../build-deps/libjpeg-turbo-${GEOTEST_MINGW_TRIPLE}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No MinGW DLL beside the programs: everything linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# ctest and test discovery run the .exe files under Wine.
find_program(GEOTEST_WINE NAMES ${GEOTEST_WINE_NAMES} PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(GEOTEST_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${GEOTEST_WINE}")
endif()
# No GoogleTest package for Windows here: Debian's sources, built with the project.
set(GEOTEST_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources to build with the project")
