#include "standard/human3d/ClubNenpyouPhoto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/tests/SlotOneShot.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/TextureImage.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/ImageSetKinds.h"
#include "standard/ui/ScreenResources.h"
#include "standard/wq/tests/GeWords.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqTexture.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/NenpyouFixtures.h"
#include "tools/stdfixtures/PaletteFixtures.h"

namespace {

class ClubNenpyouPhotoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        HeapScope scope(heap_);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        gCameraSet = new CameraSet;
        gLightSetTable = new LightSetTable;
        // The 3D library's matrix palette, as the application registers it.
        wqSetMatrixPaletteBuffer(matrices_, 32);
        // The chronicle photos' colours from the sample palette file.
        palettes_ = stdfix::imagePaletteFile();
        gImageSetPalettes = new ImageSetPalettes;
        gImageSetPalettes->LoadFrom(palettes_.data(), static_cast<uint32_t>(palettes_.size()));
        // The files the photo takes: found loaded, or not there yet.
        ScreenResourceHooks hooks;
        hooks.acquireFile = [](TaskBase*, int32_t id, CHeap*, uint32_t) {
            return gFileManager->FindById(id);
        };
        hooks.release = [](TaskBase*, FileBase*) {};
        ScreenResourcesSetHooks(hooks);
        photo_ = new ClubNenpyouPhoto;
    }
    void TearDown() override {
        HeapScope scope(heap_);
        delete photo_;
        ScreenResourcesSetHooks({});
        gFileManager->ReleaseAll();
        delete gFileManager;
        delete gTextureManager;
        delete gCameraSet;
        delete gLightSetTable;
        delete gImageSetPalettes;
        gImageSetPalettes = nullptr;
        wqSetMatrixPaletteBuffer(nullptr, 0);
        gFileManager = nullptr;
        gTextureManager = nullptr;
        gCameraSet = nullptr;
        gLightSetTable = nullptr;
        GetMemoryManager().Term();
    }
    void AddLoaded(int32_t id, const stdfix::Bytes& bytes) {
        HeapScope scope(heap_);
        void* data = MemAllocAligned(bytes.size() + 16, 16);
        std::memcpy(data, bytes.data(), bytes.size());
        auto* file = new FileBase;
        char path[kFileIdPathSize];
        FilePathById(path, id);
        file->InitByPath(path, heap_, 0);
        gFileManager->AddFile(nullptr, file);
        file->SetData(data, static_cast<int32_t>(bytes.size()));
    }
    void AddFiles() {
        std::vector<stdfix::PoseDesc> poses;
        for (int32_t n = 0; n < ClubNenpyouPhoto::kPhotos; ++n) {
            poses.push_back(stdfix::samplePose(n));
        }
        AddLoaded(43, stdfix::nenpyouDataFile(poses));
        AddLoaded(42, stdfix::nenpyouBallFile());
        AddLoaded(6, stdfix::imageArchive(138, 78, 29).file);
    }
    CHeap* heap_ = nullptr;
    ClubNenpyouPhoto* photo_ = nullptr;
    stdfix::Bytes palettes_;
    WqMatrix matrices_[32];
};

uint32_t Colour(const uint8_t* palette, int32_t i) {
    uint32_t c;
    std::memcpy(&c, palette + 4 * i, 4);
    return c;
}

// Colour `c` with its red, green and blue scaled, rounded and held at 255.
uint32_t Lit(uint32_t c, const float scale[3]) {
    uint32_t out = c & 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        const float v = static_cast<float>((c >> (8 * k)) & 0xFF) * scale[k] + 0.5f;
        out |= static_cast<uint32_t>(v >= 255.0f ? 255.0f : v) << (8 * k);
    }
    return out;
}

TEST_F(ClubNenpyouPhotoTest, PoseRecordPutsItsCameraAndRaisedLightsIntoSlotOne) {
    AddFiles();
    photo_->Create(heap_, {});
    EXPECT_EQ(photo_->GetHuman().Club(), 226);
    ASSERT_EQ(photo_->IsLoaded(), 1);
    ASSERT_TRUE(photo_->SetPhoto(2, 100, 1, 23));
    const stdfix::PoseDesc want = stdfix::samplePose(2);
    const Camera3D* cam = gCameraSet->GetSlot(1);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->eye.x, want.eye[0]);
    EXPECT_EQ(cam->eye.z, want.eye[2]);
    EXPECT_EQ(cam->target.y, want.target[1]);
    EXPECT_EQ(cam->GetFov(), want.fov);
    EXPECT_EQ(cam->GetFar(), want.farDistance);
    const LightSet& lights = gLightSetTable->Slot(1);
    for (int32_t i = 0; i < 4; ++i) {
        // The first two lights' colour values at bytes 24, 28 and 32 are raised by 0.1.
        const float raise = i < 2 ? 0.1f : 0.0f;
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(lights.records[i].ambient[k], want.lights[i].ambient[k] + raise) << i;
            EXPECT_EQ(lights.records[i].diffuse[k], want.lights[i].diffuse[k]) << i;
        }
        EXPECT_EQ(lights.records[i].enabled, want.lights[i].enabled) << i;
    }
    EXPECT_EQ(photo_->IsRenderPending(), 1);
    EXPECT_EQ(photo_->IsDone(), 0);
    EXPECT_TRUE(wqtest::GeWords([&] { photo_->Draw(); }).empty());  // nothing before the render
    EXPECT_EQ(photo_->Poll(), 1);
    EXPECT_EQ(photo_->IsRenderPending(), 0);
    EXPECT_EQ(photo_->GetNumber(), 23);
    EXPECT_EQ(photo_->NumberOnModel(), -1);  // no number textures registered
}

