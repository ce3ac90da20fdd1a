#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/app/DecompressWorker.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/tests/SceneFileTest.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/SceneResourceFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

// A decompression stand-in: the request inflates at once, reports done after two polls, and
// a cancelled one reports done with what it had (nothing usable).
struct FakeWorker {
    int32_t next = 0;
    int32_t polls = 0;
    int32_t result = 0;
    int32_t cancelled = 0;
    int32_t released = 0;
};
FakeWorker gWorker;

GmscDecompressHooks FakeHooks() {
    GmscDecompressHooks h;
    h.start = [](void* destination, uint32_t capacity, const void* source) {
        gWorker.polls = 0;
        gWorker.cancelled = 0;
        gWorker.result = DecompressInflate(destination, capacity, source);
        return ++gWorker.next;
    };
    h.isDone = [](int32_t) { return ++gWorker.polls >= 2; };
    h.cancel = [](int32_t) { gWorker.cancelled = 1; };
    h.result = [](int32_t) { return gWorker.cancelled != 0 ? 17 : gWorker.result; };
    h.release = [](int32_t) { ++gWorker.released; };
    return h;
}

class GraphicTextures : public SceneFileTest {
  protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        gWorker = FakeWorker{};
        GmscSetDecompressHooks(FakeHooks());
    }
    void TearDown() override {
        delete g_;
        GmscSetDecompressHooks(GmscDecompressHooks{});
        SceneFileTest::TearDown();
    }
    // Stages started, file 86 and the archive in: the textures are loaded.
    GmscGraphicResource* Loaded(const stdfix::Bytes& textures) {
        g_ = new GmscGraphicResource(heap_, heap_, heap_, heap_);
        g_->Start();
        g_->StartStages();
        archive_ = FileLoad(448);
        g_->SetSceneFile(archive_);
        g_->Step();  // creates the holders and opens file 86
        EXPECT_EQ(g_->AreTexturesLoaded(), 0);
        EXPECT_EQ(Deliver(86, textures), 1);
        EXPECT_EQ(Deliver(448, scenes_.file), 1);
        g_->Step();
        EXPECT_EQ(g_->AreTexturesLoaded(), 1);
        return g_;
    }
    FileBase* FileLoad(int32_t id) {
        auto* f = new FileBase;
        f->InitById(id, heap_, 0);
        gFileManager->AddFile(nullptr, f);
        return f;
    }
    // Steps until the slot is ready or let go (at most 10 steps).
    void StepSlot(int32_t slot) {
        for (int32_t i = 0; i < 10 && g_->IsSlotRequested(slot) != 0 && g_->IsSlotReady(slot) == 0;
             ++i) {
            g_->Step();
        }
    }
    GmscGraphicResource* g_ = nullptr;
    FileBase* archive_ = nullptr;
    stdfix::SceneArchive scenes_ = stdfix::sampleSceneArchive();
    stdfix::SceneGraphicFiles files_ = stdfix::sampleSceneGraphicFiles();
};

// Before any override every table entry is base texture 26; the group and base queries clamp
// and fall back to it.
TEST_F(GraphicTextures, TableStartsOnTheDefaultAndGroupsClamp) {
    Loaded(files_.textures);
    Texture* fallback = g_->GetBaseTexture(26);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(g_->GetDefaultTexture(), fallback);
    for (int32_t i : {0, 3, 570, 1141}) {
        EXPECT_EQ(g_->GetTexture(i), fallback) << i;
    }
    EXPECT_EQ(g_->GetTexture(1142), nullptr);
    EXPECT_EQ(g_->GetTexture(-1), nullptr);
    EXPECT_EQ(g_->GetBaseTexture(29), nullptr);
    struct Case {
        int32_t group, item, base;
    };
    for (const Case& c : {Case{0, 7, 14}, Case{0, -3, 10}, Case{1, 2, 7}, Case{2, 4, 24},
                          Case{3, 0, 15}, Case{4, 0, 26}, Case{-1, 0, 26}}) {
        EXPECT_EQ(g_->GetGroupTexture(c.group, c.item), g_->GetBaseTexture(c.base))
            << c.group << "," << c.item;
    }
    EXPECT_EQ(g_->GetBaseTextureOrDefault(4), g_->GetBaseTexture(4));
    EXPECT_EQ(g_->GetBaseTextureOrDefault(5), fallback);
    // No slot: the slot image is the default too, whatever the number.
    EXPECT_EQ(g_->GetSlotImage(0, 0), fallback);
    EXPECT_EQ(g_->GetSlotImage(0, 0x8000), fallback);
}

// A kind-1 slot reads its archive member, unpacks it in the background and overrides the
// table entries of its list by position; indexes of 1142 or more, or negative, are skipped;
// its release puts the default back.
TEST_F(GraphicTextures, OverridePackSetsTableEntries) {
    Loaded(files_.textures);
    EXPECT_EQ(g_->RequestArchiveImages(0, 0), 0);  // no buffers yet
    ASSERT_EQ(g_->AllocateImageBuffers(), 1);
    EXPECT_EQ(g_->RequestArchiveImages(0, 8), 0);  // past the 16-byte member table
    ASSERT_EQ(g_->RequestArchiveImages(0, 0), 1);
    EXPECT_EQ(g_->IsSlotRequested(0), 1);
    EXPECT_EQ(g_->RequestArchiveImages(1, 0), 0);  // one read at a time
    EXPECT_EQ(g_->ReleaseImageBuffers(0), 0);      // refused while requested
    EXPECT_EQ(Deliver(448, scenes_.file, &scenes_.directory, 2), 1);
    StepSlot(0);
    ASSERT_EQ(g_->IsSlotReady(0), 1);
    Texture* fallback = g_->GetDefaultTexture();
    const Texture* at3 = g_->GetTexture(3);
    const Texture* at1141 = g_->GetTexture(1141);
    const Texture* at7 = g_->GetTexture(7);
    EXPECT_NE(at3, fallback);
    EXPECT_NE(at1141, fallback);
    EXPECT_NE(at7, fallback);
    EXPECT_NE(at3, at1141);
    EXPECT_NE(at7, at3);
    int32_t overridden = 0;
    for (int32_t i = 0; i < 1142; ++i) {
        overridden += g_->GetTexture(i) != fallback ? 1 : 0;
    }
    EXPECT_EQ(overridden, 3);
    // Override textures are no slot images (those are kind 2's).
    EXPECT_EQ(g_->GetSlotImage(0, 0), fallback);
    EXPECT_EQ(g_->ReleaseSlot(0), 1);
    EXPECT_EQ(g_->GetTexture(3), fallback);
    EXPECT_EQ(g_->ReleaseSlot(2), 0);
    EXPECT_EQ(g_->ReleaseImageBuffers(0), 1);
}

