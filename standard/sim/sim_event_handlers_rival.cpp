// The rival club and the competitions: matches away at the rival and the win series, the
// rivals' places at the league seasons' start and end, first titles, the step's notices.
#include <cstring>

#include "standard/sim/sim_booking.h"
#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

int stage() {
    return sim_state().rival_story_stage;
}

int rival() {
    return sim_state().rival_club_id;
}

bool away_at_rival() {
    const FixtureRecord* f = sim_event_fixture();
    // Side 1 is the away side, so the other side's club must be the rival playing at home.
    // Competition 23 is excluded, the number rival_friendly() passes when it books its match.
    return sim_event_match_day() && f != nullptr &&
           (sim_fixture_other_side(f) == 0 ? f->home : f->away) == rival() &&
           sim_fixture_own_side(f) == 1 && sim_event_match_competition() != 23;
}

// Stands in for rows that need no particular result, so the outcome pointer is never null and can
// be called unchecked.
bool any_result() {
    return true;
}

using Outcome = bool (*)();

struct RivalRow {
    int type;
    int stage;
    Outcome outcome;
};

// Types are handled one by one, so one match can post two events: at stage 2 a win fits both 414
// and 415. Stage 10 has no row for a win because win_series() deals with that.
const RivalRow kRivalRows[] = {
    {414, 2, any_result},
    {415, 2, sim_event_own_club_won},
    {416, 2, sim_event_own_club_lost},
    {417, 2, sim_event_match_drawn},
    {476, 10, any_result},
    {479, 10, sim_event_own_club_lost},
    {480, 10, sim_event_match_drawn},
};

int32_t rival_match(const EventTypeMaster* record) {
    for (const RivalRow& r : kRivalRows) {
        if (r.type != record->type_id) {
            continue;
        }
        // Types are unique in the table, so a row that fails ends the search at once.
        if (stage() != r.stage || !away_at_rival() || !r.outcome()) {
            return 0;
        }
        sim_event_post(r.type, 0);
        // This is the same squad bit that milestone row 474 sets on the first match day.
        if (r.type == 414) {
            sim_squad_event_bit_set(10);
        }
        return 1;
    }
    return 0;
}

int32_t first_visit(const EventTypeMaster* record) {
    // The flag tested and set is always 455, the type this handler is registered for, so the visit
    // is announced once.
    if (stage() != 10 || sim_event_flag_test(455) != 0 || !away_at_rival()) {
        return 0;
    }
    sim_event_post(record->type_id, 0);
    sim_event_flag_set(455);
    return 1;
}

// The count is kept in one spare byte of wait counter 4. The reference lets win_series() update it
// in place, and a byte is why it is capped there.
uint8_t& win_count() {
    return sim_state().event_state.wait_counters[4].data[6];
}

int32_t win_series(const EventTypeMaster*) {
    if (stage() != 10 || sim_event_flag_test(483) != 0 || !away_at_rival() ||
        !sim_event_own_club_won()) {
        return 0;
    }
    // Indexed by the number of earlier wins, not in numeric order: the first win posts 478, the
    // second 477, then 481, 482 and 483.
    static const int kTypes[5] = {478, 477, 481, 482, 483};
    // c keeps the count before this win, and the choices below use it. The stored value stops at
    // 100 so that the byte cannot wrap round to 0 and start the series again.
    const int c = win_count();
    win_count() = static_cast<uint8_t>(c + 1 > 100 ? 100 : c + 1);
    // Keeps c within the five entries of kTypes.
    if (c >= 5) {
        return 0;
    }
    const int type = kTypes[c];
    // The fifth win ends the story: stage 0 shuts the handlers that require stage 10, and the
    // rival's level is raised with the higher cap.
    if (c == 4) {
        sim_state().rival_story_stage = 0;
        sim_game_flag_set(23);
        sim_rival_boost_main_max_on();
    }
    sim_event_post(type, 0);
    sim_event_flag_set(type);
    // The third win brings a second event, 456, with a flag of its own so that it comes only once.
    if (type == 481 && sim_event_flag_test(456) == 0) {
        sim_event_post(456, 0);
        sim_event_flag_set(456);
        sim_game_flag_set(22);
    }
    return 1;
}

// Away at a club of the given label in a cup tie.
struct LabelRow {
    int type;
    int label;
    bool regional;  // competitions 7, 8, 9 instead of 10, 11
    Outcome outcome;
};

// Each label has four rows, one for any result and one for each outcome, so a finished match
// normally fits two of them.
const LabelRow kLabelRows[] = {
    {504, 2, false, any_result},
    {505, 2, false, sim_event_own_club_won},
    {506, 2, false, sim_event_own_club_lost},
    {507, 2, false, sim_event_match_drawn},
    {510, 3, false, any_result},
    {511, 3, false, sim_event_own_club_won},
    {512, 3, false, sim_event_own_club_lost},
    {513, 3, false, sim_event_match_drawn},
    {517, 4, true, any_result},
    {518, 4, true, sim_event_own_club_won},
    {519, 4, true, sim_event_own_club_lost},
    {520, 4, true, sim_event_match_drawn},
};

