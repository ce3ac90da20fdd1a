/*
 * Runs a fixed pool of particles through idle, live and dead states. After Configure and Start,
 * Update is called once per frame: it lists the idle slots, fires a burst when the countdown runs
 * out, moves the live particles and clears the dead ones. Bursts take slots from that list, so it
 * has to be rebuilt before they run. Count, speed, life, direction and scatter are random draws
 * from one stream, so changing the number or order of draws changes the later ones. Readers walk
 * the live particles through a cursor shared by all callers.
 */
#include "standard/pkb/judge/PkbParticleEmitter.h"

#include "standard/core/RandomStreams.h"

namespace {

constexpr int kStream = 4;
constexpr float kVelocityScale = 0.2f;
constexpr float kFallStep = 0.2f;
// 65536 / 360: a full turn is 65536 angle units.
constexpr float kDegreesToAngle = 182.04443f;

// A whole number from 0 to about n: trunc(r * n + 0.49) with a fresh r.
int32_t Draw(float n) {
    // With n = 2, an r of 0.2 gives 0.89 and so 0, while an r of 0.3 gives 1.09 and so 1.
    return static_cast<int32_t>(RandomStreams::NextFloat(kStream) * n + 0.49f);
}
int32_t Draw(int32_t n) {
    return Draw(static_cast<float>(n));
}

// trunc(1 / step) + 1, kept finite for a zero or tiny step.
int32_t StepsOf(float step) {
    // The negated test also catches NaN, and it keeps the division and the integer conversion in
    // range. A step of 0.4 gives trunc(2.5) + 1 = 3.
    if (!(step > 1.0f / 65536.0f)) {
        return 65537;
    }
    return static_cast<int32_t>(1.0f / step) + 1;
}

}  // namespace

// The values follow the declaration order of PkbEmitterConfig, so reordering its fields would
// shift them.
const PkbEmitterConfig PkbParticleEmitter::kPresentationConfig = {1,    48,   64,   24,   32,  0.0f,
                                                                  3.0f, 0.5f, 0.4f, 3.0f, 0.2f};

// Leaves fall alone; Burst calls Clear first, so a reused slot does not start with the pull of its
// previous particle.
void PkbParticle::Launch(const WqVector* at, const WqVector* direction, float speed,
                         float lifeFrames) {
    position = *at;
    life = static_cast<int32_t>(lifeFrames);
    age = 0;
    state = kLive;
    velocity.x = kVelocityScale * speed * direction->x;
    velocity.y = kVelocityScale * speed * direction->y;
    velocity.z = kVelocityScale * speed * direction->z;
}

void PkbParticle::Clear() {
    state = kIdle;
    position = {0, 0, 0, 0};
    velocity = {0, 0, 0, 0};
    life = 0;
    age = 0;
    fall = 0.0f;
}

void PkbParticle::Step(const WqVector* delta) {
    // A life of 24 allows 25 moves, at ages 0 to 24; the next step only marks the particle dead.
    if (life < age) {
        state = kDead;
    } else {
        // Carries the particle along with the emitter's own movement since the last frame.
        wqVecAdd(&position, &position, delta);
        position.x += velocity.x;
        position.z += velocity.z;
        // The drop grows by 0.2 a step: 0.2, 0.4, 0.6, so 1.2 in total after three steps.
        fall += kFallStep;
        position.y = position.y + velocity.y - fall;
        ++age;
    }
    if (position.y < 0.0f) {
        state = kDead;
    }
}

PkbParticleEmitter::PkbParticleEmitter() = default;

PkbParticleEmitter::~PkbParticleEmitter() {
    Reset();
}

void PkbParticleEmitter::Configure(const PkbEmitterConfig* config) {
    if (state_ == 1) {
        // Reset zeroes the settings, so it has to come before the copies below.
        Reset();
    }
    interval_ = config->burstInterval;
    countMin_ = config->countMin;
    countMax_ = config->countMax;
    lifeMin_ = config->lifeMin;
    lifeMax_ = config->lifeMax;
    speedMin_ = config->speedMin;
    speedMax_ = config->speedMax;
    spread_ = config->spread;
    spreadStep_ = config->spreadStep;
    scatterRadius_ = config->scatterRadius;
    scatterStep_ = config->scatterStep;
    // At 0 the first Update after Start bursts at once.
    countdown_ = 0;
    state_ = 0;
    freeLength_ = 0;
    freeCursor_ = 0;
}

void PkbParticleEmitter::Reset() {
    wqVecSet(&origin_, 0, 0, 0);
    origin_.w = 0.0f;
    wqVecSet(&direction_, 0, 0, 0);
    direction_.w = 0.0f;
    interval_ = 0;
    countdown_ = 0;
    speedMin_ = speedMax_ = 0.0f;
    countMin_ = countMax_ = 0;
    spread_ = spreadStep_ = 0.0f;
    scatterRadius_ = scatterStep_ = 0.0f;
    cursor_ = 0;
    scatterMode_ = 0;
    state_ = 0;
    for (PkbParticle& p : particles_) {
        p.Clear();
    }
}

