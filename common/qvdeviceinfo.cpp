/*
 * Reads, merges and writes lists of device records, and adds to a file by loading it whole,
 * changing the list and writing everything back. Loading walks the elements as a flat sequence and
 * gives each error to the device met last; saving nests them again. The lists hold raw pointers,
 * so a new object stays in a unique_ptr until a list has accepted it. Merging and the search for
 * this device both depend on a list made with CompareGUID.
 */
#include "qvdeviceinfo.h"

#include <memory>

#include "xdatetime.h"
#include "xexception.h"
#include "xfileiterate.h"
#include "xsystem.h"
#include "xxmlfile.h"

namespace {

char const* const kRoot = "DeviceInfo";
char const* const kDevice = "Device";
char const* const kError = "Error";
char const* const kTimePattern = "YYYY/MM/DD HH:NN:SS:LLL";
char const kLineBreakMarker = '^';

// The records of one list, in list order.
QVDeviceInfo* At(XVector const& list, uint32_t i) { return static_cast<QVDeviceInfo*>(list.Get(i)); }

// Reads the attributes of the current element, handing each decoded value
// to the setter with its name.
template <class Setter>
void ReadAttributes(XXMLFile& xml, Setter set)
{
    // Each call moves on to the next attribute. Should a name come twice, the setters below simply
    // assign again, so the later value wins.
    XString name;
    XString value;
    while (xml.ReadElementAttribute(name, value))
        set(name, XXMLFile::DecodeChars(value));
}

void WriteAttribute(XXMLFile& xml, char const* name, XString const& value)
{
    xml.WriteElementAttribute(XString(name), XXMLFile::EncodeChars(value));
}

// The record of this device in the list, added when it is not there yet.
// The list must be sorted by CompareGUID.
QVDeviceInfo* ThisDeviceIn(XVector& list)
{
    // The fresh record serves first as the search key and then, if nothing matches, as the new
    // entry. Only GUID is compared, so a listed record keeps its stored OS and Hardware even when
    // the device now reports others.
    std::unique_ptr<QVDeviceInfo> device(new QVDeviceInfo(true));
    if (QVDeviceInfo* listed = static_cast<QVDeviceInfo*>(list.FindByKey(device.get())))
        return listed;
    // Add comes before release, so the record is still deleted if Add throws.
    list.Add(device.get());
    return device.release();
}

// Runs the change on the file's records with this device's record in them,
// then saves the file.
template <class Change>
void UpdateFile(XFileSpec const& file, Change change)
{
    XVector list(5, QVDeviceInfo::CompareGUID);
    try {
        // Without a file the list starts empty, and the save below creates the file.
        if (file.Exists())
            QVDeviceInfo::LoadFromFile(list, file);
        change(*ThisDeviceIn(list));
        QVDeviceInfo::SaveToFile(list, file);
    } catch (...) {
        // The list holds plain pointers, so the records must be deleted on the failing path too
        // before the exception goes on to the caller.
        QVDeviceInfo::DeleteAll(list);
        throw;
    }
    QVDeviceInfo::DeleteAll(list);
}

}  // namespace

void QVDeviceInfo::Error::FromXMLFile(XXMLFile& xml)
{
    ReadAttributes(xml, [this](XString const& name, XString const& value) {
        if (name == "Time") {
            Time = value;
        } else if (name == "Code") {
            Code = value;
        } else if (name == "Message") {
            Message = value;
            // Reading undoes the writing steps in reverse: ReadAttributes has already decoded the
            // character references, and the marker follows, so "a^b" becomes a, CR LF, b.
            XXMLFile::DecodeCRLFs(Message, kLineBreakMarker);
        }
    });
}

void QVDeviceInfo::Error::ToXMLFile(XXMLFile& xml) const
{
    // EncodeCRLFs changes its argument in place, so it works on a copy.
    XString message(Message);
    XXMLFile::EncodeCRLFs(message, kLineBreakMarker);
    xml.WriteElementStart(XString(kError));
    WriteAttribute(xml, "Time", Time);
    WriteAttribute(xml, "Code", Code);
    WriteAttribute(xml, "Message", message);
    xml.WriteElementDeclarationEnd(true);
}

void QVDeviceInfo::Error::DeleteAll(XVector& list)
{
    for (uint32_t i = 0; i < list.Count(); ++i)
        delete static_cast<Error*>(list.Get(i));
    list.RemoveAll();
}

QVDeviceInfo::QVDeviceInfo(bool thisDevice) : Errors(5)
{
    if (thisDevice) {
        OS = XSystem::NativeOSIdentifier();
        Hardware = XSystem::NativeHardwareName();
        // UpdateFile finds this device again by GUID alone, so errors of several runs gather in
        // one record only while this value stays the same.
        GUID = XSystem::DeviceGUID("Quorvel");
    }
}

QVDeviceInfo::QVDeviceInfo(XString const& os, XString const& hardware, XString const& guid)
    : OS(os), Hardware(hardware), GUID(guid), Errors(5)
{
}

QVDeviceInfo::~QVDeviceInfo() { Error::DeleteAll(Errors); }

int QVDeviceInfo::CompareGUID(void const* a, void const* b)
{
    return static_cast<QVDeviceInfo const*>(a)->GUID.Compare(static_cast<QVDeviceInfo const*>(b)->GUID);
}

