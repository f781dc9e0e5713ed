/*
 * Orders and finds bin scores by student, section, bin and grade definition. The compare functions
 * use those four words whole or in part, and a shorter one treats records as equal when they
 * differ only in the words it omits. Both finds go through SSBG, which the constructor sets up.
 */
#include "qvdbstudentbinscore.h"

using namespace QVDBOrder;

QVDBStudentBinScore::~QVDBStudentBinScore() {}

int QVDBStudentBinScore::CompareSection(void const* a, void const* b) { return QVDBChain<Word<kSectionIdx>>(a, b); }
int QVDBStudentBinScore::CompareBin(void const* a, void const* b) { return QVDBChain<Word<kBinIdx>>(a, b); }
int QVDBStudentBinScore::CompareGradeDef(void const* a, void const* b)
{
    return QVDBChain<Word<kGradeDefIdx>>(a, b);
}
// Leading part of CompareStudentSectionBinGradeDef, so records equal here form one unbroken run in
// that order.
int QVDBStudentBinScore::CompareStudentSection(void const* a, void const* b)
{
    return QVDBChain<Owner, Word<kSectionIdx>>(a, b);
}
int QVDBStudentBinScore::CompareStudentSectionBin(void const* a, void const* b)
{
    return QVDBChain<Owner, Word<kSectionIdx>, Word<kBinIdx>>(a, b);
}
int QVDBStudentBinScore::CompareStudentSectionBinGradeDef(void const* a, void const* b)
{
    return QVDBChain<Owner, Word<kSectionIdx>, Word<kBinIdx>, Word<kGradeDefIdx>>(a, b);
}
// Puts the section ahead of the student: section 3 of student 9 sorts before section 4 of student
// 1, while the student-first order reverses them.
int QVDBStudentBinScore::CompareSectionStudentBinGradeDef(void const* a, void const* b)
{
    return QVDBChain<Word<kSectionIdx>, Owner, Word<kBinIdx>, Word<kGradeDefIdx>>(a, b);
}

QVDBStudentBinScoreTable::QVDBStudentBinScoreTable(XDBDatabase* database, char const* tag)
    : XDBFixedRecTable(database, tag, QVDBStudentBinScore::kFixedSize)
{
    // Has to run before the Index call below, which fetches SSBG to change its setting.
    RegisterIndexes();
    // Scores are found and stored student by student.
    Index(Idx::SSBG)->UseLastPosition(true);
}

QVDBStudentBinScoreTable::~QVDBStudentBinScoreTable() {}

#ifndef X_HANDHELD
QVDBStudentBinScore* QVDBStudentBinScoreTable::FindByStudentSectionBinGradeDef(uint32_t student, uint32_t section,
                                                                               uint32_t bin, uint32_t gradeDef)
{
    // The lambda sets all four key words on the record used for the search; one left out would
    // keep its default and could miss the stored score.
    return QVDBFind<QVDBStudentBinScore>(Index(Idx::SSBG), GetDatabase(), [&](QVDBStudentBinScore& r) {
        r.PutOwnerIdx(student);
        r.PutSectionIdx(section);
        r.PutBinIdx(bin);
        r.PutGradeDefIdx(gradeDef);
    });
}

QVDBStudentBinScore* QVDBStudentBinScoreTable::FindOrNewByStudentSectionBinGradeDef(uint32_t student,
                                                                                    uint32_t section, uint32_t bin,
                                                                                    uint32_t gradeDef)
{
    // Sets the same four words on the same index as the plain find, so a score that one finds is
    // not created anew by the other.
    return QVDBFindOrNew<QVDBStudentBinScore>(Index(Idx::SSBG), GetDatabase(), [&](QVDBStudentBinScore& r) {
        r.PutOwnerIdx(student);
        r.PutSectionIdx(section);
        r.PutBinIdx(bin);
        r.PutGradeDefIdx(gradeDef);
    });
}
#endif
