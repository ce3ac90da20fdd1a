/*
 * Tests that a package built from file bytes exposes its typed records, and that damaged bytes
 * give an empty package. The fixture supplies the package's allocator: a bump allocator over one
 * guest memory buffer, which is made anew for each test and reached through globals because the
 * callbacks are plain functions.
 */
#include "tarn/sv/QzPackage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"

using namespace tarnfix;

namespace {

// Package images live in guest memory, as the game's heaps give them.
GuestBuffer* g_arena = nullptr;
size_t g_used = 0;
void* arenaAlloc(uint32_t size) {
    // Rounds the start up to 16 bytes: with 20 bytes used, the next block begins at 32.
    const size_t at = (g_used + 15) & ~size_t(15);
    if (at + size > g_arena->size())
        return nullptr;
    g_used = at + size;
    return g_arena->data() + at;
}
// Single blocks are not given back; the whole arena goes with the fixture.
void arenaFree(void*) {}

class QzPackageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        arena_ = std::make_unique<GuestBuffer>(size_t(1) << 20);
        g_arena = arena_.get();
        g_used = 0;
        // Static, so the table stays valid after SetUp returns.
        static const QzPackageAllocator a = {&arenaAlloc, &arenaFree};
        QzPackageSetAllocator(&a);
    }
    void TearDown() override {
        // Removed before g_arena is cleared, because arenaAlloc dereferences that pointer.
        QzPackageSetAllocator(nullptr);
        g_arena = nullptr;
    }
    std::unique_ptr<GuestBuffer> arena_;
};

TEST_F(QzPackageTest, ReadsTheRecordTableOfARelocatedImage) {
    const Bytes file = buildQze({QzeRecordBuilder("BmQzCountryInfo", 8).i32(0, 2),
                                 QzeRecordBuilder("BmQzAceInfo", 20).text(4, "Name").i16(16, 7)});
    GuestBuffer in(file);
    QzPackage p(in.data(), file.size());
    ASSERT_NE(p.GetRoot(), nullptr);
    ASSERT_EQ(p.GetItemCount(), 2u);
    EXPECT_STREQ(p.GetItemTypeName(p.GetItem(0)), "BmQzCountryInfo");
    EXPECT_STREQ(p.GetItemTypeName(p.GetItem(1)), "BmQzAceInfo");
    const auto* ace = static_cast<const uint8_t*>(p.GetItemRecord(p.GetItem(1), 20));
    ASSERT_NE(ace, nullptr);
    // The record holds a 32-bit guest address, not a host pointer, so it has to be translated
    // before it is read.
    uint32_t name;
    std::memcpy(&name, ace + 4, 4);
    EXPECT_STREQ(static_cast<const char*>(guest::toHost(name)), "Name");
    // The image is the package's own: the file may go.
    EXPECT_FALSE(p.GetImage() >= in.data() && p.GetImage() < in.data() + in.size());
    EXPECT_EQ(p.GetItem(2), nullptr);
    EXPECT_EQ(p.GetItemRecord(p.GetItem(0), 1u << 20), nullptr);  // not inside the image
}

TEST_F(QzPackageTest, DamagedFilesGiveAnEmptyPackage) {
    const Bytes good = buildQze({QzeRecordBuilder("BmQzCountryInfo", 8)});
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"cut", Bytes(good.begin(), good.begin() + 40)},
        {"not QZEN",
         [&] {
             Bytes b = good;
             std::memcpy(b.data(), "QZEX", 4);
             return b;
         }()},
        {"no QZEC", build(Chunk{"QZEN", {}, {Chunk{"QZEX", Bytes(8, 0), {}}}})},
        {"child off a word boundary",
         [&] {
             // A 16-byte-header child with 2 bytes of data: its sibling starts at byte 18.
             Bytes own(36, 0);
             std::memcpy(own.data(), "ITEM", 4);
             own[4] = 2;
             own[8] = 16;
             std::memcpy(own.data() + 18, "ITEM", 4);
             // Offset 8 of the sibling at byte 18, the same header field that own[8] sets for the
             // first child.
             own[26] = 16;
             Chunk qzec{"QZEC", own, {}};
             qzec.version = 0;
             return build(Chunk{"QZEN", {}, {qzec}});
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuestBuffer in(c.bytes);
        QzPackage p(in.data(), c.bytes.size());
        // Besides the null root, the count must be 0, so that a loop over the items does nothing.
        EXPECT_EQ(p.GetRoot(), nullptr);
        EXPECT_EQ(p.GetItemCount(), 0u);
    }
}

}  // namespace
