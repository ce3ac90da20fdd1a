/*
 * Takes the own club's match from the fixture list to the season books. The find and prepare calls
 * choose the current entry and fill one shared header; the kick-off set-up then builds both
 * squads, the opponent's form, the conditions and the attendance. sim_match_after stores the
 * result and, unless skipped, passes it to sim_match_record, which updates club counters, season
 * flags and members. Preparation must come before kick-off, because the crowd estimate it leaves
 * in the season state is read there. Most counters are raw bytes and words inside state records,
 * so the offsets below are part of the stored layout.
 */
#include "standard/sim/sim_own_match.h"

#include <cstring>
#include <initializer_list>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_crowd.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_distinction.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training.h"
#include "standard/sim/sim_work.h"

namespace {

// The one header for the current own match. fillHeader clears it completely, so a value that must
// survive a refill has to be saved first, and values worked out earlier are stored only after the
// refill.
MatchDayHeader gHeader;

// History record: the season's club figures at 0 and one row per league kind at 14 + 14 x row.
enum HistoryByte {
    // These offsets serve both the season figures and each league-kind row, so the order and the
    // count of 14 must match kHistoryRowSize. Row 2, for example, starts at 14 + 14 x 2 = byte 42
    // and keeps its points at byte 55.
    kHomeGames = 0,
    kAwayGames,
    kHomeWins,
    kAwayWins,
    kLosses,
    kDraws,
    kGoalsFor,
    kGoalsAgainst,
    kMeanValue,
    kLongestWinRun,
    kLongestLossRun,
    kLongestScoringRun,
    kLongestCleanRun,
    kPoints,
};
constexpr int kHistoryRowSize = 14;

// All-time words: the first 68 bytes of the state's extra section.
enum AllTimeWord {
    // Seven single words and two groups of five make 17 words, which are the 68 bytes. A
    // league-kind row is added to the start of its group, so it must stay within 0 to 4.
    kAllHomeGames = 0,
    kAllAwayGames,
    kAllWins,
    kAllLosses,
    kAllDraws,
    kAllGoalsFor,
    kAllGoalsAgainst,
    kAllLeagueHomeGames,                            // 5 words, one per league-kind row
    kAllLeagueAwayGames = kAllLeagueHomeGames + 5,  // 5 words
};

// Running counters: the first 40 bytes of the season totals record (state offset 100460),
// cleared with it at the season close.
enum RunByte {
    // recordFigures addresses these four as runs[0] to runs[3], for the season as well as for a
    // row, so their order is fixed.
    kWinRun = 0,
    kLossRun,
    kScoringRun,
    kCleanRun,
    // Five rows of 4 bytes fill bytes 4 to 23; row 2 has its win, loss, scoring and clean runs at
    // bytes 12 to 15.
    kRowRuns,  // 4 bytes per league-kind row, in the order above
    kLeagueHomeWithoutWin = kRowRuns + 20,
    kLeagueWithoutWin,
    kLeagueWithoutGoal,
    kLeagueLastConceded,
    kGiantKillings,
    kRivalWins,
    kRivalLosses,
    // The player id and his count are adjacent, so one 8-byte clear from here resets both.
    kDerbyPlayer = 32,  // int32
    kDerbyCount = 36,
};

// Saturates at 0 and 255 instead of wrapping, so a full counter stays full: 254 + 3 gives 255.
void byteAdd(uint8_t& b, int n) {
    const int v = b + n;
    b = static_cast<uint8_t>(v > 255 ? 255 : v < 0 ? 0 : v);
}

// Adds in 64 bits, so the sum cannot overflow before it is limited to 0 and kSimAllTimeMax.
void wordAdd(int32_t& w, int n) {
    const int64_t v = static_cast<int64_t>(w) + n;
    w = static_cast<int32_t>(v > kSimAllTimeMax ? kSimAllTimeMax : v < 0 ? 0 : v);
}

void raise(uint8_t& longest, int run) {
    if (run > longest) {
        longest = static_cast<uint8_t>(run > 255 ? 255 : run);
    }
}

// The own club can be named by more than one number, so two different numbers still match when
// both mean the own club.
bool sameClub(int a, int b) {
    return a == b || (sim_is_own_club(a) && sim_is_own_club(b));
}

// Club 0 is refused first, since a rival field holding 0 would otherwise match it.
bool isRival(int club) {
    const SeasonState& s = sim_state();
    return club != 0 && (club == s.rival_club_id || club == s.rival_club_2 ||
                         club == s.rival_club_3 || club == s.rival_club_4);
}

int levelOf(int club) {
    return sim_is_own_club(club) ? sim_club_level(club) : sim_club_record(club)->level;
}

int sideGoals(const MatchResultSide& side) {
    return side.periodGoals[0] + side.periodGoals[1] + side.periodGoals[2] + side.periodGoals[3];
}

// One set of club figures (the season header or a league-kind row) after a match.
void recordFigures(uint8_t* f, uint8_t* runs, bool home, int outcome, int goals_for,
                   int goals_against, int value, bool points) {
    // The game is counted before anything else because the mean below divides by the number of
    // games including this one.
    byteAdd(f[home ? kHomeGames : kAwayGames], 1);
    if (outcome == 2) {
        byteAdd(f[home ? kHomeWins : kAwayWins], 1);
        byteAdd(runs[0], 1);
        runs[1] = 0;
        raise(f[kLongestWinRun], runs[0]);
        if (points) {
            byteAdd(f[kPoints], 3);
        }
    } else if (outcome == 3) {
        byteAdd(f[kLosses], 1);
        byteAdd(runs[1], 1);
        runs[0] = 0;
        raise(f[kLongestLossRun], runs[1]);
    } else {
        // A draw ends the winning run and the losing run alike; the scoring and clean-sheet runs
        // depend on goals alone and are handled for all outcomes below.
        byteAdd(f[kDraws], 1);
        runs[0] = 0;
        runs[1] = 0;
        if (points) {
            byteAdd(f[kPoints], 1);
        }
    }
    byteAdd(f[kGoalsFor], goals_for);
    byteAdd(f[kGoalsAgainst], goals_against);
    // Both runs stop at 255 and fall to 0 when broken. A goalless draw therefore ends the scoring
    // run but lengthens the clean one.
    runs[2] = goals_for > 0 ? static_cast<uint8_t>(runs[2] < 255 ? runs[2] + 1 : 255) : 0;
    runs[3] = goals_against == 0 ? static_cast<uint8_t>(runs[3] < 255 ? runs[3] + 1 : 255) : 0;
    raise(f[kLongestScoringRun], runs[2]);
    raise(f[kLongestCleanRun], runs[3]);
    const int games = f[kHomeGames] + f[kAwayGames];
    if (games > 0) {
        // Running integer mean, rebuilt from the stored mean and the earlier games: a mean of 50
        // after 3 games and a new value of 60 give (50 x 3 + 60) / 4 = 52. The fraction is dropped
        // at each match.
        f[kMeanValue] = static_cast<uint8_t>(
            sim_clamped_range((f[kMeanValue] * (games - 1) + value) / games, 0, 256));
    }
}

// Outcome seen from the own side: 2 won, 3 lost, 1 drawn.
int ownOutcome(int outcome, int own_side) {
    // The result is stated by side: 2 means side 0 won and 3 means side 1 won. An own club on side
    // 1 with result 3 has therefore won and gets 2.
    if (outcome == 2) {
        return own_side == 0 ? 2 : 3;
    }
    if (outcome == 3) {
        return own_side == 1 ? 2 : 3;
    }
    return 1;
}

// Gives -1 for a player who is not in the own squad, which callers must test before indexing. They
// also check that the id is valid first, because 0 would match an empty slot.
int slotOfPlayer(int player_id) {
    const SquadRecord& squad = sim_state().own.squad;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (squad.members[s].player_id == player_id) {
            return s;
        }
    }
    return -1;
}

