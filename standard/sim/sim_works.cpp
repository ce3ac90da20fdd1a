/*
 * Keeps the own club's building state inside the season state: the works record is a view onto raw
 * bytes there, so a write through it changes the season data directly. Start and add functions
 * check that a job is possible and store a target or item with a countdown. The step function
 * later counts down, makes the result current, posts a notice and sets a completed bit for each
 * finished facility. Those bits, with sponsors, game flags and competition wins, decide which
 * facilities open next. Rebuild, expansion and finishing share one countdown, so the stored
 * targets tell which is running.
 */
#include "standard/sim/sim_works.h"

#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_record.h"

namespace {

// The flag sets, word by word: stadium completed 0..1, clubhouse completed 2..3, sponsors
// signed 4..13, stadium reported 14..15, clubhouse reported 16..17.
constexpr int kSetWords = 18;
// `first` is an index of 32-bit words, not a byte offset. `bits` is the limit that markBit and
// testBit check, so a number past the end of one set cannot reach into the next.
struct FlagSet {
    int first;
    int bits;
};
constexpr FlagSet kStadiumCompleted{0, 64};
constexpr FlagSet kClubhouseCompleted{2, 64};
constexpr FlagSet kSponsorsSigned{4, 320};
constexpr FlagSet kStadiumReported{14, 64};
constexpr FlagSet kClubhouseReported{16, 64};

// The sets take the step words and the twelve 16-bit values after them (72 bytes in a row).
uint8_t* setBytes() {
    // The sets are addressed by offset across two neighbouring fields. Both must stay adjacent and
    // total 72 bytes, or the later sets would land on other data.
    static_assert(offsetof(OwnClubBlock, facility_values) ==
                  offsetof(OwnClubBlock, step_words) + sizeof(OwnClubBlock::step_words));
    static_assert(sizeof(OwnClubBlock::step_words) + sizeof(OwnClubBlock::facility_values) ==
                  4 * kSetWords);
    return reinterpret_cast<uint8_t*>(&sim_state().own) + offsetof(OwnClubBlock, step_words);
}

uint32_t setWord(int word) {
    uint32_t w;
    // Copying the bytes avoids reading the 16-bit fields through a 32-bit pointer, which the
    // aliasing rules forbid.
    std::memcpy(&w, setBytes() + 4 * word, 4);
    return w;
}

// Reads one word, sets a single bit and writes the word back, so its neighbours keep their values.
// For n = 37 in kStadiumReported the word is 14 + 37 / 32 = 15 and the bit is 37 % 32 = 5. Numbers
// outside the set are ignored.
void markBit(FlagSet set, int n) {
    if (n < 0 || n >= set.bits) {
        return;
    }
    const uint32_t w = setWord(set.first + n / 32) | (1u << (n % 32));
    std::memcpy(setBytes() + 4 * (set.first + n / 32), &w, 4);
}

bool testBit(FlagSet set, int n) {
    return n >= 0 && n < set.bits && ((setWord(set.first + n / 32) >> (n % 32)) & 1u) != 0;
}

// The sponsor benefit bytes: 40 stadium discounts, 34 clubhouse discounts, the works
// discount, the bonuses of regions 1..14.
constexpr int kClubhouseDiscounts = kSimStadiumFacilities;
// With 40 stadium and 34 clubhouse entries in front, the works discount is byte 74 and the region
// bonuses are bytes 75..88 of step_record.
constexpr int kWorksDiscount = kClubhouseDiscounts + kSimClubhouseFacilities;
constexpr int kRegionBonuses = kWorksDiscount + 1;
static_assert(kRegionBonuses + 14 <= static_cast<int>(sizeof(OwnClubBlock::step_record)));

const uint8_t* stadiumRow(int item) {
    return sim_facility_plan_master(item);
}
const uint8_t* clubhouseRow(int item) {
    return sim_table37_row(item);
}
const uint8_t* kindRow(int kind) {
    return sim_facility_master(kind);
}
int32_t rowWord(const uint8_t* row, int at) {
    int32_t v;
    std::memcpy(&v, row + at, 4);
    return v;
}

// Builds a notice with the type at byte 0 and the two values at bytes 8 and 12; the remaining
// bytes, 4..7 among them, stay zero.
void post(int type, int a, int b) {
    uint8_t notice[kSimReportSize] = {};
    const int32_t words[3] = {type, a, b};
    std::memcpy(notice, &words[0], 4);
    std::memcpy(notice + 8, &words[1], 4);
    std::memcpy(notice + 12, &words[2], 4);
    sim_report_post(notice);
}

void stampCompletion(FacilitySlot& slot) {
    const SeasonDate& d = sim_state().date;
    slot.completion_year = static_cast<int16_t>(d.year_index);
    slot.completion_step = d.step;
}

// The first slot holding the item, -1 for none; item 0 (a free slot) is never held.
int listHolds(const FacilitySlot* list, int item_id) {
    for (int i = 0; i < kSimFacilityListSlots && item_id != 0; ++i) {
        if (list[i].item_id == item_id) {
            return i;
        }
    }
    return -1;
}

// Unlike listHolds this goes on past an entry that is still under construction, so a second,
// finished entry of the same item is found. Item 0 gives false.
bool listBuilt(const FacilitySlot* list, int item_id) {
    for (int i = 0; i < kSimFacilityListSlots && item_id != 0; ++i) {
        if (list[i].item_id == item_id && list[i].countdown == 0) {
            return true;
        }
    }
    return false;
}

// Counts unfinished entries too, so a facility uses up its share of the grade limit from the
// moment it is added. The row function picks the stadium or the clubhouse table.
int gradeSum(const FacilitySlot* list, const uint8_t* (*row)(int)) {
    int sum = 0;
    for (int i = 0; i < kSimFacilityListSlots; ++i) {
        if (list[i].item_id != 0) {
            sum += row(list[i].item_id)[10];
        }
    }
    return sum;
}

FacilitySlot* freeSlot(FacilitySlot* list) {
    for (int i = 0; i < kSimFacilityListSlots; ++i) {
        if (list[i].item_id == 0) {
            return &list[i];
        }
    }
    return nullptr;
}

// A condition gives 4 when it holds and 3 when it does not; 5 is kept for facilities without a
// condition.
int cond(bool holds) {
    return holds ? 4 : 3;
}
// Tests the lasting completed bit, not the list: a facility that was finished and then removed
// still opens the ones that depend on it.
bool done(int k) {
    return sim_stadium_facility_completed_test(k);
}
bool sponsorOf(std::initializer_list<int> ids) {
    for (int id : ids) {
        if (sim_is_contracted_sponsor(id)) {
            return true;
        }
    }
    return false;
}

// Gives only the opening condition, as 3, 4 or 5; sim_stadium_facility_unlock_state adds the list,
// grade and price checks. Chains run through completed bits: 2 and 4 open 21, and 21 opens 23.
int stadiumCondition(int n) {
    switch (n) {
        case 0:
        case 39:
            return 3;
        case 5:
        case 10:
        case 15:
        case 20:
            return cond(sim_stadium_rank_reaches(2));
        case 21:
            return cond(done(2) && done(4));
        case 22:
            return cond(done(3) && done(5));
        case 23:
            return cond(done(21));
        case 24:
            return cond(done(22));
        case 25:
            return cond(sponsorOf({56, 57, 126}));
        case 26:
            return cond(done(6) && done(8));
        case 27:
            return cond(done(9) && done(10));
        case 28:
            return cond(done(26));
        case 29:
            return cond(done(27));
        case 30:
            return cond(sponsorOf({105, 187, 188, 189, 271, 272, 273}));
        case 31:
            return cond(done(17) && done(20));
        case 32:
            return cond(done(20));
        case 33:
            return cond(done(31) && done(17) && done(20));
        case 34:
            return cond(done(33) && sponsorOf({23, 52, 70}));
        case 35:
            return cond(done(18) && done(33) && done(34));
        case 36:
            return cond(sim_competition_history_wins(7) > 0);
        case 37:
            return cond(sim_game_flag_test(17));
        case 38:
            return cond(sim_game_flag_test(1));
        default:
            // Numbers from 1 to 19 without a case of their own are open from the start. The 4 here
            // is left for numbers outside the table.
            return n >= 1 && n <= 19 ? 5 : 4;
    }
}

// The level is the finished clubhouse level, so an upgrade under way opens nothing before its
// countdown ends.
int clubhouseCondition(int n) {
    const int level = sim_works().clubhouse_level;
    switch (n) {
        case 0:
            return 4;
        case 2:
        case 5:
        case 8:
        case 11:
        case 14:
        case 17:
        case 19:
        case 22:
            return cond(level >= 1);
        case 3:
        case 6:
        case 9:
        case 12:
        case 15:
        case 24:
            return cond(level >= 2);
        case 23:
            return cond(sim_clubhouse_facility_completed_test(22));
        case 25:
            return cond(sim_clubhouse_facility_completed_test(24));
        case 27:
            return cond(sim_clubhouse_facility_completed_test(26));
        case 28:
            return cond(sim_competition_history_wins(4) > 0);
        case 29:
            return cond(sim_clubhouse_facility_completed_test(28));
        case 31:
            return cond(sim_is_contracted_sponsor(15));
        case 33:
            return cond(sim_clubhouse_facility_completed_test(32));
        default:
            return n < kSimClubhouseFacilities ? 5 : 4;
    }
}

// The game progress flag that opens a rebuild target; -1 for none.
int rebuildFlag(int kind) {
    // The index is the stadium kind, and kinds can share a flag: 5 and 6 both wait for flag 27.
    // Kinds 0 and 1 have none, which sim_stadium_rebuild_options reports as state 2.
    static constexpr int kFlags[11] = {-1, -1, 24, 25, 26, 27, 27, 28, 28, 29, 29};
    return kind >= 0 && kind <= 10 ? kFlags[kind] : -1;
}

int stepsOf(int weeks) {
    return weeks * 2;
}

// The countdown fields are single bytes, so long works are capped instead of wrapping: 10 weeks
// give 20 steps, while 128 weeks would give 256 and are stored as 255.
uint8_t countdownOf(int weeks) {
    const int steps = stepsOf(weeks);
    return static_cast<uint8_t>(steps > 255 ? 255 : steps);
}

}  // namespace

