// Conversions of column values into typed record fields, shared by every
// store routine: dates and times in the masks the file declared, amounts,
// numbers with defaults, yes/no words, the casing of names, phone numbers
// and the classifier of communication values. None of them throws; a date,
// time or amount that cannot be read is logged at Info.
#include <cstring>

#include "qvuniversalimport.h"
#include "ilog.h"
#include "xcurrency.h"
#include "xstringformat.h"

namespace {

// The first word: the text before the first blank (the whole text without one).
uint32_t FirstWordLength(XString const& value) { return value.CharPos(' '); }

// Lower-cases an e-mail address written in one case; a mixed-case one is kept.
void LowerUnlessMixed(XString& value)
{
    if (!XStringFormat::IsCased(value))
        value.ToLower();
}

}  // namespace

bool QVUniversalImport::ReadDate(XDate& date, XString const& value)
{
    if (date.FromString(DateFormat.Get(), value.Get()) && !date.IsNull())
        return true;
    date = XDate();
    // Empty dates and the placeholders some systems write ("1/1/1",
    // "--/--/----") are not worth a line.
    if (value.Length() > 0 && !value.ContainsOnly("1-/ "))
        Log->InfoF("%sDate value [%s] could not be translated to date using format %s", FileLocation(), value.Get(),
                   DateFormat.Get());
    return false;
}

bool QVUniversalImport::ReadTime(XTime& time, XString const& value)
{
    if (time.FromString(TimeFormat.Get(), value.Get()) && !time.IsNull())
        return true;
    time = XTime();
    if (value.Length() > 0)
        Log->InfoF("%sTime value [%s] could not be translated to time using format %s", FileLocation(), value.Get(),
                   TimeFormat.Get());
    return false;
}

bool QVUniversalImport::ReadDateTime(XDateTime& dateTime, XString const& value)
{
    dateTime.FromString(DateTimeFormat.Get(), value.Get());
    if (!dateTime.IsNull())
        return true;
    if (value.Length() > 0)
        Log->InfoF("%sDateTime value [%s] could not be translated to date/time using format %s", FileLocation(),
                   value.Get(), DateTimeFormat.Get());
    return false;
}

bool QVUniversalImport::ReadCurrency(XCurrency& amount, XString const& value)
{
    if (amount.FromString(value.Get()))
        return true;
    if (value.Length() > 0)
        Log->InfoF("%sCurrency value could not be translated: %s", FileLocation(), value.Get());
    return false;
}

uint32_t QVUniversalImport::ReadUInt32(XString const& value, uint32_t defaultValue) const
{
    if (value.Length() == 0 || !value.IsInteger())
        return defaultValue;
    // Read unsigned: a number past the 32-bit range stays at its largest value.
    uint64_t number = 0;
    for (char const* p = value.Get(); *p != '\0'; ++p) {
        number = number * 10 + static_cast<uint64_t>(*p - '0');
        if (number >= 0xFFFFFFFFu)
            return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(number);
}

float QVUniversalImport::ReadFloat(XString const& value, float defaultValue) const
{
    if (value.Length() == 0 || !value.IsReal())
        return defaultValue;
    return value.ToFloat();
}

bool QVUniversalImport::ValueIsTrue(XString const& value) const
{
    return std::strchr("Y1TAyta", *value.Get()) != nullptr;
}

bool QVUniversalImport::ValueIsFalse(XString const& value) const
{
    return std::strchr("N0FUnfu", *value.Get()) != nullptr;
}

XString QVUniversalImport::CaseAsProperName(XString const& value) const
{
    XString result(value);
    if (!XStringFormat::IsCased(result))
        XStringFormat::CaseAsProperName(result);
    return result;
}

XString QVUniversalImport::CaseAsProperNameRoman(XString const& value) const
{
    XString result(value);
    if (!XStringFormat::IsCased(result)) {
        XStringFormat::CaseAsProperName(result);
        XStringFormat::CaseRomanNumerals(result);
    }
    return result;
}

XString QVUniversalImport::CaseAsSuffix(XString const& value) const
{
    if (XStringFormat::IsRomanNumeral(value))
        return value;
    return CaseAsProperName(value);
}

XString QVUniversalImport::CaseAsProperNameMinLen(XString const& value, int32_t minLen) const
{
    if (static_cast<int64_t>(FirstWordLength(value)) >= minLen)
        return CaseAsProperName(value);
    return value;
}

XString QVUniversalImport::CaseAsProperNameMinLenRoman(XString const& value, int32_t minLen) const
{
    if (static_cast<int64_t>(FirstWordLength(value)) >= minLen)
        return CaseAsProperNameRoman(value);
    return value;
}

bool QVUniversalImport::InterpretPhoneNumber(XString& value) const
{
    value.ToUpper();

    // The extension: from the first digit after "EXT" (else after the first
    // X) to the end; the number is what stands before the marker.
    XString extension;
    char const* marker = value.StrStr("EXT");
    if (marker == nullptr)
        marker = value.StrChr('X');
    bool hadMarker = marker != nullptr;
    if (hadMarker) {
        uint32_t at = static_cast<uint32_t>(marker - value.Get());
        char const* digit = marker;
        while (*digit != '\0' && (*digit < '0' || *digit > '9'))
            ++digit;
        extension = digit;
        value = value.UpToPos(at);
        extension.Trim();
        value.Trim();
    }

    value.RemoveChars("+()[] -");
    if (hadMarker && value.Length() == 0)
        return true;
    if (value.Length() < 7 || !value.IsInteger())
        return false;

    if (value.ContainsOnly("0")) {
        value = "";
    } else if (value.Length() == 10) {
        value = XString("(") + value.UpToPos(3) + ") " + value.FromPosToPos(3, 6) + "-" + value.FromPosToEnd(6);
    } else if (value.Length() == 11) {
        value = value.UpToPos(1) + " (" + value.FromPosToPos(1, 4) + ") " + value.FromPosToPos(4, 7) + "-" +
                value.FromPosToEnd(7);
    } else if (value.Length() == 7) {
        value = value.UpToPos(3) + "-" + value.FromPosToEnd(3);
    } else {
        return false;
    }

    if (extension.Length() > 0)
        value += XString(" x") + extension;
    return true;
}

XString QVUniversalImport::CleanUpAndIdentifyComValue(XString const& value, uint32_t& valueType) const
{
    if (valueType == kValueTypePlain)
        return value;
    if (valueType == kValueTypeCurrency) {
        XCurrency amount;
        if (amount.FromString(value.Get()))
            return XString("$") + amount.ToString();
    }
    XString trimmed(value);
    trimmed.Trim();
    if (valueType == kValueTypeEMail) {
        LowerUnlessMixed(trimmed);
        return trimmed;
    }

    valueType = kValueTypeNone;
    bool hasAtSign = trimmed.StrChr('@') != nullptr;
    XString phone(trimmed);
    // An address whose X comes before any digit ("xavier@...") reads as a
    // bare extension marker, an empty number: it stays an address.
    if (InterpretPhoneNumber(phone) && !(hasAtSign && phone.Length() == 0)) {
        valueType = kValueTypePhone;
        return phone;
    }
    if (hasAtSign) {
        LowerUnlessMixed(trimmed);
        valueType = kValueTypeEMail;
    }
    return trimmed;
}
