/*
 * Keeps the one season state and its extra section in static memory and hands out references, so
 * callers read and write the live data. A season is 96 steps: the date advances here, seeds are
 * drawn from random stream 1 as a step ends, and calendar positions follow from the step code. The
 * random streams run on bytes inside the state, which is why a reset has to carry them over and a
 * load has to check them. Field tables describe the saved layout, and the validators pull stored
 * values back into range.
 */
#include "standard/sim/sim_state.h"

#include <cstdio>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_camp.h"
#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_sponsor.h"
#include "standard/sim/sim_textmatch.h"
#include "standard/sim/sim_topic.h"
#include "standard/sim/sim_training_programme.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/sim_year_record.h"

namespace {

SeasonState gState;
SeasonStateExtra gExtra;
// The random streams run on the state's own record, so every copy of the state carries them.
[[maybe_unused]] const bool gStreamsBound = (RandomStreams::Bind(gState.random_state), true);
uint8_t gSaveLoadRecord[kSimSaveLoadRecordSize];
void (*gWeeklyHook)() = nullptr;
uint8_t gResetKeep[kSimRandomStateSize];

// The first three numbers of a row are byte offset, element size and element count: {92, 4, 22}
// covers 88 bytes and the next row starts at 180. Where offsets jump further, as from 5 to 8, the
// bytes between belong to no row. The offsets are literals, so a member that moves or changes size
// in the state needs its row, and those after it, changed too.
constexpr SimSaveField kSaveFields[] = {
    {0, 2, 1, 0, 0},          {2, 1, 1, 0, 0},          {3, 1, 1, 0, 0},
    {4, 1, 1, 0, 0},          {5, 1, 1, 0, 0},          {8, 4, 1, 9, 1},
    {12, 1, 1, 1, 0},         {16, 2, 16, 0, 0},        {48, 2, 16, 0, 0},
    {80, 4, 1, 0, 1},         {84, 4, 1, 0, 1},         {88, 2, 1, 0, 0},
    {92, 4, 22, 0, 1},        {180, 1, 96, 0, 0},       {276, 1, 17292, 0, 0},
    {17568, 1, 20, 0, 0},     {17588, 1, 320, 0, 0},    {17908, 4, 1, 0, 1},
    {17912, 4, 1, 0, 1},      {17916, 4, 1, 0, 1},      {17920, 1, 1, 1, 0},
    {17924, 4, 1, 0, 1},      {17928, 1, 51600, 0, 0},  {69528, 1, 1, 0, 0},
    {69532, 1, 10932, 0, 0},  {80464, 1, 2, 0, 0},      {80468, 1, 8, 0, 0},
    {80476, 1, 1, 0, 0},      {80477, 1, 1, 0, 0},      {80478, 1, 5, 0, 0},
    {80483, 1, 5, 0, 0},      {80488, 1, 1, 0, 0},      {80489, 1, 1, 0, 0},
    {80490, 1, 5, 0, 0},      {80495, 1, 5, 0, 0},      {80500, 4, 6, 0, 1},
    {80524, 4, 1, 0, 1},      {80528, 4, 8, 0, 1},      {80560, 1, 72, 0, 0},
    {80632, 1, 20, 0, 0},     {80652, 1, 20, 0, 0},     {80672, 4, 1, 0, 1},
    {80676, 4, 1, 0, 1},      {80680, 1, 1, 1, 0},      {80684, 1, 160, 0, 0},
    {80844, 1, 160, 0, 0},    {81004, 1, 400, 0, 0},    {81404, 1, 48, 0, 0},
    {81452, 1, 48, 0, 0},     {81500, 1, 40, 0, 0},     {81540, 1, 352, 0, 0},
    {81892, 1, 128, 0, 0},    {82020, 1, 84, 0, 0},     {82104, 2, 1, 0, 0},
    {82106, 2, 1, 0, 0},      {82108, 4, 1, 0, 1},      {82112, 4, 1, 0, 1},
    {82116, 4, 1, 0, 1},      {82120, 1, 238, 0, 0},    {82358, 1, 15, 0, 0},
    {82376, 4, 12, 0, 1},     {82424, 2, 12, 0, 1},     {82448, 1, 740, 0, 0},
    {83188, 1, 328, 0, 0},    {83516, 1, 90, 0, 0},     {83608, 1, 780, 0, 0},
    {84388, 1, 52, 0, 0},     {84440, 1, 8, 1, 0},      {84448, 1, 184, 1, 0},
    {84632, 1, 64, 0, 0},     {84696, 1, 492, 0, 0},    {85188, 1, 40, 0, 0},
    {85228, 1, 9, 0, 0},      {85237, 1, 1, 1, 0},      {85238, 1, 23, 0, 0},
    {85261, 1, 1, 1, 0},      {85262, 1, 26, 0, 0},     {85288, 1, 6600, 0, 0},
    {91888, 1, 3, 1, 0},      {91891, 1, 25, 0, 0},     {91916, 1, 3, 1, 0},
    {91919, 1, 25, 0, 0},     {91944, 1, 3, 1, 0},      {91947, 1, 25, 0, 0},
    {91972, 1, 3, 1, 0},      {91975, 1, 25, 0, 0},     {92000, 1, 3, 1, 0},
    {92003, 1, 25, 0, 0},     {92028, 1, 3, 1, 0},      {92031, 1, 25, 0, 0},
    {92056, 1, 3, 1, 0},      {92059, 1, 25, 0, 0},     {92084, 1, 3, 1, 0},
    {92087, 1, 25, 0, 0},     {92112, 1, 3, 1, 0},      {92115, 1, 25, 0, 0},
    {92140, 1, 3, 1, 0},      {92143, 1, 25, 0, 0},     {92168, 1, 3, 1, 0},
    {92171, 1, 25, 0, 0},     {92196, 1, 3, 1, 0},      {92199, 1, 25, 0, 0},
    {92224, 1, 3, 1, 0},      {92227, 1, 25, 0, 0},     {92252, 1, 3, 1, 0},
    {92255, 1, 25, 0, 0},     {92280, 1, 3, 1, 0},      {92283, 1, 25, 0, 0},
    {92308, 1, 260, 0, 0},    {92568, 1, 23, 0, 0},     {92592, 4, 1, 0, 1},
    {92596, 1, 1, 0, 0},      {92597, 1, 4, 0, 0},      {92601, 1, 1, 0, 0},
    {92604, 1, 484, 0, 0},    {93088, 1, 276, 0, 0},    {93364, 1, 460, 0, 0},
    {93824, 1, 184, 0, 0},    {94008, 1, 1472, 0, 0},   {95480, 1, 216, 0, 0},
    {95696, 1, 20, 0, 0},     {95716, 1, 4600, 0, 0},   {100316, 1, 96, 0, 0},
    {100412, 4, 2, 0, 1},     {100420, 2, 16, 0, 0},    {100452, 1, 6, 0, 0},
    {100460, 1, 120, 0, 0},   {100580, 1, 260, 0, 0},   {100840, 4, 1, 0, 1},
    {100844, 4, 1, 0, 1},     {100848, 1, 60, 0, 0},    {100908, 4, 1, 0, 1},
    {100912, 1, 1, 0, 0},     {100916, 1, 100, 0, 0},   {101016, 1, 100, 0, 0},
    {101116, 2, 1, 0, 1},     {101120, 1, 24, 0, 0},    {101144, 2, 9, 0, 0},
    {101162, 1, 1, 0, 0},     {101163, 1, 1, 0, 0},     {101164, 1, 1, 0, 0},
    {101168, 4, 1, 0, 1},     {101172, 4, 5, 0, 1},     {101192, 4, 1, 0, 1},
    {101196, 1, 95200, 0, 0}, {196396, 1, 6000, 0, 0},  {202396, 1, 8000, 0, 0},
    {210396, 4, 4, 0, 1},     {210412, 1, 82760, 0, 0}, {293172, 1, 16112, 0, 0},
    {309284, 1, 49760, 0, 0}, {359044, 1, 2420, 0, 0},  {361464, 1, 1552, 0, 0},
    {363016, 1, 1716, 0, 0},  {364732, 4, 18, 0, 1},    {364804, 4, 20, 0, 1},
    {364884, 4, 12, 0, 1},    {364932, 4, 12, 0, 1},    {364980, 4, 12, 0, 1},
    {365028, 4, 5, 0, 1},     {365048, 4, 238, 0, 1},   {366000, 1, 7644, 0, 0},
    {373644, 1, 704, 0, 0},   {374348, 1, 8064, 0, 0},  {382412, 4, 1, 0, 0},
    {382416, 4, 1, 0, 0},     {382420, 4, 1, 0, 0},     {382424, 4, 1, 0, 0},
    {382428, 1, 9916, 0, 0},  {392344, 4, 1, 0, 0},     {392348, 4, 10, 0, 1},
    {392388, 1, 1, 1, 0},     {392392, 4, 1, 0, 1},     {392396, 4, 1, 0, 1},
    {392400, 4, 1, 0, 1},     {392404, 4, 1, 0, 1},     {392408, 4, 1, 0, 1},
    {392412, 4, 1, 0, 1},     {392416, 1, 20, 0, 0},    {392436, 1, 1156, 0, 0},
    {393592, 1, 440, 0, 0},   {394032, 1, 440, 0, 0},   {394480, 1, 46080, 0, 0},
    {440560, 1, 1240, 0, 0},  {441800, 4, 1, 0, 1},     {441804, 4, 1, 0, 1},
    {441808, 1, 1, 0, 0},     {441809, 1, 1, 0, 0},     {441812, 4, 1, 0, 1},
    {441816, 4, 1, 0, 1},     {441820, 4, 1, 0, 1},     {441824, 1, 1, 0, 0},
    {441828, 4, 1, 0, 0},     {441832, 1, 960, 0, 0},   {442792, 1, 6, 0, 0},
    {442798, 2, 16, 0, 0},    {442830, 2, 9, 0, 0},     {442848, 2, 16, 0, 0},
    {442880, 2, 9, 0, 0},     {442900, 4, 1, 0, 1},     {442904, 4, 1, 0, 1},
    {442908, 4, 1, 0, 1},     {442912, 4, 1, 0, 1},     {442916, 4, 1, 0, 1},
};

// The extra section, byte for byte.
constexpr SimSaveField kExtraFields[] = {
    {0, 1, kSimStateExtraBytes, 0, 0},
};

// A member image holds its own edit player or nothing.
int validateEditMember(SquadMember& m, int id_a, int id_b) {
    if (m.player_id == 0) {
        return 0;
    }
    // An id that is neither of the two allowed wipes the whole member, counted as one change; a
    // caller with a single allowed id passes it twice.
    if (m.player_id != id_a && m.player_id != id_b) {
        std::memset(&m, 0, sizeof m);
        return 1;
    }
    return sim_member_validate(m);
}

// Seeds lie in 0..65535. They share stream 1 with the match-day condition, so an added or dropped
// call shifts later results.
uint32_t drawSeed() {
    return RandomStreams::Next(1) & 0xffff;
}

int clampClubIds(int32_t* ids, int count) {
    int changed = 0;
    for (int i = 0; i < count; ++i) {
        changed += sim_clamp_field(ids[i], 0, kSimClubIds);
    }
    return changed;
}

}  // namespace