WorksRecord& sim_works() {
    static_assert(sizeof(OwnClubBlock::club_management) == sizeof(WorksRecord));
    return *reinterpret_cast<WorksRecord*>(sim_state().own.club_management);
}

int sim_stadium_kind() {
    return sim_state().own.club_value_b;
}

int32_t& sim_supporter_potential() {
    return sim_state().own.hometown_figure;
}

void sim_supporter_potential_add(int n) {
    // The sum is formed in 64 bits so that it can be clamped: adding 10000 to 0x7fffffff stays at
    // 0x7fffffff instead of overflowing, and a subtraction stops at 0.
    const int64_t v = static_cast<int64_t>(sim_supporter_potential()) + n;
    sim_supporter_potential() = static_cast<int32_t>(v < 0 ? 0 : v > 0x7fffffff ? 0x7fffffff : v);
}

void sim_week_works_step() {
    WorksRecord& w = sim_works();
    // Work finishes only on the change from 1 to 0. A countdown already at 0 means idle and is
    // left alone, which also keeps the byte from wrapping to 255.
    if (w.works_countdown > 0 && --w.works_countdown == 0) {
        if (w.rebuild_target != 0) {
            if (w.rebuild_target == 4) {
                sim_game_flag_set(50);
            }
            sim_state().own.club_value_b = w.rebuild_target;
            sim_year_record().stadium_rebuilt = 1;
            w.expansion_stage = 0;
            w.finishing_done = 0;
            // The notice has to be posted before rebuild_target is cleared, because it carries the
            // new kind. Both stages go back to 0 together; a leftover target stage would look like
            // an open expansion.
            post(8, w.rebuild_target, 0);
            w.rebuild_target = 0;
            w.target_stage = 0;
            w.finishing_running = 0;
            w.stadium_age = 0;
        } else if (w.expansion_stage < w.target_stage) {
            w.expansion_stage = w.target_stage;
            w.finishing_done = 0;
            post(10, w.expansion_stage, 0);
            w.finishing_running = 0;
        } else if (w.finishing_running != 0) {
            w.finishing_done = 1;
            post(11, w.expansion_stage, 0);
            w.finishing_running = 0;
        }
    }
    if (w.clubhouse_countdown > 0 && --w.clubhouse_countdown == 0) {
        w.clubhouse_level = w.clubhouse_target;
        post(9, w.clubhouse_level, 0);
    }
    int listed = 0;
    for (FacilitySlot& slot : w.stadium) {
        // Skips free slots, built ones and those with steps still left; the decrement is part of
        // the test, so its place after the zero check matters.
        if (slot.item_id == 0 || slot.countdown == 0 || --slot.countdown != 0) {
            continue;
        }
        const int potential = stadiumRow(slot.item_id)[14];
        sim_supporter_potential_add(potential * 10000);
        stampCompletion(slot);
        // Facilities that raise the supporter potential go into new_facilities instead of getting
        // notice 3. Once its ten places are used, further ones are not listed but still add their
        // potential and get their completed bit.
        if (potential != 0) {
            if (listed < kSimNewFacilitySlots) {
                w.new_facilities[listed++] = slot.item_id;
            }
        } else {
            post(3, slot.item_id, 0);
        }
        sim_stadium_facility_completed_mark(slot.item_id);
    }
    for (FacilitySlot& slot : w.clubhouse) {
        if (slot.item_id == 0 || slot.countdown == 0 || --slot.countdown != 0) {
            continue;
        }
        stampCompletion(slot);
        post(4, slot.item_id, 0);
        sim_clubhouse_facility_completed_mark(slot.item_id);
    }
    // Dispatched last, so the event phase runs with this step's stages, levels and completed bits
    // already in place.
    sim_event_dispatch(13);
}

