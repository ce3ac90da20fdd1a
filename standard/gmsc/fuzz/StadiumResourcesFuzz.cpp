// The scene's stadium resources (file 85) from untrusted bytes: a pack taken as the ball and
// shadow set either gives both records, inside the pack, or none; whatever the bytes, nothing
// is read outside them and the resources let go of what they took.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/human3d/ModelFile.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/ResourceSet.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/SceneResourceFixtures.h"

namespace {

// Copies each input to the mode heap, hands it to a GmscGraphicResource as its stadium pack and
// compares the two records it gives with its result. The resources are then deleted, and the
// heap's free total must be back where it stood just after the copy was made. Ready has to run
// first, as it sets up the memory manager, the texture manager and the model reader, once per
// process.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "StadiumResourcesFuzz: %s\n", what);
    std::abort();
}

void Ready() {
    static bool ready = [] {
        host::resetPlatform();
        GetMemoryManager().Init();
        gTextureManager = new TextureManager;
        ResourceSetModelReader reader;
        // A model counts as found only when FindObject returns 1 and also gives an object.
        reader.findObject = [](void* entry, uint32_t size, const void** out) {
            return ModelFile::FindObject(out, entry, size) == 1 && *out != nullptr;
        };
        ResourceSetSetModelReader(reader);
        return true;
    }();
    (void)ready;
}

bool Inside(const void* p, const uint8_t* base, uint32_t size) {
    const auto* b = static_cast<const uint8_t*>(p);
    // The end is exclusive: a pointer to base + size is outside, and a size of 0 holds nothing.
    return b >= base && b < base + size;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {stdfix::sceneBallModelSet()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x100000) {
        return 0;
    }
    Ready();
    CHeap* heap = MemRootHeap(kHeapMode);
    HeapScope scope(heap);
    const auto bytes = static_cast<uint32_t>(size);
    // An empty input still gets a 1-byte block, while the pack's size is passed on as 0.
    auto* copy = static_cast<uint8_t*>(MemAllocAligned(bytes > 0 ? bytes : 1, 16));
    if (copy == nullptr) {
        return 0;
    }
    std::memcpy(copy, data, size);
    // Taken after the copy's own allocation, so the copy does not count as memory kept.
    const uint32_t free = heap->FreeTotal();
    {
        auto* resources = new GmscGraphicResource(heap, heap, heap, heap);
        const int32_t taken = resources->SetStadiumResources(copy, bytes);
        ResourceSetModel records[2] = {};
        if (resources->GetStadiumRecords(records) != taken) {
            Fail("the records disagree with the set's result");
        }
        // The pointers are checked only for a taken pack; a refused one must merely agree on the
        // result.
        if (taken == 1 &&
            (!Inside(records[0].model, copy, bytes) || !Inside(records[1].model, copy, bytes) ||
             records[0].table == nullptr || records[1].table == nullptr)) {
            Fail("a record outside its pack");
        }
        delete resources;
    }
    if (heap->FreeTotal() != free) {
        Fail("the resources kept memory");
    }
    MemFree(copy);
    return 0;
}
