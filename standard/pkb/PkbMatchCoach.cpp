/*
 * Decides what one team's bench does at a point of the match and posts it as team orders. Decide
 * gathers the match state into input_, turns score, time and listed starters into one reason, and
 * expands that into an ordered list of steps. Each step becomes orders chosen from lineup_, a
 * working copy of starters and bench; the orders are posted and then applied to that copy, so a
 * later step sees what earlier ones changed. Input, plan, copy and reason of the latest decision
 * are stored per side, and marks_ remembers between decisions which starters were already listed.
 */
#include "standard/pkb/PkbMatchCoach.h"

#include <cstring>
#include <utility>

#include "standard/pkb/PkbKickBuilder.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_match.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_solver.h"

namespace {

// One past the position codes 0 to 12. A row with this code has no usable place, and AbilityAt
// gives 0 for it.
constexpr int32_t kNoPosition = 13;
// Starting point of both candidate searches. They compare with a strict greater-than, so a
// candidate with a base of -10000000 stays below this with ordinary scores and is not picked even
// by a forced step.
constexpr int32_t kNoTotal = -1000000;

// Plan table: per plan and option, timing class, tactic code, then three {take-off, bring-on}.
struct TableEntry {
    // The timing class moves the option's minute; the tactic code is the tactic index plus one.
    // The pair numbers are not score rows yet: BuildPlan shifts them first.
    int8_t timing, tactic, pairs[3][2];
};
// The first index is the manager style, the second the option: 0 for chasing, 1 for protecting, 2
// for a margin of three or more. In plan 0, option 0, the pair {1, 5} ends up as take-off row 2
// and bring-on row 6.
constexpr TableEntry kPlans[8][3] = {
    {{1, 2, {{1, 5}, {1, 5}, {1, 3}}},
     {1, 3, {{1, 4}, {1, 4}, {1, 2}}},
     {1, 1, {{1, 0}, {1, 0}, {1, 1}}}},
    {{1, 2, {{1, 5}, {1, 5}, {1, 3}}},
     {1, 3, {{1, 4}, {1, 4}, {1, 2}}},
     {1, 1, {{1, 0}, {1, 0}, {1, 1}}}},
    {{0, 2, {{1, 5}, {1, 5}, {2, 5}}},
     {2, 3, {{2, 2}, {2, 2}, {1, 2}}},
     {1, 1, {{4, 5}, {4, 5}, {1, 2}}}},
    {{2, 2, {{1, 3}, {1, 3}, {5, 5}}},
     {0, 3, {{1, 4}, {1, 4}, {2, 0}}},
     {1, 1, {{2, 4}, {2, 4}, {5, 1}}}},
    {{0, 2, {{2, 2}, {2, 5}, {4, 0}}},
     {0, 3, {{2, 2}, {2, 4}, {4, 4}}},
     {2, 1, {{2, 2}, {2, 2}, {3, 2}}}},
    {{0, 2, {{1, 5}, {1, 5}, {4, 0}}},
     {1, 3, {{1, 2}, {1, 2}, {4, 4}}},
     {0, 1, {{2, 2}, {2, 2}, {3, 1}}}},
    {{1, 2, {{2, 3}, {2, 3}, {4, 2}}},
     {2, 3, {{2, 2}, {2, 2}, {4, 4}}},
     {2, 1, {{2, 0}, {2, 0}, {3, 1}}}},
    {{1, 2, {{5, 3}, {5, 3}, {2, 0}}},
     {0, 3, {{5, 4}, {5, 4}, {1, 1}}},
     {0, 1, {{2, 1}, {2, 1}, {3, 2}}}},
};

// Stage minutes by plan style: the time stage triple, then the option stage triple.
constexpr int32_t kStages[3][2][3] = {
    {{45, 55, 65}, {55, 65, 75}},
    {{55, 70, 85}, {60, 80, 100}},
    {{60, 80, 100}, {80, 90, 115}},
};

// Match time is counted in frames, so 81000 frames are minute 45.
constexpr float kFramesPerMinute = 1800.0f;

// Casting a float outside the integer range is undefined, so both ends are limited first. The
// negated comparison also sends a NaN to the lower limit.
int32_t Clamp(float v) {
    if (!(v > -2.0e9f))
        return -2000000000;
    return v >= 2.0e9f ? 2000000000 : static_cast<int32_t>(v);
}

// A player without a master record is rated with his squad entry's natural position instead.
int32_t MasterPosition(const SquadMember& m) {
    const PlayerMaster* master = sim_player_master(m.player_id);
    return master != nullptr ? master->position : m.natural_position;
}

// Sending off counts as well as bookings. Such a player may be taken off even from a place where
// he would otherwise be left alone, and take-off row 8 favours him.
bool Booked(const PkbPlayer& p) {
    return p.GetBookings() > 0 || p.IsSentOff();
}

// Code 0 is the goal, so the search starts at 1. ChooseBringOn uses this to tell a keeper who can
// also play outfield from one who cannot.
bool AnyOutfieldAptitude(const PkbPlayer& p) {
    for (int32_t code = 1; code <= 12; ++code) {
        if (p.GetAptitudeClass(code) > 0)
            return true;
    }
    return false;
}

// The result indexes five-entry bonus tables, so a mood outside 0..4 must fall back to a valid
// index.
int32_t SecondClass(const SquadMember& m) {
    return (m.mood >= 0 && m.mood <= 4) ? m.mood : 0;
}

}  // namespace

// Sets up the alternative weight sets that single score rows use in place of the library's default
// ones.
PkbMatchCoach::PkbMatchCoach() {
    const float* season = sim_condition_weights_strong();
    // Own condition table for the score rows that look at form; only entry 5 is shared with the
    // strong table used elsewhere. The copy takes as many bytes as condition_ holds, so the two
    // arrays must be resized together.
    const float table[12] = {0,     -0.9f, -0.5f, 0.5f, 0.9f,   season[5],
                             -0.5f, -0.2f, 0.2f,  0.5f, -0.99f, -1.0f};
    std::memcpy(condition_, table, sizeof condition_);
    const float* base = sim_lineup_default_weights();
    // Entries 0 to 7 are the same in sets B and C. From entry 8 on, B halves the weight and C
    // moves it halfway to 1: a base of 0.4 gives 0.2 in B and 0.7 in C.
    for (int32_t i = 0; i < 20; ++i) {
        weightsA_[i] = base[i];
        weightsB_[i] = i >= 8 ? base[i] / 2.0f : base[i];
        weightsC_[i] = i >= 8 ? base[i] + (1.0f - base[i]) / 2.0f : base[i];
    }
    // Set A differs from the default weights in these two entries alone.
    weightsA_[5] = -0.3f;
    weightsA_[6] = -0.8f;
}

PkbMatchCoach::~PkbMatchCoach() = default;

