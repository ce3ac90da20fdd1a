#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/sdk/Md5.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/CHeap.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_booking.h"
#include "standard/sim/sim_camp.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_jinji.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/tests/SimMissionRun.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

using Digest = std::array<uint8_t, 16>;

constexpr int kSteps = 100;  // a whole season and the first steps of the next (96 + 4)
constexpr int kCopyAfter = 40;

// Handlers that fire a quarter of the time by a stream-1 draw and post their type, so the run
// exercises the queue, its drops and its retirement, and the streams the state carries.
int32_t Posting(const EventTypeMaster* row) {
    SimEvent e{};
    e.type = row->type_id;
    e.subject = static_cast<int32_t>(RandomStreams::Next(1) & 0xffff);
    e.args[0] = row->phase;
    if (e.subject % 4 != 0) {
        return 0;
    }
    sim_post_event(e);
    return 1;
}

// A name for every player, so the record tables fill.
const uint16_t* RunName(int32_t person) {
    static uint16_t name[8];
    for (int i = 0; i < 6; ++i) {
        name[i] = static_cast<uint16_t>('a' + (person >> (4 * i) & 15));
    }
    return name;
}

struct PostingHandlers {
    SimEventHandler table[kSimEventTypes];
    PostingHandlers() {
        for (SimEventHandler& h : table) {
            h = Posting;
        }
        sim_set_event_handlers(table);
        sim_set_person_name_source(RunName);
    }
    ~PostingHandlers() {
        sim_set_event_handlers(nullptr);
        sim_set_person_name_source(nullptr);
    }
};

Digest StateDigest() {
    Digest d{};
    const std::vector<uint8_t> bytes = SeasonSnapshot();
    sceMd5Digest(bytes.data(), static_cast<uint32_t>(bytes.size()), d.data());
    return d;
}

// The save: every field of the list at its saved bit width, and the load back into a cleared
// state, as the save packer does it.
void SaveFields(std::vector<uint32_t>& out, const SimSaveField* fields, int n,
                const uint8_t* base) {
    for (int i = 0; i < n; ++i) {
        const SimSaveField& f = fields[i];
        for (uint32_t k = 0; k < f.count; ++k) {
            uint32_t v = 0;
            std::memcpy(&v, base + f.offset + k * f.element_size, f.element_size);
            if (f.saved_bits != 0 && f.saved_bits < 32) {
                v &= (1u << f.saved_bits) - 1;
            }
            out.push_back(v);
        }
    }
}

std::vector<uint32_t> Save() {
    std::vector<uint32_t> out;
    int n = 0;
    const SimSaveField* fields = sim_state_save_fields(&n);
    SaveFields(out, fields, n, reinterpret_cast<const uint8_t*>(&sim_state()));
    fields = sim_state_extra_save_fields(&n);
    SaveFields(out, fields, n, reinterpret_cast<const uint8_t*>(&sim_state_extra()));
    return out;
}

size_t LoadFields(const std::vector<uint32_t>& saved, size_t at, const SimSaveField* fields, int n,
                  uint8_t* base) {
    for (int i = 0; i < n; ++i) {
        const SimSaveField& f = fields[i];
        for (uint32_t k = 0; k < f.count; ++k) {
            uint32_t v = saved[at++];
            if (f.is_signed && f.saved_bits != 0 && f.saved_bits < 32 &&
                (v & (1u << (f.saved_bits - 1))) != 0) {
                v |= ~((1u << f.saved_bits) - 1);
            }
            std::memcpy(base + f.offset + k * f.element_size, &v, f.element_size);
        }
    }
    return at;
}

void Load(const std::vector<uint32_t>& saved) {
    std::memset(&sim_state(), 0, sizeof(SeasonState));
    std::memset(&sim_state_extra(), 0, sizeof(SeasonStateExtra));
    int n = 0;
    const SimSaveField* fields = sim_state_save_fields(&n);
    const size_t at = LoadFields(saved, 0, fields, n, reinterpret_cast<uint8_t*>(&sim_state()));
    fields = sim_state_extra_save_fields(&n);
    LoadFields(saved, at, fields, n, reinterpret_cast<uint8_t*>(&sim_state_extra()));
}

void CheckMember(const SquadMember& m, int step, const char* who) {
    if (!sim_is_valid_player_id(m.player_id)) {
        return;
    }
    EXPECT_LE(m.fatigue, 100) << who << " step " << step;
    EXPECT_LE(m.condition_bonus, 50) << who << " step " << step;
    EXPECT_LE(m.level_points, 0xfffe) << who << " step " << step;
    for (int j = 0; j < 55; ++j) {
        if (!sim_is_aptitude_param(j) && !sim_is_extra_param(j)) {
            ASSERT_LE(m.params[j], m.base_params[j])
                << who << " " << m.player_id << " param " << j << " step " << step;
        }
    }
}

