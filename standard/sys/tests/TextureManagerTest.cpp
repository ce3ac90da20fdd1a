/*
 * Checks texture registration, lookup by id, raw images, and the tables that the 3D library draws
 * from. Each test gets a new manager and one valid 8 x 8 image in the instance heap, so ids start
 * at 0 and a test may damage the image without affecting the next. The manager keeps pointers to
 * the caller's Texture objects, so tests unregister them before those objects go out of scope.
 * Table tests follow the filter codes from registration into the entry fields and on into the GE
 * command words.
 */
#include "standard/sys/TextureManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/TextureImage.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class TextureManagerTest : public ::testing::Test {
  protected:
    // The memory manager must be running before its heaps are used, and the HeapScope makes the
    // instance heap current for the new manager. TearDown goes the other way: the manager and the
    // image are released before Term.
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gTextureManager = manager_ = new TextureManager;
        image_ = stdfix::textureImage(8, 8, 3, 0x8000);
        data_ = MemRootHeap(kHeapInstance)->Alloc(static_cast<uint32_t>(image_.size()), 16);
        std::memcpy(data_, image_.data(), image_.size());
    }
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            delete manager_;
            gTextureManager = nullptr;
            MemFree(data_);
        }
        GetMemoryManager().Term();
    }
    uint32_t Size() const { return static_cast<uint32_t>(image_.size()); }
    TextureManager* manager_ = nullptr;
    stdfix::Bytes image_;
    void* data_ = nullptr;
};

TEST_F(TextureManagerTest, IdsShareBucketsAndAreFoundByTheirOwnId) {
    // With 262 textures the ids run from 0 to 261, just far enough for a pair 256 apart, 5 and
    // 261, to land in the same bucket list. Removing one must leave the other reachable.
    std::vector<Texture> textures(262);
    for (Texture& t : textures) {
        ASSERT_GE(manager_->Register(&t, data_, Size(), 4, 1, 0, 0), 0);
    }
    EXPECT_EQ(textures[5].id, 5);
    EXPECT_EQ(textures[261].id, 261);
    EXPECT_EQ(manager_->Find(5), &textures[5]);
    EXPECT_EQ(manager_->Find(261), &textures[261]);
    EXPECT_EQ(textures[5].bucketLink.list, textures[261].bucketLink.list);
    manager_->Unregister(5);
    EXPECT_EQ(manager_->Find(5), nullptr);
    EXPECT_EQ(manager_->Find(261), &textures[261]);
    EXPECT_EQ(textures[5].id, -1);
    manager_->Unregister(999);  // no such id: nothing happens
    Texture again;
    EXPECT_EQ(manager_->Register(&again, data_, Size(), 4, 1, 0, 0), 262);  // ids never reused
    // Texture 5 is already out and has id -1, so this loop also passes an id that no texture
    // holds.
    for (Texture& t : textures) {
        manager_->Unregister(t.id);
    }
    manager_->Unregister(again.id);
}

TEST_F(TextureManagerTest, RefusedImagesAndRawSizes) {
    Texture t;
    EXPECT_EQ(manager_->Register(&t, data_, Size() - 1, 4, 1, 0, 0), -1);  // pixels cut short
    // Damages the start of the header, so the image is now refused at its full size too.
    static_cast<uint8_t*>(data_)[0] = 'X';
    EXPECT_EQ(manager_->Register(&t, data_, Size(), 4, 1, 0, 0), -1);
    EXPECT_EQ(t.id, -1);
    // The sides round up to powers of two: 100 x 50 becomes 128 x 64, and at 4 bytes per pixel
    // that is 32768 bytes. One byte less is refused.
    uint32_t need = TextureImageSize(100, 50, 0x8000 | 3);
    EXPECT_EQ(manager_->RegisterRaw(&t, 100, 50, 3, data_, need - 1, 0, 0, 0, 0, 2), -1);
    EXPECT_EQ(t.id, -1);
    void* raw = nullptr;
    {
        HeapScope scope(MemRootHeap(kHeapInstance));
        raw = TextureManager::AllocImage(100, 50, 0x8000 | 3);
    }
    ASSERT_NE(raw, nullptr);
    int32_t id = manager_->RegisterRaw(&t, 100, 50, 3, raw, need, 0, 0, 0, 0, 2);
    ASSERT_GE(id, 0);
    EXPECT_EQ(t.width, 128);
    EXPECT_EQ(t.height, 64);
    EXPECT_EQ(t.table->entries[0].swizzled, 1);  // any mode but 0 is swizzled
    // The texture is unregistered while its pixels still exist; only then is the image memory
    // freed.
    manager_->Unregister(id);
    TextureManager::FreeImage(raw);
    EXPECT_EQ(TextureManager::AllocImage(8, 8, 0x8600), nullptr);  // no byte size
}

