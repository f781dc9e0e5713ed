#include "qvdbinfo.h"

#include <cstring>

#include "xencryptionengine.h"
#include "xexception.h"
#include "xfile.h"

char const* const QVDBInfo::kFileName = "INFO.TBL";

namespace {

// Reads from a file whose every length is checked against the bytes left,
// so that a short or damaged file (the handheld reads it from a card) can
// neither run a read past its end nor make us allocate more than it holds.
class BoundedReader {
public:
    explicit BoundedReader(XFileSpec const& spec) : m_Spec(spec)
    {
        m_File.Open(spec, 1);
        m_Size = m_File.Size();
    }

    uint32_t Word()
    {
        Need(4);
        return static_cast<uint32_t>(m_File.ReadLongLE());
    }

    std::vector<uint8_t> Bytes(uint32_t count)
    {
        Need(count);
        std::vector<uint8_t> bytes(count);
        uint32_t got = count;
        if (count)
            m_File.Read(bytes.data(), got);
        if (got != count)
            Damaged();
        return bytes;
    }

    void Close() { m_File.Close(); }

private:
    void Need(uint32_t count)
    {
        if (m_File.Position() > m_Size || count > m_Size - m_File.Position())
            Damaged();
    }

    [[noreturn]] void Damaged() const
    {
        XException::ThrowFHelper(0, "Damaged database information file: %s", m_Spec.Path());
    }

    XFileSpec m_Spec;
    XFile m_File;
    uint32_t m_Size = 0;
};

// The text up to the first NUL of the bytes, or all of them without one.
XString TextOf(std::vector<uint8_t> const& bytes)
{
    void const* nul = bytes.empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
    size_t const n = nul ? static_cast<uint8_t const*>(nul) - bytes.data() : bytes.size();
    return XString(reinterpret_cast<char const*>(bytes.data()), static_cast<uint32_t>(n));
}

} // namespace

QVDBInfo::QVDBInfo() : m_CardID(0), m_AllowedBadLogins(0), m_LockoutMinutes(0) {}

XFileSpec QVDBInfo::FileIn(XFileSpec const& folder)
{
    XFileSpec spec(folder);
    spec.FileName(kFileName);
    return spec;
}

void QVDBInfo::SaveToDBFolder(XEncryptionEngine* engine, XFileSpec const& folder) const
{
    uint32_t const userLength = m_UserID.Length() + 1;
    uint32_t const passwordLength = m_Password.Length() + 1;
    uint32_t const fieldLength = engine ? engine->CalcEncryptedSize(passwordLength) : passwordLength;
    std::vector<uint8_t> field(fieldLength, 0);
    std::memcpy(field.data(), m_Password.Get(), passwordLength);
    if (engine)
        engine->EncryptInPlace(field.data(), fieldLength);

    XFile file;
    file.Open(FileIn(folder), 2);
    file.WriteLongLE(static_cast<int32_t>(kFormat));
    file.WriteLongLE(static_cast<int32_t>(m_Version.Get()));
    file.WriteLongLE(static_cast<int32_t>(userLength));
    file.Write(m_UserID.Get(), userLength);
    file.WriteLongLE(static_cast<int32_t>(fieldLength));
    file.Write(field.data(), fieldLength);
    file.WriteLongLE(static_cast<int32_t>(m_CardID));
    file.WriteLongLE(static_cast<int32_t>(m_AllowedBadLogins));
    file.WriteLongLE(static_cast<int32_t>(m_LockoutMinutes));
    file.Close();
}

bool QVDBInfo::LoadFromDBFolder(XEncryptionEngine* engine, XFileSpec const& folder)
{
    XFileSpec const spec = FileIn(folder);
    if (!spec.Exists())
        return false;

    BoundedReader in(spec);
    if (in.Word() != kFormat) {
        in.Close();
        return true;
    }
    // Everything is read into locals first, so a damaged file changes
    // nothing here.
    XVersion const version(in.Word());
    XString const userID = TextOf(in.Bytes(in.Word()));
    std::vector<uint8_t> field = in.Bytes(in.Word());
    if (engine)
        engine->DecryptInPlace(field.data(), static_cast<uint32_t>(field.size()));
    uint32_t const cardID = in.Word();
    uint32_t const allowedBadLogins = in.Word();
    uint32_t const lockoutMinutes = in.Word();
    in.Close();

    m_Version = version;
    m_UserID = userID;
    m_Password = TextOf(field);
    m_PasswordField.swap(field);
    m_CardID = cardID;
    m_AllowedBadLogins = allowedBadLogins;
    m_LockoutMinutes = lockoutMinutes;
    return true;
}
