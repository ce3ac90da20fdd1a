/*
 * Checks how the object manager owns objects from construction to deletion, and how a separate
 * registry keeps header pointers. A new object joins the manager's live list, becomes pending when
 * its last reference goes, and is deleted by a later Update or by Destroy. The manager is a
 * global, so the fixture makes a new one for each test; the counted objects report their deletion
 * through a global counter. The registry test has no fixture and stops the registry itself at both
 * ends.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvObject.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/SvObjectRegistry.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

namespace {

// Kept outside the objects because it is read after they are gone; SetUp zeroes it.
int g_deleted = 0;

class Counted : public SvObject {
  public:
    // The countdown is the number of updates a released object outlives: 0 goes in the first
    // Update, 1 in the second.
    explicit Counted(int pendingCountdown = 0, SvChunkHeader* chunk = nullptr) : SvObject(chunk) {
        countdown = pendingCountdown;
    }
    ~Counted() override { ++g_deleted; }
};

class SvObjectManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_deleted = 0;
        // Create returns 0 while a manager exists, so the instance is cleared first. The serial
        // test also needs a fresh manager to see 11.
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    }
    void TearDown() override {
        // Some tests destroy the manager themselves, and a Destroy without one returns 0 and files
        // a report.
        if (SvObjectManager::GetInstance())
            SvObjectManager::Destroy();
    }
    tarnfix::SvReports reports_;
};

TEST_F(SvObjectManagerTest, SerialsStartAtElevenAndCountTheLiveList) {
    EXPECT_EQ(SvObjectManager::GetNewestSerial(), 0u);
    auto* a = new Counted;
    auto* b = new Counted;
    EXPECT_EQ(a->serial, 11u);
    EXPECT_EQ(b->serial, 12u);
    EXPECT_EQ(std::memcmp(a->tag, "BASE", 4), 0);
    EXPECT_EQ(a->listState, 1);
    EXPECT_EQ(a->refCount, 1);
    EXPECT_EQ(SvObjectManager::GetObjectCount(), 2);
    EXPECT_EQ(SvObjectManager::GetNewestSerial(), 12u);
    EXPECT_EQ(SvObjectManager::GetFirstObject(), b);  // newest first
    EXPECT_EQ(SvObjectManager::GetNextObject(b), a);
    EXPECT_EQ(SvObjectManager::GetNextObject(a), nullptr);
    a->Release();
    b->Release();
    SvObjectManager::Update();
    auto* c = new Counted;
    EXPECT_EQ(c->serial, 13u);  // never reused
    // No Update follows: the object stays pending until TearDown destroys the manager.
    c->Release();
}

TEST_F(SvObjectManagerTest, ReleasedObjectsWaitTheirCountdown) {
    auto* quick = new Counted(0);
    auto* slow = new Counted(1);
    EXPECT_EQ(quick->AddRef(), quick);
    quick->Release();
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 0);  // one reference left
    quick->Release();
    slow->Release();
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 2);
    EXPECT_EQ(SvObjectManager::GetObjectCount(), 0);  // the live walk
    // The field still counts pending objects and drops only on deletion, while GetObjectCount
    // walks the live list: here 2 against 0.
    EXPECT_EQ(SvObjectManager::GetInstance()->objectCount, 2u);
    // A second release of a pending object moves nothing; a pending object takes no reference.
    slow->Release();
    EXPECT_EQ(slow->listState, 2);
    EXPECT_EQ(slow->AddRef(), nullptr);
    // One update deletes `quick` (countdown 0) and only uses up the countdown of `slow`, which the
    // next update deletes.
    EXPECT_EQ(SvObjectManager::Update(), 1);
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 1);
    SvObjectManager::Update();
    EXPECT_EQ(g_deleted, 2);
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 0);
    EXPECT_EQ(SvObjectManager::GetInstance()->objectCount, 0u);
}

TEST_F(SvObjectManagerTest, ContainersCopyTheChunkOrStartEmpty) {
    tarnfix::Chunk c;
    c.tag = "TEST";
    c.own = {1, 2, 3, 4, 5, 6, 7, 8};
    tarnfix::GuestBuffer bytes(tarnfix::build(c, false));
    auto* chunk = reinterpret_cast<SvChunkHeader*>(bytes.data());
    auto* o = new Counted(0, chunk);
    ASSERT_NE(o->container, nullptr);
    EXPECT_NE(static_cast<void*>(o->container), static_cast<void*>(chunk));
    // The size leaves out the header, so the whole chunk is size plus dataOffset bytes.
    EXPECT_EQ(std::memcmp(o->container, chunk, chunk->size + chunk->dataOffset), 0);
    EXPECT_EQ(o->AllocContainer(10), 0);  // it has one
    auto* e = new Counted;
    ASSERT_EQ(e->AllocContainer(10), 1);
    EXPECT_EQ(std::memcmp(e->container->tag, "    ", 4), 0);
    EXPECT_EQ(e->container->dataOffset, 32u);
    // The 10 bytes asked for become 16, after a header of 32.
    EXPECT_EQ(e->container->size, 16u);
    o->Release();
    e->Release();
}

// Records the moves of its container.
class Moving : public SvObject {
  public:
    explicit Moving(SvChunkHeader* chunk) : SvObject(chunk) {}
    void BeforeMove(void* from, void* to) override {
        before[0] = from;
        before[1] = to;
    }
    void AfterMove(void* from, void* to) override {
        after[0] = from;
        after[1] = to;
    }
    void* before[2] = {};
    void* after[2] = {};
};

// A compaction request makes the next update slide the manager's own heap: containers move,
// their objects hear of it before and after and keep the new address; blocks that no object
// owns stay where they are.
TEST_F(SvObjectManagerTest, CompactionMovesContainersAndTellsTheirObjects) {
    // A second Create would keep the fixture's manager and ignore the new heap, so that manager
    // has to go first.
    SvObjectManager::Destroy();
    tarnfix::GuestBuffer area(size_t(64 * 1024));
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    auto* heap = new (storage) YqHeap(area.data(), uint32_t(area.size()), 16);
    ASSERT_EQ(SvObjectManager::Create(heap), 1);
    tarnfix::Chunk c;
    c.tag = "TEST";
    c.own.assign(200, 7);
    tarnfix::GuestBuffer bytes(tarnfix::build(c, false));
    auto* chunk = reinterpret_cast<SvChunkHeader*>(bytes.data());
    auto* gone = new Moving(chunk);  // highest in the heap
    auto* kept = new Moving(chunk);
    void* loose = SvObjectManager::Alloc(64);
    ASSERT_NE(loose, nullptr);
    // Kept only as an address to compare with: after the move the container is no longer there.
    SvChunkHeader* old = kept->container;
    gone->Release();
    SvObjectManager::Update();        // deletes `gone`: a gap above `kept`
    EXPECT_EQ(kept->container, old);  // nothing moves without a request
    SvObjectManager::GetInstance()->compactRequest = 1;
    SvObjectManager::Update();
    // The update clears the request, so each compaction has to be asked for again.
    EXPECT_EQ(SvObjectManager::GetInstance()->compactRequest, 0u);
    ASSERT_NE(kept->container, old);
    // Containers slide towards the top of the heap, into the gap that `gone` left.
    EXPECT_GT(static_cast<void*>(kept->container), static_cast<void*>(old));
    EXPECT_EQ(kept->before[0], old);
    EXPECT_EQ(kept->before[1], kept->container);
    EXPECT_EQ(kept->after[0], old);
    EXPECT_EQ(kept->after[1], kept->container);
    EXPECT_EQ(std::memcmp(kept->container, chunk, chunk->size + chunk->dataOffset), 0);
    kept->Release();
    SvObjectManager::Free(loose);
    SvObjectManager::Update();
    // The manager must go before the heap it allocates from, and the heap before the local buffer
    // under it. The heap was built by placement new, so its destructor is called by hand.
    SvObjectManager::Destroy();
    heap->~YqHeap();
    ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
}

// Three objects are live, one of them with two references, and a fourth is pending. Destroy
// deletes all four whatever their reference counts, and files a single report for the three live
// ones.
TEST_F(SvObjectManagerTest, DestroyDeletesWhatRemainsAndReportsLiveObjectsOnce) {
    auto* shared = new Counted;
    shared->AddRef();
    new Counted;
    new Counted;
    (new Counted)->Release();  // pending only: no report of its own
    EXPECT_EQ(SvObjectManager::Destroy(), 1);
    EXPECT_EQ(g_deleted, 4);
    int reports20 = 0;
    for (const auto& r : reports_.objectReports())
        reports20 += r == std::make_pair(3, 20);
    EXPECT_EQ(reports20, 1);
    EXPECT_EQ(SvObjectManager::VerifyGone(), 1);
    EXPECT_EQ(SvObjectManager::Destroy(), 0);
    EXPECT_TRUE(reports_.hasObject(3, 19));
    // Without a manager an object is failed at once.
    auto* orphan = new Counted;
    EXPECT_TRUE(orphan->IsFailed());
    // With no manager there is no pending list to wait in, so the object is deleted directly.
    delete orphan;
}

TEST_F(SvObjectManagerTest, OnlyPendingObjectsAtDestroyAreDeletedSilently) {
    (new Counted(5))->Release();
    // Destroy does not wait for the countdown of 5.
    EXPECT_EQ(SvObjectManager::Destroy(), 1);
    EXPECT_EQ(g_deleted, 1);
    EXPECT_FALSE(reports_.hasObject(3, 20));
}

TEST_F(SvObjectManagerTest, SecondCreateKeepsTheFirstManager) {
    SvObjectManager* first = SvObjectManager::GetInstance();
    auto* o = new Counted;
    EXPECT_EQ(SvObjectManager::Create(nullptr), 0);
    EXPECT_TRUE(reports_.hasObject(3, 18));
    EXPECT_EQ(SvObjectManager::GetInstance(), first);
    EXPECT_EQ(SvObjectManager::GetObjectCount(), 1);
    // VerifyGone returns 1 only once the manager has been destroyed; here the first one still
    // stands.
    EXPECT_EQ(SvObjectManager::VerifyGone(), 0);
    EXPECT_TRUE(reports_.hasObject(3, 17));
    o->Release();
}

}  // namespace

namespace {

TEST(SvObjectRegistry, KeepsOneEntryPerHeaderUntilStopped) {
    struct Header {
        char tag[4];
    };
    // One header more than the 16 entries the registry holds. Only number 3 has its own tag; the
    // others share one, so entries are told apart by address and not by tag.
    Header headers[17];
    for (int i = 0; i < 17; ++i)
        std::memcpy(headers[i].tag, i == 3 ? "HTXS" : "ABCD", 4);
    // The registry is global, so stopping it first gives a known state whatever ran before.
    SvObjectRegistryStop();
    EXPECT_EQ(SvObjectRegistryRegister(&headers[0]), 0);  // not started
    SvObjectRegistryStart();
    EXPECT_EQ(SvObjectRegistryRegister(nullptr), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(SvObjectRegistryRegister(&headers[i]), 1) << i;
    // Registering a known header succeeds even when the registry is full, and takes no second
    // entry: the count stays 16.
    EXPECT_EQ(SvObjectRegistryRegister(&headers[5]), 1);   // already there
    EXPECT_EQ(SvObjectRegistryRegister(&headers[16]), 0);  // full
    EXPECT_EQ(SvObjectRegistryCount(), 16);
    EXPECT_EQ(SvObjectRegistryFind("HTXS"), &headers[3]);
    EXPECT_EQ(SvObjectRegistryUnregister(&headers[3]), 1);
    EXPECT_EQ(SvObjectRegistryUnregister(&headers[3]), 0);
    EXPECT_EQ(SvObjectRegistryFind("HTXS"), nullptr);
    EXPECT_EQ(SvObjectRegistryRegister(&headers[16]), 1);  // room again
    // Stop returns the number of entries it drops: 15 of the first 16 headers and the last one. It
    // also leaves no pointers to the local array behind.
    EXPECT_EQ(SvObjectRegistryStop(), 16);
    EXPECT_EQ(SvObjectRegistryCount(), 0);
}

}  // namespace
