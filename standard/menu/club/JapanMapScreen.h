#pragma once
// JapanMapScreen: the map of Japan on pack 229 while the club editor's home town is chosen: one
// of six regions lit, the map panned in ten steps so that the lit region comes to the middle of
// the screen, and a cell per prefecture for the cursor (prefecture p is cell p - 1). It reads
// no pad of its own; the controller drives it through SetArea and SetCursor.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/PartModifier.h"
#include "standard/ui/TemplateMenuList.h"

class DrawObjectQlvBase;

// Moves the part it modifies by the map's pan offset.
class MapPanAttachment : public PartModifier {
  public:
    void Apply(QlvPart* part) override;
    void Reset();
    void PanTo(float x, float y);
    // One frame of the pan: t grows by 0.1 up to 1.
    void Step();
    float x = 0, y = 0;
    float startX = 0, startY = 0, targetX = 0, targetY = 0;
    float t = 1;
};

class JapanMapScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 229;
    static constexpr int32_t kRegions = 6;
    static constexpr int32_t kPrefectures = 47;

    JapanMapScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuGridScreen(owner, id, heap) {}
    ~JapanMapScreen() override { ReleaseResources(); }

    // The layout item of prefecture p's cell (1..47); -1 outside.
    static int32_t CellItem(int32_t prefecture);

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;

    // Lights region r (0..5) and pans to it; the current region changes nothing.
    void SetArea(int32_t r);
    int32_t Area() const { return area_; }
    const MapPanAttachment& Pan() const { return pan_; }

  private:
    TemplateListPack pack_;
    CommonPackLayout cursor_;
    ListPart regionPart_;
    MapPanAttachment pan_;
    int32_t area_ = -1;
    bool built_ = false;
};
