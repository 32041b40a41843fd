# Run by CPack (CPACK_PRE_BUILD_SCRIPTS, cmake/package.cmake) on what it installed for the
# Debian package, before packing it: the programs stripped as Debian strips them, the manual
# pages compressed and quobind-vga's a link to
# quobind's, the copyright file and the changelog in the documentation's folder, every
# file's time the commit's (SOURCE_DATE_EPOCH, as release.sh sets it, or the last commit's)
# and its mode that of its kind.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(source ${CPACK_DEMO_SOURCE_DIR})
set(doc ${root}/share/doc/quobind)

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
    execute_process(COMMAND git -C ${source} log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    string(TIMESTAMP epoch "%s" UTC)
endif()

# gzip -9n: no name and no time inside, the same bytes every time.
function(compress file)
    execute_process(COMMAND gzip -9nf ${file} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

file(GLOB programs ${root}/games/*)
foreach(program ${programs})
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${program}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(man ${root}/share/man)
file(REMOVE ${man}/man6/quobind-vga.6)
file(GLOB pages ${man}/man*/*)
foreach(page ${pages})
    compress(${page})
endforeach()
file(CREATE_LINK quobind.6.gz ${man}/man6/quobind-vga.6.gz SYMBOLIC)

# The copyright file: the project's licence, then the NOTICE's sources and terms of the
# pictures made from other works.
file(READ ${source}/LICENSE licence)
file(READ ${source}/NOTICE notice)
file(WRITE ${doc}/copyright
"This is the Debian package of the QUOBIND demo's port, made by the project's release.sh
from its source tree. The project's code, its music and the pictures it draws itself are
under the MIT licence:

${licence}
The pictures made from other works, and the fonts the lettering was drawn with:

${notice}
On Debian systems, the complete texts of the GNU General Public License version 3 and of the
GNU Lesser General Public License version 2.1 are in /usr/share/common-licenses/GPL-3 and
/usr/share/common-licenses/LGPL-2.1.
")
file(REMOVE ${doc}/LICENSE)

# Debian's changelog of a native package: one entry for this version, at the commit's time.
execute_process(COMMAND date -u -R -d @${epoch} OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${doc}/changelog
"quobind (${CPACK_DEMO_VERSION}) unstable; urgency=medium

  * The release ${CPACK_DEMO_VERSION} of the port, from its source tree.

 -- ${CPACK_PACKAGE_CONTACT}  ${date}
")
compress(${doc}/changelog)

# Modes by kind, and one time for every file and folder.
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(entry ${entries})
    if(IS_SYMLINK ${entry})
        continue()
    elseif(IS_DIRECTORY ${entry} OR entry MATCHES "/games/[^/]*$")
        file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
             WORLD_READ WORLD_EXECUTE)
    else()
        file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
endforeach()
execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec touch -h -d @${epoch} {} +
                COMMAND_ERROR_IS_FATAL ANY)
