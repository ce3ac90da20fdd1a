#pragma once
// RookieRecord: one rookie candidate as the rookie acquisition shows him (display name, the
// comment ids, the best and worst parameter, the school value, his member record built from the
// master at the candidate's age, the candidate copy, the evaluation kind and how much of him
// scouting has revealed), and the rules that fill it from the season data's candidate table.
// Module of the player management menus; it uses the season data's trial players (the rookie
// candidates), the squad member builder and the texts of file 431.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTable.h"

// The reveal levels (all equal when built; the pages read them one by one).
enum RookieReveal : int32_t {
    kRevealPhoto = 0,
    kRevealBodyA = 1,
    kRevealBodyB = 2,
    kRevealChart = 3,
    kRevealAptitude = 4,
    kRevealStyle = 5,
    kRevealPlot = 6,
    kRevealTrait = 7,
    kRevealComment2 = 8,
    kRevealComment3 = 9,
    kRevealComment4 = 10,
    kRevealLevels = 16,
};

struct RookieRecord {
    uint16_t name[18];
    int32_t position_comment;  // 1..15: the first origin id of the pages
    int32_t special_comment;   // 0..22, 0 none: the second origin id
    int32_t best_param;        // 0..54: comment 2 of the pages
    int32_t worst_param;       // 0..54: comment 3
    int32_t school;            // 0, 1, 2 for the age bytes 0, 18, 22
    SquadMember member;
    TrialEntry candidate;
    int32_t evaluation;  // -1 or 0..15
    int32_t reveal[kRevealLevels];
};
static_assert(sizeof(RookieRecord) == 612);
static_assert(offsetof(RookieRecord, member) == 56);
static_assert(offsetof(RookieRecord, candidate) == 496);

namespace rookie {

constexpr int32_t kMaxCandidates = 10;
constexpr int32_t kScoutSkill = 28;
constexpr int32_t kNoParam = 55;

// The texts of file 431 the records are built from.
struct Texts {
    MessageTable specialNames;      // entry 3
    MessageTable nameCharacters;    // entry 4
    MessageTable positionComments;  // entry 5
    MessageTable specialComments;   // entry 6
};

// Index of the age byte in {0, 18, 22}; 0 for any other.
int32_t SchoolValue(int32_t ageByte);
// 3 for the chosen one, else search counter + week (+ 1 with a scout of skill 28), at most 3.
int32_t RevealLevel(const TrialEntry& candidate, int32_t searchCounter, int32_t week,
                    bool skilledScout);
// The best (highest, first on a tie) and worst (lowest, first) of the position's parameters.
void BestAndWorst(const SquadMember& member, int32_t* best, int32_t* worst);
int32_t PositionComment(const SquadMember& member, int32_t best);
// The special comment: a name match of entry 3, else the first group with true tests gives
// the (year mod count)-th of them; 0 with none.
int32_t SpecialComment(const char16_t* fullName, const SquadMember& member, int32_t school,
                       int32_t year, const Texts& texts);

// The season's candidates with a valid player id into out (10), their count. The search
// counter, week, scout and year come from the live season data.
int32_t BuildRookies(RookieRecord* out, const Texts& texts);
// The member and the candidate copy only (the result list).
int32_t BuildResults(RookieRecord* out);

// True when the candidate was signed by another club or is the club's target.
inline bool IsUnavailable(const RookieRecord& r) {
    return r.candidate.winner != 0 || r.candidate.taken != 0;
}

}  // namespace rookie
