#pragma once
// XLogger: a stack of logs and the current one, initially the application
// log. Pushing makes a log current and keeps the previous one; popping
// brings that back. The logger owns none of the logs.

#include "xlog.h"
#include "xvector.h"

class XLogger {
public:
    XLogger();
    ~XLogger();

    XLog* Current() const { return m_current; }
    void PushLog(XLog* log);
    void PopLog();

private:
    XLogger(XLogger const&) = delete;
    XLogger& operator=(XLogger const&) = delete;

    XVector m_stack;  // earlier current logs, most recent last
    XLog* m_current;
};
