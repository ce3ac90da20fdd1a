#pragma once
// The aim target search (tag "SPLK"): while the player aims, finds what the aim line of the
// battle camera points at (a unit or a breakable map object), the hit point and whether it lies
// within the weapon's proper range. A ray along the aim line first; after a miss the units near
// the line on screen are tried one ray each, nearest first. The rays, the units and the screen
// come through hooks the upper battle folders install.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/SvMath.h"

struct SlgAimSearchHooks {
    int32_t (*operatedUnit)() = nullptr;
    // The selected weapon's aim flags and proper range; 0 without a weapon.
    int (*weapon)(int32_t unitId, uint32_t* aimFlags, float* properRange) = nullptr;
    // Same area, targetable, the relation the weapon asks for, discovered when of another side.
    int (*targetTest)(int32_t aimingUnit, int32_t unitId) = nullptr;
    int (*unitPosition)(int32_t unitId, SvVector* out) = nullptr;
    int (*aimPoint)(int32_t unitId, SvVector* out) = nullptr;
    // Every unit of every force: count and id by index.
    int32_t (*unitCount)() = nullptr;
    int32_t (*unitAt)(int32_t i) = nullptr;
    // A world point onto the screen; 0 when it does not project onto it.
    int (*project)(const SvVector* point, float* x, float* y) = nullptr;
    // A unit's battle area (the rays' collision group).
    int32_t (*unitArea)(int32_t unitId) = nullptr;
    // A map object's flags (0x10 breakable) and kind; 0 for an unknown instance.
    int (*mapObject)(int32_t instanceId, uint32_t* flags, int32_t* kind) = nullptr;
};
void SlgAimSetSearchHooks(const SlgAimSearchHooks* hooks);

class SlgAimTargetSearch : public KdUnit {
  public:
    static constexpr uint32_t kRequested = 0x10000000;
    static constexpr uint32_t kResultReady = 0x20000000;
    static constexpr uint32_t kStopped = 0x40000000;
    static constexpr int32_t kMaxCandidates = 32;

    static SlgAimTargetSearch* GetInstance();
    explicit SlgAimTargetSearch(Task* parent);
    ~SlgAimTargetSearch() override;
    void Kill() override;
    void Phase2Begin() override { Step(); }

    void Reset();
    void Restart();
    void Stop();
    void SetFlag(int32_t flag) { option = flag & 1; }
    // One frame of the search.
    void Step();

    struct Candidate {
        int32_t unitId;
        float distanceSq;
    };

    int32_t state = 10;
    int32_t aimingUnit = -1;
    uint32_t aimFlags = 0;
    SvVector origin = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector direction = {0.0f, 0.0f, 1.0f, 0.0f};
    float properRange = 0.0f;
    int32_t kind = 0;
    int32_t targetUnit = -1;
    int32_t mapObject = 0;
    SvVector hitPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t inRange = 0;
    int32_t ray = 0;
    Candidate candidates[kMaxCandidates] = {};
    int32_t candidateCount = 0;
    int32_t cursor = 0;
    uint32_t searchFlags = 0;
    int32_t option = 0;

  private:
    void releaseRay();
    void finish();
    int unitInRange(int32_t unitId, const SvVector* point) const;
    int rangeMode() const { return (aimFlags & 0x100) ? 2 : 0; }
    void scan();
};
