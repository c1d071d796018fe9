# The Windows programs' zip (cpack -G ZIP in the Windows build folder; scripts/build-windows.sh
# does it): its top folder runs by double-click, geotest.exe beside the sample's Question, Pic
# and Answer, with geotest-cli.exe. The installer for every Windows is made from both builds
# by desktop/windows/make-installer.sh, each build's Windows Installer package from its zip by
# desktop/windows/make-msi.sh.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/sample/Question" "${PROJECT_SOURCE_DIR}/sample/Pic"
                  "${PROJECT_SOURCE_DIR}/sample/Answer"
        DESTINATION .)

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME geotest)
set(CPACK_PACKAGE_VENDOR geotest)
set(CPACK_PACKAGE_FILE_NAME "geotest-${PROJECT_VERSION}-win${GEOTEST_WINDOWS_BITS}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
include(CPack)

# Imports checked against Windows 7 SP1 with the compiler alone: no Wine needed, so it is
# there even in a build whose programs this machine cannot run.
enable_testing()
get_filename_component(compiler "${CMAKE_CXX_COMPILER}" NAME)
string(REGEX REPLACE "-g\\+\\+.*$" "" tool_prefix "${compiler}")
add_test(NAME windows_imports_win7
  COMMAND bash "${PROJECT_SOURCE_DIR}/desktop/windows/tests/win7_imports.sh" "${tool_prefix}"
          $<TARGET_FILE:geotest> $<TARGET_FILE:geotest-cli> $<TARGET_FILE:geotest-editor>
          $<TARGET_FILE:geotest-sample-action>)
set_tests_properties(windows_imports_win7 PROPERTIES TIMEOUT 120 LABELS "win32;static")

if(GEOTEST_BUILD_TESTS AND GEOTEST_WINDOWS_BITS EQUAL 64)
  # The zips and the installer, made by scripts/build-windows.sh from both builds into this one.
  add_test(NAME windows_package_tests
    COMMAND bash "${PROJECT_SOURCE_DIR}/desktop/windows/tests/package_test.sh" "${CMAKE_BINARY_DIR}"
            "${PROJECT_SOURCE_DIR}/sample")
  set_tests_properties(windows_package_tests PROPERTIES TIMEOUT 600 LABELS "package;win32")
  # It installs into the tests' prefix and starts the programs: on the display, one at a time.
  geotest_on_the_display(windows_package_tests 15)
  # The two Windows Installer packages, each scenario in a new Wine prefix.
  add_test(NAME windows_msi_tests
    COMMAND bash "${PROJECT_SOURCE_DIR}/desktop/windows/tests/msi_test.sh" "${CMAKE_BINARY_DIR}"
            "${PROJECT_SOURCE_DIR}/sample")
  set_tests_properties(windows_msi_tests PROPERTIES TIMEOUT 900 LABELS "package;win32;x11")
  geotest_on_the_display(windows_msi_tests 100)
endif()
