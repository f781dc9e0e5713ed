// QVProduct: one installable product of the maker with its version and
// where its download and user guide lie; a catalogue is an XVector of owned
// QVProduct pointers, kept in the file "QVProduct.xml" (root
// "QVProductFile", one "QVProduct" element per entry). It is also the base
// of the SIS catalogue entry QVSIS.
//
// DownloadURL holds the whole address once read; the file keeps only its
// path, and reading joins that path to the maker's web site
// (QVConnectAppInfo::WebSite). Values are written as they are, without
// character references.
#pragma once

#include "xstring.h"
#include "xurl.h"
#include "xvector.h"
#include "xversion.h"

class XFileSpec;
class XXMLFile;

class QVProduct {
public:
    QVProduct() {}
    ~QVProduct() {}

    // One "QVProduct" element with its seven attributes, closed with "/>".
    void ToXMLFile(XXMLFile& file);
    // The attributes of the current element in any order; unknown ones are skipped.
    void FromXMLFile(XXMLFile& file);

    // Empties the list, then reads every "QVProduct" element of a file whose
    // root is "QVProductFile"; any other file leaves the list empty. An error
    // opening the file is thrown.
    static void LoadFromFile(XVector& list, XFileSpec const& file);
    // Writes the list in order; the file layer's XException reaches the caller.
    static void SaveToFile(XVector const& list, XFileSpec const& file);
    // Deletes every entry (null entries skipped) and empties the list.
    static void DeleteAll(XVector& list);
    // The first entry whose ID, or Name, equals the text exactly; null when none.
    static QVProduct* FindByID(XVector const& list, XString const& id);
    static QVProduct* FindByName(XVector const& list, XString const& name);
    static int CompareID(void const* a, void const* b);
    static int CompareName(void const* a, void const* b);
    // Appends one entry; the address text is taken as the download address.
    static void LoadDefault(XVector& list, char const* id, char const* name, char const* version, char const* url,
                            char const* folder, char const* file, char const* guide);
    // Empties the list and appends the two editions of this program.
    static void LoadDefaults(XVector& list);

    // The maker's web site, "/" unless the value begins with one, then the value.
    static XURL JoinWebSite(XString const& path);

    XString ID;
    XString Name;
    XVersion Version;
    XURL DownloadURL;
    XString DownloadFolderName;
    XString DownloadFileName;
    XString UserGuideFileName;
};