void CheckStep(int step) {
    const SeasonState& s = sim_state();
    const SeasonDate& d = s.date;
    ASSERT_EQ(d.step, d.month * 8 + d.week * 2 + d.half) << "step " << step;
    for (const SquadMember& m : s.own.squad.members) {
        CheckMember(m, step, "own");
    }
    for (const SquadMember& m : s.own.youth_record.members) {
        CheckMember(m, step, "youth");
    }
    int queued = 0;
    for (const SimEvent& e : s.event_state.queue) {
        if (e.type == 0) {
            continue;
        }
        ++queued;
        const int c = sim_event_category(e.type);
        if ((c >= 2 && c <= 5) || c == 7 || c == 8) {
            // Only the month-start work runs handlers after the step end.
            EXPECT_EQ(sim_event_type_master(e.type)->phase, 37)
                << "type " << e.type << " step " << step;
        }
    }
    EXPECT_LE(queued, 64);
    EXPECT_EQ(sim_work_taken(), 0) << "step " << step;
    // A player id is in one computer club's roster, the pool, the released list or the own
    // squad at most (the set-up clubs 228 and 229 are made of copies, and the own club's
    // master roster stays as the new game left it).
    std::vector<uint8_t> seen(14320, 0);
    auto place = [&seen, step](int id) {
        if (id > 0 && id < 14320) {
            EXPECT_EQ(seen[id]++, 0) << "player " << id << " step " << step;
        }
    };
    for (int club = 0; club < 238; ++club) {
        if (club == 228 || club == 229 || sim_is_own_club(club) || club == 227 ||
            sim_is_versus_club(club)) {
            continue;
        }
        int filled = 0;
        for (const RosterEntry& e : s.rosters[club].entries) {
            place(e.player_id);
            filled += e.player_id > 0 ? 1 : 0;
        }
        EXPECT_LE(filled, 23);
    }
    for (const FreeAgentEntry& e : s.free_agents) {
        place(e.player_id);
    }
    const int32_t* released = reinterpret_cast<const int32_t*>(s.personnel_records_8);
    for (int i = 0; i < 1000; ++i) {
        place(released[2 * i]);
    }
    for (const SquadMember& m : s.own.squad.members) {
        place(m.player_id);
    }
}

// Every competition of the sample season has been played out (before the year start clears
// the finished blocks).
void CheckCompetitions() {
    int leagues = 0;
    int ownLeagues = 0;
    for (int i = 0; i < kSimLeagueBlocks; ++i) {
        const LeagueBlock* b = sim_league_block_at(i);
        if (b->competition == 0) {
            continue;
        }
        ++leagues;
        const int n = sim_league_club_count(b);
        const int legs = sim_legs(sim_competition_rule_byte(b->competition, 3));
        EXPECT_EQ(b->finished, 1) << b->competition;
        EXPECT_EQ(sim_league_round_count(b), (n - 1) * legs);
        EXPECT_EQ(b->match_days, (n - 1) * legs) << b->competition;
        int meetings[20][20] = {};
        int wins = 0;
        int losses = 0;
        int goalsFor = 0;
        int goalsAgainst = 0;
        for (const FixtureRecord& f : b->fixtures) {
            if (!sim_fixture_has_two_clubs(&f)) {
                continue;
            }
            EXPECT_NE(f.outcome, 0) << b->competition << " step " << int(f.step);
            int h = 0;
            int a = 0;
            for (int k = 0; k < n; ++k) {
                h = b->clubs[k] == f.home ? k : h;
                a = b->clubs[k] == f.away ? k : a;
            }
            ++meetings[h][a];
        }
        for (int h = 0; h < n; ++h) {
            for (int a = 0; a < n; ++a) {
                EXPECT_EQ(meetings[h][a] + meetings[a][h], h == a ? 0 : legs);
            }
        }
        const LeagueTable* t = sim_final_league_table(b->competition);
        EXPECT_EQ(t->competition, b->competition);
        for (const StandingsRow& r : t->rows) {
            wins += r.wins;
            losses += r.losses;
            goalsFor += r.goals_for;
            goalsAgainst += r.goals_against;
        }
        EXPECT_EQ(wins, losses);
        EXPECT_EQ(goalsFor, goalsAgainst);
        // The own club's matches were recorded into its league row of the history record:
        // home wins, away wins, losses, draws, goals for and against, points.
        const int row = sim_league_kind_row(b->competition);
        for (const StandingsRow& r : t->rows) {
            if (row < 0 || !sim_is_own_club(r.club)) {
                continue;
            }
            ++ownLeagues;
            const uint8_t* f = sim_current_history_record() + 14 * (row + 1);
            EXPECT_EQ(f[0] + f[1], (n - 1) * legs);
            EXPECT_EQ(f[2] + f[3], r.wins);
            EXPECT_EQ(f[4], r.losses);
            EXPECT_EQ(f[5], r.draws);
            EXPECT_EQ(f[6], r.goals_for);
            EXPECT_EQ(f[7], r.goals_against);
            EXPECT_EQ(f[13], r.wins * 3 + r.draws);
        }
    }
    EXPECT_EQ(leagues, 5);
    EXPECT_EQ(ownLeagues, 1);
    for (int i = 0; i < kSimCupGroupBlocks; ++i) {
        const CupGroupBlock* b = sim_cup_group_block_at(i);
        if (b->competition != 0) {
            EXPECT_EQ(b->finished, 1);
            EXPECT_EQ(sim_final_group_tables(b->competition)->competition, b->competition);
        }
    }
    int knockouts = 0;
    for (int i = 0; i < kSimKnockoutBlocks; ++i) {
        KnockoutBlock* b = sim_knockout_block_at(i);
        if (b->competition == 0) {
            continue;
        }
        ++knockouts;
        EXPECT_EQ(b->finished, 1) << b->competition;
        const int n = sim_knockout_club_count(b);
        const int rounds = sim_knockout_round_count(b);
        const int legs = sim_legs(sim_competition_rule_byte(b->competition, 3));
        // Each round pairs the winners of the round before.
        for (int r = 1; r < rounds; ++r) {
            for (int t = 0; t < sim_knockout_ties_in_round(n, r); ++t) {
                const FixtureRecord* f = sim_knockout_fixture(b, r, t, 0);
                for (int side = 0; side < 2; ++side) {
                    const FixtureRecord* d =
                        sim_knockout_fixture(b, r - 1, 2 * t + side, legs == 2 ? 1 : 0);
                    const int winner = d->outcome == 3 ? d->away : d->home;
                    EXPECT_EQ(side == 0 ? f->home : f->away, winner) << b->competition;
                }
            }
        }
        const KnockoutPlaces* p = sim_final_knockout_places(b->competition);
        EXPECT_EQ(p->competition, b->competition);
        for (int e = n - 2; e <= n && n >= 4; ++e) {
            EXPECT_NE(sim_knockout_place_entry(p, e), 0) << b->competition << " entry " << e;
        }
    }
    EXPECT_GE(knockouts, 3);
}