// An index out of range returns a zeroed option, whose enabled word of 0 keeps ChooseReason from
// ever finding it due.
PkbMatchCoach::PlanOption PkbMatchCoach::TableOption(int32_t plan, int32_t option) {
    PlanOption out{};
    if (plan < 0 || plan > 7 || option < 0 || option > 2)
        return out;
    const TableEntry& e = kPlans[plan][option];
    out.enabled = 1;
    out.timing = e.timing;
    out.tacticCode = e.tactic;
    for (int32_t k = 0; k < 3; ++k)
        out.steps[k] = {e.pairs[k][0], e.pairs[k][1], e.timing, 0};
    // 0 is a real squad member, so an empty preference has to be -1 to match nobody.
    for (int32_t& slot : out.preference)
        slot = -1;
    return out;
}

// Minute from which an option may be used. Style 0 with timing 0 gives 45, style 1 with timing 2
// gives 75; an unknown style counts as 1 and any other timing adds nothing.
int32_t PkbMatchCoach::OptionMinute(int32_t planStyle, int32_t timing) {
    static constexpr int32_t kMinute[3] = {55, 65, 75};
    const int32_t style = (planStyle >= 0 && planStyle <= 2) ? planStyle : 1;
    return kMinute[style] + (timing == 0 ? -10 : (timing == 2 ? 10 : 0));
}

// Forgets which starters were listed, so the next decision can list them again. Without a random
// source the marks are still cleared, and a side other than 0 or 1 changes nothing.
void PkbMatchCoach::ResetMarks(int32_t side) {
    auto* link = static_cast<PkbAppLink*>(GetComponent(0));
    PkbRandom* random = link != nullptr ? link->GetRandom() : nullptr;
    if (random != nullptr)
        random->EnterModeB();
    if (side == 0 || side == 1)
        std::memset(marks_[side], 0, sizeof marks_[side]);
    if (random != nullptr)
        random->LeaveModeB();
}

// Runs one complete decision for a side. The random mode and the squad scratch buffer are taken at
// the start and given back at the end, so a new early return in between would leave both held.
void PkbMatchCoach::Decide(int32_t side) {
    auto* link = static_cast<PkbAppLink*>(GetComponent(0));
    PkbRandom* random = link != nullptr ? link->GetRandom() : nullptr;
    if (random != nullptr)
        random->EnterModeB();
    // Cleared before the input is read, so a failed BuildInput leaves reason -1 and a plan without
    // steps.
    reason_ = -1;
    plan_ = Plan{};
    lineup_plan_clear(lineup_);
    // The resource manager's squad scratch buffer for the whole decision.
    PkbAcquireSquadScratch(kScratchOwner);
    auto* orders = dynamic_cast<PkbTeamOrders*>(GetComponent(PkbTeamOrders::kId));
    if (BuildInput(side)) {
        reason_ = ChooseReason();
        if (reason_ >= 0)
            BuildPlan(reason_);
        // The working copy is needed only when there are steps to carry out, and it must be filled
        // before the first BuildOrders call reads it.
        if (plan_.count > 0)
            FillLineup();
        // Orders are built one step at a time, not all in advance: the second substitution must
        // see that the first bench player is gone.
        for (int32_t i = 0; i < plan_.count; ++i) {
            PkbTeamOrder list[kMaxOrders];
            int32_t n = BuildOrders(plan_.steps[i], list);
            if (n < 0 || n > kMaxOrders)
                n = 0;
            // Every order is applied to the copy whether or not there is a component to post it
            // to. The orders of a step must be applied before the next step is built, because
            // substitutionRow_ holds the row of the latest substitution only.
            for (int32_t k = 0; k < n; ++k) {
                if (orders != nullptr)
                    orders->Post(list[k], true);
                ApplyOrder(list[k]);
            }
        }
    }
    if (side == 0 || side == 1)
        last_[side] = {input_, plan_, lineup_, reason_};
    // Drops the coach's own fallback buffer, which exists only if a tactic change found no shared
    // one.
    scratch_.reset();
    PkbReleaseSquadScratch(kScratchOwner);
    if (random != nullptr)
        random->LeaveModeB();
}

// Gives null for an index out of range, an unbound player or one without a squad entry. The
// scoring methods dereference the result unchecked, so their callers must have tested the same
// member here first.
PkbPlayer* PkbMatchCoach::Player(int32_t member) {
    if (team_ == nullptr || member < 0 || member >= PkbTeam::kMembers)
        return nullptr;
    PkbPlayer& p = team_->PlayerObject(member);
    return p.IsBound() && p.GetMember() != nullptr ? &p : nullptr;
}