SeasonState& sim_state() {
    return gState;
}

SeasonStateExtra& sim_state_extra() {
    return gExtra;
}

// sim_state_validate is given the main state alone, so the extra section needs this separate call.
int sim_state_extra_validate(SeasonStateExtra& extra) {
    return sim_year_record_validate(extra);
}

uint8_t* sim_save_load_record() {
    return gSaveLoadRecord;
}

// Carries from half to week to month to year and counts step alongside, so step = month * 8 + week
// * 2 + half still holds afterwards if it held before. Month 11, week 3, half 1 (step 95) goes to
// all zeros in the next year.
void sim_date_advance() {
    SeasonDate& d = gState.date;
    ++d.step;
    if (d.half == 0) {
        d.half = 1;
        return;
    }
    d.half = 0;
    if (d.week < 3) {
        ++d.week;
        return;
    }
    d.week = 0;
    if (d.month < 11) {
        ++d.month;
        return;
    }
    d.month = 0;
    // step was raised to 96 at the top, so the new season has to put it back to 0.
    d.step = 0;
    ++d.year_index;
}

int sim_year_index() {
    return gState.date.year_index;
}

int sim_calendar_year() {
    return (2008 + gState.date.year_index) & 0xffff;
}

// Counts on across seasons, while the date's step restarts at 0: year 1, month 2, week 3, half 1
// gives 96 + 16 + 6 + 1 = 119. The difference of two results is thus the steps elapsed, even over
// a year's end.
int sim_step_index() {
    const SeasonDate& d = gState.date;
    return d.year_index * 96 + d.month * 8 + d.week * 2 + d.half;
}

