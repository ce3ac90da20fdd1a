#pragma once
// A sound cue of the model layer: a position with an attenuation curve, computed against a
// listener into a level, a distance ratio and a horizontal direction. Cues registered with a
// listener are recomputed by its update.
#include <cstdint>

#include "tarn/yq/sound/KdSoundLevels.h"

class WjSound;

struct WjSoundListener {
    float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float forward[4] = {0.0f, 0.0f, 1.0f, 0.0f};  // horizontal facing
    float speedOfSound = 0.0f;
    WjSound* cues = nullptr;

    void Place(const float* at, const float* facing);
    // Recomputes every registered cue.
    void Update();
};

class WjSound {
  public:
    static constexpr uint32_t kSilentBeyondFar = 0x4;
    static constexpr uint32_t kFixedDistance = 0x20;
    static constexpr uint32_t kFixedRatio = 0x40;
    static constexpr uint32_t kNoListener = 0x80000000u;

    WjSound();
    virtual ~WjSound();
    WjSound(const WjSound&) = delete;
    WjSound& operator=(const WjSound&) = delete;

    // Direction 0, level 0, distance ratio 1.
    void Reset();
    // 1 when computed; 0 (logged, the cue marked) without a listener.
    int Compute(const WjSoundListener* listener);
    void Register(WjSoundListener* listener);
    void Unregister();

    uint32_t flags = 0;
    float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    KdSoundCurve curve{};
    float fixedDistance = 0.0f;
    // Computed.
    float level = 0.0f;
    float distance = 0.0f;
    float distanceRatio = 1.0f;
    int32_t direction = 0;  // 1/65536 turns, clockwise from the listener's facing
    int32_t panAngle = 0;

  private:
    friend struct WjSoundListener;
    WjSoundListener* listener_ = nullptr;
    WjSound* nextCue_ = nullptr;
};
