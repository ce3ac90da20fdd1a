#pragma once
// The game's effect player (process "BmEffectManager", a singleton): effect resources loaded by
// data and texture resource ids, and effect instances made from them by parameter number, each
// reached through a handle. Instances are updated in two groups (the second run by unit code)
// and drawn in the draw phase.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/motion/SvMotionSource.h"

class BmCoordinateEntity;
class FrEffectInstance;
class FrLibrary;
class KdEntity;
class SvModelObject;
class SvScreen;

struct BmEffectResource {
    uint64_t dataId;
    uint64_t textureId;
    FrLibrary* library;
    int32_t loadNumber;
    uint16_t references;
    uint8_t enabled;
    uint8_t released;
    int32_t destroyOnRelease;
    BmEffectResource* prev;
    BmEffectResource* next;
};

// What an instance's start value stands for as a motion source: the weapon model of its
// coordinate entity, looked up anew on every call (the coordinate entity may change or go).
class BmWeaponMotionSource : public SvMotionSource {
  public:
    // Follows the coordinate entity that `*coordinate` holds.
    void Bind(BmCoordinateEntity* const* coordinate) { coordinate_ = coordinate; }
    float GetCurrentTime() const override;
    int GetLocatorCount() const override;
    int GetLocatorMatrix(SvMatrix* out, const SvMatrix* base, int index, float time) const override;
    int FindLocator(int32_t selector) const override;
    void SetFrame(float frame) override;
    float GetFrame() const override;
    float GetFrameCount() const override;
    int GetNodeMatrix(SvMatrix* out, int index) const override;

  private:
    SvModelObject* model() const;
    BmCoordinateEntity* const* coordinate_ = nullptr;
};

struct BmEffectInstance {
    SvMatrix matrix;
    FrEffectInstance* effect;
    FrLibrary* library;
    BmCoordinateEntity* coordinate;
    int32_t index;
    int32_t parameter;  // the effect number it was made by (SetParameter replaces it)
    int32_t screen;     // -1: the environment's
    uint64_t dataId;
    int32_t handle;
    float delay;  // negative while waiting
    float remaining;
    float time;
    float inverse;
    int32_t group;
    uint32_t drawFlags;  // bit 0: depth writes off
    uint32_t flags;
    int32_t coordinateParam[2];  // the caller's words for the followed entity (its influence)
    int32_t nodeFlag;
    int32_t startObject;  // the start value naming the weapon object (0: none)
    BmWeaponMotionSource weaponSource;
    BmEffectInstance* prev;
    BmEffectInstance* next;
};

class BmEffectManager : public KdUnit {
  public:
    // Instance flags.
    static constexpr uint32_t kPlaying = 0x1;
    static constexpr uint32_t kPaused = 0x2;
    static constexpr uint32_t kCreated = 0x4;
    static constexpr uint32_t kLoops = 0x8;
    static constexpr uint32_t kFollows = 0x10;
    static constexpr uint32_t kAutoRelease = 0x20;
    static constexpr uint32_t kEnded = 0x40;
    static constexpr uint32_t kAlphaFade = 0x80;
    static constexpr uint32_t kFollowRotation = 0x100;
    static constexpr uint32_t kMatrixUpdate = 0x200;
    static constexpr uint32_t kVisible = 0x400;
    static constexpr uint32_t kPaused2 = 0x1000;
    static constexpr uint32_t kHidden = 0x2000;
    static constexpr uint32_t kTimedEnd = 0x4000;
    // Process state bits of the manager.
    static constexpr uint32_t kAllReady = 0x1;
    static constexpr uint32_t kUpdated = 0x2;
    static constexpr uint32_t kNoNewInstances = 0x8;
    static constexpr uint32_t kFreezeUpdates = 0x10;
    static constexpr uint32_t kHideDraw = 0x20;

    static Task* Create(Task* parent, const char* name, int32_t first, int32_t second);
    static BmEffectManager* GetInstance();

