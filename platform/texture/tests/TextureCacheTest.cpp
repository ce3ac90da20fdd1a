#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/texture/TextureSampler.h"
#include "platform/texture/tests/TextureTestUtil.h"

namespace {

using host::PixelFormat;
using host::Rgba;
using host::TextureFilter;
using host::TextureFormat;
using host::TextureLevelMode;
using host::TextureWrap;
using namespace texture_test;

// Pseudo-random bytes for texels and CLUTs.
void fillNoise(uint8_t* p, size_t n, uint32_t seed) {
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        p[i] = uint8_t(seed >> 24);
    }
}

// The prepared, cached path gives exactly what sampling guest memory directly gives, for every
// format, swizzled or not, over three mip levels, every filter and wrap mode.
TEST(TextureCache, PreparedSamplingMatchesDirectSampling) {
    alignas(4) uint8_t clut[1024];
    fillNoise(clut, sizeof clut, 7);
    const TextureFilter filters[] = {
        TextureFilter::Nearest,           TextureFilter::Linear,
        TextureFilter::NearestMipNearest, TextureFilter::LinearMipNearest,
        TextureFilter::NearestMipLinear,  TextureFilter::LinearMipLinear};
    host::TextureCache cache;
    for (int f = 0; f <= int(TextureFormat::Dxt5); ++f) {
        for (bool swizzled : {false, true}) {
            host::TextureState s;
            s.format = TextureFormat(f);
            s.swizzled = swizzled;
            s.maxLevel = 2;
            s.clutCache = clut;
            s.clutFormat = PixelFormat(f % 4);
            s.clutShift = f == int(TextureFormat::Clut16) ? 4 : 0;
            uint32_t addr = kTexBase;
            for (int level = 0; level < 3; ++level) {
                const uint32_t size = 32u >> level;
                s.levels[level] = {addr, size, size, size};
                fillNoise(static_cast<uint8_t*>(guest::toHost(addr)), 0x1000,
                          uint32_t(f * 31 + level));
                addr += 0x1000;
            }
            for (int k = 0; k < 12; ++k) {
                const TextureFilter filter = filters[k % 6];
                s.minFilter = filter;
                s.magFilter = TextureFilter((int(filter) & 1) ^ (k / 6));
                for (TextureWrap wrap : {TextureWrap::Repeat, TextureWrap::Clamp}) {
                    s.wrapU = wrap;
                    s.wrapV = wrap == TextureWrap::Repeat ? TextureWrap::Clamp : wrap;
                    host::PreparedTexture p;
                    p.prepare(s, cache);
                    int mismatches = 0;
                    for (int i = 0; i < 200; ++i) {
                        const float u = float(i * 37 % 101) / 37.0f - 0.7f;
                        const float v = float(i * 53 % 97) / 41.0f - 0.5f;
                        const float lod = float(i % 13) * 0.3f - 1.0f;
                        const Rgba direct = host::sampleTexture(s, u, v, lod);
                        const Rgba prepared = p.sample(u, v, lod);
                        if (direct != prepared && ++mismatches <= 2)
                            ADD_FAILURE() << "format " << f << " swizzled " << swizzled
                                          << " filter " << int(filter) << " at " << u << "," << v
                                          << " lod " << lod << ": " << prepared << " vs " << direct;
                    }
                }
            }
        }
    }
    EXPECT_GT(cache.bytesHeld(), 0u);
    cache.clear();
    EXPECT_EQ(cache.bytesHeld(), 0u);
}

