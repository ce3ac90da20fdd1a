/*
 * Works out what a match day of the own club brings: the crowd, the money and the supporters won
 * or lost, plus the members' yearly change. One static store holds the day's attendance, modifiers
 * and weekly broadcast figure; the income and supporter steps read it, so the crowd has to be
 * stored there before they run. The supporter step blends four grades of 1 to 6 (result, best
 * player, facilities, schedule items) into one score. At the year start the members' change is
 * computed first, then booked, and the year record is cleared last.
 */
#include "standard/sim/sim_attendance.h"

#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_member_bonus.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/sim_year_record.h"

namespace {

// The limit sim_members_add applies; new_members in the yearly record is not cut to it.
constexpr int kMembersMax = 10000;
// The season's member change in the history record, after the sponsor figures.
constexpr int kSeasonMemberChange = 1000;

// A single instance exists, and the accessors below hand out references into it. The computing
// functions write to the record their caller passes, so a result lands here only when the caller
// passes or copies it here.
struct MatchDayStore {
    AttendanceRecord attendance;
    MatchDayModifiers modifiers;
    int32_t broadcast;
    SupporterChangeRecord supporter;
    MatchIncomeRecord income;
};
MatchDayStore gDay;

// Popularity of a club level byte 0..31.
int popularity(int level) {
    static constexpr int kRows[12] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    if (level < 0) {
        return 0;
    }
    return level < 12 ? kRows[level] : level <= 20 ? 5 : level <= 28 ? 6 : 7;
}

// w mod n, 0 when n is 0.
int mod(uint32_t w, int n) {
    // Callers pass a fraction of a crowd as n, which truncates to 0 for small crowds; without the
    // early 0 that would divide by zero.
    return n <= 0 ? 0 : static_cast<int>(w % static_cast<uint32_t>(n));
}

int trunc(double v) {
    return static_cast<int>(v);
}

// The product is formed in 64 bits because a large crowd times a percentage can pass the int
// range. Truncates towards zero, so -150 at 1 percent gives -1.
int percentOf(int v, int percent) {
    return static_cast<int>(static_cast<int64_t>(v) * percent / 100);
}

// Takes 64 bits so that callers can add first and clamp before narrowing.
int clampInt(int64_t v, int lo, int hi) {
    return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

int sideGoals(const MatchResultSide& side) {
    return static_cast<uint8_t>(side.periodGoals[0] + side.periodGoals[1] + side.periodGoals[2] +
                                side.periodGoals[3]);
}

// Skips empty slots (item id 0) and items whose countdown has not reached 0. f gets the id and the
// item's master row, whose bytes the callers read by fixed index.
template <typename F>
void forBuiltStadiumFacilities(F f) {
    for (const FacilitySlot& slot : sim_works().stadium) {
        if (slot.item_id != 0 && slot.countdown == 0) {
            f(slot.item_id, sim_facility_plan_master(slot.item_id));
        }
    }
}

}  // namespace

AttendanceRecord& sim_match_day_attendance_record() {
    return gDay.attendance;
}

MatchDayModifiers& sim_match_day_modifiers() {
    return gDay.modifiers;
}

int32_t& sim_week_broadcast_figure() {
    return gDay.broadcast;
}

SupporterChangeRecord& sim_match_day_supporter_record() {
    return gDay.supporter;
}

MatchIncomeRecord& sim_match_day_income_record() {
    return gDay.income;
}

int32_t& sim_club_members() {
    // The member count lives in this field, whatever its name suggests. Writing through the
    // reference bypasses the 0..10,000 clamp of sim_members_add.
    return sim_state().own.supporter_twentieth;
}

// Adds a club part and the squad's mean level. For the own club the attention bonus enters both
// parts, so it counts twice: 40960 fame points give 10, a bonus of 1 makes 11, a mean of 8 becomes
// 9, combined 20. Any of the three output pointers may be null.
void sim_squad_level(int* combined, int* club_part, int* player_part, const SquadRecord& squad) {
    const bool own = sim_is_own_club(squad.club_id);
    const int bonus = sim_state().own.attention_bonus;
    int club = own ? sim_state().own.fame_points / 4096 + bonus
                   : sim_club_record(squad.club_id)->fame_level;
    club = club > 15 ? 15 : club;
    int sum = 0;
    int n = 0;
    for (const SquadMember& m : squad.members) {
        const int level = sim_member_level(m);
        // Members of level 3 or less are left out of both sum and count, so they do not pull the
        // mean down. With nobody left the mean is 0.
        if (sim_is_valid_player_id(m.player_id) && level > 3) {
            sum += level;
            ++n;
        }
    }
    int player = n > 0 ? sum / n : 0;
    if (own) {
        player = player + bonus > 15 ? 15 : player + bonus;
    }
    if (club_part != nullptr) {
        *club_part = club;
    }
    if (player_part != nullptr) {
        *player_part = player;
    }
    if (combined != nullptr) {
        *combined = clampInt(club + player, 0, 32);
    }
}

bool sim_reputation_covers_level() {
    // Both divisions drop the remainder: club level 21 asks for 10, which is reached at 40960 fame
    // points.
    return sim_state().own.fame_points / 4096 >= sim_state().own.squad.club_level / 2;
}

int sim_broadcast_pay(int score) {
    return score < 2 ? 0 : score < 4 ? 8000 : score < 7 ? 21000 : score < 10 ? 42000 : 60000;
}

// Collects a score and turns it into pay. Example: the own club at home to a side of level 14
// starts with 5; a match label adds 5, and with nothing else the score of 10 pays 60000.
int sim_broadcast_income(int competition, int step, int home, int away, int home_level,
                         int away_level) {
    const bool homeOwn = sim_is_own_club(home);
    const bool awayOwn = sim_is_own_club(away);
    // The popularity counted is the opponent's when the own club plays. Between two other clubs it
    // is the home side's, and with own clubs on both sides it is 0.
    int s = homeOwn && awayOwn ? 0 : popularity(homeOwn ? away_level : home_level);
    const CompetitionMaster* c = sim_competition_master(competition);
    if (sim_calendar_code(competition, step) == 2) {
        s += 6;
    }
    if (sim_match_label(home, away, sim_club_record(home), sim_club_record(away)) != 0) {
        s += 5;
    }
    s += c->format == 3 ? -2 : c->format == 4 ? 1 : 0;
    if (sim_calendar_code(competition, step) == 3) {
        s += c->format == 4 ? 6 : 3;
    }
    const int cat = c->category;
    s += cat == 1 || cat == 2 ? 1 : cat >= 3 && cat <= 5 ? 2 : cat == 6 ? 3 : 0;
    return sim_broadcast_pay(s);
}

// Seats are given out in order: members, then supporters, both within their side's share, then the
// public on what is left. Side 0 gets 70 percent of the capacity and side 1 gets 30. squads must
// point to two records.
void sim_match_day_attendance(AttendanceRecord* out, int weather, int venue_town, int capacity,
                              int population, int host, int competition, int step,
                              const SquadRecord* squads, const MatchDayModifiers& modifiers,
                              int compute_broadcast) {
    out->host = static_cast<uint8_t>(host);
    int level[2];
    sim_squad_level(&level[0], nullptr, nullptr, squads[0]);
    sim_squad_level(&level[1], nullptr, nullptr, squads[1]);
    int interest = modifiers.interest_bonus + (level[0] + level[1]) / 2 + 1;
    interest = interest > 32 ? 32 : interest;
    const int share[2] = {trunc(capacity * 0.7), trunc(capacity * 0.3)};
    if (compute_broadcast != 0) {
        const int b = sim_broadcast_income(competition, step, squads[0].club_id, squads[1].club_id,
                                           squads[0].club_level, squads[1].club_level);
        out->broadcast = b + percentOf(b, modifiers.broadcast_percent);
    } else {
        // Without a fresh computation the stored week's figure is passed on as it stands; a newly
        // computed one is not written back to the store here.
        out->broadcast = gDay.broadcast;
    }
    const OwnClubBlock& own = sim_state().own;
    // A 16-bit word mixed from the inputs and the month seed replaces a random draw, so repeating
    // the call with unchanged inputs and state gives the same crowd.
    const uint32_t w =
        (static_cast<uint32_t>(capacity) + (sim_month_seed() & 0xffffu) +
         static_cast<uint32_t>(population) + static_cast<uint32_t>(squads[0].club_id) +
         static_cast<uint32_t>(squads[1].club_id) + static_cast<uint32_t>(own.supporter_figure)) %
        65536u;
    // One of 0.6, 0.7 or 0.8. Rain and distance class 1 both apply it, so together they can leave
    // 0.8 * 0.8 = 0.64 of the supporters.
    const double x = (mod(w, 3) + 6) * 0.1;
    const int town = population > 0 ? population : 200000;
    const bool rain = weather == 2;
    int left[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        const SquadRecord& sq = squads[side];
        const bool isOwn = sim_is_own_club(sq.club_id);
        int S =
            isOwn ? own.supporter_figure : sim_club_record(sq.club_id)->supporters_thousands * 1000;
        if (S > 0) {
            // Takes off less than a tenth: of 10000 supporters, 0 to 999 drop out.
            S -= mod(w, trunc(S * 0.1));
        }
        const int M = isOwn ? sim_club_members() : trunc(S * 0.1);
        int A = S;
        if (rain) {
            A = trunc(A * x);
        }
        const int home = isOwn ? own.club_record.town_id : sim_club_record(sq.club_id)->town_id;
        const int d = sim_town_distance_class(venue_town, home);
        if (isOwn) {
            // Written for an own side only; with no own club in the match the field keeps its
            // former value.
            out->distance_class = d;
        }
        if (d == 1) {
            A = trunc(A * x);
        } else if (d == 2) {
            A = trunc(A * (mod(w, 3) + 4) * 0.1);
        }
        // The percentage works on those who would stay away, not on those coming. With S 10000 and
        // A 6000, 50 percent wins back 2000 and gives 8000; when nobody stays away it changes
        // nothing.
        A += percentOf(
            S - A, isOwn ? modifiers.own_supporters_percent : modifiers.other_supporters_percent);
        const int room = share[side] - M;
        // Members alone fill the share here, so they are cut to it and left stays 0 for this side.
        if (room <= 0) {
            out->members[side] = share[side];
            out->supporters[side] = 0;
        } else {
            out->members[side] = M;
            out->supporters[side] = A < room ? A : room;
            left[side] = room - out->supporters[side];
        }
    }
    int facilities = 0;
    if (host != 0) {
        forBuiltStadiumFacilities(
            [&facilities](int, const uint8_t* row) { facilities += row[13]; });
    }
    // The factor is 1/32 for each level of interest or facility point: a town of 200000 with
    // interest 16 and no points gives 100000 before the spread.
    int D = trunc(town * ((interest > 1 ? interest : 1) + facilities) * 0.03125);
    if (D > 0) {
        // Spreads the public by less than a fifth either way; an odd word lowers it, an even one
        // raises it.
        const int r = mod(w, trunc(D * 0.2));
        D += (w & 1u) != 0 ? -r : r;
        D += percentOf(D, modifiers.public_percent);
    }
    D = D < town ? D : town;
    if (rain) {
        D = trunc(D * x);
    }
    // Seats unused by either side go to the public, so it can sit beyond the 70/30 split.
    const int L = left[0] + left[1];
    if (L - D > 0) {
        out->public_count = D;
        out->empty_seats = L - D;
    } else {
        out->public_count = L;
        out->empty_seats = 0;
    }
}

int sim_money_units(int64_t amount) {
    // Amounts below one unit round up to 1 so that small takings still show; larger ones round
    // down, 25000 giving 2.
    return amount <= 0 ? 0 : amount < 10000 ? 1 : clampInt(amount / 10000, 0, 0x7fffffff);
}

// Reads the crowd and modifiers from the store, not from its arguments. A null result is allowed
// and leaves the promise bonuses at 0.
void sim_match_day_income(MatchIncomeRecord* out, const MatchResultBlock* result) {
    std::memset(out, 0, sizeof *out);
    const AttendanceRecord& a = gDay.attendance;
    const MatchDayModifiers& mod = gDay.modifiers;
    const int64_t p = a.public_count;
    const int64_t s = int64_t{a.supporters[0]} + a.supporters[1];
    const int64_t m = int64_t{a.members[0]} + a.members[1];
    const int64_t all = p + s + m;
    out->price_per_head = 2500;
    // The percentage that swells the public in the attendance step is taken off its tickets here.
    // With 20000 people, 10000 of them public, and 20 percent, 2000 tickets earn nothing:
    // 45,000,000, or 4500 units.
    const int64_t gate = 2500 * all - 2500 * (p * mod.public_percent / 100);
    const int64_t other =
        static_cast<int64_t>(trunc(static_cast<double>(all) * 0.3)) * mod.spending_a +
        static_cast<int64_t>(trunc(static_cast<double>(all) * 0.5)) * mod.spending_b;
    const int64_t o = 100 * p + 200 * s + 500 * m;
    int64_t v = 0;
    int64_t u = 0;
    // Starts at 1 so that the crowd spends its base amount even without facilities; each other
    // built item adds its row byte as a further multiple.
    int64_t t = 1;
    forBuiltStadiumFacilities([&](int id, const uint8_t* row) {
        if (id == 6) {
            v = o * row[12] * mod.facility6_percent / 100;
        } else if (id == 39) {
            u = o * row[12] * mod.facility39_percent / 100;
        } else {
            t += row[12];
        }
    });
    int64_t c = 200 * p + 500 * s + 1000 * m;
    c += c * mod.crowd_spending_percent / 100;
    const int64_t spending = o * t + v + u + c;
    int64_t bonus = 0;
    const SquadRecord& squad = sim_state().own.squad;
    const int ownSide = result != nullptr && sim_is_own_club(result->sides[1].clubId) &&
                                !sim_is_own_club(result->sides[0].clubId)
                            ? 1
                            : 0;
    if (result != nullptr) {
        const MatchResultSide& own = result->sides[ownSide];
        const MatchResultSide& other = result->sides[1 - ownSide];
        const bool clean = sideGoals(other) == 0;
        // Squad and result share slot numbers, so the same index must mean the same player in
        // both; the ids are checked for validity but not compared.
        for (int slot = 0; slot < kSimSquadSlots; ++slot) {
            const SquadMember& mem = squad.members[slot];
            const MatchResultPlayer& pl = own.players[slot];
            if (!sim_is_valid_player_id(mem.player_id) || !sim_is_valid_player_id(pl.playerId)) {
                continue;
            }
            int count = 0;
            switch (mem.target_kind) {
                case 5:
                    count = pl.minutes > 0 ? pl.goals : 0;
                    break;
                case 6:
                    count = clean ? 1 : 0;
                    break;
                case 7:
                    count = sim_game_flag_test(0) ? 1 : 0;
                    break;
                case 8:
                    count = pl.minutes > 0 ? 1 : 0;
                    break;
                default:
                    break;
            }
            // Already in money units, so it skips sim_money_units: two goals on a kind 5 target of
            // 50 cost 2 * 50 * 10 = 1000, kept negative.
            bonus -= int64_t{count} * mem.target_value * 10;
        }
    }
    out->gate = sim_money_units(gate);
    out->spending = sim_money_units(spending);
    out->other = sim_money_units(other);
    out->promise_bonuses = clampInt(bonus, -0x7fffffff, 0);
}

int sim_match_result_grade(const MatchResultSide& own, const MatchResultSide& other,
                           const SquadRecord& own_squad, const SquadRecord& other_squad) {
    const int L = sideGoals(own);
    const int M = sideGoals(other);
    const int F = own.periodGoals[0];
    const int G = other.periodGoals[0];
    const int gap = sim_club_level(other_squad.club_id) - sim_club_level(own_squad.club_id);
    // 1 when the opponent is at least three club levels stronger, -1 when at least three weaker.
    // It shifts the expectations in the branches below.
    const int h = gap >= 3 ? 1 : gap <= -3 ? -1 : 0;
    int grade = 0;
    if (L == M) {
        const int base = L == 1 || L == 2 ? h + 3 : h == -1 ? 2 : 3;
        // The first period's lead decides a draw, and only a level first period falls back to
        // base. A 2-2 after 0-1 against a stronger side gives 4, after 1-0 it gives 3.
        const int e = F - G;
        grade = e == 1    ? (h == 1 ? 3 : 2)
                : e >= 2  ? (h != 0 ? 2 : 3)
                : e == -1 ? (h == 1 ? 4 : 3)
                : e == -2 ? (h == -1 ? 2 : 3)
                : e <= -3 ? (h == 1 ? 3 : 2)
                          : base;
    } else if (L > M) {
        if (M == 0) {
            grade = L < 4 && h == -1 ? 5 : 6;
        } else {
            // The first-period deficit that was turned round. A 3-1 after 0-1 against a much
            // weaker side gives 4, against others 5.
            const int k = G - F;
            grade = k >= 1 && k <= 2 ? (h == -1 ? 4 : 5)
                    : k >= 3         ? h + 4
                                     : (L - M > 3 && h == 1 ? 6 : 5);
        }
    } else {
        if (L == 0) {
            grade = M < 4 && h == 1 ? 2 : 1;
        } else {
            const int e = F - G;
            grade = e >= 1 && e <= 2 ? h + 2 : e >= 3 ? (h == 1 ? 2 : 1) : M - L < 4 ? h + 2 : 1;
        }
    }
    return grade == 0 ? 1 : grade;
}

int sim_best_player_grade(int* best_id, const MatchResultSide& own, const MatchResultSide& other,
                          const SquadRecord& own_squad) {
    int best = -1;
    int bestRating = -1;
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        const MatchResultPlayer& pl = own.players[slot];
        if (!sim_is_valid_player_id(own_squad.members[slot].player_id) ||
            !sim_is_valid_player_id(pl.playerId) || pl.minutes == 0) {
            continue;
        }
        // The strict comparison lets the lower slot win a tie. Starting from -1, a rating of 0
        // still counts.
        if (pl.rating > bestRating) {
            bestRating = pl.rating;
            best = slot;
        }
    }
    if (best_id != nullptr) {
        *best_id = best < 0 ? 0 : own.players[best].playerId;
    }
    if (best < 0) {
        return 1;
    }
    const int r = bestRating;
    int grade = r < 55 ? 1 : r < 60 ? 2 : r < 70 ? 3 : r < 80 ? 4 : r < 85 ? 5 : 6;
    if (grade >= 4) {
        const MatchResultPlayer& pl = own.players[best];
        const int line = sim_position_line(pl.mainPosition);
        bool weaker = false;
        if (line == 0) {
            weaker = pl.conceded > 0;
        } else if (line == 1) {
            weaker = pl.goals == 0 && pl.assists < 3 && sideGoals(other) > 0;
        } else {
            weaker = pl.goals < 3 && pl.assists < 3;
        }
        grade -= weaker ? 1 : 0;
    }
    return grade;
}

