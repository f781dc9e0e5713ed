// Ordinals: every schedule parameter's position among the records of its
// owner (a calendar, a bell schedule or a tumble), and the owners' lists
// kept in that order. A calendar's list is renumbered only when it no longer
// matches the calendar's visible records, so stored Ordinals (and the order
// the handheld shows) stand across runs; bell times and tumble periods are
// renumbered at every run.
#include "qvldboptimtablebuilder.h"

#include <memory>
#include <vector>

#include "qvdbbell.h"
#include "qvdbbin.h"
#include "qvdbcalendar.h"
#include "qvdbperiod.h"
#include "qvdbschedparam.h"
#include "qvdbtumble.h"
#include "qvldbbuilderrecords.h"
#include "qvldbschooldatabase.h"
#include "xdbcustomfielddef.h"
#include "xstrutil.h"

using QVLDBBuilderRecords::Number;
using QVLDBBuilderRecords::ReadOwned;
using QVLDBBuilderRecords::Records;
using QVLDBBuilderRecords::SortStable;

namespace {

// The cast is unchecked: the record must come from a schedule parameter table.
QVDBSchedParam* Param(std::unique_ptr<XDBRecord> const& record) { return static_cast<QVDBSchedParam*>(record.get()); }

// How many of the records have both values of a range.
enum class Ranges { None, Some, All };

// Tells the callers whether ordering by time is possible. Two of three records with both times
// give Some; a record with only a start time does not count.
template <class Rec>
Ranges RangesOf(Records const& records)
{
    size_t withBoth = 0;
    for (auto const& record : records) {
        auto const* r = static_cast<Rec const*>(record.get());
        if (r->GetUInt32(Rec::kStartTime) != QVDB_NONE && r->GetUInt32(Rec::kEndTime) != QVDB_NONE)
            ++withBoth;
    }
    // An empty list gives All, since 0 equals its size. The renumbering that follows then has no
    // records to work on.
    if (withBoth == records.size())
        return Ranges::All;
    return withBoth ? Ranges::Some : Ranges::None;
}

// Bins carry dates where the others carry times, hence a version with other fields. The counting
// rule is the same and should be kept in step with the template.
template <>
Ranges RangesOf<QVDBBin>(Records const& records)
{
    size_t withBoth = 0;
    for (auto const& record : records) {
        auto const* bin = static_cast<QVDBBin const*>(record.get());
        if (bin->GetUInt32(QVDBBin::kStartDate) != QVDB_NONE && bin->GetUInt32(QVDBBin::kEndDate) != QVDB_NONE)
            ++withBoth;
    }
    if (withBoth == records.size())
        return Ranges::All;
    return withBoth ? Ranges::Some : Ranges::None;
}

} // namespace

// Reads by owner in this code go through here, so that a tumble period table is never asked for an
// index it keeps under another name.
XDBIndex* QVLDBOptimTableBuilder::OwnerIndex(QVDBSchedParamTable* table) const
{
    // Tumble periods keep their owner-and-key lookup under another name.
    if (table == m_SchoolDB->m_TUMP)
        return m_SchoolDB->m_TUMP->Index(QVDBTumblePeriodTable::Idx::ADMK);
    return table->Index(QVDBSchedParamTable::Idx::OADM);
}

