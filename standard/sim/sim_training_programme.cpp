/*
 * Runs the own squad's three special training places and its study place from start to completion.
 * Starting fills a place and notes the player's ratings in a result record,
 * sim_special_training_step adds points while steps remain, and completion applies the outcome,
 * fills the result and clears the place. The combination tests look at who trains together;
 * sim_training_combination_refresh stores one winner and gives its players a tier that raises
 * their points. Clearing a place redoes that choice, as does starting a training programme.
 * Combination draws come from random stream 1, so extra or reordered tests shift its later values.
 */
#include "standard/sim/sim_training_programme.h"

#include <algorithm>
#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_award_comment.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training.h"

namespace {

constexpr int kCombinationTable = 66;
// Must be set for a study to take effect; sim_study_complete clears it afterwards.
constexpr uint32_t kGradeUp = 1u << 20;
// Gives a study an even chance of the larger gain and is used up by the draw, whatever comes out.
constexpr uint32_t kBoostChance = 1u << 30;

SquadRecord& ownSquad() {
    return sim_state().own.squad;
}

// The count must be above 0, since it is the divisor. A count of 1 still takes a value from the
// stream.
int draw1(int count) {
    return static_cast<int>((RandomStreams::Next(1) & 0xffffu) % static_cast<uint32_t>(count));
}

// The programme row starts with two little-endian words, the kind and the index; the index, not
// the programme number, selects the weights and the specialty bonuses.
int programmeKind(int programme) {
    return LeI32(sim_table57_row(programme));
}

int programmeIndex(int programme) {
    return LeI32(sim_table57_row(programme) + 4);
}

int ownSlot(int player_id) {
    return sim_squad_slot_of_player(ownSquad(), player_id);
}

// Null for an empty place and for a player who is no longer in the own squad, so callers can treat
// both alike.
SquadMember* slotMember(const SpecialTrainingSlot& s) {
    return sim_is_valid_player_id(s.player_id) ? sim_own_member_ptr(s.player_id) : nullptr;
}

// A place that takes part in combinations: a valid player in a training programme.
bool inTraining(int slot) {
    const SpecialTrainingSlot& s = sim_special_training_slot(slot);
    const int kind = programmeKind(s.programme);
    return sim_is_valid_player_id(s.player_id) && s.programme != 0 && (kind == 1 || kind == 3) &&
           sim_own_member_ptr(s.player_id) != nullptr;
}

// Reads the player without testing the place, so callers check inTraining first.
const SquadMember& memberOf(int slot) {
    return sim_squad_member_by_player(ownSquad(), sim_special_training_slot(slot).player_id);
}

// By rating, the parameter number means one of the six ratings worked out from the member;
// otherwise it is a plain parameter. The same number thus means different things in the two modes.
int valueOf(int slot, int param, bool by_rating) {
    const SquadMember& m = memberOf(slot);
    if (by_rating) {
        uint8_t r[6];
        sim_member_ratings(r, m, &ownSquad());
        return r[sim_clamped_index(param, 6)];
    }
    return m.params[sim_clamped_index(param, kSimParams)];
}

struct Pair {
    int a;
    int b;
};

// Ordered pairs of different places in the same training programme, in slot order.
int samePairs(Pair* out) {
    // Three players in one programme give six pairs and two players give two, so arrays of six are
    // enough. Both orders are listed because the tests treat the two sides differently.
    int n = 0;
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            if (a != b && inTraining(a) && inTraining(b) &&
                sim_special_training_slot(a).programme == sim_special_training_slot(b).programme) {
                out[n++] = {a, b};
            }
        }
    }
    return n;
}

int playerOf(int slot) {
    return sim_special_training_slot(slot).player_id;
}

// The "one from each side" tests: the members and partners of the qualifying pairs, each side
// drawn on its own.
template <typename Test>
bool pairDraw(SimCombinationIds& out, Test test) {
    Pair pairs[6];
    const int n = samePairs(pairs);
    int members[6];
    int partners[6];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (test(memberOf(pairs[i].a), memberOf(pairs[i].b))) {
            members[k] = playerOf(pairs[i].a);
            partners[k] = playerOf(pairs[i].b);
            ++k;
        }
    }
    if (k == 0) {
        return false;
    }
    // The two ids may come from different pairs. The test must therefore keep the sides apart, as
    // an age below 22 against 22 or more does; otherwise one player could be drawn for both.
    out.ids[0] = members[draw1(k)];
    out.ids[1] = partners[draw1(k)];
    return true;
}