bool sim_is_first_season() {
    return gState.date.year_index == 0;
}

bool sim_is_last_step() {
    return gState.date.step == 95;
}

bool sim_is_month_start() {
    return gState.date.week == 0 && gState.date.half == 0;
}

bool sim_is_month_end() {
    return gState.date.week == 3 && gState.date.half == 1;
}

bool sim_is_first_half() {
    return gState.date.half == 0;
}

bool sim_is_second_half() {
    return gState.date.half == 1;
}

// Months and weeks count from 0: 5 * 8 + 2 * 2 + 1 = 45 and 10 * 8 + 2 * 2 + 1 = 85.
bool sim_is_step_45_or_85() {
    const SeasonDate& d = gState.date;
    return d.week == 2 && d.half == 1 && (d.month == 5 || d.month == 10);
}

uint32_t sim_step_seed() {
    return gState.step_seed;
}

uint32_t sim_month_seed() {
    return gState.month_seed;
}

// Packs the position as bits: half in bit 0, week in bits 1 and 2, month above them. The arguments
// are limited first, so the highest code is 11 * 8 + 3 * 2 + 1 = 95.
int sim_step_code(int month, int week, int half) {
    sim_clamp_index(month, 12);
    sim_clamp_index(week, 4);
    sim_clamp_index(half, 2);
    return (month * 8 + week * 2 + half) & 0xff;
}