// Sorts all records of one owner, hidden ones included, and numbers them from 0. Since hidden
// records take numbers as well, the visible ones may show gaps. The caller supplies two comparers
// and the keys decide which is used.
void QVLDBOptimTableBuilder::RecalcOrdinals(uint32_t ownerIdx, QVDBSchedParamTable* table,
                                            int (*numericCompare)(void const*, void const*),
                                            int (*alphaCompare)(void const*, void const*))
{
    Records records = ReadOwned(table, OwnerIndex(table), ownerIdx, false);
    // Sets the order for ties: the next sort is stable, so records its comparer finds equal stay
    // in record index order and the numbering is repeatable.
    SortStable(records, XDBRecord::CompareIdx);
    // One record whose key and code both hold more than digits makes the
    // owner's keys alphabetic.
    bool alphabetic = false;
    for (auto const& record : records) {
        // Digits in either key or code are enough to keep numeric order. Key "A1" with code "2"
        // does not switch; key "A1" with code "B" switches the whole owner.
        if (!XStrAllNumeric(Param(record)->GetAdminKey()) && !XStrAllNumeric(Param(record)->GetCode())) {
            alphabetic = true;
            break;
        }
    }
    SortStable(records, alphabetic ? alphaCompare : numericCompare);
    uint32_t ordinal = 0;
    for (auto const& record : records) {
        // The new number is stored at once, because ReadByOrdinal later reads the records from the
        // table again.
        Param(record)->PutOrdinal(ordinal++);
        table->Put(record.get());
    }
}

// Orders by start time only if all bell times of the schedule have a full range, since a missing
// time cannot be placed among the others. With none the fallback is silent; with some it is
// logged.
void QVLDBOptimTableBuilder::RecalcBellTimeOrdinals(uint32_t bellIdx, QVDBBellTimeTable* table)
{
    Ranges const ranges = RangesOf<QVDBBellTime>(ReadOwned(table, OwnerIndex(table), bellIdx, false));
    if (ranges == Ranges::All) {
        RecalcOrdinals(bellIdx, table, QVDBBellTime::CompareStartTimeRangeOrderNumericAdminKey,
                       QVDBBellTime::CompareStartTimeRangeOrderAdminKey);
        return;
    }
    if (ranges == Ranges::Some)
        LogInfo(XString("Bell Times for Bell Schedule ") + Number(bellIdx) +
                " had only some time ranges defined, ordering by Order and Key only.");
    RecalcOrdinals(bellIdx, table, QVDBSchedParam::CompareOrderNumericAdminKey, QVDBSchedParam::CompareOrderAdminKey);
}

// The same choice as for bell times, made on date ranges. The owner is a calendar, so the message
// gives its name and not an index.
void QVLDBOptimTableBuilder::RecalcBinOrdinals(uint32_t calIdx, QVDBBinTable* table)
{
    Ranges const ranges = RangesOf<QVDBBin>(ReadOwned(table, OwnerIndex(table), calIdx, false));
    if (ranges == Ranges::All) {
        RecalcOrdinals(calIdx, table, QVDBBin::CompareStartDateRangeOrderNumericCodeAdminKey,
                       QVDBBin::CompareStartDateRangeOrderCodeAdminKey);
        return;
    }
    if (ranges == Ranges::Some)
        LogInfo(XString("Bins for ") + GetCalendarName(calIdx) +
                " had only some date ranges defined, ordering by Order and Key only.");
    RecalcOrdinals(calIdx, table, QVDBSchedParam::CompareOrderNumericCodeAdminKey,
                   QVDBSchedParam::CompareOrderCodeAdminKey);
}

// Differs from bins in the fallback as well: periods without full time ranges use comparers of
// their own, not the shared ones.
void QVLDBOptimTableBuilder::RecalcPeriodOrdinals(uint32_t calIdx, QVDBPeriodTable* table)
{
    Ranges const ranges = RangesOf<QVDBPeriod>(ReadOwned(table, OwnerIndex(table), calIdx, false));
    if (ranges == Ranges::All) {
        RecalcOrdinals(calIdx, table, QVDBPeriod::CompareStartTimeRangeOrderNumericCodeAdminKey,
                       QVDBPeriod::CompareStartTimeRangeOrderCodeAdminKey);
        return;
    }
    if (ranges == Ranges::Some)
        LogInfo(XString("Periods for ") + GetCalendarName(calIdx) +
                " had only some time ranges defined, ordering by Order and Key only.");
    RecalcOrdinals(calIdx, table, QVDBPeriod::CompareIsAfterOrderNumericCodeAdminKey,
                   QVDBPeriod::CompareIsAfterOrderCodeAdminKey);
}

