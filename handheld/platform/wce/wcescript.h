#ifndef WCESCRIPT_H
#define WCESCRIPT_H

// Program runs: the device a program's entry starts from its environment
// (WCEDevice::StartFromEnvironment) and the script runner behind WCE_SCRIPT.
//
// A script is a text file run one line per idle moment of the program (an
// unfiltered PeekMessage of its own or a modal loop that finds nothing). Its
// input is posted to the queue the program's loop reads, so the program sees
// it as device input. Words are separated by spaces; texts stand in double
// quotes (\" and \\ inside); blank lines are passed over. Lines:
//   tap|down|move|up X Y     the pen at screen coordinates, or
//   tap|down|move|up @ID [DX DY]   at the topmost shown window with that id:
//                            its centre, or DX, DY from its top-left
//   key|keydown|keyup K      a virtual key: a number or a name without VK_
//   softkey N                soft key N (1 the first) of the topmost bar
//   menu "B" "I"             the popup item I under the bar button B
//   type "T"                 characters to the focus
//   wait MS                  the clock moves on MS milliseconds
//   answer N                 the answer of the next message box
//   card NAME DIR [ro]       a host folder inserted as a storage card
//   remove NAME              the card removed
//   expect "T"               T is in the window tree or in text drawn since
//                            the last expect
//   screenshot F | tree F | journal F   the screen (PNG), the window tree, or
//                            the shell, process and text journals to a file
//   quit                     the end of the script
// At the end of the script or at quit the program's top-level windows get
// WM_CLOSE. A line that cannot be run prints "FILE:LINE: reason" on standard
// error and ends the script the same way; the run then exits with 3, as it
// does when the program ends with lines left (unless it never idled).

#include <string>

// The run's exit code once the program returned exitCode: 3 after a failed
// script line or when lines were left, else exitCode.
int WCEProgramRunExitCode(int exitCode);

// A script file run at the idle moments of the running device (the entry's
// start installs it from WCE_SCRIPT). Throws WCEDeviceError when the file
// cannot be read.
void WCEInstallScript(std::string const& path);

#endif
