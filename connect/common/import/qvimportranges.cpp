// Start/end ranges of a section line: a start and an end column (for
// example SecStartTermRef and SecEndTermRef) name the keys between them.
// Plain numbers count up (9 to 12), keys with a common prefix vary their
// last one or two characters (P08 to P12, or A1 to B3 as a grid of
// characters), and a range longer than its maximum is cut to its start.
#include <algorithm>
#include <cstdint>

#include "ilog.h"
#include "qvimportfield.h"
#include "qvuniversalimport.h"
#include "xstring.h"
#include "xstringlist.h"

namespace {

// The one or two characters a pattern varies; the second is 0 when absent.
struct Tail {
    int32_t first;
    int32_t second;
};

Tail TailOf(XString const& tail)
{
    // Characters compare signed, as everywhere in the importer.
    char const* text = tail.Get();
    return {static_cast<signed char>(text[0]), tail.Length() > 1 ? static_cast<signed char>(text[1]) : 0};
}

XString Chars(XString const& prefix, int32_t c1, int32_t c2)
{
    char text[3] = {static_cast<char>(c1), static_cast<char>(c2), '\0'};
    return prefix + XString(text);
}

}  // namespace

void QVUniversalImport::ReadStartEndParams(XStringList& keys, QVImportField* startField, QVImportField* endField,
                                           char const* label, uint32_t maxRange)
{
    XString start = startField->GetFullValue();
    if (start.Length() == 0)
        return;
    if (endField == nullptr) {
        keys.AddNew(start);
        return;
    }
    XString end = endField->GetFullValue();
    if (end.Length() == 0)
        end = start;

    // Import data sets the builder's limits; a range never yields more than
    // kMaxRangeKeys keys, so one line cannot ask for millions of records.
    maxRange = std::min(maxRange, kMaxRangeKeys);
    auto noteTooLong = [&](XString const& to) {
        Log->InfoF("%sRange between %s %s and %s is greater than maximum range %u, ignoring end.", FileLocation(),
                   label, start.Get(), to.Get(), maxRange);
    };

    bool const numbers = start.IsInteger() && end.IsInteger();
    if (numbers) {
        int64_t s = start.ToInteger();
        int64_t e = end.ToInteger();
        if (e < s) {
            Log->InfoF("%sStart %s %s is greater than end %s %s, ignoring end.", FileLocation(), label, start.Get(),
                       label, end.Get());
            end = start;
        } else if (e - s >= maxRange) {
            noteTooLong(end);
            end = start;
        }
    }

    uint32_t const added = keys.Count();
    uint32_t const length = start.Length();
    if (length == end.Length()) {
        // The longest common prefix that leaves at most two varying characters.
        int32_t n = static_cast<int32_t>(length) - 1;
        for (; n >= 0 && n >= static_cast<int32_t>(length) - 2; --n)
            if (start.StartsWith(end.UpToPos(static_cast<uint32_t>(n))) == 0)
                break;
        if (n >= 0 && n >= static_cast<int32_t>(length) - 2) {
            XString const prefix = end.UpToPos(static_cast<uint32_t>(n));
            XString const startTail = start.FromPosToEnd(static_cast<uint32_t>(n));
            XString endTail = end.FromPosToEnd(static_cast<uint32_t>(n));
            Tail from = TailOf(startTail);
            Tail to = TailOf(endTail);
            int64_t grid = int64_t(to.second - from.second + 1) * int64_t(to.first - from.first + 1);
            if (grid >= 1) {
                if (grid > maxRange) {
                    noteTooLong(end);
                    to = from;
                }
                for (int32_t c1 = from.first; c1 <= to.first; ++c1)
                    for (int32_t c2 = from.second; c2 <= to.second; ++c2)
                        keys.AddNew(Chars(prefix, c1, c2));
            } else if (startTail.IsInteger() && endTail.IsInteger()) {
                // At most two digits: 100 keys at the most.
                XString key;
                for (int32_t i = startTail.ToInteger(); i <= endTail.ToInteger(); ++i) {
                    key.PrintF(32, "%0*d", static_cast<int>(startTail.Length()), static_cast<int>(i));
                    keys.AddNew(prefix + key);
                }
            }
        }
    }

    if (keys.Count() != added)
        return;
    if (numbers) {
        XString key;
        for (int64_t i = start.ToInteger(); i <= end.ToInteger(); ++i) {
            key.PrintF(32, "%lld", static_cast<long long>(i));
            keys.AddNew(key);
        }
        return;
    }
    Log->WarningF("%sCould not translate %sStart/EndRef for %s and %s", FileLocation(), label, start.Get(), end.Get());
}
