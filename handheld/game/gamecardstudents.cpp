/*
 * Answers questions about students from a school's table, passing photo loading on to
 * LoadPersonPhoto. The groups are fixed at construction, while counts, positions and candidates
 * are read from the table at each call. RecordAtPhotoPosition turns a place in the photo index
 * into a record number, the kind of number Candidate takes.
 */
#include "gamecardstudents.h"

#include <memory>

#include "personphoto.h"
#include "qvdbschool.h"
#include "qvdbstudent.h"
#include "xdbindex.h"

namespace {

// The table open for reading while it lives, as it was before afterwards.
class ReadScope {
public:
    explicit ReadScope(XDBTable& table) : m_table(table) { m_table.SafeOpenRead(m_info); }
    ~ReadScope() { m_table.SafeClose(m_info); }
    // A copy would close the table a second time with the same m_info.
    ReadScope(ReadScope const&) = delete;
    ReadScope& operator=(ReadScope const&) = delete;

private:
    XDBTable& m_table;
    XDBTableSafeOpenInfo m_info{};
};

}  // namespace

GameCardStudents::GameCardStudents(QVDBSchool const& school, QVDBStudentTable& students, XDBBlobTable* photos)
    : m_groups(GamePhotoGroups::FromSchool(school)), m_students(students), m_photos(photos)
{
}

bool GameCardStudents::PhotoGroups(GamePhotoGroups& groups, uint32_t& indexCount)
{
    groups = m_groups;
    indexCount = m_students.GetCountEvenClosed();
    return true;
}

uint32_t GameCardStudents::RecordAtPhotoPosition(uint32_t position)
{
    ReadScope open(m_students);
    XDBIndex* const previous = m_students.GetReadIndex();
    XDBIndex* const photos = m_students.Index(QVDBMainPersonTable::Idx::PHSX);
    m_students.SetReadIndex(photos);
    uint32_t const record = photos->GetIdxAtPos(position);
    // This runs while the scope still holds the table open, since open is destroyed only on
    // return.
    m_students.SetReadIndex(previous);
    return record;
}

uint32_t GameCardStudents::RecordCount()
{
    return m_students.GetCountEvenClosed();
}

bool GameCardStudents::Candidate(uint32_t record, GameCandidate& candidate)
{
    if (record >= RecordCount())
        return false;
    ReadScope open(m_students);
    // Declared after open, the student is freed before the table closes, on every return path.
    std::unique_ptr<QVDBStudent> student(m_students.Get(record));
    // A rejected record leaves candidate untouched.
    if (!student || !student->IsVisible() || !student->HasPhoto())
        return false;
    candidate.last = student->GetLastName();
    candidate.first = student->GetFirstName();
    candidate.photoIdx = student->GetPhotoIdx();
    return true;
}

void GameCardStudents::LoadPhoto(uint32_t photoIdx, XUIImage& image, bool small)
{
    LoadPersonPhoto(image, m_photos, photoIdx, small);
}