TEST(TextureCache, TexelChangesShowAfterAFlushAndClutChangesAtOnce) {
    uint32_t texels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
    writeGuest(kTexBase, texels, sizeof texels);
    host::TextureState s = stateFor(TextureFormat::T8888, kTexBase, 2, 2, 2);
    host::TextureCache cache;
    host::PreparedTexture p;
    p.prepare(s, cache);
    EXPECT_EQ(p.sample(0.25f, 0.25f, 0.0f), (Rgba{255, 0, 0, 255}));

    // Like the GE's own texture cache, new texels need a texture flush.
    texels[0] = 0x80112233;
    writeGuest(kTexBase, texels, sizeof texels);
    p.prepare(s, cache);
    EXPECT_EQ(p.sample(0.25f, 0.25f, 0.0f), (Rgba{255, 0, 0, 255}));
    cache.flush();
    p.prepare(s, cache);
    EXPECT_EQ(p.sample(0.25f, 0.25f, 0.0f), (Rgba{0x33, 0x22, 0x11, 0x80}));
    // A flush with nothing changed keeps the decoded texels.
    const Rgba* before = cache.level(s, 0);
    cache.flush();
    EXPECT_EQ(cache.level(s, 0), before);

    // A CLUT texture follows its CLUT (a CLUT load replaces the GE's copy at once), including
    // the CLUT mode fields.
    const uint8_t indices[2] = {0x10, 0x10};
    writeGuest(kTexBase + 0x100, indices, sizeof indices);
    alignas(4) uint8_t clut[1024] = {};
    const uint32_t first = 0xFF0000FF, green = 0xFF00FF00;
    std::memcpy(clut + 0x10 * 4, &first, 4);
    std::memcpy(clut + 1 * 4, &green, 4);
    host::TextureState c = stateFor(TextureFormat::Clut8, kTexBase + 0x100, 2, 1, 2);
    c.clutCache = clut;
    p.prepare(c, cache);
    EXPECT_EQ(p.sample(0.25f, 0.5f, 0.0f), (Rgba{255, 0, 0, 255}));
    const uint32_t second = 0xFFFF0000;
    std::memcpy(clut + 0x10 * 4, &second, 4);
    p.prepare(c, cache);
    EXPECT_EQ(p.sample(0.25f, 0.5f, 0.0f), (Rgba{0, 0, 255, 255}));
    c.clutShift = 4;  // index 1, with the CLUT unchanged
    p.prepare(c, cache);
    EXPECT_EQ(p.sample(0.25f, 0.5f, 0.0f), (Rgba{0, 255, 0, 255}));
}

// A flush after the GE's own writes compares again only the entries whose bytes lie in a
// written range [lo, hi); the others keep their texels until a full flush. Entries checked by
// a compare with memory and entries decoded anew are both caught, again after each catch.
TEST(TextureCache, WrittenRangesCatchTheEntriesTheyTouch) {
    const uint32_t a = kTexBase, b = kTexBase + 0x1000;  // 2 x 2 8888 texels: 16 bytes each
    auto put = [](uint32_t at, uint32_t first) {
        const uint32_t texels[4] = {first, first, first, first};
        writeGuest(at, texels, sizeof texels);
    };
    const host::TextureState sa = stateFor(TextureFormat::T8888, a, 2, 2, 2);
    const host::TextureState sb = stateFor(TextureFormat::T8888, b, 2, 2, 2);
    host::TextureCache cache;
    auto first = [&](const host::TextureState& s) {
        const Rgba* t = cache.level(s, 0);
        return t ? t[0] : Rgba{};
    };
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    put(a, 0xFF0000FF);
    put(b, 0xFF0000FF);
    EXPECT_EQ(first(sa), red);  // decoded anew
    EXPECT_EQ(first(sb), red);
    put(a, 0xFF00FF00);
    put(b, 0xFF00FF00);
    cache.flushWritten(nullptr, 0);  // nothing written
    EXPECT_EQ(first(sa), red);
    const std::array<uint32_t, 2> between[] = {{a + 16, b}};  // past A's last byte, up to B
    cache.flushWritten(between, 1);
    EXPECT_EQ(first(sa), red);
    EXPECT_EQ(first(sb), red);
    const std::array<uint32_t, 2> belowB[] = {{a + 15, b}};  // A's last byte, up to B's first
    cache.flushWritten(belowB, 1);
    EXPECT_EQ(first(sa), green);
    EXPECT_EQ(first(sb), red);
    const std::array<uint32_t, 2> lastOfB[] = {{0x100, 0x200}, {b + 15, b + 16}};
    cache.flushWritten(lastOfB, 2);
    EXPECT_EQ(first(sb), green);
    // A full flush: both are compared with memory and found unchanged, then written again.
    cache.flush();
    EXPECT_EQ(first(sa), green);
    EXPECT_EQ(first(sb), green);
    put(a, 0xFFFF0000);
    put(b, 0xFFFF0000);
    const std::array<uint32_t, 2> both[] = {{a, b + 1}};
    cache.flushWritten(both, 1);
    EXPECT_EQ(first(sb), blue);
    EXPECT_EQ(first(sa), blue);
    put(a, 0xFF0000FF);
    cache.flushWritten(both, 1);
    EXPECT_EQ(first(sa), red);
    EXPECT_EQ(first(sb), blue);
}

