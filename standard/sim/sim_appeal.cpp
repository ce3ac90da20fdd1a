/*
 * Answers numbered questions about how a player stands towards the own club: 0 when a factor does
 * not apply, 1 when it does and 2 when it does strongly. Each public call on factors ends in
 * evaluate, which gathers the player's member record, the squad he is measured against and his
 * personal and season figures into one Subject. Each factor then goes through applies and, if that
 * holds, through strong. The factors read the live season state, so answers change with the date
 * and the squads. Best elevens and the comparison squad share the match-squad work records, so the
 * best elevens have to be worked out first.
 */
#include "standard/sim/sim_appeal.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_best_eleven.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_construction.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_turnover.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/sim_year_record.h"

namespace {

// The club whose squad stands in as the measure for players who are neither own, edited nor found
// on an AI club's roster.
constexpr int kFreeAgentClub = 30;
// Factors 31 and 35, and one branch of factor 32, hold only at this step of the date.
constexpr int kLastStep = 95;
// History record words of the season's further records.
constexpr int kSeasonMeanCrowd = 936;

// The squad a player's club is measured by: built into the first match-squad work record
// (released when the evaluation ends), or into a buffer of its own while a match holds them.
class HisSquad {
  public:
    // The reference points into shared storage, either the work record or the static spare, so a
    // later build can overwrite it. The object has to outlive the use of the work record.
    const SquadRecord& build(int club) {
        if (!sim_match_squads_in_use()) {
            sim_match_squads_mark();
            marked_ = true;
            return *sim_build_squad(club, sim_match_squad(0));
        }
        static SquadRecord spare;
        return *sim_build_squad(club, &spare);
    }
    ~HisSquad() {
        // Only the object that set the mark clears it; records held by a running match stay
        // marked.
        if (marked_) {
            sim_match_squads_clear();
        }
    }

