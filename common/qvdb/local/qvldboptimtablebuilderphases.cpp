// The phases of a builder run that follow the calendar. Each is a seam that
// changes nothing yet: the run calls them in order so that the job texts
// and the run's structure stay as they will be.
#include "qvldboptimtablebuilder.h"

void QVLDBOptimTableBuilder::ResolveSectionMeetings() {}
void QVLDBOptimTableBuilder::BuildClassTable() {}
void QVLDBOptimTableBuilder::BuildSectionSchedules() {}
void QVLDBOptimTableBuilder::RecalcStudentPeriodAttendance() {}
void QVLDBOptimTableBuilder::RecalcStudentSectionAttendance() {}
void QVLDBOptimTableBuilder::BuildStudentDateTimeAttendance() {}
void QVLDBOptimTableBuilder::BuildStudentTimeFrameAttendance() {}
void QVLDBOptimTableBuilder::ProcessContactCallOrder(QVDBMainPersonTable*, QVDBContactTable*) {}
void QVLDBOptimTableBuilder::ProcessPersonNotes(QVDBNoteTable*, QVDBMainPersonTable*) {}
void QVLDBOptimTableBuilder::ProcessMedicalTable(XDBCustomFieldTable*) {}
void QVLDBOptimTableBuilder::ProcessPersonMedical(XDBCustomFieldTable*, QVDBMainPersonTable*) {}
void QVLDBOptimTableBuilder::ProcessPersonConduct(QVDBMainPersonTable*) {}
void QVLDBOptimTableBuilder::BuildConductTables() {}
void QVLDBOptimTableBuilder::ResolveSectionDates() {}
void QVLDBOptimTableBuilder::RecalcSchedulesAndAttendance() {}
void QVLDBOptimTableBuilder::CalcFeeBalances() {}
