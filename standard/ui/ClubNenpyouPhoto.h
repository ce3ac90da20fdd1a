#pragma once
// ClubNenpyouPhoto: the club chronicle's photo, hosted by task row 15. It takes requests of
// four values once it is ready; this version is ready once initialised, keeps the last request
// and draws nothing yet.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class ClubNenpyouPhoto {
  public:
    DECLARE_HEAP_ALLOCATED

    void Init(CHeap* heap, void* sharedResources);
    void Term();
    bool IsReady() const { return ready != 0; }
    void Draw() { ++draws; }
    void Request(int32_t a, int32_t b, int32_t c, int32_t d);

    CHeap* heap = nullptr;
    int32_t ready = 0;
    int32_t request[4] = {-1, 0, 0, 0};
    int32_t requests = 0;
    int32_t draws = 0;
};
