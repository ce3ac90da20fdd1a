#pragma once
// The game's option record: twelve words the option screen edits (0-3 the control switches, 4-5
// the battle notices shown inverted, 6 a three-way value, 7 the typing speed of typed texts, 8
// the subtitle switch, 9-11 the music, effect and voice volumes 0..10) and spare words that
// stay 0. It starts at the defaults; a new game sequence and the option screen's reset set them
// again. The sound server takes the volumes through the sink it installs.
#include <cstddef>
#include <cstdint>

constexpr int32_t kBmGameOptionWords = 16;
constexpr int32_t kBmGameOptionUsedWords = 12;
constexpr int32_t kBmGameOptionRadar = 4;
constexpr int32_t kBmGameOptionNotice = 5;
constexpr int32_t kBmGameOptionTyping = 7;
constexpr int32_t kBmGameOptionSubtitles = 8;
constexpr int32_t kBmGameOptionMusic = 9;
constexpr int32_t kBmGameOptionEffects = 10;
constexpr int32_t kBmGameOptionVoice = 11;
constexpr int32_t kBmGameOptionVolumeMax = 10;
// The bytes that decide whether two records differ (the twelve used words).
constexpr size_t kBmGameOptionComparedBytes = 48;

struct BmGameOptions {
    int32_t words[kBmGameOptionWords];
};
static_assert(offsetof(BmGameOptions, words) == 0 &&
              sizeof(int32_t) * kBmGameOptionUsedWords == kBmGameOptionComparedBytes &&
              sizeof(BmGameOptions) == sizeof(int32_t) * kBmGameOptionWords);

BmGameOptions* BmGameOptionsGet();
// Word `index` (0 outside the block).
int32_t BmGameOptionsGetWord(int32_t index);
// The constant defaults (words 4, 5 = 1; 9-11 = 10; the rest 0).
const BmGameOptions& BmGameOptionsDefaults();
// The game's record back to the defaults (a new game sequence).
void BmGameOptionsReset();
// Whether two records differ in their compared bytes.
bool BmGameOptionsDiffer(const BmGameOptions& a, const BmGameOptions& b);

// Where the volumes go: (music, effects, voices) in 0..1 with the change bits (bit 0 music,
// bit 1 effects, bit 2 voices). The sound server installs it; null removes it.
using BmGameOptionsVolumeSink = void (*)(float music, float effects, float voices, uint32_t bits);
void BmGameOptionsSetVolumeSink(BmGameOptionsVolumeSink sink);
// Hands the volume words of `options` (word / 10, clamped to 0..10) to the sink for the
// bits given; nothing without a sink.
void BmGameOptionsApplyVolumes(const BmGameOptions& options, uint32_t bits = 0x7);
