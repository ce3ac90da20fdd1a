/*
 * Builds the starting state of a new game from packed little-endian records and master tables.
 * sim_new_game_init clears the own club block, so it must run before either start function fills
 * that block, one for a newly founded club and one for an existing club. Both start functions
 * build the squad first and then share staffAndLineups. sim_set_up_club fills the roster of
 * another club, and sim_new_game_finish sets up the lists and rankings that cover the clubs.
 */
#include "standard/sim/sim_newgame.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_club.h"
#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_personnel.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_turnover.h"
#include "standard/sim/sim_zone.h"

namespace {

// Counts in 4-byte words, while the text copies below add plain byte offsets: word(record, 32) is
// byte 128, record + 32 is byte 32.
int32_t word(const uint8_t* record, int n) {
    return LeI32(record + 4 * n);
}

// A template row's 23 player ids, contract bytes and salaries.
struct Template {
    int32_t ids[kSimSquadSlots];
    uint8_t contracts[kSimSquadSlots];
    int32_t salaries[kSimSquadSlots];
};

// Row `row` of table 14: word 0, 23 ids, 23 contract bytes from byte 96, 23 salaries from
// word 30.
Template newClubTemplate(int row) {
    Template t{};
    const uint8_t* r = sim_master_counted_row(14, row, 212);
    for (int s = 0; s < kSimSquadSlots; ++s) {
        t.ids[s] = LeI32(r + 4 + 4 * s);
        t.contracts[s] = r[96 + s];
        t.salaries[s] = LeI32(r + 4 * (30 + s));
    }
    return t;
}

// Player ids of a set-up club's template row of table 20: from word 3 + 24 x row.
void setUpTemplate(int row, int32_t* ids) {
    const uint8_t* table = sim_master_table(20);
    const uint32_t size = sim_master_table_size(20);
    for (int k = 0; k < kSimSquadSlots; ++k) {
        // Rows are 24 words apart, so row 2 starts at word 51, byte 204. A negative row or a
        // position past the table gives id 0 instead of a read.
        const uint32_t at = 4u * static_cast<uint32_t>(3 + 24 * row + k);
        ids[k] = row >= 0 && at + 4 <= size ? LeI32(table + at) : 0;
    }
}

bool optionOne() {
    return sim_state().options[1] == 1;
}

void copyUnits(uint16_t* out, const uint8_t* in, int units) {
    std::memcpy(out, in, 2 * static_cast<size_t>(units));
    // The last unit is overwritten so the text always ends; a field of 16 units holds at most 15
    // characters.
    out[units - 1] = 0;
}

// The master ages of the valid ids, dealt out again among them when option 1 is set.
void templateAges(const int32_t* ids, uint8_t* ages) {
    // Marks tell the redistribution which slots take part; slots without a valid id keep age 0 and
    // mark 0.
    uint8_t marks[kSimSquadSlots] = {};
    for (int s = 0; s < kSimSquadSlots; ++s) {
        ages[s] = 0;
        if (sim_is_valid_player_id(ids[s])) {
            marks[s] = 1;
            ages[s] = sim_player_master(ids[s])->start_age;
        }
    }
    if (optionOne()) {
        sim_ages_redistribute(marks, ages, kSimSquadSlots);
    }
}

void writeContract(SquadMember& m, int years, int salary) {
    m.contract_years_left = static_cast<uint8_t>(years);
    m.contract_years = static_cast<uint8_t>(years);
    m.salary = salary;
    m.contract_total = years * salary;
}

// A table of one value per experience grade and age (46 a grade), after its count word.
int32_t gradeAgeWord(int table, int grade, int age) {
    // The 1 skips the count word: grade 2 at age 20 is word 2 * 46 + 20 + 1 = 113, byte 452.
    // Positions outside the table give 0. gradeAgeByte skips the same count as 4 bytes.
    const uint32_t at = 4u * static_cast<uint32_t>(grade * 46 + age + 1);
    return at + 4 <= sim_master_table_size(table) ? LeI32(sim_master_table(table) + at) : 0;
}

uint8_t gradeAgeByte(int table, int grade, int age) {
    const uint32_t at = static_cast<uint32_t>(grade * 46 + age + 4);
    return at < sim_master_table_size(table) ? sim_master_table(table)[at] : 0;
}

// Needs the squad members in place, because both line-ups are built from them. The objectives are
// six words read straight from byte 64 of the club record, so a change to that struct's layout
// changes what is read.
void staffAndLineups(int manager, int managerByte, int managerWord, int scout, int scoutByte,
                     int scoutWord, const ClubRecord& objectives) {
    OwnClubBlock& o = sim_state().own;
    sim_make_manager_entry(o.squad.manager, manager);
    o.squad.manager.contract_years = static_cast<uint8_t>(managerByte);
    o.squad.manager.salary = managerWord;
    sim_make_scout_entry(o.scout_staff, scout);
    // A remainder of 0 to 6 plus 43 gives an age of 43 to 49.
    o.scout_staff.age = static_cast<uint8_t>((RandomStreams::Next(1) & 0xffffu) % 7u + 43u);
    o.scout_staff.contract_years = static_cast<uint8_t>(scoutByte);
    o.scout_staff.salary = scoutWord;
    SimLineupLimits options;
    sim_lineup_options_init(&options, 0);
    sim_lineup_build(o.squad.lineups[0], o.squad, false, false, nullptr, nullptr, options, false);
    sim_lineup_options_init(&options, 1);
    sim_lineup_build(o.squad.lineups[1], o.squad, false, false, nullptr, nullptr, options, false);
    int32_t words[6];
    std::memcpy(words, reinterpret_cast<const uint8_t*>(&objectives) + 64, sizeof(words));
    sim_objective_setup(words);
    sim_personnel_squad_step(o.squad, -1);
    sim_zone_step(false, 0);
    sim_event_dispatch(28);
}

}  // namespace

