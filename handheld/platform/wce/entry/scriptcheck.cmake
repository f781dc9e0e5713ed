# Runs the script runner's check program through program runs:
#  1. a script that types, waits, expects and takes a screenshot: exit 0,
#     a 240 x 320 PNG, the clock 30 s on, the card inserted at start (and
#     read-only with WCE_CARD_READONLY=1);
#  2. a failed expect: "FILE:LINE: reason" and exit 3; a bad line likewise;
#  3. a program that returns before it idles: its own exit code;
#  4. lines left when the program ends: exit 3;
#  5. WCE_X11=1 without the front built in: exit 2.
file(REMOVE_RECURSE ${TEMP})
file(MAKE_DIRECTORY ${TEMP}/card)

function(run_script name text)
  file(WRITE ${TEMP}/${name} "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WCE_SCRIPT=${name} WCE_CARD=${TEMP}/card ${ARGN} ${PROGRAM}
                  WORKING_DIRECTORY ${TEMP} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  set(result ${result} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

run_script(s.txt "type \"12\"\nwait 30000\nexpect \"12\"\nscreenshot out/a.png\n")
if(NOT result EQUAL 0 OR NOT out MATCHES "card: yes" OR NOT out MATCHES "card writable: yes"
   OR NOT EXISTS ${TEMP}/out/a.png)
  message(FATAL_ERROR "script run: ${result}\n${out}\n${err}")
endif()
string(REGEX MATCH "ticks: ([0-9]+)" ticks "${out}")
if(CMAKE_MATCH_1 LESS 30000)
  message(FATAL_ERROR "the clock did not move: ${out}")
endif()
file(READ ${TEMP}/out/a.png header LIMIT 24 HEX)
if(NOT header MATCHES "^89504e470d0a1a0a.*000000f0000001400*$")
  message(FATAL_ERROR "not a 240 x 320 PNG: ${header}")
endif()

run_script(s.txt "quit\n" WCE_CARD_READONLY=1)
if(NOT result EQUAL 0 OR NOT out MATCHES "card: yes" OR NOT out MATCHES "card writable: no")
  message(FATAL_ERROR "read-only card: ${result}\n${out}\n${err}")
endif()

run_script(s.txt "type \"12\"\nwait 30000\nexpect \"13\"\n")
if(NOT result EQUAL 3 OR NOT err MATCHES "s.txt:3: expect: \"13\" not found")
  message(FATAL_ERROR "failed expect: ${result}\n${err}")
endif()

run_script(bad.txt "\nkey NOKEY\n")
if(NOT result EQUAL 3 OR NOT err MATCHES "bad.txt:2: key: no key \"NOKEY\"")
  message(FATAL_ERROR "bad line: ${result}\n${err}")
endif()

file(WRITE ${TEMP}/early.txt "tap 10 10\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env WCE_SCRIPT=early.txt ${PROGRAM} -r5
                WORKING_DIRECTORY ${TEMP} RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 5)
  message(FATAL_ERROR "a program returning before it idles: ${result}")
endif()

# Escape in the field quits the program: the tap after it is never run.
run_script(left.txt "key ESCAPE\ntap 10 10\n")
if(NOT result EQUAL 3 OR NOT err MATCHES "left.txt:2: the program ended before this line")
  message(FATAL_ERROR "lines left: ${result}\n${err}")
endif()

# Lines after quit are not run, and that is no failure.
run_script(quit.txt "quit\ntap 10 10\n")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quit: ${result}\n${err}")
endif()

run_script(s.txt "expect \"12\"\n" WCE_X11=1)
if(NOT result EQUAL 2 OR NOT err MATCHES "WCE_X11")
  message(FATAL_ERROR "WCE_X11 without the front: ${result}\n${err}")
endif()
file(REMOVE_RECURSE ${TEMP})