// Reverses sim_step_code: 45 is binary 101101, so month 5, week 2, half 1. Null output pointers
// are skipped, so a caller may ask for one part alone.
void sim_step_split(int code, int* out_month, int* out_week, int* out_half) {
    int month = (code >> 3) & 31;
    int week = (code >> 1) & 3;
    int half = code & 1;
    // Five bits can hold a month up to 31, so codes from 96 on need this limit; week and half are
    // already in range through their masks.
    sim_clamp_index(month, 12);
    sim_clamp_index(week, 4);
    sim_clamp_index(half, 2);
    if (out_month != nullptr) {
        *out_month = month;
    }
    if (out_week != nullptr) {
        *out_week = week;
    }
    if (out_half != nullptr) {
        *out_half = half;
    }
}

// The index comes from the limited step code, so a date out of range still lands on one of the 96
// steps.
uint8_t* sim_calendar_step(int month, int week, int half) {
    return gState.calendar + sim_step_code(month, week, half) * kSimCalendarStepSize;
}

uint8_t* sim_calendar_month(int month) {
    return sim_calendar_step(month, 0, 0);
}

void sim_draw_step_seeds() {
    // Step 95 is also a month end and a second half, so the order of the tests decides: the season
    // seed is redrawn, while the month and week seeds keep their values. A month end likewise
    // leaves the week seed alone. Second halves therefore cost two draws, first halves one.
    if (gState.date.step == 95) {
        gState.season_seed = drawSeed();
    } else if (sim_is_month_end()) {
        gState.month_seed = drawSeed();
    } else if (gState.date.half == 1) {
        gState.week_seed = drawSeed();
    }
    gState.step_seed = drawSeed();
}

// The seeds come first because their choice rests on the date of the ending step; advancing first
// would redraw the season seed on the way into step 95 and not on the way out of it.
void sim_date_step() {
    sim_draw_step_seeds();
    sim_date_advance();
}

void sim_set_personnel_weekly_hook(void (*hook)()) {
    gWeeklyHook = hook;
}

// Gives 0, 1 or 2. The hook is optional and runs after the draw, so it finds the condition already
// stored.
void sim_draw_match_day_condition() {
    gState.date.match_day_condition = static_cast<int32_t>((RandomStreams::Next(1) & 0xffff) % 3);
    if (gWeeklyHook != nullptr) {
        gWeeklyHook();
    }
}

void sim_state_setup() {
    sim_state_clear();
}

