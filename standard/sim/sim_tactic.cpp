#include "standard/sim/sim_tactic.h"

#include <cstring>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_solver.h"

namespace {

bool settingHolds(int code, int s) {
    switch (code) {
        case 1:
        case 6:
            return s == 0;
        case 2:
            return s == 1;
        case 3:
            return s == 2;
        case 4:
            return s == 3;
        case 5:
            return s == 4;
        case 7:
            return s < 2;
        case 8:
            return s < 3;
        case 9:
            return s < 4;
        case 10:
            return s < 5;
        case 12:
            return s != 0;
        case 13:
            return s > 1;
        case 14:
            return s > 2;
        case 15:
            return s > 3;
        default:
            return true;
    }
}

bool styleMatches(int have, int want) {
    if (have == 0) {
        return false;
    }
    if (have == want) {
        return true;
    }
    const uint8_t* h = sim_play_style_master(have);
    const uint8_t* w = sim_play_style_master(want);
    return LeI32(h, 0) == LeI32(w, 0) && LeI32(h, 4) >= LeI32(w, 4);
}

bool rowQualifies(const SquadRecord& squad, const TacticRecord& t, const uint8_t* row) {
    for (int i = 0; i < 6; ++i) {
        if (!settingHolds(LeI32(row, 184 + 4 * i), t.settings[i])) {
            return false;
        }
    }
    for (int i = 0; i < 4; ++i) {
        const int p = LeI32(row, 164 + 4 * i);
        if (p != 55 && sim_starter_param_mean(squad, p) < row[180]) {
            return false;
        }
    }
    const int tier = LeI32(row, 0);
    const int templ = LeI32(row, 4);
    if (templ != 36 && tier != 2) {
        FormationEntry entries[kSimStarters];
        sim_template_entries(entries, nullptr, templ, 11);
        for (int e = 0; e < kSimStarters; ++e) {
            if (entries[e].position != t.entries[e].position) {
                return false;
            }
        }
    }
    const LineupSet& set = sim_active_lineup(squad);
    bool used[kSimStarters] = {};
    for (int j = 0; j < kSimPositions; ++j) {
        for (int q = 0; q < 3; ++q) {
            const int want = LeI32(row, 8 + 12 * j + 4 * q);
            if (want == 0) {
                continue;
            }
            bool found = false;
            for (int k = 0; k < kSimStarters && !found; ++k) {
                if (used[k] || !sim_member_can_play(squad, set.starters[k]) ||
                    sim_starter_position_code(squad, k) != j) {
                    continue;
                }
                const SquadMember& m = squad.members[set.starters[k]];
                const int have = m.play_styles[sim_clamped_index(m.play_style_index, 5)];
                if (styleMatches(have, want)) {
                    used[k] = true;
                    found = true;
                }
            }
            if (!found) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int sim_starter_param_mean(const SquadRecord& squad, int param) {
    const int p = sim_clamped_index(param, 55);
    const LineupSet& set = sim_active_lineup(squad);
    int sum = 0;
    int n = 0;
    for (int k = 0; k < kSimStarters; ++k) {
        if (!sim_lineup_starter_empty(squad, k)) {
            sum += squad.members[set.starters[k]].params[p];
            ++n;
        }
    }
    return n > 0 ? sum / n : 0;
}

int sim_tactic_combination(const SquadRecord& squad) {
    const TacticRecord& t = sim_active_tactic(squad);
    int best = 0;
    int result = 1;
    for (int i = 1; i <= 41; ++i) {
        const uint8_t* row = sim_table84_row(i);
        const int tier = LeI32(row, 0);
        if (tier < best) {
            continue;
        }
        if (rowQualifies(squad, t, row)) {
            result = i;
            best = tier;
        }
    }
    return result;
}