// The home matches' gate: every hosted match left its crowd in the calendar, and the season's
// gate total and mean crowd are those crowds'.
void CheckIncome() {
    int hosted = 0;
    int64_t crowds = 0;
    for (int step = 0; step < 96; ++step) {
        const int32_t crowd = sim_calendar_step_at(step)->income_value;
        hosted += crowd > 0 ? 1 : 0;
        crowds += crowd;
    }
    const uint8_t* history = sim_current_history_record();
    EXPECT_GE(hosted, history[0]);  // at least the home games of the leagues
    EXPECT_GT(history[0], 0);
    EXPECT_EQ(sim_season_mean_crowd(), crowds / hosted);
    // 2,500 a head in money units of 10,000, each match's gate rounded down.
    EXPECT_GE(sim_season_gate_total(), crowds / 4 - hosted);
    EXPECT_LE(sim_season_gate_total(), crowds / 4 + hosted);
    // The own club's league fixtures include pairings with a label (rivals, derbies).
    const LeagueBlock* league = sim_league_block(sim_own_club_division());
    int labelled = 0;
    for (const FixtureRecord& f : league->fixtures) {
        labelled += f.home != 0 && sim_fixture_label(&f) != 0 ? 1 : 0;
    }
    EXPECT_GT(labelled, 0);
    // The record table of goals holds the own squad's best scorer of the season.
    int best = 0;
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        const int goals = sim_stat16(sim_own_member_stats(slot), kSimSeasonGoals);
        best = goals > best ? goals : best;
    }
    EXPECT_GT(best, 0);
    EXPECT_EQ(sim_ranked_list(kSimListGoals)[9].key, static_cast<uint32_t>(best));
    // The own league's scorers list ends with its leader.
    const LeagueStatEntry* scorers = sim_league_stat_list(0);
    EXPECT_GT(scorers[9].value, 0);
    EXPECT_GE(scorers[9].value, scorers[8].value);
}

