/*
 * Decides the squad's season distinctions, forms groups of discontented players, and pays out
 * competition experience and milestones. At the season update a title passes from its holder to
 * the best challenger on two seasons of figures, and the later titles build on the earlier ones.
 * Titles live as bits in the personal records, while the figures come from a ring of season
 * history records. The other entry points stand apart and share the squad slots and the own club's
 * state.
 */
#include "standard/sim/sim_distinction.h"

#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

// Personal record fields.
constexpr int kDistinctions = 52;
// Bits are added but not removed here, so losing and regaining a distinction raises its events
// just once.
constexpr int kDistinctionsEver = 56;
constexpr int kDistinctionYears = 60;  // int32 per distinction 2, 4, 8, 16, 32
constexpr int kSeasonEntries = 84;     // in the history record
constexpr int kResultBytes = 808;      // result and round byte per competition id
constexpr int kNewDistinctionEvent = 77;

const SquadMember& member(int slot) {
    return sim_state().own.squad.members[slot];
}

bool filled(int slot) {
    return sim_is_valid_player_id(member(slot).player_id);
}

uint32_t word(int slot, int offset) {
    uint32_t v;
    std::memcpy(&v, sim_personal_record(slot) + offset, 4);
    return v;
}

void setWord(int slot, int offset, uint32_t v) {
    std::memcpy(sim_personal_record(slot) + offset, &v, 4);
}

int yearIndexOf(uint32_t bit) {
    return __builtin_ctz(bit) - 1;  // bit 2 -> 0 .. bit 32 -> 4
}

void take(int slot, uint32_t bit) {
    setWord(slot, kDistinctions, word(slot, kDistinctions) & ~bit);
    if (bit >= 2 && bit <= 32) {
        setWord(slot, kDistinctionYears + 4 * yearIndexOf(bit), 0);
    }
}

// The year words cover bits 2 to 32, so with_year must be false for 64: its index 5 would lie past
// the five words. The events are raised the first time the record gets the bit.
void give(int slot, uint32_t bit, int event, bool with_year) {
    setWord(slot, kDistinctions, word(slot, kDistinctions) | bit);
    if (with_year) {
        setWord(slot, kDistinctionYears + 4 * yearIndexOf(bit),
                static_cast<uint32_t>(sim_year_index()));
    }
    const uint32_t ever = word(slot, kDistinctionsEver);
    if ((ever & bit) == 0) {
        setWord(slot, kDistinctionsEver, ever | bit);
        sim_member_event_bit_set(slot, event);
        sim_member_event_bit_set(slot, kNewDistinctionEvent);
    }
}

// One slot's figures of this season (c) and the last (p).
struct Figures {
    const uint8_t* c = nullptr;
    const uint8_t* p = nullptr;
    // Without a slot both pointers are null and the figures read 0, so a vacant title can be
    // compared like a held one.
    int sum(int b) const { return c != nullptr ? c[b] + p[b] : 0; }
    int now(int b) const { return c != nullptr ? c[b] : 0; }
    int last(int b) const { return c != nullptr ? p[b] : 0; }
    int mean() const { return sum(8) / 2; }
};

Figures figuresOf(int slot) {
    // sim_season_entry answers a bad slot with slot 0, so a missing holder must be caught here or
    // he would borrow that player's figures.
    if (slot < 0) {
        return {};
    }
    return {sim_season_entry(slot, 0), sim_season_entry(slot, 1)};
}

float ratio(int x, int y) {
    return y != 0 ? static_cast<float>(x) / static_cast<float>(y) : 0.0f;
}

// Goals conceded per game of the current season.
float concededRatio() {
    const uint8_t* h = sim_current_history_record();
    return ratio(h[8], h[0] + h[1]);
}

int lineOf(int slot) {
    return sim_position_line(member(slot).position);
}

bool candidate(int slot, int holder) {
    if (!filled(slot) || slot == holder || sim_own_member_stats(slot)[6] == 0) {
        return false;
    }
    // Over both seasons 56 of 68 is 0.82 and passes; the mean must be at least 60. A zero divisor
    // gives ratio 0 and fails.
    const Figures f = figuresOf(slot);
    return ratio(f.sum(5), f.sum(4)) >= 0.8f && f.mean() > 59;
}

