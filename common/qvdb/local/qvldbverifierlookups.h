// QVLDBVerifierLookups: what the schedule and attendance checks look up over
// and over while they write one report per person: the names and codes of
// periods and rotation days by record number, and the rotation day of a
// calendar date. Each record is read once per check; the tables must be open
// for reading while the lookups are used. A record number that names no
// record gives the empty text. Internal to the verifier's sources.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "xstring.h"

class QVDBCalendar;
class QVLDBSchoolDatabase;
class XDBTable;

namespace QVLDBVerifierText {

// Numbers in reports are written as the system's text type writes an
// unsigned 32-bit word: as a signed number, so none (0xFFFFFFFF) reads -1.
inline XString Number(uint32_t value) { return XString(static_cast<unsigned long>(value)); }
// The few values that the reports print as unsigned numbers.
inline XString Unsigned(uint32_t value) { return XString(static_cast<long long>(value)); }

} // namespace QVLDBVerifierText

class QVLDBVerifierLookups {
public:
    explicit QVLDBVerifierLookups(QVLDBSchoolDatabase* db);
    ~QVLDBVerifierLookups();
    QVLDBVerifierLookups(QVLDBVerifierLookups const&) = delete;
    QVLDBVerifierLookups& operator=(QVLDBVerifierLookups const&) = delete;

    // The calendar; a blank one (no dates, terms, days or periods) when the
    // record number names none.
    std::unique_ptr<QVDBCalendar> ReadCalendar(uint32_t idx) const;
    // Name and Code of a schedule parameter of the table (PERD, ROTD, TIMF).
    XString const& Name(XDBTable* table, uint32_t idx);
    XString const& Code(XDBTable* table, uint32_t idx);
    // The Code of the rotation day of calendar date calDateIdx.
    XString const& CalDateRotDayCode(uint32_t calDateIdx);

private:
    struct Texts {
        XDBTable* table;
        std::vector<XString> names;
        std::vector<XString> codes;
        std::vector<bool> read;
    };
    Texts* Load(XDBTable* table, uint32_t idx);

    QVLDBSchoolDatabase* m_SchoolDB;
    std::vector<std::unique_ptr<Texts>> m_Tables;
    std::vector<uint32_t> m_CalDateRotDays;
    std::vector<bool> m_CalDateRead;
    XString m_Empty;
};
