#pragma once
// GrowthCard: the player card of the growth talks and reports. Beside the card's own chart of
// the old sub-ratings it shows a second chart, a second map marker and a second level gauge
// that move from the old values to the new ones in 21 blended frames once started (the last
// overshoots by 5 % before the exact values). The member (or an edit player's record) gives the
// new values; a growth record, a list entry or two figures give the old ones.
// Module of the event menus.
#include <cstdint>

#include "standard/menu/event/GrowthBlend.h"
#include "standard/menu/player/GrowthPlayerCard.h"
#include "standard/ui/DataWidgets.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/QlvPartModifiers.h"

struct GrowthRecord;

extern const PlayerCardDescriptor kGrowthCardItems;

// A map marker drawn at the part it is attached to.
class GrowthCardMarker : public AttachedDrawable {
  public:
    void Draw() override { dot.Draw(); }
    PositionDot dot;
};

class GrowthCard : public GrowthPlayerCard {
  public:
    static constexpr int32_t kStyleFile = 7;
    static constexpr int32_t kParts = 9;  // the kept child of its view control

    GrowthCard(TaskBase* owner, int32_t id, CHeap* heap);
    ~GrowthCard() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    // Opens again after a close.
    void Open() override { ResetDecision(); }
    void Update() override;
    // The new values from the member (and first the old ones, the same); 0 for a refused id.
    int32_t SetPlayer(const SquadMember& member, int32_t club) override;
    int32_t SetMember(const SquadMember& member, int32_t club) { return SetPlayer(member, club); }
    // From an edit player's record: the card's fill, then its grade at the start of its gauge as
    // both old and new values (the record keeps no grade points, ratings or map position); a
    // refused record clears the growth values. 0 for a refused id.
    int32_t SetEditPlayer(const EditPlayerRecord& record, const void* photo) override;

    // Setters of the old values; each resets the animation first and refreshes the card.
    // Ratings, marker and progress for the grade points less the points gained.
    void SetGrowthRecord(const GrowthRecord& record);
    // A growth-list entry has the record's layout.
    void SetGrowthEntry(const GrowthRecord& entry) { SetGrowthRecord(entry); }
    // Progress for the grade points less the entry's points gained.
    void SetFigureDelta(const GrowthRecord& entry);
    // The entry's ratings; span and progress for its points value.
    void SetOldRatings(const GrowthRecord& entry);
    // Span and new progress for a + b points, old progress for b points.
    void SetFigures(int32_t a, int32_t b);

    // The growth lists' card: each sets the old values and starts the animation to the new.
    // The camp's six sub-ratings and the progress before its points; the progress before the
    // record's points; the gained points over the start points.
    void ShowCampGrowth(const CampSnapshot& record) override;
    void ShowGrowthRecord(const GrowthRecord& record) override;
    void ShowGrowthDelta(int32_t gained, int32_t start) override;
    // Registers the card as the growth lists' card.
    static void RegisterForGrowthLists();

    void ResetAnimation() { blend_.Reset(); }
    void StartAnimation() { blend_.Start(); }
    int32_t AnimationCounter() const { return blend_.Counter(); }
    int32_t StartFlag() const { return blend_.Started(); }
    const GrowthBlend& Blend() const { return blend_; }
    int32_t Span() const { return span_; }
    int32_t Grade() const { return grade_; }
    int32_t GradePoints() const { return points_; }
    int32_t ConditionIcon() const { return condition_; }
    int32_t StyleIcon() const { return styleIcon_; }
    // Fill fraction of gauge 1 (fixed) and gauge 2 (moving).
    float GaugeFill(int32_t k) const { return (k == 0 ? gauge1_ : gauge2_).GetScaleX(); }
    const AbilityHexChart& SecondChart() const { return chart2_.chart; }
    const PositionDot& Marker(int32_t k) const { return (k == 0 ? marker1_ : marker2_).dot; }

  protected:
    void LayoutArguments(int32_t out[4]) const override;
    void BuildVariant() override;
    void RefreshContents() override;

  private:
    // Span and progress for a points value at the card's grade.
    void Gauge(int32_t points, int32_t* span, int32_t* progress) const;
    void SetOld(const GrowthBlend::Values& v);
    void ClearGrowth();
    void DrawCast(bool byPosition);
    void ShowBlend();

    FileBase* styles_ = nullptr;
    CommonPackLayout conditionLayout_;
    CommonPackLayout styleLayout_;
    PlayStyleIconTexture icon_;
    PlayerCardChart chart2_;
    GrowthCardMarker marker1_;
    GrowthCardMarker marker2_;
    QlvPartScaleModifier gauge1_;
    QlvPartScaleModifier gauge2_;
    GrowthBlend blend_;
    uint8_t secondChart_ = 1;
    int32_t span_ = 0;
    int32_t grade_ = 0;
    int32_t points_ = 0;
    int32_t condition_ = 0;
    int32_t styleIcon_ = 0;
};
