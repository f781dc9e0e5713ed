#pragma once
// The combo choices the record pages and chapters keep in preferences;
// with the panes' reads of the open school (CurrentSchoolWord).

#include "panerecords.h"

class StringPref;
class XUIComboBox;

// A choice confirmed in combo: when the selected entry's text differs from
// stored it is stored and the answer is true.
bool TakeComboChoice(XUIComboBox* combo, StringPref& stored);