template <typename Test>
bool allThree(SimCombinationIds& out, Test test) {
    // All three places must be in training, though not in the same programme. The ids are written
    // after the last test passes, so a failure leaves them cleared.
    for (int s = 0; s < 3; ++s) {
        if (!inTraining(s) || !test(memberOf(s))) {
            return false;
        }
    }
    for (int s = 0; s < 3; ++s) {
        out.ids[s] = playerOf(s);
    }
    return true;
}

int homeWord(const SquadMember& m) {
    return LeI32(sim_player_master(m.player_id)->reserved8 + 4);
}

int playerType(const SquadMember& m) {
    return sim_player_extension(sim_player_master(m.player_id))->player_kind;
}

// One player of type `one` and two of type `two` among the three places.
bool typeMix(SimCombinationIds& out, int one, int two) {
    int single = 0;
    int pair[2] = {};
    int ones = 0;
    int twos = 0;
    for (int s = 0; s < 3; ++s) {
        if (!inTraining(s)) {
            return false;
        }
        const int t = playerType(memberOf(s));
        if (t == one) {
            single = playerOf(s);
            ++ones;
        } else if (t == two) {
            // A third match is counted but not stored, which protects the array and still makes
            // the test below fail.
            if (twos < 2) {
                pair[twos] = playerOf(s);
            }
            ++twos;
        }
    }
    if (ones != 1 || twos != 2) {
        return false;
    }
    // The single player comes first, then the two others in slot order.
    out.ids[0] = single;
    out.ids[1] = pair[0];
    out.ids[2] = pair[1];
    return true;
}

// Mentor parameters of combinations 1..21: {programme, parameter, by rating}.
struct MentorRule {
    int programme;
    int param;
    bool by_rating;
};
// The table is indexed by combination number, so entries 0 and 17 are fillers; combination 17 has
// its own test. Programmes 1 to 4 appear twice, first by parameter and again by rating in 18 to
// 21.
constexpr MentorRule kMentor[22] = {
    {0, 0, false},   {1, 5, false},   {2, 3, false},  {3, 19, false}, {4, 1, false},
    {5, 12, false},  {6, 10, false},  {7, 22, false}, {8, 0, false},  {9, 9, false},
    {10, 24, false}, {11, 20, false}, {12, 8, false}, {13, 2, false}, {14, 15, false},
    {15, 0, true},   {16, 0, true},   {0, 0, false},  {1, 2, true},   {2, 3, true},
    {3, 4, true},    {4, 5, true}};

uint8_t* stepCounters() {
    return sim_state().own.step_counters;
}

// The kind goes to offset 0, the player to 8 and the third argument to 12; the word at offset 4
// stays 0.
void postReport(int kind, int player_id, int word3) {
    uint8_t r[44] = {};
    const int32_t k = kind;
    std::memcpy(r, &k, 4);
    std::memcpy(r + 8, &player_id, 4);
    std::memcpy(r + 12, &word3, 4);
    sim_report_post(r);
}

// Needed whenever params are set directly: points left at an old level would let
// sim_member_values_normalise move the new value away again.
void thresholdsOfValues(SquadMember& m) {
    for (int j = 0; j < kSimParams; ++j) {
        m.param_values[j] = sim_param_table63(m.params[j]);
    }
}

// Whether parameter j takes part outside the squad's training (no starter test).
bool takesPart(const SquadMember& m, int j) {
    // Follows sim_param_trainable, except that an aptitude counts for substitutes too and for
    // positions other than the one being played.
    if (sim_is_extra_param(j)) {
        return j == sim_extra_param(sim_active_tactic(ownSquad()).formation_id);
    }
    if (sim_is_aptitude_param(j)) {
        return m.params[j] > 39;
    }
    return true;
}

// Each row lists the parameters raised by one study counter, in counter order. 55 fills unused
// places and is skipped by the reader.
constexpr int kStudyGroups[9][6] = {
    {15, 16, 17, 18, 21, 4},  {13, 23, 55, 55, 55, 55}, {11, 4, 55, 55, 55, 55},
    {14, 22, 55, 55, 55, 55}, {12, 24, 55, 55, 55, 55}, {5, 0, 55, 55, 55, 55},
    {19, 3, 8, 55, 55, 55},   {1, 7, 55, 55, 55, 55},   {2, 6, 20, 55, 55, 55}};

}  // namespace

