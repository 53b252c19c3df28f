# make deb: a Debian package of what make install lays, under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cassadex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen catalogue of the movies on video tapes")
set(CPACK_PACKAGE_DESCRIPTION "\
Cassadex keeps a catalogue of up to 2500 movies recorded on video tapes
in a text terminal of 80 x 25: enter, look up, change, delete and print
them, with a page of help for each menu.
.
The companion tool cassadex-csv exports the catalogue as CSV, XLSX or
ODS and imports it back, merging with what is there; checks and recovers
the catalogue files; lists, compares and restores the kept copies of
earlier saves; keeps the tapes on loan; and prints the shelf list, the
statistics, the duplicates and the catalogue as one web page.")
set(CPACK_PACKAGE_CONTACT "${CASSADEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # cassadex_VERSION_ARCH.deb
# The libraries the programs link, ncursesw and its terminfo library among
# them, named with the versions dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