void sim_post_facility_unlock_notices() {
    for (int n = 0; n < kSimStadiumFacilities; ++n) {
        if (sim_stadium_facility_reported_test(n)) {
            continue;
        }
        const int state = sim_stadium_facility_unlock_state(n);
        // States 0 to 3 leave the facility unreported, so it is looked at again on the next call;
        // one that is open but too expensive is announced once the funds suffice. State 5 is
        // marked without a notice.
        if (state == 4 || state == 5) {
            sim_stadium_facility_reported_mark(n);
        }
        if (state == 4) {
            post(18, n, 0);
        }
    }
    for (int n = 0; n < kSimClubhouseFacilities; ++n) {
        if (sim_clubhouse_facility_reported_test(n)) {
            continue;
        }
        const int state = sim_clubhouse_facility_unlock_state(n);
        if (state == 4 || state == 5) {
            sim_clubhouse_facility_reported_mark(n);
        }
        if (state == 4) {
            // Notice 18 carries a stadium number in its first value and a clubhouse number in its
            // second.
            post(18, 0, n);
        }
    }
}

// With `instant` set, the unlock checks are skipped and the facility counts as built at once, with
// no notice. Otherwise it must be open, fit the grade limit and be affordable. No funds are taken
// here, and a full list of 27 slots drops the request silently.
void sim_stadium_facility_add(int index, int instant) {
    if (instant == 0) {
        const int state = sim_stadium_facility_unlock_state(index);
        if (state != 4 && state != 5) {
            return;
        }
    }
    FacilitySlot* slot = freeSlot(sim_works().stadium);
    if (slot == nullptr) {
        return;
    }
    const uint8_t* row = stadiumRow(index);
    *slot = FacilitySlot{};
    slot->item_id = rowWord(row, 0);
    if (instant != 0) {
        sim_supporter_potential_add(row[14] * 10000);
        stampCompletion(*slot);
        sim_stadium_facility_completed_mark(slot->item_id);
    } else {
        // The potential, the completion date and the completed bit wait until sim_week_works_step
        // brings this countdown to 0.
        slot->countdown = countdownOf(row[9]);
    }
}

