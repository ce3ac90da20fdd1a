// The tasks each side gives its players in a step: a kind list chosen by the situation, the
// test of each kind naming its taker, and the task's move of the taker's target. Also the
// dispatch of the ball holder's choice.
#include <algorithm>
#include <cstdint>

#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/decision/PkbDecisionFrame.h"
#include "standard/pkb/effect/PkbTacticsService.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"

using D = PkbDecision;
using pkbdecision::ToFrame;

namespace {

// The lists hold up to ten kinds, and `count` marks where the real entries end. The unused tail is
// zero, and 0 is itself a kind, so a loop must stop at `count` and not at a zero.
struct KindList {
    uint8_t count;
    uint8_t kinds[10];
};

// Attacking kind lists by the situation table's list row.
constexpr KindList kAttackLists[12] = {
    {0, {}},           {4, {15, 17, 16, 3}},
    {1, {20}},         {3, {18, 20, 19}},
    {1, {0}},          {3, {24, 25, 26}},
    {3, {24, 25, 26}}, {4, {27, 28, 25, 26}},
    {3, {29, 30, 31}}, {6, {32, 33, 34, 35, 36, 37}},
    {3, {21, 22, 23}}, {0, {}},
};

// By depth zone and lane of the ball.
constexpr KindList kAttackZoneLists[4][5] = {
    {{4, {0, 1, 12, 14}},
     {4, {0, 6, 12, 13}},
     {4, {0, 6, 12, 13}},
     {4, {0, 6, 12, 13}},
     {4, {0, 1, 12, 14}}},
    {{6, {12, 3, 14, 11, 1, 13}},
     {7, {12, 3, 13, 11, 0, 7, 14}},
     {8, {12, 4, 13, 11, 0, 2, 6, 14}},
     {7, {12, 3, 13, 11, 0, 7, 14}},
     {6, {12, 3, 14, 11, 1, 13}}},
    {{8, {10, 14, 1, 11, 12, 9, 3, 13}},
     {8, {10, 13, 14, 11, 1, 3, 5, 7}},
     {8, {10, 13, 14, 11, 4, 0, 2, 6}},
     {8, {10, 13, 14, 11, 1, 3, 5, 7}},
     {8, {10, 14, 1, 11, 12, 9, 3, 13}}},
    {{8, {10, 9, 11, 3, 14, 13, 8, 2}},
     {8, {10, 9, 11, 3, 13, 14, 2, 6}},
     {7, {10, 13, 14, 4, 11, 2, 6}},
     {8, {10, 9, 11, 3, 13, 14, 2, 6}},
     {8, {10, 9, 11, 3, 14, 13, 8, 2}}},
};

// Per attacking kind: its move row and finishing code.
constexpr uint8_t kAttackKinds[38][2] = {
    {13, 2}, {14, 2}, {15, 2}, {16, 2}, {17, 2}, {18, 2}, {19, 2}, {20, 2}, {23, 3}, {24, 4},
    {25, 5}, {21, 9}, {22, 2}, {26, 9}, {23, 9}, {27, 3}, {28, 4}, {29, 5}, {30, 3}, {31, 4},
    {32, 5}, {33, 2}, {34, 2}, {35, 2}, {14, 2}, {15, 2}, {16, 2}, {36, 4}, {37, 5}, {38, 2},
    {39, 2}, {40, 2}, {41, 2}, {42, 2}, {43, 2}, {0, 0},  {0, 0},  {0, 0}};

// Defending situation code to list row; -1 none.
constexpr int8_t kDefenceRowOfCode[20] = {-1, -1, 0,  -1, -1, 4, 5, 1, 2, 3,
                                          -1, 9,  10, 7,  7,  8, 8, 1, 6, 9};

// Rows 0, 4 and 10 are empty on purpose of the lookup: a code that maps to them, such as 2, 5 or
// 12, gives no candidates at all, while a code mapped to -1 goes on to the zone test below.
constexpr KindList kDefenceLists[11] = {
    {0, {}},           {3, {1, 2, 3}},    {4, {4, 7, 8, 9}}, {5, {4, 5, 6, 7, 8}},
    {0, {}},           {2, {16, 17}},     {3, {18, 19, 20}}, {6, {4, 5, 6, 10, 11, 12}},
    {3, {21, 22, 23}}, {3, {13, 14, 15}}, {0, {}},
};

// Lanes with the challenge of the ball's player, by depth zone.
constexpr bool kDefenceZoneChallenge[4][5] = {{false, false, false, false, false},
                                              {false, true, true, true, false},
                                              {false, true, true, true, false},
                                              {true, true, true, true, true}};

// Indexed by defending kind. Kinds 18 to 20 and 21 to 23 share moves 28 to 30, and kinds 10 to 12
// have entry 0.
constexpr uint8_t kDefenceMoveOfKind[24] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 0,  0,
                                            0,  23, 24, 25, 26, 27, 28, 29, 30, 28, 29, 30};

