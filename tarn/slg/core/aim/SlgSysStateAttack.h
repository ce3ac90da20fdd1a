#pragma once
// ATTACK ("SSAT", state 9): one attack of the acting unit, from the store request to the
// restore of the state that asked for it: the aim (by the player through the aim controller,
// or fixed by the request), the shot, the counter-attack and a granted second attack, the
// support uses of a weapon (repair, first aid, mines) and the clean-up.
#include <cstdint>

#include "tarn/slg/core/SlgSysState.h"
#include "tarn/sv/SvMath.h"

class SlgAimControl;
class SlgUnit;
struct BmVec4;

class SlgSysStateAttack : public SlgSysState {
  public:
    // Flag word bits.
    static constexpr uint32_t kMissing = 0x1;
    static constexpr uint32_t kUnable = 0x2;
    static constexpr uint32_t kDown = 0x4;
    static constexpr uint32_t kDecided = 0x8;
    static constexpr uint32_t kGaveUp = 0x10;
    static constexpr uint32_t kInputLocked = 0x40;
    static constexpr uint32_t kWeaponChange = 0x80;
    static constexpr uint32_t kRequested = 0x100;
    static constexpr uint32_t kAbortMask = 0x13;

    // The request: ints 0 target unit, 1 target map object, 2 mode, 3 hint type, 4 partner
    // character; floats 0-2 the target point.
    SlgSysStateAttack(Task* parent, KdMessageRecord* request);
    ~SlgSysStateAttack() override;

    void Phase1Begin() override;
    void Kill() override;
    // The aiming input (pad read here; `HandleInput` takes it).
    int FrameHook() override;
    // Sticks 1 and 2 (x, y) and the pad layer's pressed bits.
    void HandleInput(float x1, float y1, float x2, float y2, uint32_t pressed);
    // The damage server's callback for a unit id.
    void OnUnitDamaged(int32_t unitId);

    // The actions of the table.
    void Sequencer();
    void Opening();
    void ManualAim();
    void AutoAim();
    void Prepare();
    void Fire();
    void AfterShots();
    void CounterDecision();
    void Cancel();
    void Support();
    void LayMine();
    void Closing();

    SlgUnit* GetAttacker() const;
    SlgAimControl* GetAimControl() const { return aim_; }
    uint32_t GetFlags() const { return flags_; }
    int32_t GetSequencerStep() const { return sequencerStep_; }
    int32_t GetTargetUnitId() const { return targetUnitId_; }
    int32_t GetAttackerId() const { return attackerId_; }
    int32_t GetCounterFlag() const { return counter_; }
    int32_t GetReattackFlag() const { return reattack_; }
    int32_t GetAttackId() const { return attackId_; }
    int32_t GetEventEffect() const { return eventEffect_; }
    int32_t GetCoopUnit(int32_t i) const { return i >= 0 && i < 3 ? coopUnits_[i] : -1; }
    int32_t GetCoopAttack(int32_t i) const { return i >= 0 && i < 3 ? coopAttacks_[i] : -1; }
    int32_t GetVoiceCharacter() const { return voiceCharacter_; }

  private:
    int checkAttacker();
    int32_t createAttack(SlgUnit* u, int32_t role, int32_t code, int32_t target, int32_t rounds);
    int32_t sendAttack(SlgUnit* u, int32_t role, int32_t code, int32_t b, bool counter);
    void joinCooperation(int32_t b);
    void watchTarget(SlgUnit* hit);
    int32_t weaponType() const;
    void killAim();
    void postToAttacker(int32_t code, int32_t p0, int32_t p1, int32_t p2);
    void turnToward(SlgUnit* unit, const SvVector* point);
    void restore();
    // The bond effect of an action-button attack ends (fade 90).
    void stopEventEffect();
    void unwatchDamage();
    // The target the lock holds: a unit (kind 1) or a map object (kind 2); without a result,
    // the unit the aim controller locked.
    void readLockTarget();

    uint32_t flags_ = 0;
    int32_t actingUnitId_ = -1;
    int32_t attackerId_ = -1;
    int32_t attackerInfluence_ = 255;
    int32_t attackId_ = -1;
    SvVector attackerStart_ = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t targetUnitId_ = -1;
    int32_t targetObjectId_ = -1;
    SvVector targetPoint_ = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t mode_ = 0;
    int32_t hintType_ = 0;
    int32_t partnerId_ = -1;
    int32_t counter_ = 0;
    int32_t savedSlot_ = -1;
    int32_t eventEffect_ = -1;
    int32_t reattack_ = 0;
    int32_t voicePending_ = 0;
    int32_t voiceCharacter_ = -1;
    int32_t coopUnits_[3] = {-1, -1, -1};
    int32_t coopSlots_[3] = {-1, -1, -1};
    int32_t coopAttacks_[3] = {-1, -1, -1};
    SlgAimControl* aim_ = nullptr;
    int32_t sequencerStep_ = 0;
    // Frames the decided shot has waited for the target lock.
    int32_t lockWait_ = 0;
    bool lockHeld_ = false;
    bool killed_ = false;
    // The damage manager calls `OnUnitDamaged` while this is set.
    bool damageWatched_ = false;
};

// Installs ATTACK, the unit-action side states (11, 13, 16, 26) and INTERCEPT_CAMERA (27) into
// the battle system's factory; the unlink removes them.
void SlgAttackLink();
void SlgAttackUnlink();

// The aim's reader of the second analog stick (the battle interface installs its own; null: stick
// 1 of the routed pad).
using SlgSubStickReader = void (*)(BmVec4* out);
void SlgSetSubStickReader(SlgSubStickReader reader);
SlgSubStickReader SlgGetSubStickReader();
