/*
 * Packs 3-bit codes into a byte buffer and reads them back. Resized makes a buffer whose length
 * and count agree; SetMeeting and Meeting then find a code by the same bit arithmetic, and both
 * check the count and the real size, since a buffer may be shorter than its count claims.
 */
#include "qvdbattaggregate.h"

#include <algorithm>

uint32_t QVDBAttAggregate::ContentSize(uint32_t count)
{
    // 23 is the 16 count bits plus 7 to round up: 5 meetings give 38 / 8 = 4 bytes. The 64-bit
    // product cannot overflow.
    return static_cast<uint32_t>((3ull * count + 23) / 8);
}

uint32_t QVDBAttAggregate::MeetingCount(const uint8_t* bytes, uint32_t size)
{
    if (bytes == nullptr || size < 2)
        return 0;
    return (uint32_t(bytes[0]) << 8) | bytes[1];
}

uint32_t QVDBAttAggregate::Meeting(const uint8_t* bytes, uint32_t size, uint32_t meeting)
{
    if (meeting >= MeetingCount(bytes, size))
        return 0;
    uint64_t const bit = 16 + 3ull * meeting;
    uint64_t const byte = bit / 8;
    unsigned const shift = bit % 8;
    if (byte >= size)
        return 0;
    uint32_t word = bytes[byte];
    if (byte + 1 < size)
        word |= uint32_t(bytes[byte + 1]) << 8;
    return (word >> shift) & 7;
}

std::vector<uint8_t> QVDBAttAggregate::Resized(const uint8_t* bytes, uint32_t size, uint32_t count)
{
    count = std::min(count, kMaxMeetings);
    std::vector<uint8_t> content(ContentSize(count), 0);
    if (bytes != nullptr)
        std::copy(bytes, bytes + std::min<size_t>(size, content.size()), content.begin());
    // Written after the copy, which brought the old count along.
    content[0] = static_cast<uint8_t>(count >> 8);
    content[1] = static_cast<uint8_t>(count & 0xFF);
    return content;
}

bool QVDBAttAggregate::SetMeeting(std::vector<uint8_t>& content, uint32_t meeting, uint32_t code)
{
    uint32_t const size = static_cast<uint32_t>(content.size());
    if (meeting >= MeetingCount(content.data(), size))
        return false;
    uint64_t const bit = 16 + 3ull * meeting;
    uint64_t const byte = bit / 8;
    unsigned const shift = bit % 8;
    if (byte >= size)
        return false;
    // For meeting 2, bit 22 gives byte 2 and shift 6; the mask 0x1C0 leaves 0xC0 here and 0x01 for
    // the next byte.
    uint32_t const mask = 7u << shift;
    uint32_t const value = (code & 7u) << shift;
    content[byte] = static_cast<uint8_t>((content[byte] & ~mask) | (value & mask));
    if (byte + 1 < size) {
        uint32_t const highMask = mask >> 8;
        content[byte + 1] = static_cast<uint8_t>((content[byte + 1] & ~highMask) | (value >> 8));
    }
    return true;
}
