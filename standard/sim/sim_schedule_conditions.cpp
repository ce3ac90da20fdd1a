/*
 * Decides which schedule items are on offer and how well an item works when carried out. The
 * refresh runs available() over the items, which looks at facilities, sponsors, competition wins
 * and the year, and stores the answers as availability flags. The rating asks great() whether the
 * item's special condition holds and returns level 2 if so, otherwise 1. Many conditions read the
 * player last assigned to the item or the current own match, so both must be in place before the
 * rating. With preview 0 the rating also adds to the year's counters.
 */
#include "standard/sim/sim_schedule_conditions.h"

#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_sponsor_local.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/sim_year_record.h"

namespace {

// Offsets for runCounter().
constexpr int kRunWins = 0;  // bytes of the season's running counters
constexpr int kRunLosses = 1;

bool built(int k) {
    return sim_stadium_facility_built(k);
}

// One contracted sponsor from the list is enough.
bool sponsor(std::initializer_list<int> ids) {
    for (int id : ids) {
        if (sim_is_contracted_sponsor(id)) {
            return true;
        }
    }
    return false;
}

const CompetitionMaster* comp(int c) {
    return sim_competition_master(c);
}

// Looks at the current season's record, where a first result value of 1 counts as a win; great()
// uses record 1 for the season before.
bool won(int c) {
    return sim_history_record_ago(0)->results[c][0] == 1;
}

// Some competition 0..23 won this season whose row passes the test.
template <typename Test>
bool wonAny(Test test) {
    // The win is checked before the master row is read. The test also receives the competition
    // number, for conditions that compare with earlier seasons.
    for (int c = 0; c < kSimCompetitions; ++c) {
        if (won(c) && test(*comp(c), c)) {
            return true;
        }
    }
    return false;
}

// A competition of format 3 does not count here, whatever its grade.
bool titleWon() {
    return wonAny([](const CompetitionMaster& m, int) { return m.grade >= 2 && m.format != 3; });
}

// Finds the item's last assigned player in the own squad. The result is null when the stored id is
// not valid or the player is no longer in the squad. The trait, level, class and flag helpers
// below turn null into false or 0, so conditions built on them simply fail without a player.
const SquadMember* itemPlayer(int item) {
    const int id = sim_schedule_item_state(item).player_id;
    if (!sim_is_valid_player_id(id)) {
        return nullptr;
    }
    for (const SquadMember& m : sim_state().own.squad.members) {
        if (m.player_id == id) {
            return &m;
        }
    }
    return nullptr;
}

// The slot comes from pointer arithmetic, so m must be an element of the own squad's array and not
// a copy. Pointers from itemPlayer meet this.
int slotOf(const SquadMember& m) {
    return static_cast<int>(&m - sim_state().own.squad.members);
}

bool trait(const SquadMember* m, int t) {
    return m != nullptr && sim_player_has_trait(sim_player_master(m->player_id), t);
}
bool fullTraits(const SquadMember* m) {
    return m != nullptr && sim_member_has_full_traits(*m);
}
int levelOf(const SquadMember* m) {
    return m != nullptr ? sim_member_level(*m) : 0;
}
int classOf(const SquadMember* m) {
    return m != nullptr ? m->exp_grade : 0;
}
// Event bits 10..17 of the member.
bool eventBits10to17(const SquadMember* m) {
    if (m == nullptr) {
        return false;
    }
    for (int n = 10; n <= 17; ++n) {
        if (sim_member_event_bit(slotOf(*m), n) != 0) {
            return true;
        }
    }
    return false;
}
bool memberFlags(const SquadMember* m, uint32_t bits) {
    return m != nullptr && (m->flags & bits) != 0;
}
// Searches the whole squad and not just the item's player; one valid player who is able to play
// and has the trait is enough.
bool anyPlayableWithTrait(int t) {
    const SquadRecord& squad = sim_state().own.squad;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (sim_is_valid_player_id(squad.members[s].player_id) && sim_member_can_play(squad, s) &&
            sim_player_has_trait(sim_player_master(squad.members[s].player_id), t)) {
            return true;
        }
    }
    return false;
}

