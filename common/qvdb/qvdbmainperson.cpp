/*
 * Gives students and staff their shared sort orders and fills the key fields of a new record. Some
 * orders extend shorter ones: CompareBirthday builds on CompareBirthdayNoNames and
 * CompareHasPhotoSexUnique on CompareHasPhotoSex, so a change to the short one also changes the
 * index BRTH or PHSX. When the table's FindOrNewByAdminKeyAs finds nothing, it calls PutNewKey on
 * the fresh record.
 */
#include "qvdbmainperson.h"

using namespace QVDBOrder;

QVDBMainPerson::~QVDBMainPerson() {}

int32_t QVDBMainPerson::GetBirthdayOfYear() const { return GetBirthDate().ToDayOfYear(true); }

#ifndef X_HANDHELD
void QVDBMainPerson::PutNewKey(XString const& key)
{
    PutAdminKey(key.Get());
    PutIDNumber(key.Get());
    bool allDigits = true;
    // Only the characters 0 to 9 count as digits: "1234" gives the last name "~1234", while "12-3"
    // and "A12" are kept as they are.
    for (char const* c = key.Get(); *c; ++c)
        if (*c < '0' || *c > '9')
            allDigits = false;
    // The joined string is a temporary that lives until the end of this statement, so its pointer
    // may be passed here but must not be kept in a variable for later use.
    PutLastName(allDigits ? (XString("~") + key).Get() : key.Get());
}
#endif

// Looks at the number alone, so two people with the same ID number compare equal whatever their
// names; CompareIDNumber goes on to the name.
int QVDBMainPerson::CompareIDNumberOnly(void const* a, void const* b) { return QVDBChain<Str<kIDNumber>>(a, b); }
int QVDBMainPerson::CompareIDNumber(void const* a, void const* b) { return QVDBChain<StringThenName<kIDNumber>>(a, b); }
int QVDBMainPerson::CompareParkingSpot(void const* a, void const* b)
{
    return QVDBChain<StringThenName<kParkingSpot>>(a, b);
}
int QVDBMainPerson::CompareParkingPermit(void const* a, void const* b)
{
    return QVDBChain<StringThenName<kParkingPermit>>(a, b);
}
int QVDBMainPerson::CompareSSN(void const* a, void const* b) { return QVDBChain<StringThenName<kSSN>>(a, b); }
int QVDBMainPerson::CompareStateID(void const* a, void const* b) { return QVDBChain<StringThenName<kStateID>>(a, b); }
int QVDBMainPerson::CompareParkingSpotNoNames(void const* a, void const* b)
{
    return QVDBChain<Visible, StrCIBlankLast<kParkingSpot>>(a, b);
}
int QVDBMainPerson::CompareParkingPermitNoNames(void const* a, void const* b)
{
    return QVDBChain<Visible, StrCIBlankLast<kParkingPermit>>(a, b);
}
int QVDBMainPerson::CompareStateIDNoNames(void const* a, void const* b)
{
    return QVDBChain<Visible, StrCIBlankLast<kStateID>>(a, b);
}
int QVDBMainPerson::ComparePartialIDNumber(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kIDNumber>>(a, b);
}
int QVDBMainPerson::ComparePartialParkingSpot(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kParkingSpot>>(a, b);
}
int QVDBMainPerson::ComparePartialParkingPermit(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kParkingPermit>>(a, b);
}
int QVDBMainPerson::ComparePartialSSN(void const* a, void const* b) { return QVDBChain<PartialStrCIBlankLast<kSSN>>(a, b); }
int QVDBMainPerson::ComparePartialStateID(void const* a, void const* b)
{
    return QVDBChain<PartialStrCIBlankLast<kStateID>>(a, b);
}
// Uses the day of the year and not the date, so births on 1 March 1990 and 1 March 2004 compare
// equal at day 61. A person without a birth date has 367 and so falls after 31 December, which is
// 366.
int QVDBMainPerson::CompareBirthdayNoNames(void const* a, void const* b)
{
    return QVDBChain<Visible, By<&QVDBMainPerson::GetBirthdayOfYear>>(a, b);
}
int QVDBMainPerson::CompareBirthday(void const* a, void const* b)
{
    return QVDBChain<Then<CompareBirthdayNoNames>, Then<CompareFullNameLastFirst>>(a, b);
}
int QVDBMainPerson::CompareNoteSeverity(void const* a, void const* b)
{
    return QVDBChain<WordDesc<kNoteSeverity>, Then<CompareFullNameLastFirst>>(a, b);
}
int QVDBMainPerson::CompareCndSeverity(void const* a, void const* b)
{
    return QVDBChain<WordDesc<kCndSeverity>, Then<CompareFullNameLastFirst>>(a, b);
}
int QVDBMainPerson::CompareMedSeverity(void const* a, void const* b)
{
    return QVDBChain<WordDesc<kMedSeverity>, Then<CompareFullNameLastFirst>>(a, b);
}
int QVDBMainPerson::CompareHasPhotoSex(void const* a, void const* b)
{
    return QVDBChain<Visible, TrueFirst<&QVDBMainPerson::HasPhoto>, WordDesc<kSex>>(a, b);
}
int QVDBMainPerson::CompareHasPhotoSexUnique(void const* a, void const* b)
{
    return QVDBChain<Then<CompareHasPhotoSex>, RecordNumber>(a, b);
}

QVDBMainPersonTable::QVDBMainPersonTable(XDBDatabase* database, char const* tag) : QVDBPersonTable(database, tag)
{
    RegisterIndexes();
}

QVDBMainPersonTable::~QVDBMainPersonTable() {}