// Works like the stadium version, except that clubhouse facilities do not touch the supporter
// potential.
void sim_clubhouse_facility_add(int index, int instant) {
    if (instant == 0) {
        const int state = sim_clubhouse_facility_unlock_state(index);
        if (state != 4 && state != 5) {
            return;
        }
    }
    FacilitySlot* slot = freeSlot(sim_works().clubhouse);
    if (slot == nullptr) {
        return;
    }
    const uint8_t* row = clubhouseRow(index);
    *slot = FacilitySlot{};
    slot->item_id = rowWord(row, 0);
    if (instant != 0) {
        stampCompletion(*slot);
        sim_clubhouse_facility_completed_mark(slot->item_id);
    } else {
        slot->countdown = countdownOf(row[9]);
    }
}

// Clears the slot but not the completed bit, so facilities that this one opened stay open. The
// removable test also guarantees that listHolds gives a valid index below.
void sim_stadium_facility_remove(int item_id) {
    if (!sim_stadium_facility_removable(item_id)) {
        return;
    }
    sim_supporter_potential_add(-stadiumRow(item_id)[14] * 10000);
    sim_works().stadium[listHolds(sim_works().stadium, item_id)] = FacilitySlot{};
}

void sim_clubhouse_facility_remove(int item_id) {
    if (!sim_clubhouse_facility_removable(item_id)) {
        return;
    }
    sim_works().clubhouse[listHolds(sim_works().clubhouse, item_id)] = FacilitySlot{};
}

