#include "tarn/sv/layers/WjSound.h"

#include <cmath>

#include "tarn/yq/YqLog.h"

void WjSoundListener::Place(const float* at, const float* facing) {
    for (int i = 0; i < 3; ++i) {
        position[i] = at[i];
        forward[i] = facing[i];
    }
}

void WjSoundListener::Update() {
    for (WjSound* c = cues; c; c = c->nextCue_)
        c->Compute(this);
}

WjSound::WjSound() {
    curve.nearDistance = 10.0f;
    curve.farDistance = 100.0f;
    curve.minLevel = 0.0f;
    curve.maxLevel = 1.0f;
    curve.rollOff = 1.0f;
}

WjSound::~WjSound() {
    Unregister();
}

void WjSound::Reset() {
    direction = 0;
    panAngle = 0;
    level = 0.0f;
    distanceRatio = 1.0f;
}

int WjSound::Compute(const WjSoundListener* listener) {
    if (!listener) {
        if (!(flags & kNoListener))
            YqPrintError("WjSound error: UfEnv isnot exist.");
        flags |= kNoListener;
        return 0;
    }
    flags &= ~kNoListener;
    const float dx = position[0] - listener->position[0];
    const float dy = position[1] - listener->position[1];
    const float dz = position[2] - listener->position[2];
    distance = (flags & kFixedDistance) ? fixedDistance : std::sqrt(dx * dx + dy * dy + dz * dz);
    curve.silentBeyondFar = (flags & kSilentBeyondFar) != 0;
    level = KdSoundCurveLevel(curve, distance);
    distanceRatio = curve.farDistance > 0.0f ? distance / curve.farDistance : 1.0f;
    const float toCue = std::atan2(dx, dz);
    const float facing = std::atan2(listener->forward[0], listener->forward[2]);
    direction = int32_t(int64_t((toCue - facing) * 10430.378f)) & 0xFFFF;
    panAngle = direction;
    return 1;
}

void WjSound::Register(WjSoundListener* listener) {
    if (listener_ == listener)
        return;
    Unregister();
    if (!listener)
        return;
    listener_ = listener;
    nextCue_ = listener->cues;
    listener->cues = this;
}

void WjSound::Unregister() {
    if (!listener_)
        return;
    for (WjSound** at = &listener_->cues; *at; at = &(*at)->nextCue_) {
        if (*at == this) {
            *at = nextCue_;
            break;
        }
    }
    listener_ = nullptr;
    nextCue_ = nullptr;
}
