#pragma once
// The game's voice and stream interface: voices by voice id (the voice archive or loaded voice
// packs), streams by stream id, forwarded to the sound server's channels (1 voices, 0 streams).
// With no server every call does nothing and answers 0 (-1 for GetVoiceIndex).
#include <cstdint>

struct BmStreamRow;
struct BmVoiceRow;

class BmVoice {
  public:
    static int32_t PlayVoice(int32_t id, int32_t priority, float volume, float fadeOut);
    static int32_t PlayPackVoice(int32_t pack, int32_t request, int32_t priority, float volume,
                                 float fadeOut);
    static void StopVoice(float fade);
    static int32_t IsVoicePlaying();
    static int32_t GetVoiceStatus();
    static int32_t GetVoiceIndex();
    static void SetVoicePan(float pan);
    static int32_t Exists(int32_t id);

    static int32_t LoadVoicePack(int32_t pack);
    static int32_t IsVoicePackLoaded(int32_t pack);
    static void ReleaseVoicePacks();

    static int32_t PlayStream(int32_t id, float volume, float fadeOut);
    static void StopStream(float fade);
    static int32_t IsStreamPlaying();
    static int32_t GetStreamStatus();

    // The table rows, or null.
    static const BmVoiceRow* FindVoice(int32_t id);
    static const BmStreamRow* FindStream(int32_t id);
};