// The ball: its model's display lists are built over a texture set made for it, whose one
// entry is the registered ball texture (entry 1 of file 42).
TEST_F(ClubNenpyouPhotoTest, TheBallsModelTakesItsTextureSet) {
    AddFiles();
    photo_->Create(heap_, {});
    ASSERT_EQ(photo_->IsLoaded(), 1);
    ASSERT_EQ(photo_->GetBall().IsShown(), 1);
    const Texture* ball = gTextureManager->Find(photo_->BallTextureId());
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->width, 8);
    const TextureTable* set = photo_->BallTextureSet();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->count, 1u);
    EXPECT_EQ(std::memcmp(&set->entries[0], &ball->table->entries[0], sizeof(TextureObject)), 0);
    const int32_t ballId = ball->id;
    photo_->Destroy();
    EXPECT_EQ(gTextureManager->Find(ballId), nullptr);
}

// Through the software GE, under the photo's camera: the ball lies at the scene's origin, which
// the sample disc's poses look at from about 15 units, so once a photo is set the draw alone
// finishes its render and the ball shows in the middle of the photo's 138 x 78 viewport at its
// position, centred on (x + 69, y + 39), and nowhere else. Before a photo nothing is drawn.
TEST_F(ClubNenpyouPhotoTest, TheBallShowsInTheMiddleOfThePhotosViewport) {
    std::vector<stdfix::PoseDesc> poses;
    for (int32_t n = 0; n < 29; ++n) {
        poses.push_back(stdfix::nenpyouSamplePose(n));
    }
    AddLoaded(43, stdfix::nenpyouDataFile(poses));
    AddLoaded(42, stdfix::nenpyouBallFile());
    AddLoaded(6, stdfix::imageArchive(138, 78, 29).file);
    photo_->Create(heap_, {});
    ASSERT_EQ(photo_->IsLoaded(), 1);
    HeapScope scope(heap_);
    struct At {
        int32_t photo, x, y;
    };
    for (const At at : {At{-1, 100, 40}, At{0, 100, 40}, At{7, 300, 160}, At{28, 20, 20}}) {
        photo_->SetPosition(at.x, at.y);
        if (at.photo >= 0) {
            ASSERT_TRUE(photo_->SetPhoto(at.photo, 100, 0, 9));
        }
        const wqtest::Picture p = ShootSlotOne(0x405060, [this] { photo_->Draw(); });
        EXPECT_EQ(photo_->IsDone(), at.photo >= 0 ? 1 : 0);
        const uint32_t clear = GeFrameHarness::Pixel(p.rgba, 0, 0);
        int middle = 0;
        int elsewhere = 0;
        for (int y = 0; y < GeFrameHarness::kHeight; ++y) {
            for (int x = 0; x < GeFrameHarness::kWidth; ++x) {
                if (GeFrameHarness::Pixel(p.rgba, x, y) == clear) {
                    continue;
                }
                const bool near = x >= at.x + 69 - 12 && x < at.x + 69 + 12 &&
                                  y >= at.y + 39 - 12 && y < at.y + 39 + 12;
                ++(near ? middle : elsewhere);
            }
        }
        EXPECT_EQ(middle > 60, at.photo >= 0) << at.photo << ": " << middle;
        EXPECT_EQ(elsewhere, 0) << at.photo;
    }
    // The ball's draw made its texture set the library's current one; freed, it is not left so.
    const void* set = photo_->BallTextureSet();
    photo_->Destroy();
    EXPECT_NE(static_cast<const void*>(wqGetTextureTable()), set);
}

