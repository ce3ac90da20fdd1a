/*
 * Holds the match music and effect levels, both 4 until set; setters keep only the low byte, so
 * 256 becomes 0.
 */
#include "standard/sim/sim_sound_levels.h"

namespace {

uint8_t gMatchMusicLevel = 4;
uint8_t gMatchEffectLevel = 4;

}  // namespace

int sim_match_music_level() {
    return gMatchMusicLevel;
}

int sim_match_effect_level() {
    return gMatchEffectLevel;
}

void sim_match_music_level_set(int level) {
    gMatchMusicLevel = static_cast<uint8_t>(level);
}

void sim_match_effect_level_set(int level) {
    gMatchEffectLevel = static_cast<uint8_t>(level);
}