int32_t labelled_away(const EventTypeMaster* record) {
    for (const LabelRow& r : kLabelRows) {
        if (r.type != record->type_id) {
            continue;
        }
        const FixtureRecord* f = sim_event_fixture();
        const int c = sim_event_match_competition();
        // For example, competition 8 fits only the rows of label 4, and competition 10 only those
        // of labels 2 and 3.
        const bool competition = r.regional ? c >= 7 && c <= 9 : c == 10 || c == 11;
        // The null test precedes the calls that read the fixture, and the outcome is asked last,
        // once place, label and competition fit.
        if (!sim_event_match_day() || f == nullptr || sim_fixture_label(f) != r.label ||
            sim_fixture_own_side(f) != 1 || !competition || !r.outcome()) {
            return 0;
        }
        sim_event_post(r.type, 0);
        return 1;
    }
    return 0;
}

// The divisions at a season's start: own o, rival r, and O, R as recorded at the last change.
struct DivisionRow {
    int type;
    // The small letters are compared with the divisions as they are now, the capitals with those
    // stored in the season state.
    int o, r, O, R;  // 0 = any
    int competition;
    // Must equal the notice's own value, so false asks for a notice saying that the club does not
    // take part, as in row 419.
    bool takes_part;
};

// Rows 420 to 423 split the case of both clubs being in division 1 by where they were before. 421
// needs both from division 2; 422 needs the own club from 1 and the rival from 2.
const DivisionRow kDivisionRows[] = {
    {418, 1, 2, 0, 0, 1, true}, {419, 2, 1, 0, 0, 1, false}, {420, 1, 1, 1, 1, 1, true},
    {421, 1, 1, 2, 2, 1, true}, {422, 1, 1, 1, 2, 1, true},  {423, 1, 1, 2, 1, 1, true},
    {424, 2, 2, 0, 0, 2, true},
};

bool matches(int want, int have) {
    return want == 0 || want == have;
}

int32_t division_start(const EventTypeMaster* record) {
    // No events in year 0, before any season change has been recorded to compare with.
    if (stage() != 2 || sim_state().date.year_index == 0) {
        return 0;
    }
    const SeasonState& s = sim_state();
    for (const DivisionRow& r : kDivisionRows) {
        if (r.type != record->type_id) {
            continue;
        }
        if (!matches(r.o, sim_own_club_division()) || !matches(r.r, sim_rival_division()) ||
            !matches(r.O, s.own_division) || !matches(r.R, s.rival_division)) {
            return 0;
        }
        // Fitting divisions are not enough; a start notice for the row's competition must also be
        // present, which ties the event to the step in which that season starts.
        for (int i = 0; i < sim_event_start_notice_count(); ++i) {
            const SimStartNotice n = sim_event_start_notice(i);
            if (n.competition == r.competition && (n.takes_part != 0) == r.takes_part) {
                sim_event_post(r.type, 0);
                return 1;
            }
        }
        return 0;
    }
    return 0;
}

bool ended(int competition) {
    for (int i = 0; i < sim_competition_end_notice_count(); ++i) {
        const CompetitionEndNotice* n = sim_competition_end_notice(i);
        if (n != nullptr && n->competition == competition) {
            return true;
        }
    }
    return false;
}

// The result is zeroed first, so a place that is not filled in reads as 0. Callers have to treat 0
// as no place.
int place_of(int competition, int club) {
    CompetitionResult r{};
    sim_club_competition_result(&r, competition, club);
    return r.place;
}

int32_t division_end(const EventTypeMaster* record) {
    if (stage() != 2) {
        return 0;
    }
    const int o = sim_own_club_division();
    const int r = sim_rival_division();
    // Separates 428 from 429 when both clubs are in division 2: with the flag set only 428 can
    // fire, without it only 429.
    const bool grown = sim_history_flag_test(4096u);
    bool fires = false;
    switch (record->type_id) {
        case 425:
            fires = r == 1 && ended(1) && place_of(1, rival()) == 1;
            break;
        case 426: {
            const int p = place_of(1, kSimOwnClubAlias);
            const int q = place_of(1, rival());
            // The rival finished ahead without the title, which type 425 covers. With the own club
            // 5th and the rival 3rd this fires. An own place of 0 fails too, because q is above 0
            // and cannot be <= 0.
            fires = o == 1 && r == 1 && ended(1) && q > 0 && q <= p && q > 1;
            break;
        }
        case 427: {
            const int p = place_of(1, kSimOwnClubAlias);
            const int q = place_of(1, rival());
            // The own club finished ahead, for instance 2nd against 4th. A rival without a place
            // (0) makes p <= q false.
            fires = o == 1 && r == 1 && ended(1) && p > 0 && p <= q;
            break;
        }
        case 428:
            // The end notice awaited is that of the own club's division, while the rival's
            // standing is always read from division 2.
            fires = r == 2 && (o == 1 || (o == 2 && grown)) && ended(o) &&
                    sim_league_top3_secured(sim_league_block(2), rival());
            break;
        case 429:
            fires = r == 2 && o == 2 && !grown && ended(2) &&
                    sim_league_top3_secured(sim_league_block(2), rival());
            break;
        default:
            break;
    }
    if (!fires) {
        return 0;
    }
    sim_event_post(record->type_id, 0);
    return 1;
}

