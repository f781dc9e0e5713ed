/*
 * Writes and reads line-based XML through an owned XTextFile, whose position is what carries over
 * between calls. A writer calls WriteFile, then the element methods, then EndFileWrite, and must
 * balance the tags itself, since no stack of open elements is kept. A reader calls ReadFile, then
 * for each element ReadElement, the attribute or content methods and EndElementRead, and finally
 * EndFileRead. The static methods turn markup characters and line breaks into forms that fit on
 * one line.
 */
#include "xxmlfile.h"

#include "xtextfile.h"

namespace {

char const* const kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

}  // namespace

XXMLFile::XXMLFile() : m_file(new XTextFile(' ', XString("\""), XString("\""), XString(), 0)) {}

XXMLFile::~XXMLFile() {
    // An exception that leaves a destructor ends the program, so a failing Close is swallowed and
    // the delete still runs.
    try {
        m_file->Close();
    } catch (...) {
    }
    delete m_file;
}

void XXMLFile::WriteFile(XFileSpec const& spec, XString const& root, bool declaration, char const* nameSpace,
                         char const* schemaLocation) {
    m_file->Open(spec, 2, false);
    if (declaration) m_file->WriteString("<?xml version=\"1.0\"?>\r\n\r\n");
    WriteElementStart(root);
    if (nameSpace != nullptr && nameSpace[0] != 0) WriteElementAttribute(XString("xmlns"), XString(nameSpace));
    // The xsi prefix must be declared for xsi:schemaLocation to be valid, so the two attributes
    // are written together or not at all.
    if (schemaLocation != nullptr && schemaLocation[0] != 0) {
        WriteElementAttribute(XString("xmlns:xsi"), XString(kSchemaInstance));
        WriteElementAttribute(XString("xsi:schemaLocation"), XString(schemaLocation));
    }
    WriteElementDeclarationEnd(false);
}

// Leaves the tag open for attributes. Either WriteElementDeclarationEnd or WriteElementString
// closes it, not both, as each writes its own ">".
void XXMLFile::WriteElementStart(XString const& name) {
    m_file->WriteString("<");
    m_file->WriteString(name);
}

void XXMLFile::WriteElementAttribute(XString const& name, XString const& value) {
    m_file->WriteString(" ");
    m_file->WriteString(name);
    m_file->WriteString("=\"");
    m_file->WriteString(value);
    m_file->WriteString("\"");
}

void XXMLFile::WriteElementDeclarationEnd(bool empty) { m_file->WriteString(empty ? "/>\r\n" : ">\r\n"); }

void XXMLFile::WriteElementString(XString const& text) {
    m_file->WriteString(">");
    m_file->WriteString(text);
}

void XXMLFile::WriteElementEnd(XString const& name) {
    m_file->WriteString("</");
    m_file->WriteString(name);
    m_file->WriteString(">\r\n");
}

void XXMLFile::WriteSimpleElement(XString const& name, XString const& text) {
    WriteElementStart(name);
    WriteElementString(text);
    WriteElementEnd(name);
}

void XXMLFile::EndFileWrite(XString const& root) {
    WriteElementEnd(root);
    m_file->Close();
}

bool XXMLFile::ReadFile(XFileSpec const& spec, XString const& root) {
    m_file->OpenRead(spec);
    if (root.Length() == 0) return true;
    XString name;
    bool found = ReadElement(name) && name == root;
    // Skips the rest of the root's line, so that the next ReadElement starts at the first child.
    EndElementRead();
    return found;
}

// Drops the text before "<" and passes over lines with a declaration or a closing tag, so the
// caller isn't told where a parent element ends. Returns false when no further "<" is found.
bool XXMLFile::ReadElement(XString& name) {
    for (;;) {
        XString before;
        char endedBy = 0;
        if (!m_file->ReadTextChunk("<", before, endedBy, 0) || endedBy != '<') return false;
        if (m_file->IsEOF()) return false;
        char next = m_file->PeekChar();
        if (next == '?' || next == '/') {
            EndElementRead();
            continue;
        }
        return m_file->ReadTextChunk(" >", name, endedBy, 0);
    }
}

bool XXMLFile::ReadElementAttribute(XString& name, XString& value) {
    if (m_file->IsEOF()) return false;
    char next = m_file->PeekChar();
    if (next == '/' || next == '>') return false;
    char endedBy = 0;
    bool found = m_file->ReadTextChunk("=", name, endedBy, 0);
    return m_file->ReadTextChunk(" />", value, endedBy, 0) && found;
}

XString XXMLFile::ReadCurrentElementContent() {
    XString content;
    char endedBy = 0;
    m_file->ReadTextChunk("<", content, endedBy, 0);
    return content;
}

void XXMLFile::EndElementRead() {
    m_file->SkipToNextLine();
    m_file->SkipEmptyLines();
}

void XXMLFile::EndFileRead() { m_file->Close(); }

XFileSpec XXMLFile::Spec() const { return m_file->Spec(); }

namespace {

// Characters and their references. "&" comes first: encoding replaces it
// before the others bring in new ones, and decoding (in reverse order)
// replaces "&amp;" last so that "&amp;lt;" stays "&lt;".
char const* const kCharRefs[][2] = {
    {"&", "&amp;"}, {"\r", "&cr;"}, {"\n", "&lf;"}, {"\"", "&quot;"}, {"'", "&apos;"}, {"<", "&lt;"}, {">", "&gt;"},
};

}  // namespace

// &cr; and &lf; are not among XML's five predefined entities, so text that holds them needs
// DecodeChars to come back.
XString XXMLFile::EncodeChars(XString const& text) {
    XString out(text);
    for (auto const& ref : kCharRefs) out.ReplaceStr(XString(ref[0]), XString(ref[1]));
    return out;
}

XString XXMLFile::DecodeChars(XString const& text) {
    XString out(text);
    for (size_t i = sizeof kCharRefs / sizeof kCharRefs[0]; i-- > 0;)
        out.ReplaceStr(XString(kCharRefs[i][1]), XString(kCharRefs[i][0]));
    return out;
}

void XXMLFile::EncodeCRLFs(XString& text, char marker) {
    // With "|" as marker, "a\r\nb" and "a\rb" both become "a|b": CR counts as a break only when
    // the text has no LF.
    if (text.StrChr('\n') != nullptr) {
        text.ReplaceChar('\n', marker);
        text.RemoveChars(XString("\r"));
    } else {
        text.ReplaceChar('\r', marker);
    }
}

// Each marker becomes a line break, so the marker has to be a character that the text doesn't use
// itself.
void XXMLFile::DecodeCRLFs(XString& text, char marker) { text.ReplaceChar(marker, XString("\r\n")); }
