/*
 * Wraps ready-made ATRAC3plus frames in a RIFF file and can make a silent frame to put in one. The
 * chunk bodies are built separately and appended in the order format, fact, optional loop, data.
 * The RIFF size is filled in last, once the total is known.
 */
#include <cstring>

#include "tools/kitbuilders/KitBuilders.h"

namespace kitbuild {

namespace {

void le(Bytes& b, uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

void chunk(Bytes& out, const char* tag, const Bytes& body) {
    out.insert(out.end(), tag, tag + 4);
    le(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    // RIFF chunks start on even offsets. The pad byte is not counted in the chunk's own size
    // field.
    if (body.size() & 1)
        out.push_back(0);
}

}  // namespace

Bytes buildAt3(int channels, uint32_t rate, uint16_t blockAlign, const Bytes& frames,
               uint32_t totalSamples, uint32_t skipSamples, uint32_t loopStart, uint32_t loopEnd) {
    Bytes fmt;
    le(fmt, 0xFFFE, 2);
    le(fmt, uint32_t(channels), 2);
    le(fmt, rate, 4);
    // Average bytes per second, as a frame holds 2048 samples: 44100 * 744 / 2048 gives 16020. The
    // product is widened to 64 bits before the division.
    le(fmt, uint64_t(rate) * blockAlign / 2048, 4);
    le(fmt, blockAlign, 2);
    le(fmt, 0, 2);   // bits per sample
    le(fmt, 34, 2);  // extension size
    le(fmt, 2048, 2);
    le(fmt, channels == 1 ? 0x4 : 0x3, 4);  // speaker mask
    static const uint8_t kGuid[16] = {0xBF, 0xAA, 0x23, 0xE9, 0x58, 0xCB, 0x71, 0x44,
                                      0xA1, 0x19, 0xFF, 0xFA, 0x01, 0xE4, 0xCE, 0x62};
    fmt.insert(fmt.end(), kGuid, kGuid + 16);
    // Completes the 34 extension bytes announced above: 2 + 4 + 16 + 12.
    fmt.resize(fmt.size() + 12, 0);  // codec-specific words
    Bytes fact;
    le(fact, totalSamples, 4);
    le(fact, skipSamples, 4);
    Bytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    chunk(out, "fmt ", fmt);
    chunk(out, "fact", fact);
    if (loopEnd > loopStart) {
        Bytes smpl(36, 0);
        smpl[28] = 1;    // one loop record
        le(smpl, 0, 4);  // cue id
        le(smpl, 0, 4);  // type
        le(smpl, loopStart, 4);
        le(smpl, loopEnd, 4);
        le(smpl, 0, 4);
        le(smpl, 0, 4);
        chunk(out, "smpl", smpl);
    }
    chunk(out, "data", frames);
    const uint32_t riff = uint32_t(out.size() - 8);
    std::memcpy(out.data() + 4, &riff, 4);
    return out;
}

Bytes silentAt3Frame(int channels, uint16_t frameBytes) {
    // A zero start bit, the unit type (0 mono, 1 stereo) and the unit's zero fields: 14 bits
    // for a mono unit, 23 for a stereo one.
    const size_t bits = 3 + (channels == 1 ? 14 : 23);
    Bytes f(frameBytes, 0xFF);
    // Clears the leading bits of a frame of ones, except bit 2, which stays set for stereo as the
    // low bit of the unit type. Mono frames begin 00 00 7F, stereo ones 20 00 00 3F. The second
    // bound protects frames shorter than these fields.
    for (size_t i = 0; i < bits && i / 8 < f.size(); ++i)
        if (!(i == 2 && channels != 1))
            f[i / 8] &= uint8_t(~(0x80 >> (i % 8)));
    return f;
}

}  // namespace kitbuild