// A ball file that is no pack of a model and a texture loads the photo without a ball: it is
// said, and the photo draws no model.
TEST_F(ClubNenpyouPhotoTest, ABrokenBallFileLeavesTheBallOut) {
    AddLoaded(43, stdfix::nenpyouDataFile({stdfix::samplePose(0)}));
    AddLoaded(42, stdfix::Bytes(64, 0));
    AddLoaded(6, stdfix::imageArchive(138, 78, 29).file);
    photo_->Create(heap_, {});
    ASSERT_EQ(photo_->IsLoaded(), 1);
    EXPECT_EQ(photo_->GetBall().IsShown(), 0);
    EXPECT_EQ(photo_->BallTextureSet(), nullptr);
    ASSERT_TRUE(photo_->SetPhoto(0, 100, 0, 9));
    ASSERT_EQ(photo_->Poll(), 1);
    const std::vector<uint32_t> words = wqtest::GeWords([&] { photo_->Draw(); });
    EXPECT_EQ(wqtest::Last(words, 0x0A), -1);
}

// The render's image header and palette go into the photo's texture: the photo's colours lit
// by the first light of the pose (ambient plus diffuse, its ambient raised by 0.1), always from
// the photo kind's own colours, so a second photo is not lit twice.
TEST_F(ClubNenpyouPhotoTest, PollGivesThePhotoTextureTheRenderedHeaderAndPalette) {
    AddFiles();
    photo_->Create(heap_, {});
    ASSERT_EQ(photo_->IsLoaded(), 1);
    uint8_t* block = photo_->GetBackground().block;
    ASSERT_NE(block, nullptr);
    const uint8_t* base = gImageSetPalettes->Get(18);
    ASSERT_NE(base, nullptr);
    for (int32_t photo : {2, 5}) {
        SCOPED_TRACE(photo);
        ASSERT_TRUE(photo_->SetPhoto(photo, 100, 0, 9));
        const stdfix::PoseDesc want = stdfix::samplePose(photo);
        float scale[3];
        for (int k = 0; k < 3; ++k) {
            scale[k] = want.lights[0].ambient[k] + 0.1f + want.lights[0].diffuse[k];
        }
        ASSERT_EQ(photo_->Poll(), 1);
        EXPECT_EQ(TextureImageWidth(block), 256u);
        EXPECT_EQ(TextureImageHeight(block), 128u);
        EXPECT_EQ(TextureImageKind(block), 0x8C00u);
        int lit = 0;
        for (int32_t i = 0; i < 256; ++i) {
            lit += Colour(TextureImagePalette(block), i) == Lit(Colour(base, i), scale) ? 1 : 0;
        }
        EXPECT_EQ(lit, 256);
    }
}

TEST_F(ClubNenpyouPhotoTest, ShirtNumberTexturesFromAnEntryOfFile59) {
    const stdfix::ImageArchive numbers = stdfix::numberArchive();
    ASSERT_EQ(numbers.file.size(), 20u * 210032u);
    // Entry 3, as the entry load hands it over (16-byte aligned).
    HeapScope scope(heap_);
    auto* entry = static_cast<uint8_t*>(MemAllocAligned(stdfix::kNumberEntryBytes, 16));
    std::memcpy(entry, numbers.file.data() + numbers.offsets[3], stdfix::kNumberEntryBytes);
    EXPECT_EQ(photo_->RegisterNumbers(entry, stdfix::kNumberEntryBytes), 100);
    const int32_t id = photo_->NumberTextureId(23);
    ASSERT_GE(id, 0);
    EXPECT_EQ(photo_->NumberTextureId(100), -1);
    const Texture* t = gTextureManager->Find(id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 32);
    // A damaged pack registers nothing and says so.
    entry[0] = 0xFF;
    entry[1] = 0xFF;
    entry[2] = 0xFF;
    EXPECT_EQ(photo_->RegisterNumbers(entry, stdfix::kNumberEntryBytes), 0);
    EXPECT_EQ(gTextureManager->Find(id), nullptr);
    MemFree(entry);
}

TEST_F(ClubNenpyouPhotoTest, PhotoPastTheFileOrBeforeTheLoadIsRefused) {
    photo_->Create(heap_, {});
    EXPECT_EQ(photo_->IsLoaded(), 0);  // none of the files is there
    EXPECT_FALSE(photo_->SetPhoto(0, 100, 0, 7));
    photo_->Destroy();
    AddFiles();
    photo_->Create(heap_, {});
    ASSERT_EQ(photo_->IsLoaded(), 1);
    ASSERT_TRUE(photo_->SetPhoto(28, 100, 0, 7));
    EXPECT_EQ(photo_->Poll(), 1);
    for (int32_t past : {29, 30, -1}) {
        EXPECT_FALSE(photo_->SetPhoto(past, 101, 0, 8)) << past;
        EXPECT_EQ(photo_->GetPhoto(), 28) << past;
        EXPECT_EQ(photo_->IsDone(), 1) << past;
        EXPECT_EQ(gCameraSet->GetSlot(1)->GetFov(), stdfix::samplePose(28).fov) << past;
    }
}

}  // namespace
