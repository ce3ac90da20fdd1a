#pragma once
// MenuGridScreen: a screen of a grid of cells through its grid control: cursor cell and
// decided cell, with the decision phases the controllers read as the screen's status.
// Module of the screen framework.
#include "standard/ui/GridControl.h"
#include "standard/ui/MenuScreen.h"

class MenuGridScreen : public MenuScreen {
  public:
    using MenuScreen::MenuScreen;
    ~MenuGridScreen() override = default;

    void AcquireResources() override {}
    void ReleaseResources() override {}
    void OnStart() override {}
    void Update() override;
    void DrawContents() override { control.Submit(); }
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
    void GetCursorPosition(float[2]) override {}
    int32_t GetPageRow() override { return -1; }
    virtual int32_t ConfirmDecision(int32_t) { return 1; }
    virtual int32_t AcceptSelection(int32_t) { return 1; }
    virtual void OnCursorMoved(int32_t) {}
    // Its result is the result of the update.
    virtual int32_t AfterUpdate() { return 0; }

    GridControl control;
    int32_t phase = 0;
    int32_t decided = -1;
    int32_t decisionFlag = 0;
    int32_t lastCursor = -1;
    float offsetX = 0, offsetY = 0;
    int32_t sortLayer = 0;
};
