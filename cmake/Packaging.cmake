# Installed layout and the Debian package.
#
#   cmake --install build --prefix ~/.local     # or /usr/local (the default)
#   cmake --build build --target package        # build/zelcalc_<version>_<arch>.deb
#
# The executable goes to bin/, the manual page to share/man/man1/, the
# desktop entry to share/applications/ and the icon at every size into the
# hicolor theme, so menus and launchers find the program, and the AppStream
# metadata to share/metainfo/, so software centres list it. Desktop entry and
# metadata are named after the AppStream id, org.example.zelcalc.

include(GNUInstallDirs)

install(TARGETS zelcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/org.example.zelcalc.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/org.example.zelcalc.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/app/zelcalc.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
foreach(px IN LISTS ZEL_ICON_SIZES)
  if(px EQUAL 128)
    set(icon zelcalc.png)
  else()
    set(icon zelcalc-${px}.png)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/assets/${icon}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${px}x${px}/apps RENAME zelcalc.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/zelcalc.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelcalc)
set(CPACK_PACKAGE_VENDOR "zelcalc developers")
set(CPACK_PACKAGE_CONTACT "zelcalc developers <zelcalc@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dosing calculator for ZEL aquarium plant fertilizers")
set(CPACK_PACKAGE_DESCRIPTION
    "From the tank volume and weekly targets in mg/l, fills two seven-day dosing\n\
plans for the ZEL fertilizer line and shows how much one dose raises each\n\
nutrient; also corrective PO4/NO3 doses and a remineralization calculator.\n\
The interface is in Russian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.zelvanta.example/")
# The Qt libraries come from the executable's own links (dpkg-shlibdeps);
# the window draws in the Tahoma of fonts-wine, which nothing links to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine")

include(CPack)
