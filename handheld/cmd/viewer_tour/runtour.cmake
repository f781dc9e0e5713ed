# Plays the viewer tour headless: PROGRAM over the card folder CARD mounted
# read-only, on a fake clock, with the screenshots written into OUT. Fails
# unless the run ends with 0 and leaves the nine screens, each 240 x 320.
# The script (tour.script; scripts hold no comments) types the password,
# taps the first school of the Home view (grid 1001, row 1), types "ho" on
# Students, taps the found name (grid 1081, name cell at the grid's
# bottom), the page tabs Classes, Grades and Attendance of the student's
# chapter (bar 1135), and its home button 1073, back to the Search chapter.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WCE_ROOT --unset=WCE_X11 --unset=WCE_PROFILE
                        WCE_CARD=${CARD} WCE_CARD_READONLY=1 WCE_FAKETIME=2025-10-15T10:00:00
                        WCE_SCRIPT=${SCRIPT} ${PROGRAM}
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${result}")
endif()
set(screens 01-open 02-home 03-students 04-typed 05-student 06-classes 07-grades 08-attendance 09-search)
foreach(screen ${screens})
  set(file ${OUT}/${screen}.png)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "no screenshot ${file}")
  endif()
  # The PNG header's width and height, big-endian words at offset 16.
  file(READ ${file} size OFFSET 16 LIMIT 8 HEX)
  if(NOT size STREQUAL "000000f000000140")
    message(FATAL_ERROR "${file} is not 240 x 320 (${size})")
  endif()
endforeach()
file(GLOB all ${OUT}/*.png)
list(LENGTH all count)
if(NOT count EQUAL 9)
  message(FATAL_ERROR "${count} screenshots in ${OUT}, not 9")
endif()