// A kind-2 slot gives its scene data block and its textures by number; bit 0x8000 or a
// number past its images gives the default.
TEST_F(GraphicTextures, ScenePackGivesDataAndImages) {
    Loaded(files_.textures);
    ASSERT_EQ(g_->AllocateImageBuffers(), 1);
    ASSERT_EQ(g_->RequestImageFile(1, 0), 1);
    EXPECT_EQ(g_->GetSlotData(1), nullptr);
    EXPECT_EQ(Deliver(87, files_.images), 1);
    StepSlot(1);
    ASSERT_EQ(g_->IsSlotReady(1), 1);
    EXPECT_NE(g_->GetSlotData(1), nullptr);
    Texture* fallback = g_->GetDefaultTexture();
    Texture* first = g_->GetSlotImage(1, 0);
    EXPECT_NE(first, fallback);
    EXPECT_NE(g_->GetSlotImage(1, 1), fallback);
    EXPECT_NE(g_->GetSlotImage(1, 1), first);
    EXPECT_EQ(g_->GetSlotImage(1, 2), fallback);
    EXPECT_EQ(g_->GetSlotImage(1, 0x8000), fallback);
    EXPECT_EQ(g_->GetSlotImage(1, -1), fallback);
    EXPECT_EQ(g_->GetTexture(3), fallback);  // scene packs override nothing
}

// A decompression cancelled while it runs is stopped and its slot released, the buffer never
// parsed; a pack that does not unpack is let go the same way.
TEST_F(GraphicTextures, CancelledOrBrokenUnpackReleasesTheSlot) {
    Loaded(files_.textures);
    ASSERT_EQ(g_->AllocateImageBuffers(), 1);
    ASSERT_EQ(g_->RequestArchiveImages(0, 0), 1);
    EXPECT_EQ(Deliver(448, scenes_.file, &scenes_.directory, 2), 1);
    g_->Step();  // the decompression starts
    g_->CancelSlot(0);
    StepSlot(0);
    EXPECT_EQ(gWorker.cancelled, 1);
    EXPECT_EQ(g_->IsSlotReady(0), 0);
    EXPECT_EQ(g_->IsSlotRequested(0), 0);
    EXPECT_EQ(g_->GetTexture(3), g_->GetDefaultTexture());
    // Member 1 is a scene, not a gzip pack: nothing unpacks.
    ASSERT_EQ(g_->RequestImageFile(0, 0), 1);
    EXPECT_EQ(Deliver(87, stdfix::Bytes(files_.images.size(), 0x33)), 1);
    StepSlot(0);
    EXPECT_EQ(g_->IsSlotReady(0), 0);
    EXPECT_EQ(g_->IsSlotRequested(0), 0);
}

// Override lists from the pack are checked against its size: a count of 5000 over six
// indexes (and eight images) overrides those six entries only.
TEST_F(GraphicTextures, OverrideCountPastTheListIsCut) {
    std::vector<stdfix::Bytes> images;
    for (uint8_t f = 1; f <= 8; ++f) {
        images.push_back(stdfix::sceneTextureImage(f));
    }
    const stdfix::Bytes pack = stdfix::overridePack({5, 6, 7, 8, 9, 10}, images, 5000);
    scenes_ = stdfix::sceneArchive({}, {stdfix::gzip(pack)});
    // The member table points image 0 at member 1, through this archive's directory.
    stdfix::Bytes members(2, 0);
    stdfix::putU16(members, 0, 1);
    std::vector<stdfix::Bytes> baseImages;
    for (uint8_t f = 1; f <= 29; ++f) {
        baseImages.push_back(stdfix::sceneTextureImage(f));
    }
    const stdfix::Bytes textures = stdfix::alignedPack(
        {stdfix::alignedPack(baseImages), scenes_.directory, members, files_.imageDirectory});
    Loaded(textures);
    ASSERT_EQ(g_->AllocateImageBuffers(), 1);
    ASSERT_EQ(g_->RequestArchiveImages(0, 0), 1);
    EXPECT_EQ(Deliver(448, scenes_.file, &scenes_.directory, 1), 1);
    StepSlot(0);
    ASSERT_EQ(g_->IsSlotReady(0), 1);
    Texture* fallback = g_->GetDefaultTexture();
    int32_t overridden = 0;
    for (int32_t i = 0; i < 1142; ++i) {
        overridden += g_->GetTexture(i) != fallback ? 1 : 0;
    }
    for (int32_t i = 5; i <= 10; ++i) {
        EXPECT_NE(g_->GetTexture(i), fallback) << i;
    }
    EXPECT_EQ(overridden, 6);
}

}  // namespace
