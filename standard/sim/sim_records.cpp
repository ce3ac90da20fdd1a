/*
 * Turns an id or index into a pointer to a master table row, or to a live record in the season
 * state or the versus block. Table lookups pass through small helpers that either clamp to a bound
 * written at the call or leave the bound to the master archive. Club and player lookups first test
 * for the own club, the versus sides and the edit ids, and reach the tables only when none of
 * these match. The validate functions work on stored records instead: they clamp index fields in
 * place and return how many fields had to change.
 */
#include "standard/sim/sim_records.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"

namespace {

// Row of a table with a fixed row bound.
const uint8_t* fixedRow(int table, int index, int bound, int size) {
    // The index is brought inside the bound before the row address is formed, so a bad id lands on
    // some existing row and callers need no error path.
    sim_clamp_index(index, bound);
    return sim_master_row(table, index, size);
}

// No bound is written at the call here, unlike fixedRow: sim_master_counted_row gets just the
// table, the index and the row size. The size must match the table's row layout, since it sets the
// stride between rows.
const uint8_t* countedRow(int table, int index, int size) {
    return sim_master_counted_row(table, index, size);
}

// Family of three tables chosen by kind: 1 the middle one, 2 the last, any other the first.
const uint8_t* familyRow(int first, int row, int kind) {
    sim_clamp_index(row, 8);
    // The three tables must be neighbours in the archive. With first 104 and kind 2 the row comes
    // from table 106; kind 7 falls back to table 104.
    const int table = first + (kind == 1 ? 1 : kind == 2 ? 2 : 0);
    return sim_master_row(table, row, 46);
}

// The side image a versus id or versus edit id reads, null without a block.
VersusSideImage* sideOfClub(int club_id) {
    return sim_vsmatch_side(sim_versus_side_of_club(club_id));
}

}  // namespace

// The own club is tested first, then the versus clubs, and only the remaining ids reach table 0.
// Both live records share the ClubRecord layout with the table row, so callers need not know which
// one they got.
const ClubRecord* sim_club_record(int club_id) {
    if (sim_is_own_club(club_id)) {
        return &sim_state().own.club_record;
    }
    if (sim_is_versus_club(club_id)) {
        const VersusSideImage* side = sideOfClub(club_id);
        // Without a versus block there is no side image to point into, so the own club's record
        // stands in and the result stays non-null.
        return side != nullptr ? &side->club_record : &sim_state().own.club_record;
    }
    return reinterpret_cast<const ClubRecord*>(
        fixedRow(0, club_id, kSimClubIds, sizeof(ClubRecord)));
}

// Follows the same own, versus, table order as sim_club_record. Keep the two in step, or a club's
// record and its extra bytes could come from different sources.
const uint8_t* sim_club_extra_record(int club_id) {
    if (sim_is_own_club(club_id)) {
        return sim_state().own.club_data;
    }
    if (sim_is_versus_club(club_id)) {
        const VersusSideImage* side = sideOfClub(club_id);
        return side != nullptr ? side->club_data : sim_state().own.club_data;
    }
    return fixedRow(41, club_id, kSimClubIds, 320);
}

// Resolves in three stages: literal ids that mean the own club's records, then edit ids that may
// belong to a versus side, then the first own record for anything else. An unknown id is therefore
// answered with the own edit player, not reported.
const EditPlayerRecord* sim_edit_player_master(int player_id) {
    OwnClubBlock& own = sim_state().own;
    // These literal ids are settled before any versus side is looked up, so they mean the own
    // records even while a versus block exists.
    if (player_id == 0xffff || player_id == 55532) {
        return &own.edit_player;
    }
    if (player_id == 55535) {
        return &own.edit_player_2;
    }
    // The side may be null here; both branches below test it and fall back to the own record of
    // the same kind.
    const VersusSideImage* side = sim_vsmatch_side(sim_edit_player_side(player_id));
    if (sim_is_edit_player_id(player_id)) {
        return side != nullptr ? &side->edit_player : &own.edit_player;
    }
    if (sim_is_edit_player_with_face_id(player_id)) {
        return side != nullptr ? &side->edit_player_2 : &own.edit_player_2;
    }
    return &own.edit_player;
}

const PlayerMaster* sim_player_master(int player_id) {
    // Edit ids must be caught before the table lookup, because fixedRow would clamp them to an
    // unrelated row of table 1.
    if (sim_is_edit_player_id(player_id) || sim_is_edit_player_with_face_id(player_id)) {
        // The cast relies on an edit record beginning with its master part.
        return reinterpret_cast<const PlayerMaster*>(sim_edit_player_master(player_id));
    }
    return reinterpret_cast<const PlayerMaster*>(
        fixedRow(1, player_id, 14320, sizeof(PlayerMaster)));
}

