// XDBRecordBits: one bit per record number, all clear at first; the words
// grow as higher numbers are set.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class XDBRecordBits {
public:
    bool Test(uint32_t idx) const { return idx / 64 < m_words.size() && (m_words[idx / 64] >> (idx % 64) & 1); }
    void Set(uint32_t idx)
    {
        size_t const word = idx / 64;
        if (word >= m_words.size())
            m_words.resize(std::max(word + 1, m_words.size() * 2), 0);
        m_words[word] |= Bit(idx);
    }
    void Clear(uint32_t idx)
    {
        if (idx / 64 < m_words.size())
            m_words[idx / 64] &= ~Bit(idx);
    }
    // Every bit clear, keeping the words.
    void ClearAll() { std::fill(m_words.begin(), m_words.end(), 0); }
    // Every bit clear, giving the words back.
    void Release() { std::vector<uint64_t>().swap(m_words); }

private:
    static uint64_t Bit(uint32_t idx) { return uint64_t(1) << (idx % 64); }
    std::vector<uint64_t> m_words;
};