// The season's matches were played by the text match: every result stays within its 120
// minutes (no goals in extra time without its flag, a shoot-out only after a level tie), some
// knockout ties went to extra time, and every rating the competitions kept lies in its 40..85
// range. Answers the season's shoot-outs (the long run wants some over its seasons).
int CheckTextMatches() {
    int extraTime = 0;
    int shootouts = 0;
    int rated = 0;
    auto checkRecords = [&rated](const PlayerCompetitionRecord* r, int n) {
        for (int i = 0; i < n; ++i) {
            if (r[i].matches == 0) {
                continue;
            }
            ++rated;
            EXPECT_GE(r[i].rating, 40);
            EXPECT_LE(r[i].rating, 85);
        }
    };
    for (int i = 0; i < kSimKnockoutBlocks; ++i) {
        const KnockoutBlock* b = sim_knockout_block_at(i);
        if (b->competition == 0) {
            continue;
        }
        for (const FixtureRecord& f : b->fixtures) {
            if (f.outcome == 0) {
                continue;
            }
            const bool extra = (f.flags & kFixtureExtraTime) != 0;
            const bool shootout = (f.flags & kFixtureShootout) != 0;
            extraTime += extra ? 1 : 0;
            shootouts += shootout ? 1 : 0;
            if (!extra) {
                EXPECT_EQ(f.home_goals[2] + f.home_goals[3] + f.away_goals[2] + f.away_goals[3], 0);
            }
            if (shootout) {
                const int home =
                    f.home_goals[0] + f.home_goals[1] + f.home_goals[2] + f.home_goals[3];
                const int away =
                    f.away_goals[0] + f.away_goals[1] + f.away_goals[2] + f.away_goals[3];
                if (sim_legs(sim_competition_rule_byte(b->competition, 3)) == 1) {
                    EXPECT_EQ(home, away) << b->competition;
                }
                EXPECT_TRUE(extra) << b->competition;
                EXPECT_NE(f.home_shootout, f.away_shootout);
            }
        }
        checkRecords(&b->records[0][0], 32 * 23);
    }
    for (int i = 0; i < kSimLeagueBlocks; ++i) {
        const LeagueBlock* b = sim_league_block_at(i);
        if (b->competition != 0) {
            checkRecords(&b->records[0][0], sizeof b->records / sizeof(PlayerCompetitionRecord));
        }
    }
    EXPECT_GT(extraTime, 0);
    EXPECT_GT(rated, 1000);
    return shootouts;
}

struct SeasonRun {
    std::vector<Digest> digests;
    std::vector<uint8_t> copy;
    std::vector<uint32_t> saved;
    std::vector<uint32_t> modeFreeAtMonthStart;
    std::vector<int32_t> kinds;
    int seasons = 0;
};

// Runs the missions from `request` (the month start at the season's start, the week hub
// resuming a copy) until `kSteps` half-weeks have been completed since step `from`.
void RunHalfWeeks(AppSystem& app, SeasonRun& run, int from, int32_t request) {
    gGameFlowRequest->pending = -1;
    if (request == 15) {
        gGameFlowRequest->RequestWeek(0);
    } else {
        gGameFlowRequest->Request(request);
    }
    int done = from;
    int last = sim_state().date.year_index * 96 + sim_state().date.step;
    int32_t kind = -1;
    for (int frame = 0; frame < 40000 && done < kSteps; ++frame) {
        app.Frame();
        if (CurrentMissionKind() != kind) {
            kind = CurrentMissionKind();
            run.kinds.push_back(kind);
            ASSERT_NE(kind, 24) << "game over at step " << done;
            if (kind == 7) {
                run.modeFreeAtMonthStart.push_back(MemRootHeap(kHeapMode)->FreeTotal());
            }
        }
        const int now = sim_state().date.year_index * 96 + sim_state().date.step;
        if (now == last) {
            continue;
        }
        ASSERT_EQ(now, last + 1) << "step " << done;
        last = now;
        CheckStep(done);
        run.digests.push_back(StateDigest());
        if (done == 94 && from == 0) {
            CheckCompetitions();
            CheckIncome();
            CheckTextMatches();
        }
        if (done == kCopyAfter) {
            run.copy = SeasonSnapshot();
            sim_state_store_streams();
            run.saved = Save();
        }
        ++done;
    }
    ASSERT_EQ(done, kSteps);
    run.seasons = sim_state().date.year_index;
    // Out of the season before the next run starts.
    gGameFlowRequest->Request(4);
    app.Frame();
}

// The five division lists in order: 18 + 20 + 3 x 12 = 74 ids.
std::vector<int32_t> DivisionIds() {
    const SeasonState& s = sim_state();
    std::vector<int32_t> ids(s.div1, s.div1 + 18);
    ids.insert(ids.end(), s.div2, s.div2 + 20);
    ids.insert(ids.end(), s.regional_a, s.regional_a + 12);
    ids.insert(ids.end(), s.regional_b, s.regional_b + 12);
    ids.insert(ids.end(), s.regional_c, s.regional_c + 12);
    return ids;
}

// Ids of `now`'s range [first, first + n) that were not in the same range of `before`.
int Newcomers(const std::vector<int32_t>& before, const std::vector<int32_t>& now, int first,
              int n) {
    int count = 0;
    for (int i = first; i < first + n; ++i) {
        count += std::find(before.begin() + first, before.begin() + first + n, now[i]) ==
                         before.begin() + first + n
                     ? 1
                     : 0;
    }
    return count;
}