int sim_stadium_facility_grade_sum() {
    return gradeSum(sim_works().stadium, stadiumRow);
}

int sim_clubhouse_facility_grade_sum() {
    return gradeSum(sim_works().clubhouse, clubhouseRow);
}

bool sim_stadium_facility_built(int item_id) {
    return listBuilt(sim_works().stadium, item_id);
}

bool sim_clubhouse_facility_built(int item_id) {
    return listBuilt(sim_works().clubhouse, item_id);
}

bool sim_stadium_facility_removable(int item_id) {
    // A facility whose grade byte is 0 takes nothing from the grade limit and cannot be removed.
    return listHolds(sim_works().stadium, item_id) >= 0 && stadiumRow(item_id)[10] != 0;
}

bool sim_clubhouse_facility_removable(int item_id) {
    // Item 20 is fixed: it stays in the list once added.
    return item_id != 20 && listHolds(sim_works().clubhouse, item_id) >= 0;
}

bool sim_stadium_facility_group_built(int group) {
    for (const FacilitySlot& slot : sim_works().stadium) {
        if (slot.item_id != 0 && slot.countdown == 0 &&
            rowWord(stadiumRow(slot.item_id), 4) == group) {
            return true;
        }
    }
    return false;
}

bool sim_stadium_rank_reaches(int rank) {
    // Kind 4 passes for any rank, whatever its table row says.
    return sim_stadium_kind() == 4 || rowWord(kindRow(sim_stadium_kind()), 0) >= rank;
}