  private:
    bool marked_ = false;
};

// Filled once by evaluate and then only read by the factor tests. It owns nothing: his, stored and
// entry point into storage kept elsewhere.
struct Subject {
    int player = 0;
    SquadMember m{};
    const SquadRecord* his = nullptr;
    int club = 0;        // the club he plays for (0 none)
    int hisClub = 0;     // the club of the squad he is measured against
    bool own = false;    // a member of the own squad
    bool trial = false;  // a trial player
    int slot = 0;        // his own slot, 0 outside the own squad
    // Bit sets from his personal record: a takes the concerns, b the distinctions and c the season
    // marks.
    uint32_t a = 0, b = 0, c = 0;
    const uint8_t* stored = nullptr;  // six stored sub-ratings
    const uint8_t* entry = nullptr;   // his entry of the running season record
    // The two classes come from the clubs' levels, lc is the player's own grade, and t is a
    // threshold chosen from that grade.
    int hisClass = 0, ownClass = 0, lc = 0, level = 0, t = 0, role = 0;
    int ownInBestEleven = 0;  // own members in a best eleven (counted only when asked)
};

const SquadRecord& ownSquad() {
    return sim_state().own.squad;
}

bool filled(const SquadRecord& squad, int slot) {
    return sim_is_valid_player_id(squad.members[slot].player_id);
}

// The award list of a season record: 13 player ids; holders are all but the third.
int32_t awardEntry(const SeasonHistoryRecord* record, int i) {
    return LeI32(reinterpret_cast<const uint8_t*>(record) + kSimAwardWinnersOffset + 4 * i);
}

bool awardHolder(int ago, int player) {
    // Without this test an invalid id could match an unfilled award entry.
    if (!sim_is_valid_player_id(player)) {
        return false;
    }
    const SeasonHistoryRecord* r = sim_history_record_ago(ago);
    for (int i = 0; i < kSimAwardWinners; ++i) {
        if (i != 2 && awardEntry(r, i) == player) {
            return true;
        }
    }
    return false;
}

int resultByte(int ago, int competition) {
    // The index is clamped before use, so a competition number outside the table still reads a row
    // inside it.
    return sim_history_record_ago(ago)->results[sim_clamped_index(competition, 24)][0];
}

// The own club plays in the competition and its result there is not yet written.
bool ownResultOpen(int competition) {
    return sim_competition_has_club(competition, ownSquad().club_id) &&
           resultByte(0, competition) == 0;
}

int ownTownRegion() {
    return sim_town_master(sim_state().own.club_record.town_id)->map_point_id;
}

bool inZone(const ManagerMaster* manager, const SquadMember& m) {
    uint8_t nearFlag = 0;
    return sim_member_in_zone(&nearFlag, manager, m) != 0;
}

const ManagerMaster* ownManager() {
    return sim_manager_master_of(ownSquad().manager);
}

const PlayerExtension* profile(const Subject& s) {
    return sim_player_extension(sim_player_master(s.player));
}

// Mean level class of the filled own slots that pass the test; -1 when there are none.
template <typename Test>
int ownMeanClass(Test test) {
    int sum = 0;
    int n = 0;
    for (int i = 0; i < kSimSquadSlots; ++i) {
        const SquadMember& o = ownSquad().members[i];
        // Empty slots are left out before the test runs, so they neither lower the mean nor reach
        // the caller's test.
        if (filled(ownSquad(), i) && test(o)) {
            sum += o.exp_grade;
            ++n;
        }
    }
    // Whole-number division drops the fraction: grades 5, 6 and 6 give 17 / 3 = 5.
    return n == 0 ? -1 : sum / n;
}

template <typename Test>
bool anyMember(const SquadRecord& squad, Test test) {
    for (int i = 0; i < kSimSquadSlots; ++i) {
        if (filled(squad, i) && test(squad.members[i])) {
            return true;
        }
    }
    return false;
}

// Finds the first tier whose upper level is not exceeded and gives the rating it asks for: level 5
// needs 45, level 6 already 55. Levels above 31 have no tier and give -1.
int fitsTier(int level_byte) {
    static constexpr int kTiers[6][2] = {{1, 40}, {5, 45}, {13, 55}, {19, 60}, {25, 70}, {31, 80}};
    for (const auto& t : kTiers) {
        if (level_byte <= t[0]) {
            return t[1];
        }
    }
    return -1;
}

bool mostValuableAwarded(int player) {
    const SeasonHistoryRecord* last = sim_history_record_ago(1);
    return sim_is_valid_player_id(player) &&
           (awardEntry(last, 6) == player || awardEntry(last, 9) == player ||
            awardEntry(last, 12) == player);
}

// The three own members with the highest salaries; a salary equal to a kept one does not
// displace it. Unused places hold -1.
void topSalaries(int* slots3) {
    slots3[0] = slots3[1] = slots3[2] = -1;
    for (int i = 0; i < kSimSquadSlots; ++i) {
        if (!filled(ownSquad(), i)) {
            continue;
        }
        const int32_t pay = ownSquad().members[i].salary;
        for (int k = 0; k < 3; ++k) {
            // Insertion into a short descending list. Salaries 500, 700 and 700 in slots 0, 1 and
            // 2 end as slots 1, 2, 0, since the second 700 beats only the 500.
            if (slots3[k] < 0 || pay > ownSquad().members[slots3[k]].salary) {
                // Shifts from the back, so no kept slot is overwritten before it has been moved
                // down.
                for (int j = 2; j > k; --j) {
                    slots3[j] = slots3[j - 1];
                }
                slots3[k] = i;
                break;
            }
        }
    }
}

// The players of the running best elevens of the first and second division and the own
// club's lower league. The league lists build squads in the match-squad work records, so this
// runs before a squad of the evaluation is built there.
int bestElevenPlayers(int32_t* out33) {
    const int kinds[3] = {1, 2, sim_own_club_lower_league()};
    int n = 0;
    for (int kind : kinds) {
        // Kind 0 means the own club has no lower league. The count returned is then smaller, and
        // callers must not read beyond it.
        if (kind == 0) {
            continue;
        }
        BestElevenBlock block{};
        sim_build_best_eleven(&block, kind, 45);
        for (const BestElevenSlot& e : block.slots) {
            out33[n++] = e.player;
        }
    }
    return n;
}

// Whether a factor applies, and whether it applies strongly (tested only when it applies).
bool applies(int f, const Subject& s);
bool strong(int f, const Subject& s);

// Holds one case per factor number, and a number without a case does not apply. Numbers must stay
// in step with those in strong, where the same case grades the answer.
bool applies(int f, const Subject& s) {
    const SquadRecord& own = ownSquad();
    const SquadMember& m = s.m;
    switch (f) {
        // Factors 0 and 16 share this test and differ only in what makes them strong.
        case 0:
        case 16:
            return s.hisClass < s.ownClass;
        case 1: {
            // There are two separate grounds. Either the own club has a lower league and his club
            // plays in none of competitions 7, 8 and 9, or the own club is in competition 11 with
            // a result still open there or in 10, and his club's country group is not 2.
            const bool lower =
                sim_own_club_lower_league() != 0 && !sim_competition_has_club(7, s.hisClub) &&
                !sim_competition_has_club(8, s.hisClub) && !sim_competition_has_club(9, s.hisClub);
            const bool cup = sim_competition_has_club(11, own.club_id) &&
                             (ownResultOpen(11) || ownResultOpen(10)) &&
                             sim_club_country_group(s.hisClub) != 2;
            return lower || cup;
        }
        case 2:
            return m.age <= 30 && s.hisClass <= 4;
        case 3: {
            const int region = ownTownRegion();
            return sim_player_master(s.player)->country_id == 1 && region != 8 && region != 23 &&
                   region != 27 && s.ownClass < 5;
        }
        case 4: {
            const int kind = sim_stadium_kind();
            return kind >= 5 && kind <= 10 && s.hisClass < 6;
        }
        case 5:
            return sim_clubhouse_level() > 0 && sim_clubhouse_facility_grade_sum() > 9 &&
                   s.hisClass < 13;
        case 6: {
            const int kind = sim_stadium_kind();
            return sim_club_members() >= 1000 && kind >= 4 && kind <= 10;
        }
        case 7: {
            if (sim_state().own.supporter_figure < 10000) {
                return false;
            }
            const int month = sim_state().date.month;
            // From June on the current month's mean crowd counts; before that the mean is read
            // from last season's record.
            const int64_t crowd =
                month >= 6 ? sim_month_mean_crowd(month)
                           : LeI32(reinterpret_cast<const uint8_t*>(sim_history_record_ago(1)) +
                                   kSeasonMeanCrowd);
            const int64_t capacity = sim_own_stadium_capacity();
            // Nine tenths in whole numbers: a crowd of 27000 in a ground for 30000 gives 270000 on
            // both sides and holds. The 64-bit values leave room for the products, and the
            // capacity test matters because a capacity of 0 would otherwise pass.
            return capacity > 0 && crowd * 10 >= capacity * 9;
        }
        case 8:
            return ownManager()->salary_class >= 9 && s.hisClass <= 10;
        case 9: {
            // Finds the own member with the highest grade, the lowest slot winning a tie. The same
            // search in strong has to choose the same man, or the two answers would speak of
            // different members.
            int best = -1;
            for (int i = 0; i < kSimSquadSlots; ++i) {
                if (filled(own, i) &&
                    (best < 0 || own.members[i].exp_grade > own.members[best].exp_grade)) {
                    best = i;
                }
            }
            if (best < 0) {
                return false;
            }
            const SquadMember& o = own.members[best];
            // The star must have a grade of at least 10, be older than the player and stand two or
            // more grades above him.
            return o.exp_grade > 9 && o.age > m.age && s.lc + 2 <= o.exp_grade;
        }
        case 10:
            // A single own member with the top concern bit set, or outside the own manager's zone,
            // is enough to deny the factor.
            for (int i = 0; i < kSimSquadSlots; ++i) {
                if (filled(own, i) && ((sim_personal(i).concerns & 0x80000000u) != 0 ||
                                       !inZone(ownManager(), own.members[i]))) {
                    return false;
                }
            }
            return true;
        case 11: {
            if (m.age < 30 || !sim_rating_fits_level(m, own.club_level)) {
                return false;
            }
            const int mean = ownMeanClass([](const SquadMember& o) { return o.age < 22; });
            // A mean of -1 says there is no own member under 22 to compare with, and the factor
            // then does not apply.
            return mean >= 0 && mean < s.lc;
        }
        case 12: {
            // The count is filled only when factor 12 is among those asked and the player is under
            // 24, which matches the age test here. At least four own members are needed.
            return s.his->club_level < own.club_level && m.age < 24 && s.ownInBestEleven > 3;
        }
        case 13: {
            if (m.age >= 24) {
                return false;
            }
            const int mean = ownMeanClass([](const SquadMember& o) { return o.age < 24; });
            return mean >= 0 && mean < s.lc;
        }
        case 14: {
            const int mean =
                ownMeanClass([&m](const SquadMember& o) { return o.position == m.position; });
            // Unlike factors 11 and 13, no guard for -1 is made: with no own member in his
            // position the mean is -1, and any grade from 0 up exceeds it.
            return mean < s.lc;
        }
        case 15: {
            if (!inZone(ownManager(), m)) {
                return false;
            }
            uint8_t r[6] = {};
            sim_lineup_mean_ratings(r, own);
            // The mean of the last two ratings is cut to a whole number, so 59 and 62 give 60 and
            // just pass.
            return (r[4] + r[5]) / 2 >= 60;
        }
        case 17:
            return s.role == 1 && sim_rating_fits_level(m, s.his->club_level);
        case 18:
            return sim_member_growth_phase(nullptr, m) == 1;
        case 19:
            return sim_squad_position_need(*s.his) != 0;
        case 20: {
            int sum = 0;
            int n = 0;
            for (int i = 0; i < kSimSquadSlots; ++i) {
                if (filled(*s.his, i)) {
                    sum += s.his->members[i].age;
                    ++n;
                }
            }
            // The average is cut to a whole number as well, so the squad's true mean has to reach
            // 25. The count is tested first, which keeps an empty squad from dividing by zero.
            return n > 0 && sum / n >= 25 && m.age >= 25;
        }
        case 21:
            return s.role == 1 && anyMember(*s.his, [&m](const SquadMember& o) {
                       // A rival in the same position counts from three years younger: for a
                       // player of 30 that means 27 or less.
                       return o.position == m.position && o.age + 3 <= m.age;
                   });
        case 22:
            return sim_club_season_verdict(s.hisClub) == 2;
        case 23:
            return !inZone(sim_manager_master_of(s.his->manager), m);
        case 24: {
            int32_t counts[13] = {};
            sim_formation_counts(
                counts, sim_manager_template(sim_manager_master_of(s.his->manager), 0), 11);
            // If the manager's first formation has no place for his position, the factor holds at
            // once; otherwise crowding has to prove it.
            if (counts[sim_clamped_index(m.position, 13)] == 0) {
                return true;
            }
            int playing = 0;
            for (int i = 0; i < kSimSquadSlots; ++i) {
                playing += filled(*s.his, i) && s.his->members[i].position == m.position ? 1 : 0;
            }
            // Needs three or more members in the position. When the player belongs to that squad
            // he is one of them.
            return playing > 2 && s.role != 1;
        }
        case 25:
            return sim_member_formation_skill(
                       m, sim_manager_template(sim_manager_master_of(s.his->manager), 0)) < 40;
        case 26:
            return sim_member_growth_phase(nullptr, m) == 2;
        case 27:
            return s.role == 3 && m.age >= 25;
        case 28:
            return sim_season_verdict() == 2;
        case 29: {
            int top[3];
            topSalaries(top);
            // The check for an own member is needed because a player from outside carries slot 0,
            // which is also a real slot that may be among the top three.
            if (top[0] < 0 || own.members[top[0]].salary <= 0 ||
                (top[0] != s.slot && top[1] != s.slot && top[2] != s.slot) || !s.own) {
                return false;
            }
            const int years = sim_contract_years_wanted(m);
            const int demand = sim_salary_demand(m, own.club_level, years, true, false);
            // Compared with the highest salary in the squad, not with his own: if that is 1000000,
            // his demand must reach 1300000.
            return static_cast<double>(demand) >= 1.3 * own.members[top[0]].salary;
        }
        case 30:
            return sim_rating_fits_level(m, own.club_level) && (s.c & 0x2u) == 0;
        case 31:
            return sim_state().date.step == kLastStep && s.t >= s.entry[8] &&
                   !awardHolder(0, s.player);
        case 32:
            // The first mark is enough at any time of the season; the second ground waits for the
            // last step.
            return (s.c & 0x10u) != 0 ||
                   (sim_state().date.step == kLastStep &&
                    sim_rating_fits_level(m, own.club_level) && (s.c & 0x20u) == 0);
        case 33: {
            // The zero test guards the division below. With 20 in this field, the field at byte 20
            // must be at least 10 to reach one half.
            const int apps = s.entry[5];
            return apps != 0 && sim_state().date.month > 6 &&
                   static_cast<float>(s.entry[20]) / static_cast<float>(apps) >= 0.5f;
        }
        case 34:
            // Any one of the six bits from 0x2 to 0x40 is enough.
            return sim_member_growth_phase(nullptr, m) == 1 && (s.b & 0x7eu) != 0 &&
                   !sim_player_has_trait(sim_player_master(s.player), 6);
        case 35: {
            int sum = 0;
            for (int i = 0; i < 6; ++i) {
                sum += s.stored[i];
            }
            const int mean = sum / 6;
            // Compares the present rating with the stored mean: from a mean of 50 it may be at
            // most 65. A mean of 0 is ruled out, so a record without stored ratings does not
            // count.
            return mean > 0 && sim_state().date.step == kLastStep && m.age < 25 &&
                   static_cast<double>(sim_member_ratings(nullptr, m, nullptr)) <= 1.3 * mean;
        }
        case 36:
            // Awards in any of the last three seasons rule the factor out.
            return sim_own_member_stats(s.slot)[6] > 2 && !awardHolder(1, s.player) &&
                   !awardHolder(2, s.player) && !awardHolder(3, s.player) && (s.b & 0x7eu) != 0;
        case 37:
            return (s.c & 0x80u) != 0;
        case 38:
            return !inZone(ownManager(), m);
        case 39:
            return (s.c & 0x208u) != 0;
        default:
            return false;
    }
}

// Called only after applies has returned true, so the cases do not repeat its conditions. Factors
// 10 and 15 have no case here and therefore answer at most 1.
bool strong(int f, const Subject& s) {
    const SquadRecord& own = ownSquad();
    const SquadMember& m = s.m;
    const SeasonHistoryRecord* last = sim_history_record_ago(1);
    switch (f) {
        case 0:
            // The result of last season that counts depends on the player: for one domestic to his
            // club it is the recorded division, for others competition 12. If that result is not
            // 1, the lower league still decides.
            if (sim_player_is_domestic(s.player, s.hisClub)) {
                if (resultByte(1, last->division) == 1) {
                    return true;
                }
            } else if (resultByte(1, 12) == 1) {
                return true;
            }
            return sim_own_club_lower_league() == 7;
        case 1:
            return resultByte(0, 11) == 1 || sim_own_club_lower_league() == 7;
        case 2:
            return sim_history_flag_test(0x1000u | 0x10000u);
        case 3:
            return LeI32(reinterpret_cast<const uint8_t*>(sim_player_master(s.player)) + 12) ==
                   ownTownRegion();
        case 4: {
            const int kind = sim_stadium_kind();
            return kind == 9 || kind == 10;
        }
        case 5:
            return sim_clubhouse_level() == 2 &&
                   sim_clubhouse_facility_grade_sum() == sim_clubhouse_level_master(2)[2];
        case 6:
            return sim_club_record(s.hisClub)->popularity < 4;
        case 7: {
            int combined = 0;
            sim_squad_level(&combined, nullptr, nullptr, *s.his);
            return combined < 8;
        }
        case 8:
            return inZone(ownManager(), m);
        case 9: {
            // Same search and same tie rule as in applies, so it is that member's awards which are
            // looked up.
            int best = -1;
            for (int i = 0; i < kSimSquadSlots; ++i) {
                if (filled(own, i) &&
                    (best < 0 || own.members[i].exp_grade > own.members[best].exp_grade)) {
                    best = i;
                }
            }
            return best >= 0 && mostValuableAwarded(own.members[best].player_id);
        }
        case 11:
            return anyMember(own, [&m](const SquadMember& o) {
                return o.age < 22 && o.position == m.position && o.exp_grade > 6;
            });
        case 12: {
            int n = 0;
            const SoldPlayerPair* sold = sim_sold_players();
            for (int i = 0; i < kSimSoldPairs; ++i) {
                // The id and the club range are tested before the club number is used for the
                // country lookup, so unused pairs add nothing.
                n += sim_is_valid_player_id(sold[i].player_id) &&
                             sim_in_open_range(sold[i].club_id, 0, kSimClubIds) &&
                             sim_club_country_group(sold[i].club_id) == 2
                         ? 1
                         : 0;
            }
            return n >= 2;
        }
        case 13:
            return s.hisClass >= 10;
        case 14:
            // Strong for a player not tied to an AI club, and for one whose role there is 2 or 3.
            return s.trial || !sim_is_ai_club(s.club) || s.role == 2 || s.role == 3;
        case 16:
            return sim_own_club_lower_league() != 0 && sim_in_second_division(s.hisClub);
        case 17:
        case 22:
            return sim_member_growth_phase(nullptr, m) == 1;
        case 18:
        case 26:
            return awardHolder(1, s.player);
        case 19:
            return sim_club_season_verdict(s.hisClub) == 2;
        case 20:
            // Looks for an own member in his position within one grade either way: for grade 7
            // that is 6, 7 or 8.
            return anyMember(own, [&s](const SquadMember& o) {
                return o.position == s.m.position && o.exp_grade + 1 >= s.lc &&
                       o.exp_grade <= s.lc + 1;
            });
        case 21:
            return sim_age_class(m.age) == 2;
        case 23: {
            const int b = profile(s)->home_byte;
            return b == 0 || b == 1;
        }
        case 24:
            return s.lc >= 8;
        case 25: {
            const ManagerMaster* mgr = sim_manager_master_of(s.his->manager);
            // The first template has already been found below 40 by applies, so a strong answer
            // means he suits none of the three.
            return sim_member_formation_skill(m, sim_manager_template(mgr, 1)) < 40 &&
                   sim_member_formation_skill(m, sim_manager_template(mgr, 2)) < 40;
        }
        case 27:
            return anyMember(*s.his, [&s](const SquadMember& o) {
                return o.position == s.m.position && o.exp_grade > s.lc;
            });
        case 28:
            return (last->flags & (8u | 16u | 32u)) != 0;
        case 29:
            // A foreign player needs a grade of 10 or more, others 7.
            return sim_member_is_foreign(m, own.club_id) ? s.lc > 9 : s.lc >= 7;
        case 30: {
            int combined = 0;
            sim_squad_level(&combined, nullptr, nullptr, own);
            return s.level < combined;
        }
        case 31:
            return awardHolder(1, s.player);
        case 32:
            return !sim_history_flag_test(0x200000u);
        case 33:
            return (s.c & 0xcu) != 0;
        case 34: {
            // The role slots are the first five member slots of the active line-up set.
            const LineupSet& set = own.lineups[sim_clamped_index(own.active_lineup, 2)];
            for (int i = 0; i < 5; ++i) {
                // Membership is tested along with the slot, since the slot of an outsider is 0 and
                // could equal a starter's number.
                if (set.starters[i] == s.slot && s.own) {
                    return true;
                }
            }
            return false;
        }
        case 35:
            return (s.c & 0x40u) == 0;
        case 36:
            return (m.flags & (0x20u | 0x40u | 0x2000000u | 0x4000000u)) == 0;
        case 37:
        case 39:
            // The threshold depends on his grade: at grade 7 it is 56, so a stored value of 56 or
            // less makes the factor strong.
            return s.t >= s.entry[8];
        case 38:
            return sim_member_formation_skill(m, sim_manager_template(ownManager(), 0)) < 40;
        default:
            return false;
    }
}

// The callers rely on this coding: anything above 0 makes a factor a candidate, and exactly 2
// marks it as strong.
int answer(int f, const Subject& s) {
    if (!applies(f, s)) {
        return 0;
    }
    return strong(f, s) ? 2 : 1;
}

// Builds the player's member record and measures it against his club's squad.
void evaluate(int* out, const int32_t* factors, int count, int club, int player) {
    const SquadRecord& own = ownSquad();
    Subject s;
    s.player = player;
    s.club = club;
    // Declared at function level so that its claim on the work records lasts until the last factor
    // has been answered.
    HisSquad built;
    const SquadMember* ownMember = sim_own_member_ptr(player);
    const SquadMember* image = sim_edit_member_image(player);
    // The own squad comes before the edit image, and the image counts only if it really carries
    // this player's id.
    const bool edit = ownMember == nullptr && image != nullptr && image->player_id == player;
    bool computer = false;
    if (sim_is_valid_player_id(player) && ownMember != nullptr) {
        s.m = *ownMember;
        s.own = true;
    } else if (edit) {
        s.m = *image;
    } else if (sim_is_valid_player_id(player) && sim_is_ai_club(club) &&
               sim_club_roster_entry(club, player)->player_id == player) {
        sim_build_member_from_roster(s.m, club, *sim_club_roster_entry(club, player));
        computer = true;
    } else {
        const PlayerMaster* master = sim_player_master(player);
        s.trial = sim_trial_find(player) != nullptr;
        const FreeAgentEntry* pool = sim_free_agent_entry(player);
        // A trial player is built from his master record even if he is also in the pool. A player
        // found in neither place is built at his starting age.
        if (s.trial) {
            sim_build_member_from_master(s.m, master);
        } else if (sim_is_valid_player_id(player) && pool->player_id == player) {
            sim_build_member_from_pool(s.m, *pool);
        } else {
            sim_build_member(s.m, master, master->start_age);
        }
    }
    bool countBest = false;
    for (int i = 0; i < count; ++i) {
        // The best elevens are built only if factor 12 is asked, since no other factor reads the
        // count.
        countBest = countBest || factors[i] == 12;
    }
    // Has to run before the comparison squad is built below, because building the lists overwrites
    // the same work records.
    if (countBest && s.m.age < 24) {
        int32_t players[33];
        const int n = bestElevenPlayers(players);
        for (int i = 0; i < kSimSquadSlots; ++i) {
            const int id = own.members[i].player_id;
            bool in = false;
            // Stops at the first match, so a member who appears in more than one list is counted
            // once.
            for (int k = 0; k < n && !in; ++k) {
                in = players[k] == id;
            }
            s.ownInBestEleven += in && sim_is_valid_player_id(id) ? 1 : 0;
        }
    }
    s.his = s.own || edit ? &own : &built.build(computer ? club : kFreeAgentClub);
    s.hisClub = s.his->club_id;
    s.slot = sim_squad_slot_of_player(own, player);
    const PersonalRecord& pr = sim_personal(s.slot);
    s.a = pr.concerns;
    // Distinctions are taken for own members only, so factors that ask for them cannot hold for
    // outsiders.
    s.b = s.own ? pr.distinctions : 0;
    s.c = pr.season_marks;
    s.stored = pr.ratings_snapshot;
    s.entry = sim_current_season_entry(s.slot);
    s.hisClass = sim_level_class(s.his->club_level);
    s.ownClass = sim_level_class(own.club_level);
    s.lc = s.m.exp_grade;
    s.level = sim_member_level(s.m);
    // Rises with the grade: 5 gives 50, 8 gives 56, 12 gives 60 and 13 or more gives 65.
    s.t = s.lc < 6 ? 50 : s.lc < 9 ? 56 : s.lc < 13 ? 60 : 65;
    // Own members know only roles 1 and 3, told apart by the lowest distinction bit; for others
    // the role comes from the member flags.
    s.role = s.own ? ((s.b & 0x1u) != 0 ? 1 : 3) : sim_roster_role(s.m.flags);
    for (int i = 0; i < count; ++i) {
        const int f = factors[i];
        // An unknown factor number gets 0 in its own place, which keeps the answers aligned with
        // the factors.
        out[i] = f >= 0 && f < kSimAppealFactors ? answer(f, s) : 0;
    }
}

}  // namespace