void sim_new_game_init() {
    SeasonState& s = sim_state();
    s.date.month = 0;
    s.date.week = 2;
    s.date.half = 0;
    s.date.step = 4;
    sim_draw_step_seeds();
    // Drops whatever the own block held, so nothing of the own club may be filled in before this
    // point.
    std::memset(&s.own, 0, sizeof(s.own));
    for (int i = 0; i < 7; ++i) {
        s.match_settings[i] = 1;
    }
    s.match_settings[7] = 4;
    s.match_settings[8] = 4;
    s.music_volume = 4;
    s.effects_volume = 4;
    sim_squad_event_bit_set(1);
    sim_squad_event_bit_set(14);
    s.start_menu_word = 0;
    s.rival_club_2 = 49;
    s.rival_club_3 = 64;
    s.rival_club_4 = 68;
    s.system_word = 0;
    s.magazine_word = 0;
    s.presentation_flags = 0;
    sim_personnel_new_game_step();
}

// Rebuilds one club's roster from nothing: level and manager come from the club's master row, the
// players from the template row in word 2. Only clubs 228 and 229 take names and a town from the
// record. A null record changes nothing and returns false.
bool sim_set_up_club(const uint8_t* record) {
    if (record == nullptr) {
        return false;
    }
    const int club = sim_clamped_range(word(record, 0), 0, kSimClubIds);
    SeasonState& s = sim_state();
    ClubRoster& roster = s.rosters[club];
    std::memset(&roster, 0, sizeof roster);
    const ClubRecord* master = sim_club_record(club);
    roster.club_id = club;
    roster.club_kind = 3;
    roster.club_level = master->level;
    roster.manager_id = master->manager_id;
    if (club == 228 || club == 229) {
        uint16_t* name = club == 228 ? s.club228_name : s.club229_name;
        uint16_t* shortName = club == 228 ? s.club228_short_name : s.club229_short_name;
        copyUnits(name, record + 12, 16);
        copyUnits(shortName, record + 44, 9);
        (club == 228 ? s.club228_town : s.club229_town) = word(record, 1);
    }
    int32_t ids[kSimSquadSlots];
    setUpTemplate(word(record, 2), ids);
    uint8_t ages[kSimSquadSlots];
    templateAges(ids, ages);
    int next = 0;
    for (int k = 0; k < kSimSquadSlots; ++k) {
        if (!sim_is_valid_player_id(ids[k])) {
            continue;
        }
        // Valid players are packed to the front, so a gap in the template leaves no gap in the
        // roster. The own squad differs: there each player keeps his template slot.
        RosterEntry& e = roster.entries[next++];
        e.player_id = ids[k];
        e.age = ages[k];
        // The low two bits plus 1 give 1 to 4 years.
        e.contract_years_left = static_cast<uint8_t>((RandomStreams::Next(1) & 3u) + 1u);
        e.shirt_number = sim_player_master(ids[k])->shirt_number;
    }
    sim_personnel_club_step(club);
    return true;
}

