#pragma once
// MenuViewScreen: a screen of one layout waiting for a button answer through its view
// control, with the decision phases (0 opening, 1 open, 2 answered, 3 closing, 4 closed) the
// controllers read as the screen's status.
// Module of the screen framework.
#include "standard/ui/MenuScreen.h"
#include "standard/ui/ViewControl.h"

class MenuViewScreen : public MenuScreen {
  public:
    using MenuScreen::MenuScreen;
    ~MenuViewScreen() override = default;

    void AcquireResources() override {}
    void ReleaseResources() override {}
    void OnStart() override {}
    void Update() override;
    void DrawContents() override { control.Submit(); }
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return answer; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override;
    void ResetDecision() override;
    // The controllers' open: an answered or closed view waits again.
    void Open() override { ResetDecision(); }
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float point[2]) override;
    void GetCursorPosition(float[2]) override {}
    int32_t GetPageRow() override { return -1; }
    // Hooks of the concrete screens.
    virtual int32_t ConfirmAnswer(int32_t) { return 1; }
    virtual void UpdateContents() {}

    ViewControl control;
    int32_t phase = 0;
    int32_t answer = -1;
    float offsetX = 0, offsetY = 0;
    int32_t sortLayer = 0;
};