    explicit BmEffectManager(Task* parent);
    ~BmEffectManager() override;

    void Phase1Begin() override;
    void Phase2Begin() override;
    void Phase4Begin() override;
    void DrawBegin() override;
    void Kill() override;

    int LoadResource(uint64_t dataId, uint64_t textureId, int destroyOnRelease);
    int ReleaseResource(uint64_t dataId);
    int CheckEnableResource(uint64_t dataId);
    void FreeReleasedResources();
    int32_t CreateEffectByParam(uint64_t dataId, int32_t parameter, int autoRelease, int start);
    int32_t NewHandle();
    void Play(int32_t handle, float delay);
    void Stop(int32_t handle);
    void Kill(int32_t handle, int fade, float time, int alpha);
    int IsEffectEnd(int32_t handle);
    void KillAll();
    void SetScreen(int32_t handle, int32_t index);
    // A screen every instance draws on while set (null: none).
    void SetScreenOverride(SvScreen* screen) { screenOverride_ = screen; }
    void SetMatrix(int32_t handle, const SvMatrix* matrix);
    void GetMatrix(int32_t handle, SvMatrix* out);
    int SetParameter(int32_t handle, int32_t value);
    float GetTime(int32_t handle);
    float GetLength(int32_t handle);
    void SetColour(int32_t handle, float r, float g, float b, float a);
    void SetDepthWrite(int32_t handle, int on);
    void SetLoop(int32_t handle, int on);
    int SetCoordinateEntity(int32_t handle, KdEntity* entity, int32_t mode, int32_t node);
    void SetCoordinateNode(int32_t handle, int32_t node, int32_t index);
    void SetFollowNode(int32_t handle, int32_t node, int withRotation);
    void PauseUnitEffects(KdEntity* unit, int hide);
    void ResumeUnitEffects(KdEntity* unit);
    void DetachUnit(KdEntity* unit);
    void UpdateSecondGroup();
    void SetGroup(int32_t handle, int32_t group);
    void SetCoordinateParam(int32_t handle, int32_t value, int32_t index);
    void SetNodeFlag(int32_t handle, int32_t flag);
    // Ends the emission of new elements; the live ones play out.
    void StopEmission(int32_t handle, int32_t a, int32_t b, int32_t c, int32_t d);
    void SetPlainDraw(int32_t handle, int flag);
    // Sets or clears state bits (kNoNewInstances, kFreezeUpdates, kHideDraw).
    void SetStateBits(uint32_t bits, int on);

    BmEffectInstance* Find(int32_t handle) const;
    // Start values naming an instance's weapon object: the tag bit with the handle's low bits.
    static constexpr uint32_t kStartObjectTag = 0x40000000u;
    // The instance whose start value names its coordinate entity's weapon object; null when
    // `value` names none.
    BmEffectInstance* FindStartObject(int32_t value) const;
    int32_t GetInstanceCount() const;
    int32_t GetResourceCount() const;

  private:
    // The instance's screen index on the environment server, else the current environment's.
    static SvScreen* instanceScreen(const BmEffectInstance* i);
    void drawNode(BmEffectInstance* i);
    SvScreen* screenOverride_ = nullptr;
    BmEffectResource* findResource(uint64_t dataId) const;
    void updatePass(int32_t group);
    void placeNode(BmEffectInstance* instance);
    void destroy(BmEffectInstance* instance);
    void freeResource(BmEffectResource* r);
    void leakReport();

    BmEffectResource* resources_ = nullptr;
    BmEffectResource* resourcesTail_ = nullptr;
    BmEffectInstance* instances_ = nullptr;
    BmEffectInstance* instancesTail_ = nullptr;
    BmEffectInstance* passEnd_ = nullptr;
    uint32_t nextHandle_ = 0;
    int32_t updates_[2] = {0, 0};
    int32_t drawGroup_[2] = {1, 1};
    int32_t phase4Seen_ = 0;
};
