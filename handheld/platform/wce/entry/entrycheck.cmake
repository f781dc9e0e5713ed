# Runs the entry's check program in the ways a program run starts a device:
#  1. no WCE_ variable: the arguments reach WinMain as one command line (an
#     argument holding a space in double quotes) and the temporary device
#     root is gone afterwards;
#  2. WCE_ROOT and WCE_PROFILE: the device runs on that root, which stays;
#  3. an unknown profile: the program does not start (exit code 2).
file(REMOVE_RECURSE ${TEMP})
file(MAKE_DIRECTORY ${TEMP}/tmp)

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WCE_ROOT --unset=WCE_PROFILE TMPDIR=${TEMP}/tmp
                        ${PROGRAM} -aVismora "-uxui1://a b"
                RESULT_VARIABLE result OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT result EQUAL 0 OR NOT out MATCHES "command line: -aVismora \"-uxui1://a b\"\n"
   OR NOT out MATCHES "screen: 240x320")
  message(FATAL_ERROR "default run: ${result}\n${out}")
endif()
file(GLOB left ${TEMP}/tmp/*)
if(left)
  message(FATAL_ERROR "the temporary device root stayed: ${left}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env WCE_ROOT=${TEMP}/device WCE_PROFILE=smartphone ${PROGRAM}
                RESULT_VARIABLE result OUTPUT_VARIABLE out TIMEOUT 60)
if(NOT result EQUAL 0 OR NOT out MATCHES "screen: 176x220" OR NOT out MATCHES "root: ${TEMP}/device\n"
   OR NOT IS_DIRECTORY ${TEMP}/device/files/Windows)
  message(FATAL_ERROR "run on WCE_ROOT: ${result}\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env WCE_PROFILE=palm TMPDIR=${TEMP}/tmp ${PROGRAM}
                RESULT_VARIABLE result ERROR_VARIABLE err TIMEOUT 60)
if(NOT result EQUAL 2 OR NOT err MATCHES "unknown device profile")
  message(FATAL_ERROR "unknown profile: ${result}\n${err}")
endif()
file(REMOVE_RECURSE ${TEMP})
