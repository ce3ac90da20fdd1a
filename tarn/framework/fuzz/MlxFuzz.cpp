// MLX files over arbitrary bytes: the archive and its header are checked before anything is
// followed, every embedded file handed out lies inside the image, and the MLX container makes
// its objects, serves them and gives them back without reading outside what it was given.
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "tarn/framework/KdContainerChunk.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqSystem.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kCapacity = 1u << 17;

// Holds what has to exist once for the whole run: the input image, memory for two heaps, and the
// heaps themselves. The constructor's order matters, as the default heap is in place before the
// object manager and texture system are created.
struct World {
    GuestBuffer input{kCapacity};
    GuestBuffer area{size_t(4u << 20)};
    GuestBuffer textures{size_t(2u << 20)};
    // Raw aligned bytes for two heaps built by placement new: the first manages area, the second
    // textures. No destructor is called for them, so they stay usable for as long as the static
    // World does.
    alignas(YqHeap) unsigned char storage[2][sizeof(YqHeap)];
    World() {
        YqLogInit();
        YqLogSetOutputLevel(0);
        YqSetDefaultHeap(new (storage[0]) YqHeap(area.data(), uint32_t(area.size()), 16));
        YqInstallGraphicsHooks();
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
        SvVertexFormatsInit();
        SvTextureSystemPreStart();
        SvTextureSystemCreate(new (storage[1])
                                  YqHeap(textures.data(), uint32_t(textures.size()), 64));
        SvLinkTextureLayer();  // the full form's textures
    }
};

// The static is built on the first call, so fuzzSeeds, which does not call this, works without any
// heap being set up.
World& world() {
    static World w;
    return w;
}

Chunk plain(const char* tag, uint32_t value) {
    Chunk c;
    c.tag = tag;
    appendU32(c.own, value);
    return c;
}

// Requires room for a full chunk header, not just a start address in range. A pointer to the last
// few bytes is therefore rejected before the caller reads the extent from it.
bool inside(const void* p, const uint8_t* base, size_t size) {
    const auto* b = static_cast<const uint8_t*>(p);
    return b >= base && b + sizeof(SvChunkHeader) <= base + size;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    // A 4 by 4 image, hence 16 texels. It is reused by the seeds that carry textures.
    GimImage g;
    g.format = 3;
    g.width = 4;
    g.height = 4;
    g.texels.assign(16, 0xFF00FF00u);
    const Chunk wall =
        mclChunk({mclSphere("BSPH", 0, 0, 0, 0, 2), mclBox("MPMR", 0, 0, 0, 0, 1, 1, 1)});
    // Textures of the full form: two bindings sharing one image name, one texture group.
    std::vector<int32_t> textured(19, -1);
    // The remaining slots stay at -1, so this header differs from the one below, where all 19
    // slots are 0.
    textured[0] = textured[1] = textured[4] = textured[5] = 0;
    textured[7] = 0;
    std::vector<int32_t> full(19, 0);
    full[7] = 0;
    // Level 2 with models, cameras and screens as part objects, then one embedded file.
    std::vector<int32_t> parts(19, -1);
    parts[0] = 0;
    parts[2] = parts[6] = parts[11] = parts[13] = 0;
    // This is the level mentioned above; the other two headers keep 0 in this slot.
    parts[7] = 2;
    // Three seeds are archives with an explicit header and two come from mlxFile. The last archive
    // has empty groups between filled ones, so the reader also starts from a case where a group
    // holds nothing.
    return {
        build(mlxArchive(mlxHeader("MLX0", parts),
                         {{hmdl({twoBoneBox()})},
                          {hcam(std::vector<float>(20, 1.0f))},
                          {hscr(30, -1, -1000, 240, 136, 1, 1, 0), plain("HSCR", 1)},
                          {wall}}),
              false),
        build(mlxArchive(mlxHeader("MLX0", textured),
                         {{mlxTextureGroups({{"t", 0}, {"t", 1}, {"u", 1}})},
                          {mlxTextureBindings(2)},
                          {htsf(gim(g)), htsf(gim(g))}}),
              false),
        build(mlxFile({plain("TKHS", 1), wall, plain("ZZZZ", 2), hmdl({twoBoneBox()})}), false),
        build(mlxFile({htex({htsf(gim(g))}), htex({htsf(gim(g))})}), false),
        build(mlxArchive(mlxHeader("MLX0", full),
                         {{plain("A", 1)}, {}, {}, {plain("B", 2)}, {}, {plain("FRRS", 3)}}),
              false),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kSvChunkHeaderSizeV1 || size > kCapacity)
        return 0;
    World& w = world();
    uint8_t* base = w.input.data();
    // The reader directly: the files it serves lie inside the image.
    std::memset(base, 0, kCapacity);
    std::memcpy(base, data, size);
    auto* image = reinterpret_cast<SvChunkHeader*>(base);
    // The extent comes from the input itself, so it is tested against the real size before the
    // reader opens the image. Input that fails here still goes to the container below, which has
    // to refuse it by its own checks.
    if (SvChunkHeaderSane(image) && SvChunkExtent(image) <= size) {
        wj_multimodel m;
        int done = 0;
        // Loading is done in steps, and the limit of 64 ends it even when the data never lets it
        // finish. In that case done stays 0 and no file is examined.
        if (m.Open(image, image, 0))
            for (int i = 0; i < 64 && !done; ++i)
                done = m.LoadStep();
        if (done && !m.IsFailed())
            for (int i = 0; i < m.GetFileCount(); ++i)
                if (SvChunkHeader* f = m.GetFile(i))
                    if (!inside(f, base, size) || SvChunkExtent(f) > size)
                        __builtin_trap();
    }
    // The container over a fresh copy, its files read in place.
    std::memcpy(base, data, size);
    KdContainer* o = ResourceServer::CreateObject(kRcsvTypeMlx, "mlx", base, uint32_t(size), 0);
    // Null means that the bytes were refused at creation, so there is nothing to step or release.
    if (!o)
        return 0;
    auto* r = static_cast<KdMlxResource*>(o);
    // Stops as soon as the container is ready or failed, and after 8 steps at the latest. A
    // container that is still unfinished skips the queries but is released like the others.
    for (int i = 0; i < 8 && !(r->flags & (KdContainer::kReady | KdContainer::kFailed)); ++i)
        r->LoadStep();
    if (r->flags & KdContainer::kReady) {
        // Goes one below and one past the valid range: with 3 chunks, i runs from -1 to 3. Every
        // index is put to all four getters whatever the chunk holds, so each must give null for a
        // wrong index or kind. Reading a member from what comes back touches the object's memory.
        for (int32_t i = -1; i <= r->GetChunkCount(); ++i) {
            if (KdContainerChunk* c = r->GetChunkContainer(i))
                (void)c->GetBodySize();
            if (KdContainerCollision* c = r->GetCollision(i))
                (void)c->GetMcl();
            if (SvModel* m = r->GetModel(i))
                (void)m->nodeCount;
            if (SvTexture* t = r->GetTexture(i))
                (void)t->count;
        }
        // Here the index is always in range, so unlike in the loop above null is an error: the
        // list must have an entry for every place it counts.
        for (int32_t i = 0; i < r->GetTextureListCount(); ++i)
            if (!r->GetTextureListEntry(i))
                __builtin_trap();
    }
    // The container read its files in place from the input buffer. It is released and the object
    // manager updated before returning, while those bytes are still there, because the next input
    // overwrites them.
    r->Release();
    SvObjectManager::Update();
    return 0;
}
