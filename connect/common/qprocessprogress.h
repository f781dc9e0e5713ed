// QProcessProgress: one progress bar of the line protocol (qprocesslog.h),
// number 0 (the total bar) or 1 (the job bar). In front-end mode it prints
//   "progress\t<bar>\ttext\t<text>\n"   (not flushed)
//   "progress\t<bar>\tsize\t<size>\n"   (not flushed)
//   "progress\t<bar>\tpos\t<position>\n" (flushed)
//   "progress\t<bar>\ttick\n"           (flushed)
// In plain mode only a text is printed, alone on its line, and only when
// no log is attached to the bar or its parents (with a log the progress
// base writes the text there).
//
// QProcessDualProgress: the two-bar progress of the card update and the
// diagnostics run. It owns its total bar (number 0, parent the dual
// progress) and its job bar (number 1, parent the total bar), so a cancel
// request or a log set on the dual progress reaches both. Text, size,
// position and ticks given to the dual progress itself go to the job bar.
#pragma once

#include <cstdint>

#include "iprogress.h"
#include "xprogress.h"

class QProcessProgress : public IProgress {
public:
    QProcessProgress(IProgress* parent, int bar);
    ~QProcessProgress() override;

    void QtUI(bool on) { m_qtUI = on; }
    bool QtUI() const { return m_qtUI; }
    int Bar() const { return m_bar; }

protected:
    void DoText(char const* text) override;
    void DoPosition(uint32_t position) override;
    void DoSize(uint32_t size) override;
    void DoTick() override;

private:
    int m_bar;
    bool m_qtUI;
};

class QProcessDualProgress : public XProgress {
public:
    QProcessDualProgress();
    // Deletes the total bar, then the job bar.
    ~QProcessDualProgress() override;

    // Sets the mode of both bars.
    void QtUI(bool on);

    QProcessProgress* TotalBar() const { return m_totalBar; }
    QProcessProgress* JobBar() const { return m_jobBar; }

protected:
    void DoStart() override {}

private:
    QProcessProgress* m_totalBar;
    QProcessProgress* m_jobBar;
};
