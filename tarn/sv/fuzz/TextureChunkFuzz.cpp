// GIM images, texture and CLUT surface chunks, sprite data and screen chunks over arbitrary
// bytes: every reader must refuse bad data cleanly and stay inside what it was given.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/SvSpriteNode.h"
#include "tarn/sv/SvTexImage.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kCapacity = 1u << 20;

GuestBuffer& guestBuffer() {
    static GuestBuffer buffer(kCapacity + 4096);
    return buffer;
}

GimImage indexed() {
    GimImage g;
    g.format = 4;
    g.width = 32;
    g.height = 8;
    g.levels = 2;
    g.swizzle = true;
    g.texels.assign(256, 3);
    g.palette = true;
    g.paletteFormat = 1;
    g.entries.assign(16, 0x8001);
    return g;
}

// Touches the first and last texel of every level, as the GE would.
void touch(const SvTexImage& t) {
    for (int i = 0; i < t.desc.levelCount && i < kSvTexMaxLevels; ++i) {
        const SvTexLevel& l = t.desc.levels[i];
        if (!l.pixels)
            continue;
        const uint8_t* p = l.pixels.get();
        const size_t bytes = (size_t(l.bufferWidth) * t.desc.bits + 7) / 8 * l.rows;
        volatile uint8_t sink = p[0] ^ p[bytes ? bytes - 1 : 0];
        (void)sink;
    }
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    GimImage direct;
    direct.format = 0;
    direct.width = 20;
    direct.height = 6;
    direct.texels.assign(120, 0x1234);
    return {
        gim(indexed()),
        gim(direct),
        build(htsf(gim(indexed()))),
        build(hcsf(gimPalette(3, std::vector<uint32_t>(256, 7)))),
        build(hspr({{{1, 0, true}, {2, 0, false}}, {{3, 0, true}}})),
        build(hscr(1, -1, -100, 240, 136, 1, 1, 0)),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kCapacity)
        return 0;
    uint8_t* base = guestBuffer().data();
    std::memcpy(base, data, size);
    // As raw GIM data.
    SvTexImage tex{};
    SvClutImage clut{};
    if (SvTexImageFromGim(&tex, &clut, base, uint32_t(size)))
        touch(tex);
    SvClutImageFromGim(&clut, base, uint32_t(size));
    // As a chunk, once the tree check that loaders run has passed.
    std::memcpy(base, data, size);
    if (size >= kSvChunkHeaderSizeV0 &&
        SvChunkCheckTree(reinterpret_cast<SvChunkHeader*>(base), size)) {
        auto* c = reinterpret_cast<SvChunkHeader*>(base);
        if (SvTexImageFromHtsf(&tex, &clut, c))
            touch(tex);
        SvClutImageFromHcsf(&clut, c);
        SvProjection p;
        SvProjection::InitFromChunk(&p, c);
        SvSpriteData sprite;
        if (SvSpriteData::Bind(&sprite, c)) {
            const int nodes = SvSpriteData::GetMaxNodeCount(sprite.data.get());
            (void)nodes;
            SvSpriteData::FindNode(sprite.data.get(), 0, 1);
        }
    }
    return 0;
}
