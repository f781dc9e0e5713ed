// Test support for header and data lines: an importer whose recording
// routine notes every line a store routine would take, a guard that gives
// a record kind that routine for the life of the guard, and a fixture that
// reads files the way the run reads a top-level file (without resetting
// the pragma state the test set) into a school database of its own, its
// basic tables open as during a school's run. Used by the *_test.cpp files
// only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qvdbstudent.h"
#include "qvimportfield.h"
#include "qvimportrecordkinds.h"
#include "qvldbdatabase.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"
#include "xcapturelog.h"
#include "xdbtable.h"
#include "xfile.h"
#include "iprogress.h"
#include "xprogress.h"
#include "xstack.h"
#include "xtestfolder.h"
#include "xtextfile.h"
#include "xvector.h"

class QVRecordingImporter : public QVUniversalImport {
public:
    QVRecordingImporter(XVector const* schools, ILog* log) : QVUniversalImport(nullptr, schools, nullptr, log) {}

    // A store routine: the full values of the line's columns joined by "|".
    // A line whose key value is refuse raises a warning instead.
    void Record()
    {
        if (refuse.Length() != 0 && KeyField->GetFullValue() == refuse)
            throw EQVImpWarning(XString("Refused ") + refuse);
        std::string line;
        for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
            if (field != Fields->First())
                line += "|";
            line += field->GetFullValue().Get();
        }
        stored.push_back(line);
        delimiter = TextFile->FieldDelimiter();
    }

    std::vector<std::string> stored;
    char delimiter = 0;
    XString refuse;
};

// Gives the kind of the key field id the recording routine while it lives.
class QVRecordKindLines {
public:
    explicit QVRecordKindLines(int32_t keyFieldID)
        : m_key(keyFieldID),
          m_old(QVSwapStoreRoutine(keyFieldID,
                                   static_cast<QVUniversalImport::StoreRoutineFunc>(&QVRecordingImporter::Record)))
    {
    }
    ~QVRecordKindLines() { QVSwapStoreRoutine(m_key, m_old); }
    QVRecordKindLines(QVRecordKindLines const&) = delete;
    QVRecordKindLines& operator=(QVRecordKindLines const&) = delete;

private:
    int32_t m_key;
    QVUniversalImport::StoreRoutineFunc m_old;
};

// A two-bar progress. Its job bar can end the run: when it is sized (the
// import's count is done) if cancelAtJobSize, and with the message
// "Stopped." when it steps to cancelAtPosition (0: never).
class QVTwoBarProgress : public XProgress {
public:
    explicit QVTwoBarProgress(bool cancelAtJobSize = false, uint32_t cancelAtPosition = 0)
        : XProgress(0), m_total(this, nullptr, 0), m_job(&m_total, cancelAtJobSize ? this : nullptr, cancelAtPosition)
    {
        m_totalNode = &m_total;
        m_jobNode = &m_job;
    }

private:
    class Bar : public IProgress {
    public:
        Bar(IProgress* parent, IProgress* cancelAtSize, uint32_t cancelAtPosition)
            : IProgress(parent), m_cancelAtSize(cancelAtSize), m_cancelAtPosition(cancelAtPosition)
        {
        }

    protected:
        void DoText(char const*) override {}
        void DoSize(uint32_t) override
        {
            if (m_cancelAtSize != nullptr)
                m_cancelAtSize->Cancel();
        }
        void DoPosition(uint32_t position) override
        {
            if (m_cancelAtPosition != 0 && position == m_cancelAtPosition) {
                CancelMsg("Stopped.");
                Cancel();
            }
        }

    private:
        IProgress* m_cancelAtSize;
        uint32_t m_cancelAtPosition;
    };
    Bar m_total;
    Bar m_job;
};

class QVImportLineTest : public ::testing::Test {
protected:
    using Lines = std::vector<std::string>;

    static constexpr uint32_t kNone = 0xFFFFFFFF;

    QVImportLineTest() : importer(&schools, &log)
    {
        importer.ResetPragmas();
        progress.SetLog(&progressLog);
        std::filesystem::create_directories(Path("db"));
        district.reset(new QVLDBDatabase(XFileSpec((Path("db") + "/").c_str()), 1000000, nullptr));
        district->Reset(nullptr);
        school.reset(static_cast<QVLDBSchoolDatabase*>(district->LoadSchoolDB(XString("S1"))));
        school->Reset(nullptr);
        importer.SchoolDB = school.get();
        importer.WriteDB = true;
        importer.OpenBasicTables();
    }
    ~QVImportLineTest() override
    {
        importer.SchoolDB = nullptr;
        school->CloseAllTables();
    }

    std::string Path(std::string const& name) const { return folder.Path() + "/" + name; }

    void Write(std::string const& name, std::string const& bytes) const
    {
        std::ofstream out(Path(name), std::ios::binary);
        out << bytes;
    }

    // Reads one file as a top-level file with the pragma state as it is.
    void Read(std::string const& name)
    {
        XTextFile* file = new XTextFile(0, importer.OpenQuotes, importer.CloseQuotes, importer.StartQuotes,
                                        XTextFile::kPlatformWindows);
        importer.FileStack->Push(file);
        importer.TextFile = file;
        importer.ExpectHeader = true;
        importer.ProcessImportFile(XFileSpec(Path(name).c_str()));
        delete static_cast<XTextFile*>(importer.FileStack->Pop());
        importer.TextFile = nullptr;
    }

    // Writes the bytes as "t.QDE" and reads it.
    void ReadText(std::string const& bytes)
    {
        Write("t.QDE", bytes);
        Read("t.QDE");
    }

    // Reads the bytes as ReadText does with the importer's diagnostic file
    // open; returns what was written to that file.
    std::string ReadTextIntoDiagnostic(std::string const& bytes)
    {
        XFile diag;
        diag.Open(XFileSpec(Path("diag.txt").c_str()), XFile::kWrite);
        importer.DiagFile = &diag;
        ReadText(bytes);
        importer.DiagFile = nullptr;
        diag.Close();
        return XTestReadFile(Path("diag.txt"));
    }

    // Every record of the table, in record order (opened for reading and
    // writing as the importer leaves its tables).
    template <class Rec>
    std::vector<std::unique_ptr<Rec>> All(XDBTable* table)
    {
        table->OpenReadWrite();
        std::vector<std::unique_ptr<Rec>> records;
        for (uint32_t i = 0; i < table->Count(); ++i)
            records.emplace_back(static_cast<Rec*>(table->Get(i)));
        return records;
    }

    // The logged lines other than level-4 notes.
    Lines Problems() const
    {
        Lines out;
        for (auto const& line : log.lines)
            if (line[0] != '4')
                out.push_back(line);
        return out;
    }

    // The record number of the student of the key, or kNone.
    uint32_t StudentIdx(char const* key)
    {
        std::unique_ptr<QVDBStudent> student(school->m_STUD->FindByAdminKey(XString(key)));
        return student == nullptr ? kNone : student->GetRecordIdx();
    }

    XTestFolder folder{"qvimportline"};
    std::unique_ptr<QVLDBDatabase> district;
    std::unique_ptr<QVLDBSchoolDatabase> school;
    XCaptureLog log;
    XCaptureLog progressLog;
    QVTwoBarProgress progress;
    XVector schools;
    QVRecordingImporter importer;
};
