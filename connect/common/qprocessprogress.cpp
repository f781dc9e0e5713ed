/*
 * Prints the two bars and wires them under one parent, so that calls on the dual progress travel
 * through its nodes down to the bars' Do methods. QtUI picks the form of the output for both bars.
 */
#include "qprocessprogress.h"

#include <cstdio>

#include "xlogfile.h"

QProcessProgress::QProcessProgress(IProgress* parent, int bar) : IProgress(parent), m_bar(bar), m_qtUI(false) {}

QProcessProgress::~QProcessProgress() {}

void QProcessProgress::DoText(char const* text) {
    // Tabs and line ends separate fields and lines here, so SingleLine folds the text first:
    // "Importing\tschools" goes out as "Importing schools".
    if (m_qtUI)
        printf("progress\t%d\ttext\t%s\n", m_bar, XLogFile::SingleLine(text).Get());
    else if (Log() == nullptr)
        printf("%s\n", text != nullptr ? text : "");
}

void QProcessProgress::DoPosition(uint32_t position) {
    if (!m_qtUI) return;
    printf("progress\t%d\tpos\t%lu\n", m_bar, static_cast<unsigned long>(position));
    // Also pushes out text and size lines still waiting in the buffer.
    fflush(stdout);
}

void QProcessProgress::DoSize(uint32_t size) {
    if (!m_qtUI) return;
    printf("progress\t%d\tsize\t%lu\n", m_bar, static_cast<unsigned long>(size));
}

void QProcessProgress::DoTick() {
    if (!m_qtUI) return;
    printf("progress\t%d\ttick\n", m_bar);
    fflush(stdout);
}

QProcessDualProgress::QProcessDualProgress() : XProgress(0), m_totalBar(nullptr), m_jobBar(nullptr) {
    // The total bar comes first because it is the job bar's parent.
    m_totalBar = new QProcessProgress(this, 0);
    m_jobBar = new QProcessProgress(m_totalBar, 1);
    m_totalNode = m_totalBar;
    m_jobNode = m_jobBar;
}

QProcessDualProgress::~QProcessDualProgress() {
    delete m_totalBar;
    delete m_jobBar;
}

void QProcessDualProgress::QtUI(bool on) {
    m_totalBar->QtUI(on);
    m_jobBar->QtUI(on);
}
