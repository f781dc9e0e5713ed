#pragma once
// The viewer's resource tables, handed to the device when the program
// starts: the Open screen's dialog (530) and the bitmaps, PNG files drawn
// by images/drawimages.py (named by their resource id).

// Adds the tables; false when the device refused one.
bool AddViewerResources();