// Fills input_ and sets core_, team_ and teamState_, which all later methods use. It returns
// false, and nothing is decided, without a match core, a valid side or a bound team with a squad.
bool PkbMatchCoach::BuildInput(int32_t side) {
    core_ = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    if (core_ == nullptr || (side != 0 && side != 1))
        return false;
    team_ = core_->GetTeam(side);
    teamState_ = core_->GetTeamState(side);
    if (team_ == nullptr || !team_->IsBound() || team_->GetSquad() == nullptr)
        return false;
    // An unbound team state is treated like a missing one: the plan then comes from the table and
    // no substitutions are available.
    if (teamState_ != nullptr && !teamState_->IsBound())
        teamState_ = nullptr;
    PkbTeam* other = core_->GetTeam(1 - side);
    Input& in = input_;
    in = Input{};
    in.presentationOff = core_->presentationOff;
    in.side = side;
    in.automatic = team_->GetFlagB();

    // Sums the goals of four periods for each side. Without statistics both stay 0, so the match
    // counts as level.
    int32_t goals[2] = {0, 0};
    if (PkbMatchStats* stats = core_->GetStatistics();
        stats != nullptr && stats->GetRecord() != nullptr) {
        for (int32_t s = 0; s < 2; ++s) {
            if (const PkbStatsSide* block = stats->GetSideBlock(s)) {
                for (int32_t k = 0; k < 4; ++k)
                    goals[s] += block->periods[k].counts[0];
            }
        }
    }
    // Seen from the deciding side: negative means it is behind.
    in.goalDifference = goals[side] - goals[1 - side];
    const SquadRecord* otherSquad =
        other != nullptr && other->IsBound() ? other->GetSquad() : nullptr;
    in.levelDifference =
        sim_level_class(team_->GetSquad()->club_level) -
        (otherSquad != nullptr ? sim_level_class(otherSquad->club_level) : sim_level_class(0));
    // No play records are kept yet: the clock block comes from the situation record.
    if (const PkbSituationRecord* r = core_->GetSituation()->GetRecord())
        in.clock = r->periodTime;
    // Kept in frames; the users divide by kFramesPerMinute. Without a clock record the elapsed
    // value is taken as it is.
    in.time = core_->GetClock()->GetRecord() != nullptr
                  ? core_->GetClock()->ToMatchTime(in.clock, 1)
                  : in.clock.elapsed;

    int32_t available = 0;
    for (int32_t e = 0; e < PkbTeam::kBench; ++e) {
        PkbPlayer* p = Player(team_->GetMemberOfBench(e));
        if (p != nullptr && p->GetMatchState() == 1 && p->GetCounter() <= 0)
            ++available;
    }
    // The smaller of what the team may still do and whom it can bring on: 3 left with 2 usable
    // bench players gives 2. A missing team state gives 0.
    const int32_t remaining = teamState_ != nullptr ? teamState_->GetRemainingSubstitutions() : 0;
    in.substitutions = remaining < available ? remaining : available;
    if (in.substitutions < 0)
        in.substitutions = 0;

    in.keeperSlot = -1;
    in.keeperMember = -1;
    // The keeper's slot is the one whose place in the active tactic has position code 0. place_map
    // leads from a line-up slot to an entry, so the entry index is not the slot number.
    const TacticRecord* tactic = team_->GetActiveTactic();
    if (tactic != nullptr) {
        for (int32_t slot = 0; slot < PkbTeam::kSlots; ++slot) {
            const int32_t loc = tactic->place_map[slot];
            if (loc >= 0 && loc < PkbTeam::kSlots && tactic->entries[loc].position == 0) {
                in.keeperSlot = slot;
                in.keeperMember = team_->GetMemberOfSlot(slot);
                break;
            }
        }
    }
    // 0 is a valid slot, so unused places need -1 after the structure was zeroed.
    for (int32_t k = 0; k < 3; ++k) {
        in.listedCode[k] = 0;
        in.listedSlot[k] = -1;
    }
    // Lists up to three starters in match state 4 or 5, the ones the plan has to react to.
    for (int32_t slot = 0; slot < PkbTeam::kSlots && in.listedCount < 3; ++slot) {
        const int32_t member = team_->GetMemberOfSlot(slot);
        PkbPlayer* p = Player(member);
        if (p == nullptr)
            continue;
        const int32_t state = p->GetMatchState();
        if (state != 4 && state != 5)
            continue;
        const bool keeper = slot == in.keeperSlot;
        // An outfield player is listed once until ResetMarks clears his mark; the keeper is listed
        // again at every decision while his state lasts.
        if (marks_[side][member] != 0 && !keeper)
            continue;
        marks_[side][member] = 1;
        // Bit 0 is the keeper, bit 1 is state 5: an outfield player in state 4 gives 0, a keeper
        // in state 5 gives 3. AddMustReplaceSteps uses the value as a row index.
        in.listedCode[in.listedCount] = (keeper ? 1 : 0) | (state == 5 ? 2 : 0);
        in.listedSlot[in.listedCount] = slot;
        ++in.listedCount;
    }
    in.activeTactic = team_->GetActiveTacticIndex();

    // The table serves automatic sides and teams without a state; otherwise the plan stored in the
    // team state is read.
    const bool fromTable = teamState_ == nullptr || in.automatic == 1 || teamState_->IsAutoSide();
    if (fromTable) {
        const int32_t plan = teamState_ != nullptr ? teamState_->GetManagerStyle() : 0;
        for (int32_t o = 0; o < 3; ++o)
            in.options[o] = TableOption(plan, o);
        const int32_t style = teamState_ != nullptr ? teamState_->GetManagerStyleClass() : 1;
        // The two stages steer the option steps in BuildPlan: timeStage is the end of the range
        // that may be used, optionStage the end of the range that is forced. Style 1 at minute 72
        // gives 2 and 1, so step 0 is forced, step 1 is open and step 2 must wait.
        const int32_t minute = static_cast<int32_t>(in.time / kFramesPerMinute);
        const int32_t* t = kStages[style][0];
        in.timeStage = minute >= t[2] ? 3 : minute >= t[1] ? 2 : minute >= t[0] ? 1 : 3;
        const int32_t* o = kStages[style][1];
        in.optionStage = minute >= o[2] ? 3 : minute >= o[1] ? 2 : minute >= o[0] ? 1 : 0;
    } else {
        // The user's own plan after the plan word: per option its enabled word, three steps
        // of four words, the tactic code, the timing class and 23 preferred squad slots.
        const int32_t* block = teamState_->GetLineupFinalBlock() + 1;
        // An option takes 38 words: 1 enabled word, 3 times 4 for the steps, 2 for tactic and
        // timing, and 23 preferences.
        for (int32_t o = 0; o < 3; ++o) {
            const int32_t* w = block + 38 * o;
            PlanOption& opt = in.options[o];
            opt.enabled = w[0] != 0 ? 1 : 0;
            for (int32_t k = 0; k < 3; ++k)
                opt.steps[k] = {w[1 + 4 * k], w[2 + 4 * k], w[3 + 4 * k], w[4 + 4 * k]};
            opt.tacticCode = (w[13] >= 0 && w[13] <= 3) ? w[13] : 0;
            opt.timing = w[14];
            for (int32_t i = 0; i < 23; ++i)
                opt.preference[i] = (w[15 + i] >= 0 && w[15 + i] < 23) ? w[15 + i] : -1;
        }
        // All three steps of a stored plan are open as soon as its option is due, and none is
        // forced.
        in.timeStage = 3;
        in.optionStage = 0;
    }
    return true;
}

// Reasons 1 to 3 stand for options 0 to 2, 0 is a decision about listed starters alone and -1
// means do nothing. The first match wins; listed starters are not lost to a higher reason, since
// BuildPlan adds their steps to every plan.
int32_t PkbMatchCoach::ChooseReason() const {
    const Input& in = input_;
    const int32_t style = teamState_ != nullptr ? teamState_->GetManagerStyleClass() : 1;
    const int32_t minute = static_cast<int32_t>(in.time / kFramesPerMinute);
    const int32_t d = in.goalDifference;
    // An option is due from its minute onwards, not just in that minute.
    auto due = [&](int32_t o) {
        return in.options[o].enabled != 0 && minute >= OptionMinute(style, in.options[o].timing);
    };
    // A draw against a team of the same level fits this test and the next one. This one comes
    // first, so option 1 gets such a draw only while option 0 is disabled or not yet due.
    if (due(0) && (d == -1 || d == -2 || (d == 0 && in.levelDifference >= 0)))
        return 1;
    if (due(1) && (d == 1 || d == 2 || (d == 0 && in.levelDifference <= 0)))
        return 2;
    if (due(2) && (d >= 3 || d <= -3))
        return 3;
    if (in.listedCount > 0 && (in.automatic != 0 || in.presentationOff != 0))
        return 0;
    return -1;
}

