/*
 * Checks the life of the match effect file, number 57: queued by Load, filled by Deliver in place
 * of the disc, reported by IsReady and handed out by Get as three models with their motions and
 * one texture table. Get leaves the caller's struct alone until the data are in. The textures are
 * registered with the global gTextureManager, so its count shows whether Release and the
 * destructor give them back.
 */
#include "standard/human3d/MatchEffectResource.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/wq/wqMotion.h"
#include "tools/stdfixtures/StadiumFixtures.h"

namespace {

class MatchEffectResourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        MemPushHeap(heap_);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
    }
    void TearDown() override {
        gFileManager->ReleaseAll();
        delete gFileManager;
        delete gTextureManager;
        gFileManager = nullptr;
        gTextureManager = nullptr;
        MemPopHeap();
        GetMemoryManager().Term();
    }
    // Hands file 57 to the queued load, as the disc would.
    int Deliver(const stdfix::Bytes& file) {
        int n = 0;
        char path[kFileIdPathSize];
        FilePathById(path, 57);
        while (FileBase* f = gFileManager->QueueHead()) {
            // Unlinking comes before the checks because the loop always takes the head: a skipped
            // file left in the queue would be met again without end.
            f->queueLink.Unlink();
            // Files already loaded or with another path are dropped uncounted, so a result of 1
            // means that exactly one load of file 57 was waiting.
            if (f->state == FileBase::kLoaded || std::strcmp(path, f->GetPath()) != 0) {
                continue;
            }
            auto* into = static_cast<uint8_t*>(MemAllocAligned(file.size() + 16, 16));
            std::memcpy(into, file.data(), file.size());
            f->SetData(into, static_cast<int32_t>(file.size()));
            ++n;
        }
        return n;
    }
    CHeap* heap_ = nullptr;
};

TEST_F(MatchEffectResourceTest, FindsTheThreeEffectsAndTheirTexturesOnceTheFileIsIn) {
    auto* r = new MatchEffectResource(heap_);
    OneShotResources out;
    // A byte pattern rather than zeros, so that even a null pointer written by Get would show in
    // the comparison.
    std::memset(&out, 0x5A, sizeof out);
    const OneShotResources untouched = out;
    r->Get(&out);
    EXPECT_EQ(std::memcmp(&out, &untouched, sizeof out), 0);
    EXPECT_EQ(r->IsReady(), 0);

    r->Load();
    ASSERT_NE(r->File(), nullptr);
    r->Get(&out);  // not loaded yet
    EXPECT_EQ(std::memcmp(&out, &untouched, sizeof out), 0);
    ASSERT_EQ(Deliver(stdfix::matchEffectFile()), 1);
    ASSERT_EQ(r->IsReady(), 1);
    r->Get(&out);
    // Each effect's node motion has its own end time, so motions handed out in the wrong order
    // would fail.
    const float ends[3] = {20.0f, 30.0f, 40.0f};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(out.models[i], nullptr) << i;
        ASSERT_NE(out.nodeMotions[i], nullptr) << i;
        EXPECT_FLOAT_EQ(out.nodeMotions[i]->end, ends[i]) << i;
        ASSERT_NE(out.materialMotions[i], nullptr) << i;
        EXPECT_EQ(out.materialMotions[i]->flags & 0x10, 0x10u) << i;
    }
    ASSERT_NE(out.textures, nullptr);
    const auto* table = static_cast<const TextureTable*>(out.textures);
    EXPECT_EQ(table->count, 2u);
    EXPECT_EQ(gTextureManager->Count(), 2);

    // Release returns the resource to its state before Load: no textures registered, not ready,
    // and Get writes nothing.
    r->Release();
    EXPECT_EQ(gTextureManager->Count(), 0);
    EXPECT_EQ(r->IsReady(), 0);
    std::memset(&out, 0x5A, sizeof out);
    r->Get(&out);
    EXPECT_EQ(std::memcmp(&out, &untouched, sizeof out), 0);
    // Loaded again, it builds again.
    r->Load();
    ASSERT_EQ(Deliver(stdfix::matchEffectFile()), 1);
    ASSERT_EQ(r->IsReady(), 1);
    r->Get(&out);
    EXPECT_NE(out.models[2], nullptr);
    EXPECT_EQ(gTextureManager->Count(), 2);
    // Deleted without a Release this time, so the destructor itself has to unregister both
    // textures.
    delete r;
    EXPECT_EQ(gTextureManager->Count(), 0);
}

TEST_F(MatchEffectResourceTest, AFileThatIsNoPackGivesNoEffects) {
    auto* r = new MatchEffectResource(heap_);
    r->Load();
    ASSERT_EQ(Deliver(stdfix::Bytes(64, 0xEE)), 1);
    // Ready means that the file has arrived, not that its contents are usable; a caller waiting on
    // IsReady therefore gets past a bad file and finds null models.
    ASSERT_EQ(r->IsReady(), 1);
    OneShotResources out = {};
    r->Get(&out);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out.models[i], nullptr);
        EXPECT_EQ(out.nodeMotions[i], nullptr);
    }
    EXPECT_EQ(gTextureManager->Count(), 0);
    delete r;
}

}  // namespace
