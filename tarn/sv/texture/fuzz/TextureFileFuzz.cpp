// Texture files ("HTEX" with "HTSF" surfaces) and single surface chunks over arbitrary bytes:
// the texture objects must refuse bad files cleanly, read only inside what they were given, and
// give back every unit they made.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/sv/texture/SvTextureUnit.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqSystem.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kCapacity = 1u << 18;

// Two separate heaps: the default one with 16-byte alignment, and one with 64-byte alignment
// handed to the texture system. Both are placed in storage and serve every input of the process.
struct World {
    GuestBuffer input{kCapacity + 4096};
    GuestBuffer area{size_t(4u << 20)};
    GuestBuffer textures{size_t(4u << 20)};
    alignas(YqHeap) unsigned char storage[2][sizeof(YqHeap)];
    World() {
        YqLogInit();
        YqLogSetOutputLevel(0);
        YqSetDefaultHeap(new (storage[0]) YqHeap(area.data(), uint32_t(area.size()), 16));
        YqInstallGraphicsHooks();
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
        SvTextureSystemPreStart();
        SvTextureSystemCreate(new (storage[1])
                                  YqHeap(textures.data(), uint32_t(textures.size()), 64));
    }
};

World& world() {
    static World w;
    return w;
}

// Formats from 4 up hold palette indices, so each texel is index 1 and a palette is added, with 16
// entries for format 4 and 256 for the others. Lower formats store the colour 0x1234 directly.
Chunk surface(int format, int w, int h, int levels) {
    GimImage g;
    g.format = format;
    g.width = w;
    g.height = h;
    g.levels = levels;
    g.texels.assign(size_t(w) * h, format >= 4 ? 1 : 0x1234);
    if (format >= 4) {
        g.palette = true;
        g.entries.assign(format == 4 ? 16 : 256, 0xFF00FF00u);
    }
    return htsf(gim(g));
}

// Reads the first and last byte of each level, so that a level claiming more memory than it has is
// noticed. A 4-bit level 16 wide with 8 rows has 8 bytes a row, 64 in all, and bytes 0 and 63 are
// read.
void touch(const SvTexImage* t) {
    if (!t)
        return;
    // The level count comes from the image, so the loop is also held to the size of the levels
    // array.
    for (int i = 0; i < t->desc.levelCount && i < kSvTexMaxLevels; ++i) {
        const SvTexLevel& l = t->desc.levels[i];
        if (!l.pixels)
            continue;
        const size_t bytes = (size_t(l.bufferWidth) * t->desc.bits + 7) / 8 * l.rows;
        // The volatile target keeps the compiler from dropping the reads. With zero bytes
        // computed, the first byte is read twice.
        volatile uint8_t sink = l.pixels.get()[0] ^ l.pixels.get()[bytes ? bytes - 1 : 0];
        (void)sink;
    }
}

}  // namespace

// Seeds cover a texture of two surfaces, one of a single surface, one with only an end chunk, and
// a bare surface without a texture around it.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {
        build(htex({surface(3, 8, 8, 1), surface(5, 16, 16, 2)}), false),
        build(htex({surface(4, 32, 8, 1)}), false),
        build(htex({Chunk{"EOFC", {}, {}, 0, 1, false}}), false),
        build(surface(0, 16, 4, 1), false),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kCapacity || size < kSvChunkHeaderSizeV1)
        return 0;
    World& w = world();
    uint8_t* base = w.input.data();
    std::memcpy(base, data, size);
    auto* c = reinterpret_cast<SvChunkHeader*>(base);
    // The tree check that loaders run before anything reads the chunk.
    if (!SvChunkCheckTree(c, size))
        return 0;
    if (SvTexture* t = SvTextureCreateFromChunk(c)) {
        for (int i = 0; i < t->count; ++i)
            touch(t->images[i]);
        SvTextureBind(t);
        SvTexture* copy = SvTextureCreateCopy(t);
        // The last surface is taken; for a texture without any, the index passed is -1.
        SvTextureSurface* entry = SvTextureSurfaceCreateFromTexture(t, t->count - 1);
        // The texture and its copy go first, so the touch below proves that the surface alone
        // keeps its image alive.
        delete t;
        delete copy;
        if (entry)
            touch(entry->image);
        delete entry;
    }
    // The same bytes now go straight to a unit, without a texture object. Destroy runs for a
    // failed unit as well, and its flag of 1 frees the memory from the allocate call.
    SvTextureUnit* unit = SvTextureUnitAllocate();
    if (unit) {
        SvTextureUnitCreateFromChunk(unit, SvTextureSystemGet(), c);
        if (!unit->IsFailed())
            touch(&unit->image);
        SvTextureUnitDestroy(unit, 1);
    }
    if (SvTextureSurface* s = SvTextureSurfaceCreateFromChunk(c)) {
        touch(s->image);
        delete s;
    }
    // Every unit made for this input is gone again.
    if (SvTextureSystemGet()->unitCount != 0 || SvTextureSystemGet()->units)
        std::abort();
    return 0;
}