// Null unless the current step has a fixture and a competition number other than 0. Code that has
// checked the result for null can therefore use e->fixture without a further check.
const OwnMatchEntry* matchStep() {
    const OwnMatchEntry* e = sim_own_match_current();
    return e != nullptr && e->fixture != nullptr && e->competition != 0 ? e : nullptr;
}
bool firstRound(const OwnMatchEntry* e) {
    return e != nullptr && e->round == 0;
}
bool lastRound(const OwnMatchEntry* e) {
    return e != nullptr && sim_is_last_match_day(e->competition, e->fixture);
}
// Unlike firstRound and lastRound, this function, specialMatch and opponentCrowd read e without a
// null check, so the caller has to make it.
int otherClub(const OwnMatchEntry* e) {
    return sim_is_own_club(e->fixture->home) ? e->fixture->away : e->fixture->home;
}
bool specialMatch(const OwnMatchEntry* e) {
    const int home = e->fixture->home;
    const int away = e->fixture->away;
    return sim_match_label(home, away, sim_club_record(home), sim_club_record(away)) != 0;
}

// A divisor below 1 gives 0, so a missing capacity fails thresholds such as 0.6 and does not cause
// a division by zero.
float ratio(int64_t a, int64_t b) {
    return b < 1 ? 0.0f : static_cast<float>(a) / static_cast<float>(b);
}
float fillRatio() {
    const FixtureCrowd* c = sim_match_day_crowd();
    return c->capacity > 0 ? static_cast<float>(c->crowd) / static_cast<float>(c->capacity) : 0.0f;
}
// Uses the same 4096 steps as sim_broadcast_class: level 5 starts at 20,480 and level 10 at
// 40,960.
int broadcastLevel() {
    const int l = sim_match_day_attendance_record().broadcast / 4096;
    return l < 0 ? 0 : l > 15 ? 15 : l;
}
float attendanceRatio() {
    return ratio(sim_season_mean_crowd(), sim_stadium_capacity());
}
// Supporters and members of the fixture's side that is not the own club.
int opponentCrowd(const OwnMatchEntry* e) {
    const AttendanceRecord& a = sim_match_day_attendance_record();
    // Index 0 is the home side and 1 the away side, so the opponent is 1 when the own club plays
    // at home.
    const int other = sim_is_own_club(e->fixture->home) ? 1 : 0;
    return a.supporters[other] + a.members[other];
}
int runCounter(int at) {
    return sim_own_match_run_counters()[at];
}
int month() {
    return sim_state().date.month;
}
int week() {
    return sim_state().date.week;
}
// Both ends are included and lo must not be above hi. A span across the turn of the year needs two
// calls, as for item 9 in great().
bool monthIn(int lo, int hi) {
    return month() >= lo && month() <= hi;
}
float stadiumGradeRatio() {
    return ratio(sim_stadium_facility_grade_sum(), sim_facility_master(sim_stadium_kind())[7]);
}

// Answers only whether an item may be offered; its stock is not looked at here, and how well it
// works is left to great().
bool available(int item) {
    switch (item) {
        case 0:
        case 4:
        case 64:
            return false;
        case 3:
        case 49:
        case 50:
            return built(7);
        case 5:
            return built(7) && wonAny([](const CompetitionMaster& m, int) {
                       return m.category == 1 && m.format != 3;
                   });
        case 6:
            return built(7) && sim_history_flag_test(0x1000 | 0x2000 | 0x4000);
        case 7:
            return sponsor({49, 117});
        case 8:
            return sponsor({71, 116});
        case 9:
            return sponsor({45, 46, 47});
        case 10:
            return sponsor({32});
        case 11:
            return sponsor({33, 51, 79, 108});
        case 12:
            return sponsor({101});
        case 13:
            return sponsor({50});
        case 14:
            return sponsor({81});
        case 23:
            return built(29);
        case 24:
            return built(1);
        case 25:
            return built(31) || built(32);
        case 26:
            return sponsor({13});
        case 27:
            return sponsor({9});
        case 28:
            return sponsor({34, 74});
        case 29:
            return sponsor({11});
        case 36:
            return built(13);
        case 37:
        case 38:
            return built(12);
        case 39:
            return sponsor({109});
        case 40:
            return sponsor({123});
        case 51:
            return built(22);
        case 52:
            return sponsor({38, 41, 88, 155, 156, 200, 201, 211, 212, 213, 287, 288});
        case 59:
            return built(35);
        case 62:
            return built(28);
        case 63:
            // True in years 10, 20, 30 and so on. Year 0 needs its own test because 0 % 10 is 0 as
            // well.
            return sim_year_index() > 0 && sim_year_index() % 10 == 0;
        default:  // 1, 2, 15-22, 30-35, 41-48, 53-58, 60, 61
            // The range test makes numbers outside the item table unavailable.
            return item > 0 && item < kSimScheduleItems;
    }
}

