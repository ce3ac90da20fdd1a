#pragma once
// The general effect kinds the soft side builds: emitter kinds that only set their particle
// emitter's parameters (placed at the effect position, on the owner unit, endless, or facing the
// eye), a growing ring model, paired flames at a unit's model node, and the quad base of the
// built-in particle designs. `SlgMakeGeneralEffect` is the general list's kind table.
#include <cstdint>

#include "tarn/slg/effect/SlgParticleEmitter.h"
#include "tarn/slg/effect/SlgSoftEffect.h"

class SvModelObject;

// The class of a general kind, or null for a kind the soft side does not build.
SlgSoftEffect* SlgMakeGeneralEffect(int32_t kind, int32_t owner);

// An effect whose look is one embedded emitter.
class SlgEmitterEffect : public SlgSoftEffect {
  public:
    enum Placement { kAtPosition, kOnOwner, kEndless, kFacingEye };
    explicit SlgEmitterEffect(Placement placement);
    int Update(float dt) override;
    void Draw() override { emitter.Draw(); }
    void Reset(uint8_t mode) override;
    SlgParticleEmitter emitter;

  protected:
    // Updates the second emitter of a kind that has one, with the same matrix.
    virtual void UpdateMore(const SvMatrix*, float) {}
    Placement placement_;
    float pull_ = 4.0f;  // facing the eye: the distance toward the camera
    bool started_ = false;
    bool killOnReset_ = true;
};

class SlgKind3Effect : public SlgEmitterEffect {
  public:
    SlgKind3Effect();
};
class SlgKind44Effect : public SlgKind3Effect {
  public:
    SlgKind44Effect();
};
class SlgKind4Effect : public SlgEmitterEffect {
  public:
    SlgKind4Effect();
    int RequestStop() override;
};
class SlgKind30Effect : public SlgEmitterEffect {
  public:
    SlgKind30Effect();
    int RequestStop() override;
    int Resume() override;
};
class SlgKind32Effect : public SlgKind30Effect {
  public:
    SlgKind32Effect();
};
class SlgKind49Effect : public SlgEmitterEffect {
  public:
    SlgKind49Effect();
};
class SlgGlowEffect : public SlgEmitterEffect {
  public:
    explicit SlgGlowEffect(int variant);
    int variant;
};
class SlgSmokeEffect : public SlgEmitterEffect {
  public:
    explicit SlgSmokeEffect(int variant);
};
class SlgFlameEffect : public SlgEmitterEffect {
  public:
    explicit SlgFlameEffect(int variant);
};
class SlgKind93Jet {
  public:
    SlgKind93Jet();
    SlgParticleEmitter emitter;
};
class SlgKind93Effect : public SlgEmitterEffect {
  public:
    SlgKind93Effect();
    ~SlgKind93Effect() override;
    void Draw() override;
    SlgKind93Jet* jet;

  protected:
    void UpdateMore(const SvMatrix* m, float dt) override;
};
class SlgKind94Effect : public SlgKind93Effect {
  public:
    SlgKind94Effect();
};

// Kind 9: a ring model that widens over 6 ticks while it fades.
class SlgRingEffect : public SlgSoftEffect {
  public:
    SlgRingEffect();
    ~SlgRingEffect() override;
    int Update(float dt) override;
    void DrawModel() override;
    void SetResources(SvObject* texture, SvModel* model) override;
    float scale = 0.0f, height = 0.0f;
    float colour[4] = {247.0f / 255.0f, 247.0f / 255.0f, 1.0f, 0.0f};
    SvMatrix modelMatrix;
    SvModelObject* object = nullptr;
};

// Kind 2: two pairs of flames at the owner's model node 0x324000, alternating.
class SlgUnitFlameEffect : public SlgSoftEffect {
  public:
    SlgUnitFlameEffect();
    int Update(float dt) override;
    void BuildQuads(SlgQuadList* lists, const SvVector* eye, const SvVector* up) override;
    void Reset(uint8_t mode) override;

  private:
    int nodeMatrix(SvMatrix* out) const;
    void placePair(int pair, const SvMatrix& node);
    SlgColorFade fades_[4][2];
    float pairAge_[2] = {0.0f, 14.0f};
    int32_t tilt_[2][2] = {};
    SvVector offset_[2] = {};
    bool first_ = true;
};

// The base of the built-in particle designs: elements woken by spawners, placed by their
// component lists and drawn as unit quads through their own matrices.
class SlgSoftEffectQuads : public SlgSoftEffect {
  public:
    SlgSoftEffectQuads() = default;
    ~SlgSoftEffectQuads() override;
    int Update(float dt) override;
    void BuildQuads(SlgQuadList* lists, const SvVector* eye, const SvVector* up) override;
    int32_t ownBuffer = 0;
    SlgQuadVertex* vertices = nullptr;
};
