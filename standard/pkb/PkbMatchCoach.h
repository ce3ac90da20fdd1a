#pragma once
// Component 20, the match coach: a side's in-match managing decisions. It reads the match
// situation, chooses a reason to act (a player who must come off, or one of the three options
// of the side's match plan), builds a plan of steps and turns each step into team orders for
// the team order executor, keeping a working copy of the line-up so that later steps see the
// earlier changes. Every draw comes from random stream 3.
#include <cstdint>
#include <memory>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbTeamOrders.h"

struct SquadRecord;

class PkbMatchCoach : public PkbCoachLink {
  public:
    static constexpr int32_t kMaxSteps = 8;
    static constexpr int32_t kMaxOrders = 11;

    // One step of a plan option: rows by code, its timing class and designated player id.
    struct OptionStep {
        int32_t takeOff, bringOn, timing, designated;
    };
    struct PlanOption {
        int32_t enabled;
        OptionStep steps[3];
        int32_t tacticCode;  // 0 keeps the tactic, 1-3 select tactic 0-2
        int32_t timing;      // 0-2
        int32_t preference[23];
    };
    struct Input {
        int32_t presentationOff;
        int32_t side;
        int32_t automatic;  // the side's second identity word
        int32_t goalDifference;
        int32_t levelDifference;
        PkbPeriodTime clock;
        float time;  // match time in frames
        int32_t substitutions;
        int32_t timeStage;
        int32_t optionStage;
        int32_t keeperSlot;
        int32_t keeperMember;
        int32_t listedCode[3];
        int32_t listedSlot[3];
        int32_t listedCount;
        int32_t activeTactic;
        PlanOption options[3];
    };
    // kind 0 substitution, 1 tactic, 2 formation, 3 line-up reset.
    struct Step {
        int32_t kind;
        int32_t takeOffRow;
        int32_t bringOnRow;
        int32_t forced;
        int32_t option;  // 0 for must-replace steps
        int32_t tacticCode;
        int32_t designated;
    };
    struct Plan {
        int32_t count;
        Step steps[kMaxSteps];
    };

    PkbMatchCoach();
    ~PkbMatchCoach() override;

    void Decide(int32_t side) override;
    void ResetMarks(int32_t side) override;

    bool IsMarked(int32_t side, int32_t member) const { return marks_[side][member] != 0; }
    const float* GetConditionTable() const { return condition_; }
    const float* GetWeightsA() const { return weightsA_; }
    const float* GetWeightsB() const { return weightsB_; }
    const float* GetWeightsC() const { return weightsC_; }
    // A side's last decision: its input, plan, working copy and reason (0 must-replace, 1-3
    // an option, -1 none).
    struct Record {
        Input input;
        Plan plan;
        PkbCoachLineup lineup;
        int32_t reason;
    };
    const Record& GetLast(int32_t side) const { return last_[side == 1 ? 1 : 0]; }

    // The plan table's option (plan 0-7, option 0-2), enabled with an empty preference list.
    static PlanOption TableOption(int32_t plan, int32_t option);
    // Earliest minute of an option with a timing class, for a plan style.
    static int32_t OptionMinute(int32_t planStyle, int32_t timing);

  private:
    bool BuildInput(int32_t side);
    int32_t ChooseReason() const;
    bool AddStep(const Step& step);
    bool HasStep(int32_t kind) const;
    void AddMustReplaceSteps(int32_t option);
    void AddTeamSteps();
    void BuildPlan(int32_t reason);
    void FillLineup();
    int32_t BuildOrders(const Step& step, PkbTeamOrder orders[kMaxOrders]);
    // Order 0 exchanges the players of the last substitution step's rows.
    int32_t ApplyOrder(const PkbTeamOrder& order);

    int32_t ChooseTakeOff(const Step& step, int32_t* keep);
    int32_t ChooseBringOn(const Step& step, int32_t starter, int32_t keep);
    int32_t TakeOffScore(int32_t row, const Step& step, int32_t slot);
    int32_t BringOnScore(int32_t row, const Step& step, int32_t entry, int32_t slot);
    int32_t ChooseInstruction(const Step& step, int32_t slot, int32_t entry);

    PkbPlayer* Player(int32_t member);
    int32_t AbilityAt(const PkbCoachRow& row, int32_t member, const float* weights,
                      float condition);
    float ConditionOf(int32_t member, const float* table);
    void RecomputeAt(PkbCoachRow& row);
    void SetLocation(PkbCoachRow& row, const FormationEntry& entry);
    void UpdateCoverageFlags();

    uint8_t marks_[2][23] = {};
    float condition_[12];
    float weightsA_[20];
    float weightsB_[20];
    float weightsC_[20];

    PkbTeam* team_ = nullptr;
    PkbTeamState* teamState_ = nullptr;
    PkbMatchCore* core_ = nullptr;
    Input input_{};
    Plan plan_{};
    PkbCoachLineup lineup_{};
    int32_t reason_ = -1;
    int32_t substitutionRow_ = -1;  // the working copy's row of the last substitution step
    Record last_[2] = {};
    // The squad copy a tactic change is tried on.
    // The owner token of the squad scratch buffer.
    static constexpr int32_t kScratchOwner = 2;
    std::unique_ptr<SquadRecord> scratch_;
};