// Bounds that hold at every step of a long run.
void CheckFigures(int step) {
    const SeasonState& s = sim_state();
    EXPECT_LE(s.own.funds, 99999999) << step;
    EXPECT_GE(s.own.funds, -99999999) << step;
    EXPECT_GE(s.own.supporter_figure, 0) << step;
    EXPECT_LE(s.own.supporter_figure, 200000) << step;
    EXPECT_LE(s.own.fame_points, 0xfffe) << step;
    EXPECT_LE(s.own.attention_bonus, 15) << step;
    for (const SquadMember& m : s.own.squad.members) {
        EXPECT_LE(m.level_points, 0xfffe) << step;
    }
    const int32_t* order = reinterpret_cast<const int32_t*>(s.club_order);
    EXPECT_EQ(std::count(order, order + 238, 226), 1) << step;
    EXPECT_GE(sim_club_members(), 0) << step;
    EXPECT_LE(sim_club_members(), 10000) << step;
    EXPECT_GE(sim_supporter_potential(), 0) << step;
    const WorksRecord& w = sim_works();
    EXPECT_TRUE(w.expansion_stage >= 0 && w.expansion_stage <= 3) << step;
    EXPECT_TRUE(w.clubhouse_level >= 0 && w.clubhouse_level <= 2) << step;
    // Within a month every change of the funds is booked under a category (the month start's
    // clearing of the amounts lands in the step after the date moves on).
    static int month = -1;
    static int sinceChange = 0;
    static int lastStep = -1;
    static int64_t unbooked = 0;
    int64_t booked = 0;
    for (int c = 0; c < kSimFundsCategories; ++c) {
        booked += sim_funds_category_total(c);
    }
    if (s.date.month != month || step != lastStep + 1) {  // a new month or a new run
        month = s.date.month;
        sinceChange = 0;
    }
    lastStep = step;
    if (sinceChange++ <= 1) {
        unbooked = s.own.funds - booked;
    } else {
        EXPECT_EQ(s.own.funds - booked, unbooked) << step;
    }
}

struct LongRun {
    std::vector<Digest> digests;
    std::vector<uint32_t> savedAtYearStart;
    int seasonEnds = 0;
    int campsApplied = 0;
    int tournamentsBooked = 0;
    int nationalSquads = 0;    // steps with a listed national squad
    int qualifierMatches = 0;  // steps whose qualifier points changed
    int newCycles = 0;
    int shootouts = 0;
    int commitmentsDrawn = 0;   // seasons whose start took a commitment
    int commitmentsJudged = 0;  // ended seasons that held one
};

// The sample world with a tournament the own club can enter: competition 21 (category 2,
// always offered) opens in month 4 and closes two steps later.
const std::vector<uint8_t>& LongRunArchive() {
    static const std::vector<uint8_t> gz = [] {
        simtables::World w = simtables::defaultWorld();
        std::vector<int> codes(96, 0);
        codes[34] = 2;
        codes[35] = 1;
        codes[36] = 3;
        const std::vector<uint8_t> rules = {18, 3, 2, 0, 0, 1, 1, 0};
        w.competitions.push_back({21, 2, 2, 2, 4, 1, 8, rules, codes, 0, 0});
        // A full squad of 23 for the own club, so that national duty leaves it enough players.
        simtables::Player extra = w.players[0];
        for (int k = 0; k < 5; ++k) {
            simtables::Player p = extra;
            p.id = 14000 + k;
            p.club = kStartOwnClub;
            p.position = 2 + 3 * k;
            p.shirt = 30 + k;
            p.age = 24 + k;
            w.players.push_back(p);
        }
        return simtables::buildArchive(w);
    }();
    return gz;
}

// At each season's second step the schedule gets a camp in month 3 (from week 0, half 1, with
// its closing match against a division rival) and the tournament of month 4.
void BookSeason(LongRun& run) {
    int32_t rivals[8];
    ASSERT_GT(sim_draw_division_opponents(rivals), 0);
    int32_t camps[22];
    ASSERT_GT(sim_available_camps(camps, 0), 0);
    sim_book_camp(camps[0], 3, 0, 1, kSimOwnClubAlias, rivals[0]);
    EXPECT_TRUE(sim_camp_is_booked(camps[0], 0, 1));
    int32_t offers[13];
    if (sim_month_tournament_offers(offers, 4) > 0 && sim_book_tournament(offers[0], 4) == 0) {
        ++run.tournamentsBooked;
    }
}

// The own club's 1-based row in a league's final table; 0 while it has none or the club is
// not in it.
int FinalPlace(int id) {
    const LeagueTable* t = sim_final_league_table(id);
    if (t == nullptr) {
        return 0;
    }
    for (int i = 0; i < 20; ++i) {
        if (t->rows[i].club != 0 && sim_is_own_club(t->rows[i].club)) {
            return i + 1;
        }
    }
    return 0;
}

