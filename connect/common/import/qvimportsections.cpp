// The store routines of rooms, courses, sections and lunch codes. A section
// line names its course, teacher, room, terms, rotation days and periods by
// key; the keys become records (created when unknown), the teacher and the
// grading bins are linked to the section, and one imported meeting
// (IMP_MEET) is stored for every combination of the line's terms, days and
// periods. The builder turns the imported meetings into the section
// meetings, classes and schedules.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ilog.h"
#include "qvdbcourse.h"
#include "qvdbmeeting.h"
#include "qvdbpersonsection.h"
#include "qvdbroom.h"
#include "qvdbsection.h"
#include "qvdbstaff.h"
#include "qvimportfield.h"
#include "qvimportfielddef.h"
#include "qvimportstore.h"
#include "qvldboptimtablebuilder.h"
#include "qvldbschooldatabase.h"
#include "qvuniversalimport.h"
#include "qvldbsecbin.h"
#include "xdbcustomfield.h"
#include "xdblookuprec.h"
#include "xstringformat.h"
#include "xstringlist.h"
#include "xstrutil.h"

namespace {

using namespace QVImportStore;
// Marks a missing record in a course index and, in SectionType, an unrecognised type.
constexpr uint32_t kNone = XDBTable::kNoRecord;

// Each letter or digit of the value as a one-character key.
void AddCharacterKeys(XStringList& keys, XString const& value)
{
    // Other characters merely separate and yield no key: "Q-1" gives the two keys Q and 1.
    for (uint32_t i = 0; i < value.Length(); ++i) {
        char c = *value[i];
        if (XIsAlNum(c)) {
            char text[2] = {c, '\0'};
            keys.AddNew(text);
        }
    }
}

// The number of different keys (compared without regard to case, like the
// lookups); an empty list counts 1, as it stands for one empty key.
uint64_t DistinctKeys(XStringList const& keys)
{
    if (keys.Count() == 0)
        return 1;
    std::vector<XString const*> sorted;
    sorted.reserve(keys.Count());
    for (XStringListItem* item = keys.First(); item != nullptr; item = keys.Next(item))
        sorted.push_back(item);
    // Sorting puts equal keys side by side, so one pass over neighbours finds the repeats: A, B, a
    // counts 2. Sort and count must use the same comparison, or equal keys could end up apart.
    std::sort(sorted.begin(), sorted.end(), [](XString const* a, XString const* b) { return a->CompareCI(*b) < 0; });
    uint64_t count = 1;
    for (size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i - 1]->CompareCI(*sorted[i]) != 0)
            ++count;
    return count;
}

// The record indexes of the keys in list order, each entry looked up once
// rather than once per meeting it takes part in; an
// empty list gives the one index of the empty key.
template <class Lookup>
std::vector<uint32_t> Resolve(XStringList const& keys, Lookup resolve)
{
    std::vector<uint32_t> out;
    // The result has at least one entry, so the nested meeting loops run at least once; otherwise
    // a line naming just a room would store no meeting. Repeated keys are kept, so the result can
    // be longer than DistinctKeys says.
    if (keys.Count() == 0)
        out.push_back(resolve(XString()));
    for (XStringListItem* item = keys.First(); item != nullptr; item = keys.Next(item))
        out.push_back(resolve(*item));
    return out;
}

// Case is ignored; any other text, empty text included, gives kNone rather than an error.
uint32_t SectionType(XString const& value)
{
    XString upper = value.GetUpper();
    if (upper == "HOMEROOM")
        return 0;
    if (upper == "ACTIVITY")
        return 1;
    if (upper == "SPORT")
        return 2;
    return kNone;
}

}  // namespace

// Puts just the columns present in the line; a column left out keeps the value the room already
// has.
void QVUniversalImport::StoreRoomFields()
{
    std::unique_ptr<QVDBRoom> room(GetRoom(KeyField->GetFullValue()));
    room->SetDefinedExplicit();
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        if (id == 22)
            room->PutName(field->GetFullValue());
        else if (id == 23)
            room->PutDesc(field->GetFullValue());
    }
    PutRecord(SchoolDB->m_ROOM, room.get());
}

// Marks the course as defined by its own line, which StoreSectionFields does not do for a course
// it merely references. Text is recased on the way in: "WORLD HISTORY II" becomes "World History
// II", while "ART", shorter than the minimum of 4, stays as it is.
void QVUniversalImport::StoreCourseFields()
{
    std::unique_ptr<QVDBCourse> course(GetCourse(KeyField->GetFullValue()));
    course->SetDefinedExplicit();
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        if (id == 228)
            course->PutName(CaseAsProperNameMinLenRoman(field->GetFullValue(), 4));
        else if (id == 229)
            course->PutSubject(CaseAsProperNameMinLen(field->GetFullValue(), 4));
    }
    PutRecord(SchoolDB->m_CORS, course.get());
}

