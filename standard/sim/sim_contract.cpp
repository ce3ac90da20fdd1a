/*
 * Prices players and carries out their contracts. A base salary from grade and growth feeds a
 * performance salary, and either one feeds the demand, which weighs the offered years against the
 * wanted ones and may take off the own scout's discounts. Season-end renewals list such demands,
 * compare their total with the funds, extend the contracts and book one payment. Large purchases
 * can claim a free instalment plan instead of paying at once.
 */
#include "standard/sim/sim_contract.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_commitment.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_record.h"

namespace {

constexpr int kLeastSalary = 480;

int table16(int table, int row) {
    uint16_t v = 0;
    std::memcpy(&v, sim_master_counted_row(table, row, 2), 2);
    return v;
}

// The clamp to 0..10 keeps the 10 - g of sim_salary_base from going negative, so growth can lower
// a salary but not raise it.
int growthValueAt(const SquadMember& m) {
    const uint8_t* row = sim_growth_phase_row(m.growth_curve);
    return std::clamp<int>(row[sim_clamped_index(m.age, 46)], 0, 10);
}

const ScoutMaster* ownScout() {
    return sim_scout_master(sim_state().own.scout_staff.staff_id);
}

// Derives the slot from the member's address, not his id, so a copy held outside the own squad
// gets -1 and is priced without season figures.
int slotOf(const SquadMember& m) {
    const SquadRecord& squad = sim_state().own.squad;
    const ptrdiff_t slot = &m - squad.members;
    return slot >= 0 && slot < kSimSquadSlots ? static_cast<int>(slot) : -1;
}

}  // namespace

int sim_round10(int64_t amount) {
    if (amount <= 0) {
        return 0;
    }
    const int64_t r = (amount + 5) / 10 * 10;
    return static_cast<int>(std::min<int64_t>(r, kSimFundsLimit));
}

// Bits are tested in array order and the first hit wins, so status 0x81 gives 7, not 1. The order
// is therefore a ranking, and the codes 0..9 index kBonus in sim_salary_by_performance.
int sim_member_status_code(const SquadMember& m) {
    static constexpr uint32_t kBits[9] = {0x10000, 0x80, 0x40, 0x20, 0x08, 0x04, 0x10, 0x01, 0x02};
    static constexpr int kCodes[9] = {9, 7, 8, 6, 5, 3, 4, 1, 2};
    const uint32_t status = static_cast<uint32_t>(m.status);
    for (int i = 0; i < 9; ++i) {
        if ((status & kBits[i]) != 0) {
            return kCodes[i];
        }
    }
    return 0;
}

int sim_member_star_code(const SquadMember& m) {
    return (m.flags & 0x20u) != 0 ? 1 : (m.flags & 0x40u) != 0 ? 2 : 0;
}

int sim_salary_base(const SquadMember& m) {
    const int64_t b = 100LL * table16(27, std::clamp<int>(m.exp_grade, 0, 15));
    // Growth counts as 4..10 and each point short of 10 costs 7.5 percent. With b = 10000 and
    // growth 6 the salary is 7000; star code 1 then adds 2000 + 1500, giving 10500.
    const int g = std::max(growthValueAt(m), 4);
    int64_t salary = b - static_cast<int64_t>(static_cast<double>(b) * 0.075 * (10 - g));
    const int star = sim_member_star_code(m);
    if (star == 1) {
        salary += static_cast<int64_t>(static_cast<double>(b) * 0.2) + 1500;
    } else if (star == 2) {
        salary += static_cast<int64_t>(static_cast<double>(b) * 0.1) + 700;
    }
    return sim_round10(std::max<int64_t>(salary, kLeastSalary));
}

