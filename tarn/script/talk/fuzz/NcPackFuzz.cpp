// Talk packs over arbitrary bytes: the pose table, the documents and the textures are followed
// only by checked offsets, a pose read either fails (the picture keeps no states) or gives a
// state table whose every entry was read, and the parts build inside the picture's vertices.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "tarn/script/talk/BmTalkNcRaw.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqSystem.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/NcpaBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kCapacity = 1u << 16;

struct World {
    GuestBuffer input{kCapacity};
    GuestBuffer area{size_t(4u << 20)};
    GuestBuffer textures{size_t(2u << 20)};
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
        SvLinkTextureLayer();
    }
};

World& world() {
    static World w;
    return w;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    NcpaDesc one;
    one.poses.push_back(ncpaPose({0, 0, 40, 24}, {2, 2, 8, 4}, {4, 10, 12, 6}));
    NcpaDesc two = one;
    two.poses.push_back(ncpaPose({0, 0, 300, 16}, {1, 1, 4, 4}, {3, 3, 5, 5}, 3));
    NcpaDesc noCheck = one;
    noCheck.poses[0].check = false;
    return {ncpaFile(one), ncpaFile(two), ncpaFile(noCheck)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    if (size > kCapacity)
        return 0;
    std::memset(w.input.data(), 0, kCapacity);
    std::memcpy(w.input.data(), data, size);
    for (int32_t pose = 0; pose < 2; ++pose) {
        auto* raw = new BmTalkNcRaw;
        if (raw->ReadPack(w.input.data(), uint32_t(size), pose)) {
            if (raw->GetStateCount() <= 0)
                std::abort();
            raw->SetStatus(0, raw->GetStateCount() - 1);
            raw->SetBlink(1);
        } else if (raw->GetStateCount() != 0) {
            std::abort();
        }
        delete raw;
    }
    SvObjectManager::Update();
    return 0;
}
