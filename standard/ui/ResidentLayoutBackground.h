#pragma once
// ResidentLayoutBackground: the resident menu task's background screen, the layout behind the
// menus, chosen by variant (3 and 4 keep the current one). This version keeps the selection and is
// ready at once; it draws nothing yet.
#include <cstdint>

#include "standard/ui/MenuScreen.h"

class ResidentLayoutBackground : public MenuScreen {
  public:
    ResidentLayoutBackground(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuScreen(owner, id, heap) {}

    void AcquireResources() override {}
    void ReleaseResources() override {}
    void OnStart() override {}
    void Update() override {}
    void DrawContents() override {}
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return -1; }
    int32_t GetDecisionFlag() override { return 0; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override { return state == kLoading ? 0 : (state == kReady ? 1 : 2); }
    void ResetDecision() override {}
    void Close() override {}
    void SetSortLayer(int32_t layer) override { sortLayer = layer; }
    void SetOffset(const float*) override {}
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }

    // The background's image selection (image, variant).
    int32_t SelectImage(int32_t image, int32_t variant);
    bool IsSettled() const { return state == kStarted; }
    int32_t Query(float, float) const { return 0; }

    int32_t picture = 0;
    int32_t variant = 0;
    int32_t sortLayer = 0;
};
