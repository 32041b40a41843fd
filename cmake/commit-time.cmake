# read_commit_time(VARIABLE SOURCE-DIR): the time a packed file gets, in seconds since 1970:
# SOURCE_DATE_EPOCH's (release.sh sets it), else the last commit's of the tree at SOURCE-DIR,
# else now (a tree with neither).
function(read_commit_time variable source)
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(epoch STREQUAL "")
        execute_process(COMMAND git -C ${source} log -1 --format=%ct
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        string(TIMESTAMP epoch "%s" UTC)
    endif()
    set(${variable} ${epoch} PARENT_SCOPE)
endfunction()
