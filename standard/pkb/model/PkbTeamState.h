#pragma once
// A side's tactical state in a match: the queue of up to three substitutions, the mentality,
// formation and reassignment requests, the duty slots from the line-up's priority lists, the
// choice of a restart taker and the formation refit after the players on the pitch change.
#include <cstdint>

#include "standard/pkb/core/PkbRecords.h"
#include "standard/pkb/model/PkbMatchRecords.h"

class PkbPitch;
class PkbTeam;
struct LineupSet;

class PkbTeamState {
  public:
    static constexpr int32_t kMaxSubstitutions = 3;
    static constexpr int32_t kNoFormation = 36;
    static constexpr int32_t kLineupFinalBlockOffset = 988;
    static constexpr int32_t kLineupFinalBlockWords = 115;

    struct Link {
        PkbTeamStateRecord* record;
        PkbPitch* pitch;
        PkbTeam* team;
    };
    // A restart to find a taker for: kind, sub-kind, a number, a position and whether the
    // position is in the other side's frame.
    struct RestartEvent {
        int32_t kind;
        int32_t subKind;
        int32_t number;
        float position[3];
        int32_t sideFlag;
    };
    // {z0, z1, x0, x1}: where formation points lie on the pitch.
    struct Area {
        float z0;
        float z1;
        float x0;
        float x1;
    };

    PkbTeamState() = default;
    PkbTeamState(const PkbTeamState&) = delete;
    PkbTeamState& operator=(const PkbTeamState&) = delete;
    virtual ~PkbTeamState() = default;

    void Bind(const Link& link);
    void Reset() { record_ = nullptr; }
    void StartHook() {}
    void EndHook() {}
    void FrameHook() {}
    bool IsBound() const { return record_ != nullptr; }
    PkbTeam* GetTeam() const { return team_; }

    // Line-up questions, answered by the side's team.
    bool IsSlotOnPitch(int32_t slot) const;
    int32_t CountOnPitch() const;
    int32_t GetMemberOfSlot(int32_t slot) const;
    int32_t GetBenchMemberSlot(int32_t entry) const;
    int32_t GetLineupSlotOfMember(int32_t member) const;

    // Duty slots (0 when unbound), all corrected to a slot on the pitch.
    int32_t GetRoleSlot(int32_t role) const;
    int32_t GetDefaultRoleSlot() const { return GetRoleSlot(6); }
    int32_t GetFirstRoleSlot() const { return GetRoleSlot(0); }
    // The signed personality score of a player's parameter: ScoreTraitA for parameters 41-46,
    // ScoreTraitB for 47-54 (0 for other indexes): +1 for a value of 70 or more, -1 below 30.
    static int32_t ScoreTraitA(int32_t index, int32_t value) {
        return index >= 41 && index <= 46 ? TraitScore(value) : 0;
    }
    static int32_t ScoreTraitB(int32_t index, int32_t value) {
        return index >= 47 && index <= 54 ? TraitScore(value) : 0;
    }
    int32_t GetMarkedSlot() const;
    // A slot outside 0..10 becomes 10; then from it downwards, wrapping after 0, the first slot
    // on the pitch. When none of the 11 is, the slot keeps the value it has by then.
    void CorrectToOccupied(int32_t* slot) const;
    void GetFormationPoint(int32_t slot, float out[2]) const;

    // Substitutions: the request's number 1..3, 0 when refused.
    int32_t RequestSubstitution(int32_t slot, int32_t entry);
    virtual void CancelSubstitution(int32_t slot, int32_t entry);
    // Copies the requested entries to the front of out (3 entries, the rest written free) and
    // returns their number.
    virtual int32_t ListRequested(PkbSubstitutionRecord out[kMaxSubstitutions]);
    // The requested entry with that number becomes carried out; true when found.
    virtual bool MarkCarriedOut(int32_t number);
    int32_t GetRemainingSubstitutions() const { return kMaxSubstitutions - subCount_; }
    const PkbSubstitutionRecord& GetEntry(int32_t i) const { return subs_[i]; }

    // Mentality, formation and reassignment requests.
    bool RequestMentality(int32_t mentality);
    void ApplyMentality();
    int32_t GetMentality() const;
    bool RequestFormation(int32_t formation);
    int32_t GetFormationRequest() const { return formationRequest_; }
    void ApplyFormation();
    int32_t GetFormationId(int32_t tactic) const;
    bool RequestReassign() {
        reassignRequest_ = 1;
        return true;
    }
    bool IsReassignRequested() const { return reassignRequest_ != 0; }
    // When requested: fits the active tactic's slot-to-entry map to the players on the pitch.
    void ReassignPositions();
    int32_t GetTacticSetting(int32_t i) const;
    // Whether the squad's manager accepts setting i (same order as GetTacticSetting), and for
    // how many of the six he does.
    int32_t CheckTacticSetting(int32_t i) const;
    int32_t CountTacticChecks() const;
    // The manager's skill with the active tactic's formation.
    int32_t GetTacticScore() const;
    bool IsAutoSide() const;
    const int32_t* GetLineupFinalBlock() const;
    int32_t GetManagerStyle() const;
    int32_t GetManagerStyleClass() const;

    // Restart takers: a line-up slot.
    int32_t PickRandomPlayer(int32_t r) const;
    int32_t PickRestartTaker(const RestartEvent& event, const Area* area, int32_t actionType) const;

  private:
    static int32_t TraitScore(int32_t value) { return value >= 70 ? 1 : (value < 30 ? -1 : 0); }

    const LineupSet* Lineup() const;
    int32_t NearestFormationSlot(float x, float z) const;

    PkbPitch* pitch_ = nullptr;
    PkbTeam* team_ = nullptr;
    PkbTeamStateRecord* record_ = nullptr;
    int32_t subCount_ = 0;
    PkbSubstitutionRecord subs_[kMaxSubstitutions];
    int32_t mentalityRequest_ = 0;
    int32_t formationRequest_ = kNoFormation;
    int32_t reassignRequest_ = 0;
};
