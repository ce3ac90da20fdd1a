/*
 * Steps a cursor picture through its states, starting the next animation when one ends.
 */
#include "standard/matchui/MatchCursorPart.h"

#include "standard/ui/DrawObjectQlvBase.h"

namespace {

// Indexed by State; idle shares the leave animation, whose end is the resting picture.
constexpr int32_t kAnimations[5] = {0x10006, 0x10004, 0x10005, 0x10006, 0x10007};
constexpr int32_t kLeaveEnd = 12;

}  // namespace

void MatchCursorPart::Play(State state) {
    state_ = state;
    if (object_ != nullptr) {
        object_->SelectAnimationById(kAnimations[state]);
        object_->SetTime(0);
    }
}

void MatchCursorPart::Reset() {
    state_ = kIdle;
    if (object_ != nullptr) {
        object_->SelectAnimationById(kAnimations[kLeaving]);
        object_->SetTime(kLeaveEnd);
    }
}

int32_t MatchCursorPart::Step() {
    const bool ended = object_ == nullptr || object_->Advance() != 0;
    if (!ended) {
        return -1;
    }
    switch (state_) {
        case kHighlighting:
            // Step returns 2 once, on this change; when the highlighted animation itself ends, the
            // default case gives -1.
            Play(kHighlighted);
            return kHighlighted;
        case kLeaving:
            state_ = kIdle;
            return kIdle;
        case kDecided:
            // The state is kept, so 4 comes back on each later step that finds the animation
            // ended, until Play or Reset.
            return kDecided;
        default:
            return -1;
    }
}