// For a base e of 6000, a full share and rating 7.5 this gives 6000 + 2000 + 3000 = 11000 before
// the bonus. Without season figures the rating stays 0, which takes off 1.375 times e; unless the
// bonus makes up for that, the present salary decides.
int sim_salary_by_performance(const SquadMember& m, int club_level) {
    const int64_t e = sim_salary_base(m);
    double share = 0.0;
    double rating = 0.0;
    const int slot = slotOf(m);
    if (slot >= 0) {
        const SeasonHistoryRecord* rec = sim_history_record_ago(0);
        const SeasonHistoryEntry& entry = rec->entries[slot];
        // The slot may have held another player when the entry was written; his figures must not
        // count for this one.
        if (entry.player_id == m.player_id) {
            const int played = entry.counts[1];
            const int possible = rec->header[0] + rec->header[1];
            // Taking played and 1 into the maximum keeps the share at 1 or less and avoids a
            // division by zero before the first match.
            share = std::min(1.0, static_cast<double>(played) / std::max({possible, played, 1}));
            rating = std::clamp<int>(entry.counts[4], 0, 100) / 10.0;
        }
    }
    const int fame = std::min(club_level / 4 + m.exp_grade, 15);
    static constexpr int kBonus[10] = {0, 30, 30, 50, 30, 50, 80, 100, 80, 100};
    const int64_t bonus = static_cast<int64_t>(fame) * fame * kBonus[sim_member_status_code(m)];
    const int64_t salary = e + static_cast<int64_t>(static_cast<double>(e) / 3 * share) +
                           static_cast<int64_t>(static_cast<double>(e) * 0.25 * (rating - 5.5)) +
                           bonus;
    return sim_round10(std::max<int64_t>(salary, m.salary));
}

// Old and new years together may reach 5, and no contract runs past age 45. At 42 with one year
// left, 2 more are possible. The result can be 0 or negative, which means no room.
int sim_contract_years_possible(int years_left, int age) {
    return 45 - age < 5 ? 45 - years_left - age : 5 - years_left;
}

bool sim_contract_extendable(const SquadMember& m) {
    if ((m.flags & 0x1e000u) != 0) {
        return false;
    }
    return sim_contract_years_possible(m.contract_years_left, m.age) > 0;
}

int sim_contract_years_wanted(const SquadMember& m) {
    const int phase = sim_member_growth_phase(nullptr, m);
    const uint32_t word = sim_step_seed();
    int years = phase == 1   ? 4 + static_cast<int>(word % 2u)
                : phase == 2 ? 1 + static_cast<int>(word % 3u)
                             : 1;
    years = std::min(years, sim_contract_years_possible(m.contract_years_left, m.age));
    return std::clamp(years, 0, 5);
}

bool sim_own_scout_has_code(int code) {
    const ScoutMaster* scout = ownScout();
    return std::find(scout->codes, scout->codes + 8, code) != scout->codes + 8;
}

bool sim_scout_discount_applies(bool transfer, int age) {
    const int ageClass = sim_age_class(age);
    for (int32_t code : ownScout()->codes) {
        // The salary codes mirror the ones sim_salary_demand discounts; change both lists
        // together.
        const bool applies = transfer ? (code == 4 || code == 5 || code == 9)
                                      : ((code == 10 || code == 11) && ageClass == 0) ||
                                            ((code == 12 || code == 13) && ageClass == 2) ||
                                            code == 14 || code == 15;
        if (applies) {
            return true;
        }
    }
    return false;
}

int sim_salary_demand(const SquadMember& m, int club_level, int years, bool performance,
                      bool scout) {
    // Rows follow the phase and the wanted length, columns the offered years less one. The 1.0
    // marks the preferred length: a phase 2 player who wants 2 years asks 1.1 times the base for
    // 4.
    static constexpr double kFactors[6][5] = {
        {1.0, 1.1, 1.2, 1.5, 1.7},   {1.7, 1.5, 1.2, 1.1, 1.0},   {1.5, 1.3, 1.1, 1.0, 1.05},
        {1.0, 1.05, 1.1, 1.15, 1.2}, {1.2, 1.0, 1.05, 1.1, 1.15}, {1.3, 1.2, 1.0, 1.05, 1.1},
    };
    const int64_t base =
        performance ? sim_salary_by_performance(m, club_level) : sim_salary_base(m);
    const int i = std::clamp(years - 1, 0, 4);
    const int phase = sim_member_growth_phase(nullptr, m);
    const int wanted = sim_contract_years_wanted(m);
    double factor = 0.0;
    if (phase == 0) {
        factor = kFactors[0][i];
    } else if (phase == 1) {
        factor = kFactors[wanted > 4 ? 1 : 2][i];
    } else if (phase == 2) {
        factor = kFactors[wanted <= 1 ? 3 : wanted == 2 ? 4 : 5][i];
    }
    double amount = static_cast<double>(static_cast<int64_t>(static_cast<double>(base) * factor));
    if (scout) {
        const int ageClass = sim_age_class(m.age);
        // Matching skills multiply, so codes 14 and 15 together leave 0.9 * 0.7 = 63 percent.
        for (int32_t code : ownScout()->codes) {
            if ((code == 10 && ageClass == 0) || (code == 12 && ageClass == 2) || code == 14) {
                amount *= 0.9;
            } else if ((code == 11 && ageClass == 0) || (code == 13 && ageClass == 2) ||
                       code == 15) {
                amount *= 0.7;
            }
        }
    }
    int64_t result = std::max<int64_t>(static_cast<int64_t>(amount), kLeastSalary);
    // The cap is for base demands; a renewal passes performance as true and may ask for more than
    // 50,000. Capped demands land between 40,500 and 50,000.
    if ((sim_is_edit_player_id(m.player_id) || sim_is_edit_player_with_face_id(m.player_id)) &&
        !performance && result > 50000) {
        // 50,000 less 0..19 steps of 500, the same within one step.
        sim_reseed_step_stream();
        const int r = sim_draw5(20);
        result = 50000 - 500 * r;
    }
    return sim_round10(result);
}

