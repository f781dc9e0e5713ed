// ILog: the abstract log that callers hold. Messages carry one of eleven
// numbered levels (see LogLevelName); the shortcuts format printf-style and
// write at their level. What a log does with a message (write it, drop it,
// throw it) is up to the implementation; XLog adds thresholds and formatting.
// A log never owns what it is given; texts are copied or written at once.
#pragma once

#include <cstdarg>

class ILog {
public:
    enum Level {
        kProprietary = 0,
        kVerbose = 1,
        kDebug = 2,
        kTime = 3,
        kInfo = 4,
        kProgress = 5,
        kNote = 6,
        kWarning = 7,
        kError = 8,
        kFatal = 9,
        kNone = 10  // as a write level it silences the log
    };

    virtual ~ILog() {}

    virtual void Start() = 0;
    virtual void End() = 0;
    virtual bool Started() = 0;
    virtual void Write(int level, char const* text) = 0;
    // Returns the formatted text; valid until the next formatted message.
    virtual char const* WriteF(int level, char const* format, ...) __attribute__((format(printf, 3, 4))) = 0;
    virtual char const* WriteVA(int level, char const* format, va_list args) = 0;

    // "Proprietary" ... "None"; "Unknown" for any other level.
    static char const* LogLevelName(int level);

    void ProprietaryF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void VerboseDebugF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void DebugF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void TimeF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void InfoF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void ProgressF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void NoteF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void WarningF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void ErrorF(char const* format, ...) __attribute__((format(printf, 2, 3)));
    void FatalF(char const* format, ...) __attribute__((format(printf, 2, 3)));
};