// Returns false and drops the step when the plan is full. Callers use the result to know whether a
// follow-up step is needed.
bool PkbMatchCoach::AddStep(const Step& step) {
    if (plan_.count >= kMaxSteps)
        return false;
    plan_.steps[plan_.count++] = step;
    return true;
}

bool PkbMatchCoach::HasStep(int32_t kind) const {
    for (int32_t i = 0; i < plan_.count; ++i) {
        if (plan_.steps[i].kind == kind)
            return true;
    }
    return false;
}

// Step 2 lays the formation out again for the players left, step 3 then distributes them over its
// places. The order matters because the distribution reads the places the formation has set.
void PkbMatchCoach::AddTeamSteps() {
    if (input_.automatic == 1 || input_.presentationOff != 0)
        AddStep({2, 0, 0, 0, 0, 0, 0});
    AddStep({3, 0, 0, 0, 0, 0, 0});
}

// Plans the reaction to the listed starters. The option is passed into the steps because scoring
// and the choice of instruction depend on it.
void PkbMatchCoach::AddMustReplaceSteps(int32_t option) {
    const Input& in = input_;
    // Codes 0 and 1 are state 4, starters who can still be exchanged. If more are listed than such
    // exchanges can cover, the team is rearranged first: one in state 4 and one in state 5 give 2
    // against 1, whatever substitutions remain.
    int32_t injured = 0;
    for (int32_t k = 0; k < in.listedCount; ++k)
        injured += in.listedCode[k] <= 1 ? 1 : 0;
    if (in.listedCount > (injured < in.substitutions ? injured : in.substitutions))
        AddTeamSteps();
    // Take-off row, bring-on row and forced flag by listed code. A starter in state 5 cannot be
    // taken off himself, so codes 2 and 3 use take-off row 6, which looks for the starter the
    // bench can best replace.
    static constexpr int32_t kRows[4][3] = {{8, 9, 1}, {8, 8, 1}, {6, 9, 0}, {6, 8, 1}};
    bool added = false;
    for (int32_t k = 0; k < in.listedCount; ++k) {
        if (in.substitutions <= 0)
            continue;
        const int32_t* r = kRows[in.listedCode[k] & 3];
        // AddStep stands on the left so that it runs for each listed starter; the other way round,
        // the first success would skip the later calls.
        added = AddStep({0, r[0], r[1], r[2], option, 0, 0}) || added;
    }
    // Arranges the team again after the exchanges, now with the new players in it.
    if (added)
        AddTeamSteps();
}

// Turns the reason into steps in the order they must run: tactic change, listed starters, then the
// option's own substitutions.
void PkbMatchCoach::BuildPlan(int32_t reason) {
    if (reason == 0) {
        AddMustReplaceSteps(0);
        return;
    }
    const Input& in = input_;
    const PlanOption& opt = in.options[reason - 1];
    bool tactic = false;
    // Code 0 asks for no change, and a switch to the tactic already in use is left out. Stored
    // plans are read only when automatic is not 1, so this step comes from table options alone.
    if (in.automatic == 1 && opt.tacticCode >= 1 && opt.tacticCode <= 3 &&
        opt.tacticCode - 1 != in.activeTactic)
        tactic = AddStep({1, 0, 0, 0, reason, opt.tacticCode, 0});
    AddMustReplaceSteps(reason);
    // A new tactic needs the players distributed once; AddMustReplaceSteps may already have
    // planned that.
    if (tactic && !HasStep(3))
        AddStep({3, 0, 0, 0, 0, 0, 0});
    // Substitutions planned for listed starters use up the same allowance as the option's own.
    int32_t planned = 0;
    for (int32_t i = 0; i < plan_.count; ++i)
        planned += plan_.steps[i].kind == 0 ? 1 : 0;
    bool made = false;
    // Starts late when few substitutions are left: 3 with 1 planned starts at step 1. More than 3
    // start below zero and count up to the first step. After a success the next step is skipped,
    // so a full run from 0 uses steps 0 and 2.
    for (int32_t j = 3 - (in.substitutions - planned); j < in.timeStage;) {
        bool ok = false;
        if (j >= 0 && j < 3) {
            const OptionStep& s = opt.steps[j];
            const bool early = j < in.optionStage;
            // Shifts the plan's numbers to score rows: take-off 1 to 6 becomes 2 to 7, 0 stays 0
            // and anything else becomes 1; bring-on 0 to 6 becomes 1 to 7, anything else 0.
            const int32_t off = s.takeOff == 0                       ? 0
                                : (s.takeOff >= 1 && s.takeOff <= 6) ? s.takeOff + 1
                                                                     : 1;
            const int32_t on = (s.bringOn >= 0 && s.bringOn <= 6) ? s.bringOn + 1 : 0;
            // Take-off 0 is carried out only as an early step, which is also forced and so ignores
            // the score limits.
            if (off != 0 || early)
                ok = AddStep({0, off, on, early ? 1 : 0, reason, 0, s.designated});
        }
        made = made || ok;
        j += ok ? 2 : 1;
    }
    if (made && !HasStep(3))
        AddStep({3, 0, 0, 0, 0, 0, 0});
}

float PkbMatchCoach::ConditionOf(int32_t member, const float* table) {
    return sim_member_condition_factor(team_->GetSquad()->members[member], table);
}

// Rates a member at the place a row describes. The ratings come from the row, not the member, so a
// caller testing someone else there must copy that player's ratings in first. No member, no
// position or a cell without weights gives 0.
int32_t PkbMatchCoach::AbilityAt(const PkbCoachRow& at, int32_t member, const float* weights,
                                 float condition) {
    if (member < 0 || member >= PkbTeam::kMembers || at.code < 0 || at.code >= kNoPosition)
        return 0;
    float v[13];
    if (sim_cell_position_weights(v, at.grid[0], at.grid[1]) == 0)
        return 0;
    const SquadMember& m = team_->GetSquad()->members[member];
    return sim_score_for_place(m.params, m.natural_position, MasterPosition(m), at.ratings, at.code,
                               v, weights, condition);
}

// The reserved bytes travel along so that the line-up reset can rebuild a full formation entry
// from the row.
void PkbMatchCoach::SetLocation(PkbCoachRow& row, const FormationEntry& entry) {
    row.code = entry.position;
    row.grid[0] = entry.column;
    row.grid[1] = entry.row;
    row.grid[2] = entry.reserved[0];
    row.grid[3] = entry.reserved[1];
}

// To be called after a row's place has changed. A cell without weights turns the code into
// kNoPosition and leaves the old ability standing, so readers must check the code.
void PkbMatchCoach::RecomputeAt(PkbCoachRow& row) {
    float v[13];
    if (row.code < 0 || row.code >= kNoPosition ||
        sim_cell_position_weights(v, row.grid[0], row.grid[1]) == 0) {
        row.code = kNoPosition;
        return;
    }
    if (row.member >= 0)
        row.ability = AbilityAt(row, row.member, sim_lineup_default_weights(), row.condition);
}