// An injury of the match: the member's status and weeks, a serious one ends his special
// training or study, and an injury report.
void injure(int slot, SquadMember& m, int kind) {
    // Sets the status and weeks first, since the report below reads both back from the member.
    sim_member_injure(m.status, m.status_weeks, kind);
    sim_match_injury_count(slot);
    sim_member_event_bit_set(slot, 28);
    if (kind == 2) {
        sim_special_training_remove(m.player_id);
        sim_study_remove(m.player_id);
    }
    int32_t words[11] = {};
    words[0] = 1;
    words[2] = m.player_id;
    words[3] = m.status;
    int weeks = m.status_weeks;
    // In the second half of the week the report shows one week less; the member's own count is
    // left unchanged.
    if (weeks > 0 && sim_is_second_half()) {
        --weeks;
    }
    uint8_t report[kSimReportSize];
    std::memcpy(report, words, sizeof words);
    // Byte 16 is the first byte of words[4], which is still 0, so the weeks must be written after
    // the copy or the copy would erase them.
    report[16] = static_cast<uint8_t>(sim_clamped_range(weeks, 0, 256));
    sim_report_post(report);
}

// A season flag of the history record with its game event bit, once per season.
void seasonFlag(bool holds, uint32_t flag, int bit) {
    if (holds && !sim_history_flag_test(flag)) {
        sim_history_flag_set(flag);
        sim_game_event_bit_set(bit);
    }
}

bool titleByteAgo(int n) {
    // The history is a ring: adding its length before subtracting keeps the index from going
    // negative. At index 0 with n = 1 this lands on the last record. It holds for n up to
    // kSimHistoryRecords.
    const int index = (sim_state().own.history_index + kSimHistoryRecords - n) % kSimHistoryRecords;
    return sim_state().own.history[index * kSimHistoryRecordSize + 810] == 1;
}

