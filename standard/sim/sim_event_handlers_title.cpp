// Club titles, promotion races, repeated titles, rival results and the season verdict.
#include <cstring>

#include "standard/sim/sim_club.h"
#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_sponsor_local.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"

namespace {

// Works from the list of end notices, not the standings, so it can hold only while a notice for
// the competition is listed. An empty list gives false.
bool won(int competition) {
    const int n = sim_competition_end_notice_count();
    for (int i = 0; i < n; ++i) {
        const CompetitionEndNotice* e = sim_competition_end_notice(i);
        if (e->competition == competition && e->took_part != 0 && e->place == 1) {
            return true;
        }
    }
    return false;
}

// Exposes a record as raw bytes so the rules can address a place by offset. The offsets used below
// follow 808 + 2 * competition: 816 for 4, 818 for 5, 822 for 7, 830 for 11 and 832 for 12. A
// change to the record's layout would break them without a compile error.
const uint8_t* historyAgo(int n) {
    return reinterpret_cast<const uint8_t*>(sim_history_record_ago(n));
}

// Byte b of the history records 1..n seasons back all 1.
bool wonBefore(int byte, int seasons) {
    // Starts at 1 because won() covers the running season. The title rules check year() >= seasons
    // before calling, so the loop does not reach back past the first season.
    for (int k = 1; k <= seasons; ++k) {
        if (historyAgo(k)[byte] != 1) {
            return false;
        }
    }
    return true;
}

// The result starts zeroed, so 0 means no place was filled in. Callers have to treat 0 as unplaced
// and not as better than first.
int placeIn(int competition, int club) {
    CompetitionResult r{};
    sim_club_competition_result(&r, competition, club);
    return r.place;
}

int ownPlace(int competition) {
    return placeIn(competition, kSimOwnClubAlias);
}

// With low at 1 or more, as both callers pass it, an unplaced club (0) fails the range.
bool ownPlaceWithin(int competition, int low, int high) {
    const int p = ownPlace(competition);
    return p >= low && p <= high;
}

// The own points differ from the first row's by less than 7.
bool nearTop(int competition) {
    LeagueTable table{};
    sim_league_table_of(&table, competition);
    // Rows with club 0 are skipped as empty, so a table without the own club ends in false.
    for (const StandingsRow& row : table.rows) {
        if (row.club != 0 && sim_is_own_club(row.club)) {
            // Three points a win, one a draw. With 60 points in the first row, an own total of 54
            // gives d = 6 and passes, while 53 gives d = 7 and fails. The lower bound matters when
            // the own club has more points than row 0.
            const int own = 3 * row.wins + row.draws;
            const int first = 3 * table.rows[0].wins + table.rows[0].draws;
            const int d = first - own;
            return d < 7 && d > -7;
        }
    }
    return false;
}

bool dateIs(int month, int week, int half) {
    return sim_event_date_is(month, week, half);
}

int year() {
    return sim_year_index();
}

int wins(int competition) {
    return sim_competition_history_wins(competition);
}

bool flag(int n) {
    return sim_game_flag_test(n);
}

bool gameBit(int n) {
    return sim_game_event_bit(n) != 0;
}

// One title row: its test, whether it owns an event flag, the mood step, the attention and the
// extra steps.
struct TitleRule {
    int type;
    // When set, title() refuses to fire while the event flag of this type is up, and raises it
    // after firing. Rows without it depend on their test alone to keep from repeating.
    bool owns_flag;
    bool (*test)();
    // A step of 0 skips the mood change, so duration then has no effect; an attention of 0 is
    // skipped likewise.
    int step, duration, attention;
    // May be null; otherwise runs after the event is posted and the flag is set.
    void (*extra)();
    // Asks for the reaction events of sim_post_title_followups(), which knows types 85, 99, 104
    // and 111 by number.
    bool followups;
};

// One row per type, since title() stops at the first row that matches. The streak rows nest: a
// third win in a row of competition 5 meets the tests of 90, 91 and 92 alike, each type having its
// own flag. The same holds for 94 to 96, 99 to 101 and 104 to 106.
const TitleRule kTitles[] = {
    {81, false,
     [] {
         // The date test comes first, so the standings are worked out only at that one step. The
         // club must both stand in the top three now and still be able to finish there, with no
         // earlier win of competition 2 counted.
         return dateIs(9, 0, 0) && sim_own_club_division() == 2 && wins(2) == 0 && !flag(0) &&
                !flag(34) && !sim_history_flag_test(4096) &&
                sim_league_top3_possible(sim_league_block(2), kSimOwnClubAlias) &&
                ownPlaceWithin(2, 1, 3);
     },
     4, 8, 5, nullptr, false},
    {82, false,
     [] {
         return sim_own_club_division() == 2 && wins(2) == 0 && !flag(0) && !flag(34) &&
                gameBit(21);
     },
     0, 0, 8, nullptr, false},
    {84, false,
     [] {
         // Both limits are needed: a club in fifth but 7 or more points off the first row fails,
         // and so does one close on points but in sixth.
         return dateIs(9, 0, 0) && sim_own_club_division() == 1 && wins(1) == 0 && !flag(34) &&
                ownPlaceWithin(1, 1, 5) && nearTop(1);
     },
     4, 8, 8, nullptr, false},
    {85, true, [] { return gameBit(51); }, 3, 24, 10, nullptr, true},
    {86, true, [] { return flag(6); }, 3, 8, 5, nullptr, false},
    {87, true, [] { return flag(7); }, 2, 24, 5, nullptr, false},
    {89, true, [] { return gameBit(5); }, 4, 8, 5, nullptr, false},
    {90, true, [] { return won(5); }, 3, 25, 8, nullptr, false},
    {91, true, [] { return year() >= 1 && won(5) && wonBefore(818, 1); }, 3, 25, 5, nullptr, false},
    {92, true, [] { return year() >= 2 && won(5) && wonBefore(818, 2); }, 3, 26, 5, nullptr, false},
    {93, true, [] { return gameBit(6); }, 4, 8, 5, nullptr, false},
    {94, true, [] { return won(4); }, 3, 24, 8, nullptr, false},
    {95, true, [] { return year() >= 1 && won(4) && wonBefore(816, 1); }, 3, 24, 5, nullptr, false},
    {96, true, [] { return year() >= 2 && won(4) && wonBefore(816, 2); }, 3, 24, 5, nullptr, false},
    {97, false, [] { return gameBit(2); }, 4, 4, 8,
     [] {
         // Type 107 makes the matching off calls for the same two rivals.
         sim_rival2_on();
         sim_rival3_on();
     },
     false},
    {98, true, [] { return gameBit(7); }, 4, 8, 8, nullptr, false},
    {99, true, [] { return won(11); }, 3, 24, 10, nullptr, true},
    {100, true, [] { return year() >= 1 && won(11) && wonBefore(830, 1); }, 3, 24, 5, nullptr,
     false},
    {101, true, [] { return year() >= 2 && won(11) && wonBefore(830, 2); }, 3, 24, 5, nullptr,
     false},
    {102, false, [] { return gameBit(3); }, 4, 4, 8, sim_rival4_top, false},
    {103, true, [] { return gameBit(8); }, 4, 8, 8, nullptr, false},
    {104, true, [] { return won(12); }, 3, 24, 10, nullptr, true},
    {105, true, [] { return year() >= 1 && won(12) && wonBefore(832, 1); }, 3, 24, 5, nullptr,
     false},
    {106, true, [] { return year() >= 2 && won(12) && wonBefore(832, 2); }, 3, 24, 5, nullptr,
     false},
    {107, false, [] { return gameBit(4); }, 4, 24, 10,
     [] {
         sim_rival2_off();
         sim_rival3_off();
     },
     false},
    {108, false, [] { return sim_own_club_lower_league() == 9 && wins(9) == 0 && gameBit(22); }, 4,
     24, 10, nullptr, false},
    {109, false, [] { return sim_own_club_lower_league() == 8 && wins(8) == 0 && gameBit(23); }, 3,
     24, 10, nullptr, false},
    {110, false,
     [] {
         // Read before the date test, so the record at 0 must exist each time type 110 is checked,
         // not just at step (9, 0, 0).
         const uint8_t place = historyAgo(0)[822];
         return dateIs(9, 0, 0) && sim_own_club_lower_league() == 7 && wins(7) == 0 && place >= 1 &&
                place <= 5 && nearTop(7);
     },
     4, 8, 8, nullptr, false},
    {111, true, [] { return sim_own_club_lower_league() == 7 && gameBit(20); }, 1, 8, 10, nullptr,
     true},
};

// Shared by titles, rival results and the season verdict. Posting comes first, then the optional
// mood and attention changes; no event flag is touched here, so callers set their own.
void celebrate(int type, int step, int duration, int attention) {
    sim_event_post(type, 0);
    if (step != 0) {
        sim_own_squad_add_mood(step, duration);
    }
    if (attention != 0) {
        sim_club_attention_add(attention);
    }
}

int32_t title(const EventTypeMaster* record) {
    const int type = record->type_id;
    for (const TitleRule& r : kTitles) {
        if (r.type != type) {
            continue;
        }
        // The flag is checked before the test, which spares the test's lookups once the title has
        // been celebrated. A failure returns at once because no later row can carry the same type.
        if ((r.owns_flag && sim_event_flag_test(type) != 0) || !r.test()) {
            return 0;
        }
        celebrate(type, r.step, r.duration, r.attention);
        if (r.owns_flag) {
            sim_event_flag_set(type);
        }
        if (r.extra != nullptr) {
            r.extra();
        }
        if (r.followups) {
            sim_post_title_followups(type);
        }
        return 1;
    }
    return 0;
}

// Type 88: a cup of kind 1 ended with the own club while game event bit 52 is set.
int32_t cupOfKindOne(const EventTypeMaster* record) {
    const int type = record->type_id;
    if (sim_event_flag_test(type) != 0) {
        return 0;
    }
    const int n = sim_competition_end_notice_count();
    for (int i = 0; i < n; ++i) {
        const CompetitionEndNotice* e = sim_competition_end_notice(i);
        const int c = e->competition;
        // The place is not looked at: taking part in one of these three cups is enough, provided
        // game event bit 52 is set.
        if ((c == 4 || c == 5 || c == 11) && sim_competition_kind_is_1(c) && e->took_part != 0 &&
            gameBit(52)) {
            celebrate(type, 3, 24, 5);
            // The flag and the return together limit this to one celebration, even if several cups
            // have notices at the same step.
            sim_event_flag_set(type);
            // Type 88 has no offset of its own in sim_post_title_followups(), so it gets the base
            // events, such as 260 and 305.
            sim_post_title_followups(type);
            return 1;
        }
    }
    return 0;
}

bool endedWithOwnClub(int competition) {
    return sim_event_competition_ended_with_own_club(competition);
}

// Rival results and relegation verdicts: {type, 0} and the mood step (2, 4).
struct RivalRule {
    int type;
    // Unlike TitleRule::owns_flag this is only written: rival() raises the flag after firing and
    // does not consult it beforehand.
    bool sets_flag;
    bool (*test)();
};

// Each test begins its condition with the end of the competition, so final places are compared.
// History flags split the rules that share a league: 248 needs flag 8192 clear and 249 needs it
// set, so the two cannot both fire.
const RivalRule kRivals[] = {
    {244, false,
     [] {
         const int rival = placeIn(10, sim_state().rival_club_2);
         // The own club must be third or lower while the rival took one of the first two places.
         // An own place of 0 fails here as well.
         return endedWithOwnClub(10) && ownPlace(10) >= 3 && (rival == 1 || rival == 2);
     }},
    {245, false,
     [] {
         const int rival = placeIn(11, sim_state().rival_club_2);
         // rival > 0 keeps an unplaced rival from counting as ahead, since 0 would be below every
         // real place.
         return endedWithOwnClub(11) && rival > 0 && rival < ownPlace(11);
     }},
    {246, false,
     [] {
         const int rival = placeIn(11, sim_state().rival_club_3);
         return endedWithOwnClub(11) && rival > 0 && rival < ownPlace(11);
     }},
    {247, true,
     [] {
         return endedWithOwnClub(8) && sim_own_club_lower_league() == 8 &&
                sim_history_flag_test(0x800000) && sim_rival_ahead(8) != 0;
     }},
    {248, true,
     [] {
         const SeasonHistoryRecord* last = sim_history_record_ago(1);
         // last is read only after the league and flag checks have passed, and the previous season
         // must also have been spent in regional league 9.
         return endedWithOwnClub(9) && sim_own_club_lower_league() == 9 &&
                !sim_history_flag_test(8192) && last->regional_kind == 9 && sim_rival_ahead(9) != 0;
     }},
    {249, true,
     [] {
         return endedWithOwnClub(9) && sim_own_club_lower_league() == 9 &&
                sim_history_flag_test(8192) && sim_rival_ahead(9) != 0;
     }},
    {250, true,
     [] {
         // Needs both history flags clear, which keeps it apart from 247 (0x800000 set) and 252
         // (0x4000 set).
         return endedWithOwnClub(8) && sim_own_club_lower_league() == 8 &&
                !sim_history_flag_test(0x4000) && !sim_history_flag_test(0x800000) &&
                sim_rival_ahead(8) != 0;
     }},
    {251, true,
     [] {
         return endedWithOwnClub(7) && sim_own_club_lower_league() == 7 &&
                sim_history_flag_test(0x1000000) && sim_rival_ahead(7) != 0;
     }},
    {252, true,
     [] {
         return endedWithOwnClub(8) && sim_own_club_lower_league() == 8 &&
                sim_history_flag_test(0x4000) && sim_rival_ahead(8) != 0;
     }},
    {253, true,
     [] {
         return endedWithOwnClub(7) && sim_own_club_lower_league() == 7 &&
                !sim_history_flag_test(0x1000000) && sim_rival_ahead(7) != 0;
     }},
};

int32_t rival(const EventTypeMaster* record) {
    const int type = record->type_id;
    for (const RivalRule& r : kRivals) {
        if (r.type == type) {
            if (!r.test()) {
                return 0;
            }
            // Every rival result has the same effect, mood step 2 for 4, with no attention.
            celebrate(type, 2, 4, 0);
            if (r.sets_flag) {
                sim_event_flag_set(type);
            }
            return 1;
        }
    }
    return 0;
}

// The season verdict at the year's last step: posts, but answers 0 like its kin.
int32_t seasonVerdict(const EventTypeMaster* record) {
    if (!dateIs(11, 3, 1)) {
        return 0;
    }
    const int verdict = sim_season_verdict();
    // Verdict 2 posts the handler's own type with step 2; verdict 1 posts 255 with step 3. Other
    // values post nothing.
    if (verdict == 2) {
        celebrate(record->type_id, 2, 4, 0);
    } else if (verdict == 1) {
        celebrate(255, 3, 4, 0);
    }
    return 0;
}

// The local sponsor's verdict: 256/257 at mid-season without a mood step, 258/259 at the close
// with one. Answers 0 like the season verdict.
int32_t sponsorVerdict(const EventTypeMaster* record) {
    // One handler serves two registered types: 258 waits for (11, 3, 1), and 256 takes the other
    // branch and waits for (5, 3, 1). Neither does anything without a local sponsor.
    const bool close = record->type_id == 258;
    if (!(close ? dateIs(11, 3, 1) : dateIs(5, 3, 1)) || sim_local_sponsor(nullptr) == 0) {
        return 0;
    }
    const int verdict = sim_season_verdict();
    if (verdict != 1 && verdict != 2) {
        return 0;
    }
    if (close) {
        sim_own_squad_add_mood(verdict == 2 ? 2 : 3, 4);
    }
    // Verdict 2 posts the registered type and verdict 1 the next number, so 256 can yield 257 and
    // 258 can yield 259.
    sim_event_post(verdict == 2 ? record->type_id : record->type_id + 1, 0);
    return 0;
}

}  // namespace

