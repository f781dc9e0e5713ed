// Test support for the card update's tests: a written card read back the
// handheld's way (the packed database served by PackedReader, a fresh AES
// engine, the byte order taken from SCHL.TBL), and the students of a desktop
// school database for comparison. Used by the *_test.cpp files only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "packedreader.h"
#include "qvcdbdatabase.h"
#include "qvdbschool.h"
#include "qvdbschooldatabase.h"
#include "qvdbstudent.h"
#include "qvldbdatabase.h"
#include "xrijndaelengine.h"

// One student as the tests compare them: AdminKey, LastName, FirstName.
struct QVTestStudent {
    std::string key;
    std::string last;
    std::string first;
    bool operator==(QVTestStudent const& other) const
    {
        return key == other.key && last == other.last && first == other.first;
    }
};

inline std::ostream& operator<<(std::ostream& out, QVTestStudent const& s)
{
    return out << "(" << s.key << ", " << s.last << ", " << s.first << ")";
}

// The students of a school database by record number.
inline std::vector<QVTestStudent> QVTestStudents(QVDBSchoolDatabase& school)
{
    std::vector<QVTestStudent> students;
    uint32_t const count = school.m_STUD->GetCountEvenClosed();
    school.m_STUD->OpenRead();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<QVDBStudent> student(school.m_STUD->Get(i));
        if (!student) {
            ADD_FAILURE() << "no student at " << i;
            break;
        }
        students.push_back({student->GetAdminKey(), student->GetLastName(), student->GetFirstName()});
    }
    school.m_STUD->Close();
    return students;
}

// The students of the school in the desktop database below the folder.
inline std::vector<QVTestStudent> QVTestLocalStudents(QVLDBDatabase& local, char const* schoolID)
{
    std::unique_ptr<QVDBSchoolDatabase> school(local.LoadSchoolDB(XString(schoolID)));
    return QVTestStudents(*school);
}

// What a card holds for the tests: whether the password opens it, the
// school IDs its SCHL lists and one school's students.
struct QVTestCard {
    bool opened = false;
    bool nonNativeEndian = false;
    std::vector<std::string> schoolIDs;
    std::vector<QVTestStudent> students;
};

// Reads the card below the root ("<root>/PALM/Programs/Quorvel/DB/") as
// the handheld does and gives the students of the school.
inline QVTestCard QVTestReadCard(std::string const& root, char const* password, char const* schoolID)
{
    QVTestCard card;
    XFileSpec const folder((root + "/PALM/Programs/Quorvel/DB/").c_str());
    PackedReader::Start(folder);
    try {
        XRijndaelEngine engine;
        QVCDBDatabase db(folder, 1, &engine);
        card.nonNativeEndian = db.TestForNonNativeEndian();
        db.PutSwapWords(card.nonNativeEndian);
        card.opened = db.CheckPassword(XString(password));
        if (card.opened) {
            db.SetPassword(XString(password));
            QVDBSchoolTable* table = db.GetSchoolTable();
            uint32_t const count = table->GetCountEvenClosed();
            table->OpenRead();
            for (uint32_t i = 0; i < count; ++i) {
                std::unique_ptr<QVDBSchool> record(table->Get(i));
                if (record)
                    card.schoolIDs.push_back(record->GetID());
            }
            table->Close();
            std::unique_ptr<QVDBSchool> record(db.GetSchoolRecord(XString(schoolID)));
            if (record) {
                std::unique_ptr<QVDBSchoolDatabase> school(db.LoadSchoolDBByRecord(record.get()));
                card.students = QVTestStudents(*school);
            }
        }
    } catch (...) {
        PackedReader::Stop();
        throw;
    }
    PackedReader::Stop();
    return card;
}
