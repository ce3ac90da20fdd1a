/*
 * Checks the size and index arithmetic of the image set kinds, and the choice of each kind's
 * palette from a pack built in memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/ui/ImageSetKinds.h"
#include "tools/stdfixtures/StdFixtures.h"

TEST(ImageSetKinds, ArchiveAndBlockGeometry) {
    // A block is 1056 bytes, 32 of header and 1024 of palette, plus one byte per texture pixel: a
    // 32 x 16 texture gives 1056 + 512 = 1568.
    const struct {
        int32_t kind;
        uint32_t block;
    } blocks[] = {{0, 2080}, {1, 1568},  {12, 3104}, {3, 5152},
                  {4, 9248}, {15, 9248}, {2, 17440}, {17, 33824}};
    for (const auto& b : blocks) {
        EXPECT_EQ(ImageSetBlockSize(*ImageSetKindInfo(b.kind)), b.block) << b.kind;
    }
    const ImageSetKind& flags = *ImageSetKindInfo(0);
    EXPECT_EQ(ImageSetStride(flags), 720u);
    // 126 entries of 720 bytes each.
    EXPECT_EQ(ImageSetArchiveSize(flags), 90720u);
    // 32 x 32 images fill their stride exactly, so a whole 16 bytes of padding follow.
    EXPECT_EQ(ImageSetStride(*ImageSetKindInfo(19)), 1040u);
    EXPECT_EQ(ImageSetKindInfo(20), nullptr);

    const ImageSetKind& promotion = *ImageSetKindInfo(2);
    // An index past the end becomes 0, not the last entry. It is cut to 16 bits first, so 65539
    // turns into 3, which is in range.
    EXPECT_EQ(ImageSetClampIndex(promotion, 65), 0);
    EXPECT_EQ(ImageSetClampIndex(promotion, 64), 64);
    EXPECT_EQ(ImageSetClampIndex(promotion, 65536 + 3), 3);
    EXPECT_EQ(ImageSetClampIndex(*ImageSetKindInfo(11), 238), 0);
    EXPECT_EQ(ImageSetClampIndex(*ImageSetKindInfo(11), 237), 237);
}

TEST(ImageSetKinds, PalettesFromTheSharedFile) {
    host::resetPlatform();
    GetMemoryManager().Init();
    CHeap* heap = MemRootHeap(kHeapMode);
    {
        HeapScope scope(heap);
        std::vector<stdfix::PackEntry> entries;
        // Entry i is filled with the byte i + 1, so a copied palette tells which entry it came
        // from and none looks like zeroed memory.
        for (int32_t i = 0; i < 20; ++i) {
            // Entry 5 is cut short: kind 18, which takes it, has no palette.
            entries.push_back({"pl" + std::to_string(i),
                               stdfix::Bytes(i == 5 ? 512 : 1024, static_cast<uint8_t>(i + 1))});
        }
        const stdfix::Bytes pack = stdfix::buildPack(entries);
        auto* palettes = new ImageSetPalettes;
        palettes->LoadFrom(pack.data(), static_cast<uint32_t>(pack.size()));
        uint8_t out[1024];
        const struct { int32_t kind, entry; } kinds[] = {{0, 3}, {17, 0}, {19, 19}, {12, 6}};
        for (const auto& k : kinds) {
            EXPECT_EQ(ImageSetPaletteEntry(k.kind), k.entry);
            palettes->CopyPalette(out, k.kind);
            EXPECT_EQ(out[0], k.entry + 1) << k.kind;
            EXPECT_EQ(out[1023], k.entry + 1) << k.kind;
        }
        EXPECT_EQ(palettes->Get(18), nullptr);
        // `out` still holds the 7s of entry 6 from the loop, so the zero shows that a missing
        // palette clears the buffer.
        palettes->CopyPalette(out, 18);
        EXPECT_EQ(out[0], 0);
        // Deleted before Term, while its heap still exists.
        delete palettes;
    }
    GetMemoryManager().Term();
}
