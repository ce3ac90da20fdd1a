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

// What the rows ask of one squad, each worked out once for all 41 rows: the starters' parameter
// means, the templates' formation entries and each starter's eligibility and position code.
class SquadFacts {
  public:
    explicit SquadFacts(const SquadRecord& squad) : squad_(squad) {}

    const SquadRecord& squad() const { return squad_; }

    int paramMean(int param) {
        const int p = sim_clamped_index(param, 55);
        if (!meanKnown_[p]) {
            means_[p] = sim_starter_param_mean(squad_, p);
            meanKnown_[p] = true;
        }
        return means_[p];
    }

    const FormationEntry* templateEntries(int templ) {
        for (int i = 0; i < templates_; ++i) {
            if (templateIds_[i] == templ) {
                return entries_[i];
            }
        }
        if (templates_ == kRows) {
            sim_template_entries(scratch_, nullptr, templ, 11);
            return scratch_;
        }
        templateIds_[templates_] = templ;
        sim_template_entries(entries_[templates_], nullptr, templ, 11);
        return entries_[templates_++];
    }

    // Whether starter k can play, and his place's position code.
    bool starterCanPlay(int k) {
        starters();
        return canPlay_[k];
    }
    int starterCode(int k) {
        starters();
        return codes_[k];
    }

  private:
    static constexpr int kRows = 41;
    void starters() {
        if (startersKnown_) {
            return;
        }
        const LineupSet& set = sim_active_lineup(squad_);
        for (int k = 0; k < kSimStarters; ++k) {
            canPlay_[k] = sim_member_can_play(squad_, set.starters[k]);
            codes_[k] = sim_starter_position_code(squad_, k);
        }
        startersKnown_ = true;
    }

    const SquadRecord& squad_;
    int means_[55] = {};
    bool meanKnown_[55] = {};
    int templateIds_[kRows] = {};
    FormationEntry entries_[kRows][kSimStarters] = {};
    FormationEntry scratch_[kSimStarters] = {};
    int templates_ = 0;
    bool canPlay_[kSimStarters] = {};
    int codes_[kSimStarters] = {};
    bool startersKnown_ = false;
};

bool rowQualifies(SquadFacts& facts, const TacticRecord& t, const uint8_t* row) {
    for (int i = 0; i < 6; ++i) {
        if (!settingHolds(LeI32(row, 184 + 4 * i), t.settings[i])) {
            return false;
        }
    }
    for (int i = 0; i < 4; ++i) {
        const int p = LeI32(row, 164 + 4 * i);
        if (p != 55 && facts.paramMean(p) < row[180]) {
            return false;
        }
    }
    const int tier = LeI32(row, 0);
    const int templ = LeI32(row, 4);
    if (templ != 36 && tier != 2) {
        const FormationEntry* entries = facts.templateEntries(templ);
        for (int e = 0; e < kSimStarters; ++e) {
            if (entries[e].position != t.entries[e].position) {
                return false;
            }
        }
    }
    const SquadRecord& squad = facts.squad();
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
                if (used[k] || !facts.starterCanPlay(k) || facts.starterCode(k) != j) {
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
    SquadFacts facts(squad);
    int best = 0;
    int result = 1;
    for (int i = 1; i <= 41; ++i) {
        const uint8_t* row = sim_table84_row(i);
        const int tier = LeI32(row, 0);
        if (tier < best) {
            continue;
        }
        if (rowQualifies(facts, t, row)) {
            result = i;
            best = tier;
        }
    }
    return result;
}