TEST_F(TextureManagerTest, TableFilterCodes) {
    alignas(4) uint8_t memory[TextureTableBytes(2)];
    TextureTable* table = TextureManager::CreateTable(memory, 2);
    // Types 1 to 5 map to the minify codes 1, 4, 6, 5 and 7, and the other types tried, 0 and 9,
    // give 0. A magnify value of 1 gives 1, while 0 and 2 both give 0.
    struct Case {
        int32_t type, magnify;
        uint8_t min, mag;
    } cases[] = {{1, 1, 1, 1}, {2, 0, 4, 0}, {3, 2, 6, 0}, {4, 1, 5, 1},
                 {5, 1, 7, 1}, {9, 1, 0, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        TextureManager::SetTableFilter(table, 1, c.type, c.magnify, 0);
        EXPECT_EQ(table->entries[1].minFilter, c.min) << c.type;
        EXPECT_EQ(table->entries[1].magFilter, c.mag) << c.type;
    }
    EXPECT_EQ(table->first, 0u);  // outside guest memory: no entry word the GE could follow
}

// A table in guest memory is one the 3D library draws from: its second word is its first
// entry, and a copied texture brings its own GE list (texture on, filter of the registration's
// codes, format 3 for 32-bit colour, the 8x8 pixels after the 32-byte header, return).
TEST_F(TextureManagerTest, TablesAreLibraryTables) {
    TextureTable* table = nullptr;
    {
        HeapScope scope(MemRootHeap(kHeapInstance));
        table = manager_->CreateTextureTable(2);
    }
    ASSERT_NE(table, nullptr);
    const WqTextureTable* library = TextureManager::LibraryTable(table);
    EXPECT_EQ(library->count, 2);
    // The library header stores a guest address, not a host pointer, so the entry's address is
    // converted before comparing.
    EXPECT_EQ(library->entries, guest::toGuest(&table->entries[0]));
    EXPECT_EQ(wqTextureTableEntry(library, 1), &table->entries[1]);
    EXPECT_EQ(table->entries[1].commandCount, 0u);  // empty: binds nothing
    Texture t;
    int32_t id = manager_->Register(&t, data_, Size(), 4, 1, 0, 0);
    ASSERT_GE(id, 0);
    manager_->CopyTextureObject(table, 1, id);
    const WqTexture* e = wqTextureTableEntry(library, 1);
    EXPECT_EQ(e->width, 8);
    EXPECT_EQ(e->ownerWord, Size());
    const uint32_t pixels = guest::toGuest(data_) + 32;
    // The filter word holds the minify code in its low byte and the magnify code above it:
    // registration type 4 with magnify 1 gives 5 and 1, hence 0x105. The pixel address is split
    // over two words, so 0x08912340 would give 0xA8080008 and 0xA0912340. In 0xB8000303 each 3 is
    // the base-2 logarithm of a side of 8.
    const uint32_t expected[] = {0x1E000001u,
                                 0xC6000105u,
                                 0xC2000001u,
                                 0xC3000003u,
                                 0xA8000008u | ((pixels >> 8) & 0xFF0000),
                                 0xA0000000u | (pixels & 0xFFFFFF),
                                 0xB8000303u,
                                 0xCB000000u,
                                 0x0B000000u};
    // Stops the test on a wrong count, so the loop never compares words outside the list.
    ASSERT_EQ(e->commandCount, 9u);
    for (uint32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(e->commands[i], expected[i]) << i;
    }
    // A filter change rebuilds the list.
    TextureManager::SetTableFilter(table, 1, 1, 0, 0);
    // Type 1 with magnify 0 gives codes 1 and 0. The entry is rebuilt in place, so e still points
    // at it.
    EXPECT_EQ(e->commands[1], 0xC6000001u);
    manager_->Unregister(id);
    manager_->DestroyTextureTable(table);
}

}  // namespace
