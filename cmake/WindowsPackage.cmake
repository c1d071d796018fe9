# The Windows programs' zip and installer: cpack -G "ZIP;NSIS" in the Windows build folder
# (scripts/build-windows.sh does it). Both hold geotest.exe, geotest-cli.exe and sample\.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/sample/Question" "${PROJECT_SOURCE_DIR}/sample/Pic"
                  "${PROJECT_SOURCE_DIR}/sample/Answer"
        DESTINATION sample)

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME geotest)
set(CPACK_PACKAGE_VENDOR geotest)
set(CPACK_PACKAGE_FILE_NAME "geotest-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY geotest)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY geotest)
set(CPACK_STRIP_FILES ON)

# The installer: Program Files, a Start-menu shortcut «Тест по географии» that starts in the
# data set's folder geotest in Documents (the shared Documents when installed for all users,
# so every pupil's account starts in the same test), an uninstaller. The sample is copied
# there once; a test a teacher has put there is never replaced, and uninstalling leaves it.
set(CPACK_NSIS_PACKAGE_NAME "Тест по географии")
set(CPACK_NSIS_DISPLAY_NAME "Тест по географии (geotest)")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/desktop/windows/geotest.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/desktop/windows/geotest.ico")
set(CPACK_NSIS_INSTALLED_ICON_NAME geotest.exe)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit Unicode installer: Cyrillic in its texts and the shortcut's name, and it runs where
# the programs do (a 64-bit Windows; Wine without its 32-bit half).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_CREATE_ICONS_EXTRA [=[
  SetOutPath "$DOCUMENTS\geotest"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Тест по географии.lnk" "$INSTDIR\geotest.exe"
  SetOutPath "$INSTDIR"]=])
set(CPACK_NSIS_DELETE_ICONS_EXTRA [=[
  Delete "$SMPROGRAMS\$MUI_TEMP\Тест по географии.lnk"]=])
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  IfFileExists "$DOCUMENTS\geotest\Answer\*.*" geotest_data_set_kept 0
    CreateDirectory "$DOCUMENTS\geotest"
    CopyFiles /SILENT "$INSTDIR\sample\*.*" "$DOCUMENTS\geotest"
  geotest_data_set_kept:]=])
include(CPack)

if(GEOTEST_BUILD_TESTS)
  add_test(NAME windows_package_tests
    COMMAND bash "${PROJECT_SOURCE_DIR}/desktop/windows/tests/package_test.sh" "${CMAKE_BINARY_DIR}"
            "${PROJECT_SOURCE_DIR}/sample")
  set_tests_properties(windows_package_tests PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE LABELS "package;win32")
endif()