// Runs the missions from the season's month start for `steps` half-weeks, checking the
// figures at every step and the division lists and the history ring at every season end; the
// state is saved at the first step of the second season.
void RunSeasons(AppSystem& app, LongRun& run, int from, int steps, int32_t request) {
    gGameFlowRequest->pending = -1;
    if (request == 15) {
        gGameFlowRequest->RequestWeek(0);
    } else {
        gGameFlowRequest->Request(request);
    }
    int done = from;
    int last = sim_state().date.year_index * 96 + sim_state().date.step;
    std::vector<int32_t> lists = DivisionIds();
    int ring = sim_state().own.history_index;
    int qualifierPoints = sim_national_team().qualifier_points;
    int config = sim_national_team().config;
    int campLeft[2] = {};
    // The totals of every closed season: games, wins at home and away, draws, losses, goals.
    uint32_t totals[8];
    std::memcpy(totals, sim_season_stats().header_best.totals, sizeof totals);
    uint32_t seed = sim_state().season_seed;
    // The own club's division and its final place there, as the season's last step leaves them.
    int division = 0;
    int place = 0;
    for (int frame = 0; frame < 300000 && done < steps; ++frame) {
        app.Frame();
        ASSERT_NE(CurrentMissionKind(), 24) << "game over at step " << done;
        const int now = sim_state().date.year_index * 96 + sim_state().date.step;
        if (now == last) {
            continue;
        }
        ASSERT_EQ(now, last + 1) << "step " << done;
        if (now % 96 == 0) {
            // A season end: three clubs went up and three down between each pair of leagues.
            const std::vector<int32_t> next = DivisionIds();
            std::vector<int32_t> a = lists;
            std::vector<int32_t> b = next;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b) << "season " << now / 96;
            EXPECT_EQ(std::adjacent_find(b.begin(), b.end()), b.end());
            EXPECT_EQ(Newcomers(lists, next, 0, 18), 3);
            EXPECT_EQ(Newcomers(lists, next, 18, 20), 3);
            EXPECT_EQ(Newcomers(lists, next, 38, 12), 3);
            EXPECT_EQ(Newcomers(lists, next, 50, 12), 6);
            EXPECT_EQ(Newcomers(lists, next, 62, 12), 3);
            EXPECT_EQ(sim_state().own.history_index, (ring + 1) % 50);
            // The closed record keeps its year and seed; its league figures joined the totals.
            const SeasonHistoryRecord* closed = sim_history_record_ago(1);
            EXPECT_EQ(closed->further_words[1], now / 96 - 1);
            EXPECT_EQ(static_cast<uint32_t>(closed->further_words[0]), seed);
            // The league's end registered the club's place, so the close kept its division.
            EXPECT_EQ(closed->division, division) << "season " << now / 96;
            EXPECT_GE(place, 1);
            EXPECT_EQ(closed->results[division][0], place) << "season " << now / 96;
            const int bytes[8] = {0, 1, 2, 3, 5, 4, 6, 7};
            for (int k = 0; k < 8; ++k) {
                totals[k] += closed->header[bytes[k]];
                EXPECT_EQ(sim_season_stats().header_best.totals[k], totals[k]) << k;
            }
            EXPECT_GT(closed->header[0] + closed->header[1], 0);
            EXPECT_EQ(totals[2] + totals[3] + totals[4] + totals[5], totals[0] + totals[1]);
            lists = next;
            ring = sim_state().own.history_index;
            ++run.seasonEnds;
            run.commitmentsJudged += sim_history_record_ago(1)->season_words[0] != 0 ? 1 : 0;
            if (now == 96) {
                sim_state_store_streams();
                run.savedAtYearStart = Save();
            }
        }
        last = now;
        seed = sim_state().season_seed;
        if (now % 96 == 95) {
            division = sim_own_club_division();
            place = FinalPlace(division);
        }
        CheckStep(done);
        CheckFigures(done);
        const NationalTeam& national = sim_national_team();
        run.nationalSquads += national.starters[0].player_id != 0 ? 1 : 0;
        run.qualifierMatches += national.qualifier_points != qualifierPoints ? 1 : 0;
        run.newCycles += national.config != config ? 1 : 0;
        qualifierPoints = national.qualifier_points;
        config = national.config;
        for (int b = 0; b < 2; ++b) {
            const int left = sim_state().own.camp.bookings[b].steps_left;
            run.campsApplied += campLeft[b] > 0 && left == 0 ? 1 : 0;
            campLeft[b] = left;
        }
        if (now % 96 == 1) {
            BookSeason(run);
            run.commitmentsDrawn += sim_history_record_ago(0)->season_words[0] != 0 ? 1 : 0;
        }
        EXPECT_TRUE(sim_state().own.supporter_figure >= 0 &&
                    sim_state().own.supporter_figure <= 200000);
        EXPECT_TRUE(sim_club_members() >= 0 && sim_club_members() <= 10000);
        if (now % 96 == 94) {
            run.shootouts += CheckTextMatches();
        }
        run.digests.push_back(StateDigest());
        ++done;
    }
    ASSERT_EQ(done, steps);
    gGameFlowRequest->Request(4);
    app.Frame();
}

}  // namespace

