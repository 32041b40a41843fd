# Runs the picture generator into WORK_DIR and compares every file with the committed one.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${GENERATOR} ${WORK_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "make-pictures failed: ${status}")
endif()
set(files
    data/title.pcx data/caption.pcx data/smear_caption.pcx data/dissolve.pcx data/flash_poster.pcx
    data/portrait1.pcx data/portrait2.pcx data/portrait3.pcx data/portrait4.pcx data/font.pcx
    parts/logo.pcx parts/red_ball.pcx parts/orange_ball.pcx parts/wipe.pcx parts/reveal.pcx
    parts/end_caption.pcx)
set(differing)
foreach(name ${files})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${name} ${SOURCE_DIR}/${name}
        RESULT_VARIABLE different)
    if(different)
        list(APPEND differing ${name})
    endif()
endforeach()
if(differing)
    message(FATAL_ERROR "regenerated pictures differ from the committed ones: ${differing}")
endif()