void seasonFlags(int competition) {
    const LeagueBlock* b = sim_league_block(competition);
    // The block found may belong to a different competition, in which case its table says nothing
    // about this one.
    if (b == nullptr || b->competition != competition) {
        return;
    }
    const int own = kSimOwnClubAlias;
    const int division = sim_own_club_division();
    switch (competition) {
        case 2:
            // Competitions 2 and 1 raise flags only while the own club is in that division; the
            // three cases after them test the table alone.
            if (division == 2) {
                seasonFlag(sim_league_top3_secured(b, own), 4096, 21);
            }
            break;
        case 1:
            if (division != 1) {
                break;
            }
            // Written out instead of using seasonFlag because the game flags below must change
            // only on the first detection in a season, not after every later match.
            if (sim_league_title_secured(b, own) && !sim_history_flag_test(1024)) {
                sim_history_flag_set(1024);
                sim_game_event_bit_set(19);
                if (!sim_game_flag_test(34)) {
                    sim_game_flag_set(34);
                    sim_game_event_bit_set(51);
                }
                // Flag 6 needs the title byte in the previous record, flag 7 in the previous two.
                // The else lets one call set only one of them, so in a run of titles the second
                // can set flag 6 and the third flag 7.
                if (!sim_game_flag_test(6) && titleByteAgo(1)) {
                    sim_game_flag_set(6);
                } else if (!sim_game_flag_test(7) && titleByteAgo(1) && titleByteAgo(2)) {
                    sim_game_flag_set(7);
                }
            }
            seasonFlag(sim_league_bottom3_certain(b, own), 0x10000, 31);
            break;
        case 9:
            seasonFlag(sim_league_top3_secured(b, own), 8192, 22);
            break;
        case 8:
            seasonFlag(sim_league_top3_secured(b, own), 0x4000, 23);
            seasonFlag(sim_league_bottom3_certain(b, own), 0x800000, 48);
            break;
        case 7:
            seasonFlag(sim_league_title_secured(b, own), 2048, 20);
            seasonFlag(sim_league_bottom3_certain(b, own), 0x1000000, 49);
            break;
        default:
            break;
    }
}

// Personal record fields that a match moves (offsets of the 200-byte record).
constexpr int kMonthMatches = 4;
constexpr int kMonthCountB = 5;
constexpr int kMonthCountC = 6;
constexpr int kMonthTotalA = 8;
constexpr int kMonthCountD = 10;
constexpr int kMonthTotalB = 12;
// One byte for each of 13 positions, 0 to 12, filling bytes 15 to 27 right up to the position mask
// at 28.
constexpr int kMonthByPosition = 15;
constexpr int kPositionMask = 28;
constexpr int kMonthCountE = 32;
constexpr int kSeasonCount = 132;
constexpr int kSeasonByPosition = 136;

// The field lies at a byte offset in a raw record, so it is copied out and back instead of being
// accessed through a cast pointer.
void add16(uint8_t* at, int n) {
    uint16_t v;
    std::memcpy(&v, at, 2);
    v = static_cast<uint16_t>(sim_clamped_range(v + n, 0, 0x10000));
    std::memcpy(at, &v, 2);
}

void add32(uint8_t* at, int n) {
    int32_t v;
    std::memcpy(&v, at, 4);
    v = sim_clamped_range(v + n, 0, 0x10000);
    std::memcpy(at, &v, 4);
}

// Whether another filled slot of the own squad has the member's position.
bool positionShared(int slot) {
    const SquadRecord& squad = sim_state().own.squad;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (s != slot && squad.members[s].player_id != 0 &&
            squad.members[s].position == squad.members[slot].position) {
            return true;
        }
    }
    return false;
}

// The month and season counters of a member listed for the match.
void personalCounters(int slot, const MatchResultPlayer& p, bool counting) {
    // Called for members with a role in the match, whether or not they played, so the match count
    // goes up for an unused one too.
    uint8_t* r = sim_personal_record(slot);
    const SquadMember& m = sim_state().own.squad.members[slot];
    byteAdd(r[kMonthMatches], 1);
    // Moods 1 and 2 are the low ones that sim_match_pre_form can set; a member in either gets none
    // of the counters guarded by this flag.
    const bool moody = m.mood == 1 || m.mood == 2;
    uint32_t mask;
    std::memcpy(&mask, r + kPositionMask, 4);
    if (p.minutes > 0) {
        if (counting && !moody) {
            byteAdd(r[kMonthCountC], 1);
            add16(r + kMonthTotalA, p.minutes);
            if (p.role == 2) {
                byteAdd(r[kMonthCountB], 1);
            }
            // These counters are for a member who is the only one in the squad with his position.
            if (!positionShared(slot)) {
                add32(r + kSeasonCount, 1);
                byteAdd(r[kMonthCountD], 1);
                add16(r + kMonthTotalB, p.minutes);
            }
        }
        // The position must be below 13, or the byte counter would run into the mask and the shift
        // would set a foreign bit. Position 4 adds to byte 19 and to the word at 136 + 16 = 152,
        // and sets mask bit 4.
        if (p.role == 2 && sim_is_index(p.mainPosition, 13)) {
            add32(r + kSeasonByPosition + 4 * p.mainPosition, 1);
            byteAdd(r[kMonthByPosition + p.mainPosition], 1);
            mask |= 1u << p.mainPosition;
        }
    } else {
        if (counting && !moody && !positionShared(slot)) {
            byteAdd(r[kMonthCountD], 1);
            add32(r + kMonthCountE, 1);
        }
        // Being listed without playing clears the collected positions, while playing in a role
        // other than 2 leaves them as they were.
        mask = 0;
    }
    std::memcpy(r + kPositionMask, &mask, 4);
}