int sim_stadium_facility_unlock_state(int n) {
    const int c = n >= kSimStadiumFacilities ? 4 : stadiumCondition(n);
    // The condition comes before the list check here, so a facility whose condition no longer
    // holds, such as a sponsor's after the contract ends, reads 3 even while it is in the list.
    if (c == 3) {
        return 3;
    }
    const uint8_t* row = stadiumRow(n);
    if (listHolds(sim_works().stadium, n) >= 0) {
        return 0;
    }
    // The limit is byte 7 of the current stadium kind's row. With a sum of 18, a grade of 3 and a
    // limit of 20, 21 > 20 gives state 1; a sum exactly at the limit still fits.
    if (sim_stadium_facility_grade_sum() + row[10] > kindRow(sim_stadium_kind())[7]) {
        return 1;
    }
    if (sim_stadium_facility_discount(n, row[8] * 1000) > sim_state().own.funds) {
        return 2;
    }
    return c;
}

int sim_clubhouse_facility_unlock_state(int n) {
    // The list check comes first here, so a listed clubhouse facility reads 0 whatever its
    // condition says now.
    if (listHolds(sim_works().clubhouse, n) >= 0) {
        return 0;
    }
    const int c = n >= kSimClubhouseFacilities ? 4 : clubhouseCondition(n);
    if (c == 3) {
        return 3;
    }
    const uint8_t* row = clubhouseRow(n);
    if (sim_clubhouse_facility_grade_sum() + row[10] >
        sim_table65_row(sim_works().clubhouse_level)[2]) {
        return 1;
    }
    // Clubhouse prices are stored in units of 10000, stadium prices in units of 1000. A price
    // equal to the funds is affordable.
    if (sim_clubhouse_facility_discount(n, row[8] * 10000) > sim_state().own.funds) {
        return 2;
    }
    return c;
}

void sim_stadium_facility_unlock_states(int32_t* out40) {
    for (int n = 0; n < kSimStadiumFacilities; ++n) {
        out40[n] = sim_stadium_facility_unlock_state(n);
    }
}

void sim_clubhouse_facility_unlock_states(int32_t* out34) {
    for (int n = 0; n < kSimClubhouseFacilities; ++n) {
        out34[n] = sim_clubhouse_facility_unlock_state(n);
    }
}

void sim_stadium_rebuild_options(int32_t* kinds2, int32_t* states2) {
    kinds2[0] = kinds2[1] = 0;
    states2[0] = states2[1] = 0;
    const uint8_t* row = kindRow(sim_stadium_kind());
    int k = 0;
    // Each kind's row names up to two successors, at bytes 8 and 12. Empty ones are skipped and
    // the rest packed to the front, so unused places keep kind 0 and state 0.
    for (int at : {8, 12}) {
        const int kind = rowWord(row, at);
        if (kind == 0) {
            continue;
        }
        const int flag = rebuildFlag(kind);
        kinds2[k] = kind;
        // Any running stadium work blocks both options, since all of them use works_countdown;
        // this outranks a closed progress flag.
        states2[k] = sim_works().works_countdown != 0        ? 3
                     : flag < 0 || !sim_game_flag_test(flag) ? 2
                                                             : 0;
        ++k;
    }
}

int sim_stadium_rebuild_start(int kind) {
    int32_t kinds[2];
    int32_t states[2];
    sim_stadium_rebuild_options(kinds, states);
    for (int k = 0; k < 2; ++k) {
        // An unused option also has state 0, so kind 0 must be ruled out here or it would match
        // one and start a rebuild to nothing.
        if (kind != 0 && kinds[k] == kind && states[k] == 0) {
            sim_works().rebuild_target = kind;
            // The duration comes from the row of the new kind. The current kind stays in force
            // until the countdown ends.
            sim_works().works_countdown = countdownOf(kindRow(kind)[5]);
            return 1;
        }
    }
    return 0;
}

bool sim_stadium_rebuild_busy() {
    const WorksRecord& w = sim_works();
    return w.rebuild_target != 0 && w.works_countdown != 0;
}

