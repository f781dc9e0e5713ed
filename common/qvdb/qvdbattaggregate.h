// QVDBAttAggregate: the content of a student-section attendance aggregate,
// one 3-bit attendance code per meeting of the section behind a 16-bit
// meeting count. Byte 0 is the high byte of the count, byte 1 the low byte;
// the code of meeting i occupies the three bits from bit 16 + 3i of the
// content, bits numbered from the least significant bit of byte 0 upward, so
// a code may continue into the next byte. The content is (3n + 23) / 8 bytes
// for n meetings. Pure functions over byte buffers; the vectors returned
// belong to the caller.
#pragma once

#include <cstdint>
#include <vector>

class QVDBAttAggregate {
public:
    // The count field has 16 bits.
    static constexpr uint32_t kMaxMeetings = 0xFFFF;

    // Bytes of a content for count meetings: (3 * count + 23) / 8.
    static uint32_t ContentSize(uint32_t count);

    // The meeting count of a content: byte 0 * 256 + byte 1; 0 for an empty
    // content (or one too short to hold the count).
    static uint32_t MeetingCount(const uint8_t* bytes, uint32_t size);

    // The code of meeting i; 0 when i is not below the count or the code
    // would lie past the end of the content.
    static uint32_t Meeting(const uint8_t* bytes, uint32_t size, uint32_t meeting);

    // A new content for count meetings: all zero, then as many bytes of the
    // old content as both hold (so the old codes stay and codes past the new
    // size are cut), then the new count in bytes 0 and 1. A count above
    // kMaxMeetings is taken as kMaxMeetings, so that the count always
    // describes the content.
    static std::vector<uint8_t> Resized(const uint8_t* bytes, uint32_t size, uint32_t count);

    // Writes the low three bits of code as the code of meeting i. A meeting
    // not below the content's count changes nothing and gives false.
    static bool SetMeeting(std::vector<uint8_t>& content, uint32_t meeting, uint32_t code);
};