bool sim_rating_fits_level(const SquadMember& member, int level_byte) {
    // A negative level counts as 0 and so falls into the lowest tier. A level above the last tier
    // fits no player.
    const int need = fitsTier(level_byte < 0 ? 0 : level_byte);
    return need >= 0 && sim_member_ratings(nullptr, member, nullptr) >= need;
}

// The first matching bit wins, so the order of the tests is the rule: flags 0x12 give 4, flags 0x6
// give 1, and none of the four bits gives 0.
int sim_roster_role(uint32_t flags) {
    if ((flags & 0x10u) != 0) {
        return 4;
    }
    if ((flags & 0x2u) != 0) {
        return 1;
    }
    if ((flags & 0x4u) != 0) {
        return 2;
    }
    return (flags & 0x8u) != 0 ? 3 : 0;
}

bool sim_in_best_eleven(int player) {
    // Room for three lists of eleven. They are built anew on each call, so testing many players
    // this way repeats the whole work.
    int32_t players[33];
    const int n = bestElevenPlayers(players);
    for (int i = 0; i < n; ++i) {
        if (players[i] == player && sim_is_valid_player_id(player)) {
            return true;
        }
    }
    return false;
}

int sim_appeal_factor(int factor, int club, int player) {
    if (factor < 0 || factor >= kSimAppealFactors) {
        return 0;
    }
    const int32_t ids[1] = {factor};
    int out = 0;
    evaluate(&out, ids, 1, club, player);
    return out;
}

