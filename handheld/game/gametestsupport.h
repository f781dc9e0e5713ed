#pragma once
// Test support: a school's students held in memory for the name game.

#include <map>
#include <vector>

#include "gameround.h"

class MemoryStudents : public GameStudents {
public:
    struct Student {
        XString last;
        XString first;
        bool visible = true;
        uint32_t photoIdx = 0;
    };

    // The photo-order index holds record numbers 0..indexCount-1 in order,
    // each a visible student with a photo named "Last<n>", "First<n>".
    explicit MemoryStudents(uint32_t indexCount)
    {
        for (uint32_t n = 0; n < indexCount; ++n)
            students.push_back(Student{XString().PrintF(32, "Last%u", unsigned(n)),
                                       XString().PrintF(32, "First%u", unsigned(n)), true, n});
    }

    bool PhotoGroups(GamePhotoGroups& g, uint32_t& indexCount) override
    {
        g = groups;
        indexCount = uint32_t(students.size());
        return open;
    }
    uint32_t RecordAtPhotoPosition(uint32_t position) override { return position; }
    uint32_t RecordCount() override { return uint32_t(students.size()); }
    bool Candidate(uint32_t record, GameCandidate& candidate) override
    {
        if (record >= students.size() || !students[record].visible || students[record].photoIdx == 0xFFFFFFFFu)
            return false;
        candidate.last = students[record].last;
        candidate.first = students[record].first;
        candidate.photoIdx = students[record].photoIdx;
        return true;
    }

    GamePhotoGroups groups;
    std::vector<Student> students;
    bool open = true;
};