void QVDeviceInfo::RecordError(XFileSpec const& file, XException const& error)
{
    char const* text = error.what();
    // Both must be empty to skip the error: code 5 without text is recorded, and so is a text with
    // code 0.
    if (text[0] == 0 && error.Code() == 0)
        return;
    std::unique_ptr<Error> entry(new Error);
    entry->Time = XDateTime::Now().ToString(XString(kTimePattern));
    entry->Code = XString(static_cast<int>(error.Code()));
    entry->Message = text;
    // The entry stays with the unique_ptr until Append has succeeded, so a failed load frees it.
    // After that the device owns it, and if saving fails, DeleteAll in UpdateFile frees it with
    // the device.
    UpdateFile(file, [&entry](QVDeviceInfo& device) {
        device.Errors.Append(entry.get());
        entry.release();
    });
}

void QVDeviceInfo::RecordDevice(XFileSpec const& file)
{
    // An empty change is enough, because UpdateFile itself adds the missing record. The file is
    // rewritten even when the device was already listed.
    UpdateFile(file, [](QVDeviceInfo&) {});
}

void QVDeviceInfo::LoadFromFile(XVector& list, XFileSpec const& file)
{
    DeleteAll(list);
    LoadFromFileCumulative(list, file);
}

void QVDeviceInfo::LoadFromFileCumulative(XVector& list, XFileSpec const& file)
{
    if (!file.Exists())
        return;
    XXMLFile xml;
    if (!xml.ReadFile(file, XString(kRoot)))
        return;
    bool const merge = list.CompareFunc() != nullptr;
    // Stays null until the first Device, which is how earlier errors are skipped. Neither an end
    // tag nor an unknown element resets it.
    QVDeviceInfo* current = nullptr;
    XString name;
    while (xml.ReadElement(name)) {
        if (name == kDevice) {
            std::unique_ptr<QVDeviceInfo> device(new QVDeviceInfo(false));
            device->FromXMLFile(xml);
            // If the GUID is already listed, the following errors go to that record, and the OS
            // and Hardware just read are dropped with the temporary. With "WinCE 5" read first and
            // "WinCE 6" second for one GUID, "WinCE 5" stays.
            current = merge ? static_cast<QVDeviceInfo*>(list.FindByKey(device.get())) : nullptr;
            if (current == nullptr) {
                list.Add(device.get());
                current = device.release();
            }
        } else if (name == kError && current != nullptr) {
            std::unique_ptr<Error> error(new Error);
            error->FromXMLFile(xml);
            current->Errors.Append(error.get());
            error.release();
        }
        // Runs for skipped elements as well, so that each one is finished before the next is read.
        xml.EndElementRead();
    }
    xml.EndFileRead();
}

void QVDeviceInfo::LoadFromFolder(XVector& list, XFileSpec const& folder)
{
    XFileIterate files(folder, XString("*.xml"), 0);
    XFileSpec entry;
    for (bool more = files.First(entry, nullptr); more; more = files.Next(entry, nullptr))
        if (!entry.IsFolder() && entry.HasExt("xml"))
            LoadFromFileCumulative(list, entry);
}

void QVDeviceInfo::SaveToFile(XVector const& list, XFileSpec const& file)
{
    XXMLFile xml;
    xml.WriteFile(file, XString(kRoot), false);
    for (uint32_t i = 0; i < list.Count(); ++i)
        At(list, i)->ToXMLFile(xml);
    xml.EndFileWrite(XString(kRoot));
}

void QVDeviceInfo::SaveToFolder(XVector const& list, XFileSpec const& folder)
{
    if (list.Count() == 0)
        return;
    SaveToFile(list, NextFolderFile(folder));
}

XFileSpec QVDeviceInfo::NextFolderFile(XFileSpec const& folder)
{
    XFileSpec file(folder);
    // Counting starts at 1 on each call, so gaps are filled: with files 1 and 3 present the result
    // is number 2. Nothing is created here, so two calls without a save between them return the
    // same name.
    for (int32_t n = 1;; ++n) {
        file.FileName(XString("DeviceInfo_") + XString(n) + XString(".xml"));
        if (!file.Exists())
            return file;
    }
}

void QVDeviceInfo::DeleteAll(XVector& list)
{
    for (uint32_t i = 0; i < list.Count(); ++i)
        delete At(list, i);
    list.RemoveAll();
}

void QVDeviceInfo::FromXMLFile(XXMLFile& xml)
{
    ReadAttributes(xml, [this](XString const& name, XString const& value) {
        if (name == "OS")
            OS = value;
        else if (name == "Hardware")
            Hardware = value;
        else if (name == "GUID")
            GUID = value;
    });
}

void QVDeviceInfo::ToXMLFile(XXMLFile& xml) const
{
    xml.WriteElementStart(XString(kDevice));
    WriteAttribute(xml, "OS", OS);
    WriteAttribute(xml, "Hardware", Hardware);
    WriteAttribute(xml, "GUID", GUID);
    // Passing false leaves the element open for its errors until WriteElementEnd; true, as used
    // for an Error, would close it at once.
    xml.WriteElementDeclarationEnd(false);
    for (uint32_t i = 0; i < Errors.Count(); ++i)
        static_cast<Error const*>(Errors.Get(i))->ToXMLFile(xml);
    xml.WriteElementEnd(XString(kDevice));
}
