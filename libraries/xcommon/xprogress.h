// XProgress: a two-bar progress. The node itself forwards its text,
// position, size and ticks to the job bar; the total bar is reached through
// the Total... calls. Both bars are IProgress nodes that the owner (a
// subclass) creates, attaches to m_totalNode and m_jobNode, and deletes; the
// owner makes the total node's parent this object and the job node's parent
// the total node, so that a cancel request here reaches both. The job node
// must be attached before this object is given text, position, size or ticks.
#pragma once

#include <cstdint>

#include "iprogress.h"

class XProgress : public IProgress {
public:
    explicit XProgress(int value);

    void JobText(char const* text);
    void JobTextF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void ZeroJob();
    void JobSize(uint32_t size);
    void IncJob(uint32_t count);

    void TotalText(char const* text);
    void TotalTextF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void ZeroTotal();
    void TotalSize(uint32_t size);
    void IncTotal(uint32_t count);

    int Value() const { return m_value; }

protected:
    void DoText(char const* text) override;
    void DoPosition(uint32_t position) override;
    void DoSize(uint32_t size) override;
    void DoTick() override;

    int m_value;
    IProgress* m_totalNode;
    IProgress* m_jobNode;
};