void PkbParticleEmitter::Start(const WqVector* origin, float elevation, float azimuth) {
    if (state_ != 0) {
        return;
    }
    wqVecCopy(&origin_, origin);
    const int32_t e = static_cast<int32_t>(elevation * kDegreesToAngle);
    const int32_t a = static_cast<int32_t>(azimuth * kDegreesToAngle);
    WqVector direction;
    // Elevation tilts towards z and azimuth turns from x to y, so elevation 0 with azimuth 90
    // points along +y.
    wqVecSet(&direction, wqCos(e) * wqCos(a), wqCos(e) * wqSin(a), wqSin(e));
    wqVecNormalize(&direction_, &direction);
    state_ = 1;
}

void PkbParticleEmitter::StartScattered(const WqVector* origin, float elevation, float azimuth) {
    scatterMode_ = 1;
    Start(origin, elevation, azimuth);
}

void PkbParticleEmitter::BuildFreeList() {
    freeLength_ = 0;
    for (int32_t i = 0; i < kParticles; ++i) {
        if (particles_[i].state == PkbParticle::kIdle) {
            freeList_[freeLength_++] = static_cast<uint8_t>(i);
        }
    }
    freeCursor_ = 0;
}

PkbParticle* PkbParticleEmitter::TakeFree() {
    if (freeCursor_ >= freeLength_) {
        return nullptr;
    }
    return &particles_[freeList_[freeCursor_++]];
}

void PkbParticleEmitter::Burst(const WqVector* point) {
    int32_t count = countMin_ + Draw(countMax_ - countMin_);
    // Caps a burst at 127 particles.
    if (count >= kParticles) {
        count = kParticles - 1;
    }
    for (int32_t n = 0; n < count; ++n) {
        PkbParticle* p = TakeFree();
        // With no idle slot left, the rest of the burst is dropped.
        if (p == nullptr) {
            return;
        }
        p->Clear();
        const float speed = speedMin_ + static_cast<float>(Draw(speedMax_ - speedMin_));
        const int32_t steps = StepsOf(spreadStep_);
        float axes[3] = {direction_.x, direction_.y, direction_.z};
        for (float& axis : axes) {
            const int32_t k = Draw(steps);
            if (k != 0) {
                // With 3 steps and a spread of 0.5 the offsets are 0, 0.5, 0.25 or about 0.17.
                const float d = spread_ / static_cast<float>(k);
                axis += Draw(2) == 0 ? d : -d;
            }
        }
        WqVector direction = {axes[0], axes[1], axes[2], 1.0f};
        const int32_t life = lifeMin_ + Draw(lifeMax_ - lifeMin_);
        p->Launch(point, &direction, speed, static_cast<float>(life));
    }
}

void PkbParticleEmitter::ScatteredBurst() {
    const int32_t steps = StepsOf(scatterStep_);
    WqVector point = origin_;
    float* coords[2] = {&point.x, &point.z};
    // Only x and z are scattered; the height stays that of the origin.
    for (float* c : coords) {
        const int32_t k = Draw(steps);
        if (k != 0) {
            const float d = scatterRadius_ / static_cast<float>(k);
            *c += Draw(2) == 0 ? d : -d;
        }
    }
    Burst(&point);
}

void PkbParticleEmitter::Update(const WqVector* anchor) {
    BuildFreeList();
    if (state_ == 1) {
        if (--countdown_ <= 0) {
            if (scatterMode_ == 1) {
                ScatteredBurst();
            } else {
                Burst(&origin_);
            }
            countdown_ = interval_;
        }
    }
    WqVector delta;
    // Taken against the old origin, before it is replaced below. Particles launched in this call
    // also get this shift, which brings them from the old origin to the anchor.
    wqVecSub(&delta, anchor, &origin_);
    for (PkbParticle& p : particles_) {
        if (p.state == PkbParticle::kLive) {
            p.Step(&delta);
        } else if (p.state == PkbParticle::kDead) {
            // The free list was built earlier in this call, so the slot can be reused from the
            // next Update on.
            p.Clear();
        }
    }
    wqVecCopy(&origin_, anchor);
}

// Continues from the cursor, so BeginIteration has to come before a new pass. The returned
// position points into the pool and changes with the next Update.
bool PkbParticleEmitter::NextLiveParticle(int32_t* age, const WqVector** position) {
    while (cursor_ >= 0 && cursor_ < kParticles) {
        const PkbParticle& p = particles_[cursor_++];
        if (p.state == PkbParticle::kLive) {
            *age = p.age;
            *position = &p.position;
            return true;
        }
    }
    return false;
}
