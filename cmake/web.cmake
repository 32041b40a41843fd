# The browser page: the same show built to WebAssembly with emscripten, against SDL2 and
# libmikmod built for the web into DEMO_WEB_PREFIX, and packed with its page into one HTML
# file, quobind.html. web.sh configures this with emcmake.
set(DEMO_WEB_PREFIX "" CACHE PATH "Where SDL2 and libmikmod for the web are installed")
set(DEMO_HOST_EMBED "" CACHE FILEPATH "demo-embed, built for the machine that builds")
set(DEMO_WEB_ASYNCIFY ON CACHE BOOL "Waits yield to the browser (off only to measure what that costs)")
foreach(required ${DEMO_WEB_PREFIX}/lib/libSDL2.a ${DEMO_WEB_PREFIX}/lib/libmikmod.a ${DEMO_HOST_EMBED})
    if(NOT EXISTS ${required})
        message(FATAL_ERROR "missing ${required}: build the page with ./web.sh")
    endif()
endforeach()

# The libraries under the names the native build finds them by.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${DEMO_WEB_PREFIX}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${DEMO_WEB_PREFIX}/lib/libSDL2.a)
add_library(PkgConfig::MIKMOD INTERFACE IMPORTED)
target_include_directories(PkgConfig::MIKMOD INTERFACE ${DEMO_WEB_PREFIX}/include)
target_link_libraries(PkgConfig::MIKMOD INTERFACE ${DEMO_WEB_PREFIX}/lib/libmikmod.a)
add_executable(demo-embed IMPORTED)
set_target_properties(demo-embed PROPERTIES IMPORTED_LOCATION ${DEMO_HOST_EMBED})

include(cmake/embed.cmake)
add_subdirectory(platform)
include(core/sources.cmake)
include(music/sources.cmake)
include(data/resources.cmake)
include(parts/parts.cmake)

# Both shows, as the capture tool carries them: run_demo with the title, run_demo_vga without.
file(WRITE ${CMAKE_BINARY_DIR}/web_run_demo_vga.cpp
    "#define RUN_DEMO run_demo_vga\n#undef SHOW_TITLE_PICTURE\n#include \"core/run_demo.cpp\"\n")
add_executable(quobind programs/web_main.cpp core/run_demo.cpp ${CMAKE_BINARY_DIR}/web_run_demo_vga.cpp)
target_compile_definitions(quobind PRIVATE SHOW_TITLE_PICTURE=1)
target_link_libraries(quobind PRIVATE demo_title demo_show demo_web)
set_target_properties(quobind PROPERTIES SUFFIX .js)
# SDL's Web Audio output uses these from emscripten's library (a file: make would take the $).
file(WRITE ${CMAKE_BINARY_DIR}/sdl_library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(quobind PRIVATE
    -sENVIRONMENT=web -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=callMain -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_library_funcs.json)
if(DEMO_WEB_ASYNCIFY)
    # Every wait of the show is a direct call down to clock_sleep_until; nothing reached
    # through a function pointer waits, so indirect calls need no instrumenting.
    target_link_options(quobind PRIVATE -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 -sASYNCIFY_STACK_SIZE=65536)
endif()

set(page_dir ${CMAKE_SOURCE_DIR}/platform/outputs/web)
set(page_sources ${page_dir}/page.html ${page_dir}/page.js ${page_dir}/page_audio.js ${page_dir}/page_keys.js ${page_dir}/page_touch.js
    ${CMAKE_SOURCE_DIR}/tools/web/pack_page.py)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/quobind.html
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/pack_page.py ${page_dir}
            $<TARGET_FILE_DIR:quobind>/quobind.js $<TARGET_FILE_DIR:quobind>/quobind.wasm
            ${CMAKE_BINARY_DIR}/quobind.html
    DEPENDS quobind ${page_sources}
    COMMENT "Packing quobind.html"
    VERBATIM)
add_custom_target(page ALL DEPENDS ${CMAKE_BINARY_DIR}/quobind.html)
