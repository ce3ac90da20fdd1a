#pragma once
// What the flame, radiation and ballistic attacks need of the effect manager, the sound layer,
// the units and the map (the upper folders install it; without it nothing shows or sounds, every
// effect counts as ended, and a unit's fan starts at its position facing +z).
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct BmWeaponEntry;

// One hit or burn effect to start.
struct SlgEffectRequest {
    const BmWeaponEntry* weapon;
    const SvVector* position;
    const SvVector* direction;
    int32_t kind;
    int32_t flag;
    int32_t unitId;
    int8_t area;
    void Clear() {
        weapon = nullptr;
        position = nullptr;
        direction = nullptr;
        kind = 0;
        flag = 0;
        unitId = -1;
        area = -1;
    }
};

struct SlgAttackKindHooks {
    // The effect manager exists.
    int (*effectsPresent)();
    int32_t (*startMuzzle)(int32_t unitId, const BmWeaponEntry* weapon, int32_t interception,
                           int32_t owner);
    int32_t (*startTracer)(const BmWeaponEntry* weapon, int32_t interception);
    int32_t (*startHit)(const SlgEffectRequest* request);
    void (*attachToUnit)(int32_t handle, int32_t unitId);
    void (*setMatrix)(int32_t handle, const SvMatrix* matrix);
    void (*moveEffect)(int32_t handle, const SvVector* point);
    // Ends an effect with the weapon's end parameters; `stopEffect` stops one at once.
    void (*endEffect)(int32_t handle, const BmWeaponEntry* weapon);
    void (*stopEffect)(int32_t handle);
    int (*isEffectEnd)(int32_t handle);
    // The play handle (-1 none).
    int32_t (*playSe3D)(int32_t id, const SvVector* at);
    void (*stopSe)(int32_t handle);
    // The radiation fan of a unit: 1 with its origin, pitch and heading; -1 when the unit cannot
    // aim now (a character without a motion behaviour); 0 when it gives none.
    int (*fanOrigin)(int32_t unitId, SvVector* origin, int32_t* pitch, int32_t* heading);
    // The stored position of a map data object (0 when there is none).
    int (*mapObjectPosition)(int32_t instanceId, SvVector* out);
};
void SlgSetAttackKindHooks(const SlgAttackKindHooks* hooks);
const SlgAttackKindHooks* SlgGetAttackKindHooks();

// The calls the three kinds make through those hooks (each does nothing, or answers none or
// ended, without its hook).
int SlgKindEffectsPresent();
// An effect that has ended (no handle, no hooks, or the manager says so).
int SlgKindEffectEnded(int32_t handle);
// Stops an effect at once and clears its handle.
void SlgKindStopEffect(int32_t* handle);
// Plays a sound at a point (attenuation kind 0, mode 2, volume 1.0 and -1.0); the play handle.
int32_t SlgKindPlaySe(int32_t id, const SvVector* at);
// A 16-bit angle from radians, truncated.
int32_t SlgKindAngle(float radians);