bool betterMean(const Figures& f, const Figures& h) {
    // The two-season mean must beat both of the holder's seasons, not just his mean.
    return f.mean() > h.now(8) && f.mean() > h.last(8);
}

int midfieldK(const Figures& f) {
    return f.sum(16) + f.sum(18);
}

// The candidate test and score of distinctions 2, 4, 8 and 16 (false: not a candidate).
bool scoreFor(uint32_t bit, int slot, const Figures& h, bool conceded_low, int* score) {
    const Figures f = figuresOf(slot);
    const int m = f.mean();
    switch (bit) {
        case 2:
            // Needs at least 10 of byte 6 in both seasons and more than the holder, alone or with
            // byte 7 added. Sums of 23 and 5 with mean 65 score 2300 + 400 + 650 - 600 = 2750.
            // Candidates have a mean of 60 or more, so the part from the mean is never negative.
            if (f.now(6) > 9 && f.last(6) > 9 &&
                (f.sum(6) > h.sum(6) || f.sum(6) + f.sum(7) > h.sum(6) + h.sum(7))) {
                *score = f.sum(6) * 100 + f.sum(7) * 80 + m * 10 - 600;
                return true;
            }
            return false;
        case 4:
            if (f.now(7) > 7 && f.last(7) > 7 && (f.sum(7) > h.sum(7) || betterMean(f, h))) {
                *score = f.sum(7) * 100 + f.sum(6) * 20 + m * 10 - 600;
                return true;
            }
            return false;
        case 8: {
            const int k = midfieldK(f);
            if (lineOf(slot) == 2 && k > 4 && (k > midfieldK(h) || betterMean(f, h))) {
                *score = k * 100 + f.sum(7) * 50 + f.sum(6) * 20 + m * 10 - 600;
                return true;
            }
            return false;
        }
        default: {
            const int line = lineOf(slot);
            const bool keeper = member(slot).position == 0;
            const int k = f.sum(18);
            // Goalkeepers need 5 over two seasons, the others 2, and score 200 instead of 100 for
            // each. A goalkeeper with mean 65 and 6 of them scores 1950 + 1200 - 1800 = 1350.
            if (conceded_low && (line == 0 || line == 1) && k >= (keeper ? 5 : 2) &&
                (k > h.sum(18) || betterMean(f, h))) {
                *score = keeper ? m * 30 + k * 200 - 1800 : m * 30 + k * 100 - 1800;
                return true;
            }
            return false;
        }
    }
}

// Asked when there is no challenger, and milder than the test for winning: for bits 2 and 4 one
// good season of the two is enough. Bit 2 alone ignores the steady ratio.
bool keeps(uint32_t bit, const Figures& h, bool conceded_low) {
    const bool steady = ratio(h.sum(12), h.sum(11)) >= 0.5f;
    switch (bit) {
        case 2:
            return h.now(6) >= 10 || h.last(6) >= 10;
        case 4:
            return (h.now(7) >= 8 || h.last(7) >= 8) && steady;
        case 8:
            return steady;
        default:
            return steady && conceded_low;
    }
}

int slotOfPlayer(int32_t player) {
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (filled(s) && member(s).player_id == player) {
            return s;
        }
    }
    return -1;
}

// The holder does not compete: the comparison with him is in scoreFor, and the best player who
// passes it takes the title. Without such a player keeps decides whether he stays.
void lineDistinction(uint32_t bit, int event, bool conceded_low) {
    const int holder = sim_distinction_holder(bit);
    const Figures h = figuresOf(holder);
    SimValuePair pairs[kSimSquadSlots];
    int count = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        int score = 0;
        if (candidate(s, holder) && scoreFor(bit, s, h, conceded_low, &score)) {
            int32_t player;
            std::memcpy(&player, sim_season_entry(s, 0), 4);
            pairs[count++] = {player, score};
        }
    }
    if (count > 0) {
        sim_sort_pairs_descending(pairs, count);
        // Taken before giving, so the old holder does not keep the bit beside the new one; if the
        // winner's id is not in the squad the title stays vacant.
        if (holder >= 0) {
            take(holder, bit);
        }
        const int winner = slotOfPlayer(pairs[0].id);
        if (winner >= 0) {
            give(winner, bit, event, true);
        }
    } else if (holder >= 0 && !keeps(bit, h, conceded_low)) {
        take(holder, bit);
    }
}

