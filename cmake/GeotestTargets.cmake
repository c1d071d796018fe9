# Paths of this machine as the test programs see them: under Wine the Unix root is drive Z:.
set(GEOTEST_TEST_PATH_PREFIX "")
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(GEOTEST_TEST_PATH_PREFIX "Z:")
endif()
set(GEOTEST_TEST_SOURCE_DIR "${GEOTEST_TEST_PATH_PREFIX}${PROJECT_SOURCE_DIR}")

# Settings every target of the project shares, applied per target.
function(geotest_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(WIN32)
    # Unicode entry points (wmain, wWinMain). The headers show only what Windows 7 has: anything
    # newer is looked up at run time, so the programs start on every Windows from 7 SP1 on.
    target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                 _WIN32_WINNT=0x0601 WINVER=0x0601)
  endif()
  if(GEOTEST_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 warns of an overlapping memcpy inside std::basic_string's operator+ and insert at
    # -O2 (GCC bugs 105329, 105651), seen in both MinGW builds: a false positive.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(GEOTEST_BUILD_FUZZ)
    # Coverage for libFuzzer in every target the fuzzers link.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(NOT GEOTEST_SANITIZE AND NOT GEOTEST_BUILD_FUZZ AND NOT WIN32)
    # Debian's hardening for release builds.
    set(release "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    target_compile_options(${target} PRIVATE "$<${release}:-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
    target_link_options(${target} PRIVATE "$<${release}:LINKER:-z,relro,-z,now>")
  endif()
  if(GEOTEST_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# What a test program adds: its own code unoptimised, since optimising the test code's tables
# and templates took half of every build's time; the code under test keeps its build's
# optimisation (it is in the libraries). Fortifying needs optimisation, so it is left out there.
function(geotest_test_settings target)
  target_compile_options(${target} PRIVATE -O0 -U_FORTIFY_SOURCE)
endfunction()

# A static library made of one folder's sources.
function(geotest_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  geotest_settings(${target})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# A test that shows windows on the one display a Windows run has (scripts/test-windows.sh):
# one such test at a time, since two would take the focus from each other, beside the tests
# that show none. cost: about its seconds, so the long ones start first.
function(geotest_on_the_display test cost)
  set_tests_properties(${test} PROPERTIES RESOURCE_LOCK display COST ${cost})
endfunction()

# The cases of a GoogleTest program as ctest tests. Where the programs run under an emulator
# (Wine), starting one costs about a second: the program runs its cases in one process a core
# (GoogleTest's shards; one for a program whose cases must run one at a time), each naming its
# cases one by one in its output and in gtest-results/NAME-SHARD.xml (read for the slowest tests
# by scripts/stages.sh); a SERIAL program's windows are on the display. Elsewhere each case is a
# ctest test of its own.
function(geotest_gtest_cases name)
  cmake_parse_arguments(ARG "" "SERIAL" "LABELS" ${ARGN})
  if(NOT ARG_SERIAL)
    set(ARG_SERIAL FALSE)
  endif()
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(shards 1)
    if(NOT ARG_SERIAL)
      cmake_host_system_information(RESULT shards QUERY NUMBER_OF_LOGICAL_CORES)
    endif()
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
      set(test ${name})
      if(shards GREATER 1)
        math(EXPR number "${shard} + 1")
        set(test ${name}_${number}_of_${shards})
      endif()
      set(xml "${GEOTEST_TEST_PATH_PREFIX}${CMAKE_BINARY_DIR}/gtest-results/${test}.xml")
      add_test(NAME ${test} COMMAND ${name} "--gtest_output=xml:${xml}")
      set_tests_properties(${test} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 1800
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
      if(ARG_SERIAL)
        geotest_on_the_display(${test} 30)
      endif()
    endforeach()
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES RUN_SERIAL ${ARG_SERIAL} LABELS "${ARG_LABELS}")
  endif()
endfunction()

# A GoogleTest suite: add_geotest_test(name SOURCES ... LIBS ... [LABELS ...])
function(add_geotest_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  geotest_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} testing GTest::gmock GTest::gtest_main)
  geotest_test_settings(${name})
  geotest_gtest_cases(${name} LABELS ${ARG_LABELS})
endfunction()

# A QtTest suite of widgets, run without a display.
function(add_geotest_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(${GEOTEST_QT_PACKAGE} REQUIRED COMPONENTS Test)
  add_executable(${name} ${ARG_SOURCES})
  geotest_settings(${name})
  geotest_test_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} testing Qt::Test)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# A GoogleTest suite of forms driven through the backend-neutral test driver, whichever backend
# is built: add_forms_test(name SOURCES ... LIBS ... [LABELS ...])
function(add_forms_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} "${PROJECT_SOURCE_DIR}/forms/testing/Main.cpp")
  geotest_settings(${name})
  geotest_test_settings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} forms_testing testing GTest::gmock)
  set(serial FALSE)
  if(GEOTEST_BACKEND STREQUAL "win32")
    # Real windows on one display: two at once would take the focus from each other.
    set(serial TRUE)
    # The program's manifest too, so the windows are scaled as the program's are.
    geotest_windows_resources(${name})
  endif()
  geotest_gtest_cases(${name} SERIAL ${serial} LABELS ${ARG_LABELS})
