#pragma once
// One of a side's 23 squad members in a match: a view over its player record, with the values
// derived from it every frame (speeds, acceleration profiles, grade factors, stamina drain).
// Writes to cards and match states reach the season squad member itself.
#include <cstdint>

#include "standard/pkb/model/PkbMatchRecords.h"
#include "standard/sim/sim_types.h"

class PkbMatchClock;
class PkbTeam;
struct PlayerMaster;

class PkbPlayer {
  public:
    static constexpr int32_t kMotionValues = 37;
    static constexpr int32_t kAffectable = 27;
    static constexpr float kFullStamina = 9999.0f;

    struct Link {
        PkbMatchClock* clock;
        PkbTeam* team;
        PkbPlayerRecord* record;
    };
    struct StatusEvent {
        int8_t code;
        int8_t kind;
        uint16_t minutes;
    };
    struct Status {
        int8_t status;
        float statusEnd;
    };

    PkbPlayer() = default;
    PkbPlayer(const PkbPlayer&) = delete;
    PkbPlayer& operator=(const PkbPlayer&) = delete;
    virtual ~PkbPlayer() = default;

    // Life cycle. Bind is ignored without a record or a clock.
    void Bind(const Link& link);
    void Unbind();
    // Match start: the short name from the member's player id, and no rating.
    void PrepareName();
    // The full name of the member's player; the short name written by PrepareName (at most four
    // 16-bit characters and a 0).
    const char16_t* GetName() const;
    const char16_t* GetShortName() const;
    // The member's rating for his line-up slot's formation entry; off the line-up, against a
    // formation place given as data.
    void ComputeRating(const FormationEntry* data);
    void Recompute();
    void RecomputeParams();
    void RecomputeMotion();
    void RecomputeMotionIf(const uint8_t* flag);
    bool IsBound() const { return record_ != nullptr; }
    PkbPlayerRecord* GetRecord() const { return record_; }
    PkbTeam* GetTeam() const { return team_; }
    // The per-frame hooks of the active and the other line-up slots; they do nothing.
    void ActiveHookA() {}
    void ActiveHookB() {}
    void OtherHook() {}

    // Effect slots and instruction levels.
    void SetSlotModifier(int32_t slot, int32_t column, int32_t value, int32_t add);
    void CapSlotModifier(int32_t slot, int32_t column);
    void FloorSlotModifier(int32_t slot, int32_t column);
    void ClearSlotModifiers(int32_t slot);
    void ClearSlotInts(int32_t slot);
    void ClearSlotWord(int32_t slot);
    void SetSlotAdjust(int32_t slot, const int8_t* bytes33);
    void ClearSlotAdjust(int32_t slot);
    int16_t SumSlotAdjust(int32_t column) const;
    void SetSlotGrades(int32_t slot, const PkbPlayerRecord::Grade& entry);
    void ClearSlotGrades(int32_t slot);
    void ClearEffectSlot(int32_t slot);
    void ClearAllEffects();
    void AddInstruction(int32_t i, int32_t delta);
    void CapInstruction(int32_t i);
    void FloorInstruction(int32_t i);
    void SetBoost(int32_t k, int8_t value);
    void ClearBoosts();

    // Stamina and status.
    void AddStamina(float delta);
    float GetStamina() const { return record_->stamina; }
    float GetStaminaRatio() const { return record_->stamina / kFullStamina; }
    bool IsTired() const { return GetStaminaRatio() * 100.0f < 30.0f; }
    float GetFatigueA() const;
    float GetFatigueB() const;
    float GetStaminaCost(int32_t kind) const;
    // One action of a motion: counted, its cost added to the spent total and taken off the
    // stamina.
    void ChargeAction(float cost);
    int32_t GetActionCount() const { return record_->actionCount; }
    float GetStaminaSpent() const { return record_->staminaSpent; }
    void ApplyStatusEvent(const StatusEvent& event, int32_t minutes);
    void ClearStatus();
    // The frames left of the state.
    void SetStatusTime(float frames) { record_->statusEnd = frames; }
    Status GetStatus() const { return {record_->status, record_->statusEnd}; }
    bool HasStatus3() const { return record_->status == 3; }
    float GetStatus3Factor() const { return HasStatus3() ? 0.1f : 0.0f; }