// A CLUT texture's entry depends only on the CLUT entries its indices can reach: 4-bit
// indices from start 0 read entries 0-15 (16-bit entries: 32 bytes), start 2 entries 32-47.
TEST(TextureCache, ClutBytesNoIndexReachesLeaveTheDecodedTexels) {
    const uint8_t indices[8] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe};
    writeGuest(kTexBase, indices, sizeof indices);
    alignas(4) uint8_t clut[1024];
    fillNoise(clut, sizeof clut, 11);
    host::TextureState s = stateFor(TextureFormat::Clut4, kTexBase, 16, 1, 16);
    s.clutCache = clut;
    s.clutFormat = PixelFormat::P5551;
    host::TextureCache cache;
    const Rgba* first = cache.level(s, 0);
    const uint64_t generation = cache.generation();
    clut[32] ^= 0xff;  // entry 16
    clut[1023] ^= 0xff;
    EXPECT_EQ(cache.level(s, 0), first);
    EXPECT_EQ(cache.generation(), generation);
    clut[31] ^= 0x80;  // the alpha bit of entry 15, which texel 15 reads
    const Rgba* changed = cache.level(s, 0);
    EXPECT_EQ(changed[15], host::fetchTexel(s, 0, 15, 0));
    EXPECT_NE(changed[15].a, first[15].a);
    s.clutStart = 2;
    const Rgba* moved = cache.level(s, 0);
    clut[0] ^= 0xff;
    clut[32 * 2 + 3] ^= 0xff;  // entry 33, which texel 1 reads
    EXPECT_NE(cache.level(s, 0), moved);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(cache.level(s, 0)[x], host::fetchTexel(s, 0, x, 0)) << x;
}

