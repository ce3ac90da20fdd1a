#include "standard/sim/sim_game_flags.h"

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