void sim_start_with_new_club(const uint8_t* record) {
    if (record == nullptr) {
        return;
    }
    SeasonState& s = sim_state();
    OwnClubBlock& o = s.own;
    // The master row itself: the accessor answers the own club's live copy for 226.
    std::memcpy(&o.club_record, sim_master_row(0, kSimOwnClubAlias, sizeof(ClubRecord)),
                sizeof(ClubRecord));
    // The town, and further down the manager and the first kit's colours, replace values of the
    // copied master row, so the copy has to come first.
    const int town = word(record, 0);
    o.club_record.town_id = town;
    o.funds = word(record, 32);
    copyUnits(o.club_name, record + 32, 16);
    copyUnits(o.placeholder_e_name, record + 64, 16);
    copyUnits(o.placeholder_1_name, record + 96, 16);
    copyUnits(o.short_name, record + 468, 9);
    // Size class 8 gives 8000. In a default-division town that becomes 1600, never less than 1000;
    // a fortieth would be 40 supporters, so the minimum of 100 applies and the twentieth is 5.
    int hometown = sim_town_master(town)->size_class * 1000;
    if (sim_is_default_division_town(town)) {
        hometown /= 5;
        hometown = hometown < 1000 ? 1000 : hometown;
    }
    o.hometown_figure = hometown;
    o.supporter_figure = hometown / 40 > 100 ? hometown / 40 : 100;
    o.supporter_twentieth = o.supporter_figure / 20;
    o.club_value_a = 1;
    o.club_value_b = 1;
    o.personnel_counter = 0;
    o.personnel_flag = 0;
    // Levels up to 16 fit the 16 bits (16 * 4095 = 65520); a higher one would wrap.
    o.fame_points = static_cast<uint16_t>(o.club_record.fame_level * 4095);
    std::memcpy(o.club_data, record + 4 * 33, sizeof(o.club_data));
    o.club_record.manager_id = word(record, 2);
    std::memcpy(o.club_record.kit1_colours, record + 4 * 113, 16);
    o.squad.club_id = kSimOwnClubAlias;
    o.squad.club_kind = 1;
    o.squad.club_level = o.club_record.level;
    const Template t = newClubTemplate(word(record, 1));
    uint8_t ages[kSimSquadSlots];
    templateAges(t.ids, ages);
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        if (!sim_is_valid_player_id(t.ids[slot])) {
            continue;
        }
        const PlayerMaster* master = sim_player_master(t.ids[slot]);
        SquadMember& m = o.squad.members[slot];
        sim_build_member(m, master, ages[slot]);
        int years = t.contracts[slot];
        int salary = t.salaries[slot];
        // Under option 1 the ages were dealt out anew, so salary and years follow the player's
        // grade and dealt age instead of the template row.
        if (optionOne()) {
            salary = gradeAgeWord(109, master->exp_grade, ages[slot]);
            years = gradeAgeByte(110, master->exp_grade, ages[slot]);
        }
        writeContract(m, years, salary);
    }
    staffAndLineups(word(record, 2), word(record, 3) & 0xff, word(record, 4), word(record, 5),
                    word(record, 6) & 0xff, word(record, 7), o.club_record);
    s.extra_club_flag = 0;
    sim_item_list_add(20, 1);
}

