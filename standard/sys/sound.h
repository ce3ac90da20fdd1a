#pragma once
// The sound system: sound effects (programs of 13 sound-effect banks) and music (100 pieces,
// each a sequence with its own bank), rendered by the sequence player on "sound thread" into
// a wave output port. Banks and pieces are members of the archives 300 (music) and 301 (sound
// effects), loaded through the file manager into six fixed buffers of one block on the
// "SOUND" heap, bound once loaded; a music request fades the old piece out and releases it
// before the new one loads. All functions run on the main thread.
// Module of the system services; it uses the file layer, the heaps, the season's volume
// levels, platform/audio, platform/kernel and platform/module.
#include <cstdint>

class FileBase;

void sound_init();
void sound_term();
void sound_update();
void sound_reset();

int sound_bank_slot(int bank);
int sound_bgm_slot(int id);
// Volume 0..127 of a level: (L * 127 - 127) / 6 clamped; level 0 gives 63.
int sound_level_volume(int level);

void sound_load_bank(int bank);
int sound_bank_loaded(int bank);
void sound_bind_bank(int bank);
void sound_unload_bank(int bank);
void sound_unload_banks();
int sound_select_bank(int bank);
int sound_selected_bank_ready();

int sound_play_se(int bank, int program);
int sound_play_match_se(int bank, int program);
int sound_play_match_se_music_level(int bank, int program);
int sound_voice_ended(int voice);
void sound_stop_voice(int voice);
void sound_stop_all_voices();
void sound_set_voice_volume(int voice, int volume);

void sound_play_bgm(int id, int hold, int slotOverride, int playOnce);
void sound_play_match_bgm(int id, int hold, int slotOverride);
void sound_request_bgm(int id, int hold, int slotOverride, int mode, int playOnce);
void sound_hold_bgm(int id, int flag);
void sound_load_bgm(int id);
int sound_bgm_loaded(int id);
// True when the id is 0..99 and that music is loaded.
int sound_is_bgm_ready(int id);
void sound_bind_bgm(int id);
int sound_bgm_bound(int id);
void sound_start_bgm(int id, int playOnce);
void sound_restart_bgm(int id, int playOnce);
void sound_start_match_bgm(int id);
void sound_set_bgm_volume(int id, int volume);
void sound_fade_bgm(int id);
int sound_bgm_finished(int id);
int sound_bgm_idle(int id);
int sound_find_playing_bgm();
void sound_silence_bgm(int id);
void sound_stop_all_bgm();
void sound_release_bgm(int id);
void sound_release_all_bgm();

// What the frame and the tests read of the state.
struct SoundStatus {
    int32_t currentId;
    int32_t currentStarted;
    int32_t currentSlotOverride;
    int32_t currentHold;
    int32_t pendingId;
    int32_t outputPort;
    int32_t selectedBank;
    int32_t threadRunning;
};
SoundStatus sound_status();
// The sound data id bound in a bank slot (-1 none), the file object of a slot, the sequence id
// and fade level of a music slot (tests).
int sound_bank_slot_data(int slot);
int sound_bank_slot_bank(int slot);
FileBase* sound_bank_slot_file(int slot);
int sound_music_slot_sequence(int slot);
int sound_music_slot_fade(int slot);
int sound_music_slot_id(int slot);
// Grains the sound thread has rendered and how many of them held a sample other than 0.
uint32_t sound_rendered_grains();
uint32_t sound_audible_grains();