void sim_appeal_factors(int* answers, const int32_t* factors, int count, int club, int player) {
    // The count is held to the number of factors, and answers beyond it are left unwritten. A null
    // factor list leaves the whole array as it was.
    count = count < 0 ? 0 : count > kSimAppealFactors ? kSimAppealFactors : count;
    if (factors != nullptr && count > 0) {
        evaluate(answers, factors, count, club, player);
    }
}

int sim_appeal_pick(const int32_t* factors, int count, int club, int player) {
    if (factors == nullptr) {
        return -1;
    }
    count = count < 0 ? 0 : count > kSimAppealFactors ? kSimAppealFactors : count;
    int answers[kSimAppealFactors] = {};
    evaluate(answers, factors, count, club, player);
    int32_t picks[kSimAppealFactors];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        // A strong answer empties the list before it joins it. Weak factors ahead of it drop out,
        // while later ones are still added: answers 1, 2, 0, 1 leave the second and the fourth
        // factor.
        if (answers[i] == 2) {
            n = 0;
        }
        if (answers[i] > 0) {
            picks[n++] = factors[i];
        }
    }
    // The seed chooses by remainder, so seed 7 with three candidates takes index 1. Testing for an
    // empty list first avoids a remainder by zero.
    return n == 0 ? -1 : picks[sim_step_seed() % static_cast<uint32_t>(n)];
}

void sim_appeal_strong_flags(uint8_t* flags, const int32_t* factors, int count, int club,
                             int player) {
    count = count < 0 ? 0 : count > kSimAppealFactors ? kSimAppealFactors : count;
    int answers[kSimAppealFactors] = {};
    evaluate(answers, factors, count, club, player);
    for (int i = 0; i < count; ++i) {
        // Weak answers and factors that do not apply both give 0, so a caller cannot tell them
        // apart from the flags.
        flags[i] = answers[i] == 2 ? 1 : 0;
    }
}