void sim_state_reset() {
    // Keep the random streams across the reset, in a temporary block when one can be had.
    uint8_t* keep = static_cast<uint8_t*>(sim_temp_alloc());
    // Remembers which block is in use, since the static gResetKeep must not go to sim_temp_free.
    const bool temp = keep != nullptr;
    if (!temp) {
        keep = gResetKeep;
    }
    sim_set_archive_slot(2, temp ? keep : nullptr);
    // The streams' record is part of gState, so the clearing below would wipe it. Copying it back
    // to the same address lets the bound streams go on where they were.
    std::memcpy(keep, gState.random_state, kSimRandomStateSize);
    std::memset(&gState, 0, sizeof gState);
    std::memset(&gExtra, 0, sizeof gExtra);
    std::memcpy(gState.random_state, keep, kSimRandomStateSize);
    if (temp) {
        sim_temp_free(keep);
    }
    // Empties the slot so that it does not go on naming the freed block.
    sim_set_archive_slot(2, nullptr);
    sim_archive_area_reset();
    TopicClear();
}

static_assert(kSimRandomStateSize == RandomStreams::kStateSize);

void sim_state_store_streams() {
    RandomStreams::Bind(gState.random_state);
    RandomStreams::ExportState(gState.random_state);
}

bool sim_state_load_streams() {
    // The streams run on the state's record, so a loaded state has already brought them; what
    // is left is to check it. A broken stream starts again from its own index.
    if (!RandomStreams::IsValidState(gState.random_state)) {
        const int repaired = RandomStreams::RepairState();
        std::fprintf(stderr,
                     "sim: random-stream record of the season state refused; %d stream(s) "
                     "reseeded, the others kept\n",
                     repaired);
        // Repaired streams still count as a failed load, because they no longer continue the
        // stored sequences.
        return false;
    }
    return RandomStreams::ImportState(gState.random_state);
}

// Corrects the state in place and returns the number of changes reported; 0 means nothing was
// altered. Parts with rules of their own go to their modules' validators.
int sim_state_validate(SeasonState& s) {
    int changed = 0;
    SeasonDate& d = s.date;
    changed += sim_clamp_field(d.month, 0, 12);
    changed += sim_clamp_field(d.week, 0, 4);
    changed += sim_clamp_field(d.half, 0, 2);
    // step is recomputed from the three parts, so they must be in range by now. A stored step of
    // 50 with month 5, week 2, half 1 becomes 45; left alone, the tests for step 95 would fire at
    // the wrong time.
    const int step = d.month * 8 + d.week * 2 + d.half;
    if (d.step != step) {
        d.step = static_cast<uint8_t>(step);
        ++changed;
    }
    changed += sim_clamp_field(d.match_day_condition, 0, 3);
    changed += sim_clamp_field(s.extra_club_flag, 0, 2);
    changed += sim_clamp_field(s.own_club_plays, 0, 2);

    OwnClubBlock& o = s.own;
    changed += sim_terminate_name(o.club_name);
    changed += sim_terminate_name(o.placeholder_e_name);
    changed += sim_terminate_name(o.placeholder_1_name);
    changed += sim_terminate_name(o.short_name);
    changed += sim_clamp_field(o.history_index, 0, kSimHistoryRecords);
    changed += sim_clamp_field(o.attention_bonus, 0, 16);
    changed += sim_clamp_field(o.club_record.club_id, 0, kSimClubIds);
    changed += sim_clamp_field(o.club_record.town_id, 0, 1351);
    changed += sim_squad_validate(o.squad);
    changed += sim_edit_record_validate(o.edit_player);
    changed += sim_edit_record_validate(o.edit_player_2);
    for (SquadMember& m : o.youth_record.members) {
        changed += sim_member_validate(m);
    }
    changed += sim_schedule_validate(s);
    changed += validateEditMember(s.edit_member, 0xffff, 55532);
    changed += validateEditMember(s.edit_member_2, 55535, 55535);
    changed += sim_sponsor_validate(s);

    changed += sim_clamp_field(s.rival_club_id, 0, kSimClubIds);
    changed += sim_clamp_field(s.rival_club_2, 0, kSimClubIds);
    changed += sim_clamp_field(s.rival_club_3, 0, kSimClubIds);
    changed += sim_clamp_field(s.rival_club_4, 0, kSimClubIds);
    changed += clampClubIds(s.div1, 18);
    changed += clampClubIds(s.div2, 20);
    changed += clampClubIds(s.regional_a, 12);
    changed += clampClubIds(s.regional_b, 12);
    changed += clampClubIds(s.regional_c, 12);
    changed += clampClubIds(s.division_heads, 5);
    changed += sim_clamp_field(s.regional_placeholder, 0, kSimClubIds);
    ClubOrderTable& order = *reinterpret_cast<ClubOrderTable*>(s.club_order);
    changed += clampClubIds(order.order, 238);
    for (ClubOrderRegionalEntry& e : order.regional_points) {
        changed += sim_clamp_field(e.club, 0, kSimClubIds);
    }
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        // The records lie in raw bytes at a stride of 200, so slot 2 starts at byte 400. The
        // stride is a literal and has to match the layout of the stored records.
        PersonalRecord& r = *reinterpret_cast<PersonalRecord*>(o.personal_records + slot * 200);
        changed += sim_clamp_field(r.link_player_id, 0, 0x10000);
        changed += sim_clamp_field(r.link_months, 0, 7);
        changed += sim_clamp_field(r.promise.kind, 0, 8);
        changed += sim_clamp_field(r.promise.player_id, 0, 0x10000);
        changed += sim_clamp_field(r.promise.manager_id, 0, 679);
    }
    changed += sim_competitions_validate(s);
    for (ClubRoster& r : s.rosters) {
        changed += sim_clamp_field(r.club_level, 0, 32);
    }
    for (int32_t& option : s.options) {
        changed += sim_clamp_field(option, 0, 3);
    }
    changed += sim_clamp_field(s.capped_counter, 0, 26);
    changed += sim_terminate_name(s.club228_name);
    changed += sim_terminate_name(s.club228_short_name);
    changed += sim_terminate_name(s.club229_name);
    changed += sim_terminate_name(s.club229_short_name);
    changed += sim_clamp_field(s.club228_town, 0, 1351);
    changed += sim_event_state_validate(s.event_state);
    changed += sim_clamp_field(s.report_queue_word, 0, 3);
    changed += sim_clamp_field(s.club229_town, 0, 1351);
    changed += sim_personnel_validate(s);
    changed += sim_works_validate(s);
    changed += sim_special_training_validate(s);
    changed += sim_camp_validate(s);
    changed += sim_national_validate(s);
    return changed;
}

