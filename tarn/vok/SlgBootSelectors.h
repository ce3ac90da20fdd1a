#pragma once
// The menus the battle's start can ask the developer with before a battle: the mission to
// play (with a test mission, briefing and data-file switches, the arms kind of the first
// character and the tank parts of the first vehicle) and whether to be the server or a client
// of a networked debug battle. Both read the debug pad whatever the pad focus and set the
// finished bit of their task once they have a result.
#include <cstdint>

#include "tarn/vok/DebugMenu.h"

class SlgMissionSelector : public DebugMenu {
  public:
    explicit SlgMissionSelector(Task* parent);

    void DebugUpdateBegin() override;
    // One frame over the pad words in Pad().
    void Step();
    DebugPadState& Pad() { return pad_; }

    int IsDone() const { return (GetStatus() & kStatusFinished) != 0; }
    int16_t GetMissionId() const { return missionId_; }
    int32_t GetTestMissionId() const { return testMissionId_; }
    int32_t GetSkipBriefing() const { return skipBriefing_; }
    int32_t GetIgnoreMapDatabase() const { return ignoreMapDatabase_; }
    int32_t GetIgnoreAiGrid() const { return ignoreAiGrid_; }

  private:
    void build();
    void decide();
    int32_t entry(int32_t id);

    int32_t step_ = 0;
    int16_t missionId_ = -1;
    int32_t testMissionId_ = -1;
    int32_t skipBriefing_ = 0;
    int32_t ignoreMapDatabase_ = 0;
    int32_t ignoreAiGrid_ = 0;
    DebugPadState pad_;
};

class SlgMatchingModeSelector : public DebugMenu {
  public:
    explicit SlgMatchingModeSelector(Task* parent);

    void DebugUpdateBegin() override;
    void Step();
    DebugPadState& Pad() { return pad_; }

    int IsDone() const { return (GetStatus() & kStatusFinished) != 0; }
    int32_t IsServerChosen() const { return serverChosen_; }

  private:
    int32_t serverChosen_ = 0;
    DebugPadState pad_;
};

// How many times the selectors' shared label lists were built (once per program).
int32_t SlgBootSelectorListBuilds();
