#pragma once
// HotSpotScreen: a screen whose selection is a cursor between named spots of a layout (its
// HotSpotControl). It runs the open, decide and close phases the controllers read as the
// screen's status; a subclass may veto a decision and follow the cursor, and builds the
// spots and takes its packs itself.
#include <cstdint>

#include "standard/ui/HotSpotControl.h"
#include "standard/ui/MenuScreen.h"

class HotSpotScreen : public MenuScreen {
  public:
    HotSpotScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}
    ~HotSpotScreen() override = default;

    void AcquireResources() override {}
    void ReleaseResources() override {}
    void OnStart() override {}
    void Update() override;
    void DrawContents() override { control.Submit(); }
    // A control still waiting to open takes the cursor once it can.
    void SetCursor(int32_t index) override {
        cursorSpot = index;
        control.SetCursor(index);
        pendingCursor = control.GetCursor() == index ? -1 : index;
    }
    int32_t GetDecidedIndex() override { return decidedSpot; }
    int32_t GetDecisionFlag() override { return phase == 2 ? 1 : 0; }
    int32_t GetCursor() override { return cursorSpot; }
    int32_t GetStatus() override { return KindStatus(phase); }
    void ResetDecision() override;
    void Open() override { ResetDecision(); }
    void Close() override {
        control.Close();
        phase = 3;
    }
    void SetSortLayer(int32_t n) override {
        layer = n;
        control.SetLayer(static_cast<uint8_t>(n));
    }
    void SetOffset(const float point[2]) override {
        offsetX = point[0];
        offsetY = point[1];
    }
    void GetCursorPosition(float out[2]) override {
        out[0] = offsetX;
        out[1] = offsetY;
    }
    int32_t GetPageRow() override { return -1; }

    // Whether the decided spot is taken; a refused one leaves the screen open.
    virtual bool CanDecide(int32_t) { return true; }
    virtual void OnCursorMoved(int32_t) {}

    HotSpotControl control;
    // 0 idle, 1 open, 2 decided, 3 closing, 4 closed.
    int32_t phase = 0;
    int32_t decidedSpot = -1;
    int32_t cursorSpot = -1;
    int32_t pendingCursor = -1;
    float offsetX = 0, offsetY = 0;
    int32_t layer = 0;
};