void PkbMatchCoach::UpdateCoverageFlags() {
    for (int32_t p = 0; p < 13; ++p)
        lineup_.covered[p] = lineup_.coverage[p] > 0.0f ? 1 : 0;
}

// Builds the working copy from the match, with starter rows in line-up slot order. Later orders
// may break that order.
void PkbMatchCoach::FillLineup() {
    lineup_plan_clear(lineup_);
    const TacticRecord* tactic = team_->GetActiveTactic();
    const float* season = sim_condition_weights_strong();
    const float* def = sim_lineup_default_weights();
    for (int32_t slot = 0; slot < PkbTeam::kSlots; ++slot) {
        PkbCoachRow& row = lineup_.starters[slot];
        const int32_t member = team_->GetMemberOfSlot(slot);
        PkbPlayer* p = Player(member);
        if (p != nullptr) {
            row.member = member;
            row.state = p->GetMatchState();
            // Only state 2 counts as active; a starter in state 4 does not until he is replaced.
            // Formation and distribution are laid out for this number.
            lineup_.active += row.state == 2 ? 1 : 0;
        }
        const int32_t loc = tactic != nullptr ? tactic->place_map[slot] : -1;
        if (loc < 0 || loc >= PkbTeam::kSlots)
            continue;
        row.location = loc;
        SetLocation(row, tactic->entries[loc]);
        float v[13];
        const bool weighted = row.code >= 0 && row.code < kNoPosition &&
                              sim_cell_position_weights(v, row.grid[0], row.grid[1]) != 0;
        // A place adds to the coverage even if its slot has no usable player, since coverage
        // describes the formation and not the people in it.
        if (weighted) {
            for (int32_t i = 0; i < 13; ++i)
                lineup_.coverage[i] += v[i];
        } else {
            row.code = kNoPosition;
        }
        if (p != nullptr) {
            p->GetCurrentRatings(row.ratings);
            row.condition = ConditionOf(member, season);
            if (weighted)
                row.ability = AbilityAt(row, member, def, row.condition);
        }
    }
    // Must come before the bench loop, which rates bench players over the covered positions.
    UpdateCoverageFlags();
    for (int32_t e = 0; e < PkbTeam::kBench; ++e) {
        PkbCoachRow& row = lineup_.benchRows[e];
        // Set before the player is looked up, so an empty bench entry reads as nobody at no place.
        row.member = -1;
        row.location = -1;
        row.code = kNoPosition;
        row.grid[0] = 21;
        row.grid[1] = 20;
        const int32_t member = team_->GetMemberOfBench(e);
        PkbPlayer* p = Player(member);
        if (p == nullptr)
            continue;
        row.member = member;
        row.state = p->GetMatchState();
        lineup_.bench += row.state == 1 ? 1 : 0;
        p->GetCurrentRatings(row.ratings);
        row.condition = ConditionOf(member, season);
        const SquadMember& m = team_->GetSquad()->members[member];
        // The best value over the covered positions, not the value at one place. Bring-on row 0
        // uses it directly.
        row.ability = sim_score_best_position(m.params, m.natural_position, MasterPosition(m),
                                              row.ratings, lineup_.covered, def, row.condition);
    }
}

// Rates how much a starter should stay: ChooseTakeOff subtracts the result, so the lowest score
// goes off first. Bonuses of 20000 protect a player and deductions push him out. Rows 0 and 1 use
// the plain ability.
int32_t PkbMatchCoach::TakeOffScore(int32_t r, const Step& step, int32_t slot) {
    const PkbCoachRow& row = lineup_.starters[slot];
    PkbPlayer& p = *Player(row.member);
    const SquadMember& m = *p.GetMember();
    const float ability = static_cast<float>(row.ability);
    const float ratio = p.GetStaminaRatio();
    const float reference = static_cast<float>(p.GetRating());
    const int32_t status = p.GetStatus().status;
    float score = ability;
    switch (r) {
        case 2:
            // The shortfall against his rating counts once with full stamina and four times with
            // none. A rating of 80, an ability of 60 and half the stamina cost 20 * 2.5 = 50.
            if (reference > ability)
                score -= (reference - ability) * (1.0f + 3.0f * (1.0f - ratio));
            score -= status == 10   ? 5000.0f
                     : status == 11 ? 10000.0f
                     : status == 12 ? 100000.0f
                                    : 0;
            // More than 60 percent stamina normally protects him in an unforced step, since 20000
            // is well past the limit of 10000 in ChooseTakeOff.
            score += ratio > 0.6f ? 20000.0f : 0.0f;
            break;
        case 3: {
            score = static_cast<float>(AbilityAt(row, row.member, sim_lineup_default_weights(),
                                                 ConditionOf(row.member, condition_)));
            static constexpr float kStatus[13] = {2500, 5000, 10000, -5000, -2500, -5000,  0,
                                                  0,    0,    0,     0,     0,     -100000};
            // The table has entries for 0 to 12 only; any other status leaves the score alone.
            if (status >= 0 && status <= 12)
                score += kStatus[status];
            static constexpr float kClass[5] = {2000, 0, 0, 10000, 20000};
            score += kClass[sim_member_condition_class(m)];
            const int32_t second = SecondClass(m);
            score += second == 3 ? 10000.0f : second == 4 ? 20000.0f : 0.0f;
            break;
        }
        case 4:
        case 5: {
            if (reference > ability)
                score -= (reference - ability) * (2.0f - ratio);
            const int32_t age = p.GetAge();
            const int32_t ageClass = p.GetAgeClass();
            // Row 4 gives age class 0 no bonus, so that class goes first; age 32 earns 20400. Row
            // 5 does the same for class 2, and there age 30 earns 18000.
            if (r == 4 && ageClass >= 1)
                score += (1.0f - static_cast<float>(30 - age) / 100.0f) * 20000.0f;
            if (r == 5 && ageClass != 2)
                score += (1.0f - static_cast<float>(age - 20) / 100.0f) * 20000.0f;
            break;
        }
        case 6: {
            score = static_cast<float>(AbilityAt(row, row.member, weightsA_, row.condition));
            if (p.GetAptitudeClass(row.code) > 0)
                score += 20000.0f;
            // Looks for the place where the bench offers the largest gain in aptitude: 1 on the
            // pitch against 3 on the bench lowers the score by 1000.
            const int32_t own = p.GetAptitude(row.code);
            int32_t best = own;
            for (const PkbCoachRow& b : lineup_.benchRows) {
                PkbPlayer* q = b.state == 1 ? Player(b.member) : nullptr;
                if (q != nullptr && q->GetCounter() <= 0 && q->GetAptitude(row.code) > best)
                    best = q->GetAptitude(row.code);
            }
            score -= 500.0f * static_cast<float>(best - own);
            break;
        }
        case 7:
            // Everyone but the designated player is protected. A designated id of 0 names nobody,
            // so then all are protected alike.
            score += (step.designated != 0 && step.designated == m.player_id) ? 0.0f : 20000.0f;
            break;
        case 8:
            score = static_cast<float>(AbilityAt(row, row.member, sim_lineup_default_weights(),
                                                 ConditionOf(row.member, condition_)));
            score += Booked(p) ? 0.0f : 20000.0f;
            break;
        default:
            break;
    }
    return Clamp(score);
}

