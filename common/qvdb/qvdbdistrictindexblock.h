// QVDBDistrictIndexBlock: the contents of the district index file
// "qvdistrictindex", the district-wide person search block of a card
// database. It is built in two passes over the same people (QVDBDistrictIndex
// walks the schools): a sizing pass that counts texts and bytes, one
// allocation, and a filling pass that writes each person entry and its array
// entries; then the arrays are sorted and the block is handed out whole.
//
// Layout (every word u32, most significant byte first; the whole block is a
// multiple of 16 bytes):
//    0  16  "qvdistrictindex" and a NUL
//   16   4  7, the number of descriptors
//   20   4  P, the size of the people area (a multiple of 16)
//   24   4  0x01010001
//   28   4  0x01010001
//   32 224  7 descriptors of 32 bytes: entry count, array offset from the
//           start of the block, sort kind (0..6), key kind (0 text, 1 grade
//           level, 2 birthday), 0, 0, 1 for the district-wide orders (sort
//           kinds 0..3) else 0, code
//  256   P  the people area: person entries back to back, zeros after them
//  256+P    the seven arrays in descriptor order, each zero-filled to a
//           multiple of 16 bytes
//
// Person entry at offset o of the people area (not aligned):
//    0  4  bit 31 student, bits 20-30 school record number (& 0x7FF),
//          bits 0-19 person record number (& 0xFFFFF)
//    4  1  (MedSeverity & 3) << 6 | (CndSeverity & 15) << 2 | (NoteSeverity & 3)
//    5  1  0x10 when active | birth month 1-12 (15 without a birth date)
//    6  1  birth day 1-31 (31 without a birth date)
//    7  6  text counts: names 2, IDs 2, plates, buses (2 student, 0 staff),
//          grade (1 when a student has one), lockers
//   13  …  the texts, each with its NUL, in that order
//
// Array entry: (t << 25) | o, t naming which of the person's texts the entry
// stands for; a birthdays entry is o alone. Offsets therefore have 25 bits:
// a people area past 32 MiB cannot be indexed and fails the build, and a
// person contributes at most 127 plates and 127 lockers (t has 7 bits).
//
// The block owns its buffer; Bytes() stays valid until the block is
// destroyed.
#pragma once

#include <cstdint>
#include <vector>

#include "xdate.h"
#include "xstring.h"

class ILog;

// One person as the district index lists it. The caller fills it from a
// visible, explicitly defined STUD or STAF record.
struct QVDBDistrictIndexPerson {
    bool student = false;
    uint32_t school = 0; // record number in SCHL
    uint32_t record = 0; // record number in STUD or STAF
    uint32_t medSeverity = 0;
    uint32_t cndSeverity = 0;
    uint32_t noteSeverity = 0;
    bool active = false;
    XDate birthDate; // null: none
    XString firstName;
    XString lastName;
    XString idNumber;
    XString stateID;
    XString busIn;      // students only
    XString busOut;     // students only
    XString gradeLevel; // students only
    std::vector<XString> plates;  // non-empty texts of visible plate records, owner-index order
    std::vector<XString> lockers; // the same for a student's lockers
};

class QVDBDistrictIndexBlock {
public:
    enum : uint32_t {
        kHeaderSize = 32,
        kDescriptorSize = 32,
        kDescriptorCount = 7,
        kPeopleStart = kHeaderSize + kDescriptorCount * kDescriptorSize, // 256
        kMaxPeopleBytes = 1u << 25,
        kMaxTextsPerKind = 127
    };
    // The arrays, in descriptor order; the position is the sort kind.
    enum Array { kNames, kIDs, kPlates, kBuses, kGrades, kLockers, kBirthdays };

    static char const* const kFileName; // "qvdistrictindex"

    // The log may be null.
    explicit QVDBDistrictIndexBlock(ILog* log);

    // Sizing pass: each listed person (its own texts), then each visible
    // plate and locker record with a non-empty text.
    void CountPerson(QVDBDistrictIndexPerson const& person);
    void CountPlate(XString const& text);
    void CountLocker(XString const& text);

    // After the sizing pass: false (with a debug message) when no person was
    // counted. Otherwise logs the sizes and allocates the zeroed block;
    // throws XException "Could not allocate index data block in buildIndex"
    // when that fails, and "Error creating district index." (after an error
    // message) when the people area would pass 32 MiB.
    bool Allocate();

    // Filling pass: a listed person (newIndexEntry), or the plates and
    // lockers collected for a person that is not listed, which the sizing
    // pass counted and the arrays will not hold.
    void newIndexEntry(QVDBDistrictIndexPerson const& person);
    void Skip(uint32_t plates, uint32_t lockers);

    // After the filling pass: checks the people area and the counts, writes
    // the descriptors and sorts the arrays into the block. Throws
    // XException "Error creating district index." when the people data did
    // not fit the area; count mismatches are logged only.
    void Finish();

    std::vector<uint8_t>& Bytes() { return m_block; }
    uint32_t PeopleAreaSize() const { return m_peopleSize; }
    uint32_t PeopleCount() const { return m_people; }

    // 3 empty, 0 not starting with a digit, 1 one digit, 2 two digits.
    static int classifyGradeLevel(char const* text);

    // The order of the array of sort kind `kind` over two entries of the
    // block; throws XException for a kind outside 0..6.
    int districtIndexEntryCompare(int kind, uint32_t a, uint32_t b) const;

private:
    struct ArrayState {
        uint32_t expected = 0; // counted in the sizing pass
        uint32_t made = 0;     // entries the filling pass produced
        uint32_t offset = 0;   // in the block
        uint32_t capacity = 0; // entries the allocated space holds
        std::vector<uint32_t> entries;
    };

    // Copies one text with its NUL to the people area at the cursor and,
    // for a non-empty text (or any name), appends (t << 25) | o.
    void MakeIndexEntry(uint8_t*& cursor, XString const& text, Array array, uint32_t t, uint32_t o);
    void Append(Array array, uint32_t entry);
    // The text t of the given kind of the person entry at offset o:
    // kind 0 names, 1 IDs, 2 plates, 3 buses, 4 grade, 5 lockers.
    char const* getPersonData(uint32_t o, int kind, uint32_t t) const;
    uint8_t const* Entry(uint32_t o) const { return m_block.data() + kPeopleStart + o; }
    void EntryCountError(Array array) const;
    void PutWord(uint32_t at, uint32_t value);

    ILog* m_log;
    uint32_t m_people;
    uint64_t m_bytes;
    uint32_t m_peopleSize; // P
    uint64_t m_peopleEnd;  // where the next entry would start, even past P
    ArrayState m_arrays[kDescriptorCount];
    std::vector<uint8_t> m_block;
};
