#pragma once
// Component 24, the tactics service: turns each side's six active tactic settings (0..4, 2 the
// middle) into match effects on its players (effect slots 11 and 12, through the player effect
// service) and into the counts, distances and position shifts the player decisions ask for.
// Settings outside 0..4 (from squad or peer data) count as the nearest of them.
// Uses the match model's views, the tactics lists (component 17) and component 21.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/core/PkbGeometry.h"
#include "standard/pkb/model/PkbMatchViews.h"

class PkbTacticsService : public PkbComponent {
  public:
    static constexpr int32_t kId = 24;
    static constexpr int32_t kKindWeights = 38;

    void BindMatch(const PkbMatchViews& views) { views_ = views; }

    virtual void OnMatchStart() {}
    virtual void OnFrame() {}
    // Both sides' tactics effects, side 0 first: the effects of the tactics list of setting 2
    // into slot 11, then those of setting 1 into slot 12.
    virtual void ApplyTactics();

    // A side's setting i (0..5), kept within 0..4; 2 without a team state.
    int32_t GetSetting(int32_t side, int32_t i) const;
    int32_t GetAttackLimit(int32_t side) const;
    int32_t GetMarkingCount(int32_t side) const;
    int32_t GetRunLimit(int32_t side) const;
    float GetMarkingDistance(int32_t side) const;
    float GetSetting4Factor(int32_t side) const;
    float GetLineDepth(int32_t side) const;
    // Normalised pitch positions within the bounds. The player's end and the possession end are
    // the decision frame's; the ball point is in world coordinates.
    PkbVec2 ShiftForLine(const PkbVec2& position, int32_t side, int32_t playerEnd,
                         int32_t possessionEnd, const PkbBounds& bounds, int32_t lineupSlot) const;
    PkbVec2 ShiftForLevel(const PkbVec2& position, int32_t side, const PkbBounds& bounds) const;
    PkbVec2 PullTowardBall(const PkbVec2& position, int32_t side, int32_t end,
                           int32_t possessionEnd, const PkbVec3& ballPoint,
                           const PkbBounds& bounds) const;
    void FillKindWeights(int32_t out[kKindWeights], int32_t side) const;
    static bool IsActionKindBelow8(int32_t k) { return static_cast<uint8_t>(k) < 8; }
    static bool IsActionKind13Or14(int32_t k) {
        const int8_t v = static_cast<int8_t>(k);
        return v == 13 || v == 14;
    }

  private:
    void ApplyList(int32_t side, int32_t row, int32_t slot);
    float HalfLength() const;

    PkbMatchViews views_;
};
