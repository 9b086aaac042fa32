# Installed layout, which the Debian package (debian/, ./dev.sh package) holds
# as it stands.
#
#   cmake --install build --prefix ~/.local     # or /usr/local (the default)
#
# The executable goes to bin/, the manual page to share/man/man1/, the
# desktop entry to share/applications/ and the icon at every size into the
# hicolor theme, so menus and launchers find the program, and the AppStream
# metadata to share/metainfo/, so software centres list it. The shell
# completions go where each shell looks for a package's own: bash-completion's
# completionsdir (share/bash-completion/completions/), zsh's
# share/zsh/vendor-completions/ and fish's share/fish/vendor_completions.d/. Desktop entry and
# metadata are named after the AppStream id, org.example.zelcalc.

include(GNUInstallDirs)

install(TARGETS zelcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/org.example.zelcalc.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/org.example.zelcalc.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/app/zelcalc.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/cli/completion/zelcalc.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zelcalc)
install(FILES ${PROJECT_SOURCE_DIR}/cli/completion/_zelcalc
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${PROJECT_SOURCE_DIR}/cli/completion/zelcalc.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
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