// Takes over an existing club: names, funds, staff, ages and contracts come from the record, the
// club's own figures from its master row, and level, game flags and player marks from its start
// record. A null record changes nothing.
void sim_start_with_club(const uint8_t* record) {
    if (record == nullptr) {
        return;
    }
    SeasonState& s = sim_state();
    OwnClubBlock& o = s.own;
    const int club = sim_clamped_range(word(record, 0), 0, kSimClubIds);
    const ClubRecord* master = sim_club_record(club);
    const uint8_t* start = sim_club_start_record(club);
    o.funds = word(record, 146);
    copyUnits(o.club_name, record + 4, 16);
    copyUnits(o.placeholder_e_name, record + 36, 16);
    copyUnits(o.placeholder_1_name, record + 68, 16);
    copyUnits(o.short_name, record + 680, 9);
    o.hometown_figure = sim_town_master(master->town_id)->size_class * 1000;
    const int32_t w6 = master->stadium_id;
    o.supporter_figure = master->supporters_thousands * 1000;
    o.supporter_twentieth = o.supporter_figure / 20;
    o.club_value_a = w6;
    o.club_value_b = w6;
    o.personnel_counter = 0;
    o.personnel_flag = 0;
    o.fame_points = static_cast<uint16_t>(master->fame_level * 4095);
    std::memcpy(o.club_data, sim_club_extra_record(club), sizeof(o.club_data));
    o.club_record = *master;
    o.squad.club_id = kSimOwnClubAlias;
    o.squad.club_kind = 1;
    o.squad.club_level = start[4];
    constexpr int kStartFlags[3] = {0, 34, 5};
    for (int k = 0; k < 3; ++k) {
        if (start[5 + k] != 0) {
            sim_game_flag_set(kStartFlags[k]);
        }
    }
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        // Entries of 20 bytes start at byte 112: the id first, contract years at byte 4, salary at
        // byte 8. With 23 slots they end at byte 572, where the scout's word 143 begins.
        const uint8_t* entry = record + 112 + 20 * slot;
        const int id = LeI32(entry);
        if (!sim_is_valid_player_id(id)) {
            continue;
        }
        SquadMember& m = o.squad.members[slot];
        sim_build_member(m, sim_player_master(id), word(record, 147 + slot));
        writeContract(m, entry[4], LeI32(entry + 8));
        // The start record lists up to 30 players in its own order, so each squad member is looked
        // up by id; the first match ends the search and a member without one keeps the state just
        // built.
        for (int e = 0; e < 30; ++e) {
            const uint8_t* se = start + 8 + 20 * e;
            if (LeI32(se) != id) {
                continue;
            }
            sim_own_member_stats(slot)[6] = se[12];
            if (se[13] != 0) {
                m.flags |= 0x200000u;
            }
            if (se[14] != 0) {
                sim_member_event_bit_set(slot, 0);
                sim_member_event_bit_set(slot, 32);
            }
            // Both masks share bit 0x4000; 0x400 and 0x800 tell the two marks apart, and a player
            // can carry both.
            if (se[15] != 0) {
                m.flags2 |= 0x4400u;
            }
            if (se[16] != 0) {
                m.flags2 |= 0x4800u;
            }
            break;
        }
    }
    // Three words of the copied club record name plan items and the next three name list items; 0
    // means none.
    for (int w = 18; w <= 20; ++w) {
        int32_t id;
        std::memcpy(&id, reinterpret_cast<const uint8_t*>(&o.club_record) + 4 * w, 4);
        if (id != 0) {
            sim_plan_item_add(id, 1);
        }
    }
    for (int w = 21; w <= 23; ++w) {
        int32_t id;
        std::memcpy(&id, reinterpret_cast<const uint8_t*>(&o.club_record) + 4 * w, 4);
        if (id != 0) {
            sim_item_list_add(id, 1);
        }
    }
    sim_item_list_add(20, 1);
    staffAndLineups(word(record, 25), word(record, 26) & 0xff, word(record, 27), word(record, 143),
                    word(record, 144) & 0xff, word(record, 145), *master);
    s.extra_club_flag = 1;
}

void sim_set_rival(int club) {
    SeasonState& s = sim_state();
    s.rival_club_id = sim_clamped_range(club, 0, kSimClubIds);
    s.rival_story_stage = 2;
    sim_rival_levels_apply();
}

void sim_new_game_finish() {
    sim_camp_availability_refresh();
    sim_relations_new_game_init();
    sim_division_lists_init();
    sim_club_order_init();
    // Read after sim_club_order_init has built the order, so the own club's starting place counts
    // as its best so far.
    sim_season_stats().best_ranking = static_cast<uint16_t>(sim_club_order_own());
    sim_season_stats().best_ranking_year = 0;
    sim_objective_set(2, 1);
}
