/*
 * Tracks the current archive's number and byte total; a caller asks NeedsNewArchive, calls
 * StartArchive if so, then Add.
 */
#include "packedarchiveplan.h"

PackedArchivePlan::PackedArchivePlan(uint32_t bigFileThreshold, uint32_t archiveLimit)
    : m_bigFileThreshold(bigFileThreshold), m_archiveLimit(archiveLimit), m_bytes(0), m_archiveID(0), m_open(false)
{
}

void PackedArchivePlan::Reset()
{
    m_bytes = 0;
    m_archiveID = 0;
    m_open = false;
}

bool PackedArchivePlan::Defers(uint64_t size, bool deferFlag) const
{
    return deferFlag && size >= m_bigFileThreshold;
}

bool PackedArchivePlan::NeedsNewArchive(uint64_t size) const
{
    // With a limit of 100 and 90 bytes used, 10 more still fit, while 11 need a new archive.
    return !m_open || m_bytes + size > m_archiveLimit;
}

uint32_t PackedArchivePlan::StartArchive()
{
    ++m_archiveID;
    m_bytes = 0;
    m_open = true;
    return m_archiveID;
}

void PackedArchivePlan::Add(uint64_t size)
{
    m_bytes += size;
}

void PackedArchivePlan::CloseArchive()
{
    m_open = false;
}
