#pragma once
// What the record pages and chapters read of the application (a word of the
// open school's record, the calendar context's current calendar) and the
// combo choices they keep in preferences.

#include <cstdint>

class QVDBCalendar;
class QVDBSchool;
class StringPref;
class XUIComboBox;

// The word of the current school's record that getter reads; 0 without an
// application or a school.
uint32_t CurrentSchoolWord(uint32_t (QVDBSchool::*getter)() const);
// The calendar the application's calendar context holds; null for none.
QVDBCalendar const* CurrentContextCalendar();
// A choice confirmed in combo: when the selected entry's text differs from
// stored it is stored and the answer is true.
bool TakeComboChoice(XUIComboBox* combo, StringPref& stored);
