#pragma once
// The name game's view of a school on the card: the photo groups of its
// school record and the students of its student table, read through the
// photo-order index PHSX.

#include "gameround.h"

class QVDBSchool;
class QVDBStudentTable;

class GameCardStudents : public GameStudents {
public:
    // The school's photo groups are copied; the table is not owned and may
    // be open or closed (each call opens it for reading as it needs).
    GameCardStudents(QVDBSchool const& school, QVDBStudentTable& students);

    bool PhotoGroups(GamePhotoGroups& groups, uint32_t& indexCount) override;
    // Reads through PHSX and restores the table's previous read index.
    uint32_t RecordAtPhotoPosition(uint32_t position) override;
    uint32_t RecordCount() override;
    bool Candidate(uint32_t record, GameCandidate& candidate) override;

private:
    GamePhotoGroups m_groups;
    QVDBStudentTable& m_students;
};