int sim_facility_attraction_class() {
    int t = 0;
    forBuiltStadiumFacilities([&t](int, const uint8_t* row) { t += row[11]; });
    const WorksRecord& w = sim_works();
    if (w.finishing_done != 0) {
        // Clamped to 0..3 so that the index stays within the four bytes from 36 on.
        const int stage = w.expansion_stage < 0 ? 0 : w.expansion_stage > 3 ? 3 : w.expansion_stage;
        t += sim_facility_master(sim_stadium_kind())[36 + stage];
    }
    return t <= 0 ? 1 : t < 4 ? 2 : t < 7 ? 3 : t < 10 ? 4 : t < 12 ? 5 : 6;
}

int sim_schedule_attraction_class(int* count) {
    const CalendarStep* step = sim_calendar_step_at(sim_state().date.step);
    int n = 0;
    int k = 0;
    for (const CalendarScheduleEntry& e : step->schedule) {
        int32_t kind;
        // Copied because the entry is raw bytes. The read comes before the test for item 0, so
        // entry 0 must be readable too.
        std::memcpy(&kind, sim_master38_entry(e.item) + 4, 4);
        if (e.item == 0 || kind != 4 || e.outcome == -1) {
            continue;
        }
        ++n;
        k += e.outcome == 1 ? 1 : e.outcome == 2 ? 3 : 0;
    }
    if (count != nullptr) {
        *count = n;
    }
    if (n == 0) {
        return 1;
    }
    if (n == 1) {
        // A single item scores higher than the same points from several: one item without points
        // gives 2, two such items give 1. Outcomes 1 and 2 together make 4 points and class 5.
        return k == 0 ? 2 : k == 1 ? 3 : 5;
    }
    return k == 0 ? 1 : k >= 5 ? 6 : k + 1;
}