// Fatigue after the match of a member who was in the match squad, and, when he played, the
// familiarity with every teammate who played too.
void afterMatchFatigue(int slot, const MatchResultPlayer& p, const MatchResultSide& side,
                       int load) {
    SquadRecord& squad = sim_state().own.squad;
    SquadMember& m = squad.members[slot];
    const uint8_t* month = sim_current_season_entry(slot);
    int32_t owner;
    std::memcpy(&owner, month, 4);
    // The season entry starts with a player id. If it is not this member's, his appearances are
    // unknown, so no fatigue is added; familiarity below is still updated.
    if (owner == m.player_id) {
        int f = load == 1 || load == 2 ? load : 0;
        f += p.minutes >= 80 ? 2 : p.minutes >= 46 ? 1 : 0;
        const int apps = month[kSimMonthAppearances];
        f += apps >= 40 ? 8 : apps >= 25 ? 4 : apps >= 10 ? 2 : 0;
        const int stamina = m.params[22];
        // Stamina takes off 1 at 30, 6 at 89 and 8 from 90. With load 1, 85 minutes and 30
        // appearances the sum is 1 + 2 + 4 = 7; stamina 75 removes 5 and leaves 2. A negative
        // result becomes 0, so a match never lowers fatigue here.
        f -= stamina >= 90 ? 8 : stamina >= 30 ? (stamina - 20) / 10 : 0;
        sim_member_fatigue_add(m, f > 0 ? f : 0);
    }
    if (p.minutes == 0) {
        return;
    }
    const uint8_t* personality = sim_table91_row(sim_player_personality(m.player_id));
    for (const MatchResultPlayer& q : side.players) {
        if (&q == &p || q.role == 0 || q.minutes == 0 || !sim_is_valid_player_id(q.playerId)) {
            continue;
        }
        const int mate = slotOfPlayer(q.playerId);
        if (mate < 0 || mate == slot) {
            continue;
        }
        const int cls = personality[sim_clamped_index(sim_player_personality(q.playerId), 25)];
        // Only this member's view of the mate is raised. The opposite cell is written when the
        // loop in recordMembers reaches the mate, and may grow by another amount because the class
        // is looked up in his own personality row.
        int32_t& cell = squad.pair_familiarity[slot][mate];
        cell = sim_clamped_range(cell + sim_scale_by_class(300, cls, true), 0, 0x10000);
    }
}

void recordMembers(const MatchResultBlock* result, int own_side, int derby, bool counting,
                   int competition, int header_load) {
    SquadRecord& squad = sim_state().own.squad;
    uint8_t* runs = sim_own_match_run_counters();
    int32_t derbyPlayer;
    // Read once before the loop, so the comparisons below use the holder from before this match.
    std::memcpy(&derbyPlayer, runs + kDerbyPlayer, 4);
    const MatchResultSide& side = result->sides[own_side];
    for (int i = 0; i < MatchResultSide::kPlayers; ++i) {
        const MatchResultPlayer& p = side.players[i];
        if (!sim_is_valid_player_id(p.playerId)) {
            continue;
        }
        const int slot = slotOfPlayer(p.playerId);
        // A listed player may no longer be in the own squad; he is passed over, since every record
        // below is found by slot.
        if (slot < 0) {
            continue;
        }
        SquadMember& m = squad.members[slot];
        if (p.role != 0) {
            personalCounters(slot, p, counting);
            sim_match_member_stats(slot, result, own_side, i, competition, counting);
        }
        // The rating counts only with minutes played. A member who had a role but stayed on the
        // bench has both meters and his rest value lowered instead.
        if (p.minutes > 0) {
            sim_match_rating_bands(slot, p.rating);
        } else if (p.role != 0) {
            sim_member_slump_meter_add(slot, -12);
            sim_member_peak_meter_add(slot, -12);
            sim_member_rest_add(m, -4);
            if (derby != 0 && derbyPlayer == p.playerId) {
                std::memset(runs + kDerbyPlayer, 0, 8);
            }
        }
        if (result->bestSide == own_side && result->bestIndex == i && p.minutes > 0) {
            sim_member_event_bit_set(slot, 74);
            sim_member_peak_meter_add(slot, -100);
            if (derby != 0) {
                int32_t count;
                std::memcpy(&count, runs + kDerbyCount, 4);
                // The same player being best again in a derby raises the count up to 10; a
                // different one starts at 1. Stored count 3 becomes 4 for the holder.
                count = derbyPlayer == p.playerId ? (count < 10 ? count + 1 : 10) : 1;
                const int32_t id = p.playerId;
                std::memcpy(runs + kDerbyPlayer, &id, 4);
                std::memcpy(runs + kDerbyCount, &count, 4);
            }
        }
        // A member without a role in the match recovers 8 fatigue; the others go through the load
        // calculation.
        if (p.role == 0) {
            sim_member_fatigue_add(m, -8);
        } else {
            afterMatchFatigue(slot, p, side, header_load);
        }
        if (p.statsWord == 1 || p.statsWord == 2) {
            injure(slot, m, p.statsWord);
        }
    }
    // When the best player was not on the own side, the derby run ends for whoever held it.
    if (derby != 0 && result->bestSide != own_side) {
        std::memset(runs + kDerbyPlayer, 0, 8);
    }
}

}  // namespace

MatchDayHeader* sim_match_day_header() {
    return &gHeader;
}

