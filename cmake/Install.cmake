# SPDX-License-Identifier: GPL-3.0-or-later
# Where a Linux desktop finds what the programs bring besides themselves (the
# programs install from their own folders, the pictures from resources/). The
# desktop entry, the metainfo and the icons carry the application id, which
# never changes: software centres know the program by it.
set(LUNETTA_APP_ID org.lunetta.Lunetta)
set(desktop ${PROJECT_SOURCE_DIR}/resources/desktop)

file(GLOB help_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/help/Lunetta*.htm)
install(FILES ${help_pages} DESTINATION ${CMAKE_INSTALL_DATADIR}/lunetta/help)

install(FILES ${desktop}/${LUNETTA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/${LUNETTA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop}/${LUNETTA_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${desktop}/icons/${size}x${size}/${LUNETTA_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/resources/man/lunetta.1 ${PROJECT_SOURCE_DIR}/resources/man/lunetta-restore.1
              ${PROJECT_SOURCE_DIR}/resources/man/lunetta-tool.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The translations' catalogues install from po/, where they are compiled.
