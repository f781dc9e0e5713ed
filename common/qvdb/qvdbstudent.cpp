/*
 * Orders student records for the student indexes and binds the admin-key finds to QVDBStudent.
 * Each compare hands its two record pointers to a chain of keys, where a later key counts only
 * when the earlier ones tie. The attendance and fee orders end in the full name order, which
 * settles equal names by record number.
 */
#include "qvdbstudent.h"

using namespace QVDBOrder;

QVDBStudent::~QVDBStudent() {}

int QVDBStudent::CompareGradeLevel(void const* a, void const* b) { return QVDBChain<StringThenName<kGradeLevel>>(a, b); }
int QVDBStudent::CompareBusIn(void const* a, void const* b) { return QVDBChain<StringThenName<kBusIn>>(a, b); }
int QVDBStudent::CompareBusOut(void const* a, void const* b) { return QVDBChain<StringThenName<kBusOut>>(a, b); }
// Has no name key, unlike CompareGradeLevel, so students with different names can still compare
// equal here.
int QVDBStudent::ComparePartialGradeLevel(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kGradeLevel>>(a, b);
}
int QVDBStudent::ComparePartialBusIn(void const* a, void const* b) { return QVDBChain<PartialStrCIBlankLast<kBusIn>>(a, b); }
int QVDBStudent::ComparePartialBusOut(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kBusOut>>(a, b);
}
int QVDBStudent::CompareDateTimeAbsences(void const* a, void const* b)
{
    return QVDBChain<Visible, WordDesc<kDateTimeAbsences>, Then<CompareFullNameLastFirst>>(a, b);
}
int QVDBStudent::CompareTimeFrameAbsences(void const* a, void const* b)
{
    return QVDBChain<Visible, WordDesc<kTimeFrameAbsences>, Then<CompareFullNameLastFirst>>(a, b);
}
int QVDBStudent::CompareDateTimeTardies(void const* a, void const* b)
{
    return QVDBChain<Visible, WordDesc<kDateTimeTardies>, Then<CompareFullNameLastFirst>>(a, b);
}
int QVDBStudent::CompareTimeFrameTardies(void const* a, void const* b)
{
    return QVDBChain<Visible, WordDesc<kTimeFrameTardies>, Then<CompareFullNameLastFirst>>(a, b);
}
// As unsigned words -1 is 0xFFFFFFFF and -100 is 0xFFFFFF9C, both above 500, so descending order
// gives -1, -100, 500, 0.
int QVDBStudent::CompareFeeBalance(void const* a, void const* b)
{
    return QVDBChain<Visible, WordDesc<kFeeBalance>, Then<CompareFullNameLastFirst>>(a, b);
}

QVDBStudentTable::QVDBStudentTable(XDBDatabase* database, char const* tag) : QVDBMainPersonTable(database, tag)
{
    // The student indexes are declared Card, not Table; a user of FEES, for example, calls
    // RegisterIndex before opening the table.
    RegisterIndexes();
}

QVDBStudentTable::~QVDBStudentTable() {}

#ifndef X_HANDHELD
QVDBStudent* QVDBStudentTable::FindByAdminKey(XString const& key) { return FindByAdminKeyAs<QVDBStudent>(key); }

QVDBStudent* QVDBStudentTable::FindOrNewByAdminKey(XString const& key)
{
    return FindOrNewByAdminKeyAs<QVDBStudent>(key);
}
#endif