// Returns hidden records too, so callers that list only visible ones must filter. It sorts by the
// stored Ordinals and therefore has to follow any renumbering.
Records QVLDBOptimTableBuilder::ReadByOrdinal(QVDBSchedParamTable* table, uint32_t ownerIdx) const
{
    Records records = ReadOwned(table, OwnerIndex(table), ownerIdx, false);
    SortStable(records, QVDBSchedParam::CompareOrdinal);
    return records;
}

// Renumbers first, then rebuilds each bell schedule's list of start and end times from the
// numbered records. The loop index is the record index that owns the times, so an unreadable
// schedule is skipped without shifting the rest.
void QVLDBOptimTableBuilder::RecalcBellScheduleOrdinals()
{
    QVDBBellTable* bells = m_SchoolDB->m_BELL;
    QVDBBellTimeTable* times = m_SchoolDB->m_BELT;
    uint32_t const count = bells->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<QVDBBell> bell(bells->Get(i));
        if (!bell)
            continue;
        RecalcBellTimeOrdinals(i, times);
        QVDBBellTimeArray& list = bell->GetBellTimes();
        list.RemoveAll();
        for (auto const& record : ReadByOrdinal(times, i)) {
            auto const* time = static_cast<QVDBBellTime const*>(record.get());
            list.Add(time->GetUInt32(QVDBBellTime::kStartTime), time->GetUInt32(QVDBBellTime::kEndTime));
        }
        // Written only if the rebuilt record differs from the stored one; the list is emptied and
        // refilled at every run.
        bells->PutIfRawDifferent(bell.get());
    }
}

// Works like the bell schedules, with every tumble renumbered by Order and key.
void QVLDBOptimTableBuilder::RecalcTumbleOrdinals()
{
    QVDBTumbleTable* tumbles = m_SchoolDB->m_TUMB;
    QVDBTumblePeriodTable* periods = m_SchoolDB->m_TUMP;
    uint32_t const count = tumbles->Count();
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<QVDBTumble> tumble(tumbles->Get(i));
        if (!tumble)
            continue;
        RecalcOrdinals(i, periods, QVDBSchedParam::CompareOrderNumericAdminKey, QVDBSchedParam::CompareOrderAdminKey);
        QVDBOrderedUInt32Array& list = tumble->GetPeriods();
        list.RemoveAll();
        // The list takes the index of the period each record points to, not the index of the
        // tumble period record itself.
        for (auto const& record : ReadByOrdinal(periods, i))
            list.Add(static_cast<QVDBTumblePeriod const*>(record.get())->GetPerIdx());
        tumbles->PutIfRawDifferent(tumble.get());
    }
}

// Decides whether a calendar's records need new Ordinals and returns the calendar's index. With 7
// visible records and a list of 6 it renumbers; with equal counts the stored numbers stand.
// Callers must pass the length from before they empty the list.
uint32_t QVLDBOptimTableBuilder::PrepareCalendarList(QVDBCalendar const* calendar, QVDBSchedParamTable* table,
                                                      uint32_t listCount, Renumber renumber)
{
    uint32_t calIdx = calendar->GetRecordIdx();
    uint32_t const count = CountVisibleSchedParamRecords(OwnerIndex(table), calIdx);
    // The flag forces renumbering whatever the counts say, for every calendar handled while it is
    // set.
    if (count != listCount || m_HasSchedParamWithoutOrdinal)
        (this->*renumber)(calIdx, table);
    return calIdx;
}

// This and the two methods below share one signature so that PrepareCalendarList can call any of
// them through a member pointer.
void QVLDBOptimTableBuilder::RenumberByOrderAndKey(uint32_t calIdx, QVDBSchedParamTable* table)
{
    RecalcOrdinals(calIdx, table, QVDBSchedParam::CompareOrderNumericAdminKey, QVDBSchedParam::CompareOrderAdminKey);
}

// The cast relies on the caller pairing this method with the period table.
void QVLDBOptimTableBuilder::RenumberPeriods(uint32_t calIdx, QVDBSchedParamTable* table)
{
    RecalcPeriodOrdinals(calIdx, static_cast<QVDBPeriodTable*>(table));
}

