// The voice core's calls driven by arbitrary bytes: each 12-byte command is an operation byte,
// a voice byte and arguments (envelope rates and curves, sustain level, PCM length and loop
// position, pause bits, pitch, key on/off), with a grain rendered after every command.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio/Audio.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

constexpr int kCommand = 12;
// Room for 100 commands, which bounds the grains rendered per input.
constexpr size_t kMaxInput = 1200;

// Packs one command: operation at byte 0, voice at 1, `a` at 2, `b` at 6 and `c` at 10. The fuzz
// entry reads the same offsets, so both must change together. memcpy is used since the arguments
// are not aligned.
std::vector<uint8_t> command(uint8_t op, uint8_t voice, uint32_t a, uint32_t b, uint16_t c) {
    std::vector<uint8_t> cmd(kCommand);
    cmd[0] = op;
    cmd[1] = voice;
    std::memcpy(&cmd[2], &a, 4);
    std::memcpy(&cmd[6], &b, 4);
    std::memcpy(&cmd[10], &c, 2);
    return cmd;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<uint8_t> seed;
    // Takes voice 1 through a whole note: wave, curves, rates, sustain level, pitch, key on,
    // pause, resume and key off. Pause names its voices by a bit mask in `a`, hence 1u << 1 there.
    for (const auto& c :
         {command(0, 1, 200, 100, 0), command(1, 1, 0xF, 2 | 3 << 4 | 5 << 12, 0),
          command(2, 1, 0xF, 1u << 20, 0x100), command(3, 1, 0x2000, 0, 0),
          command(4, 1, 0x1800, 0, 0), command(5, 1, 0, 0, 0), command(6, 0, 1u << 1, 1, 0),
          command(6, 0, 1u << 1, 0, 0), command(7, 1, 0, 0, 0)}) {
        seed.insert(seed.end(), c.begin(), c.end());
    }
    return {seed};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    // Init restores every voice (waves, envelopes, pause) to its defaults.
    if (sceSasInit(64, 8, 0, 44100) != 0) {
        return 0;
    }
    static int16_t pcm[4096];
    for (int i = 0; i < 4096; ++i) {
        // A rising ramp that wraps in 16 bits: sample 1426 is 32762, and the next one comes out
        // negative.
        pcm[i] = static_cast<int16_t>(i * 37 - 20000);
    }
    int16_t out[2 * 64];
    SceInt32 heights[SCE_SAS_VOICE_MAX];
    // An incomplete command at the end is ignored, so 25 bytes make two commands.
    for (size_t pos = 0; pos + kCommand <= size; pos += kCommand) {
        const uint8_t* c = data + pos;
        const int voice = c[1] % 10;  // a few out of range
        uint32_t a, b;
        uint16_t w;
        std::memcpy(&a, c + 2, 4);
        std::memcpy(&b, c + 6, 4);
        std::memcpy(&w, c + 10, 2);
        switch (c[0] % 8) {
            case 0:
                // Lengths run from 0 to 4999 and loop positions from -1 to 4998.
                sceSasSetVoicePCM(voice, pcm, static_cast<int>(a % 5000),
                                  static_cast<int>(b % 5000) - 1);
                break;
            case 1:
                // `a` gives five flag bits; each curve takes the low three bits of its own nibble
                // of `b`. The seed's 2 | 3 << 4 | 5 << 12 gives curves 2, 3, 0 and 5.
                sceSasSetADSRMode(voice, static_cast<int>(a & 0x1F), b & 7, (b >> 4) & 7,
                                  (b >> 8) & 7, (b >> 12) & 7);
                break;
            case 2:
                // The 10 argument bytes have to fill a flag and four rates, so some are reused:
                // the multiplication repeats `w` in both halves, turning 0x100 into 0x01000100.
                sceSasSetADSR(voice, static_cast<int>(a & 0x1F), b, b >> 3, w * 0x10001u, a);
                break;
            case 3:
                sceSasSetSL(voice, static_cast<int>(a & 0xFFFF));
                sceSasSetSimpleADSR(voice, w, b & 0xFFFF);
                break;
            case 4:
                sceSasSetPitch(voice, static_cast<int>(a & 0x7FFF));
                break;
            case 5:
                sceSasSetKeyOn(voice);
                break;
            case 6:
                // Gives 0, 1 or 2, so a value besides off and on is tried too.
                sceSasSetPause(a, static_cast<int>(b % 3));
                break;
            case 7:
                sceSasSetKeyOff(voice);
                break;
        }
        sceSasCore(out);
        sceSasGetAllEnvelopeHeights(heights);
        for (int v = 0; v < SCE_SAS_VOICE_MAX; ++v) {
            // The rule checked after each grain: every envelope height stays from 0 to
            // SCE_SAS_ENVELOPE_MAX, both included. The trap stops the process, which the fuzzer
            // records as a crash. Results of the calls above are ignored, as refusals are
            // expected.
            if (heights[v] < 0 || heights[v] > SCE_SAS_ENVELOPE_MAX) {
                __builtin_trap();
            }
        }
    }
    sceSasExit();
    return 0;
}
