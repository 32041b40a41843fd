# What the browser and the Windows builds take from a build of the tree for the machine that
# builds: the icons (tools/icon) and the Windows zip's README.txt (tools/readme). Both make them
# in one folder, build-host/ (the icons and the readme targets alone), so that the tools are
# built once for every cross build of the tree, made again when their sources change.
set(DEMO_HOST_TOOLS_DIR ${CMAKE_SOURCE_DIR}/build-host)
set(DEMO_HOST_ICONS ${DEMO_HOST_TOOLS_DIR}/icons)
set(DEMO_WINDOWS_README ${DEMO_HOST_TOOLS_DIR}/windows/README.txt)
add_custom_target(host-tools
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBINARY_DIR=${DEMO_HOST_TOOLS_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/build-host-tools.cmake
    BYPRODUCTS ${DEMO_HOST_ICONS}/quobind.ico ${DEMO_HOST_ICONS}/quobind-32.png ${DEMO_WINDOWS_README}
    COMMENT "Building the icons and the Windows readme in build-host/"
    VERBATIM)