// After a state of other CLUT fields was asked for, a change of a CLUT entry only the new
// fields reach shows: the entries a texture reaches follow format, shift, mask, start and
// CLUT format.
TEST(TextureCache, ClutEntriesReachedAfterTheClutFieldsChangeAreFollowed) {
    const uint8_t indices[8] = {0xa2, 0xa2, 0xa2, 0xa2, 0xa2, 0xa2, 0xa2, 0xa2};
    writeGuest(kTexBase, indices, sizeof indices);
    struct Case {
        const char* name;
        TextureFormat fromFormat, toFormat;
        int fromShift, toShift, fromMask, toMask, fromStart, toStart;
        PixelFormat fromClut, toClut;
        size_t changed;  // a CLUT byte only the second state reaches
    };
    const Case cases[] = {
        {"start", TextureFormat::Clut4, TextureFormat::Clut4, 0, 0, 0xff, 0xff, 0, 2,
         PixelFormat::P5551, PixelFormat::P5551, 32 * 2 + 2 * 2},
        {"shift", TextureFormat::Clut8, TextureFormat::Clut8, 4, 0, 0xff, 0xff, 0, 0,
         PixelFormat::P8888, PixelFormat::P8888, 0xa2 * 4},
        {"mask", TextureFormat::Clut8, TextureFormat::Clut8, 0, 0, 0x0f, 0xff, 0, 0,
         PixelFormat::P8888, PixelFormat::P8888, 0xa2 * 4 + 1},
        {"format", TextureFormat::Clut4, TextureFormat::Clut8, 0, 0, 0xff, 0xff, 0, 0,
         PixelFormat::P8888, PixelFormat::P8888, 0xa2 * 4 + 2},
        {"clut format", TextureFormat::Clut8, TextureFormat::Clut8, 0, 0, 0xff, 0xff, 0, 0,
         PixelFormat::P5551, PixelFormat::P8888, 0xa2 * 4 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alignas(4) uint8_t clut[1024];
        fillNoise(clut, sizeof clut, 13);
        host::TextureCache cache;
        host::TextureState from = stateFor(c.fromFormat, kTexBase, 16, 1, 16);
        from.clutCache = clut;
        from.clutShift = c.fromShift;
        from.clutMask = c.fromMask;
        from.clutStart = c.fromStart;
        from.clutFormat = c.fromClut;
        host::TextureState to = from;
        to.format = c.toFormat;
        to.clutShift = c.toShift;
        to.clutMask = c.toMask;
        to.clutStart = c.toStart;
        to.clutFormat = c.toClut;
        ASSERT_NE(cache.level(from, 0), nullptr);
        ASSERT_NE(cache.level(to, 0), nullptr);
        clut[c.changed] ^= 0x5a;
        const Rgba* t = cache.level(to, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t[0], host::fetchTexel(to, 0, 0, 0));
    }
}

// After a flush, the texels of every format (swizzled or not) are those of guest memory again
// wherever bytes changed: a whole row, one byte inside, the last byte. A level of one texel
// value is told apart, and no longer after a change.
TEST(TextureCache, ChangedBytesShowInEveryFormatAndUniformLevelsAreTold) {
    alignas(4) uint8_t clut[1024];
    fillNoise(clut, sizeof clut, 3);
    host::TextureCache cache;
    for (int f = 0; f <= int(TextureFormat::Dxt5); ++f) {
        for (bool swizzled : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "format " << f << " swizzled " << swizzled);
            host::TextureState s = stateFor(TextureFormat(f), kTexBase, 64, 64, 64);
            s.swizzled = swizzled;
            s.clutCache = clut;
            s.clutFormat = PixelFormat(f % 4);
            auto* bytes = static_cast<uint8_t*>(guest::toHost(kTexBase));
            const size_t size = 0x4000;  // 64 x 64 texels of at most 32 bits
            std::memset(bytes, 0, size);
            bool uniform = false;
            cache.flush();
            ASSERT_NE(cache.level(s, 0, &uniform), nullptr);
            EXPECT_TRUE(uniform);
            fillNoise(bytes, size, uint32_t(f) * 2 + swizzled);
            cache.flush();
            cache.level(s, 0, &uniform);
            EXPECT_FALSE(uniform);
            for (size_t at : {size_t(512), size_t(513), size_t(2047), size_t(777), size - 1})
                bytes[at] = uint8_t(bytes[at] ^ 0x5a);
            std::memset(bytes + 4096, 0x33, 256);
            cache.flush();
            const Rgba* t = cache.level(s, 0);
            int mismatches = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    if (t[y * 64 + x] != host::fetchTexel(s, 0, x, y) && ++mismatches <= 2)
                        ADD_FAILURE() << "texel " << x << "," << y;
        }
    }
}

