#pragma once
// AreaMapScreen: the map of the areas (pack 259) with a highlight on the area of one map
// position; told another position, the highlight, the frame and the two markers glide there
// over ten frames. The map is two screens wide: the highlight is drawn at its point and 480
// pixels towards the other half. It never decides. Two variants: the 14-area map and the
// 8-area map, which differ only in their position table.
// Module of the player management screens; it uses the layout instances.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuScreen.h"

class DrawObjectQlvBase;

class AreaMapScreen : public MenuScreen {
  public:
    static constexpr int32_t kPack = 259;

    ~AreaMapScreen() override { ReleaseResources(); }

    int32_t AreaCount() const { return count_; }
    // The area at map position j; outside the map, the area of the first entry.
    int32_t AreaAtPosition(int32_t j) const;
    // The glide to position j starts on the next frame.
    void ShowPosition(int32_t j) { target_ = j; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return -1; }
    int32_t GetDecisionFlag() override { return 0; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Open() override;
    void Close() override { closing_ = 1; }
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float point[2]) override;
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0; }
    int32_t GetPageRow() override { return -1; }

    int32_t Phase() const { return phase_; }
    float Factor() const { return factor_; }
    int32_t CurrentPosition() const { return current_; }
    int32_t TargetPosition() const { return target_; }
    // The highlight point: x, y.
    const float* Point() const { return points_[0]; }
    int32_t HighlightAnimation() const;
    int32_t MarkerAnimation() const;

  protected:
    AreaMapScreen(TaskBase* owner, int32_t id, CHeap* heap, const int32_t* entries, int32_t count)
        : MenuScreen(owner, id, heap), entries_(entries), count_(count) {}

  private:
    // The glided points: the highlight, the two frame corners, the two markers.
    static constexpr int32_t kPoints = 5;
    int32_t EntryAt(int32_t position) const;
    void ReadPoints(int32_t entry, float out[kPoints][2]);

    ScreenLayoutPack pack_;
    const int32_t* entries_;
    int32_t count_;
    DrawObjectQlvBase* map_ = nullptr;
    DrawObjectQlvBase* overlay_ = nullptr;
    DrawObjectQlvBase* highlights_[2] = {};
    DrawObjectQlvBase* frame_ = nullptr;
    DrawObjectQlvBase* markers_[2] = {};
    int32_t phase_ = 0;
    int32_t closing_ = 0;
    int32_t current_ = 0;
    int32_t target_ = 0;
    float factor_ = 0;
    float start_[kPoints][2] = {};
    float end_[kPoints][2] = {};
    float points_[kPoints][2] = {};
    float offset_[2] = {};
};

// The 14 areas by map position: 1, 2, 3, 11, 10, 7, 4, 9, 6, 5, 8, 13, 12, 14.
class AreaMapScreen14 : public AreaMapScreen {
  public:
    AreaMapScreen14(TaskBase* owner, int32_t id, CHeap* heap);
};

// The 8 areas by map position: 1, 2, 3, 11, 10, 13, 12, 14.
class AreaMapScreen8 : public AreaMapScreen {
  public:
    AreaMapScreen8(TaskBase* owner, int32_t id, CHeap* heap);
};