// Needs a non-null result and this match's attendance in the store. The supporter figure is only
// read, but the potential is changed on the spot, so a second call for the same match would move
// it again.
void sim_supporter_change(SupporterChangeRecord* out, const MatchResultBlock* result) {
    std::memset(out, 0, sizeof *out);
    const int side = sim_is_own_club(result->sides[1].clubId) ? 1 : 0;
    const MatchResultSide& own = result->sides[side];
    const MatchResultSide& other = result->sides[1 - side];
    const SquadRecord& ownSquad = sim_state().own.squad;
    // The grading reads nothing but the club id of the opposing squad, so an otherwise empty
    // record is enough.
    SquadRecord otherSquad{};
    otherSquad.club_id = other.clubId;
    const int a = sim_match_result_grade(own, other, ownSquad, otherSquad);
    int bestId = 0;
    const int b = sim_best_player_grade(&bestId, own, other, ownSquad);
    const int c = sim_facility_attraction_class();
    const int e = sim_schedule_attraction_class(nullptr);
    const MatchDayModifiers& mod = gDay.modifiers;
    OwnClubBlock& o = sim_state().own;
    const int S = o.supporter_figure;
    // Raises the score needed as the following grows: 40000 supporters give 1.0, and from 60000 on
    // it stays at 1.5.
    double m = S / 2000 * 0.05;
    m = m < 1.5 ? m : 1.5;
    const double u = (2.0 * (a + b) + e + c) / 6.0;
    int gain = trunc(u * 16383);
    gain += percentOf(gain, mod.supporter_gain_percent);
    gain = clampInt(gain, 0, 65535);
    const int A = (a + b + c + e) / 4;
    int64_t C = 0;
    // With m 1.0, scores above 3.5 win supporters, those below 2.9 lose some, and those between
    // change nothing. Grades 5, 5, 4 and 3 give u 4.5; a public of 20000 then yields (300 + 4 + 5)
    // * 15 / 10 = 463.
    if (u > m + 2.5) {
        C = (int64_t{trunc(gDay.attendance.public_count * ((u - m - 2.5) * 0.01 + 0.005))} + A +
             a) *
            (c + e + 8) / 10;
    } else if (u < m + 1.9) {
        C = int64_t{trunc(S * ((u - (m + 1.9)) / (m + 1.9 - 1) * 0.03))} * (22 - (c + e)) / 20;
    }
    C += mod.supporter_gain_bonus;
    // Keeps the following from falling below 50.
    if (S + C < 50) {
        C = 50 - S;
    }
    int32_t& potential = sim_supporter_potential();
    // Growth is drawn from the potential and stops at its reserve of 300: with 500 left, a gain of
    // 400 becomes 200. Losses flow back into the potential.
    if (C > 0 && potential - C < 300) {
        C = potential - 300;
        potential = 300;
    } else {
        potential = clampInt(int64_t{potential} - C, 0, 0x7fffffff);
    }
    *out = {clampInt(C, -0x7fffffff, 0x7fffffff), a, b, bestId, c, e, A, gain};
}

