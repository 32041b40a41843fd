# The libraries of the Windows build, made by windows.sh from Debian's source packages into
# DEMO_WINDOWS_PREFIX, as the targets the rest of the build links: SDL2 and libpng static,
# libmikmod (LGPL) a DLL that ships beside the programs.
if(NOT DEMO_WINDOWS_PREFIX)
    message(FATAL_ERROR "DEMO_WINDOWS_PREFIX must name the folder of the libraries built for Windows (windows.sh)")
endif()
set(prefix ${DEMO_WINDOWS_PREFIX})
enable_language(RC)

add_library(PkgConfig::SDL2 STATIC IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
    IMPORTED_LOCATION ${prefix}/lib/libSDL2.a
    INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include/SDL2
    # main() stays the programs' own: no SDL_main.
    INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED
    INTERFACE_LINK_LIBRARIES "user32;gdi32;winmm;imm32;ole32;oleaut32;version;uuid;advapi32;setupapi;shell32")

add_library(PkgConfig::MIKMOD SHARED IMPORTED)
set_target_properties(PkgConfig::MIKMOD PROPERTIES
    IMPORTED_IMPLIB ${prefix}/lib/libmikmod.dll.a
    IMPORTED_LOCATION ${prefix}/bin/libmikmod.dll
    INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include)

# The build embeds the pictures and the music with a tool that runs on the build machine.
add_executable(demo-embed IMPORTED GLOBAL)
set_target_properties(demo-embed PROPERTIES IMPORTED_LOCATION ${DEMO_HOST_EMBED})

# zlib from Debian's libz-mingw-w64-dev, linked statically like libpng.
set(ZLIB_LIBRARY /usr/x86_64-w64-mingw32/lib/libz.a CACHE FILEPATH "zlib for Windows" FORCE)
set(ZLIB_INCLUDE_DIR /usr/x86_64-w64-mingw32/include CACHE PATH "zlib's headers for Windows" FORCE)
set(PNG_LIBRARY ${prefix}/lib/libpng16.a CACHE FILEPATH "libpng for Windows" FORCE)
set(PNG_PNG_INCLUDE_DIR ${prefix}/include CACHE PATH "libpng's headers for Windows" FORCE)

# access() as POSIX has it: Windows' msvcrt fails a check for X_OK, which means nothing there.
add_compile_definitions(__USE_MINGW_ACCESS)

# The C and C++ runtimes and winpthreads go inside each program: nothing to install but the
# one DLL beside them.
add_link_options(-static)
