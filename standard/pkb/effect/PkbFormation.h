#pragma once
// Component 21: reactions of players and the effects of instructions on them. Only the start
// of a reaction is in place: the reactions started are kept in order (the last 64), for the
// presentation to play; the effects come with the player effect service.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

class PkbFormation : public PkbComponent {
  public:
    static constexpr int32_t kId = 21;
    static constexpr int32_t kKept = 64;
    static constexpr int32_t kMaxReaction = 260;

    struct Reaction {
        int32_t id;
        int32_t presentationClass;
        int32_t side;  // the pitch half
        int32_t teams[2];
        int32_t slot;
    };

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

  private:
    Reaction kept_[kKept] = {};
    int32_t count_ = 0;
};
