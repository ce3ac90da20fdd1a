// Appearance members and player model data from the disc: whatever they hold, inflating and
// building a person reads only inside the member and its inflated pack, and the chunk table
// of a model pack reads only inside the pack. The first input byte picks the reader.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/HumanParts.h"
#include "standard/human3d/PersonAppearance.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/AppearanceFixtures.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    std::vector<uint8_t> s = {0};
    const stdfix::Bytes member = stdfix::personHeadMember(stdfix::PersonHeadDesc{});
    s.insert(s.end(), member.begin(), member.end());
    seeds.push_back(s);
    s = {1};
    // The model pack of the sample model data (entry 0 of its outer pack).
    const stdfix::Bytes data = stdfix::playerModelData();
    const uint32_t start = 32;  // header and two offsets, aligned to 16
    const uint32_t end = start + stdfix::getU32(data, 20);
    s.insert(s.end(), data.begin() + start, data.begin() + end);
    seeds.push_back(s);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        host::resetPlatform();
        GetMemoryManager().Init();
        ready = true;
    }
    if (size < 1) {
        return 0;
    }
    HeapScope scope(MemRootHeap(kHeapInstance));
    const auto n = static_cast<uint32_t>(size - 1);
    auto* bytes = static_cast<uint8_t*>(MemAllocAligned(n + 16, 16));
    if (bytes == nullptr) {
        return 0;
    }
    std::memcpy(bytes, data + 1, n);
    if (data[0] % 2 == 0) {
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        auto* inflated = static_cast<uint8_t*>(MemAllocAligned(65536, 16));
        auto* p = new PersonAppearance;
        PersonAppearanceRequest r;
        r.kind = 3;
        r.fileBuffer = bytes;
        r.inflateDest = inflated;
        r.inflateSize = 65536;
        FileBase* file = p->Request(r);
        if (file != nullptr) {
            file->SetData(bytes, static_cast<int32_t>(n));
        }
        p->Build();
        delete p;
        MemFree(inflated);
        gFileManager->ReleaseAll();
        delete gFileManager;
        delete gTextureManager;
        gFileManager = nullptr;
        gTextureManager = nullptr;
    } else {
        auto* tables = new HumanPartTables;
        // The model pack is entry 0 of the model data; the input is taken as the pack itself.
        BuildHumanChunkTable(*tables, bytes, n);
        delete tables;
    }
    MemFree(bytes);
    return 0;
}
