#pragma once
// PlainScreenStandIn: the screen the plain-screen and panel hosts make while the screens of
// their own are not registered. It draws nothing: ready at once, running once started, closed
// by a close.
#include <cstdint>

#include "standard/ui/MenuScreen.h"

class PlainScreenStandIn : public MenuScreen {
  public:
    PlainScreenStandIn(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}

    void AcquireResources() override {}
    void ReleaseResources() override {}
    void OnStart() override {}
    void Update() override {}
    void DrawContents() override {}
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return -1; }
    int32_t GetDecisionFlag() override { return 0; }
    int32_t GetCursor() override { return 0; }
    int32_t GetStatus() override {
        return closed != 0 ? 6 : (state == kLoading ? 0 : (state == kReady ? 1 : 3));
    }
    void ResetDecision() override {}
    void Open() override { ++opens; }
    void Close() override { closed = 1; }
    void SetSortLayer(int32_t layer) override { sortLayer = layer; }
    void SetOffset(const float*) override {}
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return 0; }

    int32_t opens = 0;
    int32_t closed = 0;
    int32_t sortLayer = 0;
};
