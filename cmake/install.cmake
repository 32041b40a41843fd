# What `cmake --install` puts where: the programs under names that cannot clash with other
# software, a desktop entry with its icon, the AppStream metainfo that software centres list,
# the manual pages, and the documentation laid out as in the source tree, so that its links
# work where it is installed.
include(GNUInstallDirs)

install(PROGRAMS $<TARGET_FILE:demo> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME quobind)
install(PROGRAMS $<TARGET_FILE:demo-vga> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME quobind-vga)
install(PROGRAMS $<TARGET_FILE:demo-capture> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME quobind-capture)

install(FILES ${CMAKE_SOURCE_DIR}/programs/quobind.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/programs/org.example.quobind.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${CMAKE_BINARY_DIR}/icons/quobind-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quobind.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/man/quobind.6 ${CMAKE_BINARY_DIR}/man/quobind-vga.6
        ${CMAKE_BINARY_DIR}/man/quobind-capture.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