bool sim_stadium_expansion_busy() {
    const WorksRecord& w = sim_works();
    return w.expansion_stage < w.target_stage && w.works_countdown != 0;
}

bool sim_stadium_finishing_busy() {
    const WorksRecord& w = sim_works();
    return w.finishing_running != 0 && w.works_countdown != 0;
}

namespace {
bool anyStadiumWork() {
    return sim_stadium_rebuild_busy() || sim_stadium_expansion_busy() ||
           sim_stadium_finishing_busy();
}
}  // namespace

bool sim_stadium_expansion_allowed() {
    // Stages 0 to 2 can be expanded; at stage 3 the sum is 4 and the stadium is at its limit.
    return !anyStadiumWork() && sim_works().expansion_stage + 1 < 4;
}

int sim_stadium_expansion_start() {
    if (!sim_stadium_expansion_allowed()) {
        return 0;
    }
    WorksRecord& w = sim_works();
    const int stage = w.expansion_stage < 0 ? 0 : w.expansion_stage;
    w.target_stage = stage + 1;
    // The byte is chosen by the stage being left: going from 1 to 2 reads byte 18, while
    // target_stage becomes 2.
    w.works_countdown = countdownOf(kindRow(sim_stadium_kind())[17 + stage]);
    w.finishing_done = 0;
    return 1;
}

bool sim_stadium_finishing_allowed() {
    const WorksRecord& w = sim_works();
    return w.expansion_stage != 0 && !anyStadiumWork() && w.finishing_done == 0;
}

int sim_stadium_finishing_start() {
    if (!sim_stadium_finishing_allowed()) {
        return 0;
    }
    WorksRecord& w = sim_works();
    // After a completed expansion the target equals the stage reached. Held to 1..3, it selects
    // byte 21, 22 or 23 for the duration.
    const int stage = w.target_stage < 1 ? 1 : w.target_stage > 3 ? 3 : w.target_stage;
    w.finishing_running = 1;
    w.works_countdown = countdownOf(kindRow(sim_stadium_kind())[20 + stage]);
    return 1;
}

int sim_stadium_expansion_seats() {
    const uint8_t* row = kindRow(sim_stadium_kind());
    const int stage = sim_works().expansion_stage;
    int sum = 0;
    // Sums every stage up to the current one, including stage 0. With bytes 2, 3 and 4 from offset
    // 32, stage 1 gives (2 + 3) * 1000 = 5000 seats.
    for (int k = 0; k <= stage && k < 4; ++k) {
        sum += row[32 + k];
    }
    return sum * 1000;
}

int sim_stadium_capacity() {
    return kindRow(sim_stadium_kind())[6] * 1000 + sim_stadium_expansion_seats();
}

int sim_clubhouse_upgrade_state() {
    const WorksRecord& w = sim_works();
    // The top level is tested first, so at level 2 the answer is 4 whatever the countdown says.
    return w.clubhouse_level + 1 >= 3 ? 4 : w.clubhouse_countdown != 0 ? 3 : 0;
}

bool sim_clubhouse_upgrade_busy() {
    return sim_works().clubhouse_countdown != 0;
}

int sim_clubhouse_upgrade_start() {
    if (sim_clubhouse_upgrade_state() != 0) {
        return 0;
    }
    WorksRecord& w = sim_works();
    // Only the target changes now; clubhouse_level follows in sim_week_works_step, so conditions
    // and grade limits use the old level while building goes on.
    w.clubhouse_target = w.clubhouse_level + 1;
    w.clubhouse_countdown = countdownOf(sim_table65_row(w.clubhouse_target)[1]);
    return 1;
}