int32_t* sim_all_time_counters() {
    return reinterpret_cast<int32_t*>(sim_state_extra().words);
}

uint8_t* sim_own_match_run_counters() {
    return sim_state().event_state.own_match_runs;
}

// The -1 for other competitions is what keeps sim_match_record away from the row counters.
int sim_league_kind_row(int competition) {
    return sim_is_league_kind(competition) ? sim_league_kind_index(competition) : -1;
}

void sim_match_pre_form(SquadRecord& squad, const SquadRecord& other, int competition,
                        const FixtureRecord* fixture, int big_crowd) {
    if (fixture == nullptr) {
        return;
    }
    // e shifts every member's form and r, built from g below, shifts the mood limits. Derbies and
    // rivals raise both.
    int e = 0;
    // The host's two bytes help the home side and count against the visitor by the same amount. A
    // club on neither side keeps 0.
    if (sameClub(squad.club_id, fixture->home)) {
        const ClubRecord* c = sim_club_record(squad.club_id);
        e = c->reserved13[0] + c->reserved13[1];
    } else if (sameClub(squad.club_id, fixture->away)) {
        const ClubRecord* c = sim_club_record(other.club_id);
        e = -(c->reserved13[0] + c->reserved13[1]);
    }
    const bool knockout = sim_competition_format(competition) == kSimFormatKnockout;
    int g = knockout && sim_is_last_match_day(competition, fixture) ? 50 : 0;
    const int derby = sim_fixture_label(fixture);
    if ((derby >= 1 && derby <= 4) ||
        (other.club_id != 0 && other.club_id == sim_state().rival_club_id)) {
        g += 100;
        e += 50;
    } else if (derby != 0) {
        g += 50;
        e += 20;
    }
    const int h = sim_level_class(squad.club_level);
    const int l = sim_level_class(other.club_level);
    const int o = (l - h) * 10;
    // Facing a lower class reduces r by 10 a class, at most 50: own class 5 against 3 gives o =
    // -20 and r = g - 20. Against an equal or higher class r stays at g, unless trait 43 below
    // adds the difference.
    int r = l < h ? g + (o < -50 ? -50 : o) : g;
    const ManagerMaster* manager = sim_manager_master_of(squad.manager);
    if (manager != nullptr) {
        if (sim_manager_has_trait(manager, 34)) {
            e += 10;
        }
        if (sim_manager_has_trait(manager, 40)) {
            e += 25;
        }
        for (int code : {41, 42}) {
            if (big_crowd != 0 && sim_manager_has_trait(manager, code)) {
                r += 25;
            }
        }
        if (h < l && sim_manager_has_trait(manager, 43)) {
            r += o;
        }
        for (int code : {44, 45}) {
            if (knockout && sim_manager_has_trait(manager, code)) {
                r += 25;
            }
        }
    }
    // The form comes from the fixture's step and the player ids, not from a random stream, so the
    // same squad and fixture give the same values. t runs on from member to member, which makes
    // the squad order matter.
    int t = fixture->step * 765 + 50;
    for (SquadMember& m : squad.members) {
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        // With step 10 and player 1234 as the first member, t starts at 34 and then goes 83, 68,
        // 93. The sum of 244 gives 81; with e = 0 that means no fatigue and a bonus of 31.
        t = (t + m.player_id) % 100;
        int sum = 0;
        for (int k = 0; k < 3; ++k) {
            t = (t * 765 + 573) % 100;
            sum += t;
        }
        // 50 is neutral: below it the distance becomes fatigue, above it a bonus, so at most one
        // of the two is above 0.
        const int v = sim_clamped_range(e + sum / 3, 0, 100);
        m.fatigue = static_cast<uint8_t>(v <= 50 ? 50 - v : 0);
        m.condition_bonus = static_cast<uint8_t>(v > 50 ? v - 50 : 0);
        m.mood = 0;
        static const int kA[5] = {5, 0, 0, 10, 20};
        static const int kB[5] = {1, 5, 10, 0, 0};
        // Read after fatigue and bonus are set, because the class is taken from the member as he
        // now stands.
        const int cls = sim_clamped_index(sim_member_condition_class(m), 5);
        const int a = kA[cls];
        const int b = kB[cls];
        const int ms = m.match_state;
        // r works in opposite directions: with match_state 0 it narrows the chance of a high mood
        // and widens that of a low one, otherwise the reverse. A zero in kA or kB rules out the
        // matching mood, whatever r is.
        const int c = a != 0 ? a - r : 0;
        const int d = b + (b != 0 ? (ms != 0 ? -r : r) : 0) - m.params[27];
        const int x = ms == 0 ? c : (a != 0 ? a + r : 0);
        // The last draw t decides. With x = 20, 80 to 89 gives mood 3 and 90 upwards mood 4; with
        // d = 10, 0 to 4 gives mood 1 and 5 to 9 mood 2.
        if (t >= 100 - x) {
            m.mood = t < 100 - x / 2 ? 3 : 4;
        }
        if (t < d) {
            m.mood = t < d / 2 ? 1 : 2;
        }
    }
}

