// Standard MIDI files of arbitrary bytes, bound with their size and played for a few grains.
#include <cstdint>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundBankBuilder.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

constexpr size_t kMaxInput = 0x10000;

// Builds a format 1 file of two identical tracks, so one event list also exercises the handling of
// parallel tracks. `division` is in ticks per quarter note and, like the other numbers in such a
// file, is stored high byte first.
std::vector<uint8_t> track(const std::vector<uint8_t>& events, uint16_t division) {
    std::vector<uint8_t> f = {'M',
                              'T',
                              'h',
                              'd',
                              0,
                              0,
                              0,
                              6,
                              0,
                              1,
                              0,
                              2,
                              static_cast<uint8_t>(division >> 8),
                              static_cast<uint8_t>(division)};
    for (int t = 0; t < 2; ++t) {
        // The 4 extra bytes are the end-of-track event appended below (delta 0, then FF 2F 00).
        // The chunk length has to cover them: the first seed's 34 event bytes give 38.
        const uint32_t n = static_cast<uint32_t>(events.size()) + 4;
        f.insert(f.end(),
                 {'M', 'T', 'r', 'k', static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                  static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
        f.insert(f.end(), events.begin(), events.end());
        f.insert(f.end(), {0x00, 0xFF, 0x2F, 0x00});
    }
    return f;
}

// Binds one program whose only tone loops and spans keys 0 to 127, so a note on that program finds
// a tone whatever its key.
int bindBank() {
    host::SoundBankBuilder b;
    std::vector<int16_t> pcm(56, 8000);
    host::SsToneRecord t{};
    t.keyHigh = 127;
    t.rootKey = 60;
    t.volume = 127;
    t.pan = 64;
    t.flags = host::kSsToneLoop;
    t.adsr1 = 0x000F;
    t.adsr2 = 0x1FC0 | 4;
    const auto wave = host::encodeAdpcm(pcm, 0);
    t.waveOffset = b.addWave(wave);
    t.waveSize = static_cast<uint32_t>(wave.size());
    b.addProgram(b.addTone(t), 1);
    // Static because the bank stays bound for the whole process, long after this call has
    // returned.
    static const auto header = b.header();
    static const auto body = b.body();
    return sceSsBindSoundData(nullptr, header.data(), body.data(), SceSize(header.size()),
                              SceSize(body.size()));
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    // After the note-on, `0x10, 0x40, 0x60` has no status byte of its own: it is a second note-on
    // by running status, 16 ticks later. Tempo 0x010000 is 65536 us per quarter note, so at 24
    // ticks a quarter a tick lasts about 2.7 ms.
    return {track({0x00, 0xFF, 0x51, 0x03, 0x01, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0xB0,
                   0x07, 0x64, 0x00, 0x90, 0x3C, 0x7F, 0x10, 0x40, 0x60, 0x10, 0xE0, 0x00,
                   0x50, 0x10, 0x80, 0x3C, 0x00, 0x00, 0xF0, 0x02, 0x01, 0xF7},
                  24),
            // A marked loop section of two ticks, repeated within the first grains.
            track({0x00, 0xFF, 0x51, 0x03, 0x01, 0x00, 0x00, 0x01, 0xFF, 0x06, 0x09, 'l',  'o',
                   'o',  'p',  'S',  't',  'a',  'r',  't',  0x00, 0x90, 0x3C, 0x7F, 0x01, 0x80,
                   0x3C, 0x00, 0x01, 0xFF, 0x06, 0x07, 'l',  'o',  'o',  'p',  'E',  'n',  'd'},
                  24)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Done once and shared by later inputs. The bank must come back as handle 0, because the bind
    // below names bank 0 outright.
    static bool ready = [] {
        sceSsInit(32, 256);
        return bindBank() == 0;
    }();
    if (!ready || size > kMaxInput || size == 0) {
        return 0;
    }
    // A host copy of exactly the input: a read past its end is caught by the sanitizer.
    const std::vector<uint8_t> file(data, data + size);
    const int seq = sceSsSMFBind(nullptr, file.data(), 0, static_cast<SceSize>(size));
    if (seq < 0) {
        return 0;
    }
    sceSsSMFPlay(seq, 127, 64, 0, 0, SCE_SS_LOOP_ENDLESS);
    // One stereo grain of the 256 frames asked for in sceSsInit.
    int16_t out[512];
    for (int g = 0; g < 3; ++g) {
        sceSsSynthesis(out);
    }
    // The library lives on between inputs, so each run undoes its binding and silences its notes;
    // otherwise they would carry over into the next input.
    sceSsSMFUnbind(seq);
    sceSsStopAllVoices();
    return 0;
}
