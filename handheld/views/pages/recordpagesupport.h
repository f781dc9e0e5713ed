#pragma once
// What the record pages and chapters read of the application: a word of the
// open school's record and the calendar context's current calendar.

#include <cstdint>

class QVDBCalendar;
class QVDBSchool;

// The word of the current school's record that getter reads; 0 without an
// application or a school.
uint32_t CurrentSchoolWord(uint32_t (QVDBSchool::*getter)() const);
// The calendar the application's calendar context holds; null for none.
QVDBCalendar const* CurrentContextCalendar();
