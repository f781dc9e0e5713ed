// QVDeviceInfo: the device records of "DeviceInfo.xml". The handheld viewer
// records in that file, on the memory card, which device it runs on and the
// errors it met; the connector reads the file back at the next card update.
// Both programs build this class from the same source, so the handheld
// (X_HANDHELD) writes exactly what the connector reads.
//
// File layout (XXMLFile, no declaration, every line ended by CR LF):
//
//   <DeviceInfo>
//   <Device OS="..." Hardware="..." GUID="...">
//   <Error Time="YYYY/MM/DD HH:NN:SS:LLL" Code="-5" Message="..."/>
//   </Device>
//   </DeviceInfo>
//
// Every value goes through XXMLFile::EncodeChars when written and DecodeChars
// when read, so a message holding '"', '&' or '<' keeps the file well-formed;
// values free of such characters are written as they are. A message's line
// breaks are first turned into "^" (XXMLFile::EncodeCRLFs) and come back as
// CR LF.
//
// The file comes from a device: it is outside input and is read only through
// XXMLFile's reader. A file with another root yields no records.
//
// A list of device records is an XVector of pointers that owns them (emptied
// with DeleteAll); made with CompareGUID, loading merges the records of one
// device. A record owns its errors.
#pragma once

#include "xfilespec.h"
#include "xstring.h"
#include "xvector.h"

class XException;
class XXMLFile;

class QVDeviceInfo {
public:
    class Error {
    public:
        XString Time;
        XString Code;
        XString Message;

        // Attributes Time, Code, Message in any order; others are skipped.
        void FromXMLFile(XXMLFile& xml);
        // One Error element closed with "/>"; the message's line breaks are
        // written as "^" (the record itself keeps its text).
        void ToXMLFile(XXMLFile& xml) const;
        static void DeleteAll(XVector& list);
    };

    // With thisDevice, the record of the device the program runs on (its
    // OS identifier, hardware name and GUID); otherwise empty texts.
    explicit QVDeviceInfo(bool thisDevice);
    QVDeviceInfo(XString const& os, XString const& hardware, XString const& guid);
    ~QVDeviceInfo();

    // Exact comparison of GUID, for XVector.
    static int CompareGUID(void const* a, void const* b);

    // Records one error of this device in the file (loading it first when it
    // exists); nothing for an exception whose text is empty and code 0.
    static void RecordError(XFileSpec const& file, XException const& error);
    // Makes sure this device is listed in the file.
    static void RecordDevice(XFileSpec const& file);

    // Empties the list, then LoadFromFileCumulative.
    static void LoadFromFile(XVector& list, XFileSpec const& file);
    // Adds the records of one file; a missing file or another root than
    // DeviceInfo adds nothing. An Error belongs to the Device before it; one
    // before any Device is skipped.
    static void LoadFromFileCumulative(XVector& list, XFileSpec const& file);
    // LoadFromFileCumulative for each file of the folder with extension xml.
    static void LoadFromFolder(XVector& list, XFileSpec const& folder);
    // Writes the records in list order, replacing the file.
    static void SaveToFile(XVector const& list, XFileSpec const& file);
    // Nothing for an empty list; else SaveToFile into NextFolderFile(folder).
    static void SaveToFolder(XVector const& list, XFileSpec const& folder);
    // The folder's first "DeviceInfo_<n>.xml", n = 1, 2, ..., that does not
    // exist yet.
    static XFileSpec NextFolderFile(XFileSpec const& folder);
    static void DeleteAll(XVector& list);

    // Attributes OS, Hardware, GUID in any order; others are skipped.
    void FromXMLFile(XXMLFile& xml);
    // The Device element, its errors and the end tag.
    void ToXMLFile(XXMLFile& xml) const;

    XString OS;
    XString Hardware;
    XString GUID;
    XVector Errors;  // of Error*, owned, oldest first

private:
    QVDeviceInfo(QVDeviceInfo const&) = delete;
    QVDeviceInfo& operator=(QVDeviceInfo const&) = delete;
};