bool sim_manager_has_specialty(int specialty) {
    int32_t s[8];
    sim_manager_specialties(sim_manager_master(ownSquad().manager.staff_id), s);
    return std::find(s, s + 8, specialty) != s + 8;
}

// Excludes kinds 2 and 4 and accepts anything else, so it is wider than inTraining, which takes
// kinds 1 and 3 only.
bool sim_programme_is_training(int programme) {
    const int kind = programmeKind(programme);
    return kind != 2 && kind != 4;
}

int sim_special_training_duration(int programme) {
    const int base = sim_table57_row(programme)[12];
    const int index = programmeIndex(programme);
    // The normal length is twice the base, and the specialties add up where their index ranges
    // overlap. With base 3, index 9 and specialties 14 and 15 it goes 6, 3, 1, the half being cut
    // off.
    int d = 2 * base;
    if (sim_manager_has_specialty(13) && index >= 1 && index <= 4) {
        d = base;
    }
    if (sim_manager_has_specialty(14) && index >= 3 && index <= 10) {
        d /= 2;
    }
    if (sim_manager_has_specialty(15) && index >= 9 && index <= 12) {
        d /= 2;
    }
    if (sim_manager_has_specialty(16) && index == 13) {
        d /= 2;
    }
    return d;
}

// Nothing changes for an invalid player, programme 0, a place in use or a player outside the own
// squad. The slot number is clamped instead of refused.
void sim_special_training_start(int slot, int player_id, int programme) {
    slot = sim_clamped_index(slot, 3);
    if (!sim_is_valid_player_id(player_id) || programme == 0 ||
        sim_special_training_slot_used(slot)) {
        return;
    }
    const SquadMember* m = sim_own_member_ptr(player_id);
    if (m == nullptr) {
        return;
    }
    SpecialTrainingSlot& s = sim_special_training_slot(slot);
    s.player_id = player_id;
    s.programme = programme;
    // The count is kept in a byte, so longer programmes are cut to 255 steps.
    s.steps_left = static_cast<uint8_t>(std::min(sim_special_training_duration(programme), 255));
    SpecialTrainingResult& r = sim_state().own.special_training[slot];
    // Wipes the previous result of this place, then notes the ratings before training begins.
    std::memset(&r, 0, sizeof r);
    r.player_id = player_id;
    sim_member_ratings(r.ratings, *m, &ownSquad());
    const int kind = programmeKind(programme);
    // The refresh must follow the filling of the place, as it reads the places. The mark is set if
    // any combination holds now, even one that does not name this player.
    if ((kind == 1 || kind == 3) && sim_training_combination_refresh()) {
        sim_member_mark_byte_set(ownSlot(player_id), 4, 4);
    }
}

// There is one study place, so the place argument is ignored and a second study is refused while
// the first runs.
void sim_study_start(int, int player_id, int destination) {
    if (!sim_is_valid_player_id(player_id) || destination == 0 || sim_study_slot_used(0)) {
        return;
    }
    const SquadMember* m = sim_own_member_ptr(player_id);
    if (m == nullptr) {
        return;
    }
    StudySlot& s = sim_study_slot(0);
    s.player_id = player_id;
    s.destination = destination;
    // Word 1 of the destination row is doubled and then cut to fit a byte: 5 gives 10 steps.
    s.steps_left = static_cast<uint8_t>(std::min(2 * LeI32(sim_table64_row(destination) + 4), 255));
    StudyResult& r = sim_state().own.study;
    r.player_id = player_id;
    sim_member_ratings(r.ratings, *m, &ownSquad());
}

int sim_combination_priority(int combination) {
    return sim_master_row(kCombinationTable, sim_clamped_index(combination, kSimCombinations),
                          4)[0];
}

int sim_combination_tier(int combination) {
    return sim_master_row(kCombinationTable, sim_clamped_index(combination, kSimCombinations),
                          4)[1];
}

