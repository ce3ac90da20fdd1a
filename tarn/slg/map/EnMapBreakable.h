#pragma once
// The breakable family of map gimmicks: `EnMapBreakableBase` ("EBKB") with its two registered
// classes, the object that breaks (`EnMapBreakable`, "EBKE") and the one that topples
// (`EnMapTopple`, "ETPL"), and their collision (`EnMapBreakableCollision`, "EBKC"). An object
// breaks on a Break command (a vehicle driving into it, a shot): it plays its break effect and
// sound while its area is shown, waits its delay, fades or vanishes, and its collision stops;
// the gimmick state then removes both from their servers. The broken bit of its data object
// survives the area: an object broken before is never placed again.
#include <cstdint>

#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapObjectBreakable.h"
#include "tarn/sv/SvMath.h"

class SlgDamageUnit;
class SlgMapMultiDrawBreakable;
class SlgMapPalletAnimationSimple;

class EnMapBreakableBase : public SlgMapObjectEntity, public SlgGimmickEntity {
  public:
    // The object's own flags word.
    static constexpr uint32_t kBreaking = 0x4000;
    static constexpr uint32_t kBrokenShown = 0x2000;
    static constexpr uint32_t kFading = 0x1000;
    static constexpr uint32_t kHidden = 0x800;
    static constexpr uint32_t kEnabled = 0x8000;
    static constexpr uint32_t kFailed = 0x40000000;
    static constexpr uint32_t kPlaced = 0x20000000;
    static constexpr uint32_t kDirectionChosen = 0x1;
    // Lifecycle states.
    enum State : int32_t {
        kWaiting = 0,
        kLoading = 1,
        kBinding = 2,
        kActive = 10,
        kReleasing = 20
    };

    explicit EnMapBreakableBase(Task* parent);
    ~EnMapBreakableBase() override;

    void Phase2Begin() override { Update(); }
    void Update();
    void Draw() override;
    void Kill() override;
    void OnContact(int32_t, int32_t, KdCollisionHit* hit) override { OnCollisionContact(hit); }
    // Breaks on a vehicle's contact (flag 0x400 of the data object, or 0x200 and a touching
    // shape of attribute 2002).
    virtual void OnCollisionContact(KdCollisionHit* hit);
    virtual void RequestBreak(SlgDamageUnit* unit);
    // Advances the break; 1 once done.
    virtual int StepBreak(int32_t index);

    void BeginBreak() override { bits_ |= kBreaking; }
    int IsBreakShown() const override { return (bits_ & kBrokenShown) != 0; }

    uint32_t GetBits() const { return bits_; }
    int32_t GetState() const { return state_; }
    int32_t GetEffectKind() const { return effectKind_; }
    int32_t GetSoundId() const { return soundId_; }
    float GetDelay() const { return delay_; }
    float GetFade() const { return fade_; }
    const SlgMapParamBlock& GetBlock(int i) const { return blocks_[i]; }
    SlgMapMultiDrawBreakable* GetMultiDraw() const { return multiDraw_; }
    SlgMapPalletAnimationSimple* GetPalette() const { return palette_; }

  protected:
    // The steps of the break (index 1): done counter, effect step, delay step; the toppling
    // object adds its fall step between them.
    virtual bool fallStep() { return true; }
    void resetBreak();

    SlgMapParamBlock blocks_[3];
    uint32_t bits_ = 0;
    int32_t state_ = kWaiting;
    int32_t done_ = 0;
    int32_t effectStep_ = 0;
    int32_t delayStep_ = 0;
    int32_t effectKind_ = -2;
    int32_t effectHandle_ = -1;
    int32_t soundId_ = 0;
    float delay_ = 12.0f;
    float timer_ = 0.0f;
    float fade_ = 1.0f;

  private:
    bool effectDone();
    bool delayDone();
    void enable();
    bool loaded() const;
    bool checkAndBind();
    void release();

    SlgMapObjectInterface interface_;
    SlgMapPalletAnimationSimple* palette_ = nullptr;
    SlgMapMultiDrawBreakable* multiDraw_ = nullptr;
};

class EnMapBreakable : public EnMapBreakableBase {
  public:
    explicit EnMapBreakable(Task* parent);
    static KdEntity* Create(Task* parent);
};

class EnMapTopple : public EnMapBreakableBase {
  public:
    explicit EnMapTopple(Task* parent);
    static KdEntity* Create(Task* parent);

    // Falls away from the touching unit (a random way when it stands over the centre).
    void RequestBreak(SlgDamageUnit* unit) override;
    // Chooses the fall for the yaw in angle units.
    void ChooseFall(int32_t yaw);
    const SvQuat& GetTarget() const { return target_; }
    float GetProgress() const { return progress_; }

  protected:
    bool fallStep() override;

  private:
    SvQuat target_ = {0.0f, 0.0f, 0.0f, 1.0f};
    float progress_ = 0.0f;
    int32_t fallStep_ = 0;
};

class EnMapBreakableCollision : public SlgMapCollisionStatic, public SlgGimmickCollision {
  public:
    static constexpr uint32_t kBreakingBit = 0x800;
    static constexpr uint32_t kDoneBit = 0x400;

    explicit EnMapBreakableCollision(int32_t instanceId) : SlgMapCollisionStatic(instanceId) {}
    void DestroyOwner() override { delete this; }
    // The static collision's load, then, while breaking, the break: 24 frame units, then the
    // actor stops colliding once the shapes are ready.
    void Update() override;
    void BeginBreak() override;
    int IsBreakDone() const override { return (bits_ & kDoneBit) != 0; }
    uint32_t GetBits() const { return bits_; }

  private:
    uint32_t bits_ = 0;
    float timer_ = 0.0f;
};