namespace {

// The edit record a master pointer stands for, or null when it is not one of them.
const EditPlayerRecord* editRecordOf(const PlayerMaster* master) {
    // The match is by address, not by content. A copy of an edit record is not recognised, so
    // callers have to pass on the pointer they got from sim_player_master.
    const void* p = master;
    const OwnClubBlock& own = sim_state().own;
    if (p == &own.edit_player || p == &own.edit_player_2) {
        return static_cast<const EditPlayerRecord*>(p);
    }
    for (int side = 0; side < 2; ++side) {
        if (const VersusSideImage* image = sim_vsmatch_side(side)) {
            if (p == &image->edit_player || p == &image->edit_player_2) {
                return static_cast<const EditPlayerRecord*>(p);
            }
        }
    }
    return nullptr;
}

}  // namespace

// Takes the pointer, not an id, and decides from where it points: null gives the zero row, a live
// edit record gives its own extension, and a row of table 1 gives the extension its offset leads
// to. Anything else also ends in the zero row.
const PlayerExtension* sim_player_extension(const PlayerMaster* master) {
    const PlayerExtension* zero = reinterpret_cast<const PlayerExtension*>(sim_zero_row());
    if (master == nullptr) {
        return zero;
    }
    // An edit record keeps its extension right after its master part, whatever its offset
    // word says.
    if (const EditPlayerRecord* edit = editRecordOf(master)) {
        return &edit->extension;
    }
    // Master rows carry extensions that must lie inside table 1 and be word aligned.
    const uint8_t* table = sim_master_table(1);
    const uint8_t* row = reinterpret_cast<const uint8_t*>(master);
    const uint32_t tableSize = sim_master_table_size(1);
    // Only a pointer inside table 1 can carry a usable offset; with an empty table there is
    // nothing to measure against.
    if (tableSize == 0 || row < table || row >= table + tableSize) {
        return zero;
    }
    const uint64_t rowAt = static_cast<uint64_t>(row - table);
    // The offset counts from the row itself, not from the table start: a row at 1000 with offset
    // 200 has its extension at 1200. The sum is made in signed 64 bits so that a large offset
    // cannot wrap around before the checks.
    const int64_t at = static_cast<int64_t>(rowAt) + master->extension_offset;
    // Alignment is tested on the final position, as 1200 above, and the whole extension must end
    // inside the table, not just begin there.
    if (master->extension_offset <= 0 || at % 4 != 0 ||
        at + static_cast<int64_t>(sizeof(PlayerExtension)) > static_cast<int64_t>(tableSize)) {
        return zero;
    }
    return reinterpret_cast<const PlayerExtension*>(table + at);
}

const ManagerMaster* sim_manager_master(int id) {
    return reinterpret_cast<const ManagerMaster*>(fixedRow(2, id, 679, 88));
}

const ScoutMaster* sim_scout_master(int id) {
    return reinterpret_cast<const ScoutMaster*>(fixedRow(3, id, 308, 60));
}

const CountryMaster* sim_country_master(int id) {
    return reinterpret_cast<const CountryMaster*>(countedRow(4, id, 20));
}

const CompetitionMaster* sim_competition_master(int id) {
    return reinterpret_cast<const CompetitionMaster*>(countedRow(22, id, 44));
}

const uint8_t* sim_growth_phase_row(int age_row) {
    return countedRow(25, age_row, 46);
}

const uint8_t* sim_play_style_master(int id) {
    return countedRow(30, id, 44);
}

int32_t sim_table32_value(int index) {
    // The four bytes are decoded as little-endian, so the value does not depend on the byte order
    // of the host.
    return LeI32(fixedRow(32, index, 47, 4));
}

int32_t sim_table33_value(int index) {
    return LeI32(fixedRow(33, index, 30, 4));
}

const RegionMaster* sim_region_master(int id) {
    return reinterpret_cast<const RegionMaster*>(countedRow(34, id, 8));
}

const TownMaster* sim_town_master(int id) {
    return reinterpret_cast<const TownMaster*>(fixedRow(35, id, 1351, 24));
}

const uint8_t* sim_facility_plan_master(int id) {
    return countedRow(36, id, 16);
}

const uint8_t* sim_table37_row(int index) {
    return countedRow(37, index, 24);
}

const uint8_t* sim_master38_entry(int index) {
    return countedRow(38, index, 56);
}

