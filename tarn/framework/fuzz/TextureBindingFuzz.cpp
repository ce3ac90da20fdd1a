// Bound textures over arbitrary bytes: a texture binding whose table, entries or id lists do
// not lie in it is refused, and the texture loader reading the bytes as a texture file makes
// textures only from a checked chunk tree and finds them by id.
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/framework/BindedTexture.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/fuzz/FuzzInput.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/sv/texture/WjTextureLoader.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqSystem.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/ResourceBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kCapacity = 1u << 16;

struct World {
    GuestBuffer* textures = nullptr;
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    World() {
        // The platform first: its reset clears guest memory.
        host::resetPlatform();
        textures = new GuestBuffer(size_t(2u << 20));
        YqLogInit();
        YqLogSetOutputLevel(0);
        kdtest::startSystemHeap();
        YqInstallGraphicsHooks();
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
        SvTextureSystemPreStart();
        SvTextureSystemCreate(new (storage)
                                  YqHeap(textures->data(), uint32_t(textures->size()), 64));
    }
};

Chunk texture() {
    GimImage g;
    g.format = 3;
    g.width = 4;
    g.height = 4;
    g.texels.assign(16, 0xFF00FF00u);
    return htex({htsf(gim(g))});
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {build(textureBindingChunk({{1, 2}, {3}, {}})),
            htfFile({{1, texture()}, {2, texture()}})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    static GuestBuffer buffer(kCapacity);
    static GuestBuffer work(kCapacity);
    SvChunkHeader* chunk = kdfuzz::copyChunk(buffer, data, size);
    if (!chunk)
        return 0;
    if (SvChunkCheckTree(chunk, size)) {
        // No resource server task: a sound table is kept, then dropped for want of a loader.
        if (auto* r = new BindedTexture(chunk, "root+", "x.btx"))
            r->Release();
        SvObjectManager::Update();
    }
    kdfuzz::MemoryFile<WjTextureLoaderFile> file(data, size);
    {
        WjTextureLoader loader(&file);
        if (loader.Open("root+", "x.HTF", work.data(), uint32_t(kCapacity), 2048))
            for (int i = 0; i < 8 && loader.Step() == WjTextureLoader::kBusy; ++i) {
            }
        for (uint32_t id = 0; id < 4; ++id)
            if (SvTexture* t = loader.Find(id))
                if (t->count <= 0)
                    __builtin_trap();
    }
    SvObjectManager::Update();
    return 0;
}
