#pragma once
// Builders of tarn_psp sound data for tests and the sample disc: effect sheets (a sound bank
// block with one looping tone program per cue), music parts (a chunk carrying the part count)
// and voice packs (a chunk with an entry table of request id, voice id and data offset).
// Tool module; it may use platform/audio's bank writer and the C++ standard library.
#include <cstdint>
#include <vector>

namespace tarnfix {

using SoundBytes = std::vector<uint8_t>;

// A bank block: 32-byte header, then "PHDC" (programs 0 .. programs - 1, each a tone over
// every key), "PBDC" (one looping wave) and "EOFC" chunks, each a 32-byte header and its body.
SoundBytes seSheet(int programs);

// A music part: a 32-byte header whose word 7 carries `parts` in its high 16 bits, then `body`.
SoundBytes musicPart(uint16_t parts, const SoundBytes& body);

struct VoicePackEntry {
    int32_t request;
    int32_t voice;
    SoundBytes data;
};
// A voice pack: a 32-byte header, then the body {word 0, entry count, entries of 16 bytes
// {request, voice, 0, data offset from the body start}, the data of each entry}.
SoundBytes voicePack(const std::vector<VoicePackEntry>& entries);

}  // namespace tarnfix
