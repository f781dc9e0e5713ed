#pragma once
// The viewer's resource tables, handed to the device when the program
// starts: the Open screen's dialog (530).

// Adds the tables; false when the device refused one.
bool AddViewerResources();
