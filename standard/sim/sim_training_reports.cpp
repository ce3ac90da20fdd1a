#include "standard/sim/sim_training_reports.h"

#include <cstring>

#include "standard/sim/sim_event.h"
#include "standard/sim/sim_state.h"

namespace {

AwakeningEntry gAwakening[kSimAwakeningEntries] = {};
SpecialTrainingEntry gTraining[kSimSpecialTrainingEntries] = {};

}  // namespace

AwakeningEntry* sim_awakening_list() {
    return gAwakening;
}

SpecialTrainingEntry* sim_special_training_list() {
    return gTraining;
}

void sim_special_reports_clear() {
    std::memset(gAwakening, 0, sizeof gAwakening);
    std::memset(gTraining, 0, sizeof gTraining);
}

bool sim_member_flag_test_by_player(int player_id, int bit) {
    if (player_id == 0) {
        return false;
    }
    for (const SquadMember& m : sim_state().own.squad.members) {
        if (m.player_id == player_id) {
            return sim_member_event_bit_of_player(player_id, bit) != 0;
        }
    }
    return false;
}

bool sim_member_styles_full(const SquadMember& member) {
    for (const int32_t s : member.play_styles) {
        if (s == 0) {
            return false;
        }
    }
    return true;
}

bool sim_member_has_style(const SquadMember& member, int style) {
    for (const int32_t s : member.play_styles) {
        if (style != 0 && s == style) {
            return true;
        }
    }
    return false;
}

bool sim_member_add_style(SquadMember& member, int style) {
    if (style < 0 || style >= kSimPlayStyles || sim_member_has_style(member, style)) {
        return false;
    }
    for (int32_t& s : member.play_styles) {
        if (s == 0) {
            s = style;
            return true;
        }
    }
    return false;
}

int sim_member_remove_style_slot(SquadMember& member, int slot) {
    if (slot < 0 || slot >= 5 || member.play_styles[slot] == 0) {
        return 0;
    }
    for (int i = slot; i < 4; ++i) {
        member.play_styles[i] = member.play_styles[i + 1];
    }
    member.play_styles[4] = 0;
    if (member.play_style_index > slot) {
        --member.play_style_index;
    }
    return 1;
}
