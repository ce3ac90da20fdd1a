// One-shot milestones of the club's career: fixed dates of the first seasons, the first matches
// of a season, the league threats, the stadium's supporters, competition wins. Each type owns the
// event-type flag of its number; the flag stays set for the game.
#include "standard/sim/sim_camp.h"
#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_sponsor_local.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"

namespace {

// New stops once the type's own flag is set. After adds the condition that another type has
// already posted. Repeats skips the own-flag check, so such a row can post again whenever its test
// passes, although milestone() still sets its flag each time.
enum class Gate { New, After, Repeats };

using Test = bool (*)();
using Effect = void (*)();

// One row describes one event type in full. milestone() checks the gate first, then the test, then
// posts, sets the flag and runs the effect, so test must never be null while effect may be.
struct MilestoneRow {
    int type;
    Gate gate;
    int after;  // the type whose flag must be set (Gate::After)
    Test test;
    Effect effect;
    // Returned only after posting; a refused row answers 0 whatever stands here. Rows 502, 508,
    // 515 and 516 hold 0, so they post and still answer 0.
    int32_t result;  // what the handler answers when it posted
};

const SeasonDate& date() {
    return sim_state().date;
}

int season() {
    return date().year_index;
}

bool plays() {
    return sim_event_match_day();
}

// The current match has a fixture with the own club on the side.
bool own_side_is(int side) {
    const FixtureRecord* f = sim_event_fixture();
    return f != nullptr && sim_fixture_own_side(f) == side;
}

bool home_league_match() {
    const FixtureRecord* f = sim_event_fixture();
    return f != nullptr &&
           sim_is_league_home_side(sim_own_club_division(), f, sim_fixture_own_side(f));
}

// The 0 for a missing fixture does not reach a club lookup: both callers test own_side_is(1)
// first, and that already needs a fixture.
int home_club() {
    const FixtureRecord* f = sim_event_fixture();
    return f != nullptr ? f->home : 0;
}

bool at(int m, int w, int h) {
    return sim_event_date_is(m, w, h);
}

int stadium() {
    return sim_state().own.club_record.stadium_id;
}

int stadium_years() {
    // Integer division drops the remainder, so a word of 47 gives 3 and 48 to 59 give 4.
    return sim_state().event_state.handler_words[4] / 12;
}

bool stadium_anniversary() {
    const int y = stadium_years();
    // 0 % 4 is 0 as well, so the y > 0 test keeps a fresh count from passing. The result stays
    // true for a whole run of twelve: words 48 to 59, then 96 to 107.
    return y > 0 && y % 4 == 0;
}

bool well_filled() {
    return sim_supporter_ratio() >= 0.8f;
}

int attention() {
    return sim_club_attention_total();
}

bool manager_621() {
    return sim_event_own_squad().manager.staff_id == 621;
}

// The first notice of the competition decides; a later one for the same competition is not looked
// at. Without such a notice the answer is false.
bool won_notice_first(int competition) {
    for (int i = 0; i < sim_competition_end_notice_count(); ++i) {
        const CompetitionEndNotice* n = sim_competition_end_notice(i);
        if (n != nullptr && n->competition == competition) {
            return n->took_part != 0 && n->place == 1;
        }
    }
    return false;
}

// Returns a reference so that one row can reset the counter and a later row can read it: 494 and
// 495 share counter 6, 515 and 516 share counter 7. The index is not range-checked.
uint8_t& wait_seasons(int counter) {
    return sim_state().event_state.wait_counters[counter].seasons;
}

// The five league rows' season counters.
int season_counter(int row) {
    const OwnClubBlock& o = sim_state().own;
    // Row 0 lives in a field of its own, and rows 1 to 4 map to array entries 0 to 3. Any other
    // row gives 0, which cannot equal the 4 that league_threat() looks for.
    if (row == 0) {
        return o.season_counter_a;
    }
    return row >= 1 && row <= 4 ? o.season_counters_b_to_e[row - 1] : 0;
}

bool league_threat() {
    const int d = sim_own_club_division();
    if (!plays() || sim_event_fixture() == nullptr) {
        return false;
    }
    // The place counts only on this date, and a good place does not end the check. In division 1,
    // place 15 answers true at once, while place 14 falls through to the season counter below.
    if (at(9, 0, 0)) {
        CompetitionResult r{};
        sim_club_competition_result(&r, d, kSimOwnClubAlias);
        if ((d == 1 && r.place >= 15) || (d == 2 && r.place >= 17)) {
            return true;
        }
    }
    // The counter has to be exactly 4; a value of 5 no longer passes.
    return season_counter(sim_league_kind_index(d)) == 4;
}

bool farthest_away() {
    if (!plays() || !own_side_is(1)) {
        return false;
    }
    const int home = home_club();
    // The index check has to come before sim_club_record(), because home is used there as a record
    // number. Clubs 228 and 229 are turned away even though they are within range.
    if (home == 228 || home == 229 || !sim_is_index(home, 238)) {
        return false;
    }
    const ClubRecord* hc = sim_club_record(home);
    if (hc->country_id != 1) {
        return false;
    }
    const int own_region = sim_town_master(sim_state().own.club_record.town_id)->map_point_id;
    // Map regions are compared, not clubs, so any home club whose town lies in the farthest region
    // of the division qualifies.
    return sim_town_master(hc->town_id)->map_point_id ==
           sim_farthest_division_region(sim_own_club_division(), own_region);
}

bool abroad_in_cup() {
    if (!plays() || sim_event_match_competition() != 10 || !own_side_is(1)) {
        return false;
    }
    const int home = home_club();
    // The range check guards the record lookup to its right. Country 1 is the value
    // farthest_away() insists on, so for the same home club the two tests exclude each other.
    return sim_is_index(home, 238) && sim_club_record(home)->country_id != 1;
}

bool camp_begins_abroad() {
    const int c = sim_current_camp();
    // Game flag 31 is the one row 569 sets as its effect, which ties row 570 to that milestone
    // without an After gate. The camp number is checked against 0 before the booking is looked up.
    return sim_game_flag_test(31) && !manager_621() && c != 0 &&
           sim_camp_is_booked(c, date().week, date().half) && c >= 8 && c <= 14;
}

bool result_first(bool (*outcome)()) {
    // The three result types lock each other: whichever posts first has its flag set by
    // milestone(), and that closes all three. This is why their rows can use Gate::Repeats and
    // still post only once between them.
    return !sim_event_flag_test(452) && !sim_event_flag_test(453) && !sim_event_flag_test(454) &&
           at(1, 0, 0) && plays() && outcome();
}

void squad_bit(int n) {
    sim_squad_event_bit_set(n);
}

bool local_sponsor() {
    return sim_local_sponsor(nullptr) != 0;
}

// The sponsor's series stage and its season count + 1 reaching the least.
bool series_stage(int stage, int least) {
    const SponsorRecord& r = sim_sponsor_record();
    // The + 1 makes the test pass one season earlier than the stored count suggests:
    // series_stage(0, 3) passes from a stored 2 on, and series_stage(1, 6) from a stored 5.
    return r.series_step == stage && r.series_seasons + 1 >= least;
}

bool placed(int competition, int best) {
    const int p = sim_history_place(0, competition);
    // A place of 0 is rejected by the lower bound; otherwise it would pass as better than first.
    // placed(10, 2) accepts 1 and 2 only.
    return p >= 1 && p <= best;
}

// clang-format off
const MilestoneRow kRows[] = {
    {387, Gate::New, 0, [] { return date().month == 4 && plays() && own_side_is(0); },
     [] { squad_bit(7); }, 1},
    {388, Gate::New, 0, [] { return at(5, 3, 1); }, nullptr, 1},
    {389, Gate::New, 0, [] { return at(7, 0, 0); }, nullptr, 1},
    {390, Gate::New, 0, [] { return at(11, 3, 1); }, [] { sim_game_flag_set(30); }, 1},
    {392, Gate::New, 0,
     [] { return manager_621() && sim_event_own_squad().manager.contract_years <= 1; }, nullptr,
     1},
    {393, Gate::New, 0, [] { return season() == 0 && at(11, 3, 1); }, nullptr, 1},
    {394, Gate::After, 393, [] { return season() == 1 && at(5, 3, 1); }, nullptr, 1},
    {395, Gate::After, 394, [] { return season() == 2 && at(5, 3, 1); }, nullptr, 1},
    {404, Gate::New, 0, [] { return at(0, 3, 0); }, [] { squad_bit(2); }, 1},
    {406, Gate::New, 0, [] { return at(1, 0, 0); }, [] { squad_bit(8); }, 1},
    {407, Gate::New, 0, [] { return at(6, 1, 1); }, nullptr, 1},
    {452, Gate::Repeats, 0, [] { return result_first(sim_event_own_club_won); }, nullptr, 1},
    {453, Gate::Repeats, 0, [] { return result_first(sim_event_own_club_lost); }, nullptr, 1},
    {454, Gate::Repeats, 0, [] { return result_first(sim_event_match_drawn); }, nullptr, 1},
    {457, Gate::New, 0, [] { return at(2, 0, 1); }, [] { squad_bit(9); }, 1},
    {458, Gate::After, 457, [] { return plays() && home_league_match(); }, nullptr, 1},
    {459, Gate::New, 0, [] { return plays() && sim_game_event_bit(46) != 0; }, nullptr, 1},
    {460, Gate::After, 458, farthest_away, nullptr, 1},
    {461, Gate::After, 460, abroad_in_cup, nullptr, 1},
    {462, Gate::Repeats, 0, league_threat, nullptr, 1},
    {463, Gate::Repeats, 0, [] { return sim_game_event_bit(31) != 0; }, nullptr, 1},
    {473, Gate::New, 0, [] { return sim_game_event_bit(50) != 0; }, nullptr, 1},
    {474, Gate::New, 0,
     [] {
         // The fixture is tested for null before it is handed to sim_is_first_match_day().
         return plays() && sim_event_fixture() != nullptr &&
                sim_is_first_match_day(sim_own_club_division(), sim_event_fixture());
     },
     [] { squad_bit(10); }, 1},
    {484, Gate::New, 0, [] { return at(2, 0, 0) && local_sponsor(); }, [] { squad_bit(15); },
     1},
    {485, Gate::New, 0, [] { return local_sponsor() && series_stage(0, 3); }, nullptr, 1},
    {486, Gate::After, 485,
     [] { return at(11, 3, 0) && local_sponsor() && (placed(1, 1) || placed(10, 2)); }, nullptr,
     1},
    {487, Gate::After, 486, [] { return local_sponsor() && series_stage(1, 6); }, nullptr, 1},
    {488, Gate::After, 487,
     [] {
         // First or second place in one of the four competitions is enough. This is the last link
         // of a chain: 485, 486, 487 and 488 each need the flag of the one before.
         return at(11, 3, 0) && local_sponsor() &&
                (placed(12, 2) || placed(9, 2) || placed(8, 2) || placed(7, 2));
     },
     nullptr, 1},
    {492, Gate::New, 0,
     [] { return at(3, 0, 1) && stadium() == 1 && well_filled() && attention() >= 4; },
     [] { sim_game_flag_set(24); }, 1},
    {493, Gate::New, 0,
     [] { return at(3, 0, 1) && stadium() == 2 && well_filled() && attention() >= 8; },
     [] { sim_game_flag_set(25); }, 1},
    {494, Gate::New, 0, [] { return at(11, 3, 1) && sim_game_flag_test(19); },
     [] { wait_seasons(6) = 0; }, 1},
    {495, Gate::After, 494,
     [] {
         // Row 494 zeroes counter 6 on this same date, so the non-zero test keeps 495 from
         // following in the same step; the counter must have moved on first.
         return at(11, 3, 1) && sim_history_flag_test(1024) && stadium() < 4 &&
                wait_seasons(6) != 0 && attention() >= 12;
     },
     [] {
         // Type 472 has no row in this table. It is posted here and flagged by hand, after
         // milestone() has already posted 495, so one success leaves two events.
         sim_game_flag_set(26);
         sim_event_post(472, 0);
         sim_event_flag_set(472);
     },
     1},
    {496, Gate::After, 495, [] { return plays() && home_league_match(); }, nullptr, 1},
    {497, Gate::New, 0,
     [] {
         // With the anniversary rule, a stadium word of 48 to 59 fits and 60 does not. The date
         // must fall inside such a run, or the row waits for the next one.
         return at(11, 3, 1) && sim_game_flag_test(21) && stadium() == 4 && well_filled() &&
                stadium_anniversary();
     },
     [] { sim_game_flag_set(27); }, 1},
    {498, Gate::After, 497, [] { return plays() && home_league_match(); }, nullptr, 1},
    {499, Gate::New, 0,
     [] {
         // Either the history flag or game flag 4 opens the way, but the remaining conditions must
         // hold together on the same date.
         return at(11, 3, 1) && (stadium() == 5 || stadium() == 6) &&
                (sim_history_flag_test(0x100000u) || sim_game_flag_test(4)) && well_filled() &&
                stadium_anniversary() && attention() >= 18;
     },
     [] { sim_game_flag_set(28); }, 1},
    {500, Gate::After, 499, [] { return plays() && home_league_match(); }, nullptr, 1},
    {501, Gate::New, 0,
     [] {
         // Unlike row 499 there is no alternative to the game flag, and the attention needed rises
         // from 18 to 24.
         return at(11, 3, 1) && (stadium() == 7 || stadium() == 8) && sim_game_flag_test(3) &&
                well_filled() && stadium_anniversary() && attention() >= 24;
     },
     [] { sim_game_flag_set(29); }, 1},
    {502, Gate::New, 0,
     [] {
         // An empty history for competition 10 is required, so one recorded entry shuts this row
         // for as long as the entry exists.
         return at(1, 0, 0) && sim_competition_history_entries(10) == 0 &&
                sim_season_flag_test(0x80000u, 1);
     },
     [] { squad_bit(11); }, 0},
    {508, Gate::New, 0,
     [] {
         // Same conditions as row 502 on a later date, but with its own flag and squad bit. It
         // does not depend on 502 having posted.
         return at(2, 0, 0) && sim_competition_history_entries(10) == 0 &&
                sim_season_flag_test(0x80000u, 1);
     },
     [] { squad_bit(12); }, 0},
    {514, Gate::New, 0, [] { return sim_event_competition_won(12); },
     [] { squad_bit(13); }, 1},
    {515, Gate::After, 514,
     [] { return sim_history_flag_test(1024) && sim_game_flag_test(21) && at(11, 3, 1); },
     [] { wait_seasons(7) = 0; }, 0},
    {516, Gate::After, 515,
     [] {
         // Row 515 zeroes counter 7 when it posts, so this row needs the counter to have advanced
         // since. The history flag and game flag 21 are tested again because they must still hold
         // now.
         return !sim_game_flag_test(4) && sim_history_flag_test(1024) && wait_seasons(7) != 0 &&
                sim_game_flag_test(21) && at(11, 3, 1);
     },
     nullptr, 0},
    {523, Gate::New, 0, [] { return season() == 0 && at(0, 2, 0); }, nullptr, 1},
    {524, Gate::New, 0, [] { return season() == 0 && at(0, 2, 1); }, nullptr, 1},
    {526, Gate::New, 0, [] { return season() == 0 && at(1, 0, 1); }, nullptr, 1},
    {530, Gate::New, 0, [] { return season() == 0 && at(1, 3, 1); }, nullptr, 1},
    {565, Gate::After, 387, [] { return true; }, nullptr, 1},
    {567, Gate::New, 0,
     [] { return sim_game_flag_test(30) && (at(5, 2, 1) || at(10, 2, 1)); }, nullptr, 1},
    {569, Gate::New, 0,
     [] {
         // Flag 30 comes from row 390, and the effect here sets flag 31, which
         // camp_begins_abroad() requires. The order is therefore 390, 569, 570.
         return sim_game_flag_test(30) && season() >= 5 && at(11, 3, 0) &&
                sim_history_flag_test(0x200000u);
     },
     [] { sim_game_flag_set(31); }, 1},
    {570, Gate::Repeats, 0, camp_begins_abroad, nullptr, 1},
    {584, Gate::New, 0, [] { return at(1, 2, 0); }, nullptr, 1},
    {585, Gate::New, 0, [] { return plays() && sim_game_event_bit(47) != 0; }, nullptr, 1},
    {612, Gate::New, 0,
     [] {
         // The own club must be one of the default division 1 clubs, and the win is read from the
         // current end notices, so the row can pass only while that notice is present.
         return sim_is_default_div1_club(sim_event_own_squad().club_id) &&
                won_notice_first(12) && !sim_game_flag_test(34);
     },
     nullptr, 1},
    {613, Gate::New, 0,
     [] {
         // Counterpart of row 612 for the default division 2 clubs and competition 11; game flag
         // 34 blocks both.
         return sim_is_default_div2_club(sim_event_own_squad().club_id) &&
                won_notice_first(11) && !sim_game_flag_test(34);
     },
     nullptr, 1},
};
// clang-format on

const MilestoneRow* row_of(int type) {
    // A linear search that stops at the first match, so each type must appear only once; a second
    // row of the same type would never be reached.
    for (const MilestoneRow& r : kRows) {
        if (r.type == type) {
            return &r;
        }
    }
    return nullptr;
}

// Shared handler of the whole table: the type in the record selects the row. A type without a row
// answers 0 and changes nothing.
int32_t milestone(const EventTypeMaster* record) {
    const MilestoneRow* r = row_of(record->type_id);
    if (r == nullptr) {
        return 0;
    }
    if (r->gate != Gate::Repeats && sim_event_flag_test(r->type) != 0) {
        return 0;
    }
    if (r->gate == Gate::After && sim_event_flag_test(r->after) == 0) {
        return 0;
    }
    if (!r->test()) {
        return 0;
    }
    // The event is posted before the flag and the effect, so anything the effect posts itself
    // comes after it.
    sim_event_post(r->type, 0);
    sim_event_flag_set(r->type);
    if (r->effect != nullptr) {
        r->effect();
    }
    return r->result;
}

// The local sponsor's aid once a season while the money runs low (489 at stage 0, 490 and 491
// at stage 1): the own flag is set but never tested.
int32_t sponsor_aid(const EventTypeMaster* record) {
    // The type picks stage, limit and amount together: 489 pays 5000 below 10000, 490 pays 10000
    // below 50000, and 491 pays 30000 below 100000.
    const int t = record->type_id;
    const int stage = t == 489 ? 0 : 1;
    const int limit = t == 489 ? 10000 : t == 490 ? 50000 : 100000;
    const int amount = t == 489 ? 5000 : t == 490 ? 10000 : 30000;
    // Flag 484 is set by the row of that number in kRows, so no aid comes before that event.
    // History flag 0x40000 is shared by the three types and marks aid already paid.
    if (sim_event_flag_test(484) == 0 || sim_history_flag_test(0x40000) ||
        sim_state().own.secretary_index == 3 || !at(8, 2, 0)) {
        return 0;
    }
    const int s = sim_local_sponsor(nullptr);
    // The limit itself is excluded: type 489 pays at funds of 9999 and refuses at 10000.
    if (s == 0 || sim_sponsor_record().series_step != stage || sim_state().own.funds >= limit) {
        return 0;
    }
    sim_event_flag_set(t);
    // The event is built by hand because it carries two extra words, the sponsor and the amount.
    SimEvent e = sim_event_make(t, 0);
    sim_event_word(e, 2) = s;
    sim_event_word(e, 3) = amount;
    sim_post_event(e);
    // Types 490 and 491 both fit stage 1 with funds of 40000. Setting the shared flag makes the
    // first handler that runs the only one to pay.
    sim_history_flag_set(0x40000);
    sim_money_add(2, amount);
    return 1;
}

}  // namespace

// A new row in kRows is registered here without further work. The indices are not checked, so the
// table must reach at least type 613.
void sim_event_handlers_fill_milestones(SimEventHandler* table) {
    for (const MilestoneRow& r : kRows) {
        table[r.type] = milestone;
    }
    for (int t = 489; t <= 491; ++t) {
        table[t] = sponsor_aid;
    }
}