// First titles: the game event bit posts the type itself, else a start notice of a competition
// never won posts the next type.
struct FirstTitleRow {
    int type;
    int bit;
    // The competition whose past wins rule out the start notice. It can differ from the ones
    // awaited: row 466 counts wins in 11 but waits for the start of 10.
    int counted;
    int starts[3];
};

const FirstTitleRow kFirstTitles[] = {
    {464, 43, 1, {1, 0, 0}},
    {466, 2, 11, {10, 0, 0}},
    {468, 3, 12, {12, 0, 0}},
    {470, 4, 12, {7, 8, 9}},
};

int32_t first_title(const EventTypeMaster* record) {
    for (const FirstTitleRow& r : kFirstTitles) {
        if (r.type != record->type_id) {
            continue;
        }
        // Checked before the history, so the event bit posts the type even if earlier wins are
        // already recorded.
        if (sim_game_event_bit(r.bit) != 0) {
            sim_event_post(r.type, 0);
            return 1;
        }
        // One past win closes the start notice branch. For 464, game flag 0 closes it as well.
        if (sim_competition_history_wins(r.counted) != 0 ||
            (r.type == 464 && sim_game_flag_test(0))) {
            return 0;
        }
        for (int i = 0; i < sim_event_start_notice_count(); ++i) {
            const SimStartNotice n = sim_event_start_notice(i);
            // Unused places in starts hold 0, so an empty notice would match them without the test
            // for 0.
            const bool listed = n.competition != 0 &&
                                (n.competition == r.starts[0] || n.competition == r.starts[1] ||
                                 n.competition == r.starts[2]);
            if (listed && n.takes_part != 0) {
                // The following number, such as 465 for row 464, is posted from the lower type's
                // handler.
                sim_event_post(r.type + 1, 0);
                return 1;
            }
        }
        return 0;
    }
    return 0;
}

int32_t start_notices(const EventTypeMaster* record) {
    int32_t posted = 0;
    for (int i = 0; i < sim_event_start_notice_count(); ++i) {
        const SimStartNotice n = sim_event_start_notice(i);
        if (n.competition == 0) {
            continue;
        }
        SimEvent e = sim_event_make(record->type_id, n.competition);
        // The cast keeps only the low byte, so the word holds a value from 0 to 255.
        sim_event_word(e, 2) = static_cast<uint8_t>(n.takes_part);
        sim_post_event(e);
        posted = 1;
    }
    return posted;
}

int32_t end_notices(const EventTypeMaster* record) {
    int32_t posted = 0;
    for (int i = 0; i < sim_competition_end_notice_count(); ++i) {
        const CompetitionEndNotice* n = sim_competition_end_notice(i);
        // Null and empty notices are skipped, not taken as the end of the list, so later ones are
        // still posted.
        if (n == nullptr || n->competition == 0) {
            continue;
        }
        SimEvent e = sim_event_make(record->type_id, n->competition);
        sim_event_word(e, 2) = static_cast<uint8_t>(n->took_part);
        sim_event_word(e, 3) = n->place;
        sim_event_word(e, 4) = n->prize;
        sim_event_word(e, 5) = n->winner;
        sim_event_word(e, 6) = n->out_in_round;
        sim_post_event(e);
        posted = 1;
    }
    return posted;
}

int32_t personnel_players(const EventTypeMaster* record) {
    int32_t posted = 0;
    for (int i = 0; i < 8; ++i) {
        // The eight list places are checked one by one; each valid id gives its own event, so one
        // call can post up to eight.
        const int id = sim_personnel_list_player(i);
        if (sim_is_valid_player_id(id)) {
            sim_event_post(record->type_id, id);
            posted = 1;
        }
    }
    return posted;
}