// The table is static, so the pointer stays valid and must not be freed; the count is optional.
const SimSaveField* sim_state_save_fields(int* out_count) {
    if (out_count != nullptr) {
        *out_count = static_cast<int>(sizeof kSaveFields / sizeof kSaveFields[0]);
    }
    return kSaveFields;
}

const SimSaveField* sim_state_extra_save_fields(int* out_count) {
    if (out_count != nullptr) {
        *out_count = static_cast<int>(sizeof kExtraFields / sizeof kExtraFields[0]);
    }
    return kExtraFields;
}

// Takes the id from the first 4 bytes, whatever the record's type, so a record passed here must
// begin with a 32-bit id; memcpy avoids alignment and aliasing trouble. A null record is looked up
// as id 0. The club and scout versions below work the same way.
const PlayerMaster* sim_player_master_of(const void* record) {
    int32_t id = 0;
    if (record != nullptr) {
        std::memcpy(&id, record, 4);
    }
    return sim_player_master(id);
}

const ClubRecord* sim_club_record_of(const void* record) {
    int32_t id = 0;
    if (record != nullptr) {
        std::memcpy(&id, record, 4);
    }
    return sim_club_record(id);
}

const ScoutMaster* sim_scout_master_of(const void* record) {
    int32_t id = 0;
    if (record != nullptr) {
        std::memcpy(&id, record, 4);
    }
    return sim_scout_master(id);
}

// Clears single buffers and not the whole state, so it does not replace sim_state_reset: the
// memsets on gState leave its date, rosters and random streams as they are.
void sim_static_init() {
    std::memset(gState.own.personnel_records_24, 0, sizeof gState.own.personnel_records_24);
    std::memset(gState.event_state.queue, 0, sizeof gState.event_state.queue);
    std::memset(gState.report_queue, 0, sizeof gState.report_queue);
    std::memset(sim_match_result_block(), 0, kSimMatchResultSize);
    std::memset(sim_match_day_setup(), 0, kSimMatchDaySetupSize);
    sim_textmatch_reset();
}
