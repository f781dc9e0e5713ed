// QVDBMainPerson and QVDBMainPersonTable: the level that students and staff
// members share above the person: sex, dates, identification numbers, home
// room, calendar, bell schedule and the three severities. Never made by
// itself; the final class passes its own string-slot count and fixed size.
// Its index members are registered from outside: ADMK by the desktop school
// database, the others by the card school database. Records returned by the
// tables belong to the caller.
#pragma once

#include "qvdbperson.h"
#include "xstring.h"

#define QVDB_MAINPERSON_FIELDS(X)                                                                  \
    X(WORD, Sex, QVDBUInt32, 0)                                                                    \
    X(WORD, BirthDate, QVDBDateWord, QVDB_NONE)                                                    \
    X(WORD, EnterDate, QVDBDateWord, QVDB_NONE)                                                    \
    X(WORD, LeaveDate, QVDBDateWord, QVDB_NONE)                                                    \
    X(WORD, HomeRoomSecIdx, QVDBUInt32, QVDB_NONE)                                                 \
    X(WORD, CalendarIdx, QVDBUInt32, 0)                                                            \
    X(WORD, MedSeverity, QVDBUInt32, 0)                                                            \
    X(WORD, CndSeverity, QVDBUInt32, 2)                                                            \
    X(WORD, NoteSeverity, QVDBUInt32, QVDB_NONE)                                                   \
    X(WORD, BellIdx, QVDBUInt32, QVDB_NONE)                                                        \
    X(STR, IDNumber)                                                                               \
    X(STR, ParkingSpot)                                                                            \
    X(STR, SSN)                                                                                    \
    X(STR, Track)                                                                                  \
    X(STR, ParkingPermit)                                                                          \
    X(STR, StateID)

class QVDBMainPerson : public QVDBPerson {
    QVDB_LEVEL(QVDBPerson, QVDB_MAINPERSON_FIELDS)

public:
    ~QVDBMainPerson() override;

    // The day of the year of the birth date, every year counted as a leap
    // year (1 March is day 61); 367 without a birth date.
    int32_t GetBirthdayOfYear() const;
    bool HasPhoto() const { return GetPhotoIdx() != QVDB_NONE; }

#ifndef X_HANDHELD
    // The key fields of a new student or staff member: AdminKey and IDNumber
    // := key; LastName := "~" and the key when every character of the key is
    // a decimal digit (an empty key too), else the key.
    void PutNewKey(XString const& key);
#endif

    static int CompareIDNumberOnly(void const* a, void const* b);
    static int CompareIDNumber(void const* a, void const* b);
    static int CompareParkingSpot(void const* a, void const* b);
    static int CompareParkingPermit(void const* a, void const* b);
    static int CompareSSN(void const* a, void const* b);
    static int CompareStateID(void const* a, void const* b);
    static int CompareParkingSpotNoNames(void const* a, void const* b);
    static int CompareParkingPermitNoNames(void const* a, void const* b);
    static int CompareStateIDNoNames(void const* a, void const* b);
    static int ComparePartialIDNumber(void const* a, void const* b);
    static int ComparePartialParkingSpot(void const* a, void const* b);
    static int ComparePartialParkingPermit(void const* a, void const* b);
    static int ComparePartialSSN(void const* a, void const* b);
    static int ComparePartialStateID(void const* a, void const* b);
    static int CompareBirthdayNoNames(void const* a, void const* b);
    static int CompareBirthday(void const* a, void const* b);
    static int CompareNoteSeverity(void const* a, void const* b);
    static int CompareCndSeverity(void const* a, void const* b);
    static int CompareMedSeverity(void const* a, void const* b);
    static int CompareHasPhotoSex(void const* a, void const* b);
    static int CompareHasPhotoSexUnique(void const* a, void const* b);

protected:
    QVDB_LEVEL_CONSTRUCTORS(QVDBMainPerson, QVDBPerson)
};

#define QVDB_MAINPERSON_SEVERITY_INDEX(X, NAME, Field)                                             \
    X(NAME, QVDBMainPerson::Compare##Field, Card, KeyDesc("Visible"), Key(#Field),                 \
      QVDB_PERSON_NAME_KEYS(Key))

#define QVDB_MAINPERSON_INDEXES(X)                                                                 \
    X(ADMK, QVDBPerson::CompareAdminKey, Desktop, Key("AdminKey"))                                 \
    X(IDNO, QVDBMainPerson::CompareIDNumber, Card, KeyDesc("Visible"), Key("IDNumber"),            \
      QVDB_PERSON_NAME_KEYS(Key))                                                                  \
    X(PRKS, QVDBMainPerson::CompareParkingSpot, Card, KeyDesc("Visible"), KeyBlankLow("ParkingSpot"), \
      QVDB_PERSON_NAME_KEYS(Key))                                                                  \
    X(PRKP, QVDBMainPerson::CompareParkingPermit, Card, KeyDesc("Visible"),                        \
      KeyBlankLow("ParkingPermit"), QVDB_PERSON_NAME_KEYS(Key))                                    \
    X(BRTH, QVDBMainPerson::CompareBirthday, Card, KeyDesc("Visible"), Key("Birthday"),            \
      QVDB_PERSON_NAME_KEYS(Key))                                                                  \
    QVDB_MAINPERSON_SEVERITY_INDEX(X, MEDS, MedSeverity)                                           \
    QVDB_MAINPERSON_SEVERITY_INDEX(X, CNDS, CndSeverity)                                           \
    QVDB_MAINPERSON_SEVERITY_INDEX(X, NOTS, NoteSeverity)                                          \
    X(STID, QVDBMainPerson::CompareStateID, Card, KeyDesc("Visible"), Key("StateID"),              \
      QVDB_PERSON_NAME_KEYS(Key))                                                                  \
    X(PHSX, QVDBMainPerson::CompareHasPhotoSexUnique, Card, KeyDesc("Visible"), Key("PhotoIdx"),   \
      KeyDesc("Sex"))

class QVDBMainPersonTable : public QVDBPersonTable {
    QVDB_INDEXES(QVDB_MAINPERSON_INDEXES)

public:
    using QVDBPersonTable::Index;
    using QVDBPersonTable::RegisterIndex;

    ~QVDBMainPersonTable() override;
#ifndef X_HANDHELD
    // The person level's index entries, then this level's.
    QVDB_TABLE_SCHEMA_INDEXES(QVDBPersonTable)
#endif

protected:
    QVDBMainPersonTable(XDBDatabase* database, char const* tag);

#ifndef X_HANDHELD
    // The finds of the final tables, by AdminKey on ADMK.
    template <class Rec>
    Rec* FindByAdminKeyAs(XString const& key)
    {
        return QVDBFind<Rec>(Index(Idx::ADMK), GetDatabase(), [&](Rec& r) { r.PutAdminKey(key.Get()); });
    }
    template <class Rec>
    Rec* FindOrNewByAdminKeyAs(XString const& key)
    {
        if (Rec* found = FindByAdminKeyAs<Rec>(key))
            return found;
        Rec* fresh = new Rec(GetDatabase());
        fresh->PutNewKey(key);
        return fresh;
    }
#endif
};
