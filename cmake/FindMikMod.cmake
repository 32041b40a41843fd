# libmikmod, which installs no CMake package of its own: MikMod::MikMod, found under the
# search paths of the build (the system's, or a cross build's root paths). Sets MikMod_FOUND.
find_path(MikMod_INCLUDE_DIR mikmod.h)
find_library(MikMod_LIBRARY NAMES mikmod)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MikMod REQUIRED_VARS MikMod_LIBRARY MikMod_INCLUDE_DIR)
if(MikMod_FOUND AND NOT TARGET MikMod::MikMod)
    add_library(MikMod::MikMod UNKNOWN IMPORTED)
    set_target_properties(MikMod::MikMod PROPERTIES
        IMPORTED_LOCATION "${MikMod_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${MikMod_INCLUDE_DIR}")
endif()
mark_as_advanced(MikMod_INCLUDE_DIR MikMod_LIBRARY)
