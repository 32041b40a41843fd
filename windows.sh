#!/bin/sh
# Builds the show for 64-bit Windows on Debian 12 and writes build-windows/quobind-windows.zip:
# demo.exe, demo-vga.exe and demo-capture.exe, the one DLL they need (libmikmod), the README as
# text and the licences. No installer: unzip and run.
#
# Installs what it needs from Debian (the mingw-w64 toolchain), builds SDL2, libdeflate and
# libmikmod from Debian's source packages of the versions the native build uses
# (scripts/windows-libraries.sh, once for those versions), then the windows preset.
set -eu
cd "$(dirname "$0")"
. scripts/steps.sh
scripts/install-packages.sh watch windows
scripts/windows-libraries.sh
configure windows
build windows 500 "the show for Windows"
echo "Wrote build-windows/quobind-windows.zip ($(wc -c < build-windows/quobind-windows.zip) bytes)"
