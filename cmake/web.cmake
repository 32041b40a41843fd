# The browser page: the same show built to WebAssembly with emscripten, against SDL2 and
# libmikmod built for the web (web.sh), and packed with its page into one HTML file,
# quobind.html. Configured by the web preset. Written only when their text changes, the
# generated files below leave a configure that changes nothing with nothing to rebuild.
set(DEMO_WEB_ASYNCIFY ON CACHE BOOL "Waits yield to the browser (off only to measure what that costs)")

# Both shows, as the capture tool runs them: run_demo with the title, run_demo_vga without.
# The key table the key help shows is the programs' own (programs/usage.cpp).
add_executable(quobind programs/web_main.cpp programs/web_address.cpp programs/usage.cpp programs/numbers.cpp)
target_link_libraries(quobind PRIVATE demo_title demo_show demo_web)
set_target_properties(quobind PROPERTIES SUFFIX .js)
# SDL's Web Audio output uses these from emscripten's library (a file: make would take the $).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/sdl_library_funcs.json
    CONTENT "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(quobind PRIVATE
    -sENVIRONMENT=web -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=callMain,UTF8ToString -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_library_funcs.json)
if(DEMO_WEB_ASYNCIFY)
    # Every wait of the show is a direct call down to clock_sleep_until; nothing reached
    # through a function pointer waits, so indirect calls need no instrumenting.
    # The exceptions' calls go through JavaScript (invoke_*): a wait under one unwinds through it.
    target_link_options(quobind PRIVATE -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 -sASYNCIFY_STACK_SIZE=65536
        "-sASYNCIFY_IMPORTS=['invoke_*']")
endif()

# The page's favicon is the program's icon, drawn by tools/icon in the host build.
include(${CMAKE_SOURCE_DIR}/cmake/host-tools.cmake)
set(page_icon ${DEMO_HOST_ICONS}/quobind-32.png)

set(page_dir ${CMAKE_SOURCE_DIR}/platform/outputs/web)
set(page_sources ${page_dir}/page.html ${page_dir}/page.js ${page_dir}/page_audio.js ${page_dir}/page_audio_output.js ${page_dir}/page_keys.js
    ${page_dir}/page_picture.js ${page_dir}/page_status.js ${page_dir}/page_test.js ${page_dir}/page_touch.js ${page_dir}/page_show.js
    ${page_dir}/page_bar.js ${page_dir}/page_address.js
    ${CMAKE_SOURCE_DIR}/tools/web/pack_page.py)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/quobind.html
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/pack_page.py ${page_dir}
            $<TARGET_FILE_DIR:quobind>/quobind.js $<TARGET_FILE_DIR:quobind>/quobind.wasm ${page_icon}
            ${CMAKE_BINARY_DIR}/quobind.html
    DEPENDS quobind host-tools ${page_icon} ${page_sources}
    COMMENT "Packing quobind.html"
    VERBATIM)
add_custom_target(page ALL DEPENDS ${CMAKE_BINARY_DIR}/quobind.html)
