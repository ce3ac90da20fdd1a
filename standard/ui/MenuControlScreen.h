#pragma once
// MenuControlScreen: what the grid and list screens share over their cursor control: the
// decided entry and the cursor, the decision phases the controllers read as the screen's
// status (0 opening, 1 choosing, 2 decided, 3 closing, 4 closed), and the hooks a screen
// uses to accept or confirm an entry.
// Module of the screen framework.
#include <cstdint>

#include "standard/ui/MenuScreen.h"

template <class Control>
class MenuControlScreen : public MenuScreen {
  public:
    using MenuScreen::MenuScreen;
    ~MenuControlScreen() override = default;

    void AcquireResources() override {}
    void ReleaseResources() override {}
    void OnStart() override {}
    void DrawContents() override { control.Submit(); }
    int32_t GetDecidedIndex() override { return decided; }
    int32_t GetDecisionFlag() override { return decisionFlag; }
    int32_t GetCursor() override { return lastCursor; }
    int32_t GetStatus() override { return KindStatus(phase); }
    void ResetDecision() override {
        if (phase == 2) {
            control.Resume();
            phase = 1;
        } else if (phase == 3 || phase == 4) {
            control.Reopen();
            phase = 0;
        } else {
            return;
        }
        decided = -1;
        decisionFlag = 0;
    }
    // An answered screen opens again without its answer; a closing or closed one reopens.
    void Open() override { ResetDecision(); }
    void Close() override {
        control.Close();
        phase = 3;
    }
    void SetSortLayer(int32_t layer) override {
        sortLayer = layer;
        control.SetLayer(static_cast<uint8_t>(layer));
    }
    void SetOffset(const float point[2]) override {
        offsetX = point[0];
        offsetY = point[1];
    }
    virtual int32_t ConfirmDecision(int32_t) { return 1; }
    virtual int32_t AcceptSelection(int32_t) { return 1; }
    virtual void OnCursorMoved(int32_t) {}

    Control control;
    int32_t phase = 0;
    int32_t decided = -1;
    int32_t decisionFlag = 0;
    int32_t lastCursor = -1;
    float offsetX = 0, offsetY = 0;
    int32_t sortLayer = 0;

  protected:
    // What one tick of the control gave: the cursor and the selection while nothing is
    // decided, and the next phase when the control's step has finished (`done`).
    void FollowTick(int32_t done, int32_t selection, int32_t cursor) {
        if (decided < 0) {
            if (lastCursor != cursor) {
                OnCursorMoved(cursor);
            }
            if (selection >= 0) {
                if (AcceptSelection(selection) != 0) {
                    decided = selection;
                } else {
                    // A refused choice releases the press and leaves the screen choosing.
                    control.Reactivate();
                    input.Unlock();
                    lastCursor = cursor;
                    return;
                }
            }
            lastCursor = cursor;
        }
        if (done == 0) {
            return;
        }
        if (phase == 0) {
            phase = 1;
        } else if (phase == 1) {
            if (ConfirmDecision(selection) != 0) {
                phase = 2;
            } else {
                decided = -1;
                control.Resume();
            }
        } else if (phase == 2) {
            decisionFlag = 1;
        } else if (phase == 3) {
            phase = 4;
        }
    }
};
