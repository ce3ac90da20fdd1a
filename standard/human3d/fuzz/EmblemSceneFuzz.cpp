// Emblem designs from a save or a peer and ending photo scenes from a file: whatever they hold,
// a design comes out with every byte in its range, and a scene pack is decoded only inside its
// bytes, its scene block read by offset within the block.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/EndingPhoto.h"
#include "standard/sys/DataPack.h"
#include "standard/ui/EmblemDesign.h"
#include "standard/ui/NenpyouPose.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/InstallSetFixtures.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    // Byte 0 picks the scene kind; 23 design bytes follow, then a scene pack.
    std::vector<uint8_t> head(24, 0);
    seeds.push_back(head);
    for (size_t i = 1; i < head.size(); ++i) {
        head[i] = static_cast<uint8_t>(0x60 + 7 * i);
    }
    seeds.push_back(head);
    const stdfix::Bytes scenes = stdfix::endingDataFile();
    for (uint8_t kind : {0, 9, 12}) {
        std::vector<uint8_t> s(24, 1);
        s[0] = kind;
        s.insert(s.end(), scenes.begin(), scenes.end());
        seeds.push_back(s);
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
    static const uint8_t kLimits[23] = {29, 3,  20, 100, 30, 20, 29, 29, 29, 83, 83, 83,
                                        83, 83, 83, 83,  83, 83, 83, 83, 83, 83, 83};
    uint8_t design[23] = {};
    if (size > 1) {
        std::memcpy(design, data + 1, size - 1 < 23 ? size - 1 : 23);
    }
    EditEmblemMaker maker;
    maker.SetDesign(design);
    for (int32_t n = 0; n < 23; ++n) {
        if (maker.Design()[n] > kLimits[n] ||
            (design[n] <= kLimits[n] && maker.Design()[n] != design[n])) {
            std::abort();
        }
    }
    if (size <= 24) {
        return 0;
    }
    // The pack in a block of its own size, so that any read past it is caught.
    const size_t packSize = size - 24;
    HeapScope scope(MemRootHeap(kHeapInstance));
    auto* pack = static_cast<uint8_t*>(MemAllocAligned(packSize, 16));
    if (pack == nullptr) {
        return 0;
    }
    std::memcpy(pack, data + 24, packSize);
    NenpyouPose pose;
    const int32_t kind = data[0] % 16;
    if (NenpyouDecodePose(pack, static_cast<uint32_t>(packSize), kind, &pose)) {
        const uint8_t* scene = DataPack::GetEntry(pack, static_cast<uint32_t>(kind));
        const int32_t bytes = DataPack::GetEntrySize(pack, static_cast<uint16_t>(kind));
        if (scene == nullptr || bytes < 1600 || scene < pack || scene + 1600 > pack + packSize) {
            std::abort();
        }
        uint8_t block[EndingPhotoScene::kBytes];
        std::memcpy(block, scene, sizeof block);
        WqMatrix m;
        EndingPhotoScene::Matrix(block, EndingPhotoScene::kPersonMatrix, &m);
        EndingPhotoScene::Matrix(block, EndingPhotoScene::kBallMatrix, &m);
        WqPose poses[EndingPhotoScene::kPoseNodes];
        EndingPhotoScene::Poses(block, poses, EndingPhotoScene::kPoseNodes);
        (void)EndingPhotoScene::Word(block, EndingPhotoScene::kPersonFlag);
        (void)EndingPhotoScene::Word(block, EndingPhotoScene::kBallFlag);
    }
    MemFree(pack);
    return 0;
}