void sim_stadium_facility_completed_mark(int n) {
    markBit(kStadiumCompleted, n);
}
bool sim_stadium_facility_completed_test(int n) {
    return testBit(kStadiumCompleted, n);
}
void sim_clubhouse_facility_completed_mark(int n) {
    markBit(kClubhouseCompleted, n);
}
bool sim_clubhouse_facility_completed_test(int n) {
    return testBit(kClubhouseCompleted, n);
}
void sim_sponsor_signed_mark(int n) {
    markBit(kSponsorsSigned, n);
}
bool sim_sponsor_signed_test(int n) {
    return testBit(kSponsorsSigned, n);
}
void sim_stadium_facility_reported_mark(int n) {
    markBit(kStadiumReported, n);
}
bool sim_stadium_facility_reported_test(int n) {
    return testBit(kStadiumReported, n);
}
void sim_clubhouse_facility_reported_mark(int n) {
    markBit(kClubhouseReported, n);
}
bool sim_clubhouse_facility_reported_test(int n) {
    return testBit(kClubhouseReported, n);
}

uint8_t* sim_stadium_facility_discounts() {
    return sim_state().own.step_record;
}
uint8_t* sim_clubhouse_facility_discounts() {
    return sim_state().own.step_record + kClubhouseDiscounts;
}
uint8_t& sim_works_discount_percent() {
    return sim_state().own.step_record[kWorksDiscount];
}
uint8_t* sim_region_scouting_bonuses() {
    return sim_state().own.step_record + kRegionBonuses;
}

int sim_discounted(int amount, int percent) {
    if (percent < 0 || percent > 100) {
        return amount;
    }
    // The result is cut toward zero: 50000 at 25 percent gives a factor of 0.75 and 37500. A float
    // holds 24 significant bits, so amounts above 16777216 can be rounded even at 0 percent.
    const float factor = static_cast<float>(100 - percent) / 100.0f;
    return static_cast<int>(static_cast<float>(amount) * factor);
}

int sim_works_discount(int amount) {
    return sim_discounted(amount, sim_works_discount_percent());
}

int sim_stadium_facility_discount(int facility, int amount) {
    if (facility < 0 || facility >= kSimStadiumFacilities) {
        return amount;
    }
    return sim_discounted(amount, sim_stadium_facility_discounts()[facility]);
}

int sim_clubhouse_facility_discount(int facility, int amount) {
    if (facility < 0 || facility >= kSimClubhouseFacilities) {
        return amount;
    }
    return sim_discounted(amount, sim_clubhouse_facility_discounts()[facility]);
}

bool sim_is_contracted_sponsor(int sponsor) {
    if (sponsor == 0) {
        return false;
    }
    int32_t ids[7];
    std::memcpy(ids, sim_state().own.sponsor_record, sizeof ids);
    for (int32_t id : ids) {
        if (id == sponsor) {
            return true;
        }
    }
    return false;
}

// Works on the state passed in rather than through sim_works(), so it can check one that is not
// the current state.
int sim_works_validate(SeasonState& state) {
    WorksRecord& w = *reinterpret_cast<WorksRecord*>(state.own.club_management);
    int changed = 0;
    auto clamp = [&changed](int32_t& v, int lo, int hi) {
        const int32_t c = v < lo ? lo : v > hi ? hi : v;
        changed += c != v ? 1 : 0;
        v = c;
    };
    for (FacilitySlot& slot : w.stadium) {
        // An id below 0 becomes 0 and so frees the slot, while one above 39 becomes 39 and stays
        // an entry. The bound keeps later table lookups within the known rows.
        clamp(slot.item_id, 0, kSimStadiumFacilities - 1);
    }
    for (FacilitySlot& slot : w.clubhouse) {
        clamp(slot.item_id, 0, kSimClubhouseFacilities - 1);
    }
    clamp(w.expansion_stage, 0, 3);
    clamp(w.target_stage, 0, 3);
    clamp(w.clubhouse_level, 0, 2);
    clamp(w.clubhouse_target, 0, 2);
    clamp(w.rebuild_target, 0, 255);
    for (int32_t& id : w.new_facilities) {
        clamp(id, 0, kSimStadiumFacilities - 1);
    }
    return changed;
}
