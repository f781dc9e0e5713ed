#pragma once
// The name game's view of a school on the card: the photo groups of its
// school record and the students of its student table, read through the
// photo-order index PHSX.

#include "gameround.h"

class QVDBSchool;
class QVDBStudentTable;
class XDBBlobTable;

class GameCardStudents : public GameStudents {
public:
    // The school's photo groups are copied; the table is not owned and may
    // be open or closed (each call opens it for reading as it needs).
    // photos: the school's student photo table (may be null: no photos).
    GameCardStudents(QVDBSchool const& school, QVDBStudentTable& students, XDBBlobTable* photos = nullptr);

    bool PhotoGroups(GamePhotoGroups& groups, uint32_t& indexCount) override;
    // Reads through PHSX and restores the table's previous read index.
    uint32_t RecordAtPhotoPosition(uint32_t position) override;
    uint32_t RecordCount() override;
    bool Candidate(uint32_t record, GameCandidate& candidate) override;
    void LoadPhoto(uint32_t photoIdx, XUIImage& image, bool small) override;

private:
    GamePhotoGroups m_groups;
    QVDBStudentTable& m_students;
    XDBBlobTable* m_photos;
};