// Picks the starter row to take off, or -1. keep is written only when a candidate is found and
// becomes the mark the new player has to reach.
int32_t PkbMatchCoach::ChooseTakeOff(const Step& step, int32_t* keep) {
    const int32_t r = (step.takeOffRow >= 0 && step.takeOffRow <= 8) ? step.takeOffRow : 1;
    int32_t bestSlot = -1;
    int32_t bestTotal = kNoTotal;
    for (int32_t slot = 0; slot < PkbTeam::kSlots; ++slot) {
        const PkbCoachRow& row = lineup_.starters[slot];
        PkbPlayer* p = Player(row.member);
        if (p == nullptr || (row.state != 2 && row.state != 4))
            continue;
        // The base sorts candidates into groups that outweigh ordinary scores. State 4 goes first;
        // an outfield player in goal follows, at 500000 without keeper aptitude and 100000 with
        // it. An unbooked registered keeper in goal keeps the excluding value.
        int32_t base = -10000000;
        const int32_t registered = p->GetRegisteredPosition();
        if (row.state == 4) {
            base = 500000;
        } else if (Booked(*p) || (row.location >= 0 && (registered != 0 || row.code != 0))) {
            if (row.code != 0 || registered == 0)
                base = 0;
            else
                base = p->GetAptitudeClass(0) > 0 ? 100000 : 500000;
        }
        const int32_t score = TakeOffScore(r, step, slot);
        // The score is subtracted to find the weakest starter but added for keep. With base 0 and
        // score 3000 the total is -3000, while the new player has to reach 3000.
        const int32_t total = base - score;
        if (total > bestTotal) {
            bestTotal = total;
            bestSlot = slot;
            *keep = base + score;
        }
    }
    if (bestSlot < 0)
        return -1;
    // Keep values for taking off are all -10000.
    return (step.forced != 0 || bestTotal >= -10000) ? bestSlot : -1;
}

// Rates a bench player for the place of the starter in the given row; here the highest score wins.
int32_t PkbMatchCoach::BringOnScore(int32_t r, const Step& step, int32_t entry, int32_t slot) {
    const PkbCoachRow& out = lineup_.starters[slot];
    const PkbCoachRow& in = lineup_.benchRows[entry];
    PkbPlayer& p = *Player(in.member);
    const SquadMember& m = *p.GetMember();
    // A copy of the starter's row with the newcomer's ratings, so AbilityAt rates the newcomer at
    // the outgoing player's place.
    PkbCoachRow at = out;
    std::memcpy(at.ratings, in.ratings, sizeof at.ratings);
    const float* def = sim_lineup_default_weights();
    const int32_t age = p.GetAge();
    const int32_t registered = p.GetRegisteredPosition();
    float score = static_cast<float>(AbilityAt(at, in.member, def, in.condition));
    switch (r) {
        case 0:
            score = static_cast<float>(in.ability);
            break;
        case 1:
            // Age class 0 gets a flat 10000; others lose 100 for each year, so age 28 adds 200.
            // Row 2 mirrors this for class 2, where age 28 adds 800.
            score += p.GetAgeClass() == 0 ? 10000.0f : static_cast<float>(3000 - 100 * age);
            break;
        case 2:
            score += p.GetAgeClass() == 2 ? 10000.0f : static_cast<float>(100 * age - 2000);
            break;
        case 3: {
            score = static_cast<float>(
                AbilityAt(at, in.member, def, ConditionOf(in.member, condition_)));
            static constexpr float kClass[5] = {0, -5000, -2500, 2000, 10000};
            score += kClass[sim_member_condition_class(m)];
            score += kClass[SecondClass(m)];
            break;
        }
        case 4: {
            const PkbMatchClock* clock = core_->GetClock();
            // These two traits count only in a fitting match situation; those in the table below
            // count at any time.
            if (p.HasTrait(1) && (input_.goalDifference < 0 || clock->MatchInfoFlagB()))
                score += 5000.0f;
            if (p.HasTrait(2) && clock->MatchInfoFlagA())
                score += 5000.0f;
            static constexpr struct {
                int32_t trait;
                float bonus;
            } kTraits[] = {{3, 10000}, {5, 3000}, {4, 1000}, {6, 1500}, {7, 1000}, {10, 3000}};
            for (const auto& t : kTraits)
                score += p.HasTrait(t.trait) ? t.bonus : 0.0f;
            PkbPlayer* off = Player(out.member);
            // Option 1 rewards a newcomer whose line number is higher than that of the place,
            // option 2 a lower one, with 750 for each line. If the place has been lost, the
            // outgoing player's registered position stands in for it.
            const int32_t inLine = sim_position_line(registered);
            const int32_t outLine = sim_position_line(
                out.code < kNoPosition ? out.code
                                       : (off != nullptr ? off->GetRegisteredPosition() : 0));
            const int32_t ahead = step.option == 1   ? inLine - outLine
                                  : step.option == 2 ? outLine - inLine
                                                     : 0;
            if (ahead > 0)
                score += 750.0f * static_cast<float>(ahead);
            if (off != nullptr && off->GetPlayStyle() != p.GetPlayStyle())
                score += 250.0f + 250.0f * static_cast<float>(p.GetPlayStyleWord1());
            break;
        }
        case 5:
            score = static_cast<float>(AbilityAt(at, in.member, weightsB_, in.condition));
            // Rows 5 and 6 are opposites: one holds back players registered at codes 7 to 12, the
            // other those at 1 to 6. A registered keeper is held back by neither.
            score -= (registered >= 7 && registered <= 12) ? 5000.0f : 0.0f;
            break;
        case 6:
            score = static_cast<float>(AbilityAt(at, in.member, weightsC_, in.condition));
            score -= (registered >= 1 && registered <= 6) ? 5000.0f : 0.0f;
            break;
        case 7: {
            // Only the order of the preference list counts: the first entry gives 10000, the fifth
            // 9996, and a player not listed 0.
            score = 0.0f;
            if (step.option >= 1 && step.option <= 3) {
                const int32_t* list = input_.options[step.option - 1].preference;
                for (int32_t i = 0; i < 23; ++i) {
                    if (list[i] == in.member) {
                        score = static_cast<float>(10000 - i);
                        break;
                    }
                }
            }
            break;
        }
        case 8:
            // Rates him at his own registered position, whatever place he is going to take.
            score = static_cast<float>(sim_score_at_position(m.params, m.natural_position,
                                                             MasterPosition(m), in.ratings,
                                                             registered, def, in.condition));
            break;
        case 9:
            score = static_cast<float>(AbilityAt(at, in.member, weightsA_, in.condition));
            break;
        default:
            break;
    }
    return Clamp(score);
}

