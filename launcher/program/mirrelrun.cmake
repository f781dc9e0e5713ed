# Runs the program Mirrel (PROGRAM) with the viewer's device path mapped to a
# host script that records its arguments, one a line: the viewer must be
# started with the one argument "-aVismora" whatever Mirrel's own arguments.
# Mirrel never idles, so a script meant for the viewer is not run by it and
# its exit code stays 0. Without the mapping (no viewer installed) Mirrel
# still ends with 0. TEMP is an empty work folder.
file(REMOVE_RECURSE ${TEMP})
file(MAKE_DIRECTORY ${TEMP}/tmp)
set(viewer ${TEMP}/viewer.sh)
set(out ${TEMP}/viewer-args.txt)
file(WRITE ${viewer} "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > ${out}.part\nmv ${out}.part ${out}\n")
file(CHMOD ${viewer} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(script ${TEMP}/viewer.script)
file(WRITE ${script} "expect \"only the viewer shows this\"\n")

set(clean --unset=WCE_ROOT --unset=WCE_PROFILE --unset=WCE_X11 --unset=WCE_SCRIPT --unset=WCE_CARD
          TMPDIR=${TEMP}/tmp)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${clean} WCE_SCRIPT=${script} WCE_FAKETIME=2025-10-15T10:00:00
                        "WCE_PROGRAMS=\\Program Files\\Quorvel\\Quorvel.exe=${viewer}"
                        ${PROGRAM} -aOther "; touch ${TEMP}/injected"
                RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Mirrel ended with ${result}")
endif()
foreach(i RANGE 100)
  if(EXISTS ${out})
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
endforeach()
if(NOT EXISTS ${out})
  message(FATAL_ERROR "the viewer was not started")
endif()
file(READ ${out} args)
if(NOT args STREQUAL "[-aVismora]\n")
  message(FATAL_ERROR "the viewer was started with: ${args}")
endif()
if(EXISTS ${TEMP}/injected)
  message(FATAL_ERROR "Mirrel's own command line reached a shell")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env ${clean} --unset=WCE_PROGRAMS ${PROGRAM}
                RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Mirrel without a viewer ended with ${result}")
endif()
file(GLOB left ${TEMP}/tmp/*)
if(left)
  message(FATAL_ERROR "Mirrel left ${left}")
endif()
file(REMOVE_RECURSE ${TEMP})
