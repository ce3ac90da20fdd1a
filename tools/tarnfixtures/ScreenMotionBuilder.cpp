/*
 * Builds a screen motion as an "HSCM" chunk around one "SVSM" chunk, whose body is a single
 * growing byte buffer. Space is reserved at the buffer's end as each table or curve comes up, and
 * every pointer word written is also noted for the "POF0" child.
 */
#include "tools/tarnfixtures/ScreenMotionBuilder.h"

#include <algorithm>
#include <cstring>

namespace tarnfix {

namespace {

constexpr uint32_t kHeader = 32;

uint32_t bits(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

}  // namespace

Chunk hscm(float end, const std::vector<ChannelDesc>& channels) {
    Bytes b(24 + 16, 0);
    std::vector<uint32_t> pointers;
    auto pointer = [&](uint32_t at, uint32_t target) {
        putU32(b, at, kHeader + target);
        pointers.push_back(kHeader + at);
    };
    // Returns an offset rather than an address, since growing `b` may move its bytes. Sizes round
    // up to 4, so three 2-byte times take 8 bytes.
    auto reserve = [&](size_t bytes) {
        const auto at = uint32_t(b.size());
        b.resize(b.size() + ((bytes + 3) & ~size_t(3)), 0);
        return at;
    };
    putU32(b, 8, bits(end));
    pointer(20, 24);
    // Slot 0 is the top bit of the 64-bit mask, so slots must be 0 to 63. The low word is stored
    // first: slot 33 sets bit 30 of the word at 24.
    uint64_t mask = 0;
    for (const ChannelDesc& c : channels)
        mask |= uint64_t(1) << (63 - c.slot);
    putU32(b, 24, uint32_t(mask));
    putU32(b, 28, uint32_t(mask >> 32));
    const bool anyCurve =
        std::any_of(channels.begin(), channels.end(), [](const ChannelDesc& c) { return c.curve; });
    // Without curves the pointer at 32 stays zero and unlisted. Otherwise there is a word per
    // channel, zero for those without a curve.
    const uint32_t curves = anyCurve ? reserve(4 * channels.size()) : 0;
    const uint32_t bases = reserve(4 * channels.size());
    if (anyCurve)
        pointer(32, curves);
    pointer(36, bases);
    for (size_t i = 0; i < channels.size(); ++i) {
        const ChannelDesc& c = channels[i];
        putU32(b, bases + 4 * i, bits(c.base));
        if (!c.curve)
            continue;
        const CurveDesc& k = c.keys;
        const uint32_t curve = reserve(16);
        pointer(uint32_t(curves + 4 * i), curve);
        b[curve + 1] = uint8_t(k.kind);
        b[curve + 2] = uint8_t(k.fraction);
        const size_t count = k.kind == 1 ? k.values.size() : k.raw.size();
        // The key count comes from the times when given, otherwise from the values.
        putU32(b, curve + 4, uint32_t(k.times.empty() ? count : k.times.size()));
        if (!k.times.empty()) {
            const uint32_t times = reserve(2 * k.times.size());
            pointer(curve + 8, times);
            for (size_t t = 0; t < k.times.size(); ++t) {
                b[times + 2 * t] = uint8_t(k.times[t]);
                b[times + 2 * t + 1] = uint8_t(k.times[t] >> 8);
            }
        }
        const size_t width = k.kind == 2 ? 2 : k.kind == 3 ? 1 : 4;
        const uint32_t values = reserve(width * count);
        pointer(curve + 12, values);
        for (size_t v = 0; v < count; ++v) {
            const uint32_t word = k.kind == 1 ? bits(k.values[v]) : uint32_t(k.raw[v]);
            for (size_t byte = 0; byte < width; ++byte)
                b[values + width * v + byte] = uint8_t(word >> (8 * byte));
        }
    }
    // Pointers are noted out of order: with two keyed curves, the first curve's fields at 64 and
    // 68 come before the second channel's word at 44.
    std::sort(pointers.begin(), pointers.end());
    Chunk svsm;
    svsm.tag = "SVSM";
    svsm.own = b;
    svsm.children = {pof0Chunk(pointers)};
    Chunk c;
    c.tag = "HSCM";
    c.children = {svsm};
    return c;
}

}  // namespace tarnfix
