// Sound bank parsing and playback on arbitrary bytes: input = 4-byte header length, program
// header, wave body.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundBankBuilder.h"
#include "platform/audio/VoiceCore.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

// Builds one valid input: a bank with a looping tone in its first program and a one-shot tone in
// its second, laid out as the fuzz entry reads it.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    host::SoundBankBuilder b;
    std::vector<int16_t> pcm(100);
    for (size_t i = 0; i < pcm.size(); ++i) {
        // A sawtooth from -10000: sample 28 is 9600, then sample 29 wraps to -9700. The
        // subtraction is done in size_t, and the cast brings the values below zero back.
        pcm[i] = static_cast<int16_t>((i * 700) % 20000 - 10000);
    }
    host::SsToneRecord t{};
    t.keyHigh = 127;
    t.rootKey = 60;
    t.volume = 127;
    t.pan = 64;
    t.flags = host::kSsToneLoop;
    t.adsr1 = 0x000F;
    t.adsr2 = 0x1FC0;
    const auto loop = host::encodeAdpcm(pcm, 1);
    t.waveOffset = b.addWave(loop);
    t.waveSize = static_cast<uint32_t>(loop.size());
    b.addProgram(b.addTone(t), 1);
    const auto shot = host::encodeAdpcm(pcm);
    t.waveOffset = b.addWave(shot);
    t.waveSize = static_cast<uint32_t>(shot.size());
    t.flags = 0;
    b.addProgram(b.addTone(t), 1);
    const auto header = b.header();
    std::vector<uint8_t> seed(4);
    const uint32_t n = static_cast<uint32_t>(header.size());
    std::memcpy(seed.data(), &n, 4);
    seed.insert(seed.end(), header.begin(), header.end());
    seed.insert(seed.end(), b.body().begin(), b.body().end());
    return {seed};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Four bytes are enough to go on: they give an empty header and an empty body.
    if (size < 4) {
        return 0;
    }
    uint32_t headerLen;
    std::memcpy(&headerLen, data, 4);
    const size_t rest = size - 4;
    // Cut to what is there, so that header and body together always cover the input exactly. With
    // 10 input bytes and a stated length of 100, the header gets 6 bytes and the body none.
    headerLen = static_cast<uint32_t>(std::min<size_t>(headerLen, rest));
    host::SoundBank bank;
    if (bank.load(data + 4, headerLen, data + 4 + headerLen, rest - headerLen) !=
        host::SoundBank::Result::Ok) {
        return 0;
    }
    host::VoiceCore core;
    int voice = 0;
    for (int p = 0; p < bank.programCount() && voice < 4; ++p) {
        const host::SsToneRecord* t = bank.findTone(p, 60);
        // A program with no tone for key 60 uses up no voice, so the limit of four counts keyed
        // voices and not programs.
        if (!t) {
            continue;
        }
        core.setWave(voice, bank.wave(*t), static_cast<int>(t->waveSize), t->flags & 1);
        core.setAdsr(voice, t->adsr1, t->adsr2);
        core.setPitch(voice, 0x3000);
        core.keyOn(voice++);
    }
    // Left and right for 512 frames, starting from silence.
    std::vector<int32_t> out(2 * 512, 0);
    core.render(out.data(), 512);
    return 0;
}
