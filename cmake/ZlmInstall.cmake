# `cmake --install` lays the game out as a desktop program:
#   bin/zelmo_runner
#   share/zelmo-runner/                       the packaged files (the game finds them from its
#                                             own folder: <bin>/../share/zelmo-runner)
#   share/applications/zelmo-runner.desktop   the menu entry
#   share/icons/hicolor/128x128/apps/zelmo-runner.png
# and `cpack -G DEB` builds a Debian package of the same, its dependencies read from the
# shared libraries the program links (dpkg-shlibdeps).
include(GNUInstallDirs)

install(TARGETS zelmo_runner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zelmo-runner)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zelmo-runner.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/zelmo-runner.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

set(CPACK_PACKAGE_NAME zelmo-runner)
set(CPACK_PACKAGE_VENDOR "Zelmo Runner developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D football runner")
set(CPACK_PACKAGE_VERSION 1.5.0)
set(CPACK_PACKAGE_CONTACT "Zelmo Runner developers <zelmo-runner@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL and libepoxy open the GL libraries at run time, so no linked library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgles2, libgl1")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
