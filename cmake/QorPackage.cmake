# `cpack -G DEB` in the build folder makes the Debian package qor_<version>_<arch>.deb. The libraries it
# needs are found by dpkg-shlibdeps; the rest are what the program needs at run time but does not link.
set(CPACK_PACKAGE_NAME qor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QOR-Projekt")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lernumgebung für eine kleine objektorientierte Sprache mit deutschen Schlüsselwörtern")
set(CPACK_PACKAGE_DESCRIPTION "QOR ist eine Lernumgebung für Schülerinnen und Schüler: Programme in einer kleinen
objektorientierten Sprache mit deutschen Schlüsselwörtern schreiben, Schritt für Schritt ausführen und
ihre Figuren in Zeichenfenstern sehen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "QOR-Projekt <qor@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
