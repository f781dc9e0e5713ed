/*
 * Converts one user's card options to and from XML attributes and writes them as a text dump. A
 * single table pairs each switch's name with its field and initial value; the constructor, reader,
 * writer and dump all loop over it, so a row added to QV_CARD_UPDATE_SWITCHES reaches all four.
 * The file methods wrap the element methods in a root element.
 */
#include "qvcardupdateprefs.h"
#include "qvsettingsfile.h"

#include "xfile.h"
#include "xxmlfile.h"

namespace {

char const* const kElement = "QVCardUpdatePrefs";
char const* const kFileRoot = "QVCardUpdatePrefsFile";

struct Switch {
    char const* name;
    bool QVCardUpdatePrefs::*field;
    bool initial;
};

// A row such as X(IncludeStudBus, true) becomes {"IncludeStudBus",
// &QVCardUpdatePrefs::IncludeStudBus, true}. The field name is thus also the stored attribute
// name: after a rename, the attribute in existing files is skipped as unknown.
Switch const kSwitches[] = {
#define QV_CARD_UPDATE_SWITCH_ROW(name, initial) {#name, &QVCardUpdatePrefs::name, initial},
    QV_CARD_UPDATE_SWITCHES(QV_CARD_UPDATE_SWITCH_ROW)
#undef QV_CARD_UPDATE_SWITCH_ROW
};

// A card ID is a decimal number of at most 32 bits; anything else ("12a",
// "", a value past 4294967295) is not taken.
bool ParseCardID(XString const& text, uint32_t& id)
{
    if (text.Length() == 0 || !text.IsInteger())
        return false;
    uint64_t value = 0;
    for (char const* p = text.Get(); *p; ++p) {
        // A minus sign could not slip through here: '-' minus '0' is -3, which wraps to a huge
        // unsigned value and fails the limit below.
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        // Checked after each digit, so value stays below 2^32 before the next multiplication and
        // cannot overflow 64 bits. For "4294967296" the first nine digits give 429496729, and the
        // tenth exceeds the limit.
        if (value > 0xFFFFFFFFu)
            return false;
    }
    id = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

QVCardUpdatePrefs::QVCardUpdatePrefs() : CardID(0)
{
    // The switches have no initialisers of their own and would be indeterminate without this loop.
    for (Switch const& s : kSwitches)
        this->*s.field = s.initial;
}

QVCardUpdatePrefs::QVCardUpdatePrefs(QVCardUpdatePrefs const& other) = default;
QVCardUpdatePrefs& QVCardUpdatePrefs::operator=(QVCardUpdatePrefs const& other) = default;
QVCardUpdatePrefs::~QVCardUpdatePrefs() = default;

void QVCardUpdatePrefs::FromXMLFile(XXMLFile& xml)
{
    XString name;
    XString value;
    while (xml.ReadElementAttribute(name, value)) {
        if (name == "Password") {
            Password = value;
        } else if (name == "Destination") {
            Destination = XXMLFile::DecodeChars(value);
        } else if (name == "CardID") {
            // The result can be ignored, because a rejected text leaves CardID untouched.
            ParseCardID(value, CardID);
        } else {
            for (Switch const& s : kSwitches) {
                if (name == s.name) {
                    this->*s.field = value == "1";
                    break;
                }
            }
        }
    }
}

void QVCardUpdatePrefs::ToXMLFile(XXMLFile& xml) const
{
    xml.WriteElementStart(XString(kElement));
    xml.WriteElementAttribute(XString("Destination"), XXMLFile::EncodeChars(Destination));
    for (Switch const& s : kSwitches)
        xml.WriteElementAttribute(XString(s.name), XString(this->*s.field ? "1" : "0"));
    // Widening to long long keeps IDs above 2147483647 positive.
    xml.WriteElementAttribute(XString("CardID"), XString(static_cast<long long>(CardID)));
    xml.WriteElementDeclarationEnd(true);
}

void QVCardUpdatePrefs::LoadFromFile(XFileSpec const& file)
{
    if (!file.Exists())
        return;
    XXMLFile xml;
    if (!xml.ReadFile(file, XString(kFileRoot)))
        return;
    XString name;
    while (xml.ReadElement(name)) {
        if (name == kElement)
            FromXMLFile(xml);
        // Called for foreign elements as well, so that the reader moves on to the next one.
        xml.EndElementRead();
    }
    xml.EndFileRead();
}

void QVCardUpdatePrefs::SaveToFile(XFileSpec const& file) const
{
    XXMLFile xml;
    xml.WriteFile(file, XString(kFileRoot), false);
    ToXMLFile(xml);
    xml.EndFileWrite(XString(kFileRoot));
}

void QVCardUpdatePrefs::ToFile(XFile& file) const
{
    auto line = [&file](char const* name, char const* value) { QVSettingsFile::DumpLine(file, name, XString(value)); };
    line("Destination", Destination.Get());
    for (Switch const& s : kSwitches)
        line(s.name, this->*s.field ? "1" : "0");
    // The temporary XString lives until the call returns, so the pointer from Get() stays valid
    // throughout.
    line("CardID", XString(static_cast<long long>(CardID)).Get());
}
