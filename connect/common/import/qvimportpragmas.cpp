// Pragma state: the defaults every top-level file starts from.
#include "qvuniversalimport.h"
#include "xpersonnameparser.h"

void QVUniversalImport::ResetPragmas()
{
    CrsKeyInSecKey = false;
    TermsAreBins = false;
    GradesDontCreateSections = false;
    AttendanceDoesntCreateDates = false;
    PeriodAttHasDaily = false;
    DailyPeriodKey = "";
    IsUpdateFile = false;
    DateFormat = "YYYYMMDD";
    TimeFormat = "HH:NN:SS AA";
    DateTimeFormat = "YYYYMMDD HH:NN:SS AA";
    StartQuotes = kOnlyStartOpenQuoteCharacters;
    OpenQuotes = kOpenQuoteCharacters;
    CloseQuotes = kCloseQuoteCharacters;
    HeaderDelims = kDefaultDelims;
    NameParser->SetFormat("");
    ResetPerTableDefinitions();
}