endfunction()

# Which Windows a cross build is for: 64 or 32 bits (the manifests, the zip's name).
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR MATCHES "64")
  set(GEOTEST_WINDOWS_BITS 64)
elseif(WIN32)
  set(GEOTEST_WINDOWS_BITS 32)
  # On 32 bits GNU ld drops an import member's code when nothing names it, and a call through a
  # dllimport declaration names only the pointer: a delay-import library's loading stub went
  # with it and its pointer stayed null (the first call crashed). Declared without dllimport,
  # the windowing DLLs' functions are called by their stubs' names, which keeps them.
  add_compile_definitions(_USER32_ _GDI32_ _COMCTL32_ _COMDLG32_ _OLE32_ _SHELL32_)
endif()

# A Windows program's icon and manifest (themed controls, Windows 7 to 11, DPI awareness, no
# elevation), the manifest naming the program's own architecture.
function(geotest_windows_resources target)
  if(GEOTEST_WINDOWS_BITS EQUAL 64)
    set(GEOTEST_MANIFEST_ARCH amd64)
  else()
    set(GEOTEST_MANIFEST_ARCH x86)
  endif()
  set(GEOTEST_PROGRAM ${target})
  set(GEOTEST_ICON "${PROJECT_SOURCE_DIR}/desktop/windows/geotest.ico")
  set(GEOTEST_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.exe.manifest")
  configure_file("${PROJECT_SOURCE_DIR}/desktop/windows/geotest.exe.manifest.in" "${GEOTEST_MANIFEST}" @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/desktop/windows/program.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc" @ONLY)
  enable_language(RC)
  target_sources(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
  set_property(SOURCE "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc" APPEND PROPERTY OBJECT_DEPENDS "${GEOTEST_MANIFEST}")
endfunction()

# Windows DLLs a program loads only when it first calls one of their functions: for a program
# that needs them on one path only. Under Wine, loading user32 (which gdi32, comctl32, ole32 and
# oleacc load too) starts the graphics driver, a third of a second for every command. Each
# library is a delay-import library made from MinGW's own import library, found before it.
function(geotest_delay_load target)
  if(NOT WIN32)
    return()
  endif()
  # A folder for each program, so the other programs' libraries are not found in it.
  set(dir "${CMAKE_BINARY_DIR}/delay-load/${target}")
  set(stdcall OFF)
  if(GEOTEST_WINDOWS_BITS EQUAL 32)
    set(stdcall ON)
  endif()
  set(outputs "")
  foreach(name IN LISTS ARGN)
    find_library(GEOTEST_IMPORT_LIBRARY_${name} ${name} REQUIRED)
    string(TOUPPER "${name}.dll" dll)
    set(output "${dir}/lib${name}.a")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL}
              "-DIMPORT_LIBRARY=${GEOTEST_IMPORT_LIBRARY_${name}}" -DDLL=${dll} "-DOUTPUT=${output}"
              -DSTDCALL=${stdcall} -P "${PROJECT_SOURCE_DIR}/cmake/DelayImportLibrary.cmake"
      DEPENDS "${PROJECT_SOURCE_DIR}/cmake/DelayImportLibrary.cmake"
      COMMENT "Delay-import library for ${dll}")
    list(APPEND outputs "${output}")
  endforeach()
  add_custom_target(${target}_delay_load DEPENDS ${outputs})
  add_dependencies(${target} ${target}_delay_load)
  target_link_directories(${target} BEFORE PRIVATE "${dir}")
  # The link must be redone when a library changes.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${outputs})
endfunction()