namespace {

void fillHeader(const OwnMatchEntry& e) {
    std::memset(&gHeader, 0, sizeof gHeader);
    gHeader.competition = e.competition;
    const bool last = sim_is_last_match_day(e.competition, e.fixture);
    // The last match day of a competition with venue rule 4 is played by the rules of competition
    // 6. sim_match_after makes the same choice, and the two must agree.
    sim_competition_rules(
        gHeader.rules,
        sim_competition_master(e.competition)->venue_rule == 4 && last ? 6 : e.competition);
    gHeader.entry_words[0] = e.deciding;
    gHeader.entry_words[1] = e.first_leg_home;
    gHeader.entry_words[2] = e.first_leg_away;
    const bool home = sim_is_own_club(e.fixture->home);
    for (int i = 0; i < 4; ++i) {
        // Gives 1, 2, 1, 2 when the own club is at home and 2, 1, 2, 1 when it is away.
        gHeader.side_codes[i] = (i % 2 == 0) == home ? 1 : 2;
    }
}

// An entry is usable only with a competition, a fixture and two clubs numbered above 0; the other
// functions rely on this before they read the fixture.
bool ownEntry(const OwnMatchEntry& e) {
    return e.competition != 0 && e.fixture != nullptr && sim_is_index(e.fixture->home, 238) &&
           sim_is_index(e.fixture->away, 238) && e.fixture->home != 0 && e.fixture->away != 0;
}

int scan(int play) {
    OwnMatchEntry* list = sim_own_match_list();
    sim_play_step_fixtures(list, sim_state().date.step, play);
    int current = -1;
    for (int i = 0; i < kSimOwnMatchEntries; ++i) {
        if (!ownEntry(list[i])) {
            continue;
        }
        // With several usable entries the last one wins, as each pass replaces the current index
        // and refills the header.
        current = i;
        sim_own_match_set_current(i);
        fillHeader(list[i]);
        if (play != 0) {
            const FixtureRecord* f = list[i].fixture;
            gHeader.crowd = sim_match_crowd(list[i].competition, f->step, f->home, f->away,
                                            levelOf(f->home), levelOf(f->away));
            gHeader.prepared = 1;
            // Kept outside the header as well, because the kick-off set-up takes the estimate from
            // the state and puts it into the refilled header.
            sim_state().own_match_crowd = gHeader.crowd;
        }
    }
    return current >= 0 ? 1 : 0;
}

}  // namespace

MatchDayHeader* sim_match_setup_record() {
    const OwnMatchEntry* e = sim_own_match_current();
    return e != nullptr && ownEntry(*e) ? &gHeader : nullptr;
}

int sim_own_matches_find() {
    return scan(0);
}

int sim_own_matches_prepare() {
    return scan(1);
}

// Clears only the prepared mark; the rest of the header keeps its values until the next fill.
void sim_own_match_day_close() {
    sim_own_match_day_end();
    gHeader.prepared = 0;
}

void sim_match_eligibility_copy() {
    const OwnMatchEntry* e = sim_own_match_current();
    if (e == nullptr || !ownEntry(*e)) {
        return;
    }
    // The match squads are separate from the live one, so the states are carried back after the
    // bench has been limited. The copy goes slot by slot and relies on both having the members in
    // the same order.
    SquadRecord* squads = sim_match_squads();
    sim_limit_bench(squads, e->competition);
    const SquadRecord& own = squads[sim_is_own_club(e->fixture->home) ? 0 : 1];
    SquadRecord& live = sim_state().own.squad;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        live.members[s].match_state = own.members[s].match_state;
    }
}