void sim_members_add(int n) {
    int32_t& members = sim_club_members();
    members = clampInt(int64_t{members} + n, 0, kMembersMax);
    uint8_t* h = sim_current_history_record() + kSeasonMemberChange;
    int32_t total;
    std::memcpy(&total, h, 4);
    // The season total adds n as passed, even where the member count was stopped at a limit.
    total = clampInt(int64_t{total} + n, -0x7fffffff, 0x7fffffff);
    std::memcpy(h, &total, 4);
}

int32_t sim_season_member_change() {
    int32_t total;
    std::memcpy(&total, sim_current_history_record() + kSeasonMemberChange, 4);
    return total;
}

const int32_t* sim_last_commitment_block() {
    return sim_history_record_ago(1)->season_words;
}

// Computes without booking anything; sim_year_start_members applies the result.
void sim_members_year_change(MembersYearRecord* out) {
    std::memset(out, 0, sizeof *out);
    const int g = sim_last_commitment_block()[2];
    static constexpr int kCommitmentBonus[5] = {0, 1572, 2621, 3931, 5242};
    const int o = g >= 1 && g <= 4 ? kCommitmentBonus[g] : 0;
    int f = 0;
    forBuiltStadiumFacilities([&f](int, const uint8_t* row) {
        for (int b = 11; b <= 15; ++b) {
            f += row[b];
        }
    });
    f *= 18;
    int bonusSum = 0;
    for (int i = 0; i < 12; ++i) {
        const int grade = sim_member_bonus_condition(i);
        const int amount = grade >= 1 && grade <= 4 ? 524 * grade : 0;
        out->bonus_amounts[i] = static_cast<uint16_t>(amount);
        bonusSum += amount;
    }
    // Despite the name this works against growth: it lowers E and then takes away up to a seventh
    // of the members. The amounts in the record stay uncapped.
    const int h = bonusSum < 2621 ? bonusSum : 2621;
    const int gain = sim_year_record().popularity_gain;
    const int64_t raw = int64_t{o} + gain + f;
    int64_t E = (raw < 6552 ? raw : 6552) - h;
    E = E < 0 ? 0 : E;
    const int S = sim_state().own.supporter_figure;
    const int members = sim_club_members();
    // Growth aims at one member per four supporters. With 40000 supporters, 2000 members and E
    // 6552, 32000 / 13 gives 2461. With h at 2621, E is at most 3931, so 1476 join, 496 leave and
    // 980 remain.
    int64_t l = static_cast<int64_t>(static_cast<double>((int64_t{S} - 4 * int64_t{members}) / 13) *
                                     (static_cast<double>(E) / 6552.0));
    l = l < 0 ? 0 : l;
    l -= static_cast<int64_t>(static_cast<double>((members + l) / 7) * (h / 2621.0));
    if (members + l < 1) {
        l = 1 - members;
    }
    // A year's growth is limited to a tenth of the supporters.
    if (l >= 0 && l > S / 10) {
        l = S / 10;
    }
    out->supporters = S;
    out->new_members = clampInt(members + l, 0, 0x7fffffff);
    out->change = clampInt(l, -0x7fffffff, 0x7fffffff);
    // The points as they stand before sim_year_start_members adds the bonuses.
    out->popularity_points = sim_popularity_points();
    out->commitment_bonus = static_cast<uint16_t>(o);
    out->popularity_gain = static_cast<uint16_t>(clampInt(gain, 0, 65535));
    out->facility_bonus = static_cast<uint16_t>(clampInt(f, 0, 65535));
    out->commitment_grade = g;
}

void sim_year_start_members() {
    MembersYearRecord r;
    // Has to run before the record is cleared, because it reads the popularity gain from it.
    sim_members_year_change(&r);
    uint16_t& points = sim_popularity_points();
    // Added in 64 bits and held at 65535, since the 16-bit counter would otherwise wrap to a low
    // value.
    points = static_cast<uint16_t>(clampInt(int64_t{points} + r.commitment_bonus, 0, 65535));
    points = static_cast<uint16_t>(clampInt(int64_t{points} + r.facility_bonus, 0, 65535));
    sim_members_add(r.change);
    sim_year_record_clear();
}
