/*
 * Orders and finds attendance facts by student, date and time frame. The compare functions chain
 * the same three words in different orders or leave some out. The finds fill a record with all
 * three words and look it up through STDT, which the constructor registers.
 */
#include "qvdbstudentatt.h"

using namespace QVDBOrder;

QVDBStudentAtt::~QVDBStudentAtt() {}

// Leaves out the student, while both index orders lead with it, so equal dates are scattered
// across STDT and STTD.
int QVDBStudentAtt::CompareDate(void const* a, void const* b) { return QVDBChain<Word<kDate>>(a, b); }
int QVDBStudentAtt::CompareTimeFrame(void const* a, void const* b) { return QVDBChain<Word<kTimeFrameIdx>>(a, b); }
int QVDBStudentAtt::CompareStudentTimeFrame(void const* a, void const* b)
{
    return QVDBChain<Owner, Word<kTimeFrameIdx>>(a, b);
}
int QVDBStudentAtt::CompareStudentDateTimeFrame(void const* a, void const* b)
{
    return QVDBChain<Owner, Word<kDate>, Word<kTimeFrameIdx>>(a, b);
}
int QVDBStudentAtt::CompareStudentTimeFrameDate(void const* a, void const* b)
{
    return QVDBChain<Owner, Word<kTimeFrameIdx>, Word<kDate>>(a, b);
}
// The leading part of the STDT order: one student's facts for one day lie next to each other
// there, whatever their time frame.
int QVDBStudentAtt::CompareStudentDate(void const* a, void const* b) { return QVDBChain<Owner, Word<kDate>>(a, b); }

QVDBStudentAttTable::QVDBStudentAttTable(XDBDatabase* database, char const* tag)
    : XDBFixedRecTable(database, tag, QVDBStudentAtt::kFixedSize)
{
    // Has to come first, since the next statement fetches STDT through Index.
    RegisterIndexes();
    // Facts are found and stored student by student, date by date.
    Index(Idx::STDT)->UseLastPosition(true);
}

QVDBStudentAttTable::~QVDBStudentAttTable() {}

#ifndef X_HANDHELD
QVDBStudentAtt* QVDBStudentAttTable::FindByStudentDateTimeFrame(uint32_t student, XDate const& date,
                                                                uint32_t timeFrame)
{
    return QVDBFind<QVDBStudentAtt>(Index(Idx::STDT), GetDatabase(), [&](QVDBStudentAtt& r) {
        r.PutOwnerIdx(student);
        r.PutDate(date);
        r.PutTimeFrameIdx(timeFrame);
    });
}

QVDBStudentAtt* QVDBStudentAttTable::FindOrNewByStudentDateTimeFrame(uint32_t student, XDate const& date,
                                                                     uint32_t timeFrame)
{
    return QVDBFindOrNew<QVDBStudentAtt>(Index(Idx::STDT), GetDatabase(), [&](QVDBStudentAtt& r) {
        r.PutOwnerIdx(student);
        r.PutDate(date);
        r.PutTimeFrameIdx(timeFrame);
    });
}
#endif
