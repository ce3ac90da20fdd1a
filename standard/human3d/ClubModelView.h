#pragma once
// ClubModelView: a 3D view built for one club (the uniform editor's and the edit top screen's
// views of task rows 11 and 12). It keeps the club it was built for and the club record its
// data comes from; this version draws nothing yet.
#include <cstdint>

#include "standard/core/MemoryManager.h"

struct ClubRecord;

class ClubModelView {
  public:
    DECLARE_HEAP_ALLOCATED

    void Build(int32_t clubId, const ClubRecord* record);
    void TearDown();
    void Draw() { ++draws; }
    bool IsBuilt() const { return built != 0; }

    int32_t clubId = -1;
    const ClubRecord* record = nullptr;
    int32_t built = 0;
    int32_t draws = 0;
};
