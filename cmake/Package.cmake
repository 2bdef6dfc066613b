# `make package`: a Debian package of everything `make install` installs,
# for /usr, named tessellate_<version>_<arch>.deb, in the project folder.
# Its dependencies are computed from the binaries (dpkg-shlibdeps); the
# editor also needs a font with Arial's metrics for its labels.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessellate)
set(CPACK_PACKAGE_VERSION 1.00) # as the About box and the manual pages say
set(CPACK_PACKAGE_VENDOR Kestrelworks)
set(CPACK_PACKAGE_CONTACT "Kestrelworks <tessellate@kestrelworks.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_SOURCE_DIR})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level editor for the platform game Bounder 2")
# The long description; its first line, the synopsis, is the summary above.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Tessellate edits the levels of a 2D tile-based platform game: eight parallax\n"
       "tile layers, the events on the sprite layer, up to 128 animated tiles and the\n"
       "type and default event of every tile. It paints with tile brushes, places\n"
       "events, previews parallax scrolling and compiles tilesets from paletted\n"
       "pictures. tessellate-cli does the same without a window: level information,\n"
       "conversion, renders and thumbnails, Tiled (TMX) export and import.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tessellate.kestrelworks.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