void allRoundDistinction() {
    const int holder = sim_distinction_holder(32);
    const Figures h = figuresOf(holder);
    const int a = holder >= 0 ? h.now(8) : 0;
    const int b = holder >= 0 ? h.last(8) : 0;
    int next = -1;
    // The order is the ranking: the first holder who passes wins, not the best one. The present
    // holder cannot replace himself, since his own ratings are not above a and b.
    for (const uint32_t bit : {2u, 4u, 8u, 16u}) {
        const int s = sim_distinction_holder(bit);
        if (s < 0) {
            continue;
        }
        const Figures f = figuresOf(s);
        const bool passes =
            holder >= 0 ? f.now(8) > a && f.last(8) > b : f.now(8) > 61 && f.last(8) > 61;
        if (passes) {
            next = s;
            break;
        }
    }
    if (next >= 0) {
        if (holder >= 0) {
            take(holder, 32);
        }
        give(next, 32, 5, true);
    } else if (holder >= 0 && ((a < 62 && b < 62) || ratio(h.sum(12), h.sum(11)) < 0.5f)) {
        // Reached when nobody replaces him and either both seasons lie under 62 or the ratio of
        // byte 12 to byte 11 is under one half.
        take(holder, 32);
    }
}

void veteranDistinction() {
    if (sim_distinction_holder(64) >= 0) {
        return;
    }
    int best = -1;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const SquadMember& m = member(s);
        // 126 covers bits 2 to 64. Nobody holds 64 at this point, so the test asks for one of 2 to
        // 32.
        if (!filled(s) || sim_own_member_stats(s)[6] <= 4 || m.age <= 24 ||
            (word(s, kDistinctions) & 126u) == 0 || (m.flags & 0x200000u) == 0) {
            continue;
        }
        if (best < 0 || sim_season_entry(s, 0)[8] > sim_season_entry(best, 0)[8]) {
            best = s;
        }
    }
    if (best >= 0) {
        give(best, 64, 6, false);
    }
}

int experienceBase(int grade) {
    static constexpr int kBase[7] = {10, 20, 40, 60, 80, 100, 400};
    return grade >= 0 && grade < 7 ? kBase[grade] : 0;
}

// 22 appearances and rating 66 pick row 2, column 2: 350.
int experienceBonus(int appearances, int rating) {
    static constexpr int kBonus[4][4] = {
        {30, 80, 150, 200}, {60, 120, 180, 250}, {150, 250, 350, 400}, {200, 300, 400, 500}};
    const int row = appearances < 10 ? 0 : appearances < 20 ? 1 : appearances < 30 ? 2 : 3;
    const int column = rating < 55 ? 0 : rating < 65 ? 1 : rating < 70 ? 2 : 3;
    return kBonus[row][column];
}

CompetitionExperienceRecord* experienceRecords() {
    return reinterpret_cast<CompetitionExperienceRecord*>(sim_state().own.competition_experience);
}

// The flag makes it a one-time event. A negative event raises none, and flag 21 also leaves a
// notice bit for the step.
void milestone(int flag, int event) {
    if (sim_game_flag_test(flag)) {
        return;
    }
    sim_game_flag_set(flag);
    if (event >= 0) {
        sim_game_event_bit_set(event);
    }
    if (flag == 21) {
        int32_t& notice = sim_state().own.step_notice;
        notice = static_cast<int32_t>(static_cast<uint32_t>(notice) | 2u);
    }
}

}  // namespace

uint8_t* sim_season_entry(int slot, int seasons_back) {
    // The records form a ring; adding kSimHistoryRecords keeps the index from going negative. In a
    // ring of 5, three back from 1 would be (1 - 3 + 5) % 5 = 3. A bad slot reads slot 0.
    const int n = sim_clamped_range(seasons_back, 0, kSimHistoryRecords);
    const int current = sim_clamped_index(sim_state().own.history_index, kSimHistoryRecords);
    const int index = (current - n + kSimHistoryRecords) % kSimHistoryRecords;
    return sim_state().own.history + index * kSimHistoryRecordSize + kSeasonEntries +
           24 * (sim_is_index(slot, kSimSquadSlots) ? slot : 0);
}