// Sorts the kinds at the given positions by weight, highest first; equal weights keep order.
void SortGroup(uint8_t* kinds, const int32_t* at, int32_t n, const int32_t weights[38]) {
    // The bound keeps a kind of 38 or more from reading past the weights; it sorts as weight 0.
    const auto weight = [weights](uint8_t k) { return k < 38 ? weights[k] : 0; };
    // An insertion sort over the listed positions, so entries elsewhere in the list stay where
    // they are. With positions {1, 4} of {12, 3, 14, 11, 1, 13} and kind 1 weighing more than kind
    // 3, the result is {12, 1, 14, 11, 3, 13}.
    for (int32_t i = 1; i < n; ++i) {
        const uint8_t k = kinds[at[i]];
        int32_t j = i - 1;
        for (; j >= 0 && weight(kinds[at[j]]) < weight(k); --j)
            kinds[at[j + 1]] = kinds[at[j]];
        kinds[at[j + 1]] = k;
    }
}

}  // namespace

// The index is the method number from GetChoiceMethod: 0 is the uniform pick, 1 the scored one. A
// new handler needs its place here to match that number.
const D::ChoiceHandler D::kChoiceMethodTable[kChoiceMethods] = {&D::PickAnyCandidate,
                                                                &D::PickScoredCandidate};

// A code without a row takes the group of row 0, which therefore has to exist. The code is
// narrowed to a signed byte first, so 255 is looked up as -1.
int32_t D::GetTargetCodeGroup(int32_t code) {
    const PkbTargetCodeRow* row = PkbTargetCodeTable::Row(static_cast<int8_t>(code));
    return (row != nullptr ? row : PkbTargetCodeTable::Row(0))->group;
}

// Returns the index of the chosen candidate, or -1 when no choice could be started. The handlers
// themselves return 0 when they cannot decide, so a caller sees -1 just for the checks made here.
int32_t D::ChooseCandidateAction(const ChoiceArgs& args) const {
    if (args.frame == nullptr || args.record == nullptr || args.candidates == nullptr ||
        args.candidateCount <= 0) {
        return -1;
    }
    const int32_t method = GetChoiceMethod(args.record->attack.situation);
    if (method < 0 || method >= kChoiceMethods || kChoiceMethodTable[method] == nullptr) {
        return -1;
    }
    return (this->*kChoiceMethodTable[method])(args);
}

// Rebuilds the attacking side's candidates in three stages: choose and order a kind list, let each
// kind's test name a taker, then move the targets and set a finishing code for all eleven slots.
// Returns 0 for unusable arguments and 1 otherwise, even when no kind found a taker.
int32_t D::SelectAttackCandidates(PkbSidePlan* attack, const PkbDecisionRecord* record,
                                  const PkbSnapshot* frame, const PkbTimingRecord (*timings)[11],
                                  const PkbPositions* positions,
                                  const PkbSnapshot* previous) const {
    if (attack == nullptr || record == nullptr || frame == nullptr ||
        (frame->side != 0 && frame->side != 1)) {
        return 0;
    }
    const int32_t S = frame->side;
    // The old candidates go before the tests run, because the tests receive this same plan and can
    // see what earlier kinds have already been given.
    attack->attackCount = 0;
    for (PkbAttackCandidate& c : attack->attack)
        c = {-1, -1, 0};
    KindList list{};
    const int32_t row = GetCandidateListRow(attack->situation);
    // A situation row takes priority even if its list is empty, as rows 0 and 11 are. The zone
    // lists serve for a row outside 0 to 11, and if zone or lane is out of range too, the list
    // stays empty.
    if (row >= 0 && row < 12) {
        list = kAttackLists[row];
    } else if (record->depthZone >= 0 && record->depthZone < 4 && record->lane >= 0 &&
               record->lane < 5) {
        list = kAttackZoneLists[record->depthZone][record->lane];
    }
    // The service is optional. Without it the lists keep their table order and the limit below is
    // 0.
    const auto* tactics =
        dynamic_cast<const PkbTacticsService*>(GetComponent(PkbTacticsService::kId));
    if (list.count >= 2 && tactics != nullptr) {
        int32_t weights[PkbTacticsService::kKindWeights];
        tactics->FillKindWeights(weights, frame->teamOfSide[S]);
        // These arrays hold positions in the list, not kinds. Each group is sorted within its own
        // positions, so the pattern of groups in the table survives and only the members of a
        // group change places.
        int32_t runs[10], wings[10], nr = 0, nw = 0;
        for (int32_t i = 0; i < list.count; ++i) {
            if (PkbTacticsService::IsActionKindBelow8(list.kinds[i])) {
                runs[nr++] = i;
            } else if (PkbTacticsService::IsActionKind13Or14(list.kinds[i])) {
                wings[nw++] = i;
            }
        }
        SortGroup(list.kinds, runs, nr, weights);
        SortGroup(list.kinds, wings, nw, weights);
    }
    // The limit is compared after a candidate has been added, so a limit of 0 still lets one
    // through.
    const int32_t limit =
        tactics != nullptr ? std::max(tactics->GetAttackLimit(frame->teamOfSide[S]), 0) : 0;
    const PkbSidePlan* before = previous != nullptr ? &previous->decision.record.attack : nullptr;
    for (int32_t i = 0; i < list.count && attack->attackCount < 11; ++i) {
        const int32_t g = list.kinds[i];
        int32_t taker = -1;
        const TestArgs args{&taker, attack, nullptr, frame, timings, positions, previous};
        if (RunAttackTest(g, args) == 0) {
            continue;
        }
        // A hold starts at 8 and counts down while the same player keeps the same kind from step
        // to step: 8, 7, 6. A new taker, or one whose kind changed, starts at 8 again.
        int8_t hold = 8;
        if (before != nullptr) {
            const int32_t n = std::clamp<int32_t>(before->attackCount, 0, 11);
            for (int32_t e = 0; e < n; ++e)
                if (before->attack[e].slot == taker) {
                    if (before->attack[e].kind == g) {
                        hold = static_cast<int8_t>(before->attack[e].hold - 1);
                    }
                    // The taker's first entry in the previous plan decides, whether or not its
                    // kind matches.
                    break;
                }
        }
        attack->attack[attack->attackCount++] = {static_cast<int8_t>(g), hold, taker};
        if (attack->attackCount >= limit) {
            break;
        }
    }
    PkbTeam* team = views_.Team(frame->teamOfSide[S]);
    for (int32_t o = 0; o < 11; ++o) {
        const int32_t t = attack->AttackKindOf(o);
        int32_t finish = -1;
        if (t >= 0 && t < 38) {
            float p[3];
            // The move works on a copy of the target in the side's own frame. The same ToFrame
            // call turns it back, and the stored target changes only if the move reports success.
            ToFrame(p, attack->slots[o].target, S);
            const MoveArgs m{p, {S, o}, frame, attack, nullptr, positions, previous};
            if (RunAttackMove(kAttackKinds[t][0], m) != 0) {
                ToFrame(attack->slots[o].target, p, S);
            }
            finish = kAttackKinds[t][1];
        }
        // The codes in the kind table all lie in 0 to 9, so this branch serves the slots without
        // an attacking kind. They take the code from the behaviour row for zone, wing, category
        // and the player's position; with no player or row, -1 is stored as 255.
        if (finish < 0 || finish > 9) {
            const PkbPlayer* player = team != nullptr ? team->GetPlayerBySlot(o) : nullptr;
            const PkbBehaviourTable::Row* b =
                player != nullptr
                    ? PkbBehaviourTable::At(record->depthZone, record->onWing, record->category,
                                            player->GetPositionCode())
                    : nullptr;
            finish = b != nullptr ? b->bytes[5] : -1;
        }
        attack->finishing[o] = static_cast<uint8_t>(finish);
    }
    return 1;
}

