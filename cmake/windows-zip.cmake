# The Windows zip, build-windows/quobind-windows.zip: one folder with demo.exe, demo-vga.exe
# and demo-capture.exe, the one DLL they need (libmikmod), its own README.txt, the licences
# and the LGPL library's source. Text files get Windows line ends. No installer: unzip and run.
set(zip ${CMAKE_BINARY_DIR}/quobind-windows.zip)
set(share ${DEMO_WINDOWS_PREFIX}/share/quobind)
add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -DZIP=${zip} -DWORK=${CMAKE_BINARY_DIR}/package -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -DLIBRARIES=${DEMO_WINDOWS_PREFIX} -DSTRIP=${CMAKE_STRIP} -DREADME=${DEMO_WINDOWS_README}
            "-DPROGRAMS=$<TARGET_FILE:demo>;$<TARGET_FILE:demo-vga>;$<TARGET_FILE:demo-capture>"
            -P ${CMAKE_SOURCE_DIR}/cmake/make-windows-zip.cmake
    DEPENDS demo demo-vga demo-capture host-tools ${DEMO_WINDOWS_README} ${CMAKE_SOURCE_DIR}/cmake/make-windows-zip.cmake
            ${CMAKE_SOURCE_DIR}/cmake/commit-time.cmake
            ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE
            ${CMAKE_SOURCE_DIR}/tools/pictures/sources/README.md ${DEMO_WINDOWS_PREFIX}/key
    COMMENT "Packing quobind-windows.zip"
    VERBATIM)
add_custom_target(zip ALL DEPENDS ${zip})
