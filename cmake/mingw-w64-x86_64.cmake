# Cross build for 64-bit Windows, run under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GEOTEST_MINGW_TRIPLE x86_64-w64-mingw32)
set(GEOTEST_WINE_NAMES wine64 wine)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
