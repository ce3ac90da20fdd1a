#pragma once
// GameFlowRequest: the numbered game-flow request that the next frame turns into a mission
// kind, with the hub entry, new-game and return flags and the boot-done flag.
#include <cstdint>

#include "standard/core/MemoryManager.h"

class GameFlowRequest {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int kRequests = 27;

    GameFlowRequest() = default;
    virtual ~GameFlowRequest() = default;

    // Mission kind of a request, or -1 for a number that is not a valid request (22 has no
    // row, and numbers outside 0..26).
    static int32_t KindOf(int32_t request);

    void Request(int32_t n) { pending = n; }
    void RequestStart() { pending = 0; }
    void RequestWeek(int32_t variant);
    void RequestNewGame(int32_t flag);
    void RequestWithReturn(int32_t value);
    void ReturnFromWebPage();
    int32_t GetHubEntry() const { return hubEntry; }
    int32_t GetNewGameFlag() const { return newGameFlag; }
    // Per frame: a pending request goes to the mission manager; an invalid one is dropped.
    void Step();

    int32_t current = -1;
    int32_t pending = -1;
    int32_t hubEntry = 1;
    int32_t newGameFlag = 0;
    int32_t returnToTitle = 0;
    int32_t bootDone = 0;
};

// The notice table that the season code fills and the week hub ages (16 entries of 44 bytes).
constexpr int kFlowNotices = 16;
constexpr int kFlowNoticeSize = 44;
void flow_notice_add(const uint8_t* record);
void flow_notice_list(uint8_t* out, int32_t* count);
void flow_notice_age();
void flow_notice_phase2();
void flow_notice_reset();
