# The Linux packages, from the same install rules: cpack -G DEB (Debian, Astra) or cpack -G RPM
# (RED OS, ALT, ROSA) in the build folder. The Qt 5 build's package is geotest-qt5, which takes
# geotest's place (either can be installed; each replaces the other).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME ${GEOTEST_PACKAGE_NAME})
set(CPACK_PACKAGE_CONTACT "geotest maintainers <maintainers@users.noreply.c-seed-3998fa62.example>")
# The summary, description, licence, group and address are the RPM recipe's
# (desktop/rpm/geotest.rpmbuild): written once, there, for both kinds of package.
file(READ "${PROJECT_SOURCE_DIR}/desktop/rpm/geotest.rpmbuild" recipe)
# One list item a line; a semicolon of the text kept aside as a byte no line holds.
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" recipe "${recipe}")
string(REPLACE "\n" ";" recipe "${recipe}")
set(in_description FALSE)
set(description "")
foreach(line IN LISTS recipe)
  if(line MATCHES "^(Summary|License|Group|URL|Version): *(.*)$")
    set(recipe_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  elseif(line STREQUAL "%description")
    set(in_description TRUE)
  elseif(in_description AND line MATCHES "^%")
    set(in_description FALSE)
  elseif(in_description AND NOT line STREQUAL "")
    string(APPEND description "${line}\n")
  endif()
endforeach()
string(STRIP "${description}" description)
string(REPLACE "${semicolon}" ";" description "${description}")
foreach(field Summary License Group URL)
  if(NOT recipe_${field} OR NOT description)
    message(FATAL_ERROR "desktop/rpm/geotest.rpmbuild: no ${field} or %description")
  endif()
endforeach()
if(NOT recipe_Version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "desktop/rpm/geotest.rpmbuild: Version ${recipe_Version}, the project's is ${PROJECT_VERSION}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${recipe_Summary}")
set(CPACK_PACKAGE_DESCRIPTION "${description}")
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
set(CPACK_RPM_PACKAGE_LICENSE "${recipe_License}")
set(CPACK_RPM_PACKAGE_GROUP "${recipe_Group}")
set(CPACK_RPM_PACKAGE_URL "${recipe_URL}")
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
