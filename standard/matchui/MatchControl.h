#pragma once
// MatchControl: the base of the plain in-match controls: a screen drawn on layer 0 (the
// controls that draw menus or lists set 6) whose status is 0 while loading, 1 ready and 3 once
// started, 7 otherwise. A control builds its draw objects in AcquireResources (at Create) and
// releases them in ReleaseResources; its destructor destroys a pad state it still holds.
// Module of the match interface; it uses the screen framework.
#include <cstdint>

#include "standard/matchui/MatchControlProtocol.h"
#include "standard/ui/MenuScreen.h"

class MatchControl : public MenuScreen, public MatchControlProtocol {
  public:
    MatchControl(TaskBase* owner, int32_t id, CHeap* heap);
    ~MatchControl() override;

    MenuScreen& Screen() override { return *this; }

    void AcquireResources() override {}
    void ReleaseResources() override {}
    void OnStart() override {}
    void Update() override {}
    void DrawContents() override {}
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return -1; }
    int32_t GetDecisionFlag() override { return 0; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Close() override {}
    void SetSortLayer(int32_t) override {}
    void SetOffset(const float[2]) override {}
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }
};
