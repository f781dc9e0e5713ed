/*
 * Reads, writes and searches the list of user accounts. Loading walks the file's elements in one
 * flat loop: a user element makes a new current user, and the card options element that follows is
 * handed to that user's CardPrefs. The lookups and in-use checks go through FindUser, and the
 * unique ID and name are found by trying candidates against those checks. The list owns its users,
 * so pointers from a lookup end with DeleteAll, which LoadFromFile also calls.
 */
#include "qvuser.h"
#include "qvsettingsfile.h"

#include <memory>

#include "xfile.h"
#include "xstringencoder.h"
#include "xvector.h"
#include "xxmlfile.h"

namespace {

char const* const kRoot = "QVUserFile";
char const* const kElement = "QVUser";
char const* const kCardPrefsElement = "QVCardUpdatePrefs";

QVUser const* User(void const* p) { return static_cast<QVUser const*>(p); }

// The first user of the list, other than the excepted one, that the test
// accepts.
template <class Test>
QVUser* FindUser(XVector const& list, QVUser const* excepted, Test test)
{
    for (uint32_t i = 0; i < list.Count(); ++i) {
        QVUser* user = static_cast<QVUser*>(list.Get(i));
        // The excepted user is told apart by address, not by ID, so it must be the list's own
        // object; a copy would still match.
        if (user != excepted && test(*user))
            return user;
    }
    return nullptr;
}

}  // namespace

QVUser::QVUser() = default;
QVUser::QVUser(QVUser const& other) = default;
QVUser& QVUser::operator=(QVUser const& other) = default;
QVUser::~QVUser() = default;

void QVUser::LoadFromFile(XVector& list, XFileSpec const& file)
{
    // Emptied before the file is looked at, so that a missing file or a wrong root leaves no old
    // users.
    DeleteAll(list);
    if (!file.Exists())
        return;
    XXMLFile xml;
    if (!xml.ReadFile(file, XString(kRoot)))
        return;
    // The user the following card options belong to; a dropped duplicate
    // stays current so that its options are dropped with it.
    QVUser* current = nullptr;
    // Owns the latest duplicate; without it, current would point to a freed user when the card
    // options arrive.
    std::unique_ptr<QVUser> dropped;
    XString name;
    while (xml.ReadElement(name)) {
        if (name == kElement) {
            std::unique_ptr<QVUser> user(new QVUser);
            user->FromXMLFile(xml);
            current = user.get();
            if (FindByID(list, user->ID) == nullptr) {
                // Appended before the release, so that the user is still freed if Append throws.
                list.Append(user.get());
                user.release();
            } else {
                dropped = std::move(user);
            }
        } else if (name == kCardPrefsElement && current != nullptr) {
            current->CardPrefs.FromXMLFile(xml);
        }
        xml.EndElementRead();
    }
    xml.EndFileRead();
}

void QVUser::SaveToFile(XVector const& list, XFileSpec const& file)
{
    XXMLFile xml;
    xml.WriteFile(file, XString(kRoot), false);
    for (uint32_t i = 0; i < list.Count(); ++i)
        User(list.Get(i))->ToXMLFile(xml);
    xml.EndFileWrite(XString(kRoot));
}

void QVUser::DeleteAll(XVector& list)
{
    for (uint32_t i = 0; i < list.Count(); ++i)
        delete static_cast<QVUser*>(list.Get(i));
    list.RemoveAll();
}

QVUser* QVUser::FindByID(XVector const& list, XString const& id)
{
    return FindUser(list, nullptr, [&id](QVUser const& user) { return user.ID == id; });
}

QVUser* QVUser::FindByNameAndID(XVector const& list, XString const& name, XString const& id)
{
    // A throwaway user as key lets the search use CompareNameAndID: name without regard to case,
    // ID exact.
    QVUser key;
    key.Name = name;
    key.ID = id;
    return FindUser(list, nullptr, [&key](QVUser const& user) { return CompareNameAndID(&user, &key) == 0; });
}

bool QVUser::IDInUse(XVector const& list, XString const& id, QVUser const* excepted)
{
    return FindUser(list, excepted, [&id](QVUser const& user) { return user.ID == id; }) != nullptr;
}

bool QVUser::NameInUse(XVector const& list, XString const& name, QVUser const* excepted)
{
    return FindUser(list, excepted, [&name](QVUser const& user) { return user.Name.CompareCI(name) == 0; }) !=
           nullptr;
}

XString QVUser::GetUniqueID(XVector const& list)
{
    // Ends after at most Count() + 1 tries. With IDs 1 and 3 in use it gives 2.
    for (int32_t n = 1;; ++n) {
        XString id(n);
        if (!IDInUse(list, id, nullptr))
            return id;
    }
}

XString QVUser::GetUniqueName(XVector const& list)
{
    XString name("User");
    // "User" and "user 2" in use give "User 3", since NameInUse ignores case.
    for (int32_t n = 2; NameInUse(list, name, nullptr); ++n)
        name = XString("User ") + XString(n);
    return name;
}

int QVUser::CompareID(void const* a, void const* b) { return User(a)->ID.Compare(User(b)->ID); }

int QVUser::CompareName(void const* a, void const* b) { return User(a)->Name.CompareCI(User(b)->Name); }

int QVUser::CompareNameAndID(void const* a, void const* b)
{
    int const byName = CompareName(a, b);
    return byName != 0 ? byName : CompareID(a, b);
}

void QVUser::FromXMLFile(XXMLFile& xml)
{
    // Cleared first because the loop below sets just the attributes it meets. CardPrefs is left
    // alone; LoadFromFile fills it from its own element.
    ID = XString();
    Name = XString();
    Password = XString();
    XString name;
    XString value;
    // The password is undone in the reverse order of ToXMLFile: character references first, then
    // the encoder.
    while (xml.ReadElementAttribute(name, value)) {
        if (name == "ID")
            ID = XXMLFile::DecodeChars(value);
        else if (name == "Name")
            Name = XXMLFile::DecodeChars(value);
        else if (name == "Password")
            Password = XStringEncoder::Decode(XXMLFile::DecodeChars(value));
    }
}

void QVUser::ToXMLFile(XXMLFile& xml) const
{
    xml.WriteElementStart(XString(kElement));
    xml.WriteElementAttribute(XString("ID"), XXMLFile::EncodeChars(ID));
    xml.WriteElementAttribute(XString("Name"), XXMLFile::EncodeChars(Name));
    xml.WriteElementAttribute(XString("Password"), XXMLFile::EncodeChars(XStringEncoder::Encode(Password)));
    // false leaves the element open, so the card options land inside it before the end tag.
    xml.WriteElementDeclarationEnd(false);
    CardPrefs.ToXMLFile(xml);
    xml.WriteElementEnd(XString(kElement));
}

void QVUser::ToFile(XFile& file) const
{
    auto line = [&file](char const* name, char const* value) { QVSettingsFile::DumpLine(file, name, XString(value)); };
    line("ID", ID.Get());
    line("Name", Name.Get());
    // The mask is fixed, so it shows neither the password's length nor whether there is one.
    line("Password", "****");
}
