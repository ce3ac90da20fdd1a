#pragma once
// The built-in particle designs of the general kinds 87, 88, 89, 91 and 95: fixed sets of
// textured planes that follow nodes of the owner unit's model, woken in turns by spawners, on
// the quad base; each loops until it is stopped.
#include <cstdint>

#include "tarn/slg/effect/SlgGeneralEffectKinds.h"

struct SlgParticleDesign;

// The design of a kind for an owner unit id, or null for another kind.
SlgSoftEffect* SlgMakeParticleDesign(int32_t kind, int32_t owner);

class SlgParticleDesignEffect : public SlgSoftEffectQuads {
  public:
    SlgParticleDesignEffect(const SlgParticleDesign& design, int32_t owner);
};
class SlgKind87Effect : public SlgParticleDesignEffect {
  public:
    explicit SlgKind87Effect(int32_t owner);
};
class SlgKind88Effect : public SlgParticleDesignEffect {
  public:
    explicit SlgKind88Effect(int32_t owner);
};
class SlgKind89Effect : public SlgParticleDesignEffect {
  public:
    explicit SlgKind89Effect(int32_t owner);
};
class SlgKind91Effect : public SlgParticleDesignEffect {
  public:
    explicit SlgKind91Effect(int32_t owner);
};
class SlgKind95Effect : public SlgParticleDesignEffect {
  public:
    explicit SlgKind95Effect(int32_t owner);
};
