# The show's music module: the generator reproduces the committed file, its header and
# patterns keep to what the show relies on, libmikmod (the show's player), libopenmpt and
# libxmp load it alike and play it without clipping or silence, and the capture tool's
# recording of the show has the loudness of its sections and its ending where they belong.
find_program(OPENMPT123_PROGRAM openmpt123)
find_program(XMP_PROGRAM xmp)
if(NOT OPENMPT123_PROGRAM OR NOT XMP_PROGRAM)
    message(WARNING "openmpt123 or xmp missing: the music player tests will fail (see scripts/debian-packages.txt)")
endif()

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