// Looks for pairs in the given programme where the partner is clearly better than the member.
// Returns the number of such pairs, not just yes or no, and leaves the ids alone when there are
// none.
int sim_combination_mentor_test(SimCombinationIds& out, int programme, int param,
                                bool member_by_rating, bool partner_by_rating) {
    Pair pairs[6];
    const int n = samePairs(pairs);
    Pair found[6];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (sim_special_training_slot(pairs[i].a).programme != programme) {
            continue;
        }
        const int member = valueOf(pairs[i].a, param, member_by_rating);
        const int partner = valueOf(pairs[i].b, param, partner_by_rating);
        // A member at 50 needs a partner of 76 or more, as 75 is not above 75. For a member at 40
        // the product is 60, but the floor of 70 still applies.
        if (static_cast<int>(static_cast<float>(member) * 1.5f) < partner && partner >= 70) {
            found[k++] = pairs[i];
        }
    }
    if (k > 0) {
        // A single match takes no draw, unlike pairDraw, so the stream moves only when there is a
        // real choice.
        const Pair& p = found[k == 1 ? 0 : draw1(k)];
        out.ids[0] = playerOf(p.a);
        out.ids[1] = playerOf(p.b);
    }
    return k;
}

// The ids are cleared first and written only when the test succeeds. Combination 0 and unknown
// numbers never hold, which lets 0 stand for none.
bool sim_combination_test(int c, SimCombinationIds& out) {
    out = {};
    if (c >= 1 && c <= 21 && c != 17) {
        const MentorRule& r = kMentor[c];
        return sim_combination_mentor_test(out, r.programme, r.param, r.by_rating, r.by_rating) > 0;
    }
    switch (c) {
        case 17: {
            // The partner must be the player picked from the lineup order. The ids are then drawn
            // among those who share a programme with him.
            const int pick = sim_lineup_order_pick_player(ownSquad(), 0, false);
            Pair pairs[6];
            const int n = samePairs(pairs);
            int members[6];
            int k = 0;
            for (int i = 0; i < n; ++i) {
                if (sim_is_valid_player_id(pick) && playerOf(pairs[i].b) == pick) {
                    members[k++] = playerOf(pairs[i].a);
                }
            }
            if (k == 0) {
                return false;
            }
            out.ids[0] = members[draw1(k)];
            out.ids[1] = pick;
            return true;
        }
        case 22:
            return pairDraw(out, [](const SquadMember& a, const SquadMember& b) {
                return !sim_member_has_full_traits(a) && sim_member_has_full_traits(b);
            });
        case 23:
            return pairDraw(out, [](const SquadMember& a, const SquadMember& b) {
                return a.age < 22 && b.age >= 22 && b.exp_grade > a.exp_grade + 4;
            });
        case 24: {
            Pair pairs[6];
            const int n = samePairs(pairs);
            int young[6];
            int veteran = 0;
            int k = 0;
            for (int i = 0; i < n; ++i) {
                const SquadMember& a = memberOf(pairs[i].a);
                const SquadMember& b = memberOf(pairs[i].b);
                if (a.age < 22 && (a.flags & (1u << 21)) != 0 && b.age >= 32 &&
                    (b.flags & (1u << 21)) != 0) {
                    young[k++] = a.player_id;
                    veteran = b.player_id;
                }
            }
            // The ages exclude each other, so two players give at most one qualifying pair; a
            // count of 2 therefore needs all three places in one programme.
            if (k != 2) {
                return false;
            }
            out.ids[0] = young[0];
            out.ids[1] = young[1];
            out.ids[2] = veteran;
            return true;
        }
        case 25:
            return allThree(out, [](const SquadMember& m) { return m.mood == 4; });
        case 26:
            return allThree(out,
                            [](const SquadMember& m) { return sim_member_has_full_traits(m); });
        case 27: {
            // The first place sets the age that the others must share. If it is not in training
            // there is no member to read, and allThree refuses anyway.
            const int age = inTraining(0) ? memberOf(0).age : -1;
            return allThree(out, [age](const SquadMember& m) { return m.age == age; });
        }
        case 28: {
            // A home word of 0 is unknown ground for the comparison and never matches, so three
            // players with 0 do not form this combination.
            const int home = inTraining(0) ? homeWord(memberOf(0)) : 0;
            return home != 0 && allThree(out, [home](const SquadMember& m) {
                       return sim_player_master(m.player_id)->country_id == 1 &&
                              homeWord(m) == home;
                   });
        }
        case 29: {
            // Country 1 is excluded, and it also stands in for an empty first place, so both cases
            // end without a match.
            const int country = inTraining(0) ? sim_player_master(playerOf(0))->country_id : 1;
            return country != 1 && allThree(out, [country](const SquadMember& m) {
                       return sim_player_master(m.player_id)->country_id == country;
                   });
        }
        case 30:
            return allThree(out, [](const SquadMember& m) { return (m.flags & (1u << 5)) != 0; });
        case 31:
            return allThree(out, [](const SquadMember& m) { return (m.flags & (1u << 25)) != 0; });
        case 32:
            return typeMix(out, 4, 1);
        case 33:
            return typeMix(out, 2, 0);
        case 34:
            return allThree(out, [](const SquadMember& m) { return playerType(m) == 3; });
        default:
            return false;
    }
}