// Each speaker owns a block of five consecutive types, and a picks the line within it. For type
// 104, a is 3, which gives 263 and 308 and, where their conditions hold, 268, 303 and the
// secretaries' 273 to 298. A sixth variant would run into the next block.
void sim_post_title_followups(int type) {
    const int a = type == 85 ? 1 : type == 99 ? 2 : type == 104 ? 3 : type == 111 ? 4 : 0;
    static const int kSecretaries[6] = {270, 290, 285, 295, 280, 275};
    const int current = sim_state().own.secretary_index;
    // The array is indexed by secretary number, so its order must not be sorted. The secretary in
    // office stays silent, as do those not yet known.
    for (int i = 0; i < 6; ++i) {
        if (i != current && sim_secretary_known(i)) {
            sim_event_post(kSecretaries[i] + a, 0);
        }
    }
    sim_event_post(260 + a, 0);
    if (sim_squad_event_bit(15) != 0 && sim_local_sponsor(nullptr) != 0) {
        sim_event_post(300 + a, 0);
    }
    sim_event_post(305 + a, 0);
    if (sim_squad_event_bit(7) != 0 && sim_state().own.squad.manager.staff_id != 621) {
        sim_event_post(265 + a, 0);
    }
}

// Tells whether the fourth rival is ahead of the own club, seen from league k. A lower league
// number outranks places: a rival in 8 is ahead of an own club in 9 wherever either finished. No
// league for the rival (0) means not ahead.
int sim_rival_ahead(int k) {
    const int r = sim_fourth_rival_regional_league();
    if (r == 0) {
        return 0;
    }
    if (r == 7) {
        return k == 8 || k == 9 ? 1 : 0;
    }
    if (r == 8 && k == 9) {
        return 1;
    }
    if (r != k) {
        return 0;
    }
    // Reached only when both are in league k. Rival third and own club fifth gives 1; equal places
    // give 0.
    return placeIn(k, sim_state().rival_club_4) < ownPlace(k) ? 1 : 0;
}

// Indexes the table by event type, so it must have at least 259 entries. Types 255, 257 and 259
// get no handler here because the verdict handlers post them directly.
void sim_event_handlers_fill_titles(SimEventHandler* table) {
    for (const TitleRule& r : kTitles) {
        table[r.type] = title;
    }
    table[88] = cupOfKindOne;
    for (const RivalRule& r : kRivals) {
        table[r.type] = rival;
    }
    table[254] = seasonVerdict;
    table[256] = sponsorVerdict;
    table[258] = sponsorVerdict;
}
