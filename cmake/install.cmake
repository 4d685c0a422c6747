# `cmake --install build --prefix P`: the game in P/bin, its generated
# resources in P/share/vorlanto (found there through ../share/vorlanto beside
# the program), and what a desktop shows of it: launcher entry, icons in the
# hicolor sizes, AppStream metainfo and a man page.
include(GNUInstallDirs)

set(VORLANTO_APP_ID org.vorlanto.Vorlanto)
set(desktop_dir ${CMAKE_SOURCE_DIR}/desktop)
configure_file(${desktop_dir}/${VORLANTO_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${VORLANTO_APP_ID}.metainfo.xml @ONLY)
configure_file(${desktop_dir}/vorlanto.6.in ${CMAKE_BINARY_DIR}/desktop/vorlanto.6 @ONLY)

install(TARGETS vorlanto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The icons are drawn with the other pictures but belong to the desktop.
install(DIRECTORY ${VORLANTO_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlanto
        PATTERN icons EXCLUDE)
install(DIRECTORY ${VORLANTO_RESOURCES_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${desktop_dir}/${VORLANTO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${VORLANTO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/desktop/vorlanto.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