// True when the item earns level 2. The player and the match are fetched up front for whichever
// item is asked about, and either may be null, so a new case must check them or go through the
// helpers that accept null.
bool great(int item) {
    const SquadMember* p = itemPlayer(item);
    const OwnMatchEntry* e = matchStep();
    const SeasonHistoryRecord& last = *sim_history_record_ago(1);
    switch (item) {
        case 1:
            return eventBits10to17(p);
        case 2:
        case 41:
        case 44:
        case 46:
            return fillRatio() >= 0.8f;
        case 3:
        case 4:
        case 30:
            return trait(p, 8);
        case 5:
            // The competition must have exactly one win on record or have been won last season
            // too; the lambda takes c for these two lookups.
            return built(7) && wonAny([&](const CompetitionMaster& m, int c) {
                       return m.category == 1 && m.format != 3 &&
                              (sim_competition_history_wins(c) == 1 || last.results[c][0] == 1);
                   });
        case 6:
            // Three checks of the same shape, each pairing a current flag with a competition and a
            // flag of last season: 0x1000 with 1 and 0x10000, 0x2000 with 8 and 0x800000, 0x4000
            // with 7 and 0x1000000. The current flag alone is not enough; there must be no entries
            // on record or last season's flag must be set.
            return (sim_history_flag_test(0x1000) &&
                    (sim_competition_history_entries(1) == 0 || (last.flags & 0x10000) != 0)) ||
                   (sim_history_flag_test(0x2000) &&
                    (sim_competition_history_entries(8) == 0 || (last.flags & 0x800000) != 0)) ||
                   (sim_history_flag_test(0x4000) &&
                    (sim_competition_history_entries(7) == 0 || (last.flags & 0x1000000) != 0));
        case 7:
            if (p == nullptr) {
                return false;
            }
            // One of these five parameters at 65 or more is enough.
            for (int k : {0, 1, 2, 19, 23}) {
                if (p->params[k] > 64) {
                    return true;
                }
            }
            return false;
        case 8:
            return monthIn(2, 5) && levelOf(p) >= 8;
        case 9:
            return monthIn(0, 2) || monthIn(9, 11);
        case 10:
        case 63:
            return titleWon();
        case 11:
            return monthIn(10, 11) && wonAny([](const CompetitionMaster& m, int) {
                       return m.grade >= 1 && m.format != 3;
                   });
        case 12:
            return levelOf(p) >= 5 || fullTraits(p) || trait(p, 4) || trait(p, 7);
        case 13:
            return classOf(p) >= 8;
        case 14:
            return monthIn(4, 7);
        case 15:
        case 18:
            return broadcastLevel() >= 10;
        case 16:
            return classOf(p) >= 8 || fullTraits(p) || trait(p, 4);
        case 17:
        case 25:
            return e != nullptr && (firstRound(e) || lastRound(e));
        case 19:
            return e != nullptr && specialMatch(e);
        case 20:
            // pickC suggests item 20 on these same dates only, so the two tests have to change
            // together.
            return (month() == 4 && week() == 0) || month() == 7;
        case 21:
            return (month() == 8 && week() == 2) || built(21);
        case 22: {
            int kind = 0;
            // Only the return value decides; what the call writes to kind is dropped.
            return sim_local_sponsor(&kind) != 0;
        }
        case 23:
            return broadcastLevel() >= 5 && monthIn(6, 7);
        case 24:
            return anyPlayableWithTrait(4);
        case 26:
            // Good and bad form both qualify: three wins or three losses on the run counters, or
            // the last match day.
            return e != nullptr &&
                   (lastRound(e) || runCounter(kRunWins) >= 3 || runCounter(kRunLosses) >= 3);
        case 27:
        case 38:
            return trait(p, 8) || trait(p, 7);
        case 28:
            return stadiumGradeRatio() >= 0.6f;
        case 29:
            return e != nullptr && (firstRound(e) || lastRound(e) || runCounter(kRunWins) >= 3);
        case 31:
            return classOf(p) >= 8 || memberFlags(p, 0x20 | 0x40 | 0x2000000 | 0x4000000);
        case 32:
        case 33: {
            if (p == nullptr) {
                return false;
            }
            // Item 32 looks at one calculated rating, r[4]. Item 33 takes the highest single
            // parameter, so one value of 60 is enough however low the others are.
            if (item == 32) {
                uint8_t r[6];
                sim_member_ratings(r, *p, &sim_state().own.squad);
                return r[4] >= 60;
            }
            int best = 0;
            for (uint8_t v : p->params) {
                best = v > best ? v : best;
            }
            return best >= 60;
        }
        case 34:
            // Reads byte 8 of the extension record by position, so a change to that record's
            // layout would silently change this condition.
            return p != nullptr && reinterpret_cast<const uint8_t*>(sim_player_extension(
                                       sim_player_master(p->player_id)))[8] >= 3;
        case 35:
            return p != nullptr && p->salary >= 20000 &&
                   (fullTraits(p) || trait(p, 4) || trait(p, 7));
        case 36:
            // Only a player not in top condition: able to play but with condition points of
            // 74 or fewer.
            return p != nullptr && trait(p, 6) &&
                   sim_member_can_play(sim_state().own.squad, slotOf(*p)) && p->fatigue <= 74;
        case 37:
            return p != nullptr && levelOf(p) >= 5 &&
                   !sim_player_is_domestic(p->player_id, sim_state().own.squad.club_id);
        case 39:
            return levelOf(p) >= 8;
        case 40:
            return levelOf(p) >= 8 && (eventBits10to17(p) || memberFlags(p, 0x10000000));
        case 42: {
            CompetitionResult r;
            sim_club_competition_result(&r, sim_own_club_division(), kSimOwnClubAlias);
            // The lower limit keeps out a place of 0, which would otherwise pass as one of the top
            // five.
            return r.place >= 1 && r.place <= 5;
        }
        case 43:
            return e != nullptr && comp(e->competition)->grade >= 3;
        case 45:
            return e != nullptr &&
                   (fillRatio() >= 0.8f || lastRound(e) || runCounter(kRunWins) >= 5);
        case 47:
            // Any one of the three is enough. For the last, 4,000 opposing supporters and members
            // in a stadium for 10,000 give 0.4 and just qualify.
            return e != nullptr &&
                   (specialMatch(e) || sim_club_relation_state(otherClub(e)) == 0 ||
                    ratio(opponentCrowd(e), sim_match_day_crowd()->capacity) >= 0.4f);
        case 48: {
            if (e == nullptr) {
                return false;
            }
            const SeasonDate& d = sim_state().date;
            const bool leagueHome =
                e->competition == sim_own_club_division() && sim_is_own_club(e->fixture->home);
            // The two fixed dates count for home and away matches alike. On other dates it takes a
            // home match in the own division or the last match day of the competition.
            return (d.month == 5 && d.week == 3 && d.half == 1) ||
                   (d.month == 7 && d.week == 0 && d.half == 1) || leagueHome || lastRound(e);
        }
        case 49:
            return sim_state().date.match_day_condition == 2;
        case 50:
            return month() == 2;
        case 51:
            return (month() == 6 && week() == 0) || month() == 7 || (month() == 9 && week() == 3) ||
                   (month() == 11 && week() == 3) || (month() == 1 && week() == 1) ||
                   (month() == 2 && week() == 1);
        case 52:
            return monthIn(6, 7);
        case 53:
            return attendanceRatio() >= 0.8f && anyPlayableWithTrait(8);
        case 54:
            return levelOf(p) >= 8 || fullTraits(p) || trait(p, 4) || trait(p, 7) || trait(p, 8);
        case 55:
            // Widening to 64 bits before the addition keeps large crowd figures from overflowing
            // int.
            return e != nullptr &&
                   ratio(int64_t{opponentCrowd(e)} + sim_match_day_attendance_record().public_count,
                         sim_match_day_crowd()->capacity) >= 0.6f;
        case 56: {
            const int lvl = sim_works().clubhouse_level;
            // A negative clubhouse level is read as row 0, so the lookup does not get a negative
            // index.
            return ratio(sim_clubhouse_facility_grade_sum(),
                         sim_master_row(65, lvl < 0 ? 0 : lvl, 3)[2]) >= 0.6f;
        }
        case 57: {
            int fame = 0;
            // Counts the valid ids among the 50 history entries; at least three are needed,
            // together with facility 38 and a stadium grade ratio of 0.6. The memcpy reads each id
            // without relying on the entry's type or alignment.
            for (int i = 0; i < 50; ++i) {
                int32_t id;
                std::memcpy(&id, sim_season_stats().player_history[i], 4);
                fame += sim_is_valid_player_id(id) ? 1 : 0;
            }
            return stadiumGradeRatio() >= 0.6f && built(38) && fame >= 3;
        }
        case 58:
        case 59: {
            if (e == nullptr) {
                return false;
            }
            const int distance =
                sim_town_distance_class(sim_club_record(e->fixture->home)->town_id,
                                        sim_club_record(e->fixture->away)->town_id);
            // The two items split the fixtures by the distance between the towns: 59 takes class 2
            // and needs a mean attendance of 80 %, 58 takes the other classes and needs 60 %. At
            // class 2 and 70 % neither condition holds.
            return attendanceRatio() >= (item == 58 ? 0.6f : 0.8f) &&
                   (item == 58 ? distance != 2 : distance == 2) && broadcastLevel() >= 5;
        }
        case 60:
            return e != nullptr && attendanceRatio() >= 0.6f && broadcastLevel() >= 5;
        case 62:
            return sim_game_flag_test(34) && titleWon();
        default:  // 0, 64 never; 61's weekly flag copy is not kept
            return false;
    }
}

}  // namespace