// A lazy user's CLUT texture in main memory is compared with memory only in the rows it asks
// for after a flush: changed bytes show in the rows asked for, in rows asked for the first time
// after the change, in rows decoded before the change and asked for again after the change was
// found elsewhere, and to a user that is not lazy; without a flush the decoded texels stay.
TEST(TextureCache, LazyRowsShowEveryChangeAFlushFinds) {
    alignas(4) uint8_t clut[1024];
    fillNoise(clut, sizeof clut, 9);
    for (TextureFormat f : {TextureFormat::Clut4, TextureFormat::Clut8}) {
        for (bool swizzled : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "format " << int(f) << " swizzled " << swizzled);
            host::TextureState s = stateFor(f, kTexBase, 64, 64, 64);
            s.swizzled = swizzled;
            s.clutCache = clut;
            s.clutFormat = PixelFormat::P8888;
            s.minFilter = s.magFilter = TextureFilter::Nearest;
            auto* bytes = static_cast<uint8_t*>(guest::toHost(kTexBase));
            const size_t size = f == TextureFormat::Clut4 ? 64 * 32 : 64 * 64;
            fillNoise(bytes, size, 1);
            host::TextureCache cache;
            host::PreparedTexture p;
            // Asks for rows [y0, y1] and checks each texel there against memory.
            auto rows = [&](int y0, int y1, bool lazy = true) {
                p.prepare(s, cache, lazy);
                p.ensureRows(cache, (float(y0) + 0.5f) / 64, (float(y1) + 0.5f) / 64);
                int mismatches = 0;
                for (int y = y0; y <= y1; ++y)
                    for (int x = 0; x < 64; ++x)
                        if (p.sample((float(x) + 0.5f) / 64, (float(y) + 0.5f) / 64, 0) !=
                                host::fetchTexel(s, 0, x, y) &&
                            ++mismatches <= 2)
                            ADD_FAILURE() << "texel " << x << "," << y;
                return mismatches;
            };
            // A byte of texel row y (in either storage).
            auto rowByte = [&](int y) -> uint8_t& {
                const size_t rowBytes = size / 64;
                return swizzled ? bytes[size_t(y / 8) * rowBytes * 8 + size_t(y % 8) * 16 + 5]
                                : bytes[size_t(y) * rowBytes + 5];
            };
            EXPECT_EQ(rows(8, 15), 0);
            // Rows asked for, changed.
            rowByte(10) ^= 0x11;
            cache.flush();
            EXPECT_EQ(rows(8, 15), 0);
            // Rows never asked for, changed, then asked for.
            rowByte(40) ^= 0x22;
            cache.flush();
            EXPECT_EQ(rows(8, 15), 0);
            EXPECT_EQ(rows(36, 47), 0);
            // Rows decoded before, changed with rows elsewhere: the change found elsewhere
            // shows in them too.
            rowByte(12) ^= 0x33;
            rowByte(44) ^= 0x44;
            cache.flush();
            EXPECT_EQ(rows(36, 47), 0);
            EXPECT_EQ(rows(8, 15), 0);
            // A user that is not lazy, after a lazy one in the same flush.
            rowByte(60) ^= 0x55;
            cache.flush();
            EXPECT_EQ(rows(20, 27), 0);
            EXPECT_EQ(rows(0, 63, false), 0);
            // Without a flush the texels decoded stay.
            Rgba before[64];
            for (int x = 0; x < 64; ++x)
                before[x] = p.sample((float(x) + 0.5f) / 64, 10.5f / 64, 0);
            rowByte(10) ^= 0x66;
            p.prepare(s, cache, true);
            p.ensureRows(cache, 10.5f / 64, 10.5f / 64);
            int changed = 0;
            for (int x = 0; x < 64; ++x) {
                EXPECT_EQ(p.sample((float(x) + 0.5f) / 64, 10.5f / 64, 0), before[x]);
                changed += before[x] != host::fetchTexel(s, 0, x, 10);
            }
            EXPECT_GT(changed, 0);
        }
    }
}

// A lazy entry with every row group decoded but one: asking for rows that hold that group, from
// windows starting and ending at every distance from it, decodes it (and nothing is left).
TEST(TextureCache, LazyRowsAskedForDecodeTheOneGroupLeft) {
    alignas(4) uint8_t clut[1024];
    fillNoise(clut, sizeof clut, 3);
    for (bool swizzled : {false, true}) {
        // Row groups: one row unswizzled, eight swizzled.
        const uint32_t group = swizzled ? 8 : 1, height = swizzled ? 160 : 72;
        const int groups = int(height / group);
        host::TextureState s = stateFor(TextureFormat::Clut8, kTexBase, 16, height, 16);
        s.swizzled = swizzled;
        s.clutCache = clut;
        s.clutFormat = PixelFormat::P8888;
        fillNoise(static_cast<uint8_t*>(guest::toHost(kTexBase)), 16 * height, 5);
        for (int left = 0; left < groups; ++left) {
            for (int lo : {left - 17, left - 9, left - 8, left - 7, left - 1, left}) {
                for (int hi : {left + 1, left + 2, left + 8, left + 9, left + 16, left + 17}) {
                    if (lo < 0 || hi > groups)
                        continue;
                    SCOPED_TRACE(::testing::Message() << "swizzled " << swizzled << " group "
                                                      << left << " asked " << lo << ".." << hi);
                    host::TextureCache cache;
                    void* entry = nullptr;
                    const Rgba* t = cache.level(s, 0, nullptr, true, &entry);
                    ASSERT_NE(entry, nullptr);
                    cache.decodeRows(entry, s, 0, 0, uint32_t(left) * group);
                    cache.decodeRows(entry, s, 0, uint32_t(left + 1) * group, height);
                    const auto* rows = static_cast<const host::TextureCache::Rows*>(entry);
                    ASSERT_EQ(rows->pendingGroups, 1u);
                    cache.decodeRows(entry, s, 0, uint32_t(lo) * group, uint32_t(hi) * group);
                    EXPECT_EQ(rows->pendingGroups, 0u);
                    for (uint32_t y = uint32_t(left) * group; y < uint32_t(left + 1) * group; ++y)
                        for (uint32_t x = 0; x < 16; ++x)
                            ASSERT_EQ(t[y * 16 + x], host::fetchTexel(s, 0, int(x), int(y)))
                                << x << "," << y;
                }
            }
        }
    }
}

