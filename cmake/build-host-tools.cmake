# Builds the icons and the Windows readme in the host build folder BINARY_DIR of the tree at
# SOURCE_DIR, configuring it the first time:
#     cmake -DSOURCE_DIR=... -DBINARY_DIR=... -P build-host-tools.cmake
# The browser and the Windows builds share the folder and may build at once: one at a time, under
# a lock in it.
file(MAKE_DIRECTORY ${BINARY_DIR})
file(LOCK ${BINARY_DIR}/.lock GUARD PROCESS TIMEOUT 1800)
# Configured once (CMake's check file is written when that succeeds); then the build itself
# configures again when the tree's CMake files change.
if(NOT EXISTS ${BINARY_DIR}/CMakeFiles/cmake.check_cache)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
                            -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF -DDEMO_BENCHMARKS=OFF
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target icons windows-readme
                COMMAND_ERROR_IS_FATAL ANY)