const uint8_t* sim_sponsor_master(int id) {
    return countedRow(39, id, 32);
}

const uint8_t* sim_table40_row(int index) {
    return countedRow(40, index, 12);
}

// Maps a league size to its pairing table, single round on the even number and double round on the
// next: 18 clubs give 50 or 51. Sizes 3 and 4 share a pair of tables.
int sim_schedule_table(int n, int double_round) {
    sim_clamp_index(n, 21);
    const int flag = double_round != 0 ? 1 : 0;
    switch (n) {
        case 3:
        case 4:
            return 42 + flag;
        case 8:
            return 44 + flag;
        case 10:
            return 46 + flag;
        case 12:
            return 48 + flag;
        case 18:
            return 50 + flag;
        case 20:
            return 52 + flag;
        default:
            // The flag is not added for an unlisted size, so both kinds of round read table 52.
            return 52;
    }
}

const uint8_t* sim_schedule_pair(int n, int double_round, int k) {
    sim_clamp_index(n, 21);
    // Each pair of clubs meets once or twice: 4 clubs give 6 matches in a single round and 12 in a
    // double one.
    const int matches = double_round != 0 ? n * (n - 1) : n * (n - 1) / 2;
    sim_clamp_index(k, matches);
    // An unlisted size reads the single-round table of twenty, which may hold fewer pairings
    // than a double round of that size asks for: keep k within the table's own rows.
    const int table = sim_schedule_table(n, double_round);
    sim_clamp_index(k, sim_master_count(table));
    return sim_master_row(table, k, 2);
}

const uint8_t* sim_facility_master(int id) {
    return countedRow(54, id, 40);
}

const uint8_t* sim_table55_row(int index) {
    return countedRow(55, index, 36);
}

int32_t sim_table56_value(int index) {
    return LeI32(countedRow(56, index, 4));
}

const uint8_t* sim_table57_row(int index) {
    return countedRow(57, index, 16);
}

// The weight accessors for tables 58 to 62 differ only in their row bound; the row size is 55
// bytes throughout.
const uint8_t* sim_weights58(int index) {
    return fixedRow(58, index, 17, 55);
}

const uint8_t* sim_weights59(int index) {
    return fixedRow(59, index, 14, 55);
}

const uint8_t* sim_weights60(int index) {
    return fixedRow(60, index, 9, 55);
}

const uint8_t* sim_weights61(int index) {
    return fixedRow(61, index, 8, 55);
}

const uint8_t* sim_weights62(int index) {
    return fixedRow(62, index, 9, 55);
}

uint16_t sim_param_table63(int value) {
    return LeU16(countedRow(63, value, 2));
}

const uint8_t* sim_table64_row(int index) {
    return countedRow(64, index, 8);
}

const uint8_t* sim_table65_row(int index) {
    return countedRow(65, index, 3);
}

const uint8_t* sim_table67_row(int index) {
    return countedRow(67, index, 8);
}

uint16_t sim_exp_grade_value(int grade) {
    return LeU16(countedRow(68, grade, 2));
}

const uint8_t* sim_table70_row(int index) {
    return countedRow(70, index, 16);
}

const uint8_t* sim_weights71(int index) {
    return countedRow(71, index, 55);
}

const uint8_t* sim_weights72(int index) {
    return countedRow(72, index, 55);
}

int32_t sim_table73_value(int index) {
    return LeI32(countedRow(73, index, 4));
}

const CampMaster* sim_camp_master(int id) {
    return reinterpret_cast<const CampMaster*>(countedRow(74, id, 72));
}

const uint8_t* sim_weights75(int index) {
    return countedRow(75, index, 55);
}

const uint8_t* sim_training_weights(int policy) {
    return fixedRow(76, policy, 6, 55);
}

const uint8_t* sim_position_weights(int group) {
    return fixedRow(77, group, 9, 55);
}

const uint8_t* sim_edit_param_row(int index) {
    return countedRow(78, index, 220);
}

const uint8_t* sim_edit_style_row(int index) {
    return countedRow(79, index, 8);
}

const uint8_t* sim_edit_play_style_row(int index) {
    return countedRow(80, index, 48);
}

const uint8_t* sim_table83_row(int index) {
    return countedRow(83, index, 20);
}

const uint8_t* sim_table84_row(int index) {
    return countedRow(84, index, 208);
}

const EventTypeMaster* sim_event_type_master(int type) {
    return reinterpret_cast<const EventTypeMaster*>(countedRow(90, type, 20));
}