TEST(TextureCache, InvalidLevelsAndUnpreparedTexturesAreTransparent) {
    host::TextureCache cache;
    host::PreparedTexture p;
    EXPECT_EQ(p.sample(0.5f, 0.5f, 0.0f), (Rgba{0, 0, 0, 0}));

    // Level 0 is valid, level 1 lies outside guest memory.
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    writeGuest(kTexBase, white, sizeof white);
    host::TextureState s = stateFor(TextureFormat::T8888, kTexBase, 2, 2, 2);
    s.levels[1] = {0x00002000, 1, 1, 1};
    s.maxLevel = 1;
    s.minFilter = TextureFilter::NearestMipNearest;
    EXPECT_EQ(cache.level(s, 1), nullptr);
    p.prepare(s, cache);
    EXPECT_EQ(p.sample(0.5f, 0.5f, 0.0f), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(p.sample(0.5f, 0.5f, 1.0f), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(host::sampleTexture(s, 0.5f, 0.5f, 1.0f), (Rgba{0, 0, 0, 0}));
}

// Linear 8888 levels of at least 64 KiB in main memory whose rows are as wide as their buffer
// are read where they lie (so a change shows without a flush); any other level of that format
// is a decoded copy, with the same texels.
TEST(TextureCache, LargeLinear8888LevelsInMainMemoryAreReadInPlace) {
    struct Case {
        const char* what;
        uint32_t address, width, height, bufferWidth;
        bool swizzled, inPlace;
    };
    const Case cases[] = {
        {"128 x 128", kTexBase, 128, 128, 128, false, true},
        {"512 x 512", kTexBase, 512, 512, 512, false, true},
        {"wider buffer", kTexBase, 128, 128, 256, false, false},
        {"swizzled", kTexBase, 128, 128, 128, true, false},
        {"in VRAM", guest::kVramBase + 0x100000, 128, 128, 128, false, false},
        {"64 x 64", kTexBase, 64, 64, 64, false, false},
    };
    host::TextureCache cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* bytes = static_cast<uint8_t*>(guest::toHost(c.address));
        const size_t size = size_t(c.bufferWidth) * c.height * 4;
        fillNoise(bytes, size, c.width + c.bufferWidth);
        host::TextureState s =
            stateFor(TextureFormat::T8888, c.address, c.width, c.height, c.bufferWidth);
        s.swizzled = c.swizzled;
        cache.flush();
        const Rgba* t = cache.level(s, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(static_cast<const void*>(t) == bytes, c.inPlace);
        auto check = [&] {
            int mismatches = 0;
            for (uint32_t y = 0; y < c.height; y += 7)
                for (uint32_t x = 0; x < c.width; ++x)
                    if (t[y * c.width + x] != host::fetchTexel(s, 0, int(x), int(y)) &&
                        ++mismatches <= 2)
                        ADD_FAILURE() << "texel " << x << "," << y;
        };
        check();
        bytes[size - 1] ^= 0xff;
        bytes[7 * 4 * c.bufferWidth + 5] ^= 0xff;
        if (c.inPlace) {
            check();
            EXPECT_EQ(cache.level(s, 0), t);
        } else {
            cache.flush();
            t = cache.level(s, 0);
            check();
        }
    }
}

}  // namespace
