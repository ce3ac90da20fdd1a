/*
 * Keeps the clock and finish state of one effect node and reports its steps and draws to two
 * process-wide hooks. Build binds the data and rewinds through Restart; Step then moves the time
 * until the node finishes, after which Step and Draw only record the screen they were given.
 */
#include "tarn/ferrolin/FrEffectNode.h"

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrEffectData.h"

namespace {
FrEffectNode::StepHook g_hook = nullptr;
void* g_hookUser = nullptr;
FrEffectNode::DrawHook g_drawHook = nullptr;
void* g_drawHookUser = nullptr;
}  // namespace

void FrEffectNode::SetStepHook(StepHook hook, void* user) {
    g_hook = hook;
    g_hookUser = user;
}

void FrEffectNode::SetDrawHook(DrawHook hook, void* user) {
    g_drawHook = hook;
    g_drawHookUser = user;
}

void* FrEffectNode::operator new(size_t size) noexcept {
    return FrAlloc(static_cast<uint32_t>(size));
}

void FrEffectNode::operator delete(void* p) noexcept {
    FrFree(p);
}

int FrEffectNode::Build(const FrEffectData* data, int32_t index, const void*) {
    if (!data || index < 0 || index >= data->GetEffectCount())
        return 0;
    data_ = data;
    index_ = index;
    length_ = data->GetLength(index);
    if (data->GetKind(index) == 1)
        flags |= kTimeline;
    else
        flags &= ~kTimeline;
    Restart(0.0f);
    return 1;
}

void FrEffectNode::Restart(float time) {
    // A negative start time is raised to zero.
    time_ = time > 0.0f ? time : 0.0f;
    finished_ = 0;
    emitting_ = 1;
    flags &= ~kDead;
}

void FrEffectNode::Step(const void* screen, float frameTime) {
    stepScreen_ = screen;
    if (!data_ || finished_)
        return;
    time_ += frameTime;
    // A running kind ends once its emission has stopped and its time line is through.
    const bool running = (flags & kTimeline) && emitting_;
    // With length 2, a timeline node at time 5 goes on while it emits, and the first step after
    // StopEmission finishes it; another kind finishes on the step that reaches 2.
    if (!running && time_ >= length_)
        finished_ = 1;
    // Runs on the finishing step too, so the hook can see IsFinished turn 1, but not on later
    // steps.
    if (g_hook)
        g_hook(this, g_hookUser);
}

void FrEffectNode::Draw(const void* screen) const {
    drawScreen_ = screen;
    if (data_ && !finished_) {
        ++draws_;
        if (g_drawHook)
            g_drawHook(this, g_drawHookUser);
    }
}

void FrEffectNode::StopEmission() {
    emitting_ = 0;
}

int FrEffectNode::SetParameter(int32_t value) {
    parameter_ = value;
    return 1;
}

void FrEffectNode::SetMatrix(const float m[16]) {
    for (int i = 0; i < 16; ++i)
        matrix_[i] = m[i];
}

void FrEffectNode::SetColour(float r, float g, float b, float a) {
    colour_[0] = r;
    colour_[1] = g;
    colour_[2] = b;
    colour_[3] = a;
}
