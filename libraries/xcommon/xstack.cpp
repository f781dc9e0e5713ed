/*
 * Keeps the stack in a vector whose end is the top, so pushing and popping never shift other
 * entries.
 */
#include "xstack.h"

#include "xvector.h"

XStack::XStack() : m_vector(new XVector(1, nullptr))
{
}

XStack::~XStack()
{
    delete m_vector;
}

void XStack::Push(void* pointer)
{
    m_vector->Append(pointer);
}

void* XStack::Pop()
{
    uint32_t n = m_vector->Count();
    // The count is unsigned, so n - 1 on an empty stack would wrap to a huge index.
    if (n == 0)
        return nullptr;
    void* top = m_vector->Get(n - 1);
    m_vector->Remove(n - 1);
    return top;
}

void* XStack::Current() const
{
    uint32_t n = m_vector->Count();
    return n ? m_vector->Get(n - 1) : nullptr;
}

void* XStack::Nth(uint32_t index) const
{
    return m_vector->Get(index);
}

uint32_t XStack::Count() const
{
    return m_vector->Count();
}