void QVUniversalImport::StoreLunchFields()
{
    std::unique_ptr<XDBLookupRec> lunch(GetLunch(KeyField->GetFullValue()));
    // A line with an empty key gets no record and is skipped.
    if (lunch == nullptr)
        return;
    lunch->SetDefinedExplicit();
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        int32_t id = field->FieldDef->ID;
        XString value = field->GetFullValue();
        if (id == 551) {
            lunch->PutCode(value.Get());
            // A name still equal to the key counts as not given and follows the code: key L1 with
            // code B gets the name B. A name set earlier in the line, such as Free for L2, is
            // kept, and a name column after the code overwrites it.
            if (std::strcmp(lunch->GetName(), lunch->GetKey()) == 0)
                lunch->PutName(value.Get());
        } else if (id == 552) {
            lunch->PutName(value.Get());
        }
    }
    PutRecord(SchoolDB->m_LUNC, lunch.get());
}

// Works in stages: the field loop fills the section and gathers term, day and period keys; the
// lists are multiplied out into meetings; then terms may become bins and the section is written.
// Meetings wait for the end of the loop because several columns feed the same list and the room
// may come after them.
void QVUniversalImport::StoreSectionFields()
{
    XString key = KeyField->GetFullValue();
    if (key.Length() == 0)
        return;
    // The course key is joined on before the lookup, so that 01 of MATH1 is found as 01--MATH1 and
    // does not share a record with 01 of another course.
    if (CrsKeyInSecKey && CrsField != nullptr)
        BuildSecCrsKey(key, CrsField->GetFullValue());

    std::unique_ptr<QVDBSection> section(GetSection(key));
    section->SetDefinedExplicit();
    XDBTable* const sections = SchoolDB->m_SECT;
    XStringList terms;
    XStringList days;
    XStringList periods;
    XString roomKey;
    // StoreCustomField is handed no table, so the targets are set before the loop can reach its
    // default case.
    PersonTable = sections;
    ClearPendingCustomField();
    CustomTable = SchoolDB->m_SECT_CUST;
    CustomDefTable = SchoolDB->m_CDEF;

    uint32_t const periodRange = std::min(Builder->GetMaxExpectedPeriods(), Builder->GetMaxExpectedTimeSlots());
    for (QVImportField* field = Fields->First(); field != nullptr; field = Fields->Next(field)) {
        XString value = field->GetFullValue();
        switch (field->FieldDef->ID) {
        case 230:  // SecKey
        case 239:  // the end references are read with their start columns
        case 247:
        case 249:
            break;
        case 231:
            section->PutIDNumber(value);
            break;
        case 232:
            section->PutName(CaseAsProperNameMinLenRoman(value, 4));
            break;
        case 233:
            // An empty reference clears the section's course; leaving the column out keeps it.
            if (value.Length() == 0) {
                section->PutCourseIdx(kNone);
            } else {
                std::unique_ptr<QVDBCourse> course(GetCourse(value));
                // A new course has no record index until it is stored, so this must come before
                // the index is read.
                PutIfNew(SchoolDB->m_CORS, course.get());
                section->PutCourseIdx(course->GetRecordIdx());
            }
            break;
        case 234:
            if (value.Length() != 0)
                terms.AddNew(value);
            break;
        case 235:
            roomKey = value;
            break;
        case 236:
            if (value.Length() != 0) {
                uint32_t staff = GetStaffIdx(value);
                // A link is a pair of record indexes, so a new section must be stored before it
                // can be linked. The bin and note cases store it early for the same reason.
                PutIfNew(sections, section.get());
                Link(*this, SchoolDB->m_STAF_SECT, staff, section->GetRecordIdx());
            }
            break;
        case 237:
            section->PutCredits(value);
            break;
        case 238:
            ReadStartEndParams(periods, field, SecEndPerField, "Period", periodRange);
            break;
        case 240:
            section->PutRotation(value);
            // A rotation becomes day keys only if it is alphanumeric throughout and not of mixed
            // case: MTWRF gives five days, while Mon/Wed stays text alone.
            if (!XStringFormat::IsCased(value) && XStringFormat::ContainsAllAlphaNumeric(value))
                AddCharacterKeys(days, value);
            break;
        case 241:
            AddCharacterKeys(terms, value);
            break;
        case 242:
            if (value.Length() != 0)
                days.AddNew(value);
            break;
        case 243:
            AddCharacterKeys(days, value);
            break;
        case 244:
        case 245:
            if (value.Length() != 0)
                periods.AddNew(value);
            break;
        case 246:
            ReadStartEndParams(terms, field, SecEndTermField, "Term", Builder->GetMaxExpectedTerms());
            break;
        case 248:
            ReadStartEndParams(days, field, SecEndDayField, "Day", Builder->GetMaxExpectedDays());
            break;
        case 250:
            HadSecCalRef = true;
            section->PutCalendarIdx(GetCalendarIdx(value));
            break;
        case 251:
        case 252: {
            XDate date;
            // Text that cannot be read as a date is logged and leaves the date null, and that null
            // is stored.
            ReadDate(date, value);
            if (field->FieldDef->ID == 251)
                section->PutStartDate(date);
            else
                section->PutEndDate(date);
            break;
        }
        case 263:
            section->PutSecType(SectionType(value));
            break;
        case 264:
            PutIfNew(sections, section.get());
            Link(*this, SchoolDB->m_SECT_BINS, section->GetRecordIdx(), GetBinIdx(value));
            break;
        case 265:
            PutIfNew(sections, section.get());
            StoreNote(section->GetRecordIdx(), XString(kInternalNoteKey), value, SchoolDB->m_SECT_NOTE);
            break;
        default:
            StoreCustomField(section.get(), field);
            break;
        }
    }
    ClearPendingCustomField();

    // Meetings: every term x day x period the line names, in list order.
    if (terms.Count() != 0 || days.Count() != 0 || periods.Count() != 0 || roomKey.Length() != 0) {
        // The lists come from import data; their product is checked before
        // any record is made for it.
        uint64_t meetings = DistinctKeys(terms);
        // Capping after each step keeps the 64-bit product from overflowing and lets the warning
        // print it as 32 bits. For example, 2 terms, 5 days and 8 periods give 80 meetings.
        for (XStringList const* list : {&days, &periods})
            meetings = std::min<uint64_t>(meetings * DistinctKeys(*list), 0xFFFFFFFFu);
        // Over the limit just the meetings are dropped; the section itself and its links are still
        // stored.
        if (meetings > kMaxSectionMeetings) {
            Log->WarningF("%sSection %s names %u meetings, more than %u; its meetings were not stored.",
                          FileLocation(), key.Get(), static_cast<uint32_t>(meetings), kMaxSectionMeetings);
        } else {
            PutIfNew(sections, section.get());
            std::vector<uint32_t> termIdx = Resolve(terms, [this](XString const& k) { return GetTermIdx(k); });
            std::vector<uint32_t> dayIdx = Resolve(days, [this](XString const& k) { return GetRotDayIdx(k); });
            std::vector<uint32_t> periodIdx = Resolve(periods, [this](XString const& k) { return GetPeriodIdx(k); });
            uint32_t roomIdx = GetRoomIdx(roomKey);
            // A key listed twice gives the same index twice and reaches the same meeting again,
            // which is why the limit counts distinct keys.
            for (uint32_t term : termIdx)
                for (uint32_t day : dayIdx)
                    for (uint32_t period : periodIdx)
                        StoreSectionMeeting(section.get(), term, day, period, roomIdx);
        }
    }

    // Uses the same list as the meetings, so single characters from a term group become bins too,
    // even when the meetings went over the limit.
    if (TermsAreBins && terms.Count() != 0) {
        PutIfNew(sections, section.get());
        for (XStringListItem* term = terms.First(); term != nullptr; term = terms.Next(term))
            Link(*this, SchoolDB->m_SECT_BINS, section->GetRecordIdx(), GetBinIdx(*term));
    }

    // An early PutIfNew stores a new section only as far as it was filled by then; this put brings
    // in the fields set since.
    PutRecord(sections, section.get());
}

// The meeting is looked up by section, term, day and period. The room is not part of that key, so
// importing the same slot with another room changes the existing meeting instead of adding a
// second one.
void QVUniversalImport::StoreSectionMeeting(QVDBSection* section, uint32_t termIdx, uint32_t dayIdx,
                                            uint32_t periodIdx, uint32_t roomIdx)
{
    PutIfNew(SchoolDB->m_SECT, section);
    Writable(SchoolDB->m_IMP_MEET);
    std::unique_ptr<QVDBMeeting> meeting(
        SchoolDB->m_IMP_MEET->FindOrNewByOwnerTermDayPeriod(section->GetRecordIdx(), termIdx, dayIdx, periodIdx));
    MarkRecordRead(SchoolDB->m_IMP_MEET, meeting.get());
    meeting->PutRoomIdx(roomIdx);
    PutRecord(SchoolDB->m_IMP_MEET, meeting.get());
}