// Collects the combinations that hold with the highest priority, draws one of them and hands out
// its tier. Returns 0, with all tiers cleared, when none holds.
int sim_training_combination_evaluate() {
    SimCombinationIds ids[kSimCombinations];
    int holding[kSimCombinations];
    int n = 0;
    int best = -1;
    for (int c = 0; c < kSimCombinations; ++c) {
        // A test may draw from the stream even if its combination then loses on priority, so the
        // loop order is part of the outcome.
        if (!sim_combination_test(c, ids[c])) {
            continue;
        }
        const int p = sim_combination_priority(c);
        // A higher priority empties the list. Priorities 2, 5 and 5 leave the last two, and one of
        // them is drawn. Starting from -1 lets priority 0 count.
        if (p > best) {
            best = p;
            n = 0;
        }
        if (p == best) {
            holding[n++] = c;
        }
    }
    // The old tiers must go even when nothing holds now, or sim_special_training_step would keep
    // paying their bonus.
    for (int s = 0; s < 3; ++s) {
        sim_special_training_slot(s).tier = 0;
    }
    if (n == 0) {
        return 0;
    }
    const int chosen = holding[draw1(n)];
    for (int s = 0; s < 3; ++s) {
        SpecialTrainingSlot& slot = sim_special_training_slot(s);
        // Empty places are passed over before the ids are compared, since a combination of two
        // players leaves its third id cleared.
        if (!sim_is_valid_player_id(slot.player_id)) {
            continue;
        }
        for (int32_t id : ids[chosen].ids) {
            if (id == slot.player_id) {
                slot.tier = sim_combination_tier(chosen);
            }
        }
    }
    return chosen;
}

// Stores 0 as well, which removes an earlier combination. Ties are drawn afresh, so calling this
// again can change the choice although no place has changed.
bool sim_training_combination_refresh() {
    const int id = sim_training_combination_evaluate();
    sim_state().own.training.combination_id = id;
    return id != 0;
}

TrainingComboRecord sim_training_combo_record() {
    const TrainingRecord& t = sim_state().own.training;
    TrainingComboRecord r{};
    for (int s = 0; s < 3; ++s) {
        r.entries[s] = t.special[s];
    }
    r.type = t.combination_id;
    return r;
}

void sim_special_training_slot_clear(int slot) {
    std::memset(&sim_special_training_slot(slot), 0, sizeof(SpecialTrainingSlot));
    // Comes after the clearing so that the departed player no longer counts.
    sim_training_combination_refresh();
}

// Adds one step of points to each occupied place. It reads steps_left but does not count it down.
void sim_special_training_step() {
    SquadRecord& squad = ownSquad();
    const int combination = sim_state().own.training.combination_id;
    for (int s = 0; s < 3; ++s) {
        SpecialTrainingSlot& slot = sim_special_training_slot(s);
        SquadMember* m = slotMember(slot);
        if (m == nullptr || slot.steps_left == 0 || !sim_member_is_available(*m)) {
            continue;
        }
        const int member_slot = ownSlot(slot.player_id);
        const uint8_t* gain = sim_weights59(programmeIndex(slot.programme));
        const bool boosted = (slot.programme == 14 && sim_manager_has_specialty(30)) ||
                             (slot.programme == 15 && sim_manager_has_specialty(31)) ||
                             (slot.programme == 16 && sim_manager_has_specialty(32));
        const float x = boosted ? 1.5f : 1.0f;
        // The bonus needs both a stored combination and a tier on this very place: tier 3 adds 12
        // to each trainable parameter, even one whose own gain is 0.
        const int bonus = combination != 0 && slot.tier >= 1 && slot.tier <= 3 ? 4 * slot.tier : 0;
        SpecialTrainingResult& r = sim_state().own.special_training[s];
        for (int j = 0; j < kSimParams; ++j) {
            if (!sim_param_trainable(squad, member_slot, j)) {
                continue;
            }
            // A gain of 10 with tier 3 and a boosting specialty gives (10 + 12) * 1.5 = 33.
            // points_total counts the full amount even when the parameter's points are capped at
            // 65535.
            const int e = static_cast<int>(static_cast<float>(gain[j] + bonus) * x);
            r.points_total += e;
            m->param_values[j] = std::min(m->param_values[j] + e, 65535);
        }
        if (slot.programme != 30) {
            sim_member_fatigue_add(*m, 4);
        }
    }
}