// Picks the bench entry to bring on, or -1. Only state 1 is eligible, and on equal totals the
// earlier entry wins.
int32_t PkbMatchCoach::ChooseBringOn(const Step& step, int32_t starter, int32_t keep) {
    const int32_t r = (step.bringOnRow >= 0 && step.bringOnRow <= 9) ? step.bringOnRow : 0;
    const PkbCoachRow& out = lineup_.starters[starter];
    int32_t bestEntry = -1;
    int32_t bestTotal = kNoTotal;
    for (int32_t e = 0; e < PkbTeam::kBench; ++e) {
        const PkbCoachRow& row = lineup_.benchRows[e];
        PkbPlayer* p = Player(row.member);
        if (p == nullptr || row.state != 1)
            continue;
        const bool keeper = p->GetRegisteredPosition() == 0;
        // Follows the large bases of ChooseTakeOff: replacing a starter in state 4 sets keep near
        // 500000, which a newcomer reaches only through this 1000000.
        int32_t base = out.state == 4 ? 1000000 : 0;
        // A vacated goal draws a registered keeper first, then someone with keeper aptitude. For
        // an outfield place, a keeper without any outfield aptitude is pushed below kNoTotal.
        if (out.code == 0)
            base += keeper ? 1000000 : (p->GetAptitudeClass(0) > 0 ? 50000 : 0);
        else if (keeper && !AnyOutfieldAptitude(*p))
            base += -10000000;
        const int32_t total = base + BringOnScore(r, step, e, starter);
        if (total > bestTotal) {
            bestTotal = total;
            bestEntry = e;
        }
    }
    if (bestEntry < 0)
        return -1;
    // Unless forced, the newcomer must at least equal keep; otherwise the substitution is dropped
    // and the starter stays.
    return (step.forced != 0 || bestTotal >= keep) ? bestEntry : -1;
}

// Chooses one of the five instructions of the place's position group for the newcomer. It must run
// before the substitution is applied, while the bench entry still holds him.
int32_t PkbMatchCoach::ChooseInstruction(const Step& step, int32_t slot, int32_t entry) {
    const PkbCoachRow& out = lineup_.starters[slot];
    PkbPlayer& p = *Player(lineup_.benchRows[entry].member);
    const int32_t registered = p.GetRegisteredPosition();
    const int32_t wanted = step.option == 1   ? 0
                           : step.option == 2 ? 1
                                              : ((registered >= 7 && registered <= 12) ? 0 : 1);
    // In steps of options 1 and 2 a fitting attitude outweighs a fitting style, 3 against 2.
    // Otherwise style outweighs attitude, 3 against 2. With both fitting, the sum is 4 either way.
    const bool optionStep = step.option == 1 || step.option == 2;
    const int32_t attitudeWeight = optionStep ? 3 : 2;
    const int32_t styleWeight = optionStep ? 1 : 2;
    const int32_t style = p.GetPlayStyle();
    const uint8_t* ids = instruction_group_ids(out.code);
    int32_t best[5];
    int32_t count = 0;
    int32_t top = -1;
    // A better score restarts the list and an equal one joins it. As top begins at -1 the first
    // entry always enters, so count is at least 1.
    for (int32_t k = 0; k < 5; ++k) {
        const PkbInstructionEntry& e = instruction_entry(ids[k]);
        const int32_t score =
            (e.attitude == wanted ? attitudeWeight : 1) + (e.style == style ? styleWeight : 0);
        if (score > top) {
            top = score;
            count = 0;
        }
        if (score == top)
            best[count++] = ids[k];
    }
    auto* link = static_cast<PkbAppLink*>(GetComponent(0));
    PkbRandom* random = link != nullptr ? link->GetRandom() : nullptr;
    // Ties are settled by the random source; without one, or with a number out of range, the first
    // of the best is taken.
    const uint32_t pick = random != nullptr ? random->RandB(count) : 0;
    return best[pick < static_cast<uint32_t>(count) ? pick : 0];
}

// Translates one step into orders and returns their number. A substitution without a suitable pair
// gives 0, so the step passes without effect.
int32_t PkbMatchCoach::BuildOrders(const Step& step, PkbTeamOrder orders[kMaxOrders]) {
    const int32_t side = input_.side;
    switch (step.kind) {
        case 0: {
            int32_t keep = 0;
            const int32_t slot = ChooseTakeOff(step, &keep);
            if (slot < 0)
                return 0;
            const int32_t entry = ChooseBringOn(step, slot, keep);
            if (entry < 0)
                return 0;
            // After a line-up reset the working copy's rows no longer follow the line-up
            // slots: the orders name the outgoing player's own slot in the match.
            const int32_t matchSlot = team_->GetLineupSlotOfMember(lineup_.starters[slot].member);
            // The order carries the slot in the match, but ApplyOrder needs the row of the working
            // copy, so that is kept here.
            substitutionRow_ = slot;
            orders[0] = {side, 0, matchSlot, entry, 0};
            orders[1] = {side, 1, ChooseInstruction(step, slot, entry), matchSlot,
                         lineup_.benchRows[entry].member};
            return 2;
        }
        case 1:
            // The code goes out as it is, one above the tactic index; ApplyOrder subtracts the one
            // again.
            orders[0] = {side, 2, step.tacticCode, 0, 0};
            return 1;
        case 2: {
            const int32_t tactic = teamState_ != nullptr ? teamState_->GetMentality() : 0;
            orders[0] = {side, 3, teamState_ != nullptr ? teamState_->GetFormationId(tactic) : 0, 0,
                         0};
            return 1;
        }
        case 3:
            orders[0] = {side, 4, 0, 0, 0};
            return 1;
        default:
            return 0;
    }
}

