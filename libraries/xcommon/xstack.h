// XStack: a stack of untyped pointers over an XVector of its own. The stack
// does not own the objects it points to.
#pragma once

#include <cstdint>

class XVector;

class XStack {
public:
    XStack();
    ~XStack();
    XStack(XStack const&) = delete;
    XStack& operator=(XStack const&) = delete;

    void Push(void* pointer);
    // The last pointer pushed, removed; null when empty.
    void* Pop();
    // The last pointer pushed; null when empty.
    void* Current() const;
    // The pointer at an index from the bottom (0 = first pushed); unchecked.
    void* Nth(uint32_t index) const;
    uint32_t Count() const;

private:
    XVector* m_vector;
};
