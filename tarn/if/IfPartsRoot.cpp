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
    const float t = done ? 1.0f : progress_;
    IfColourPass pass(1.0f, atStart + (atEnd - atStart) * t);
    Accept(&pass);
    return done;
}

int IfPartsRoot::slideIn(float offset, bool alongY) {
    if (progress_ == 0.0f) {
        IfColourPass pass(1.0f, 1.0f);
        Accept(&pass);
        if (alongY)
            MoveBy(0.0f, offset);
        else
            MoveBy(offset, 0.0f);
    }
    const float step = IfFrameTime() * 0.025f;
    const float before = progress_;
    const int done = advance();
    // The last step moves only what is left, so the part ends exactly where it began.
    const float moved = done ? (1.0f - before) : step;
    if (alongY)
        MoveBy(0.0f, -offset * moved);
    else
        MoveBy(-offset * moved, 0.0f);
    SetFlag(kIfDirty);
    return done;
}

int IfPartsRoot::slideOut(float offset, bool alongY) {
    const float step = IfFrameTime() * 0.025f;
    const float before = progress_;
    const int done = advance();
    const float moved = done ? (1.0f - before) : step;
    if (alongY)
        MoveBy(0.0f, -offset * moved);
    else
        MoveBy(-offset * moved, 0.0f);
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
            return slideIn(-480.0f, false);
        case 4:
            return slideIn(480.0f, false);
        case 5:
            return slideIn(-272.0f, true);
        case 6:
            return slideIn(272.0f, true);
        case 7:
            return slideOut(480.0f, false);
        case 8:
            return slideOut(-480.0f, false);
        case 9:
            return slideOut(272.0f, true);
        case 10:
            return slideOut(-272.0f, true);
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
    if (state == 1 || state == 2) {
        ClearFlag(kIfPlaying);
        SetState(0);
    }
    IfMessage m(kIfMsgStateEnd);
    m.sub = state;
    Notify(&m);
}
