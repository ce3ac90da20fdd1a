#include "standard/sim/sim_game_flags.h"

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"

bool sim_game_flag_test(int flag) {
    const int32_t* words = sim_state().own.game_flags;
    if (flag < 0 || flag >= 32 * 6) {
        return false;
    }
    return (static_cast<uint32_t>(words[flag >> 5]) >> (flag & 31) & 1u) != 0;
}

void sim_game_flag_set(int flag) {
    if (flag < 0 || flag >= 32 * 6) {
        return;
    }
    int32_t& word = sim_state().own.game_flags[flag >> 5];
    word = static_cast<int32_t>(static_cast<uint32_t>(word) | 1u << (flag & 31));
}

bool sim_flag_word_test(int mask) {
    return (static_cast<uint32_t>(sim_state().own.step_notice) & static_cast<uint32_t>(mask)) != 0;
}

bool sim_ending_qualifies(int club, int competition) {
    const bool division =
        (sim_is_default_div1_club(club) && competition == 12) ||
        ((sim_is_default_div2_club(club) || sim_is_own_club(club)) && competition == 11);
    return division && sim_game_flag_test(19) && sim_game_flag_test(20) && !sim_game_flag_test(21);
}
