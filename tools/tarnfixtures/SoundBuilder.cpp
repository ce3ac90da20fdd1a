/*
 * Lays out sound containers as byte vectors, each opening with a 32-byte header whose size word
 * counts only what follows it. Sizes and offsets are patched in by position once the bytes they
 * describe exist.
 */
#include "tools/tarnfixtures/SoundBuilder.h"

#include <cstring>
#include <string>

#include "platform/audio/SoundBankBuilder.h"

namespace tarnfix {

namespace {

// Overwrites four bytes in place, so the vector must already reach at + 4.
void put32(SoundBytes& out, size_t at, uint32_t v) {
    std::memcpy(&out[at], &v, 4);
}

// A 32-byte chunk header {tag, body size, header size 32} and the body padded to 16 bytes.
void addChunk(SoundBytes& out, const char* tag, const SoundBytes& body) {
    const size_t at = out.size();
    // The stored size is the padded one: a 20-byte body is recorded as 32. An empty body leaves
    // just the header, with size 0.
    const size_t padded = (body.size() + 15) & ~size_t(15);
    out.resize(at + 32 + padded, 0);
    std::memcpy(&out[at], tag, 4);
    put32(out, at + 4, uint32_t(padded));
    put32(out, at + 8, 32);
    if (!body.empty())
        std::memcpy(&out[at + 32], body.data(), body.size());
}

SoundBytes header(const char* tag) {
    SoundBytes out(32, 0);
    std::memcpy(out.data(), tag, 4);
    put32(out, 8, 32);
    return out;
}

}  // namespace

SoundBytes seSheet(int programs) {
    host::SoundBankBuilder b;
    // Four ADPCM blocks of 28 samples hold a square wave of period 16; 112 samples are exactly
    // seven periods, so the loop joins without a break in the pattern.
    std::vector<int16_t> pcm(28 * 4);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t((i & 8) ? 6000 : -6000);
    const SoundBytes wave = host::encodeAdpcm(pcm, 0);
    // The wave is stored once and every program's tone points at this offset.
    const uint32_t offset = b.addWave(wave);
    for (int p = 0; p < programs; ++p) {
        host::SsToneRecord t{};
        t.keyLow = 0;
        t.keyHigh = 127;
        t.rootKey = 60;
        t.volume = 100;
        t.pan = 64;
        t.flags = host::kSsToneLoop;
        t.waveOffset = offset;
        t.waveSize = uint32_t(wave.size());
        t.adsr1 = 0x000F;
        t.adsr2 = 0x1FCA;
        b.addProgram(b.addTone(t), 1, 60);
    }
    SoundBytes out = header("SBNK");
    addChunk(out, "PHDC", b.header());
    addChunk(out, "PBDC", b.body());
    addChunk(out, "EOFC", {});
    put32(out, 4, uint32_t(out.size() - 32));
    return out;
}

SoundBytes musicPart(uint16_t parts, const SoundBytes& body) {
    SoundBytes out = header("MSTR");
    put32(out, 4, uint32_t(body.size()));
    put32(out, 28, uint32_t(parts) << 16);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

SoundBytes voicePack(const std::vector<VoicePackEntry>& entries) {
    SoundBytes body(8 + 16 * entries.size(), 0);
    put32(body, 4, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = 8 + 16 * i;
        put32(body, at, uint32_t(entries[i].request));
        put32(body, at + 4, uint32_t(entries[i].voice));
        // Taken before the data is appended, so it marks where this entry's data starts. With two
        // entries of 20 and 5 bytes the table ends at 40, giving offsets 40 and 72.
        put32(body, at + 12, uint32_t(body.size()));
        SoundBytes data = entries[i].data;
        data.resize((data.size() + 15) & ~size_t(15), 0);
        body.insert(body.end(), data.begin(), data.end());
    }
    SoundBytes out = header("MVPK");
    put32(out, 4, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace tarnfix