// As with periods, this must be paired with the bin table.
void QVLDBOptimTableBuilder::RenumberBins(uint32_t calIdx, QVDBSchedParamTable* table)
{
    RecalcBinOrdinals(calIdx, static_cast<QVDBBinTable*>(table));
}

void QVLDBOptimTableBuilder::RecalcCalendarList(QVDBCalendar* calendar, QVDBSchedParamTable* table,
                                                QVDBOrderedUInt32Array& list, Renumber renumber)
{
    // The list's count is passed before RemoveAll; emptied first, the list would look out of date
    // whenever the calendar has visible records.
    uint32_t const calIdx = PrepareCalendarList(calendar, table, list.Count(), renumber);
    list.RemoveAll();
    for (auto const& record : ReadByOrdinal(table, calIdx))
        list.Add(record->GetRecordIdx());
}

void QVLDBOptimTableBuilder::RecalcCalendarPeriods(QVDBCalendar* calendar)
{
    RecalcCalendarList(calendar, m_SchoolDB->m_PERD, calendar->GetPeriods(), &QVLDBOptimTableBuilder::RenumberPeriods);
}

// Does for bins what RecalcCalendarList does for other parameters, and also drops unusable grade
// definitions from visible bins and totals the rest. The total goes into the calendar record,
// which the caller has to store.
void QVLDBOptimTableBuilder::RecalcCalendarBins(QVDBCalendar* calendar)
{
    QVDBBinTable* bins = m_SchoolDB->m_BINS;
    uint32_t const calIdx = PrepareCalendarList(calendar, bins, calendar->GetBins().Count(),
                                                &QVLDBOptimTableBuilder::RenumberBins);
    QVDBOrderedUInt32Array& list = calendar->GetBins();
    list.RemoveAll();

    // Whether each grade definition can be read and is visible, read once.
    XDBCustomFieldDefTable* defs = m_SchoolDB->m_GDEF;
    XDBTableSafeOpenInfo info;
    defs->SafeOpenRead(info);
    // One entry per definition: -1 not looked at yet, 0 unusable, 1 usable. The type is signed
    // char because plain char may be unsigned, and the test for a negative value would then never
    // hold.
    std::vector<signed char> usable(defs->Count(), -1);
    auto isUsable = [&](uint32_t defIdx) {
        // Indexes past the table, the "none" value among them, are refused before they can reach
        // the vector.
        if (defIdx >= usable.size())
            return false;
        if (usable[defIdx] < 0) {
            std::unique_ptr<XDBRecord> def(defs->Get(defIdx));
            usable[defIdx] = def && def->IsVisible() ? 1 : 0;
        }
        return usable[defIdx] == 1;
    };

    uint32_t total = 0;
    // Read only after the renumbering: these copies are put back below, and older ones would
    // overwrite the new Ordinals.
    Records records = ReadByOrdinal(bins, calIdx);
    for (auto const& record : records) {
        auto* bin = static_cast<QVDBBin*>(record.get());
        // Hidden bins are neither listed nor counted, and keep their
        // grade definitions.
        if (!bin->IsVisible())
            continue;
        XDBUInt32Array& gradeDefs = bin->GetGradeDefs();
        // Goes from the end because Remove moves later entries down. Removing entry 1 of three
        // leaves entry 0, the next one to look at, where it was. An empty list ends the loop at
        // once, without the unsigned index being used.
        for (uint32_t i = gradeDefs.Count(); i-- > 0;)
            if (!isUsable(gradeDefs.Get(i)))
                gradeDefs.Remove(i);
        list.Add(bin->GetRecordIdx());
        // Added after the removal, so the total covers usable definitions only.
        total += gradeDefs.Count();
    }
    defs->SafeClose(info);
    calendar->PutBinGradeDefCount(total);
    // Hidden bins pass through here too, but nothing in them was changed above.
    for (auto const& record : records)
        bins->PutIfRawDifferent(record.get());
}
