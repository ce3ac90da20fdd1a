#pragma once
// What the battle effects ask of the folders above them, and the designed-effect player behind
// the effect manager.
//  - The unit queries (the unit folder installs them): every call answers its "nothing there"
//    value while no hook is installed.
//  - The notice to the battle interface (message 82; the interface installs its receiver).
//  - `SlgDesignedEffects`: the calls the manager makes of `BmEffectManager`, through one object
//    a test can replace with a recording one (null restores the real one).
//  - `SlgQuadBatch`: the soft effects' draw calls (the primitive batch and model draws),
//    replaceable the same way.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class KdEntity;
class SvCamera;
class SvModel;
class SvModelObject;
struct SlgWeaponEffectInfo;

struct SlgEffectUnitHooks {
    // The unit's id when the entity is a battle unit, else -1.
    int32_t (*unitId)(KdEntity* entity);
    KdEntity* (*findUnit)(int32_t unitId);
    // 1 while the unit hides its effects.
    int (*hidesEffects)(KdEntity* unit);
    // Non-zero when the unit refuses the fire effect of the weapon.
    int (*suppressesFire)(KdEntity* unit, const SlgWeaponEffectInfo* weapon, int repeat);
    int32_t (*influence)(KdEntity* unit);
    // The pose for a placed fire effect: 0 when the unit's pose query fails or it has no
    // behaviour; else its heading (16-bit units), the behaviour's pitch (degrees), its position.
    int (*firePose)(KdEntity* unit, int32_t* heading, float* pitch, SvVector* position);
    // The model object of the weapon the unit uses now (null when none).
    SvModelObject* (*weaponModel)(KdEntity* unit);
    // The matrix of the unit's weapon attach node (the identity without it).
    void (*weaponAttachMatrix)(KdEntity* unit, SvMatrix* out);
    // The world matrix of the muzzle of the weapon the unit fires (`second`: its second muzzle);
    // 0 when the unit has no weapon model to place a flash at.
    int (*muzzleMatrix)(KdEntity* unit, int second, SvMatrix* out);
};
void SlgSetEffectUnitHooks(const SlgEffectUnitHooks* hooks);
const SlgEffectUnitHooks& SlgGetEffectUnitHooks();

// Notice 82 to the battle interface: sub-kind 8 or 7 with a position, or 4 with a target id
// and a direction.
struct SlgEffectNotice {
    int32_t subKind;
    const SvVector* position;
    int32_t target;
    SvVector direction;
};
void SlgSetEffectNoticeReceiver(void (*receiver)(const SlgEffectNotice& notice));
// Hands the notice on; without a receiver it is dropped (logged once).
void SlgPostEffectNotice(const SlgEffectNotice& notice);

// The class the manager registers as the battle's node type 10021 (the battle interface's
// particle stream); null: a plain node.
struct FrNodeClassDesc;
void SlgSetBattleNodeClass(const FrNodeClassDesc* nodeClass);
const FrNodeClassDesc* SlgGetBattleNodeClass();

class SlgDesignedEffects {
  public:
    virtual ~SlgDesignedEffects() = default;
    // 1 while the designed-effect player runs.
    virtual int Exists();
    virtual int32_t NewHandle();
    virtual int LoadResource(uint64_t nativeId, uint64_t resourceId, int destroyOnRelease);
    virtual int ReleaseResource(uint64_t nativeId);
    virtual int CheckEnableResource(uint64_t nativeId);
    // a: released when it ends, b: started at once.
    virtual int32_t CreateEffectByParam(int32_t parameter, uint64_t nativeId, int32_t a, int32_t b,
                                        int32_t c);
    virtual void Play(int32_t handle, float delay);
    virtual void Stop(int32_t handle, int fade, int fadeColour, float time);
    virtual int IsEffectEnd(int32_t handle);
    // The time played and the length of an effect.
    virtual float GetTime(int32_t handle);
    virtual float GetLength(int32_t handle);
    virtual void DestroyAllEffects();
    virtual int GetMatrix(int32_t handle, SvMatrix* out);
    virtual void SetMatrix(int32_t handle, const SvMatrix* matrix);
    virtual int SetCoordinateEntity(int32_t handle, KdEntity* entity, int32_t mode,
                                    int32_t parameter);
    virtual void SetCoordinateNode(int32_t handle, int32_t node, int32_t flag);
    virtual void SetCoordinateParam(int32_t handle, int32_t value, int32_t index);
    virtual void SetNodeFlag(int32_t handle, int32_t value);
    virtual void StopEmission(int32_t handle, int32_t a, int32_t b, int32_t c, int32_t d);
    virtual void SetPlainDraw(int32_t handle, int flag);
    // Bits 3 (no creation), 4 (frozen), 5 (hidden) of the player's state.
    virtual void SetStateBits(uint32_t bits, int on);
};
void SlgSetDesignedEffects(SlgDesignedEffects* designed);
SlgDesignedEffects& SlgGetDesignedEffects();

class SvObject;
class SvVertexBuffer;
struct SlgQuadVertex;
struct SvBillboard;
// The soft effects' draw calls: the immediate primitive batch (layer 2, under the identity
// environment matrix) and model draws, through one object a test can replace with a recording
// one. A blend or entry of -1 keeps the one set before.
class SlgQuadBatch {
  public:
    virtual ~SlgQuadBatch() = default;
    // Opens the batch with the vertex kind (1 textured vertices, 23 sprite lists) and texture
    // wrap 0; 0 when it cannot.
    virtual int Begin(int kind);
    virtual void SetBlend(int32_t mode);
    virtual void SetTexture(const SvObject* texture, int32_t entry);
    virtual void SetFilter(int32_t mode);
    virtual void AddVertexBuffer(SvVertexBuffer* buffer, int32_t first, int32_t count, int32_t per);
    virtual void AddVertices(const SlgQuadVertex* vertices, int32_t count, int32_t per,
                             const SvMatrix* matrix);
    // One sprite list: screen-facing, or turned by each record's angle.
    virtual void AddSprites(const SvBillboard* records, int32_t count, int rotated);
    virtual void End();
    // The model object under `matrix`, its material colour multiplied by `colour`, with the
    // blend mode (4 additive: the attribute flags 0x4C10000 are set for the draw).
    virtual void DrawModel(SvModelObject* model, const SvMatrix* matrix, const float colour[4],
                           int32_t blend);
    // Draws `count` vertices of a buffer as quads of four strip-ordered vertices.
    void DrawList(SvVertexBuffer* buffer, int32_t count, int32_t blend, const SvObject* texture,
                  int32_t entry);
};
void SlgSetQuadBatch(SlgQuadBatch* batch);
SlgQuadBatch& SlgGetQuadBatch();

// The camera the effects face: the scene's 3D camera, null when there is none.
SvCamera* SlgEffectCamera();
// Its eye and normalised up vector; the origin and (0, 1, 0) without it.
void SlgEffectEyeAndUp(SvVector* eye, SvVector* up);
