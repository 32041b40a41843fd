# cmake -DZIP=FILE -DWORK=DIR -DSOURCE_DIR=DIR -DLIBRARIES=DIR -DSTRIP=PROGRAM -DPROGRAMS=LIST
#     -P make-windows-zip.cmake
# Lays out the Windows zip's folder in WORK and packs it as ZIP (cmake/windows-zip.cmake).
set(folder ${WORK}/quobind-windows)
set(share ${LIBRARIES}/share/quobind)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${folder}/licences ${folder}/source)

foreach(program ${PROGRAMS} ${LIBRARIES}/bin/libmikmod.dll)
    get_filename_component(name ${program} NAME)
    execute_process(COMMAND ${STRIP} -o ${folder}/${name} ${program} COMMAND_ERROR_IS_FATAL ANY)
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

as_text(${SOURCE_DIR}/README.md ${folder}/README.txt)
as_text(${SOURCE_DIR}/LICENSE ${folder}/LICENSE.txt)
as_text(${SOURCE_DIR}/NOTICE ${folder}/NOTICE.txt)
as_text(${SOURCE_DIR}/tools/pictures/sources/README.md ${folder}/licences/pictures.txt)
foreach(library SDL2 libpng libmikmod)
    as_text(${share}/${library}.txt ${folder}/licences/${library}.txt)
endforeach()
as_text(/usr/share/doc/libz-mingw-w64-dev/copyright ${folder}/licences/zlib.txt)
as_text(/usr/share/doc/mingw-w64-x86-64-dev/copyright ${folder}/licences/mingw-w64-runtime.txt)
as_text(/usr/share/doc/gcc-mingw-w64-base/copyright ${folder}/licences/gcc-runtime.txt)

# The LGPL library's source travels with its DLL.
file(READ ${share}/libmikmod-source source)
string(STRIP "${source}" source)
string(REGEX REPLACE "^libmikmod-" "" version "${source}")
file(COPY ${share}/${source}.tar.xz DESTINATION ${folder}/source)
file(WRITE ${WORK}/libmikmod-source.txt
"libmikmod.dll is libmikmod ${version}, built unchanged from
Debian's source package libmikmod of that version (Debian 12), under the GNU Lesser
General Public License (libmikmod.txt). It is a DLL so that it can be replaced by
another build of the library. Its source, as Debian's package unpacks it, is in
source/${source}.tar.xz; it is also `apt-get source libmikmod` on Debian 12.
")
as_text(${WORK}/libmikmod-source.txt ${folder}/licences/libmikmod-source.txt)
file(REMOVE ${WORK}/libmikmod-source.txt)

file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip quobind-windows
                WORKING_DIRECTORY ${WORK} COMMAND_ERROR_IS_FATAL ANY)