// With several bits in the mask any of them counts, and the lowest slot is returned.
int sim_distinction_holder(uint32_t bits) {
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (filled(s) && (word(s, kDistinctions) & bits) != 0) {
            return s;
        }
    }
    return -1;
}

// The order matters: allRoundDistinction looks up the holders of the first four,
// veteranDistinction needs a bit given before it, and the phase 14 handlers run on the finished
// result.
void sim_season_distinctions_update() {
    const bool concededLow = concededRatio() < 2.0f;
    lineDistinction(2, 1, concededLow);
    lineDistinction(4, 2, concededLow);
    lineDistinction(8, 3, concededLow);
    lineDistinction(16, 4, concededLow);
    allRoundDistinction();
    veteranDistinction();
    sim_event_dispatch(14);
}

namespace {

bool groupTrigger(int trigger, int level) {
    const OwnClubBlock& o = sim_state().own;
    const int a = o.season_counter_a;
    const int b = o.season_counters_b_to_e[0];
    const int c = o.season_counters_b_to_e[1];
    const int d = o.season_counters_b_to_e[2];
    const int e = o.season_counters_b_to_e[3];
    const int f = o.promotion_count;
    const int g = o.season_counter_g;
    switch (trigger) {
        case 0:
            return a >= 3;
        case 1:
            return b >= 5;
        case 2:
            return level >= 10 && c >= 8;
        case 3:
            return level >= 6 && d >= 5;
        case 4:
            return g >= 5;
        case 5:
            return level >= 6 && e >= 5;
        case 6:
            return (level <= 5 && f >= 5) || ((level == 26 || level == 27) && f >= 3);
        // Levels 10 to 13 need c under 10, 14 to 25 pass outright, 26 needs c under 8 and a place
        // within 5, 27 a place within 5 and higher levels within 3.
        case 7: {
            if (!sim_history_flag_test(0x80) || level < 10) {
                return false;
            }
            const int division = sim_own_club_division();
            const int place = sim_current_history_record()[kResultBytes + 2 * division];
            if (level <= 13) {
                return c < 10;
            }
            if (level <= 25) {
                return true;
            }
            if (level == 26) {
                return c < 8 && sim_place_within(place, 5, true);
            }
            return sim_place_within(place, level == 27 ? 5 : 3, true);
        }
        case 8:
        case 9:
            return level >= 10;
        default:
            return false;
    }
}

int leastGroupGrade(int level) {
    constexpr int kBounds[8] = {2, 4, 6, 10, 12, 14, 20, 26};
    constexpr int kGrades[8] = {4, 6, 7, 8, 9, 10, 11, 12};
    // The first bound above the level decides: level 11 stops at 12 and gives 9; 26 and up give
    // 13.
    for (int i = 0; i < 8; ++i) {
        if (level < kBounds[i]) {
            return kGrades[i];
        }
    }
    return 13;
}

int playerKind(int player_id) {
    return sim_player_extension(sim_player_master(player_id))->player_kind;
}

int relationClass(int row_kind, int entry_kind) {
    const uint8_t* row = sim_table83_row(row_kind);
    int32_t v = -1;
    if (sim_is_index(entry_kind, 5)) {
        std::memcpy(&v, row + 4 * entry_kind, 4);
    }
    return v;
}

int homeDistance(int ax, int ay, int bx, int by) {
    const int dx = ax - bx;
    const int dy = ay - by;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

}  // namespace

void sim_discontent_group_form(int trigger) {
    const SquadRecord& squad = sim_state().own.squad;
    const int level = squad.club_level;
    if (!groupTrigger(trigger, level)) {
        return;
    }
    const int least = leastGroupGrade(level);
    for (int i = 0; i < kSimSquadSlots; ++i) {
        const SquadMember& leader = squad.members[i];
        PersonalRecord& lr = sim_personal(i);
        if (!sim_member_can_play(squad, i) || leader.exp_grade < least ||
            (lr.concerns & kSimConcernMask) == 0 || (lr.concerns & kSimConcernLeader) != 0) {
            continue;
        }
        // Linking the leader to himself makes the loop below pass over him, as it skips members
        // who have a link. Followers linked here are closed to later leaders for the same reason.
        lr.link_player_id = leader.player_id;
        lr.concerns |= kSimConcernLeader | kSimConcernLinked;
        sim_own_member_add_mood(i, 2, 8);
        sim_member_event_bit_set(i, 27);
        const int leaderKind = playerKind(leader.player_id);
        for (int j = 0; j < kSimSquadSlots; ++j) {
            const SquadMember& m = squad.members[j];
            PersonalRecord& r = sim_personal(j);
            if (!sim_member_can_play(squad, j) || sim_is_valid_player_id(r.link_player_id) ||
                (r.concerns & kSimConcernMask) == 0) {
                continue;
            }
            // A member with concern bit 1 whose promise names this leader does not follow him.
            if ((r.concerns & 0x1) != 0 && r.promise.player_id == leader.player_id) {
                continue;
            }
            int bx = 0;
            int by = 0;
            const PlayerMaster* master = sim_player_master(m.player_id);
            sim_zone_point_jittered(&bx, &by, sim_player_extension(master)->home_cell, m.player_id);
            // Near means a distance of x plus y under 16384 from the leader's home to either the
            // stored home or the point derived from the player master, or relation class 2.
            const bool near =
                homeDistance(leader.home_x, leader.home_y, m.home_x, m.home_y) < 16384 ||
                homeDistance(leader.home_x, leader.home_y, bx, by) < 16384 ||
                relationClass(leaderKind, playerKind(m.player_id)) == 2;
            // With a leader of 28 and grade 10, a near 31-year-old of grade 9 joins; one of 32 or
            // of grade 10 does not.
            if (!near || m.age > leader.age + 3 || m.exp_grade >= leader.exp_grade) {
                continue;
            }
            r.link_player_id = leader.player_id;
            r.concerns |= kSimConcernLinked;
            sim_own_member_add_mood(j, 2, 8);
        }
    }
}

void sim_competition_experience(int competition) {
    const int base = experienceBase(sim_competition_master(competition)->grade);
    const int club = sim_state().own.club_record.club_id;
    CompetitionExperienceRecord* records = experienceRecords();
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!filled(s)) {
            continue;
        }
        SquadMember& m = sim_state().own.squad.members[s];
        const PlayerCompetitionRecord* r = sim_player_competition_record(competition, club, s);
        // A member without a record still earns the base plus the lowest bonus, 30.
        const int appearances = r != nullptr ? r->matches : 0;
        const int rating = r != nullptr ? r->rating : 0;
        const float value = static_cast<float>(base + experienceBonus(appearances, rating));
        // Base 60, bonus 350 and growth factor 1.0 give 410 * 1.5 = 615 points.
        const int points = static_cast<int>(value * (sim_member_growth_factor(m) + 0.5f));
        const int added = sim_member_add_experience(m, points, false);
        // Stores the amount sim_member_add_experience returned, not the points asked for. Empty
        // slots keep their old record.
        records[s] = {m.player_id, static_cast<uint16_t>(added), {0, 0}, competition};
    }
}

