# What the Windows build does its own way: programs that carry their icon (a resource file),
# SDL2 and libpng linked statically with a static zlib, libmikmod (LGPL) a DLL that ships
# beside the programs (windows.sh builds them into DEMO_WINDOWS_PREFIX), and the C and C++
# runtimes inside each program.
enable_language(RC)
set(ZLIB_USE_STATIC_LIBS ON)
# main() stays the programs' own: no SDL_main.
add_compile_definitions(SDL_MAIN_HANDLED)
# access() as POSIX has it: Windows' msvcrt fails a check for X_OK, which means nothing there.
add_compile_definitions(__USE_MINGW_ACCESS)
# Nothing to install but the one DLL beside the programs.
add_link_options(-static)
