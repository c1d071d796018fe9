# Cross build for 32-bit Windows, run under Wine's 32-bit half where the machine can run 32-bit
# programs.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(GEOTEST_MINGW_TRIPLE i686-w64-mingw32)
set(GEOTEST_WINE_NAMES wine)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
