// Test support for the verifier's tests: the builder tests' seeded desktop
// school database, an import folder, writers that put the records the
// verifier reads straight into the database, and the reports read back.
// Used by the qvldbverifier*_test.cpp files only.
#pragma once

#include <filesystem>
#include <string>

#include "qvdbschedule.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvdbstudent.h"
#include "qvdbpersonsection.h"
#include "qvldbbuildertestsupport.h"
#include "qvldbverifier.h"
#include "xtestfolder.h"

class QVLDBVerifierTest : public QVLDBBuilderTest {
protected:
    // Runs the checks given by the letters into the import folder.
    bool Verify(char const* letters, char const* count = "")
    {
        QVLDBVerifier verifier(db.get());
        verifier.PutDoCommandString(letters, count);
        return verifier.VerifyAll(nullptr, importFolder.Spec());
    }

    std::string VerifyPath(std::string const& name) const { return importFolder.File("Verify/" + name); }
    bool Exists(std::string const& name) const { return std::filesystem::exists(VerifyPath(name)); }
    // The report's bytes; empty when it is missing.
    std::string Report(std::string const& name) const { return XTestReadFile(VerifyPath(name)); }

    uint32_t AddStudent(char const* key, uint32_t calendar = 0)
    {
        auto* student = new QVDBStudent(db.get());
        student->PutAdminKey(key);
        student->PutLastName(std::string("Last").append(key).c_str());
        student->PutFirstName("First");
        student->PutIDNumber(key);
        student->PutCalendarIdx(calendar);
        return Store(db->m_STUD, student);
    }

    uint32_t AddStaff(char const* key)
    {
        auto* staff = new QVDBStaff(db.get());
        staff->PutAdminKey(key);
        staff->PutLastName(key);
        return Store(db->m_STAF, staff);
    }

    // A section, its (empty) schedule at the same record number, and,
    // when given, the student's link to it.
    uint32_t AddSection(char const* key, uint32_t student = kNone, char const* name = nullptr)
    {
        auto* section = new QVDBSection(db.get());
        section->PutAdminKey(key);
        section->PutName(name ? name : key);
        uint32_t const idx = Store(db->m_SECT, section);
        Store(db->m_SECT_SCHE, new QVDBSchedule(db.get()));
        if (student != kNone)
            Link(db->m_STUD_SECT, student, idx);
        return idx;
    }

    void Link(XDBOwnedRecordTable* table, uint32_t owner, uint32_t record)
    {
        auto* link = new XDBOwnedRecord(db.get());
        link->PutOwnerIdx(owner);
        link->PutLinkedRecordIdx(record);
        Store(table, link);
    }

    template <class Fn>
    void EditSchedule(uint32_t section, Fn fn)
    {
        db->m_SECT_SCHE->OpenReadWrite();
        std::unique_ptr<QVDBSchedule> schedule(db->m_SECT_SCHE->Get(section));
        fn(*schedule);
        schedule->SetModified(); // a rooms block marks nothing by itself
        db->m_SECT_SCHE->Put(schedule.get());
        db->m_SECT_SCHE->Close();
    }

    // Marks the record as defined explicitly by an import file.
    void SetExplicit(XDBTable* table, uint32_t idx)
    {
        table->OpenReadWrite();
        std::unique_ptr<XDBRecord> record(table->Get(idx));
        record->SetDefinedExplicit();
        table->Put(record.get());
        table->Close();
    }

    XTestFolder importFolder{"qvldbverify."};
};
