# Mirrel (PROGRAM) starts the viewer (VIEWER) in the name game on the sample
# card (CARD, read-only) with a fresh device root: the viewer logs in, opens
# the name game's statistics, starts "Names" and answers the first question
# by its first name cell (SCRIPT). Mirrel ends at once and never idles, so the script is
# the viewer's; the run waits for the end of the output pipe that both hold.
# Then the registry must hold one guess, counted correct exactly when the
# answered entry's "AnswerNth" equals its "CorrectNth", and every history
# entry must be in the game module. A second run on a fresh root must give
# the same history and counters (the fake clock seeds the draw). WORK is a
# work folder; the screenshots stay in WORK/run1.
file(REMOVE_RECURSE ${WORK})

function(run_game dir)
  file(MAKE_DIRECTORY ${dir}/root ${dir}/tmp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WCE_PROFILE --unset=WCE_X11 --unset=WCE_SERIAL
                          TMPDIR=${dir}/tmp WCE_ROOT=${dir}/root WCE_CARD=${CARD} WCE_CARD_READONLY=1
                          WCE_FAKETIME=2025-10-15T10:00:00 WCE_SCRIPT=${SCRIPT}
                          "WCE_PROGRAMS=\\Program Files\\Quorvel\\Quorvel.exe=${VIEWER}"
                          ${PROGRAM}
                  WORKING_DIRECTORY ${dir}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Mirrel ended with ${result}: ${out}${err}")
  endif()
  if(err MATCHES "script")
    message(FATAL_ERROR "the viewer's script failed: ${err}")
  endif()
  file(READ ${dir}/root/registry/HKCU.txt registry)
  set(registry "${registry}" PARENT_SCOPE)
endfunction()

# "name"=dword:hex as a number.
function(dword registry name out)
  if(NOT registry MATCHES "\"${name}\"=dword:([0-9a-fA-F]+)")
    message(FATAL_ERROR "no ${name} in the registry")
  endif()
  math(EXPR value "0x${CMAKE_MATCH_1}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

run_game(${WORK}/run1)
set(first "${registry}")
dword("${first}" "Guess Name Guess Count" guesses)
dword("${first}" "Guess Name Correct Count" correct)
if(NOT guesses EQUAL 1)
  message(FATAL_ERROR "Guess Name Guess Count is ${guesses}")
endif()
string(REGEX MATCHALL "\"URI [0-9]+\"=sz:\"[^\n]*" entries "${first}")
set(answered "")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "=sz:\"xui1://Vismora/")
    message(FATAL_ERROR "a history entry outside the game module: ${entry}")
  endif()
  if(entry MATCHES "AnswerNth=0")
    set(answered "${entry}")
  endif()
endforeach()
if(answered STREQUAL "")
  message(FATAL_ERROR "no entry answered with the first cell: ${entries}")
endif()
if(answered MATCHES "CorrectNth=0[&\"]")
  set(expected 1)
else()
  set(expected 0)
endif()
if(NOT correct EQUAL expected)
  message(FATAL_ERROR "Guess Name Correct Count is ${correct}, the answered entry: ${answered}")
endif()

run_game(${WORK}/run2)
string(REGEX MATCHALL "\"(URI [0-9]+|Guess [A-Za-z ]+Count)\"=[^\n]*" kept1 "${first}")
string(REGEX MATCHALL "\"(URI [0-9]+|Guess [A-Za-z ]+Count)\"=[^\n]*" kept2 "${registry}")
if(NOT kept1 STREQUAL kept2)
  message(FATAL_ERROR "a second run differs:\n${kept1}\n${kept2}")
endif()
file(REMOVE_RECURSE ${WORK}/run2)