void sim_match_kickoff_setup() {
    const OwnMatchEntry* e = sim_own_match_current();
    if (e == nullptr || !ownEntry(*e)) {
        return;
    }
    const FixtureRecord* f = e->fixture;
    const int competition = e->competition;
    const CompetitionMaster* master = sim_competition_master(competition);
    const int ownSide = sim_is_own_club(f->home) ? 0 : 1;
    uint8_t rules[8];
    sim_competition_rules(rules, competition);
    const SimLineupLimits ownLimits = {rules[0], rules[1], 1, 1};
    // With unlimited substitutions only the opponent gets the wider limits; the own side keeps
    // those from the competition's rules.
    const SimLineupLimits otherLimits =
        master->unlimited_substitutions != 0 ? SimLineupLimits{7, 23, 1, 1} : ownLimits;
    sim_match_squads_mark();
    SquadRecord* squads = sim_match_squads();
    sim_build_squad_ex(squads[0], f->home, ownSide == 0 ? &ownLimits : &otherLimits);
    sim_build_squad_ex(squads[1], f->away, ownSide == 1 ? &ownLimits : &otherLimits);
    const int last = sim_is_last_match_day(competition, f) ? 1 : 0;
    const int coin = static_cast<int>(RandomStreams::Next(1) & 1u);
    MatchVenue venue;
    sim_match_venue(&venue, competition, last, &squads[0], &squads[1]);
    // The step's judged schedule items, previewed: they change the day's crowd, income and
    // supporters.
    MatchDayModifiers& modifiers = sim_match_day_modifiers();
    // Must run before the conditions and the attendance, which both take these modifiers.
    sim_schedule_item_effects(&modifiers, sim_calendar_step_at(f->step), 1);
    int32_t conditions[9];
    sim_match_conditions(conditions, venue.town, venue.capacity, venue.population,
                         venue.kind != 0 ? 1 : 0, competition, f->step, &squads[0], &squads[1],
                         modifiers, 0);
    const int crowd = sim_state().own_match_crowd;  // the match-day set-up's estimate
    // Large from 12 x 4096 = 49152 spectators upwards; 49151 still divides to 11.
    const int bigCrowd = sim_clamped_range(crowd / 4096, 0, 15) > 11 ? 1 : 0;
    uint8_t own6[6];
    uint8_t other6[6];
    sim_lineup_mean_ratings(own6, squads[ownSide]);
    sim_lineup_mean_ratings(other6, squads[1 - ownSide]);
    int ownMean = 0;
    int otherMean = 0;
    for (int i = 0; i < 6; ++i) {
        ownMean += own6[i];
        otherMean += other6[i];
    }
    ownMean /= 6;
    otherMean /= 6;
    sim_mark_match_eligibility(squads, competition,
                               master->format == kSimFormatCalendarMatch ? 1 : 0);
    SquadRecord& other = squads[1 - ownSide];
    // Only the opponent's form is rolled and his line-up built here, with eligibility already
    // marked. The own squad is passed just for its club and level.
    sim_match_pre_form(other, squads[ownSide], competition, f, bigCrowd);
    sim_lineup_build(sim_active_lineup(other), other, true, true, sim_condition_weights_mild(),
                     sim_lineup_default_weights(), otherLimits, false);
    // fillHeader is about to zero the header, so the mark set by the preparation is carried across
    // and put back at the end.
    const uint8_t prepared = gHeader.prepared;
    fillHeader(*e);
    gHeader.crowd = crowd;
    // Who comes and what the broadcast pays; the gate goes to the host.
    AttendanceRecord& attendance = sim_match_day_attendance_record();
    // Starts from an empty record so that nothing from an earlier match remains in the total taken
    // below.
    attendance = AttendanceRecord{};
    sim_match_day_attendance(&attendance, sim_state().date.match_day_condition, venue.town,
                             venue.capacity, venue.population, venue.own_hosts, competition,
                             f->step, squads, sim_match_day_modifiers(), 1);
    gHeader.base_crowd = sim_attendance_total(attendance);
    std::memset(gHeader.crowd_additions, 0, sizeof gHeader.crowd_additions);
    gHeader.income = venue.own_hosts;
    gHeader.match_load = sim_state().date.match_day_condition;
    std::memcpy(gHeader.conditions, conditions, sizeof conditions);
    gHeader.coin = coin;
    gHeader.big_crowd = static_cast<uint8_t>(bigCrowd);
    // Compares the whole-number means of six ratings: 60 against 71 makes the own side the
    // underdog, 60 against 70 does not.
    gHeader.underdog = ownMean + 10 < otherMean ? 1 : 0;
    gHeader.prepared = prepared;
}

void sim_match_record(int competition, const FixtureRecord* fixture, const MatchResultBlock* result,
                      const MatchDayHeader* header, const SupporterChangeRecord* post,
                      const MatchIncomeRecord* income, int with_income) {
    if (fixture == nullptr || result == nullptr) {
        return;
    }
    const bool home = sim_is_own_club(fixture->home);
    if (!home && !sim_is_own_club(fixture->away)) {
        return;
    }
    const int ownSide = home ? 0 : 1;
    const int otherClub = home ? fixture->away : fixture->home;
    const int outcome = ownOutcome(result->outcome, ownSide);
    const int goalsFor = sideGoals(result->sides[ownSide]);
    const int goalsAgainst = sideGoals(result->sides[1 - ownSide]);
    const int value = result->sides[ownSide].possession;
    const int row = sim_league_kind_row(competition);
    uint8_t* runs = sim_own_match_run_counters();
    // Only competitions of category 1 enter the club figures, all-time words and runs. Season
    // flags and member records below are handled for the others too.
    const bool counting = sim_competition_master(competition)->category == 1;
    if (counting) {
        uint8_t* history = sim_current_history_record();
        recordFigures(history, runs + kWinRun, home, outcome, goalsFor, goalsAgainst, value, false);
        int32_t* all = sim_all_time_counters();
        wordAdd(all[home ? kAllHomeGames : kAllAwayGames], 1);
        wordAdd(all[outcome == 2 ? kAllWins : outcome == 3 ? kAllLosses : kAllDraws], 1);
        wordAdd(all[kAllGoalsFor], goalsFor);
        wordAdd(all[kAllGoalsAgainst], goalsAgainst);
        if (outcome == 2 && sim_level_class(levelOf(otherClub)) >
                                sim_level_class(sim_club_level(kSimOwnClubAlias))) {
            byteAdd(runs[kGiantKillings], 1);
        }
        // Draws against a rival are not counted on either side.
        if (isRival(otherClub) && outcome != 1) {
            byteAdd(runs[outcome == 2 ? kRivalWins : kRivalLosses], 1);
        }
        if (row >= 0) {
            uint8_t* rowRuns = runs + kRowRuns + row * 4;
            // The row index is raised by one because the season's own figures fill the first 14
            // bytes. Points are collected in the rows only.
            recordFigures(history + kHistoryRowSize * (row + 1), rowRuns, home, outcome, goalsFor,
                          goalsAgainst, value, true);
            // recordFigures has already counted this defeat, so the event comes at the 4th, 8th
            // and 12th league loss in a row.
            if (outcome == 3 && rowRuns[1] % 4 == 0) {
                sim_game_event_bit_set(42);
            }
            wordAdd(all[(home ? kAllLeagueHomeGames : kAllLeagueAwayGames) + row], 1);
            // An away match leaves the home run without a win untouched, neither extending nor
            // ending it.
            if (home) {
                runs[kLeagueHomeWithoutWin] = outcome == 2
                                                  ? 0
                                                  : static_cast<uint8_t>(sim_clamped_range(
                                                        runs[kLeagueHomeWithoutWin] + 1, 0, 256));
            }
            runs[kLeagueWithoutWin] =
                outcome == 2
                    ? 0
                    : static_cast<uint8_t>(sim_clamped_range(runs[kLeagueWithoutWin] + 1, 0, 256));
            runs[kLeagueWithoutGoal] =
                goalsFor > 0
                    ? 0
                    : static_cast<uint8_t>(sim_clamped_range(runs[kLeagueWithoutGoal] + 1, 0, 256));
            runs[kLeagueLastConceded] =
                static_cast<uint8_t>(sim_clamped_range(goalsAgainst, 0, 256));
        }
    }
    // Reads the league block, so the result has to be stored first; sim_match_after does this
    // before calling here.
    seasonFlags(competition);
    recordMembers(result, ownSide, sim_fixture_label(fixture), counting, competition,
                  header != nullptr ? header->match_load : 0);
    sim_event_dispatch(7);
    if (with_income != 0 && post != nullptr && income != nullptr) {
        sim_match_income_record(fixture->step, *post, *income);
    }
}

