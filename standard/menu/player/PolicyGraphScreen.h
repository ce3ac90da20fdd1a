#pragma once
// PolicyGraphScreen: the formation board: a small pitch diagram of pack 234 with one round
// marker per squad member (its shirt number, coloured by position line) at its board position,
// a ring on the member the owner selects, and the zone overlay: two concentric rings on one
// cell of the manager's 5-column zone grid. Enter answers 0, cancel 1.
// Module of the player management menus; it uses the screen framework's view kind, panel
// parts and the 2D primitives.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/DataWidgets.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"
#include "standard/ui/QlvSprite.h"

struct Draw2DState;

struct FormationBoardMember {
    int32_t x;       // 0..65535 across the pitch
    int32_t y;       // 0..65535
    int32_t number;  // shirt number 0..99
    int32_t kind;    // position line 0 keeper .. 3 attack
    int32_t playerId;
    int32_t priority;  // the screen's; owners leave 0
};
static_assert(sizeof(FormationBoardMember) == 24);

struct FormationBoardData {
    static constexpr int32_t kMembers = 23;
    FormationBoardMember members[kMembers];
    int32_t zoneColumn;
    int32_t zoneRow;
    int32_t zoneLevel;  // 0..3
};

// The two rings of the zone overlay, laid out in screen space inside the board's pitch.
class ZoneOverlay : public AttachedDrawable {
  public:
    static constexpr int32_t kPoints = 25;
    void SetZone(int32_t column, int32_t row, int32_t level);
    // The outer radii of ring 1 and ring 2 of a level (above 3 as 3, below 0 as 0).
    static void Radii(int32_t level, float* r1, float* r2);
    // Both strips at the cell's centre from the pitch's top-left corner, tinted by `tint`
    // (0..255 a channel).
    void Layout(float left, float top, const float tint[4]);
    // The owner's parts that span the pitch; read at each draw.
    void Bind(const class QlvPart* topLeft, const class QlvPart* bottomRight) {
        topLeft_ = topLeft;
        bottomRight_ = bottomRight;
    }
    void Draw() override;
    const WidgetVertex* Ring(int32_t k) const { return rings_[k]; }
    float CentreX() const { return centreX_; }
    float CentreY() const { return centreY_; }
    int32_t Level() const { return level_; }
    // The screen rectangle (x, y, width, height) from the pitch's top-left corner to its
    // bottom-right corner part (none: the whole screen), and the one the rings were last
    // clipped to.
    static void ClipRect(float left, float top, const Draw2DState* bottomRight, int32_t out[4]);
    const int32_t* Clip() const { return clip_; }

  private:
    const class QlvPart* topLeft_ = nullptr;
    const class QlvPart* bottomRight_ = nullptr;
    int32_t column_ = 0;
    int32_t row_ = 0;
    int32_t level_ = 0;
    int32_t clip_[4] = {};
    float centreX_ = 0;
    float centreY_ = 0;
    WidgetVertex rings_[2][2 * kPoints] = {};
};

class PolicyGraphScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 234;
    static constexpr int32_t kMembers = FormationBoardData::kMembers;
    static constexpr int32_t kRingPriority = 150;
    static constexpr int32_t kSelectedPriority = 151;

    PolicyGraphScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~PolicyGraphScreen() override { ReleaseResources(); }

    // The members and the zone; before the screen starts.
    void SetBoard(const FormationBoardData& data);
    // Rings the first valid member with the id (none: the ring is hidden).
    void SelectPlayer(int32_t playerId);

    // Screen offset inside the layout of a board coordinate.
    static float BoardToScreen(int32_t v) {
        return static_cast<float>(v) * 124.0f / 65535.0f + 15.5f;
    }

    int32_t ShownCount() const { return shown_; }
    int32_t Selected() const { return selected_; }
    bool RingShown() const { return ringShown_ != 0; }
    // The draw priority and record index of the k-th shown marker.
    int32_t MarkerPriority(int32_t k) const { return priority_[k]; }
    int32_t MarkerMember(int32_t k) const { return shownMember_[k]; }
    const FormationBoardMember& Member(int32_t i) const { return members_[i]; }
    const PanelPart& Marker(int32_t i) const { return markers_[i]; }
    const PanelPart& RingPart() const { return ring_; }
    const ZoneOverlay& Overlay() const { return overlay_; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

  private:
    void UpdateHighlight();
    void ApplyPriorities();

    ScreenLayoutPack pack_;
    PanelPart markers_[kMembers];
    PanelPart ring_;
    FormationBoardMember members_[kMembers] = {};
    int32_t shownMember_[kMembers] = {};
    int32_t priority_[kMembers] = {};
    int32_t ringSlot_ = -1;
    int32_t ringShown_ = 0;
    int32_t zone_[3] = {};
    int32_t selected_ = -1;
    int32_t shown_ = -1;
    int32_t made_ = 0;
    bool ringMade_ = false;
    ZoneOverlay overlay_;
};
