# Installation into a prefix (bin/, share/...), the desktop's menu entry, MIME
# types, icons, AppStream description and manual pages, and the Debian package.
include(GNUInstallDirs)

# Installing needs only the two programs, not the tests and benchmarks: the
# Makefile's install and package targets build those two first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(LEDGERINE_SCREENSHOT_URL "https://ledgerine.example.org/screenshots" CACHE STRING
  "Where the pictures of docs/screenshots/ are published, for the AppStream file")

install(TARGETS ledgerine ledgerine-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program finds its shared files at bin/../share/ledgerine/.
install(DIRECTORY help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ledgerine/help)

install(FILES dist/ledgerine.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/ledgerine-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ledgerine.xml)
configure_file(dist/ledgerine.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/dist/ledgerine.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/ledgerine.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES dist/icons/ledgerine.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES dist/icons/hicolor/${size}x${size}/apps/ledgerine.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages are installed compressed, as Debian packages keep them; -n
# leaves the time out so that the file is the same on every build.
foreach(page ledgerine.1 ledgerine-cli.1)
  configure_file(dist/man/${page} ${CMAKE_BINARY_DIR}/dist/man/${page} @ONLY)
  execute_process(COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/dist/man/${page}
    OUTPUT_FILE ${CMAKE_BINARY_DIR}/dist/man/${page}.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${CMAKE_BINARY_DIR}/dist/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# Debian package: `make package` (cpack -G DEB in the build folder).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ledgerine)
set(CPACK_PACKAGE_VENDOR "The Ledgerine developers")
set(CPACK_PACKAGE_CONTACT "The Ledgerine developers <maintainers@ledgerine.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "checkbook register for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
  "Ledgerine keeps checking accounts with their running, cleared and bank balances,\nrecurring transactions, bank statement import, check printing and reports,\nin one encrypted database. ledgerine-cli runs the same logic without a window.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ledgerine)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ledgerine.example.org/")
# The libraries the programs link, found by dpkg-shlibdeps; the Qt platform
# plugin is loaded at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
