#pragma once
// LoadingScreen: the looping loading animation of pack 172, shown while the menus load.
// Module of the screen framework; it uses the screen resource registry and the layouts.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuScreen.h"

class DrawObjectQlvBase;

class LoadingScreen : public MenuScreen {
  public:
    static constexpr int32_t kPack = 172;

    LoadingScreen(TaskBase* owner, int32_t id, CHeap* heap);
    ~LoadingScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return -1; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Close() override {}
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float point[2]) override;
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }

    const DrawObjectQlvBase* GetInstance() const { return instance_; }

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    DrawObjectQlvBase* instance_ = nullptr;
    float offset_[2] = {0, 0};
};