const CompetitionExperienceRecord* sim_competition_experience_record(int slot) {
    return &experienceRecords()[sim_is_index(slot, kSimSquadSlots) ? slot : 0];
}

// The flags form a chain, 19 before 20 before 21. They are tested again after being set, so one
// call can pass more than one. Whether the own club is a default first-division club picks which
// results count.
void sim_progress_milestones() {
    const uint8_t* results = sim_current_history_record() + kResultBytes;
    const auto result = [results](int competition) { return results[2 * competition]; };
    if (sim_is_default_div1_club(sim_state().own.club_record.club_id)) {
        if (sim_history_flag_test(1024)) {
            milestone(19, 46);
        }
        if (sim_game_flag_test(19) && result(11) == 1) {
            milestone(20, 47);
        }
        if (sim_game_flag_test(19) && sim_game_flag_test(20) && result(12) == 1) {
            milestone(21, -1);
        }
    } else {
        if (sim_history_flag_test(4096)) {
            milestone(19, 46);
        }
        if (sim_game_flag_test(19) && sim_history_flag_test(1024)) {
            milestone(20, 47);
        }
        if (sim_game_flag_test(19) && sim_game_flag_test(20) && result(1) == 0 && result(11) == 1) {
            milestone(21, -1);
        }
    }
}
