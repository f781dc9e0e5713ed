# Runs PROGRAM headless with TMPDIR set to an empty folder TEMP and without
# any WCE_ variable; fails unless it ends with exit code 0 and leaves TEMP
# empty.
file(REMOVE_RECURSE ${TEMP})
file(MAKE_DIRECTORY ${TEMP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WCE_ROOT --unset=WCE_PROFILE --unset=WCE_X11
                        TMPDIR=${TEMP} ${PROGRAM} -aVismora "-uxui1://a b"
                RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${result}")
endif()
file(GLOB left ${TEMP}/*)
if(left)
  message(FATAL_ERROR "${PROGRAM} left ${left}")
endif()
file(REMOVE_RECURSE ${TEMP})
