// Layout images from untrusted bytes: an image the layout check accepts is relocated and every
// item is built into an instance, which selects each animation and updates its tree at a few
// times. Everything the instance reads must lie inside the image, and the build and the
// updates must end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/QlvLayoutImage.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvSprite.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/LayoutFixtures.h"

namespace {

// 262144 bytes; the limit also keeps the later cast of the size to 32 bits lossless.
constexpr uint32_t kMaxImage = 1u << 18;

// Aborting makes the fuzzer record the current input as a crash.
[[noreturn]] void fail(const char* what, uint64_t value) {
    std::fprintf(stderr, "LayoutInstanceFuzz: %s (0x%llx)\n", what,
                 static_cast<unsigned long long>(value));
    std::abort();
}

CHeap* Heap() {
    // The static initializer sets up the platform and heap once, on the first input. Later inputs
    // share that heap, so each run has to give back what it allocates.
    static CHeap* heap = [] {
        host::resetPlatform();
        GetMemoryManager().Init();
        return MemRootHeap(kHeapMode);
    }();
    return heap;
}

// A null pointer counts as an absent record and passes. Otherwise the whole record must fit: 0x20
// bytes in a 0x100-byte image may start at 0xE0 but not at 0xE1. The value reported is the offset
// from the image start, so a pointer 16 bytes before it prints as 0xfffffffffffffff0.
void Inside(const void* p, size_t bytes, const uint8_t* image, uint32_t size, const char* what) {
    const auto* b = static_cast<const uint8_t*>(p);
    if (b == nullptr) {
        return;
    }
    if (b < image || b + bytes > image + size) {
        fail(what, static_cast<uint64_t>(b - image));
    }
}

}  // namespace

// Well-formed images for the fuzzer to mutate: one animated item, two animated items, and a
// hand-built item with three parts.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    stdfix::QlvItemDesc plain;
    plain.name = "plain";
    plain.parts = {{1, 0, 0}, {0, 2, 0xFFFF}, {0, 0, 0}};
    plain.pictures = 1;
    plain.anims = {{{2, 1}}};
    return {
        stdfix::qlvLayout({stdfix::animatedItem("a", 1, 10, 10)}, {"t"}),
        stdfix::qlvLayout({stdfix::animatedItem("a", 1, 0, 0), stdfix::animatedItem("b", 2, 5, 5)},
                          {"t", "u"}),
        stdfix::qlvLayout({plain}, {}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxImage || size == 0) {
        return 0;
    }
    CHeap* heap = Heap();
    HeapScope scope(heap);
    // Relocation writes into the image, while the fuzzer's data is const, so the work is done on a
    // copy.
    auto* image = static_cast<uint8_t*>(MemAllocAligned(size, 16));
    if (image == nullptr) {
        return 0;
    }
    std::memcpy(image, data, size);
    const auto bytes = static_cast<uint32_t>(size);
    const uint32_t base = guest::toGuest(image);
    if (QlvLayoutCheck(image, bytes, base)) {
        QlvLayoutRelocate(image, bytes, base);
        // The check has to accept both forms of an image, before and after relocation; an image
        // that passes only the first time is reported as a failure.
        if (!QlvLayoutCheck(image, bytes, base)) {
            fail("a relocated image no longer passes", bytes);
        }
        uint32_t items;
        uint32_t count;
        // Copied out with memcpy because a plain 32-bit read through a byte pointer would depend
        // on alignment and aliasing.
        std::memcpy(&items, image + kQlvHeadSize, 4);
        std::memcpy(&count, image + kQlvHeadSize + 4, 4);
        // After relocation the header word holds a guest address, so it needs toHost before it can
        // be used as a pointer.
        const uint8_t* table =
            items != 0 ? static_cast<const uint8_t*>(guest::toHost(items)) : nullptr;
        // At most 64 items are built, which bounds the work a single input can cause.
        for (uint32_t i = 0; table != nullptr && i < count && i < 64; ++i) {
            const uint8_t* item = table + kQlvItemSize * i;
            DrawObjectQlvBase o;
            if (!o.Build(item, nullptr, heap)) {
                continue;
            }
            for (int32_t p = 0; p < o.PartCount(); ++p) {
                const QlvPart* part = o.Part(p);
                Inside(part->GetRecord(), kQlvPartSize, image, bytes, "part record outside");
                Inside(part->GetPictureRecord(), kQlvPictureSize, image, bytes,
                       "picture record outside");
                if (const QlvSpriteNode* node = part->GetSpriteNode()) {
                    for (int32_t q = 0; q < node->FixedCount(); ++q) {
                        Inside(node->FixedQuads()[q].record, kQlvSubPictureSize, image, bytes,
                               "sub-picture outside");
                    }
                }
            }
            o.CreateAttachments(2);
            // Runs one pass more than there are animations. With two, passes 0 and 1 select one
            // each and pass 2 updates again without selecting; with none, the tree is still
            // updated once.
            for (int32_t a = 0; a <= o.AnimationCount(); ++a) {
                if (a < o.AnimationCount()) {
                    uint32_t anims;
                    // The word at offset 20 of the item is the guest address of its animation
                    // records, and each record keeps its id at offset 4.
                    std::memcpy(&anims, item + 20, 4);
                    int32_t id;
                    std::memcpy(&id,
                                static_cast<const uint8_t*>(guest::toHost(anims)) +
                                    kQlvAnimSize * static_cast<uint32_t>(a) + 4,
                                4);
                    o.SelectAnimationById(id);
                }
                for (int32_t t : {0, 7, 1000}) {
                    o.SetTime(t);
                    o.Update();
                    // Tracks are checked after every update, so each animation and time is tested
                    // with the tracks the parts hold at that moment.
                    for (int32_t p = 0; p < o.PartCount(); ++p) {
                        Inside(o.Part(p)->GetTrack(), kQlvTrackSize, image, bytes,
                               "part track outside");
                    }
                }
            }
            // The instance's parts point into the image, so it is released before the image is
            // freed.
            o.Release();
        }
    }
    MemFree(image);
    return 0;
}