// Applies the programme's outcome in an order that matters: position or style first, then
// thresholds, experience, report and result. The place is cleared last because all of these read
// it.
void sim_special_training_complete(int s) {
    SpecialTrainingSlot& slot = sim_special_training_slot(s);
    SquadMember* m = slotMember(slot);
    if (m == nullptr) {
        sim_special_training_slot_clear(s);
        return;
    }
    const int member_slot = ownSlot(slot.player_id);
    const int kind = programmeKind(slot.programme);
    const int index = programmeIndex(slot.programme);
    const int old_line = sim_position_line(m->natural_position);
    // Taken before the natural position changes, since the comparison below needs the old group.
    const int old_group = sim_position_group(m->natural_position);
    if (kind == 4) {
        sim_member_fatigue_add(*m, sim_manager_has_specialty(40) ? -24 : -12);
    }
    if (kind == 2 && slot.programme >= 17 && slot.programme <= 29) {
        // Programmes 17 to 29 stand for positions 0 to 12, so programme 20 teaches position 3.
        const int position = slot.programme - 17;
        m->natural_position = position;
        const int apt = sim_position_aptitude_param(position);
        if (old_group == sim_position_group(position)) {
            m->params[apt] = static_cast<uint8_t>(std::min(m->params[apt] + 5, 100));
        } else {
            // 40 is the lowest aptitude that sim_param_trainable accepts, so the new position can
            // be trained from now on.
            m->params[apt] = 40;
            sim_member_event_bit_set(member_slot, 78);
        }
    }
    int32_t before[5] = {};
    int32_t after[5] = {};
    int style = 0;
    if (kind == 1 && index >= 1 && index <= 13) {
        // Styles 1 to 13 are matched by specialties 17 to 29, in the same order.
        const int bonus = sim_manager_has_specialty(16 + index) ? 20 : 0;
        style = sim_member_learn_style(*m, before, after, index, bonus);
    }
    // Puts the points on the threshold of the present value, which the changed aptitude needs;
    // progress towards the next value is not carried over.
    thresholdsOfValues(*m);
    const uint16_t exp_before = m->exp_points;
    int exp_added = 0;
    if (kind != 2 && kind != 4) {
        float x = sim_member_growth_factor(*m);
        int32_t kinds[8];
        sim_manager_specialties(sim_manager_master(ownSquad().manager.staff_id), kinds);
        const int age_class = sim_age_class(m->age);
        for (int32_t k : kinds) {
            // Specialties 7 to 10 reward the player's line and 11 and 12 his age class. Each match
            // adds 0.5, so a growth factor of 1.0 with two matches gives 2.0 * 400 = 800
            // experience.
            if ((k == 7 && old_line == 3) || (k == 8 && old_line == 2) ||
                (k == 9 && old_line == 1) || (k == 10 && old_line == 0) ||
                (k == 11 && age_class == 0) || (k == 12 && age_class == 1)) {
                x += 0.5f;
            }
        }
        exp_added = sim_member_add_experience(*m, static_cast<int>(x * 400.0f), false);
        // The place is still filled here, so the combination id and tier copied to the result
        // below come from this new choice.
        sim_training_combination_refresh();
        sim_member_mark_byte_set(member_slot, 5, 4);
        sim_member_event_bit_set(member_slot, 95);
    }
    postReport(5, slot.player_id, slot.programme);
    SpecialTrainingResult& r = sim_state().own.special_training[s];
    // The result is written only if its record still belongs to the same player.
    if (r.player_id == slot.player_id) {
        r.exp_before = exp_before;
        r.exp_added = static_cast<uint16_t>(std::max(exp_added, 0));
        r.style_result = style;
        std::memcpy(r.styles_before, before, sizeof before);
        std::memcpy(r.styles_after, after, sizeof after);
        r.combination_id = slot.tier != 0 ? sim_state().own.training.combination_id : 0;
        r.programme = slot.programme;
        sim_member_event_bit_set(member_slot, 36);
    }
    sim_special_training_slot_clear(s);
}

