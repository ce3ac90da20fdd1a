#pragma once
// Values shared by the talk scene classes: the "keep" marker of geometry and colour arguments,
// the seven-value tone, packed colours (red in the low byte, alpha in the high byte) and the
// animation time step.
#include <cstdint>

class SvEnv;

// In geometry and colour arguments: keep the current value; in query results: no such item.
constexpr uint32_t TALK_VALUE_KEEP = 0xF0000000u;
constexpr int32_t kTalkValueKeep = int32_t(TALK_VALUE_KEEP);

// Three input gains, a cross-channel mix, three output gains.
struct BmTalkTone {
    float v[7] = {1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
};
bool BmTalkToneIsIdentity(const BmTalkTone& tone);

inline uint32_t BmTalkChannel(uint32_t colour, int channel) {
    return (colour >> (8 * channel)) & 0xFFu;
}
// Channel-wise product (a x b) / 255, truncated.
uint32_t BmTalkMulColour(uint32_t a, uint32_t b);

// Milliseconds one frame advances: frame interval / refresh rate x 1000.
float BmTalkFrameStepMs();

// Draw environment 2 (the 2D environment), or the current one when the game has no
// environment server; and the one that is current again after talk drawing (environment 1).
SvEnv* BmTalkDefaultEnv();
void BmTalkRestoreEnv();

// The frame's draw environment while a talk draw pass runs (set by the item manager).
void BmTalkSetPassEnv(SvEnv* env);
