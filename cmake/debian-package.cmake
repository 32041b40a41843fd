# Run by CPack (CPACK_PRE_BUILD_SCRIPTS, cmake/package.cmake) on what it installed for the
# Debian package, before packing it: the programs stripped as Debian strips them, the manual
# pages compressed and quobind-vga's a link to quobind's, debian/'s copyright file
# (machine-readable), changelog and notes for Debian in the documentation's folder and
# the documentation's pictures left out (they are the source's and the web's, and would be
# most of an architecture's package), every file's time the commit's (SOURCE_DATE_EPOCH, as
# release.sh sets it, or the last commit's) and its mode that of its kind.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(source ${CPACK_DEMO_SOURCE_DIR})
set(doc ${root}/share/doc/quobind)

include(${CMAKE_CURRENT_LIST_DIR}/commit-time.cmake)
read_commit_time(epoch ${source})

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

# The source package's copyright file (machine-readable) and notes for Debian.
file(COPY_FILE ${source}/debian/copyright ${doc}/copyright)
file(COPY_FILE ${source}/debian/README.Debian ${doc}/README.Debian)
file(REMOVE ${doc}/LICENSE)

# The documentation without its pictures: the README and docs/ as text.
file(GLOB_RECURSE pictures ${doc}/docs/*)
list(FILTER pictures EXCLUDE REGEX "[.]md$")
file(REMOVE ${pictures})
file(GLOB_RECURSE doc_entries LIST_DIRECTORIES true ${doc}/docs/*)
foreach(entry ${doc_entries})
    if(IS_DIRECTORY ${entry})
        file(GLOB inside ${entry}/*)
        if(NOT inside)
            file(REMOVE_RECURSE ${entry})
        endif()
    endif()
endforeach()

# The source package's changelog, which must begin with this version.
file(STRINGS ${source}/debian/changelog top LIMIT_COUNT 1)
if(NOT top MATCHES "^quobind [(]${CPACK_DEMO_VERSION}[)] ")
    message(FATAL_ERROR "debian/changelog begins with \"${top}\", not with version ${CPACK_DEMO_VERSION}")
endif()
file(COPY_FILE ${source}/debian/changelog ${doc}/changelog)
compress(${doc}/changelog)
file(REMOVE ${doc}/CHANGELOG.md)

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