void sim_study_complete() {
    StudySlot& study = sim_study_slot(0);
    SquadMember* m =
        sim_is_valid_player_id(study.player_id) ? sim_own_member_ptr(study.player_id) : nullptr;
    // Without the grade flag, or with a player who has gone or is unavailable, the study ends and
    // brings nothing.
    if (m == nullptr || (m->flags & kGradeUp) == 0 || !sim_member_is_available(*m)) {
        sim_study_slot_clear(0);
        return;
    }
    const int slot = ownSlot(study.player_id);
    const int grade = std::min(m->exp_grade + 1, 15);
    const uint8_t* dest = sim_weights61(study.destination);
    const uint8_t* group = sim_weights62(sim_position_group(m->natural_position));
    bool boosted = false;
    if ((m->flags & kBoostChance) != 0) {
        boosted = RandomStreams::Next(5) % 100 < 50;
        // Cleared after the draw whether it succeeded or not, so the chance comes once.
        m->flags &= ~kBoostChance;
    }
    // Divides the rise of the current values, so a boosted study doubles it; the base values get
    // the full amount either way.
    const int divisor = boosted ? 2 : 4;
    const uint8_t* counters = sim_own_member_stats(slot) + 94;
    for (int g = 0; g < 9; ++g) {
        // A counter must have reached 20 for its group to gain. These parameters rise here and
        // again in the loop over all parameters below.
        if (counters[g] <= 19) {
            continue;
        }
        for (int p : kStudyGroups[g]) {
            if (p == 55) {
                continue;
            }
            // The cap is tested with the group bonus, so the sum is kept in int and capped.
            const int raised =
                m->base_params[p] + group[p] > 100 ? 100 : m->base_params[p] + dest[p];
            m->base_params[p] = static_cast<uint8_t>(std::min(raised, 100));
            // The base was raised first because it is the ceiling for the current value.
            m->params[p] = static_cast<uint8_t>(
                std::min<int>(m->base_params[p], m->params[p] + group[p] / divisor));
        }
    }
    for (int j = 0; j < kSimParams; ++j) {
        // A base of 70 with a destination weight of 6 becomes 76, while a current value of 68
        // gains 6 / 4 = 1. Parameters that do not take part get the base rise only.
        m->base_params[j] = static_cast<uint8_t>(std::min(m->base_params[j] + dest[j], 100));
        if (takesPart(*m, j)) {
            m->params[j] = static_cast<uint8_t>(
                std::min<int>(m->base_params[j], m->params[j] + dest[j] / divisor));
        }
    }
    thresholdsOfValues(*m);
    // Must run before exp_grade is written, as it compares with the old grade. A player already at
    // 15 has no level-up.
    if (grade > m->exp_grade) {
        sim_career_level_up(slot);
    }
    m->exp_grade = static_cast<uint8_t>(grade);
    m->flags &= ~kGradeUp;
    // At the top grade the experience points are set to the value of grade 14.
    if (grade == 15) {
        m->exp_points = sim_exp_grade_value(14);
    }
    sim_member_mark_byte_set(slot, 2, 4);
    StudyResult& r = sim_state().own.study;
    if (r.player_id == study.player_id) {
        sim_member_event_bit_set(slot, 37);
        sim_personal(slot).season_marks |= 0x40u;
        r.destination = study.destination;
        r.boosted = boosted ? 1 : 0;
        // Stops at 255 so that the byte does not wrap to 0.
        uint8_t& count = sim_own_member_stats(slot)[91];
        count = static_cast<uint8_t>(std::min(count + 1, 255));
    }
    stepCounters()[22] = 1;
    sim_study_slot_clear(0);
}

// Works on the state it is given, not on sim_state(). It checks ranges only and does not evaluate
// the combination again, so it takes no draws and the stored choice survives.
int sim_special_training_validate(SeasonState& s) {
    TrainingRecord& t = s.own.training;
    int changed = 0;
    for (SpecialTrainingSlot& slot : t.special) {
        changed += sim_clamp_field(slot.player_id, 0, 0x10000);
        changed += sim_clamp_field(slot.programme, 0, kSimProgrammeTypes);
        changed += sim_clamp_field(slot.tier, 0, 4);
    }
    changed += sim_clamp_field(t.combination_id, 0, kSimCombinations);
    changed += sim_clamp_field(t.study.player_id, 0, 0x10000);
    changed += sim_clamp_field(t.study.destination, 0, 0x10000);
    return changed;
}
