#pragma once
// Component 21, the player effect service: applies match effects (rows of the effect table) to
// players, into one of each player's 14 effect slots: instruction modifiers, stamina, and a
// slot's adjustment bytes and grade entry, for the acting player or every player of a side
// whose position code is in a group. It clears a slot's effects again, tells the class of a
// reaction cue, and keeps the reactions started for the presentation (the last 64).
// Uses the match model's teams and players and the judge's tables; holds only the match views.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/core/PkbRecords.h"
#include "standard/pkb/model/PkbMatchViews.h"

class PkbPlayer;
struct PkbEffectRow;

class PkbEffectService : public PkbComponent {
  public:
    static constexpr int32_t kId = 21;
    static constexpr int32_t kKept = 64;
    static constexpr int32_t kMaxReaction = 260;
    static constexpr int32_t kCodes = 261;
    static constexpr int32_t kCues = 52;

    struct Reaction {
        int32_t id;
        int32_t presentationClass;
        int32_t side;  // the pitch half
        int32_t teams[2];
        int32_t slot;
    };
    // The players an effect reaches, by side and line-up slot.
    struct Grid {
        PkbPlayer* players[2][11];
        int32_t count;
    };

    void BindMatch(const PkbMatchViews& views) { views_ = views; }

    // Effect codes outside 0..260 count as 0, effect slots outside 0..13 as 0; sides are the
    // team indexes of side 0 and side 1.
    void ApplyToPositions(int32_t code, int32_t slot, int32_t actingSide, const int32_t sides[2]);
    void ApplyToSelection(int32_t code, int32_t slot, int32_t side, const int32_t sides[2],
                          int32_t lineupSlot);
    void ApplyToPlayer(int32_t code, int32_t slot, PkbPlayer* player);
    // Selects through the action request and changes instruction levels for good (skills).
    void ApplyForAction(int32_t code, int32_t slot, const int32_t sides[2],
                        const PkbActionRequest& request);
    void ClearSlot(int32_t slot, const int32_t sides[2]);
    // Byte 9 of a skill's row; 0 for a skill outside the table.
    static int32_t GetSkillField(int32_t skill);

    // The instruction effects of a side code (an effect slot; outside 0..13 counts as 0).
    void ResetInstructionEffects(int32_t sideCode, const int32_t sides[2]) {
        ClearSlot(sideCode, sides);
    }
    void ApplyInstructionEffect(int32_t code, int32_t sideCode, int32_t actingSide,
                                const int32_t sides[2]) {
        ApplyToPositions(code, sideCode, actingSide, sides);
    }
    // The class (0, 1 or 2) of a cue code's row; 2 (no effect on the player) outside 0..51.
    static int32_t CueClass(int32_t code);

    // Starts a reaction for the player at a line-up slot; ids above 260 or negative are ignored.
    virtual void ShowReaction(int32_t id, int32_t presentationClass, int32_t side,
                              const int32_t teams[2], int32_t slot) {
        if (id < 0 || id > kMaxReaction)
            return;
        kept_[count_ % kKept] = {id, presentationClass, side, {teams[0], teams[1]}, slot};
        ++count_;
    }
    // Reactions started since the match began, and the i-th of the last 64 (oldest first).
    int32_t GetStartedCount() const { return count_; }
    const Reaction* GetStarted(int32_t i) const {
        const int32_t first = count_ > kKept ? count_ - kKept : 0;
        if (i < 0 || first + i >= count_)
            return nullptr;
        return &kept_[(first + i) % kKept];
    }

    // The position selection: every player of the chosen sides whose position code the selector
    // row flags.
    void SelectPositions(Grid* out, int32_t selector, int32_t sideMode, int32_t actingSide,
                         const int32_t sides[2]) const;

  private:
    static const PkbEffectRow& Row(int32_t code);
    void ApplyRow(const PkbEffectRow& row, int32_t slot, PkbPlayer* player, bool instructions);
    void SelectForAction(Grid* out, const PkbEffectRow& row, const int32_t sides[2],
                         const PkbActionRequest& request) const;

    PkbMatchViews views_;
    Reaction kept_[kKept] = {};
    int32_t count_ = 0;
};