void sim_match_after(int skip) {
    OwnMatchEntry* e = sim_own_match_current();
    if (e == nullptr || !ownEntry(*e)) {
        return;
    }
    MatchResultBlock* result = reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
    uint8_t rules[8];
    const bool last = sim_is_last_match_day(e->competition, e->fixture);
    sim_competition_rules(rules, sim_competition_master(e->competition)->venue_rule == 4 && last
                                     ? 6
                                     : e->competition);
    const int32_t first[2] = {e->first_leg_home, e->first_leg_away};
    sim_record_result(e->fixture, result, e->competition, rules, e->deciding, first);
    // A skipped match leaves out money, supporters, records and discontent, except in competition
    // 23. The result is stored, experience applied and the match squads cleared in both cases.
    if (skip == 0 || e->competition == 23) {
        SupporterChangeRecord post;
        sim_supporter_change(&post, result);
        MatchIncomeRecord income{};
        // Supporters and money change only when the attendance record names the own club as host.
        // Otherwise the income stays all zero, and the match is still recorded.
        if (sim_match_day_attendance_record().host != 0) {
            sim_supporters_add(post.change);
            sim_match_day_income(&income, result);
            const int32_t booked[4][2] = {{3, income.gate},
                                          {4, income.spending},
                                          {8, income.other},
                                          {13, income.zero + income.promise_bonuses}};
            for (const auto& b : booked) {
                if (b[1] != 0) {
                    sim_money_add(b[0], b[1]);
                }
            }
        }
        sim_match_day_supporter_record() = post;
        sim_match_day_income_record() = income;
        sim_match_record(e->competition, e->fixture, result, &gHeader, &post, &income,
                         sim_match_day_attendance_record().host);
        sim_regular_distinction_update();
        for (int trigger = 0; trigger <= 5; ++trigger) {
            sim_discontent_group_form(trigger);
        }
        const FixtureRecord* f = e->fixture;
        const int opponent = sim_fixture_other_side(f) == 0 ? f->home : f->away;
        // Group trigger 8 is tried only after a match against a club of a lower level class,
        // whatever the result was.
        if (sim_level_class(sim_club_level(opponent)) <
            sim_level_class(sim_state().own.squad.club_level)) {
            sim_discontent_group_form(8);
        }
        sim_event_dispatch(25);
    }
    sim_match_experience_apply(result);
    sim_match_squads_clear();
}

int sim_match_decides_competition(const MatchResultBlock* result) {
    const OwnMatchEntry* e = sim_own_match_current();
    // Answers 0 or 1 for the side that wins the competition and 2 for undecided. A result from a
    // competition other than the current entry's also counts as undecided.
    if (result == nullptr || result->competition == 0 || e == nullptr ||
        e->competition != result->competition || e->fixture == nullptr) {
        return 2;
    }
    const int id = result->competition;
    switch (sim_competition_format(id)) {
        case kSimFormatCalendarMatch:  // a one-off final
            return result->outcome == 2 ? 0 : result->outcome == 3 ? 1 : 2;
        case kSimFormatKnockout:
            // Outcomes 2 and 3 less 2 give sides 0 and 1. An earlier round, or any other outcome,
            // decides nothing.
            return sim_is_last_match_day(id, e->fixture) && result->outcome >= 2 &&
                           result->outcome <= 3
                       ? result->outcome - 2
                       : 2;
        case kSimFormatLeague: {
            const LeagueBlock* b = sim_league_block(id);
            return b->competition == id ? sim_match_decides_title(result, &b->table, b) : 2;
        }
        default:
            return 2;
    }
}
