#pragma once
// The sound requests of the match logic's crowd: voices of the effect banks and the music
// sequences of the chants. By default they go to the game's sound system (standard/sys); a
// test installs its own sink to hear them.
#include <cstdint>

struct PkbSoundHooks {
    // Starts a sound of an effect bank at the music or the effect volume option; the voice
    // (0-31), or -1 when none could be started.
    int32_t (*startEffectAtMusicVolume)(int32_t bank, int32_t sound) = nullptr;
    int32_t (*startEffectAtEffectVolume)(int32_t bank, int32_t sound) = nullptr;
    void (*stopVoice)(int32_t voice) = nullptr;
    void (*setVoiceVolume)(int32_t voice, int32_t volume) = nullptr;
    // A music id: started at the music volume option, given a volume 0-127, told to end after
    // its current pass, resumed at the music volume option, stopped.
    void (*playBgm)(int32_t id) = nullptr;
    void (*setBgmVolume)(int32_t id, int32_t volume) = nullptr;
    void (*endBgm)(int32_t id) = nullptr;
    void (*resumeBgm)(int32_t id) = nullptr;
    void (*stopBgm)(int32_t id) = nullptr;
    // Stops every music id; stops them and clears the sequence player's state.
    void (*stopAllBgm)() = nullptr;
    void (*resetSequences)() = nullptr;
};

// The sink in use (the game's sound system unless one was installed).
const PkbSoundHooks& PkbSound();
// Installs a sink; null goes back to the game's sound system.
void PkbSetSoundHooks(const PkbSoundHooks* hooks);
