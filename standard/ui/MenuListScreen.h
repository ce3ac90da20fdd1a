#pragma once
// MenuListScreen: a screen of a scrolling list through its list control: cursor row, decided
// row and page row, with the decision phases the controllers read as the screen's status.
// Module of the screen framework.
#include "standard/ui/ListControl.h"
#include "standard/ui/MenuScreen.h"

class MenuListScreen : public MenuScreen {
  public:
    using MenuScreen::MenuScreen;
    ~MenuListScreen() override = default;

    void AcquireResources() override {}
    void ReleaseResources() override {}
    void OnStart() override {}
    void Update() override;
    void DrawContents() override { control.Submit(); }
    // Clamped to the control's entries (0 for an empty list); negative values pass.
    void SetCursor(int32_t index) override;
    int32_t GetDecidedIndex() override { return decided; }
    int32_t GetDecisionFlag() override { return decisionFlag; }
    int32_t GetCursor() override { return lastCursor; }
    int32_t GetStatus() override;
    void ResetDecision() override;
    // An answered screen opens again without its answer; a closing or closed one reopens.
    void Open() override { ResetDecision(); }
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float point[2]) override;
    void GetCursorPosition(float out[2]) override {
        out[0] = cursorX;
        out[1] = cursorY;
    }
    int32_t GetPageRow() override { return pageRow; }
    virtual int32_t ConfirmDecision(int32_t) { return 1; }
    virtual int32_t AcceptSelection(int32_t) { return 1; }
    virtual void OnCursorMoved(int32_t) {}

    ListControl control;
    int32_t phase = 0;
    int32_t decided = -1;
    int32_t decisionFlag = 0;
    int32_t lastCursor = -1;
    int32_t pageRow = -1;
    float offsetX = 0, offsetY = 0;
    float cursorX = 0, cursorY = 0;
    int32_t sortLayer = 0;
};
