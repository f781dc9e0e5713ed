#include "xdbdatabase.h"

#include "xencryptionengine.h"

XDBDatabase::XDBDatabase(const XFileSpec& folder, uint32_t memoryBudget, XEncryptionEngine* engine)
    : m_folder(folder),
      m_memoryBudget(memoryBudget),
      m_engine(engine),
      m_swapWords(false),
      m_copyInProgress(false),
      m_tables(new XVector(5, nullptr)),
      m_openTables(new XVector(5, nullptr))
{
}

void XDBDatabase::Initialize()
{
}

XDBDatabase::~XDBDatabase()
{
    delete m_openTables;
    delete m_tables;
}

void XDBDatabase::AddTable(XDBTable* table)
{
    m_tables->Append(table);
}

bool XDBDatabase::UseMemory(uint32_t amount, uint32_t needed)
{
    if (m_memoryBudget < needed)
        return false;
    m_memoryBudget -= amount;
    return true;
}

void XDBDatabase::ReleaseMemory(uint32_t amount)
{
    m_memoryBudget += amount;
}

uint32_t XDBDatabase::CalcEncryptedSize(uint32_t size) const
{
    return m_engine != nullptr ? m_engine->CalcEncryptedSize(size) : size;
}

void XDBDatabase::EncryptInPlace(void* data, uint32_t size) const
{
    if (m_engine != nullptr)
        m_engine->EncryptInPlace(data, size);
}

void XDBDatabase::DecryptInPlace(void* data, uint32_t size) const
{
    if (m_engine != nullptr)
        m_engine->DecryptInPlace(data, size);
}

void XDBDatabase::GetPassword(XString& password) const
{
    password = "";
    if (m_engine != nullptr)
        password = m_engine->GetPassword();
}

void XDBDatabase::SetPassword(const XString& password)
{
    if (m_engine != nullptr)
        m_engine->PutPassword(password);
}

void XDBDatabase::SwapUInt32Array(uint32_t* words, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        words[i] = __builtin_bswap32(words[i]);
}

void XDBDatabase::SwapUInt32ArrayIf(uint32_t* words, uint32_t count) const
{
    if (m_swapWords)
        SwapUInt32Array(words, count);
}

uint32_t XDBDatabase::SwapUInt32If(uint32_t& word) const
{
    if (m_swapWords)
        word = __builtin_bswap32(word);
    return word;
}