TEST(SimSeasonRun, HeadlessSeasonThroughTheMissionsRepeatsAndReplaysFromACopyAndASave) {
    FreshPlatform("4");
    RunInApp([](AppSystem& app) {
        MissionManager::BindKind(12, &CreateMission<MatchStandIn>);
        PostingHandlers handlers;
        sim_option_set(3, 2);  // the main menu only when a tutorial is due
        BuildSeasonStartState();
        const std::vector<uint8_t> start = SeasonSnapshot();
        SeasonRun first;
        RunHalfWeeks(app, first, 0, 14);
        ASSERT_EQ(first.digests.size(), static_cast<size_t>(kSteps));
        EXPECT_EQ(first.seasons, 1);
        EXPECT_EQ(sim_state().date.step, kSteps - 96);
        // Month end, month start and hub in turn; the year end and start at the season's end.
        EXPECT_EQ(std::count(first.kinds.begin(), first.kinds.end(), 10), 11);
        EXPECT_EQ(std::count(first.kinds.begin(), first.kinds.end(), 11), 1);
        EXPECT_EQ(std::count(first.kinds.begin(), first.kinds.end(), 6), 1);
        EXPECT_EQ(std::count(first.kinds.begin(), first.kinds.end(), 7), 13);
        EXPECT_GT(std::count(first.kinds.begin(), first.kinds.end(), 12), 10);
        // "MODE" is as free at each month start as at the first.
        ASSERT_FALSE(first.modeFreeAtMonthStart.empty());
        for (uint32_t free : first.modeFreeAtMonthStart) {
            EXPECT_EQ(free, first.modeFreeAtMonthStart[0]);
        }

        SeasonRun second;
        SeasonRestore(start);
        RunHalfWeeks(app, second, 0, 14);
        EXPECT_EQ(second.digests, first.digests);

        // The copy taken mid-season replays the rest of the run.
        SeasonRun fromCopy;
        SeasonRestore(first.copy);
        RunHalfWeeks(app, fromCopy, kCopyAfter + 1, 15);
        const std::vector<Digest> rest(first.digests.begin() + kCopyAfter + 1, first.digests.end());
        EXPECT_EQ(fromCopy.digests, rest);

        // So does the state saved then, loaded through the field list and checked.
        SeasonRun fromSave;
        Load(first.saved);
        EXPECT_EQ(SeasonSnapshot(), first.copy);
        EXPECT_EQ(sim_state_validate(sim_state()), 0);
        ASSERT_TRUE(sim_state_load_streams());
        RunHalfWeeks(app, fromSave, kCopyAfter + 1, 15);
        EXPECT_EQ(fromSave.digests, rest);

        // The run did something: members trained, events were queued and reports made.
        EXPECT_NE(first.digests[10], first.digests[11]);
        MissionManager::BindKind(12, nullptr);
    });
}

// The program's own handlers, each counted when it fires.
SimEventHandler gProgram[kSimEventTypes];
int gFired[kSimEventTypes];
int32_t Counting(const EventTypeMaster* row) {
    const int32_t fired = gProgram[row->type_id](row);
    if (fired != 0) {
        ++gFired[row->type_id];
    }
    return fired;
}

struct CountingHandlers {
    SimEventHandler table[kSimEventTypes];
    CountingHandlers() {
        sim_set_event_handlers(nullptr);
        for (int t = 0; t < kSimEventTypes; ++t) {
            gProgram[t] = sim_event_handler(t);
            table[t] = Counting;
        }
        std::memset(gFired, 0, sizeof gFired);
        sim_set_event_handlers(table);
        sim_set_person_name_source(RunName);
    }
    ~CountingHandlers() {
        sim_set_event_handlers(nullptr);
        sim_set_person_name_source(nullptr);
    }
};

TEST(SimSeasonRun, ProgramHandlersPostTheirEventsAndRepeat) {
    FreshPlatform("4");
    RunInApp([](AppSystem& app) {
        MissionManager::BindKind(12, &CreateMission<MatchStandIn>);
        CountingHandlers handlers;
        sim_option_set(3, 2);
        BuildSeasonStartState();
        const std::vector<uint8_t> start = SeasonSnapshot();
        SeasonRun first;
        RunHalfWeeks(app, first, 0, 14);
        std::vector<int> fired;
        for (int t = 0; t < kSimEventTypes; ++t) {
            if (gFired[t] != 0) {
                fired.push_back(t);
            }
        }
        // The match days' experience events and the injury, peak and slump reports fired.
        const auto any = [&fired](int low, int high) {
            return std::any_of(fired.begin(), fired.end(),
                               [=](int t) { return t >= low && t <= high; });
        };
        EXPECT_TRUE(any(1, 11)) << testing::PrintToString(fired);
        EXPECT_TRUE(any(158, 164)) << testing::PrintToString(fired);
        // The first season's dated milestones.
        EXPECT_TRUE(any(386, 613)) << testing::PrintToString(fired);

        SeasonRun second;
        SeasonRestore(start);
        RunHalfWeeks(app, second, 0, 14);
        EXPECT_EQ(second.digests, first.digests);
        MissionManager::BindKind(12, nullptr);
    });
}

// The thread names the personnel bodies ran on.
std::vector<std::string> gBodyThreads;

void RecordBodyThread(int32_t) {
    SceKernelThreadInfo info{};
    info.size = sizeof info;
    sceKernelReferThreadStatus(sceKernelGetThreadId(), &info);
    gBodyThreads.emplace_back(info.name);
}

