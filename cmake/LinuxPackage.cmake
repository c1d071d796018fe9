# The Linux packages, from the same install rules: cpack -G DEB (Debian, Astra) or cpack -G RPM
# (RED OS, ALT, ROSA) in the build folder. The Qt 5 build's package is geotest-qt5, which takes
# geotest's place (either can be installed; each replaces the other).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME ${GEOTEST_PACKAGE_NAME})
set(CPACK_PACKAGE_CONTACT "geotest maintainers <maintainers@users.noreply.c-seed-3998fa62.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "School geography test \"Mirovoe khozyaystvo\" (Russian)")
set(CPACK_PACKAGE_DESCRIPTION "A desktop program that gives one pupil a fifteen-question school geography\ntest in Russian and marks it. The questions are plain files a teacher\nprepares; geotest-cli checks them before a lesson. Includes a sample test.")
set(CPACK_STRIP_FILES ON)
if(QT_VERSION_MAJOR EQUAL 5)
  set(other geotest)
else()
  set(other geotest-qt5)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONFLICTS ${other})
set(CPACK_DEBIAN_PACKAGE_REPLACES ${other})
# Qt's own texts (an edit box's menu, standard buttons) come from its Russian translation.
if(QT_VERSION_MAJOR EQUAL 5)
  set(CPACK_DEBIAN_PACKAGE_PROVIDES geotest)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-urw-base35, qttranslations5-l10n")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-urw-base35, qt6-translations-l10n")
endif()

# The RPM's requirements are found from the programs' libraries (sonames); font and translation
# packages are named differently on each RPM distribution, so they are not required.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE "Proprietary")
set(CPACK_RPM_PACKAGE_GROUP "Education")
set(CPACK_RPM_PACKAGE_URL "https://geotest.example")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
set(CPACK_RPM_PACKAGE_CONFLICTS ${other})
if(QT_VERSION_MAJOR EQUAL 5)
  set(CPACK_RPM_PACKAGE_PROVIDES geotest)
endif()
set(CPACK_PACKAGE_VENDOR "geotest maintainers")
# The Packager tag, and no /usr/lib/.build-id links (they would be owned by the package).
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}\n%define _build_id_links none")
set(CPACK_RPM_CHANGELOG_FILE "${PROJECT_BINARY_DIR}/desktop/rpm-changelog")
# Folders the system owns: the package puts files into them but does not own them.
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
     /usr/libexec /usr/share/applications /usr/share/icons /usr/share/icons/hicolor
     /usr/share/icons/hicolor/32x32 /usr/share/icons/hicolor/32x32/apps /usr/share/man
     /usr/share/man/man1 /usr/share/doc)
include(CPack)
