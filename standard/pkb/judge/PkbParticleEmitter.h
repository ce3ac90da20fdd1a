#pragma once
// A burst emitter of up to 128 short-lived particles that fall under a growing pull and die on
// the ground plane (y below 0) or when they outlive their life. It draws nothing itself.
#include <cstdint>

#include "standard/wq/wqMath.h"

struct PkbEmitterConfig {
    int32_t burstInterval;
    int32_t countMin;
    int32_t countMax;
    int32_t lifeMin;
    int32_t lifeMax;
    float speedMin;
    float speedMax;
    float spread;
    float spreadStep;
    float scatterRadius;
    float scatterStep;
};

class PkbParticle {
  public:
    enum State : int32_t { kIdle = 0, kLive = 1, kDead = 2 };

    virtual ~PkbParticle() = default;
    void Launch(const WqVector* position, const WqVector* direction, float speed, float life);
    void Clear();
    void Step(const WqVector* delta);

    int32_t state = kIdle;
    WqVector position = {0, 0, 0, 0};
    int32_t life = 0;
    float fall = 0.0f;
    WqVector velocity = {0, 0, 0, 0};
    int32_t age = 0;
};

class PkbParticleEmitter {
  public:
    static constexpr int32_t kParticles = 128;
    // The presentation's configuration.
    static const PkbEmitterConfig kPresentationConfig;

    PkbParticleEmitter();
    PkbParticleEmitter(const PkbParticleEmitter&) = delete;
    PkbParticleEmitter& operator=(const PkbParticleEmitter&) = delete;
    virtual ~PkbParticleEmitter();

    void Configure(const PkbEmitterConfig* config);
    void Reset();
    // Angles in degrees. Only an idle emitter starts.
    void Start(const WqVector* origin, float elevation, float azimuth);
    void StartScattered(const WqVector* origin, float elevation, float azimuth);
    // Once per frame, with the point the emitter follows.
    void Update(const WqVector* anchor);

    void BeginIteration() { cursor_ = 0; }
    bool NextLiveParticle(int32_t* age, const WqVector** position);
    void EndIteration() {}

    bool IsActive() const { return state_ == 1; }
    const WqVector& GetOrigin() const { return origin_; }
    const WqVector& GetDirection() const { return direction_; }
    const PkbParticle& GetParticle(int32_t i) const { return particles_[i]; }
    PkbParticle& GetParticle(int32_t i) { return particles_[i]; }

  private:
    void BuildFreeList();
    PkbParticle* TakeFree();
    void Burst(const WqVector* point);
    void ScatteredBurst();

    int32_t state_ = 0;
    int32_t cursor_ = 0;
    WqVector origin_ = {0, 0, 0, 0};
    WqVector direction_ = {0, 0, 0, 0};
    int32_t interval_ = 0;
    int32_t countdown_ = 0;
    int32_t lifeMin_ = 0;
    int32_t lifeMax_ = 0;
    float speedMin_ = 0.0f;
    float speedMax_ = 0.0f;
    int32_t countMin_ = 0;
    int32_t countMax_ = 0;
    float spread_ = 0.0f;
    float spreadStep_ = 0.0f;
    float scatterRadius_ = 0.0f;
    float scatterStep_ = 0.0f;
    PkbParticle particles_[kParticles];
    uint8_t freeList_[kParticles] = {};
    int32_t freeLength_ = 0;
    int32_t freeCursor_ = 0;
    int32_t scatterMode_ = 0;
};