int sim_contract_remaining_value(const SquadMember& m) {
    if (m.contract_years_left == 0) {
        return 0;
    }
    // A total of 36000 over 3 years is 1000 a month; with 2 years left in month 5 there remain 24
    // - 5 = 19 months, worth 19000. A contract of 0 years counts as 60 months, which avoids a
    // division by zero.
    const int months = m.contract_years_left * 12 - sim_state().date.month;
    const int span = m.contract_years == 0 ? 60 : m.contract_years * 12;
    return static_cast<int>(static_cast<int64_t>(months) * (m.contract_total / span));
}

// Leaves the funds alone: the caller pays. Zero years or an id that is not in the own squad
// changes nothing.
void sim_contract_extend(int player_id, int years, int salary, const int32_t* promise3) {
    SquadMember* m = sim_own_member_ptr(player_id);
    if (years == 0 || m == nullptr || m->player_id != player_id) {
        return;
    }
    // Length and total grow together, because sim_contract_remaining_value spreads the total over
    // the whole length.
    m->contract_years_left = static_cast<uint8_t>(m->contract_years_left + years);
    m->contract_years = static_cast<uint8_t>(m->contract_years + years);
    m->salary = salary;
    const int64_t total = static_cast<int64_t>(m->contract_total) + int64_t{salary} * years;
    m->contract_total = static_cast<int32_t>(std::min<int64_t>(total, 0x7fffffff));
    // Takes kind and value in the order sim_promise_demand writes them. Without a promise the old
    // one is erased, and in both cases its progress starts again from 0.
    if (promise3 != nullptr) {
        m->target_kind = promise3[0];
        m->target_value = static_cast<uint8_t>(promise3[1]);
        m->target_met = 0;
        m->target_counter = 0;
    } else {
        m->target_kind = 0;
        m->target_value = 0;
        m->target_met = 0;
        m->target_counter = 0;
    }
    sim_year_record().last_extended = player_id;
    sim_commitment_check(2);
}

// The array must hold kSimSquadSlots items, as all of them are cleared first. A 44-year-old has no
// room left and is listed with 0 years; he costs nothing and sim_contract_extend skips him.
int sim_renewal_list(RenewalItem* out23) {
    std::memset(out23, 0, sizeof(RenewalItem) * kSimSquadSlots);
    const SquadRecord& squad = sim_state().own.squad;
    int n = 0;
    for (const SquadMember& m : squad.members) {
        if (!sim_is_valid_player_id(m.player_id) || m.contract_years_left != 1 ||
            (m.flags & 0x18000u) != 0) {
            continue;
        }
        const int years = sim_contract_years_wanted(m);
        out23[n++] = {m.player_id, years,
                      sim_salary_demand(m, squad.club_level, years, true, false)};
    }
    return n;
}

bool sim_renewal_affordable(const RenewalItem* list, int count) {
    int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        total += int64_t{list[i].years} * list[i].salary;
    }
    return sim_state().own.funds >= total;
}