// The counterpart for the side without the ball's frame. Its tests and moves get the attack plan
// as read-only input next to their own, whereas the attack's calls get null for the defence. There
// is no weighting, limit or hold here; table order alone decides who is asked first.
int32_t D::SelectDefenceCandidates(PkbSidePlan* defence, const PkbSidePlan* attack,
                                   const PkbDecisionRecord* record, const PkbSnapshot* frame,
                                   const PkbTimingRecord (*timings)[11],
                                   const PkbPositions* positions,
                                   const PkbSnapshot* previous) const {
    if (defence == nullptr || attack == nullptr || record == nullptr || frame == nullptr ||
        (frame->side != 0 && frame->side != 1)) {
        return 0;
    }
    const int32_t side = 1 - frame->side;
    defence->defenceCount = 0;
    for (PkbDefenceCandidate& c : defence->defence)
        c = {-1, 0};
    const int32_t code = defence->situation;
    const int32_t row = code >= 0 && code < 20 ? kDefenceRowOfCode[code] : -1;
    KindList list{};
    // Row 0 or above wins over the zone test even with an empty list. Otherwise the ball's place
    // may give the single kind 0: in zone 1 that holds for lanes 1 to 3, in zone 3 for all five.
    if (row >= 0) {
        list = kDefenceLists[row];
    } else if (record->depthZone >= 0 && record->depthZone < 4 && record->lane >= 0 &&
               record->lane < 5 && kDefenceZoneChallenge[record->depthZone][record->lane]) {
        list = {1, {0}};
    }
    for (int32_t i = 0; i < list.count && defence->defenceCount < 11; ++i) {
        int32_t taker = -1;
        const TestArgs args{&taker, attack, defence, frame, timings, positions, previous};
        if (RunDefenceTest(list.kinds[i], args) != 0) {
            defence->defence[defence->defenceCount++] = {static_cast<int8_t>(list.kinds[i]), taker};
        }
    }
    for (int32_t o = 0; o < 11; ++o) {
        const int32_t t = defence->DefenceKindOf(o);
        // Slots without a defending kind keep the target they came with.
        if (t < 0 || t >= 24) {
            continue;
        }
        float p[3];
        // Converted with the defending side, the opposite of `frame->side`; using the ball's side
        // here would mirror the target.
        ToFrame(p, defence->slots[o].target, side);
        const MoveArgs m{p, {side, o}, frame, attack, defence, positions, previous};
        if (RunDefenceMove(kDefenceMoveOfKind[t], m) != 0) {
            ToFrame(defence->slots[o].target, p, side);
        }
    }
    return 1;
}
