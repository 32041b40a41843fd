# cmake -DZIP=FILE -DWORK=DIR -DSOURCE_DIR=DIR -DLIBRARIES=DIR -DSTRIP=PROGRAM -DREADME=FILE -DPROGRAMS=LIST
#     -P make-windows-zip.cmake
# Lays out the Windows zip's folder in WORK and packs it as ZIP (cmake/windows-zip.cmake).
set(folder ${WORK}/quobind-windows)
set(share ${LIBRARIES}/share/quobind)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${folder}/licences ${folder}/source)

foreach(program ${PROGRAMS} ${LIBRARIES}/bin/libmikmod.dll)
    get_filename_component(name ${program} NAME)
    # strip writes the time it runs into the header, unless SOURCE_DATE_EPOCH gives one: none.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${STRIP} -o ${folder}/${name} ${program}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# as_text(FROM TO): UTF-8 with its byte-order mark, so that every Notepad reads it as such, and
# Windows line ends.
string(ASCII 239 187 191 bom)
function(as_text from to)
    file(READ ${from} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${to} "${bom}${text}")
endfunction()

as_text(${README} ${folder}/README.txt)
as_text(${SOURCE_DIR}/LICENSE ${folder}/LICENSE.txt)
as_text(${SOURCE_DIR}/NOTICE ${folder}/NOTICE.txt)
as_text(${SOURCE_DIR}/tools/pictures/sources/README.md ${folder}/licences/pictures.txt)
foreach(library SDL2 libdeflate libmikmod)
    as_text(${share}/${library}.txt ${folder}/licences/${library}.txt)
endforeach()
as_text(/usr/share/doc/mingw-w64-x86-64-dev/copyright ${folder}/licences/mingw-w64-runtime.txt)
as_text(/usr/share/doc/gcc-mingw-w64-base/copyright ${folder}/licences/gcc-runtime.txt)

# The LGPL library's source travels with its DLL, and so do the scripts that built it.
file(READ ${share}/libmikmod-source source)
string(STRIP "${source}" source)
string(REGEX REPLACE "^libmikmod-" "" version "${source}")
file(COPY ${share}/${source}.tar.xz DESTINATION ${folder}/source)
foreach(script scripts/windows-libraries.sh scripts/steps.sh scripts/library-cache.sh scripts/debian-source.sh
               cmake/mingw-w64.cmake)
    file(COPY ${SOURCE_DIR}/${script} DESTINATION ${folder}/source)
endforeach()
get_filename_component(strip_name ${STRIP} NAME)
file(WRITE ${WORK}/libmikmod-source.txt
"libmikmod.dll is libmikmod ${version}, built unchanged from
Debian's source package libmikmod of that version (Debian 12), under the GNU Lesser
General Public License (libmikmod.txt). It is a DLL so that it can be replaced by
another build of the library.

Its source, as Debian's package unpacks it, is source/${source}.tar.xz;
it is also `apt-get source libmikmod` on Debian 12. The scripts that built the DLL are
beside it: windows-libraries.sh (its lines for libmikmod: the `build libmikmod` line
gives CMake's options), with the steps.sh and library-cache.sh it sources and the
toolchain file mingw-w64.cmake, on Debian 12 with Debian's mingw-w64 toolchain
(packages g++-mingw-w64-x86-64 and cmake); debian-source.sh fetched the source. The
DLL in this zip is the one built, stripped as the zip's programs are:

    SOURCE_DATE_EPOCH=0 ${strip_name} -o libmikmod.dll BUILT-DLL

(SOURCE_DATE_EPOCH=0 keeps strip from writing the time it runs into the DLL's
header), so the same versions of the source and the toolchain build the same bytes.
")
as_text(${WORK}/libmikmod-source.txt ${folder}/licences/libmikmod-source.txt)
file(REMOVE ${WORK}/libmikmod-source.txt)

# The same bytes from every build of the same commit: the entries in name order, each with the
# commit's time (SOURCE_DATE_EPOCH, as release.sh sets it, or the last commit's) and a mode of
# its own kind, and no owner or extra time fields (Info-ZIP's zip -X).
include(${CMAKE_CURRENT_LIST_DIR}/commit-time.cmake)
read_commit_time(epoch ${SOURCE_DIR})
file(GLOB_RECURSE entries RELATIVE ${WORK} ${folder}/*)
list(SORT entries)
foreach(entry ${entries})
    if(entry MATCHES "[.](exe|dll)$")
        file(CHMOD ${WORK}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
             WORLD_READ WORLD_EXECUTE)
    else()
        file(CHMOD ${WORK}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
endforeach()
execute_process(COMMAND touch -d @${epoch} ${entries} WORKING_DIRECTORY ${WORK} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -D -q -9 ${ZIP} ${entries}
                WORKING_DIRECTORY ${WORK} COMMAND_ERROR_IS_FATAL ANY)
