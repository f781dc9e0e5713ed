/*
 * Turns a list of people into one byte block that holds their texts and seven sorted arrays
 * pointing into them. The counting calls come first, because Allocate fixes the place and size of
 * the people area and the arrays from their totals. newIndexEntry then writes straight into that
 * space and gathers array entries in side vectors. Finish sorts those vectors by reading the texts
 * back from the block, so the people area has to be complete by then. Sizing and filling use the
 * same length rules and must be changed together.
 */
#include "qvdbdistrictindexblock.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ilog.h"
#include "xexception.h"
#include "xstrutil.h"

char const* const QVDBDistrictIndexBlock::kFileName = "qvdistrictindex";

namespace {

// The key kind, district-wide flag and code are written to the block; the label serves the count
// error message.
struct Descriptor {
    uint32_t keyKind;
    uint32_t districtWide;
    uint32_t code;
    char const* label;
};

// In descriptor order; the position is the sort kind.
Descriptor const kDescriptors[QVDBDistrictIndexBlock::kDescriptorCount] = {
    {0, 1, 0, "Name"},          {0, 1, 2, "ID"},    {0, 1, 4, "License plate"}, {0, 1, 5, "Bus"},
    {1, 0, 7, "Grade level"},   {0, 0, 8, "Locker"}, {2, 0, 0, "Birthday"},
};

// Rounds up to a multiple of 16: 46 becomes 48, while 48 and 0 stay as they are.
uint64_t RoundUp16(uint64_t n)
{
    return (n + 15) & ~uint64_t(15);
}

// Length up to the first NUL, which matches how getPersonData later steps from text to text.
uint32_t TextLength(XString const& text)
{
    return static_cast<uint32_t>(std::strlen(text.Get()));
}

// A plain range test is also defined for negative char values, where std::isdigit is not.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Inverse of PutWord. The bytes are widened before the shift, since a promoted int could not hold
// 0x80 shifted left by 24.
uint32_t ReadWord(uint8_t const* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

} // namespace

QVDBDistrictIndexBlock::QVDBDistrictIndexBlock(ILog* log)
    : m_log(log), m_people(0), m_bytes(0), m_peopleSize(0), m_peopleEnd(0)
{
}

void QVDBDistrictIndexBlock::CountPerson(QVDBDistrictIndexPerson const& person)
{
    m_people += 1;
    // 13 is the fixed part of an entry and each 1 a NUL, so an empty text still costs one byte.
    // Plates and lockers are added by their own counting methods. A student named "a" "b" with
    // nothing else takes 13 + 2 + 2 + 1 + 1 + 1 + 1 = 21 bytes.
    m_bytes += 13 + TextLength(person.firstName) + 1 + TextLength(person.lastName) + 1 +
               TextLength(person.idNumber) + 1 + TextLength(person.stateID) + 1;
    // Empty IDs take up space but get no array entry, as in MakeIndexEntry.
    m_arrays[kIDs].expected += (TextLength(person.idNumber) ? 1 : 0) + (TextLength(person.stateID) ? 1 : 0);
    if (!person.birthDate.IsNull())
        m_arrays[kBirthdays].expected += 1;
    if (person.student) {
        m_bytes += TextLength(person.busIn) + 1 + TextLength(person.busOut) + 1;
        m_arrays[kBuses].expected += (TextLength(person.busIn) ? 1 : 0) + (TextLength(person.busOut) ? 1 : 0);
        // Unlike an empty bus text, an empty grade is left out of the entry altogether, without
        // even a NUL.
        if (TextLength(person.gradeLevel)) {
            m_arrays[kGrades].expected += 1;
            m_bytes += TextLength(person.gradeLevel) + 1;
        }
    }
}

void QVDBDistrictIndexBlock::CountPlate(XString const& text)
{
    if (!TextLength(text))
        return;
    m_arrays[kPlates].expected += 1;
    m_bytes += TextLength(text) + 1;
}

void QVDBDistrictIndexBlock::CountLocker(XString const& text)
{
    if (!TextLength(text))
        return;
    m_arrays[kLockers].expected += 1;
    m_bytes += TextLength(text) + 1;
}

bool QVDBDistrictIndexBlock::Allocate()
{
    if (m_people < 1) {
        if (m_log)
            m_log->DebugF("No people found in buildIndex");
        return false;
    }
    // A person has two name entries even when a name is empty, because MakeIndexEntry makes an
    // exception for names.
    m_arrays[kNames].expected = 2 * m_people;

    uint64_t const p = RoundUp16(m_bytes);
    // A size of exactly 32 MiB passes: the offsets inside it still stay below 2 to the 25th.
    if (p > kMaxPeopleBytes) {
        // Offsets into the people area have 25 bits.
        if (m_log)
            m_log->ErrorF("Too much variable data in district index (by %d)", int(p - kMaxPeopleBytes));
        XException::ThrowFHelper(0, "Error creating district index.");
    }
    m_peopleSize = static_cast<uint32_t>(p);

    uint64_t offset = uint64_t(kPeopleStart) + m_peopleSize;
    uint32_t sizes[kDescriptorCount];
    // The arrays follow the people area end to end. Rounding can leave spare room: 5 entries need
    // 20 bytes, get 32 and so have a capacity of 8. An empty array takes no space and shares its
    // offset with the next one.
    for (int i = 0; i < int(kDescriptorCount); ++i) {
        ArrayState& array = m_arrays[i];
        sizes[i] = static_cast<uint32_t>(RoundUp16(uint64_t(array.expected) * 4));
        array.offset = static_cast<uint32_t>(offset);
        array.capacity = sizes[i] / 4;
        offset += sizes[i];
    }

    if (m_log) {
        m_log->DebugF("Index header is %d bytes.", int(kHeaderSize));
        m_log->DebugF("One index descriptor is %d bytes.", int(kDescriptorSize));
        m_log->DebugF("There are %d descriptors for a total of %d bytes.", int(kDescriptorCount),
                      int(kDescriptorCount * kDescriptorSize));
        m_log->DebugF("%d bytes of people field data.", int(m_peopleSize));
        m_log->DebugF("%d name entries, %d bytes.", int(m_arrays[kNames].expected), int(sizes[kNames]));
        m_log->DebugF("%d ID entries, %d bytes.", int(m_arrays[kIDs].expected), int(sizes[kIDs]));
        m_log->DebugF("%d license plate entries, %d bytes.", int(m_arrays[kPlates].expected), int(sizes[kPlates]));
        m_log->DebugF("%d bus entries, %d bytes.", int(m_arrays[kBuses].expected), int(sizes[kBuses]));
        m_log->DebugF("%d birthday entries, %d bytes.", int(m_arrays[kBirthdays].expected),
                      int(sizes[kBirthdays]));
        m_log->DebugF("%d grade level entries, %d bytes.", int(m_arrays[kGrades].expected), int(sizes[kGrades]));
        m_log->DebugF("%d locker entries, %d bytes.", int(m_arrays[kLockers].expected), int(sizes[kLockers]));
    }

    // Keeps the positions in the block within 32 bits. The zero fill below supplies the padding
    // and the descriptor words that are not set explicitly.
    if (offset > 0xFFFFFFF0u)
        XException::ThrowFHelper(0, "Could not allocate index data block in buildIndex");
    try {
        m_block.assign(static_cast<size_t>(offset), 0);
    } catch (std::bad_alloc const&) {
        XException::ThrowFHelper(0, "Could not allocate index data block in buildIndex");
    }

    // The name has 15 characters, so with its NUL it fills the first 16 bytes exactly.
    std::memcpy(m_block.data(), kFileName, std::strlen(kFileName) + 1);
    PutWord(16, kDescriptorCount);
    PutWord(20, m_peopleSize);
    PutWord(24, 0x01010001u);
    PutWord(28, 0x01010001u);
    for (uint32_t i = 0; i < kDescriptorCount; ++i) {
        uint32_t const at = kHeaderSize + i * kDescriptorSize;
        // The entry count in front of this word stays zero until Finish knows it.
        PutWord(at + 4, m_arrays[i].offset);
        PutWord(at + 8, i);
        PutWord(at + 12, kDescriptors[i].keyKind);
        PutWord(at + 24, kDescriptors[i].districtWide);
        PutWord(at + 28, kDescriptors[i].code);
    }
    return true;
}

void QVDBDistrictIndexBlock::newIndexEntry(QVDBDistrictIndexPerson const& person)
{
    // The cap keeps the text number within the 7 bits of an array entry and the count within its
    // byte.
    uint32_t const plates = std::min<uint32_t>(static_cast<uint32_t>(person.plates.size()), kMaxTextsPerKind);
    uint32_t const lockers =
        person.student ? std::min<uint32_t>(static_cast<uint32_t>(person.lockers.size()), kMaxTextsPerKind) : 0;
    bool const hasGrade = person.student && TextLength(person.gradeLevel) != 0;

    // The full size is known before anything is written, so a person who does not fit is left out
    // whole.
    uint64_t size = 13 + TextLength(person.firstName) + 1 + TextLength(person.lastName) + 1 +
                    TextLength(person.idNumber) + 1 + TextLength(person.stateID) + 1;
    for (uint32_t i = 0; i < plates; ++i)
        size += TextLength(person.plates[i]) + 1;
    if (person.student)
        size += TextLength(person.busIn) + 1 + TextLength(person.busOut) + 1;
    if (hasGrade)
        size += TextLength(person.gradeLevel) + 1;
    for (uint32_t i = 0; i < lockers; ++i)
        size += TextLength(person.lockers[i]) + 1;

    uint64_t const start = m_peopleEnd;
    // The end advances even for a person who does not fit. That lets Finish report the excess, and
    // keeps later people from being written as well.
    m_peopleEnd += size;
    // Past the sized area nothing more is written; Finish fails the build.
    if (m_peopleEnd > m_peopleSize)
        return;

    uint32_t const o = static_cast<uint32_t>(start);
    uint8_t* const entry = m_block.data() + kPeopleStart + o;
    // Staff record 0x12345 of school 3 gives 0x00312345; student record 2 of school 1 gives
    // 0x80100002.
    uint32_t const word = (person.student ? 0x80000000u : 0) | ((person.school & 0x7FFu) << 20) |
                          (person.record & 0xFFFFFu);
    PutWord(kPeopleStart + o, word);
    // The masks keep a large value out of its neighbours' bits. Severities 2, 5 and 0xFFFFFFFF
    // give 0x80 | 0x14 | 3 = 0x97.
    entry[4] = static_cast<uint8_t>(((person.medSeverity & 3) << 6) | ((person.cndSeverity & 15) << 2) |
                                    (person.noteSeverity & 3));
    int32_t year = 0, month = 15, day = 31;
    if (!person.birthDate.IsNull())
        person.birthDate.ToYMD(year, month, day);
    // The active bit lies above the month, so comparing this byte as a number puts inactive people
    // first. The year is not stored.
    entry[5] = static_cast<uint8_t>((person.active ? 0x10 : 0) | (month & 0x0F));
    entry[6] = static_cast<uint8_t>(day);
    // getPersonData adds up these six counts to find a text, so they must agree with the texts
    // written below and with their order.
    entry[7] = 2;
    entry[8] = 2;
    entry[9] = static_cast<uint8_t>(plates);
    entry[10] = person.student ? 2 : 0;
    entry[11] = hasGrade ? 1 : 0;
    entry[12] = static_cast<uint8_t>(lockers);

    uint8_t* cursor = entry + 13;
    MakeIndexEntry(cursor, person.firstName, kNames, 0, o);
    MakeIndexEntry(cursor, person.lastName, kNames, 1, o);
    MakeIndexEntry(cursor, person.idNumber, kIDs, 0, o);
    MakeIndexEntry(cursor, person.stateID, kIDs, 1, o);
    for (uint32_t i = 0; i < plates; ++i)
        MakeIndexEntry(cursor, person.plates[i], kPlates, i, o);
    if (person.student) {
        MakeIndexEntry(cursor, person.busIn, kBuses, 0, o);
        MakeIndexEntry(cursor, person.busOut, kBuses, 1, o);
    }
    if (hasGrade)
        MakeIndexEntry(cursor, person.gradeLevel, kGrades, 0, o);
    for (uint32_t i = 0; i < lockers; ++i)
        MakeIndexEntry(cursor, person.lockers[i], kLockers, i, o);
    // A birthday has no text to copy, so its entry is appended directly, under the same condition
    // as in CountPerson.
    if (!person.birthDate.IsNull())
        Append(kBirthdays, o);
}

void QVDBDistrictIndexBlock::Skip(uint32_t plates, uint32_t lockers)
{
    // The minimum keeps the unsigned count from wrapping below zero. Offsets and capacities set by
    // Allocate do not change.
    m_arrays[kPlates].expected -= std::min(plates, m_arrays[kPlates].expected);
    m_arrays[kLockers].expected -= std::min(lockers, m_arrays[kLockers].expected);
}

void QVDBDistrictIndexBlock::MakeIndexEntry(uint8_t*& cursor, XString const& text, Array array, uint32_t t,
                                            uint32_t o)
{
    // The caller has already checked the space. An empty text still writes its NUL, which keeps
    // the later texts at their expected positions.
    uint32_t const length = TextLength(text);
    std::memcpy(cursor, text.Get(), length);
    cursor[length] = 0;
    cursor += length + 1;
    if (length != 0 || array == kNames)
        Append(array, (t << 25) | o);
}

void QVDBDistrictIndexBlock::Append(Array array, uint32_t entry)
{
    ArrayState& state = m_arrays[array];
    // Counted even when the entry is dropped for lack of room, so that Finish can see the
    // difference.
    state.made += 1;
    // An array never grows past the space sized for it; the count check
    // reports the difference.
    if (state.entries.size() < state.capacity)
        state.entries.push_back(entry);
}

void QVDBDistrictIndexBlock::EntryCountError(Array array) const
{
    if (m_log)
        m_log->ErrorF("%s entry count error (is %d, should be %d)", kDescriptors[array].label,
                      int(m_arrays[array].made), int(m_arrays[array].expected));
}

void QVDBDistrictIndexBlock::Finish()
{
    if (m_peopleEnd > m_peopleSize) {
        if (m_log)
            m_log->ErrorF("Too much variable data in district index (by %d)", int(m_peopleEnd - m_peopleSize));
        XException::ThrowFHelper(0, "Error creating district index.");
    }
    for (int i = 0; i < int(kDescriptorCount); ++i) {
        ArrayState& array = m_arrays[i];
        if (array.made != array.expected)
            EntryCountError(Array(i));
        // The comparison reads the people area of the block. Entries that compare equal may end up
        // in either order, as std::sort is not stable.
        std::sort(array.entries.begin(), array.entries.end(),
                  [this, i](uint32_t a, uint32_t b) { return districtIndexEntryCompare(i, a, b) < 0; });
        // Stores the number of entries held, not the number expected, so the count fits the array
        // even after a mismatch.
        PutWord(kHeaderSize + uint32_t(i) * kDescriptorSize, static_cast<uint32_t>(array.entries.size()));
        for (size_t k = 0; k < array.entries.size(); ++k)
            PutWord(array.offset + static_cast<uint32_t>(4 * k), array.entries[k]);
    }
}

// The result ranks grades before their text is compared, which puts "9" ahead of "10". "9A" has
// rank 1, and "123" has rank 2 because the third character is not examined.
int QVDBDistrictIndexBlock::classifyGradeLevel(char const* text)
{
    if (text == nullptr || text[0] == 0)
        return 3;
    if (!IsDigit(text[0]))
        return 0;
    if (!IsDigit(text[1]))
        return 1;
    return 2;
}

char const* QVDBDistrictIndexBlock::getPersonData(uint32_t o, int kind, uint32_t t) const
{
    uint8_t const* entry = Entry(o);
    char const* text = reinterpret_cast<char const*>(entry + 13);
    // Texts of earlier kinds are skipped too. For the second bus text of a student with one plate
    // that is 1 + 2 + 2 + 1 = 6 texts.
    uint32_t skip = t;
    for (int k = 0; k < kind; ++k)
        skip += entry[7 + k];
    // Without this test a missing text would yield one of the next kind, or bytes of the next
    // person.
    if (t >= entry[7 + kind])
        return "";
    while (skip-- > 0)
        text += std::strlen(text) + 1;
    return text;
}

int QVDBDistrictIndexBlock::districtIndexEntryCompare(int kind, uint32_t a, uint32_t b) const
{
    if (kind < 0 || kind > 6)
        XException::ThrowFHelper(0, "invalid index type in districtIndexEntryCompare");
    uint32_t const oa = a & 0x1FFFFFFu, ob = b & 0x1FFFFFFu;
    uint32_t const ta = a >> 25, tb = b >> 25;
    int result = 0;

    // Kinds 4 to 6 are grouped by school record number first.
    if (kind >= 4) {
        uint32_t const sa = (ReadWord(Entry(oa)) >> 20) & 0x7FF;
        uint32_t const sb = (ReadWord(Entry(ob)) >> 20) & 0x7FF;
        if (sa != sb)
            return sa < sb ? -1 : 1;
    }

    switch (kind) {
    case 0: {
        // Both names of a person are in one array: each entry sorts by the
        // name it stands for, then by the other one.
        result = XStrCmpCI(getPersonData(oa, 0, ta == 1 ? 1 : 0), getPersonData(ob, 0, tb == 1 ? 1 : 0));
        if (result == 0)
            result = XStrCmpCI(getPersonData(oa, 0, ta == 1 ? 0 : 1), getPersonData(ob, 0, tb == 1 ? 0 : 1));
        return result;
    }
    // For these kinds the sort kind is also the text kind, so it is passed on unchanged.
    case 1:
    case 2:
    case 3:
    case 5:
        result = XStrCmpCI(getPersonData(oa, kind, ta), getPersonData(ob, kind, tb));
        break;
    case 4: {
        char const* ga = getPersonData(oa, 4, 0);
        char const* gb = getPersonData(ob, 4, 0);
        result = classifyGradeLevel(ga) - classifyGradeLevel(gb);
        if (result == 0)
            result = XStrCmpCI(ga, gb);
        break;
    }
    case 6: {
        uint8_t const* ea = Entry(oa);
        uint8_t const* eb = Entry(ob);
        // An inactive December birthday (0x0C) comes before an active January one (0x11).
        result = int(ea[5]) - int(eb[5]);
        if (result == 0)
            result = int(ea[6]) - int(eb[6]);
        break;
    }
    }
    // Ties in the orders other than names are settled by last name.
    if (result == 0)
        result = XStrCmpCI(getPersonData(oa, 0, 1), getPersonData(ob, 0, 1));
    return result;
}

// Writes byte by byte because person entries may start at unaligned offsets, such as 25.
void QVDBDistrictIndexBlock::PutWord(uint32_t at, uint32_t value)
{
    m_block[at] = static_cast<uint8_t>(value >> 24);
    m_block[at + 1] = static_cast<uint8_t>(value >> 16);
    m_block[at + 2] = static_cast<uint8_t>(value >> 8);
    m_block[at + 3] = static_cast<uint8_t>(value);
}
