// Sprite chunks over arbitrary bytes: the reader must refuse bad offsets and counts cleanly, and
// a sprite it accepts must evaluate every scene and motion and draw through a primitive batch
// without reading outside its chunk.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqSystem.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

using namespace tarnfix;

namespace {

// Largest input taken; the length test at the entry relies on it, since the copy into World::input
// (this size plus 4096) has no check of its own.
constexpr size_t kCapacity = 1u << 16;

// The graphics system (object layer) over small work areas, with one draw environment.
struct World {
    GuestBuffer input{kCapacity + 4096};
    uint32_t scratchSize = 0x10000;
    GuestBuffer scratch{0x10000};
    std::unique_ptr<GuestBuffer> work;
    SvSystemConfig config = {};
    SvEnv* env = nullptr;
    GuestBuffer area{size_t(4u << 20)};
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    // Members are built before this body runs, so the heap can be placed in storage over area. The
    // configuration words go in before the work size is asked, because that size is computed from
    // them.
    World() {
        YqLogInit();
        YqLogSetOutputLevel(0);
        YqSetDefaultHeap(new (storage) YqHeap(area.data(), uint32_t(area.size()), 16));
        YqInstallGraphicsHooks();
        SvProcessStartup(&scratchSize, scratch.data());
        const uint32_t words[16] = {480, 272,  3,       256,      0,       0x426FC28F, 1,   0,
                                    0,   1024, 0x10000, 0x300000, 0x20000, 0x10000,    256, 256};
        std::memcpy(config.word, words, sizeof words);
        SvLinkObjectLayer();
        work = std::make_unique<GuestBuffer>(SvSystemGetWorkSize(&config));
        SvSystemInit(&config, work->data());
        env = new SvEnv(64);
        SvSetCurrentEnv(env);
    }
};

World& world() {
    // Built on the first call and kept for the whole process, so every input shares one started
    // system and has to end its frames and release its sprite before it returns.
    static World w;
    return w;
}

SpriteDesc seedSprite(bool lite) {
    SpriteDesc d;
    d.drawFlags = lite ? 0x1Bu : 0u;
    SpriteSceneDesc sc;
    SpriteNodeDesc2 a;
    a.id = 1;
    a.width = 16;
    a.height = 8;
    a.cells = {{0, 0, 0, 1, 1}, {1, 0.5f, 0, 1, 1}};
    SpriteNodeDesc2 b = a;
    b.id = 2;
    b.parent = 0;
    b.flags |= 0x78000000u;
    sc.nodes = {a, b};
    // Reverses the node order, so the seeds carry an order table that differs from plain index
    // order.
    sc.order = {1, 0};
    SpriteMotionDesc m;
    m.end = 20;
    SpriteMotionNodeDesc n;
    n.tracks = {{0, true, 0, {floatKey(3, 0, 10, 0), floatKey(3, 10, 20, 8)}},
                {5, false, 0, {wordKey(2, 0, 20, 0xFF00FF00u, 0x00FF00FFu)}},
                {7, false, 0, {wordKey(2, 0, 20, 0, 1)}},
                {12, false, 0, {wordKey(2, 0, 20, 0, 100)}}};
    m.nodes = {n, n};
    sc.motions = {m};
    d.scenes = {sc};
    return d;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {build(sprite(seedSprite(false)), false), build(sprite(seedSprite(true)), false)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The upper bound guards the copy below; the lower one makes sure a whole header is there
    // before the tree check reads it.
    if (size > kCapacity || size < kSvChunkHeaderSizeV0)
        return 0;
    World& w = world();
    uint8_t* base = w.input.data();
    std::memcpy(base, data, size);
    auto* c = reinterpret_cast<SvChunkHeader*>(base);
    // The tree check that loaders run before anything reads the chunk.
    if (!SvChunkCheckTree(c, size))
        return 0;
    // A refused chunk still gives an object, which reports no scenes, so the loops below run over
    // nothing and only the release is left to do.
    auto* s = new SvSprite(c);
    // One frame per form; sprites too large for one frame's display list are only evaluated.
    const bool draw = s->GetMaxNodeCount() <= 32;
    // Bit 0 picks full or lite states, bit 1 sprite primitives: form 2 is lite with sprite
    // primitives. With two scenes, two motions and three times at most, one input costs up to 4 x
    // 2 x 2 x 3 = 48 evaluations.
    for (int form = 0; form < 4; ++form) {
        SvSpriteObject o(s, nullptr, form & 1);
        if (form & 2)
            o.spriteFlags |= SvSpriteObject::kSpritePrimitives;
        SvBeginFrame();
        for (int scene = 0; scene < s->GetSceneCount() && scene < 2; ++scene)
            for (int m = 0; m < s->GetMotionCount(scene) && m < 2; ++m) {
                o.SetSceneMotion(scene, m);
                for (float t : {0.0f, 7.5f, 1000.0f}) {
                    o.SetFrame(t);
                    if (draw)
                        o.Draw(0);
                    else
                        o.Update();
                }
            }
        // Render is not called here: the entries are dropped after they were built, so the next
        // form starts on a reset environment.
        w.env->Reset();
        SvEndFrame();
        SvFinishFrame();
    }
    s->Release();
    return 0;
}
