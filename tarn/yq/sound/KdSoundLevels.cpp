/*
 * Computes the levels, handles, status words and directions the sound server works with. For a
 * positioned effect, KdSoundApplyAttenuation sets up a curve, KdSoundCurveLevel turns a distance
 * into a level, and KdSoundBuildCue combines such a level with the master and category factors.
 * Nothing is stored here: curves, categories and the handle serial belong to the caller.
 */
#include "tarn/yq/sound/KdSoundLevels.h"

#include <cmath>

// No kind sets maxLevel, so the curve keeps the value it came with.
void KdSoundApplyAttenuation(KdSoundCurve& curve, int32_t kind) {
    switch (kind) {
        case 1:
            curve.nearDistance = 80.0f;
            curve.farDistance = 400.0f;
            curve.minLevel = 0.0f;
            curve.rollOff = 1.1f;
            curve.silentBeyondFar = true;
            break;
        case 2:
            curve.nearDistance = 100.0f;
            curve.farDistance = 900.0f;
            curve.minLevel = 0.3f;
            curve.rollOff = 0.7f;
            curve.silentBeyondFar = false;
            break;
        case 3:
            // Distances and roll-off stay as they were. With maxLevel at 1 the span above the
            // minimum is 0, so the level is 1 at any distance.
            curve.minLevel = 1.0f;
            curve.silentBeyondFar = false;
            break;
        default:
            curve.nearDistance = 100.0f;
            curve.farDistance = 800.0f;
            curve.minLevel = 0.0f;
            curve.rollOff = 0.8f;
            curve.silentBeyondFar = false;
            break;
    }
}

float KdSoundCurveLevel(const KdSoundCurve& curve, float distance) {
    float level;
    if (distance <= curve.nearDistance) {
        level = curve.maxLevel;
    } else {
        if (distance > curve.farDistance) {
            if (curve.silentBeyondFar)
                return 0.0f;
            // Holding the distance here keeps a remote sound at the far level: kind 0 stays at
            // (100 / 800)^0.8, about 0.19, from 800 on.
            distance = curve.farDistance;
        }
        level = curve.minLevel + (curve.maxLevel - curve.minLevel) *
                                     std::pow(curve.nearDistance / distance, curve.rollOff);
    }
    return level < 0.0f ? 0.0f : (level > 1.0f ? 1.0f : level);
}

float KdSoundCategory::Factor() const {
    // Levels are offsets around 0, so 0 is neutral and -1 is silent. Halfway from 0 to -1 the
    // factor is 0.5.
    if (ramp < 1.0f)
        return 1.0f + (previous + (level - previous) * ramp);
    return 1.0f + level;
}

void KdSoundCategory::Set(float to) {
    // Must come before level and ramp change, since Factor reads both. A ramp from 0 to -1
    // interrupted halfway restarts from -0.5, without a jump.
    previous = Factor() - 1.0f;
    level = to;
    ramp = 0.0f;
}

void KdSoundCategory::Advance(float timeStep) {
    ramp += timeStep / 30.0f;
    if (ramp > 1.0f)
        ramp = 1.0f;
}

int32_t KdSoundStreamCategory(int32_t channel, int32_t index, int32_t file) {
    if (channel == 1)
        return kKdSoundVoice;
    // On channel 0, index 20 is music; index 21 is a streamed effect unless file is -1.
    return index < 21 || file == -1 ? kKdSoundMusic : kKdSoundStreamEffect;
}

int32_t KdSoundNextHandle(int32_t& serial) {
    serial = serial == -1 ? 0 : serial;
    // The unsigned addition wraps after the largest handle, where a signed one would be undefined.
    // Handle 0 is left out because it means not started.
    serial = int32_t(uint32_t(serial) + 1u);
    return serial;
}

int32_t KdSoundChannelStatus(int32_t handleStatus, bool stoppingWithQueue) {
    // Comes first so that it overrides the handle's own status, even an error.
    if (stoppingWithQueue)
        return 1;
    switch (handleStatus) {
        case 1:
        case 2:
            return 1;
        case 3:
        case 4:
            return 2;
        case 6:
            return -1;
        default:
            return 0;
    }
}

float KdSoundDirectionDegrees(int32_t direction) {
    float deg = float(direction) * 0.005493164f;
    // fmod keeps the sign and leaves less than one full turn, so a single correction is enough:
    // 49152 gives 270 and then -90.
    deg = std::fmod(deg, 360.0f);
    if (deg > 180.0f)
        deg -= 360.0f;
    else if (deg < -180.0f)
        deg += 360.0f;
    return deg;
}

bool KdSoundBuildCue(const KdSoundCueStart& start, UxCueParam& param) {
    param = UxCueParam{};
    param.bankId = start.bankId;
    // Any kind other than 2 is treated as two-dimensional.
    if (start.kind != 2) {
        param.volume = start.volume * start.master * start.factor;
        param.panKind = 1;
        param.pan = start.pan;
        return true;
    }
    // A kept cue goes on and starts at volume 0 when its level is 0. On refusal param holds only
    // defaults and the bank id.
    if (start.level <= 0.0f && !start.keepWhileSilent)
        return false;
    // The level takes the place of start.volume, which is not read for a positioned cue.
    param.volume = start.level * start.master * start.factor;
    param.panKind = 2;
    param.direction = KdSoundDirectionDegrees(start.direction);
    param.distanceRatio = start.distanceRatio;
    return true;
}
