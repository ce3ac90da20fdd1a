#pragma once
// The sound server's level arithmetic: the attenuation curve of positioned effects and its kinds,
// the category factors with their 30-tick ramps, the effect handle sequence, the channel status
// words and the direction of a positioned cue in degrees.
#include <cstdint>

#include "tarn/yq/sound/Ux.h"

// A positioned cue's attenuation curve (distances in world units, levels 0..1).
struct KdSoundCurve {
    float nearDistance = 10.0f;
    float farDistance = 100.0f;
    float minLevel = 0.0f;
    float maxLevel = 1.0f;
    float rollOff = 1.0f;
    bool silentBeyondFar = false;
};

// Sets the curve of attenuation kind 0..3 (any other value is kind 0); kind 3 only raises the
// minimum level to 1.
void KdSoundApplyAttenuation(KdSoundCurve& curve, int32_t kind);
// The level at `distance`, clamped to 0..1.
float KdSoundCurveLevel(const KdSoundCurve& curve, float distance);

// A category level with its ramp from the previous level (ramp 0..1, 1 when settled).
struct KdSoundCategory {
    float level = 0.0f;
    float previous = 0.0f;
    float ramp = 1.0f;

    // 1 + the ramped level.
    float Factor() const;
    // Starts a ramp to `to` from the current level.
    void Set(float to);
    // Advances the ramp by timeStep / 30 (a ramp lasts 30 ticks), to at most 1.
    void Advance(float timeStep);
    bool Ramping() const { return ramp < 1.0f; }
};

// Channel categories: what a channel's level follows.
constexpr int32_t kKdSoundMusic = 0;
constexpr int32_t kKdSoundStreamEffect = 1;
constexpr int32_t kKdSoundVoice = 2;
// Channel 1 plays voices; on channel 0 an index below 21 or memory data (file -1) is music and
// anything else a streamed effect.
int32_t KdSoundStreamCategory(int32_t channel, int32_t index, int32_t file);

// The handle after `serial`: serial + 1, skipping 0 (so -1 is followed by 1).
int32_t KdSoundNextHandle(int32_t& serial);

// A channel's status from its stream handle's status (1 starting, 2 playing, -1 error, 0 idle);
// a channel that is stopping with a queued item is starting.
int32_t KdSoundChannelStatus(int32_t handleStatus, bool stoppingWithQueue);
// A 16-bit turn direction (1/65536 turns) in degrees within [-180, 180].
float KdSoundDirectionDegrees(int32_t direction);

// What starting an effect cue needs: kind 0 two-dimensional (volume and pan), kind 2 positioned
// (the curve level at the listener, direction and distance ratio).
struct KdSoundCueStart {
    int32_t kind = 0;
    float volume = 1.0f;
    float master = 1.0f;
    float factor = 1.0f;  // 1 when the category is ignored
    float pan = 0.0f;
    float level = 0.0f;
    int32_t direction = 0;  // 1/65536 turns
    float distanceRatio = 1.0f;
    bool keepWhileSilent = false;
    int32_t bankId = 0;
};
// Fills the cue parameters; false when a positioned cue is silent and not kept (it does not
// start).
bool KdSoundBuildCue(const KdSoundCueStart& start, UxCueParam& param);
// The cue of an effect id on its sheet's bank.
inline int32_t KdSoundCueOf(int32_t effectId) {
    return effectId % 1000;
}