    // Parameters, grades and style.
    int32_t GetParam(int32_t i) const;
    const uint8_t* GetCurrentParams() const { return record_->curParams; }
    int32_t GetAptitude(int32_t position) const;
    int32_t GetAptitudeClass(int32_t position) const;
    int32_t GetCurrentAptitudeClass() const;
    int32_t GetGrade(int32_t g) const;
    int32_t GetMasterGrade12() const;
    int32_t GetMasterGrade13() const;
    float GetBlendA() const;
    float GetBlendB() const;
    int32_t GetStyleCode(int32_t i) const;
    bool HasStyleCode(int32_t code) const;
    int32_t ListStyleCodes(int32_t out[5]) const;
    // The current play-style id; -1 when the member's style index is outside 0..4.
    int32_t GetPlayStyle() const;
    int32_t GetPlayStyleWord0() const;
    int32_t GetPlayStyleWord1() const;
    float HasStyleCode40Factor() const { return HasStyleCode(40) ? 1.0f : 0.0f; }
    bool HasTrait(int32_t code) const;
    bool HasFullTraits() const;
    int32_t GetSideCodeFlag() const;
    float GetKindFactorA(int8_t kind) const;
    float GetKindFactorB(int8_t kind) const;
    // The kind's near and far distance for this player (both outputs needed).
    void ApplyKindFactor(float* outNear, float* outFar, int8_t kind) const;
    int32_t GetMemberRatings(uint8_t out[6]) const;
    int32_t GetCurrentRatings(uint8_t out[6]) const;
    // The six values of his ability chart: the member's ratings; all 0 without a member.
    void GetAbilityChart(uint8_t out[6]) const;
    // His level 0-3 for a position code 0-12 (his aptitude class there); 0 unbound or outside.
    int32_t GetPositionLevel(int32_t position) const;

    // Identity and squad state.
    SquadMember* GetMember() const { return record_ != nullptr ? record_->member : nullptr; }
    bool IsInSquad() const { return record_ != nullptr && record_->memberSlot != -1; }
    int32_t GetAge() const;
    int32_t GetAgeClass() const;
    int32_t GetMemberByteA() const;
    int32_t GetMemberByteB() const;
    int32_t GetMemberWordC() const;
    int32_t GetConditionClass() const;
    int32_t GetRegisteredPosition() const;
    int32_t GetRegisteredLine() const;
    int32_t GetPositionCode() const;
    int32_t GetLine() const;
    int32_t GetFlank() const;
    int32_t GetMatchState() const;
    void SetMatchState(int32_t value);
    int32_t GetInjuryState() const;
    void SetInjuryState(int32_t value);
    int32_t GetBookings() const;
    bool IsSentOff() const;
    void Book();
    void SendOff();
    bool IsOnPitchReady() const;
    bool IsBenchReady() const;
    virtual void SetCounter(int32_t value) { record_->counter = value; }
    virtual int32_t GetCounter() const { return record_->counter; }
    virtual void ClearCounter() { SetCounter(0); }
    int32_t GetMark() const { return record_->markByte; }
    void SetMark(uint8_t byte, int32_t word);
    bool GetConditionFlag18() const;
    bool GetConditionFlag27() const;

    // Speed along an acceleration profile (0, or 1 for any other value) t frames into a run.
    float GetRunSpeed(int32_t profile, float t) const;
    float GetMotion(int32_t i) const { return (i >= 0 && i < kMotionValues) ? motion_[i] : 0.0f; }
    int32_t GetMotionInt1() const { return motionInt1_; }
    int32_t GetRating() const { return rating_; }
    // How far wide of its zone point a missed shot may go (units; 0 or less none): 2 units
    // scaled by the shortfall of shooting parameter 2 from 100.
    float GetMissSpread() const { return missSpread_; }
    void SetMissSpread(float spread) { missSpread_ = spread; }

  private:
    const PlayerMaster* Master() const;
    const uint8_t* Extension() const;
    const uint8_t* PlayStyleRecord() const;

    float motion_[kMotionValues] = {};
    int32_t motionInt1_ = 0;
    float missSpread_ = 0.0f;  // motion value 1, the one integer among them
    int32_t rating_ = 0;
    PkbPlayerRecord* record_ = nullptr;
    PkbMatchClock* clock_ = nullptr;
    PkbTeam* team_ = nullptr;
};

// Extra minutes of a timed team entry for a play-style word.
int32_t PkbStyleExtraMinutes(int32_t value);