const uint8_t* sim_table91_row(int index) {
    return countedRow(91, index, 25);
}

const uint8_t* sim_table92_row(int index) {
    return countedRow(92, index, 12);
}

const uint8_t* sim_table93_row(int index) {
    return countedRow(93, index, 8);
}

const uint8_t* sim_table94_row(int index) {
    return countedRow(94, index, 8);
}

// The three curve accessors differ only in the first table of their family: 95, 98 or 104. Kind 1
// here reads table 96.
const uint8_t* sim_age_curve_a(int row, int kind) {
    return familyRow(95, row, kind);
}

const uint8_t* sim_age_curve_b(int row, int kind) {
    return familyRow(98, row, kind);
}

const uint8_t* sim_growth_curve(int row, int kind) {
    return familyRow(104, row, kind);
}

const uint8_t* sim_table101() {
    return sim_master_table(101) + 4;
}

const uint8_t* sim_table107() {
    return sim_master_table(107) + 4;
}

// Only the own club and the versus sides have an emblem here. Any other club id, and a versus id
// without a block, gets the own club's.
const uint8_t* sim_club_emblem(int club_id) {
    sim_clamp_range(club_id, 0, kSimClubIds);
    if (sim_is_versus_club(club_id)) {
        if (const VersusSideImage* side = sideOfClub(club_id)) {
            return side->emblem;
        }
    }
    return sim_state().own.emblem;
}

namespace {

// Member slots of a line-up: -1 for none, else 0..22.
int clampSlots(int32_t* slots, int count) {
    // Every validator adds up what sim_clamp_field returns, so zero means that none of the checked
    // fields had to change.
    int changed = 0;
    for (int i = 0; i < count; ++i) {
        changed += sim_clamp_field(slots[i], -1, kSimSquadSlots);
    }
    return changed;
}

// Covers each field of a line-up that is later used as an index. The upper limits are exclusive: a
// position ends in 0..12 and a tactic setting in 0..4.
int lineupValidate(LineupSet& set) {
    int changed = clampSlots(set.starters, kSimStarters);
    changed += clampSlots(set.bench, kSimBenchEntries);
    for (int32_t* list : set.order_lists) {
        changed += clampSlots(list, kSimSquadSlots);
    }
    for (SetPieceRecord& r : set.set_pieces) {
        changed += clampSlots(r.list, kSimSquadSlots);
    }
    changed += sim_clamp_field(set.active_tactic, 0, kSimTactics);
    for (TacticRecord& t : set.tactics) {
        changed += sim_clamp_field(t.formation_id, 0, 8);
        for (FormationEntry& e : t.entries) {
            changed += sim_clamp_field(e.position, 0, 13);
            changed += sim_clamp_field(e.column, 0, 21);
            changed += sim_clamp_field(e.row, 0, 20);
        }
        for (uint8_t& v : t.settings) {
            changed += sim_clamp_field(v, 0, 5);
        }
        // The place map refers to starters, not to squad slots, so its limit is the number of
        // starters.
        for (int32_t& v : t.place_map) {
            changed += sim_clamp_field(v, 0, kSimStarters);
        }
    }
    return changed;
}

}  // namespace

// Clamps the squad's own fields first and then goes down into each member and both levels of
// line-up data. Player ids are left as they are; lookups bring them into range when they are read.
int sim_squad_validate(SquadRecord& squad) {
    int changed = sim_clamp_field(squad.club_id, 0, kSimClubIds);
    changed += sim_clamp_field(squad.club_level, 0, 32);
    changed += sim_clamp_field(squad.active_lineup, 0, 2);
    for (SquadMember& m : squad.members) {
        changed += sim_member_validate(m);
    }
    for (LineupSet& set : squad.lineups) {
        changed += lineupValidate(set);
    }
    return changed;
}

int sim_member_validate(SquadMember& m) {
    int changed = sim_clamp_field(m.position, 0, 13);
    changed += sim_clamp_field(m.natural_position, 0, 13);
    changed += sim_clamp_field(m.play_style_index, 0, 5);
    changed += sim_clamp_field(m.mood, 0, 5);
    return changed;
}

// The limits match the readers: club ids use the same bound as sim_club_record and town ids the
// 1351 rows of sim_town_master.
int sim_club_record_validate(ClubRecord& record) {
    int changed = sim_clamp_field(record.club_id, 0, kSimClubIds);
    changed += sim_clamp_field(record.town_id, 0, 1351);
    changed += sim_clamp_field(record.level, 0, 32);
    changed += sim_clamp_field(record.fame_level, 0, 16);
    return changed;
}
