#pragma once
// The game's voice and voice-stream interface as the script commands call it. Until the voice
// layer exists this keeps the state of stream channels 0 and 1 and records every call on the
// BmSound call record.
#include <cstdint>

struct BmStreamRow;

class BmVoice {
  public:
    static constexpr int kStreamCount = 1000;  // stream ids 0 .. 999

    static void PlayStream(int32_t id, float volume, int32_t fade);
    static void StopStream(int32_t fade);
    static int32_t CheckPlayStream();
    // -1 error, 0 idle, 1 being set up or playing, 2 and 3 later kit states.
    static int32_t GetStreamState();
    static void StopVoice(int32_t fade);

    // The stream row, or null.
    static const BmStreamRow* FindStream(int32_t id);

    // ---- Control of the stand-in ----
    static void Reset();
    // Sets the state of stream channel 0 (as the audio kit would report it).
    static void SetStreamState(int32_t state);
};
