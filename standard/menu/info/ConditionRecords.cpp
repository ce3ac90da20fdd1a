/*
 * Turns the own squad's conditions into list rows in two passes. CollectConditionRecords walks the
 * squad places, writes up to two records per player and groups them by position line;
 * BuildPleconRows then flattens each record into one row. The passes share a convention: a record
 * for the second condition has its member's target_kind zeroed, because the row builder looks at
 * the own condition first.
 */
#include "standard/menu/info/ConditionRecords.h"

#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int32_t kEntryBytes = 200;
constexpr int32_t kSecondAt = 96;

SecondCondition SecondOf(int32_t place) {
    SecondCondition c{};
    // Copied out by offset: place 2 is read from 2 * 200 + 96 = 496.
    std::memcpy(&c, sim_squad_condition_entries() + place * kEntryBytes + kSecondAt, sizeof c);
    return c;
}

}  // namespace

int32_t CollectConditionRecords(ConditionRecord out[kConditionRecords]) {
    // Records of an own condition never write their second part, so this clearing is what leaves
    // its kind at 0.
    std::memset(static_cast<void*>(out), 0, sizeof(ConditionRecord) * kConditionRecords);
    int32_t n = 0;
    const SquadRecord& squad = sim_state().own.squad;
    for (int32_t place = 0; place < kSimSquadSlots; ++place) {
        const SquadMember& m = squad.members[place];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        if (m.target_kind != 0) {
            std::memcpy(&out[n++].member, &m, sizeof m);
        }
        const SecondCondition second = SecondOf(place);
        if (second.kind != 0) {
            ConditionRecord& r = out[n++];
            std::memcpy(&r.member, &m, sizeof m);
            // Without this, a player with both conditions would have his own one listed twice, as
            // BuildPleconRows tests target_kind before the second kind.
            r.member.target_kind = 0;
            r.second = second;
        }
    }
    // Keepers, defenders, midfielders, attackers, each in squad order.
    ConditionRecord grouped[kConditionRecords];
    // Four scans in line order keep the squad order inside each line. A record whose line is
    // outside 0..3 is dropped, so g can end up below n.
    int32_t g = 0;
    for (int32_t line = 0; line < 4; ++line) {
        for (int32_t i = 0; i < n; ++i) {
            if (sim_position_line(out[i].member.position) == line) {
                grouped[g++] = out[i];
            }
        }
    }
    std::memset(static_cast<void*>(out), 0, sizeof(ConditionRecord) * kConditionRecords);
    std::memcpy(static_cast<void*>(out), grouped, sizeof(ConditionRecord) * g);
    return g;
}

void DecodeInjury(const SquadMember& m, int32_t* amount, int32_t* marker) {
    const int32_t b4 = m.target_value;
    const int32_t b5 = m.target_met;
    switch (m.target_kind) {
        case 1:
            *amount = 0;
            *marker = b5;
            break;
        case 2:
            *amount = b4;
            *marker = b5;
            break;
        case 3:
            *amount = b5;
            *marker = m.target_further == 2 ? 1 : 0;
            break;
        // The amount counts down from 24: b5 of 10 gives 14, unless b4 is nonzero, when the check
        // after the switch sets it to 0.
        case 4:
            *amount = 24 - b5;
            *marker = b4;
            break;
        default:
            *amount = 0;
            *marker = 0;
            break;
    }
    if ((m.target_kind == 3 || m.target_kind == 4) && *marker != 0) {
        *amount = 0;
    }
}

int32_t BuildPleconRows(const ConditionRecord* records, int32_t count,
                        PleconRow out[kConditionRecords]) {
    int32_t n = 0;
    for (int32_t i = 0; i < count && i < kConditionRecords; ++i) {
        const ConditionRecord& r = records[i];
        if (!sim_is_valid_player_id(r.member.player_id)) {
            continue;
        }
        PleconRow& row = out[n++];
        row = PleconRow{};
        row.player = r.member.player_id;
        row.line = sim_position_line(r.member.position);
        if (r.member.target_kind >= 1 && r.member.target_kind <= 4) {
            row.kind = r.member.target_kind;
            DecodeInjury(r.member, &row.amount, &row.marker);
        } else if (r.second.kind != 0) {
            row.kind = r.second.kind;
            row.second = 1;
            row.marker = r.second.marker;
            // A nonzero marker suppresses the amount, as it does for own kinds 3 and 4.
            row.amount = r.second.marker != 0 ? 0 : r.second.amount;
        }
    }
    return n;
}