// Does not check the funds, so sim_renewal_affordable must come first. The extensions carry no
// promise, which clears any the players had.
void sim_renewal_apply(const RenewalItem* list, int count) {
    int64_t total = 0;
    for (int i = 0; i < count; ++i) {
        sim_contract_extend(list[i].player_id, list[i].years, list[i].salary, nullptr);
        total += int64_t{list[i].years} * list[i].salary;
    }
    if (total != 0) {
        sim_funds_book(10, static_cast<int32_t>(-std::min<int64_t>(total, kSimFundsLimit)));
    }
}

bool sim_renewal_accept_all() {
    RenewalItem items[kSimSquadSlots];
    const int n = sim_renewal_list(items);
    if (n == 0 || !sim_renewal_affordable(items, n)) {
        return false;
    }
    sim_renewal_apply(items, n);
    return true;
}

bool sim_instalment_allowed(int price) {
    const int32_t funds = sim_state().own.funds;
    // A price under 30000 that the funds exceed must be paid at once. With funds of 20000 a price
    // of 24000 qualifies; with 25000 it does not.
    if (price <= 0 || (price < 30000 && price < funds) || funds < price / 3) {
        return false;
    }
    const InstalmentPlan* plans = sim_instalment_plans();
    for (int i = 0; i < kSimInstalmentPlans; ++i) {
        if (plans[i].left <= 0) {
            return true;
        }
    }
    return false;
}

int sim_instalment_start(int price) {
    if (!sim_instalment_allowed(price)) {
        return 0;
    }
    InstalmentPlan* plans = sim_instalment_plans();
    for (int i = 0; i < kSimInstalmentPlans; ++i) {
        if (plans[i].left <= 0) {
            plans[i] = {3, price / 3};
            sim_funds_book(9, -(price / 3));
            return price / 3;
        }
    }
    return 0;
}

namespace {

// The rounds the own division and the own lower league hold, less the own club's matches
// already played in them.
int leagueMatchesToCome() {
    int w = 0;
    for (const int id : {sim_own_club_division(), sim_own_club_lower_league()}) {
        LeagueBlock* block = id != 0 ? sim_league_block(id) : nullptr;
        if (block == nullptr || block->competition != id) {
            continue;
        }
        const int rounds = sim_league_round_count(block);
        w += rounds;
        for (int r = 0; r < rounds; ++r) {
            for (int k = 0; k < 10; ++k) {
                const FixtureRecord* f = sim_league_fixture(block, r, k);
                // An outcome other than 0 marks a played match, so 34 rounds with 10 played leave
                // 24.
                w -= f != nullptr && sim_fixture_has_own_club(f) && f->outcome != 0 ? 1 : 0;
            }
        }
    }
    return w;
}

}  // namespace

void sim_promise_demand(int32_t out3[3], const SquadMember& member) {
    out3[0] = out3[1] = out3[2] = 0;
    const int level = sim_state().own.squad.club_level;
    const int64_t s =
        sim_salary_demand(member, level, sim_contract_years_wanted(member), false, false);
    const int line = sim_position_line(member.position);
    int kinds[4];
    int n = 0;
    if (member.age >= 25 && member.exp_grade >= 9 && line == 3) {
        kinds[n++] = 5;
    }
    if (member.age >= 25 && member.exp_grade > 8 && line <= 1) {
        kinds[n++] = 6;
    }
    if (sim_own_club_division() == 1) {
        kinds[n++] = 7;
    }
    // Kind 8 is open to everyone, so n is at least 1 and the modulo below is valid.
    kinds[n++] = 8;
    const int64_t pick = (int64_t{sim_step_seed()} + member.player_id) % n;
    const int kind = kinds[pick < 0 ? pick + n : pick];
    // Kind 7 keeps this value. For s = 24000 kind 5 gives 60, kind 6 gives 150, and kind 8 with 24
    // matches to come gives 50. The floors are 10, 10 and 5.
    int64_t value = 100;
    if (kind == 5) {
        value = std::max<int64_t>(s / 40, 100) / 10;
    } else if (kind == 6) {
        value = std::max<int64_t>(s / 16, 100) / 10;
    } else if (kind == 8) {
        const int w = leagueMatchesToCome();
        value = (w > 0 ? std::max<int64_t>(s / 2 / w, 50) : 50) / 10;
    }
    out3[0] = kind;
    out3[1] = static_cast<int32_t>(value);
}
