// QVWriteDiagnosticImportFile: the SIS importer's part of the diagnostics
// bundle, one school's diagnostic import file (the system's name, the school
// configuration, the card options without the password, then every line of
// the school's import and update files with personal values scrambled).
//
// The importer binds the card options, the school list, the local database
// and the progress object's log; it owns none of them. An error of the
// reading ends the file with a comment line; a locked or unwritable file
// reaches the caller as an XException, which the diagnostics bundle records
// as that school's error.
#pragma once

class QVCardUpdatePrefs;
class QVLDBDatabase;
class QVSchoolConf;
class XFileSpec;
class XProgress;
class XVector;

void QVWriteDiagnosticImportFile(QVCardUpdatePrefs const* cardPrefs, XVector const* schools,
                                 QVLDBDatabase* localDB, XProgress* progress, XFileSpec const& file,
                                 QVSchoolConf const* school);