// Rival signings: the rival before the season, the second and third rivals before the cups.
int32_t rival_signing(const EventTypeMaster* record) {
    // The match squad records are borrowed; a match that holds them is left alone.
    if (stage() != 10 || !sim_event_date_is(1, 0, 0) || sim_match_squads_in_use()) {
        return 0;
    }
    sim_match_squads_mark();
    SquadRecord* squads = sim_match_squads();
    sim_build_squad_ex(squads[0], rival(), nullptr);
    const bool ok = sim_squad_meets_foreign_rule(squads[0]);
    // The records are released as soon as the rule has been checked and before either return
    // below, so no path leaves them marked.
    sim_match_squads_clear();
    int32_t out[5];
    // The last argument is 1 when the rival's squad breaks the foreign player rule. out is not
    // initialised and may be read only after a non-zero answer.
    if (sim_sign_player_for_club(out, rival(), 8, ok ? 0 : 1) == 0) {
        return 0;
    }
    sim_event_post(record->type_id, out[0]);
    return 1;
}

int32_t cup_rival_signing(const EventTypeMaster* record) {
    const bool cup10 = record->type_id == 503;
    const int competition = cup10 ? 10 : 11;
    bool starts = false;
    // The loop stops at the first fitting notice. Type 503 uses competition 10 and the second
    // rival, type 509 competition 11 and the third.
    for (int i = 0; i < sim_event_start_notice_count() && !starts; ++i) {
        const SimStartNotice n = sim_event_start_notice(i);
        starts = n.competition == competition && n.takes_part != 0;
    }
    if (!starts) {
        return 0;
    }
    const int club = cup10 ? sim_state().rival_club_2 : sim_state().rival_club_3;
    int32_t out[5];
    if (sim_sign_player_for_club(out, club, cup10 ? 10 : 11, 0) == 0) {
        return 0;
    }
    sim_event_post(record->type_id, out[0]);
    return 1;
}

int32_t rival_friendly(const EventTypeMaster* record) {
    if (sim_event_flag_test(405) != 0 || !sim_event_date_is(0, 3, 1)) {
        return 0;
    }
    sim_event_post(record->type_id, 0);
    // The flag is set together with the booking, so the match is booked only once.
    sim_event_flag_set(405);
    sim_book_calendar_match(1, 0, 0, 23, rival(), sim_event_own_squad().club_id);
    return 1;
}

}  // namespace

void sim_rival_boost_main_on() {
    SeasonState& s = sim_state();
    // The bit records that the boost is on, while the call raises the level at once, up to 22 at
    // most.
    s.rival_boost_flags |= 2;
    sim_rival_level_at_least(22);
}

void sim_rival_boost_main_max_on() {
    SeasonState& s = sim_state();
    s.rival_boost_flags |= 4;
    sim_rival_level_at_least(31);
}

void sim_rival_level_at_least(int cap) {
    SeasonState& s = sim_state();
    // The id is used as an index into rosters below, so a value outside 1 to 237 leaves everything
    // unchanged.
    if (s.rival_club_id < 1 || s.rival_club_id > 237) {
        return;
    }
    uint8_t& level = s.rosters[s.rival_club_id].club_level;
    int want = s.own.squad.club_level + 2;
    // Two levels above the own club, but never above cap. With cap 22, an own level of 18 gives 20
    // and one of 21 gives 22 instead of 23.
    want = want > cap ? cap : want;
    // The level is only ever raised: a rival already at 25 keeps it when 20 is wanted. level is a
    // reference, so the assignment changes the roster itself.
    if (level < want) {
        level = static_cast<uint8_t>(want);
    }
}

// An index outside the eight entries answers 0 instead of reading past the list. Callers pass the
// result through sim_is_valid_player_id() before using it.
int sim_personnel_list_player(int index) {
    if (index < 0 || index >= 8) {
        return 0;
    }
    int32_t id = 0;
    // The id is the first four bytes of a 44-byte entry in a byte array, hence the copy rather
    // than a cast.
    std::memcpy(&id, sim_state().own.personnel_list + index * 44, sizeof id);
    return id;
}

void sim_event_handlers_fill_rivals(SimEventHandler* table) {
    for (const RivalRow& r : kRivalRows) {
        table[r.type] = rival_match;
    }
    table[455] = first_visit;
    // Only 478 is entered for the win series; the handler itself posts 477, 481, 482, 483 and 456
    // from there.
    table[478] = win_series;
    for (const LabelRow& r : kLabelRows) {
        table[r.type] = labelled_away;
    }
    for (const DivisionRow& r : kDivisionRows) {
        table[r.type] = division_start;
    }
    for (int t = 425; t <= 429; ++t) {
        table[t] = division_end;
    }
    // Only the first type of each pair is entered, since first_title() posts the next number on
    // its own.
    for (const FirstTitleRow& r : kFirstTitles) {
        table[r.type] = first_title;
    }
    table[521] = start_notices;
    table[522] = end_notices;
    table[573] = personnel_players;
    table[405] = rival_friendly;
    table[475] = rival_signing;
    table[503] = cup_rival_signing;
    table[509] = cup_rival_signing;
}
