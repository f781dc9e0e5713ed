/*
 * Keeps one attendance summary per student and section, with its meeting codes packed in a blob.
 * Reads pass the blob's bytes and size to QVDBAttAggregate, which knows the layout; writes build a
 * whole new content and put it back. The table finds a record through STST by student and section.
 */
#include "qvdbstudentaggr.h"

using namespace QVDBOrder;

#ifndef X_HANDHELD
void QVDBStudentAggr::SchemaAttAggregate(XXMLFile& file) { XDBVariableRec::SchemaBlob(file, "AttAggregate"); }
#endif

QVDBStudentAggr::~QVDBStudentAggr() {}

int QVDBStudentAggr::CompareData(XDBRecord const* other) const
{
    // The fixed words and strings decide first; the blobs are compared only when those are equal.
    // The cast below needs other to be a QVDBStudentAggr.
    if (int const result = XDBVariableRec::CompareData(other))
        return result;
    return m_AttAggregate.CompareData(&static_cast<QVDBStudentAggr const*>(other)->m_AttAggregate);
}

uint32_t QVDBStudentAggr::GetAggregateMeetingCount() const
{
    // Blob bytes 1 and 44 give 1 * 256 + 44 = 300 meetings.
    return QVDBAttAggregate::MeetingCount(static_cast<uint8_t const*>(m_AttAggregate.GetBytes()),
                                          m_AttAggregate.GetSize());
}

uint32_t QVDBStudentAggr::GetAggregateMeeting(uint32_t meeting) const
{
    return QVDBAttAggregate::Meeting(static_cast<uint8_t const*>(m_AttAggregate.GetBytes()),
                                     m_AttAggregate.GetSize(), meeting);
}

#ifndef X_HANDHELD
void QVDBStudentAggr::SetAggregateMeetingCount(uint32_t n)
{
    std::vector<uint8_t> const content = QVDBAttAggregate::Resized(
        static_cast<uint8_t const*>(m_AttAggregate.GetBytes()), m_AttAggregate.GetSize(), n);
    m_AttAggregate.Put(content.data(), static_cast<uint32_t>(content.size()));
}

void QVDBStudentAggr::SetAggregateMeeting(uint32_t meeting, uint32_t code)
{
    uint8_t const* bytes = static_cast<uint8_t const*>(m_AttAggregate.GetBytes());
    // Edits a copy, so the blob stays untouched when SetMeeting returns false and Put is skipped.
    std::vector<uint8_t> content(bytes, bytes + m_AttAggregate.GetSize());
    if (QVDBAttAggregate::SetMeeting(content, meeting, code))
        m_AttAggregate.Put(content.data(), static_cast<uint32_t>(content.size()));
}
#endif

int QVDBStudentAggr::CompareStudentUnique(void const* a, void const* b)
{
    return QVDBChain<Owner, Word<kSectionIdx>>(a, b);
}
// Same two keys as CompareStudentUnique with the section leading, so the students of one section
// lie together.
int QVDBStudentAggr::CompareSectionUnique(void const* a, void const* b)
{
    return QVDBChain<Word<kSectionIdx>, Owner>(a, b);
}

QVDBStudentAggrTable::QVDBStudentAggrTable(XDBDatabase* database, char const* tag) : XDBVariableRecTable(database, tag)
{
    RegisterIndexes();
}

QVDBStudentAggrTable::~QVDBStudentAggrTable() {}

#ifndef X_HANDHELD
QVDBStudentAggr* QVDBStudentAggrTable::FindByStudentSection(uint32_t student, uint32_t section)
{
    return QVDBFind<QVDBStudentAggr>(Index(Idx::STST), GetDatabase(), [&](QVDBStudentAggr& r) {
        r.PutOwnerIdx(student);
        r.PutSectionIdx(section);
    });
}

QVDBStudentAggr* QVDBStudentAggrTable::FindOrNewByStudentSection(uint32_t student, uint32_t section)
{
    // Uses the same index and key words as FindByStudentSection, so both agree on which record
    // already exists.
    return QVDBFindOrNew<QVDBStudentAggr>(Index(Idx::STST), GetDatabase(), [&](QVDBStudentAggr& r) {
        r.PutOwnerIdx(student);
        r.PutSectionIdx(section);
    });
}
#endif
