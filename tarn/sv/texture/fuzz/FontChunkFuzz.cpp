// Font chunks over arbitrary bytes: ASCII and Shift-JIS glyph textures must refuse bad data
// cleanly, read only what they were given, and give back every texture unit they made.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvFont.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/FontBuilder.h"

using namespace tarnfix;

namespace {

// 256 KiB, the largest input accepted; it also bounds the copy into the input buffer.
constexpr size_t kCapacity = 1u << 18;

// The heap lies inside area and is built in storage, so both must live as long as the systems
// started here.
struct World {
    GuestBuffer input{kCapacity + 4096};
    GuestBuffer area{size_t(8u << 20)};
    GuestBuffer widths{build(widthChunk(Bytes(96, 5)), false)};
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    World() {
        YqLogInit();
        YqLogSetOutputLevel(0);
        YqSetDefaultHeap(new (storage) YqHeap(area.data(), uint32_t(area.size()), 16));
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
        SvTextureSystemPreStart();
        SvTextureSystemCreate(nullptr);
    }
};

// Built on the first input and kept for the later ones, so the unit count must return to zero
// after each run.
World& world() {
    static World w;
    return w;
}

// A repeating byte pattern: 0, 37, 74 and so on, wrapping at index 7, where 259 becomes 3.
Bytes glyphs(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 37);
    return b;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {
        build(fontChunk("HFAS", 8, 8, 4, glyphs(96 * 16)), false),
        build(fontChunk("HFSJ", 12, 12, 8, glyphs(4096), false, 32, 64), false),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kCapacity || size < kSvChunkHeaderSizeV0)
        return 0;
    World& w = world();
    uint8_t* base = w.input.data();
    std::memcpy(base, data, size);
    auto* c = reinterpret_cast<SvChunkHeader*>(base);
    // The tree check that loaders run before anything reads the chunk.
    if (!SvChunkCheckTree(c, size))
        return 0;
    {
        // The same chunk is tried as an ASCII font and then as a Shift-JIS font. The enclosing
        // block destroys both before the units are counted.
        SvFont ascii(c, nullptr, nullptr, nullptr,
                     reinterpret_cast<SvChunkHeader*>(w.widths.data()));
        SvGlyphRect r;
        // Steps of 7 reach codes below 32 and above 127 too, such as 28 and 133, which lie outside
        // the 96-character set.
        for (int ch = 0; ch < 256; ch += 7) {
            ascii.GetAsciiGlyph(&r, ch);
            ascii.GetCharWidth(ch);
        }
        SvFont sjis(nullptr, c, nullptr, nullptr, nullptr);
        // 0x1234 has no Shift-JIS lead byte and 0x987F has an invalid trail byte. The glyph is
        // asked for even when preparing it failed.
        for (uint32_t code : {0x8140u, 0x839Fu, 0x8890u, 0x8FFFu, 0x9040u, 0x987Fu, 0x1234u}) {
            sjis.PrepareSjis(code);
            sjis.GetSjisGlyph(&r, code);
        }
        sjis.Upload();
    }
    SvObjectManager::Update();
    SvObjectManager::Update();
    // The fonts' glyph textures are gone again.
    if (SvTextureSystemGet()->unitCount != 0)
        std::abort();
    return 0;
}
