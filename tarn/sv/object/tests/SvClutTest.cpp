/*
 * Checks the CLUT system, its units, and the surface and file objects that hold them. The system
 * lives on a heap of its own in guest memory and keeps a list of units; surfaces and CLUT files
 * make units from colours or palette chunks. The fixture builds the heap, then the object manager,
 * then the system, and takes them down with the heap last. Released objects go only after further
 * manager updates, and the units leave the system's list with them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

namespace {

class SvClutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        guest::clearArena();
        area_ = std::make_unique<tarnfix::GuestBuffer>(size_t(256 * 1024));
        heap_ = new (heapStorage_) YqHeap(area_->data(), uint32_t(area_->size()), 16);
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        SvClutSystem::ClearInstance();
        // Verified before the system is created, since the system takes its memory from this heap.
        ASSERT_TRUE(heap_->GetFlags() & YqHeap::kFormatted);
        ASSERT_EQ(SvClutSystem::Create(heap_), 1);
    }
    // Objects go first because they hold units of the system. The system is destroyed only if a
    // test has not already done so, and the heap goes last.
    void TearDown() override {
        SvObjectManager::Destroy();
        if (SvClutSystem::GetInstance())
            SvClutSystem::Destroy();
        heap_->~YqHeap();
    }
    static SvClutSystem* sys() { return SvClutSystem::GetInstance(); }
    bool objectReport(int severity, int code) const { return reports_.hasObject(severity, code); }

    tarnfix::SvReports reports_;
    std::unique_ptr<tarnfix::GuestBuffer> area_;
    alignas(YqHeap) unsigned char heapStorage_[sizeof(YqHeap)];
    YqHeap* heap_ = nullptr;
};

tarnfix::Chunk palette(int n) {
    std::vector<uint32_t> entries(size_t(n), 0xFF00FF00u);
    return tarnfix::hcsf(tarnfix::gimPalette(3, entries));
}

TEST_F(SvClutTest, UnitSizesFollowFormatAndCount) {
    // Format 2 takes 4 bytes an entry, so 16 entries make 64; formats 1 and 7 take 2, so 256 make
    // 512 and 16 make 32. The last two rows are a refused count and a refused format, each with
    // its own error code.
    struct Case {
        uint32_t format, count, bytes;
        int error;
    } cases[] = {{2, 16, 64, 0}, {1, 256, 512, 0}, {7, 16, 32, 0}, {2, 32, 0, 79}, {3, 16, 0, 78}};
    for (const Case& c : cases) {
        // Cleared for each case, so that an earlier error cannot satisfy a later check.
        reports_.clear();
        auto* u = new SvClutUnit(sys(), c.format, c.count, nullptr);
        EXPECT_EQ(u->IsFailed(), c.error != 0) << c.format << "/" << c.count;
        if (c.error)
            EXPECT_TRUE(objectReport(3, c.error)) << c.error;
        else
            EXPECT_EQ(u->bytes, c.bytes);
        // Units are deleted directly, not released through the object manager. Afterwards the
        // system's list must be empty, including the units that failed.
        delete u;
    }
    EXPECT_EQ(sys()->units, nullptr);
    EXPECT_EQ(std::memcmp(sys()->tag, "HCLS", 4), 0);
    // The second create of a system is refused.
    EXPECT_EQ(SvClutSystem::Create(nullptr), 0);
    EXPECT_TRUE(objectReport(3, 63));
}

TEST_F(SvClutTest, LockingIsExclusive) {
    uint32_t colours[16];
    for (uint32_t i = 0; i < 16; ++i)
        colours[i] = i * 0x01010101u;
    auto* surface = new SvClutSurface(2, 16, colours);
    ASSERT_TRUE(surface->IsCreated());
    EXPECT_EQ(surface->countdown, 1);
    SvClutUnit* u = surface->unit;
    uint32_t n = 0;
    auto* data = static_cast<uint32_t*>(u->Lock(&n, 0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(n, 16u);
    EXPECT_EQ(data[5], 0x05050505u);
    // The first lock is still held, so a second one gets null and report 75.
    EXPECT_EQ(u->Lock(&n, 0), nullptr);
    EXPECT_TRUE(objectReport(3, 75));
    u->Unlock();
    // Only one lock was taken, so this second unlock has nothing to undo and is reported.
    u->Unlock();
    EXPECT_TRUE(objectReport(3, 76));
    // Refused although the unit is unlocked now: the cause is the mode argument 1, which has its
    // own error code.
    EXPECT_EQ(u->Lock(&n, 1), nullptr);
    EXPECT_TRUE(objectReport(3, 77));
    surface->Release();
}

TEST_F(SvClutTest, ClutFilesMakeOneUnitPerPalette) {
    tarnfix::GuestBuffer file(tarnfix::build(tarnfix::hclt({palette(16), palette(256)}), false));
    auto* clut = new SvClut(reinterpret_cast<SvChunkHeader*>(file.data()));
    ASSERT_TRUE(clut->IsCreated());
    EXPECT_EQ(std::memcmp(clut->tag, "HCLT", 4), 0);
    ASSERT_EQ(clut->count, 2);
    // The image entry points at the CLUT inside the unit and is no copy, so it is valid only as
    // long as the unit.
    EXPECT_EQ(clut->images[0], &clut->units[0]->clut);
    EXPECT_EQ(clut->units[0]->count, 16u);
    EXPECT_EQ(clut->units[1]->count, 256u);
    EXPECT_EQ(clut->units[1]->typeCode, 2u);  // 8-8-8-8
    EXPECT_EQ(clut->countdown, 1);
    clut->Release();
    // The countdown of 1 delays deletion by one update: the first update leaves the units in
    // place, the second removes them.
    SvObjectManager::Update();
    EXPECT_NE(sys()->units, nullptr);  // survives one more update
    SvObjectManager::Update();
    EXPECT_EQ(sys()->units, nullptr);
}

TEST_F(SvClutTest, BadClutFiles) {
    tarnfix::Chunk v0 = tarnfix::hclt({palette(16)});
    v0.version = 0;
    v0.tag = "XXXX";
    tarnfix::GuestBuffer oldFile(tarnfix::build(v0, false));
    auto* a = new SvClut(reinterpret_cast<SvChunkHeader*>(oldFile.data()));
    EXPECT_TRUE(a->IsFailed());
    EXPECT_TRUE(objectReport(3, 67));
    tarnfix::Chunk other;
    other.tag = "HTSF";
    tarnfix::GuestBuffer emptyFile(tarnfix::build(tarnfix::hclt({other}), false));
    auto* b = new SvClut(reinterpret_cast<SvChunkHeader*>(emptyFile.data()));
    // A file without a palette leaves the object neither failed nor created, with a report of
    // severity 1 only. Code that needs the units must therefore test IsCreated, not just the
    // absence of failure.
    EXPECT_FALSE(b->IsFailed());
    EXPECT_FALSE(b->IsCreated());
    EXPECT_TRUE(objectReport(1, 69));
    a->Release();
    b->Release();
}

TEST_F(SvClutTest, SystemLifetimeAndLeaks) {
    auto* surface = new SvClutSurface(2, 16, nullptr);
    ASSERT_TRUE(surface->IsCreated());
    // Destroying the system succeeds even with a unit still alive, but reports the leak.
    EXPECT_EQ(SvClutSystem::Destroy(), 1);
    EXPECT_TRUE(objectReport(3, 66));
    tarnfix::GuestBuffer file(tarnfix::build(palette(16), false));
    // With no system left, a valid palette file cannot get a unit and the load fails.
    auto* orphan = new SvClutSurface(reinterpret_cast<SvChunkHeader*>(file.data()));
    EXPECT_TRUE(orphan->IsFailed());
    EXPECT_TRUE(objectReport(3, 65));
    EXPECT_EQ(SvClutSystem::Destroy(), 0);
    // The surface's unit outlived its system: taken back by hand before the heap goes.
    surface->unit->system = nullptr;
    surface->Release();
    orphan->Release();
}

}  // namespace
