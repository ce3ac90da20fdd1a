#pragma once
// The built-in hit effect kinds: constructors that fill the sprite and composed bases from
// constant tables, and the few kinds with behaviour of their own (two-phase colours, a model
// that turns to the hit, embedded emitters, a streak cross turned by the effect's own roll).
#include <cstdint>

#include "tarn/slg/effect/SlgParticleEmitter.h"
#include "tarn/slg/effect/SlgSpriteEffect.h"

struct SlgHitSpriteDesc;
struct SlgHitComposedDesc;

// Sprite kinds 20, 37, 50 and 23 (two sprites) and 21, 51, 76 (three).
class SlgHitSpriteKind : public SlgSpriteEffect {
  public:
    explicit SlgHitSpriteKind(const SlgHitSpriteDesc& desc);
};
class SlgKind20Effect : public SlgHitSpriteKind {
  public:
    SlgKind20Effect();
};
class SlgKind50Effect : public SlgHitSpriteKind {
  public:
    SlgKind50Effect();
};
class SlgKind37Effect : public SlgHitSpriteKind {
  public:
    SlgKind37Effect();
};
class SlgKind23Effect : public SlgHitSpriteKind {
  public:
    SlgKind23Effect();
    void UpdateColors() override;
    void SetDirection(const SvVector* v) override;
    void SetResources(SvObject* textureSet, SvModel* model) override;

  private:
    SlgColorFade modelFades_[2];
};
class SlgKind21Effect : public SlgHitSpriteKind {
  public:
    // A roll of 0 keeps the random roll.
    explicit SlgKind21Effect(int32_t roll);
};
class SlgKind51Effect : public SlgHitSpriteKind {
  public:
    SlgKind51Effect();
};
class SlgKind53Effect : public SlgHitSpriteKind {
  public:
    SlgKind53Effect();
    void UpdateColors() override;
};

class SlgHitComposedKind : public SlgComposedEffect {
  public:
    SlgHitComposedKind(const SlgHitComposedDesc& desc, const Init* init);
};
class SlgKind29Effect : public SlgHitComposedKind {
  public:
    explicit SlgKind29Effect(const Init* init);
};
class SlgKind56Effect : public SlgHitComposedKind {
  public:
    explicit SlgKind56Effect(const Init* init);
};
class SlgKind96Effect : public SlgHitComposedKind {
  public:
    explicit SlgKind96Effect(const Init* init);
};
class SlgKind97Effect : public SlgHitComposedKind {
  public:
    explicit SlgKind97Effect(const Init* init);
};
// Kinds 98 and 107: the planes and an emitter updated at the effect's position.
class SlgHitEmitterKind : public SlgHitComposedKind {
  public:
    SlgHitEmitterKind(const SlgHitComposedDesc& desc, const Init* init);
    int Step(float dt) override;
    void Draw() override;
    SlgParticleEmitter emitter;

  private:
    bool started_ = false;
};
class SlgKind98Effect : public SlgHitEmitterKind {
  public:
    explicit SlgKind98Effect(const Init* init);
};
class SlgKind107Effect : public SlgHitEmitterKind {
  public:
    explicit SlgKind107Effect(const Init* init);
};
class SlgKind106Effect : public SlgHitComposedKind {
  public:
    explicit SlgKind106Effect(const Init* init);
    int32_t planeRoll(int32_t plane) const override;
    int32_t ownRoll;
};