// Repeats an order on the working copy only; the match itself is not touched here. Returns 1 when
// the order was carried out on the copy and 0 when it was refused or has no effect there.
int32_t PkbMatchCoach::ApplyOrder(const PkbTeamOrder& order) {
    const float* def = sim_lineup_default_weights();
    switch (order.kind) {
        case 0: {
            const int32_t row = substitutionRow_;
            if (row < 0 || row >= PkbTeam::kSlots || order.b < 0 || order.b >= PkbTeam::kBench)
                return 0;
            PkbCoachRow& s = lineup_.starters[row];
            PkbCoachRow& b = lineup_.benchRows[order.b];
            // Only what belongs to the person changes sides. Location, code and grid stay in the
            // starter row, so the newcomer takes over the place.
            std::swap(s.member, b.member);
            std::swap(s.condition, b.condition);
            std::swap(s.ability, b.ability);
            // The sub-ratings go with the player: the starter's ability is recomputed from his.
            uint8_t ratings[8];
            std::memcpy(ratings, s.ratings, sizeof ratings);
            std::memcpy(s.ratings, b.ratings, sizeof ratings);
            std::memcpy(b.ratings, ratings, sizeof ratings);
            // State 3 keeps the player taken off from being picked again, as only state 1 can come
            // on.
            b.state = 3;
            --lineup_.bench;
            // Replacing a starter in state 4 adds a player to the active count; replacing one in
            // state 2 leaves it unchanged.
            if (s.state != 2)
                ++lineup_.active;
            s.state = 2;
            // The swapped ability is the bench value over all covered positions and has to be
            // replaced by the value at this place.
            if (s.code < kNoPosition && s.member >= 0)
                s.ability = AbilityAt(s, s.member, def, s.condition);
            return 1;
        }
        case 1:
            return 0;
        case 2: {
            if (order.a < 0 || order.a > 3)
                return 0;
            const int32_t tactic = order.a == 0 ? team_->GetActiveTacticIndex() : order.a - 1;
            if (tactic == team_->GetActiveTacticIndex())
                return 1;
            // Without the match interface's buffer (a headless engine), one of the coach's own.
            SquadRecord* copy = PkbSquadScratch(kScratchOwner);
            if (copy == nullptr) {
                if (!scratch_)
                    scratch_ = std::make_unique<SquadRecord>();
                copy = scratch_.get();
            }
            *copy = *team_->GetSquad();
            // The tactic is switched in a copy of the squad, so the team's real record stays as it
            // is until the posted order takes effect.
            sim_set_active_tactic(*copy, tactic);
            const TacticRecord& t = sim_active_tactic(*copy);
            for (int32_t slot = 0; slot < PkbTeam::kSlots; ++slot) {
                PkbCoachRow& row = lineup_.starters[slot];
                const int32_t loc = t.place_map[slot];
                if (loc < 0 || loc >= PkbTeam::kSlots)
                    continue;
                row.location = loc;
                SetLocation(row, t.entries[loc]);
                RecomputeAt(row);
            }
            return 1;
        }
        case 3: {
            if (order.a < 0 || order.a > 35)
                return 0;
            FormationEntry entries[11] = {};
            int32_t counts[13] = {};
            // The template is laid out for the active number of players, not always for eleven.
            sim_template_entries(entries, counts, order.a, lineup_.active);
            // Coverage is a sum over the places, so it must start from zero or the old formation
            // would remain in it.
            for (float& c : lineup_.coverage)
                c = 0.0f;
            for (PkbCoachRow& row : lineup_.starters) {
                // With ten active players the template fills locations 0 to 9, and the row at
                // location 10 loses its place.
                if (row.location < 0 || row.location >= lineup_.active) {
                    row.code = kNoPosition;
                    continue;
                }
                SetLocation(row, entries[row.location]);
                float v[13];
                if (row.code >= 0 && row.code < kNoPosition &&
                    sim_cell_position_weights(v, row.grid[0], row.grid[1]) != 0) {
                    for (int32_t i = 0; i < 13; ++i)
                        lineup_.coverage[i] += v[i];
                }
                RecomputeAt(row);
            }
            UpdateCoverageFlags();
            return 1;
        }
        case 4: {
            // Only active starters take part, marked by member index; the bench and starters in
            // other states cannot be placed.
            uint8_t candidates[23] = {};
            for (const PkbCoachRow& row : lineup_.starters) {
                if (row.state == 2 && row.member >= 0 && row.member < PkbTeam::kMembers)
                    candidates[row.member] = 1;
            }
            // The eleven locations in an exchange sort by position code.
            struct Place {
                int32_t location;
                FormationEntry entry;
            } places[11];
            for (int32_t k = 0; k < 11; ++k) {
                const PkbCoachRow& row = lineup_.starters[k];
                places[k].location = row.location;
                places[k].entry = {row.code, row.grid[0], row.grid[1], {row.grid[2], row.grid[3]}};
            }
            // kNoPosition is the highest code, so rows without a place sort to the end and the
            // usable places come first, where the solver and the active limit expect them.
            for (int32_t i = 0; i < 11; ++i) {
                for (int32_t j = i + 1; j < 11; ++j) {
                    if (places[j].entry.position < places[i].entry.position)
                        std::swap(places[i], places[j]);
                }
            }
            FormationEntry entries[11];
            for (int32_t k = 0; k < 11; ++k)
                entries[k] = places[k].entry;
            SimSolveResult solved{};
            const SimLineupLimits limits{0, 23, 23, 23};
            sim_lineup_solve(&solved, team_->GetSquad()->members, candidates,
                             sim_condition_weights_strong(), def, entries,
                             team_->GetSquad()->club_id, limits, lineup_.active);
            PkbCoachRow old[11];
            std::memcpy(old, lineup_.starters, sizeof old);
            bool used[11] = {};
            PkbCoachRow rows[11];
            bool filled[11] = {};
            const int32_t n = lineup_.active < 11 ? lineup_.active : 11;
            // Finds the old row of each member the solver placed, so that his ratings, condition
            // and state move with him. The used flags keep a row from being taken twice.
            for (int32_t k = 0; k < n; ++k) {
                const int32_t member = solved.places[k].slot;
                for (int32_t j = 0; j < 11; ++j) {
                    if (!used[j] && old[j].member >= 0 && old[j].member == member) {
                        rows[k] = old[j];
                        used[j] = filled[k] = true;
                        break;
                    }
                }
            }
            // Members the builder did not place keep their order in the rows left.
            int32_t next = 0;
            for (int32_t k = 0; k < 11; ++k) {
                if (filled[k])
                    continue;
                while (next < 11 && used[next])
                    ++next;
                if (next < 11) {
                    rows[k] = old[next];
                    used[next] = true;
                } else {
                    rows[k] = old[k];
                    rows[k].member = -1;
                    rows[k].state = 0;
                }
            }
            // The person comes from the chosen row, the place from the sorted list. From here on a
            // row's index is no longer its line-up slot.
            for (int32_t k = 0; k < 11; ++k) {
                PkbCoachRow& row = rows[k];
                row.location = places[k].location;
                SetLocation(row, places[k].entry);
                // Rows past the active number get no position, even if their entry names one; the
                // others are rated again at their new place.
                if (k >= lineup_.active)
                    row.code = kNoPosition;
                else if (row.member >= 0 && row.code < kNoPosition)
                    RecomputeAt(row);
                lineup_.starters[k] = row;
            }
            return 1;
        }
        default:
            return 0;
    }
}
