# The show's music module: the generator reproduces the committed file, its header and
# patterns keep to what the show relies on, libmikmod (the show's player), libopenmpt and
# libxmp load it alike and play it without clipping or silence, and the capture tool's
# recording of the show has the loudness of its sections and its ending where they belong.
# A player that is missing is named by its plain name, so that its tests fail saying so.
foreach(player openmpt123 xmp)
    string(TOUPPER ${player} variable)
    find_program(${variable}_PROGRAM ${player})
    if(NOT ${variable}_PROGRAM)
        message(WARNING "${player} is missing: the music player tests will fail (Debian package ${player})")
        set(${variable}_PROGRAM ${player})
    endif()
endforeach()

add_executable(music_module_tests music/music_module_test.cpp music/music_players_test.cpp
    music/music_show_test.cpp music/xm_reader.cpp music/audio_check.cpp)
target_include_directories(music_module_tests PRIVATE music)
target_link_libraries(music_module_tests PRIVATE GTest::gtest_main music_mikmod_render demo_test_support)
target_compile_definitions(music_module_tests PRIVATE
    MUSIC_MODULE_PATH="${CMAKE_SOURCE_DIR}/data/music.xm"
    GENERATE_MUSIC_PATH="$<TARGET_FILE:generate-music>"
    OPENMPT123="\\"${OPENMPT123_PROGRAM}\\""
    XMP="\\"${XMP_PROGRAM}\\"")
add_dependencies(music_module_tests generate-music)
gtest_discover_tests(music_module_tests)
