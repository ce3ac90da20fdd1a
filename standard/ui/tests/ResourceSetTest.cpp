/*
 * Packs made in memory are opened as resource sets and taken through registering textures,
 * building a texture table for each model, loading motions, and then releasing models and
 * textures. The fixture supplies the memory manager, the global texture manager and a model reader
 * that returns pack entries untouched. Packs are first copied into guest memory, because an opened
 * set refers to its tables by 32-bit guest addresses. The second test passes packs and arguments
 * that must be turned down.
 */
#include "standard/ui/ResourceSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/DataPack.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

using stdfix::Bytes;

class ResourceSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gTextureManager = new TextureManager;
        ResourceSetModelReader reader;
        // Each lookup hands back the pack entry itself, so the 16-byte filler models of Desc() are
        // enough, and a loaded model's pointer can be compared directly with DataPack::GetEntry.
        reader.findObject = [](void* entry, uint32_t, const void** out) {
            *out = entry;
            return true;
        };
        reader.findMotion = reader.findObject;
        reader.findAnimation = reader.findObject;
        ResourceSetSetModelReader(reader);
    }
    void TearDown() override {
        {
            // The copies and the texture manager have to be freed, and this heap scope closed,
            // while the memory manager is still up; Term() comes last.
            HeapScope scope(MemRootHeap(kHeapInstance));
            for (void* p : guestCopies_) {
                MemFree(p);
            }
            delete gTextureManager;
            gTextureManager = nullptr;
        }
        ResourceSetSetModelReader(ResourceSetModelReader{});
        GetMemoryManager().Term();
    }
    // Copies the bytes into a 16-byte aligned guest block and records it for TearDown, which frees
    // it even after a failed ASSERT. A test must not free the result itself.
    void* Guest(const Bytes& b) {
        HeapScope scope(MemRootHeap(kHeapInstance));
        void* p = MemAllocAligned(b.size(), 16);
        std::memcpy(p, b.data(), b.size());
        guestCopies_.push_back(p);
        return p;
    }
    // Model 0 uses textures 0 and 1, model 1 only texture 1. The different widths, 4 and 8, show
    // which texture a record or table entry came from.
    static stdfix::ResourceSetDesc Desc() {
        stdfix::ResourceSetDesc d;
        d.models = {Bytes(16, 1), Bytes(16, 2)};
        d.textures = {stdfix::textureImage(4, 4, 3, 0x8000), stdfix::textureImage(8, 8, 1, 0x8000)};
        d.modelTextures = {{0, 1}, {1}};
        d.motions = {{1, 1}, {2, 16}};
        return d;
    }
    std::vector<void*> guestCopies_;
};

TEST_F(ResourceSetTest, OpensOnceRegistersAndBuildsTables) {
    Bytes bytes = stdfix::resourceSetPack(Desc());
    void* pack = Guest(bytes);
    ResourceSetHeader* set = OpenResourceSet(pack, static_cast<uint32_t>(bytes.size()));
    ASSERT_NE(set, nullptr);
    // Opening turns the set's table offsets into guest addresses in place. This snapshot shows
    // that a second opening does not convert them again.
    std::vector<uint8_t> once(reinterpret_cast<uint8_t*>(set),
                              reinterpret_cast<uint8_t*>(set) + 200);
    EXPECT_EQ(OpenResourceSet(pack), set);  // a second opening changes nothing
    EXPECT_EQ(std::memcmp(once.data(), set, once.size()), 0);
    auto table = [](uint32_t address) {
        return static_cast<const ResourceSetTable*>(guest::toHost(address));
    };
    Texture records[2];
    ASSERT_EQ(RegisterTextures(records, 2, table(set->textures), pack), 1);
    EXPECT_GE(records[1].id, 0);
    EXPECT_EQ(records[1].width, 8);
    // Room for both tables: two entries for model 0 and one for model 1. The block has to outlive
    // the use of the pairs' tables.
    std::vector<uint8_t> memory(TextureTableBytes(2) + TextureTableBytes(1));
    ResourceSetModel pairs[2];
    ASSERT_EQ(LoadModels(pairs, 2, table(set->models), table(set->textureSets), records, 2,
                         memory.data(), pack),
              1);
    EXPECT_EQ(pairs[1].model, DataPack::GetEntry(pack, 2));
    ASSERT_NE(pairs[0].table, nullptr);
    EXPECT_EQ(pairs[0].table->entries[1].width, 8);
    EXPECT_EQ(pairs[0].table->entries[1].spare & 0xFFFF, 101u);  // the first parameter
    // Too little memory: nothing built, success.
    TextureTable* none = nullptr;
    EXPECT_EQ(
        BuildTextureSet(&none, 0, table(set->textureSets), records, 2, memory.data(), 100, pack),
        1);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(BuildTextureSet(&none, 0, table(set->textureSets), records, 1, memory.data(),
                              static_cast<uint32_t>(memory.size()), pack),
              0);  // texture number 1 beyond a count of 1
    const void* motions[2];
    EXPECT_EQ(LoadMotions(motions, 2, table(set->motions), pack), 1);
    // The sample's motion {2, 16} loads, but 17 in the same position is refused.
    const uint32_t kind17[2] = {1, 17};
    const void* m = nullptr;
    EXPECT_EQ(LoadMotion(&m, kind17, pack), 0);
    ReleaseModels(pairs, 2);
    EXPECT_EQ(pairs[0].table, nullptr);
    EXPECT_EQ(UnregisterTextures(records, 2), 1);
    EXPECT_EQ(gTextureManager->Find(records[0].id), nullptr);
}

TEST_F(ResourceSetTest, RefusedSets) {
    stdfix::ResourceSetDesc old = Desc();
    old.version = 0x08120100;
    Bytes a = stdfix::resourceSetPack(old);
    EXPECT_EQ(OpenResourceSet(Guest(a), static_cast<uint32_t>(a.size())), nullptr);
    EXPECT_EQ(OpenResourceSet(nullptr), nullptr);
    Bytes b = stdfix::resourceSetPack(Desc());
    void* pack = Guest(b);
    uint32_t start = DataPack::GetDataStartOffset(pack);
    uint32_t models;
    // In a pack not yet opened, this word is still an offset from the data start, so start +
    // models is where the model table begins, with its count first.
    std::memcpy(&models, static_cast<uint8_t*>(pack) + start + 8, 4);
    uint32_t huge = 0x7FFFFFFF;
    std::memcpy(static_cast<uint8_t*>(pack) + start + models, &huge, 4);  // model count
    EXPECT_EQ(OpenResourceSet(pack, static_cast<uint32_t>(b.size())), nullptr);
    // Capacity below the texture count registers nothing.
    Bytes c = stdfix::resourceSetPack(Desc());
    void* p2 = Guest(c);
    ResourceSetHeader* set = OpenResourceSet(p2, static_cast<uint32_t>(c.size()));
    ASSERT_NE(set, nullptr);
    Texture one[1];
    EXPECT_EQ(RegisterTextures(
                  one, 1, static_cast<const ResourceSetTable*>(guest::toHost(set->textures)), p2),
              0);
}

}  // namespace
