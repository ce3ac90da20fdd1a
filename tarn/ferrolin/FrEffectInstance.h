#pragma once
// Plays one effect of a loaded library: one slot per entity definition, the start delay, the
// effect time with its timed events, restarts of chained entities, culling by view and
// distance, and the draw of its entities.
#include <cstdint>

#include "tarn/ferrolin/FrEntity.h"

class FrEffectInstance : public FrAllocator {
  public:
    static constexpr uint32_t kStartedFlag = 0x10000000u;
    static constexpr uint32_t kPlaying = 0x80000000u;
    static constexpr uint32_t kReady = 0x20000000u;

    explicit FrEffectInstance(float initialStep);
    ~FrEffectInstance() override;
    int IsModeActive() override;
    virtual int StopEmission(int32_t id);
    virtual int StartEmission(int32_t id);
    virtual int RestartGroup(int32_t id, int force);
    virtual int SuspendGroup(int32_t id);
    virtual int UnsuspendGroup(int32_t id);
    virtual int ResetGroup(int32_t id);

    int Start(FrLibrary* library, int32_t effectIndex, int32_t startValue,
              FrNodeRegistry* registry);
    int Restart(float step);
    void SetStartValue(int32_t value);
    // Null arguments take the current draw environment's camera and screen.
    void Update(SvEnv* env, SvCamera* camera, SvScreen* projection, int32_t envValue, float step);
    void Draw();
    void SetGroupParameter(int32_t id, int32_t key, float value, int flag);
    void SetEventCallback(FrEventFn fn) { context.callback = fn; }
    void SetMatrixEventCallback(FrMatrixEventFn fn) { context.matrixCallback = fn; }
    int IsFinished() const;
    void Release();
    // Queues a spawn request (element definitions with flag 0x2000) for the next update.
    int Request(int32_t groupId, int32_t elementId, const SvMatrix* matrix);
    void SetMatrix(const SvMatrix& m) { context.world = m; }
    void SetColour(const float rgba[4]);

    FrEntity* Slot(uint32_t i) const { return i < entityCount_ ? slots_[i] : nullptr; }
    uint32_t EntityCount() const { return entityCount_; }
    float EffectTime() const { return effectTime_; }
    float DelayTime() const { return delayTime_; }
    int ViewCulled() const { return viewCulled_; }
    int DistanceCulled() const { return distanceCulled_; }

    FrEffectContext context;

  private:
    struct RestartRecord {
        int32_t requested;
        int32_t hasMatrix;
        int32_t reserved[2];
        SvMatrix matrix;
    };
    static_assert(sizeof(RestartRecord) == 80);
    template <class Fn>
    int byGroup(int32_t id, Fn fn);
    void createEntity(uint32_t slot, const SvMatrix* matrix);
    void destroyEntity(uint32_t slot);
    void advance();
    void restartPass(bool noEndlessRepeat);
    void freeScratch();
    const FrEntityDef* entityDef(uint32_t i) const;

    int32_t effectIndex_ = -1;
    const FrEffectDef* def_ = nullptr;
    FrEntity** slots_ = nullptr;
    uint32_t entityCount_ = 0;
    RestartRecord* restarts_ = nullptr;
    float delayTime_ = 0.0f;
    float effectTime_ = 0.0f;
    uint32_t nextEvent_ = 0;
    int32_t viewCulled_ = 0;
    int32_t distanceCulled_ = 0;
    int32_t drawing_ = 0;
    int32_t firstUpdateDone_ = 0;
};
