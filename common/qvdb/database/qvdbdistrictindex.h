// QVDBDistrictIndex: builds the district index file "qvdistrictindex" of a
// card database (the layout is QVDBDistrictIndexBlock's): every visible,
// explicitly defined student and staff member of every visible school, with
// the texts one searches people by, in seven sorted arrays. Two passes over
// the schools (sizing, then filling), one allocation, the whole block
// enciphered with the district database's engine when it has one, and
// written in one piece. Nothing in this program reads the file back.
//
// The district database and the progress object stay the caller's; the log
// is the progress object's (it may have none).
#pragma once

#include <cstdint>

#include "xfilespec.h"

class ILog;
class IProgress;
class QVDBDatabase;
class QVDBDistrictIndexBlock;
class QVDBSchoolDatabase;

class QVDBDistrictIndex {
public:
    QVDBDistrictIndex(QVDBDatabase* district, IProgress* progress);

    // Writes the file into the folder (created or overwritten). No visible
    // person: a debug message and no file. Failures throw XException
    // ("Error creating district index." when the people data outgrows its
    // area; the file layer's errors as they come).
    void Create(XFileSpec const& folder);

private:
    // One pass over the schools: sizing (fill false) or filling.
    void Pass(QVDBDistrictIndexBlock& block, bool fill);
    void PassPeople(QVDBDistrictIndexBlock& block, bool fill, uint32_t school, QVDBSchoolDatabase& db, bool students);

    QVDBDatabase* m_district;
    IProgress* m_progress;
    ILog* m_log;
};