TEST(SimSeasonRun, FourSeasonsWithBookingsAndANationalCycleRepeat) {
    constexpr int kLongSteps = 4 * 96 + 4;
    FreshPlatform("4", LongRunArchive());
    gBodyThreads.clear();
    sim_jinji_set_body_hook(RecordBodyThread);
    RunInApp([](AppSystem& app) {
        MissionManager::BindKind(12, &CreateMission<MatchStandIn>);
        PostingHandlers handlers;
        sim_option_set(3, 2);
        BuildSeasonStartState();
        const std::vector<uint8_t> start = SeasonSnapshot();
        LongRun first;
        RunSeasons(app, first, 0, kLongSteps, 14);
        EXPECT_EQ(first.seasonEnds, 4);
        EXPECT_EQ(sim_state().date.year_index, 4);
        // A camp ran in each season and the tournament was entered; the national side formed
        // in the second and fourth seasons, played its qualifiers and a new cycle began.
        EXPECT_EQ(first.campsApplied, 4);
        EXPECT_EQ(first.tournamentsBooked, 5);  // the fifth season's too
        EXPECT_GT(first.shootouts, 0);
        EXPECT_GT(first.nationalSquads, 96);
        EXPECT_GT(first.qualifierMatches, 0);
        EXPECT_GE(first.newCycles, 1);
        // Every season holds a commitment (the first from the new game's set-up, the others
        // drawn at their starts, the fifth's included), and every season end judges it.
        EXPECT_EQ(first.commitmentsDrawn, 5);
        EXPECT_EQ(first.commitmentsJudged, 4);

        LongRun second;
        SeasonRestore(start);
        RunSeasons(app, second, 0, kLongSteps, 14);
        EXPECT_EQ(second.digests, first.digests);

        // The state saved as the year end moved the date into the second season, loaded through
        // the field list, replays the rest of the run from the year start.
        ASSERT_FALSE(first.savedAtYearStart.empty());
        Load(first.savedAtYearStart);
        EXPECT_EQ(sim_state_validate(sim_state()), 0);
        ASSERT_TRUE(sim_state_load_streams());
        LongRun fromSave;
        RunSeasons(app, fromSave, 96, kLongSteps, 12);  // the year start
        const std::vector<Digest> rest(first.digests.begin() + 96, first.digests.end());
        EXPECT_EQ(fromSave.digests, rest);
        MissionManager::BindKind(12, nullptr);
    });
    sim_jinji_set_body_hook(nullptr);
    // Twelve month bodies and one season body a season, each on "simjinji".
    EXPECT_GE(gBodyThreads.size(), 4u * 13u);
    EXPECT_EQ(std::count(gBodyThreads.begin(), gBodyThreads.end(), "simjinji"),
              static_cast<long>(gBodyThreads.size()));
}

TEST(SimSeasonRun, ThreeSeasonsOfProgramHandlersPostEveryFamilyAndReplay) {
    constexpr int kLongSteps = 3 * 96 + 4;
    FreshPlatform("4", LongRunArchive());
    RunInApp([](AppSystem& app) {
        MissionManager::BindKind(12, &CreateMission<MatchStandIn>);
        CountingHandlers handlers;
        sim_option_set(3, 2);
        BuildSeasonStartState();
        const std::vector<uint8_t> start = SeasonSnapshot();
        LongRun first;
        RunSeasons(app, first, 0, kLongSteps, 14);
        EXPECT_EQ(first.seasonEnds, 3);
        std::vector<int> fired;
        for (int t = 0; t < kSimEventTypes; ++t) {
            if (gFired[t] != 0) {
                fired.push_back(t);
            }
        }
        const auto any = [&fired](int low, int high) {
            return std::any_of(fired.begin(), fired.end(),
                               [=](int t) { return t >= low && t <= high; });
        };
        // Member bits and match days, the story chains, the dated milestones of the first
        // seasons, a secretary line, the rival's matches and divisions, the competition
        // notices, camps, game bits and slumps.
        const std::pair<int, int> families[] = {{1, 11},    {158, 164}, {310, 329}, {386, 395},
                                                {404, 407}, {430, 451}, {414, 429}, {521, 522},
                                                {539, 572}, {574, 583}, {586, 587}};
        for (const auto& [low, high] : families) {
            EXPECT_TRUE(any(low, high)) << low << ".." << high << testing::PrintToString(fired);
        }

        LongRun second;
        SeasonRestore(start);
        RunSeasons(app, second, 0, kLongSteps, 14);
        EXPECT_EQ(second.digests, first.digests);

        ASSERT_FALSE(first.savedAtYearStart.empty());
        Load(first.savedAtYearStart);
        EXPECT_EQ(sim_state_validate(sim_state()), 0);
        ASSERT_TRUE(sim_state_load_streams());
        LongRun fromSave;
        RunSeasons(app, fromSave, 96, kLongSteps, 12);
        const std::vector<Digest> rest(first.digests.begin() + 96, first.digests.end());
        EXPECT_EQ(fromSave.digests, rest);
        MissionManager::BindKind(12, nullptr);
    });
}
