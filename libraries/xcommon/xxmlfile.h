#pragma once
// XXMLFile: the small line-oriented XML writer and reader of the settings,
// catalogue, manifest and schema files. The writer puts one element per line,
// each line ended by CR LF, without indentation; the reader understands
// exactly that layout. It is no general XML parser, and escaping is the
// caller's job (EncodeChars before writing, DecodeChars after reading).
// The XML file owns its text file; returned strings belong to the caller.

#include "xfilespec.h"
#include "xstring.h"

class XTextFile;

class XXMLFile {
public:
    XXMLFile();
    ~XXMLFile();

    // Writing.
    // Creates or truncates the file and writes the optional declaration and
    // the root's opening tag (with the namespace and schema location when given).
    void WriteFile(XFileSpec const& spec, XString const& root, bool declaration,
                   char const* nameSpace = nullptr, char const* schemaLocation = nullptr);
    void WriteElementStart(XString const& name);
    void WriteElementAttribute(XString const& name, XString const& value);
    void WriteElementDeclarationEnd(bool empty);
    void WriteElementString(XString const& text);
    void WriteElementEnd(XString const& name);
    void WriteSimpleElement(XString const& name, XString const& text);
    void EndFileWrite(XString const& root);

    // Reading.
    // Opens the file; with a root name, reads the first element and tells
    // whether it has that name (exactly).
    bool ReadFile(XFileSpec const& spec, XString const& root);
    bool ReadElement(XString& name);
    bool ReadElementAttribute(XString& name, XString& value);
    XString ReadCurrentElementContent();
    void EndElementRead();
    void EndFileRead();
    XFileSpec Spec() const;

    // Character references: & CR LF " ' < > and back.
    static XString EncodeChars(XString const& text);
    static XString DecodeChars(XString const& text);
    // Line breaks to one marker character and back to CR LF.
    static void EncodeCRLFs(XString& text, char marker);
    static void DecodeCRLFs(XString& text, char marker);

private:
    XXMLFile(XXMLFile const&) = delete;
    XXMLFile& operator=(XXMLFile const&) = delete;

    XTextFile* m_file;
};
