/*
 * Hands input to the product's main part and plays the transition chosen for the current state.
 * AdvanceAnimation calls StepTransition once per step, which runs a fade or a slide; both count in
 * the shared progress_ through advance. A transition must therefore start with progress_ at 0,
 * where advance leaves it at the end of a run.
 */
#include "tarn/if/IfPartsRoot.h"

#include "tarn/if/IfColourPass.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfProduct.h"

IfPartsRoot::IfPartsRoot(IfProduct* owner, int16_t id) : IfParts(id, owner, kIfKindRoot) {
    SetFlag(kIfHidden);
}

int IfPartsRoot::Update() {
    IfProduct* owner = GetOwner();
    IfParts* main = owner ? owner->GetMain() : nullptr;
    if (!main)
        return 0;
    // When the root is itself the main part, calling main->Update() would recurse without end.
    if (main == this)
        return IfParts::Update();
    return main->Update();
}

// Progress grows by frame time x 0.025; 1 (and back to 0) when it reaches the end.
int IfPartsRoot::advance() {
    progress_ += IfFrameTime() * 0.025f;
    if (progress_ < 0.0f)
        progress_ = 0.0f;
    if (progress_ >= 0.99999f) {  // twenty steps of 0.05 sum to a hair below 1
        progress_ = 0.0f;
        return 1;
    }
    return 0;
}

int IfPartsRoot::fade(float atEnd, float atStart) {
    const int done = advance();
    // advance has already put progress_ back to 0 on the last step, so the end value needs t = 1.
    const float t = done ? 1.0f : progress_;
    IfColourPass pass(1.0f, atStart + (atEnd - atStart) * t);
    Accept(&pass);
    return done;
}

// Slides move by offset x (frame time x 0.025) a step; the last step lands exactly one screen
// from (out) or back on (in) where the slide began, whatever the rounding on the way.
int IfPartsRoot::slide(float offset, bool alongY, bool in) {
    // Progress 0 marks the first step. A slide in first jumps a screen away and restores full
    // alpha, which an earlier fade may have lowered.
    if (progress_ == 0.0f) {
        start_[0] = GetPosition().x;
        start_[1] = GetPosition().y;
        if (in) {
            IfColourPass pass(1.0f, 1.0f);
            Accept(&pass);
            if (alongY)
                MoveBy(0.0f, offset);
            else
                MoveBy(offset, 0.0f);
        }
    }
    const float step = IfFrameTime() * 0.025f;
    const int done = advance();
    if (done) {
        const float x = start_[0] - (in || alongY ? 0.0f : offset);
        const float y = start_[1] - (in || !alongY ? 0.0f : offset);
        MoveBy(x - GetPosition().x, y - GetPosition().y);
    } else if (alongY) {
        // For offset -272 at frame time 2 the step is 0.05 and the part moves 13.6 down.
        MoveBy(0.0f, -offset * step);
    } else {
        MoveBy(-offset * step, 0.0f);
    }
    SetFlag(kIfDirty);
    return done;
}

int IfPartsRoot::StepTransition(int32_t number) {
    switch (number) {
        case 0:
            return 1;
        case 1:
            return fade(1.0f, 0.0f);
        case 2:
            return fade(0.0f, 1.0f);
        case 3:
            return slide(-480.0f, false, true);
        case 4:
            return slide(480.0f, false, true);
        case 5:
            return slide(-272.0f, true, true);
        case 6:
            return slide(272.0f, true, true);
        case 7:
            return slide(480.0f, false, false);
        case 8:
            return slide(-480.0f, false, false);
        case 9:
            return slide(272.0f, true, false);
        case 10:
            return slide(-272.0f, true, false);
        default:
            return 0;
    }
}

void IfPartsRoot::AdvanceAnimation() {
    const int32_t state = GetState();
    const int32_t number = GetStateMotion(state);
    if (number < 0 || number >= kTransitions)
        return;
    if (!StepTransition(number))
        return;
    // States 1 and 2 run once; other states start their transition over. The state is reset before
    // Notify, so one set by the receiver stays, and the message carries the state that ended.
    if (state == 1 || state == 2) {
        ClearFlag(kIfPlaying);
        SetState(0);
    }
    IfMessage m(kIfMsgStateEnd);
    m.sub = state;
    Notify(&m);
}
