/*
 * Keeps the current log outside the stack: a push saves the old one, a pop with nothing saved
 * changes nothing.
 */
#include "xlogger.h"

#include "xappinfo.h"

XLogger::XLogger() : m_stack(1, nullptr), m_current(&XAppInfo::AppLog) {}

XLogger::~XLogger() {}

void XLogger::PushLog(XLog* log) {
    m_stack.Append(m_current);
    m_current = log;
}

void XLogger::PopLog() {
    uint32_t count = m_stack.Count();
    if (count == 0) return;
    m_current = static_cast<XLog*>(m_stack.Get(count - 1));
    m_stack.Remove(count - 1);
}
