#!/bin/sh
# Builds the Debian package, build-release/quobind_VERSION_amd64.deb: the release presets
# with Debian's flags for a package and every hardening it has (BIND_NOW besides the
# defaults), then CPack (cmake/package.cmake). ./release.sh and debian/rules both run it, so
# that dpkg-buildpackage makes the same package. The time stamps are SOURCE_DATE_EPOCH's,
# which the caller sets; every file is made under umask 022.
#     scripts/debian-package.sh
set -eu
cd "$(dirname "$0")/.."
. scripts/steps.sh
umask 022
[ -n "${SOURCE_DATE_EPOCH:-}" ] || { echo "debian-package.sh: SOURCE_DATE_EPOCH is not set" >&2; exit 2; }
# The release build type's optimisation follows Debian's flags.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# Every flag given, so that none comes from the environment (dpkg-buildpackage's LDFLAGS would
# otherwise reach CMake's first configure alone).
cmake --preset release -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
    -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)"
cmake --build --preset release -j "$jobs"
cpack --preset release
