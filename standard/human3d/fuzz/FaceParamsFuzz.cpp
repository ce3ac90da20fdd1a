// Face parameter blocks from a save and face packs from a file: whatever they hold, the block
// comes out with every field in its range, and composing the face texture, building the head
// and skinning it to the sliders read and write only inside the pack.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/EditFaceMaker.h"
#include "standard/sys/FileBase.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/InstallSetFixtures.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    std::vector<uint8_t> block(52, 0);
    seeds.push_back(block);
    for (size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<uint8_t>(0xF0 + i);
    }
    seeds.push_back(block);
    for (const auto& [id, bytes] : stdfix::installSetFiles()) {
        if (id == 32) {
            std::vector<uint8_t> s(52, 1);
            s.insert(s.end(), bytes.begin(), bytes.end());
            seeds.push_back(s);
        }
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        host::resetPlatform();
        GetMemoryManager().Init();
        ready = true;
    }
    uint8_t block[52] = {};
    std::memcpy(block, data, size < 52 ? size : 52);
    HeapScope scope(MemRootHeap(kHeapInstance));
    auto* maker = new EditFaceMaker;
    maker->SetFaceParams(block);
    const FaceParams& p = maker->Params();
    bool ok = p.hairStyle >= 0 && p.hairStyle < 127 && p.glasses <= 10 && p.skinTone <= 8 &&
              p.baseFace <= 9 && p.pairImages <= 10 && p.pairColour <= 13 && p.pairSpacing >= -3 &&
              p.pairSpacing <= 3 && p.pairTilt >= -15 && p.pairTilt <= 15 && p.partA <= 9 &&
              p.cornerColour <= 11 && p.cornerImage <= 2 && p.partB <= 9 && p.partC <= 9 &&
              p.partD <= 10 && p.partDColour <= 13 && p.partE <= 10 && p.partEColour <= 13 &&
              p.pairHeight >= -3 && p.pairHeight <= 3;
    for (int8_t s : p.sliders) {
        ok = ok && s >= -20 && s <= 20;
    }
    if (!ok) {
        std::abort();
    }
    void* loaded = nullptr;  // the file object does not own what it is given
    if (size > 52) {
        const uint32_t n = static_cast<uint32_t>(size - 52);
        void* pack = MemAllocAligned(n, 16);
        if (pack != nullptr) {
            std::memcpy(pack, data + 52, n);
            maker->Init(MemRootHeap(kHeapInstance), 1);
            maker->ComposeFaceTexture(pack, n);
            MemFree(pack);
        }
        // The same bytes as the loaded file 32: the head is built, deformed and skinned.
        auto* file = const_cast<FileBase*>(maker->File(32));
        loaded = file != nullptr ? MemAllocAligned(n, 16) : nullptr;
        if (loaded != nullptr) {
            std::memcpy(loaded, data + 52, n);
            file->SetData(loaded, static_cast<int32_t>(n));
            if (maker->IsReady()) {
                maker->SetSlider(26, 20);
                maker->SetSlider(10, -20);
                maker->ApplyShape();
                maker->BuildFaceImage();
            }
        }
    }
    maker->Term();
    delete maker;
    if (loaded != nullptr) {
        MemFree(loaded);
    }
    return 0;
}
