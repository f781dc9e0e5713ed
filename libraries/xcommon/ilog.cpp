/*
 * Turns level numbers into names and generates the printf-style shortcuts, each a non-virtual
 * wrapper that passes its fixed level and arguments to the virtual WriteVA.
 */
#include "ilog.h"

char const* ILog::LogLevelName(int level)
{
    static char const* const kNames[] = {"Proprietary", "Verbose", "Debug", "Time",  "Info", "Progress",
                                         "Note",        "Warning", "Error", "Fatal", "None"};
    // The table follows the order of the Level enum, so a new level needs a name at the same
    // index; 10 is the last valid one and 11 gives Unknown.
    if (level < 0 || level > kNone)
        return "Unknown";
    return kNames[level];
}

#define X_LOG_SHORTCUT(name, level)                \
    void ILog::name(char const* format, ...)       \
    {                                              \
        va_list args;                              \
        va_start(args, format);                    \
        WriteVA(level, format, args);              \
        va_end(args);                              \
    }

X_LOG_SHORTCUT(ProprietaryF, kProprietary)
X_LOG_SHORTCUT(VerboseDebugF, kVerbose)
X_LOG_SHORTCUT(DebugF, kDebug)
X_LOG_SHORTCUT(TimeF, kTime)
X_LOG_SHORTCUT(InfoF, kInfo)
X_LOG_SHORTCUT(ProgressF, kProgress)
X_LOG_SHORTCUT(NoteF, kNote)
X_LOG_SHORTCUT(WarningF, kWarning)
X_LOG_SHORTCUT(ErrorF, kError)
X_LOG_SHORTCUT(FatalF, kFatal)

#undef X_LOG_SHORTCUT
