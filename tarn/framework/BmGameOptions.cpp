/*
 * Holds the live option record beside its constant defaults and passes volumes to an installed
 * sink. Changing or resetting the record does not reach the sink by itself;
 * BmGameOptionsApplyVolumes has to follow.
 */
#include "tarn/framework/BmGameOptions.h"

#include <cstring>

namespace {

constexpr BmGameOptions kDefaults = {{0, 0, 0, 0, 1, 1, 0, 0, 0, 10, 10, 10}};
BmGameOptions g_options = kDefaults;
BmGameOptionsVolumeSink g_sink = nullptr;

float volumeOf(int32_t word) {
    // Clamped before scaling: 7 gives 0.7, 12 gives 1.0 and -3 gives 0.
    const int32_t v = word < 0 ? 0 : word > kBmGameOptionVolumeMax ? kBmGameOptionVolumeMax : word;
    return float(v) / float(kBmGameOptionVolumeMax);
}

}  // namespace

BmGameOptions* BmGameOptionsGet() {
    return &g_options;
}

int32_t BmGameOptionsGetWord(int32_t index) {
    return index >= 0 && index < kBmGameOptionWords ? g_options.words[index] : 0;
}

const BmGameOptions& BmGameOptionsDefaults() {
    return kDefaults;
}

void BmGameOptionsReset() {
    g_options = kDefaults;
}

bool BmGameOptionsDiffer(const BmGameOptions& a, const BmGameOptions& b) {
    return std::memcmp(&a, &b, kBmGameOptionComparedBytes) != 0;
}

void BmGameOptionsSetVolumeSink(BmGameOptionsVolumeSink sink) {
    g_sink = sink;
}

void BmGameOptionsApplyVolumes(const BmGameOptions& options, uint32_t bits) {
    // All three volumes go along even when one bit is set, so the sink needs the bits to tell
    // which changed.
    if (g_sink && (bits & 0x7u))
        g_sink(volumeOf(options.words[kBmGameOptionMusic]),
               volumeOf(options.words[kBmGameOptionEffects]),
               volumeOf(options.words[kBmGameOptionVoice]), bits & 0x7u);
}
