# The Debian package, made by CPack from the install rules: `cpack -G DEB` in a build tree, or
# scripts/package.sh, which configures a tree with the prefix /usr. The program looks for its help pages
# in the data folder of the prefix it was configured with, so the package installs under that same
# prefix instead of CPack's usual /usr.

set(DYZURY_MAINTAINER "dyzury <dyzury@localhost>" CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dyzury)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${DYZURY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pharmacy duty roster and LED duty board sender")
set(CPACK_PACKAGE_DESCRIPTION "A full-screen terminal program (Polish) with which a pharmacy keeps its \
duty roster and its list of pharmacy names, and sends the pharmacy on duty to an LED display board on a \
serial port.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
