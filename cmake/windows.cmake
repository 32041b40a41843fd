# What the Windows build does its own way: programs that carry their icon, version and manifest
# as resources, SDL2 and libdeflate linked statically, libmikmod (LGPL) a DLL that ships beside
# the programs (windows.sh builds them into DEMO_WINDOWS_PREFIX), and the C and C++ runtimes
# inside each program.
enable_language(RC)
# main() stays the programs' own: no SDL_main.
add_compile_definitions(SDL_MAIN_HANDLED)
# access() as POSIX has it: Windows' msvcrt fails a check for X_OK, which means nothing there.
add_compile_definitions(__USE_MINGW_ACCESS)
# Nothing to install but the one DLL beside the programs; no time stamp in them, so that every
# build of a commit gives the same bytes.
add_link_options(-static -Wl,--no-insert-timestamp)

# The icon, drawn by tools/icon, and the zip's README.txt, made from docs/windows.md by
# tools/readme, in the host build.
include(${CMAKE_SOURCE_DIR}/cmake/host-tools.cmake)
set(DEMO_WINDOWS_ICON ${DEMO_HOST_ICONS}/quobind.ico)

# add_windows_resources(TARGET FILE-NAME DESCRIPTION): the program's resources, written from
# programs/windows.rc.in: the icon, the version of the project() above with a description, and
# programs/windows.manifest.
function(add_windows_resources target file_name description)
    set(icon ${DEMO_WINDOWS_ICON})
    set(manifest ${CMAKE_SOURCE_DIR}/programs/windows.manifest)
    set(numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
    list(TRANSFORM numbers REPLACE "^$" "0")
    list(JOIN numbers "," version_numbers)
    set(rc ${CMAKE_BINARY_DIR}/generated/${target}.rc)
    configure_file(${CMAKE_SOURCE_DIR}/programs/windows.rc.in ${rc} @ONLY)
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${icon} ${manifest})
    target_sources(${target} PRIVATE ${rc})
    add_dependencies(${target} host-tools)
endfunction()
