# The Debian package of the programs, quobind_VERSION_amd64.deb (CPack's DEB generator, the
# release preset's package; ./release.sh makes it): what `cmake --install` puts under /usr,
# the programs in /usr/games as Debian keeps games, made into what Debian expects there by
# cmake/debian-package.cmake (the programs stripped, the manual pages compressed, the
# copyright file and changelog, the notes for Debian, no pictures of the documentation, one
# time on every file), its dependencies found by dpkg-shlibdeps from the libraries the
# programs link. DEMO_MAINTAINER names who answers for the package: by default the project
# itself, under the name and address its commits carry; whoever else packages it sets theirs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quobind)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR QUOBIND)
set(DEMO_MAINTAINER "QUOBIND port <dev@quobind.example.org>" CACHE STRING "The Debian package's maintainer")
set(CPACK_PACKAGE_CONTACT "${DEMO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mid-nineties PC demo by QUOBIND, with its tracker music")
set(CPACK_PACKAGE_DESCRIPTION
"A faithful port of QUOBIND's first PC demo, a mid-nineties show for DOS, a VGA
card and a sound card: a 640x480 title picture, then sixteen 320x200 parts in
256 colours, paced by the display's retrace and by the position of the tracker
module that plays throughout. It runs in a window through SDL2, with libmikmod
playing the music.
.
quobind is the show; quobind-vga the same show without the title picture;
quobind-capture runs it in virtual time and writes its frames, music and video.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/debian-package.cmake)
# What the pre-build script needs of the tree.
set(CPACK_DEMO_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_DEMO_VERSION ${PROJECT_VERSION})
include(CPack)
