# The Debian package, made by CPack from the install rules: `cpack -G DEB` in a build tree, or
# scripts/package.sh, which configures a tree with the prefix /usr. The program looks for its help pages
# in the data folder of the prefix it was configured with, so the package installs under that same
# prefix instead of CPack's usual /usr.

set(DYZURY_MAINTAINER "dyzury developers <dyzury@example.org>" CACHE STRING
    "Maintainer named in the Debian package (name <address>); set it to the maker's own address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dyzury)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${DYZURY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pharmacy duty roster and LED duty board sender")
# The long description as Debian shows it: lines of at most 80 characters.
# CPack puts the summary first and indents every line given here by one space.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A full-screen terminal program (Polish user interface) with which a pharmacy"
  "keeps its duty roster (which pharmacy is on duty from which date) and its"
  "list of pharmacy names, and sends the pharmacy on duty to an LED display"
  "board on a serial port."
  "."
  "The data files stay byte for byte compatible with the ones pharmacies"
  "already have (code page 852). The package also holds dyzury-wyslij, which"
  "sends the duty in force unattended (with a systemd timer, disabled until"
  "enabled for a data folder), dyzury-grafik, which makes duty rotations and"
  "moves the roster to and from spreadsheets, and dyzury-tablica, a display"
  "board simulator.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
# A Debian revision of its own: the package is not native to Debian.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# `dyzury-grafik drukuj` hands its PDF to lp.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups-client)
# The maintainer scripts take away the links of the sender's timers an administrator enabled.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/prerm ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
