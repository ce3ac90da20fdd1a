/*
 * Chooses one mark by a chain of early returns, so the order of the tests is their priority:
 * status first, then the flag and tiredness marks, and last a table lookup by mood and condition
 * class. A null player goes through the same chain as a zeroed static member.
 */
#include "standard/ui/PlayerMarkIcon.h"

#include <cstdio>

#include "standard/sim/sim_param.h"
#include "standard/sim/sim_types.h"

namespace {

constexpr int32_t kOutMark = 9;
constexpr int32_t kLesserMark = 8;
constexpr int32_t kPeakMark = 5;
constexpr int32_t kSlumpMark = 6;
constexpr int32_t kTiredMark = 7;

// By condition class 0..4, for a neutral, a bad (1, 2) and a good (3, 4) mood.
constexpr int32_t kNeutralMarks[5] = {2, 4, 3, 1, 0};
constexpr int32_t kBadMoodMarks[5] = {13, 15, 14, 1, 0};
// Differs from the neutral row at classes 0, 3 and 4 only; the bad-mood row differs at 0, 1 and 2.
// Class 3 thus gives 11 in mood 3, but 1 in mood 2 or 0.
constexpr int32_t kGoodMoodMarks[5] = {12, 4, 3, 11, 10};

}  // namespace

int32_t PlayerMarkIcon(const SquadMember* player, int32_t, int32_t ignoreFlags,
                       int32_t checkLineup) {
    static const SquadMember kNone{};
    static bool lineupLogged = false;
    const SquadMember& m = player != nullptr ? *player : kNone;
    if (checkLineup != 0 && !lineupLogged) {
        lineupLogged = true;
        std::fprintf(stderr, "player mark: members carry no line-up word; its check is skipped\n");
    }
    if (m.status == 2) {
        return kOutMark;
    }
    if (m.status == 1) {
        return kLesserMark;
    }
    // The status marks above are returned even when ignoreFlags is set.
    if (ignoreFlags == 0) {
        if (sim_flags_bit18(m.flags)) {
            return kPeakMark;
        }
        if (sim_flags_bit27(m.flags)) {
            return kSlumpMark;
        }
        if (sim_member_is_tired(m)) {
            return kTiredMark;
        }
    }
    const int32_t mood = m.mood;
    const int32_t* marks = mood == 1 || mood == 2   ? kBadMoodMarks
                           : mood == 3 || mood == 4 ? kGoodMoodMarks
                                                    : kNeutralMarks;
    const int grade = sim_member_condition_class(m);
    // The range test guards the five-entry tables; a class outside 0..4 gives 2 in any mood.
    return grade >= 0 && grade < 5 ? marks[grade] : 2;
}