// Writes all the flags anew, clearing as well as setting them, so an item goes off offer once its
// sponsor or facility is gone. Run it after such changes and before sim_schedule_item_usable is
// relied on.
void sim_schedule_items_refresh() {
    for (int item = 0; item < kSimScheduleItems; ++item) {
        sim_schedule_item_availability_set(item, available(item) ? 1 : 0);
    }
}

int sim_schedule_item_condition(int item, int preview) {
    // A number outside the table gets the plain level and leaves before the counters and the
    // master row are touched.
    if (item < 0 || item >= kSimScheduleItems) {
        return 1;
    }
    const int level = great(item) ? 2 : 1;
    // Each call with preview 0 counts as one item carried out, so rating the same item twice this
    // way would count it twice.
    if (preview == 0) {
        YearClubRecord& y = sim_year_record();
        // The year's counters stop at the top of their types, 32,767 here and 255 for the two
        // below, instead of wrapping round.
        y.items_judged = static_cast<int16_t>(y.items_judged < 32767 ? y.items_judged + 1 : 32767);
        int32_t kind;
        std::memcpy(&kind, sim_master38_entry(item) + 4, 4);
        if (kind == 5) {
            y.kind5_judged = static_cast<uint8_t>(y.kind5_judged < 255 ? y.kind5_judged + 1 : 255);
            if (level == 2) {
                y.kind5_great = static_cast<uint8_t>(y.kind5_great < 255 ? y.kind5_great + 1 : 255);
            }
        }
        // This count is kept outside the year record and has no upper limit here.
        if (item == 33) {
            ++sim_schedule_item33_count();
        }
    }
    return level;
}
