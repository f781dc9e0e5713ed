/*
 * Keeps the arguments as heap strings in one list, filled from argv or by splitting a text, and
 * answers every switch query by scanning that list from the front. The flag and folder queries go
 * through the same text query, so for each of them the first matching argument decides. The
 * destructor frees the strings.
 */
#include "xcommandline.h"

#include <cstring>

XCommandLine::XCommandLine(int count, char* const* arguments) : m_arguments(5, nullptr) {
    for (int i = 1; i < count; ++i) m_arguments.Append(new XString(arguments[i]));
}

XCommandLine::XCommandLine(XString const& text) : m_arguments(5, nullptr) { FromString(text); }

XCommandLine::~XCommandLine() { XString::DeleteArray(m_arguments); }

void XCommandLine::FromString(XString const& text) {
    char quote = 0;
    XString* current = nullptr;
    char const* p = text.Get();
    for (uint32_t i = 0; i < text.Length(); ++i) {
        char c = p[i];
        if (quote != 0 && c == quote) {
            quote = 0;
        } else if (quote == 0 && c == '"') {
            quote = '"';
        } else if (quote == 0 && c == ' ') {
            // Only ends the current argument; the next one is created when its first character
            // arrives. Runs of spaces and an empty pair of quotes therefore add nothing to the
            // list.
            current = nullptr;
        } else {
            if (current == nullptr) {
                current = new XString();
                m_arguments.Append(current);
            }
            *current += XString(c);
        }
    }
}

// The name is matched as a prefix, so "d" also finds "-debug", and a short name can hide behind an
// earlier, longer switch.
XString const* XCommandLine::FindMatch(char const* name) const {
    XVector::Iterator it(m_arguments);
    while (XString const* argument = static_cast<XString const*>(it.Next())) {
        // An empty argv entry has no switch character to skip.
        if (argument->Length() == 0) continue;
        if (argument->FromPosToEnd(1).StartsWithCI(name) == 0) return argument;
    }
    return nullptr;
}

bool XCommandLine::HasParam(char const* name) const { return FindMatch(name) != nullptr; }

XString XCommandLine::ParamValue(char const* name, XString const& defaultValue) const {
    XString const* argument = FindMatch(name);
    if (argument == nullptr) return defaultValue;
    // Skips the switch character and the name: for "-ofile" and "o" the value starts at position
    // 2.
    return argument->FromPosToEnd(1 + static_cast<uint32_t>(name != nullptr ? strlen(name) : 0));
}

XString XCommandLine::ParamValue(char const* name, char const* defaultValue) const {
    return ParamValue(name, XString(defaultValue));
}

bool XCommandLine::ParamValue(char const* name, bool defaultValue) const {
    XString value = ParamValue(name, XString());
    if (value.Length() == 0) return defaultValue;
    return !(value == "0");
}

XFileSpec XCommandLine::ParamFolder(char const* name, XFileSpec const& defaultFolder) const {
    XString value = ParamValue(name, XString(defaultFolder.Path()));
    XFileSpec folder;
    folder.Path(value.Get());
    if (!folder.IsNull()) folder.AppendFolderSeparator();
    return folder;
}

XString XCommandLine::ToString() const {
    XString text;
    XVector::Iterator it(m_arguments);
    while (XString const* argument = static_cast<XString const*>(it.Next())) {
        text += " -";
        text += *argument;
    }
    return text;
}
