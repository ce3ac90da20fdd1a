#include "standard/human3d/ClubNenpyouPhoto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/LightSet.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/ScreenResources.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/NenpyouFixtures.h"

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
        AddLoaded(42, stdfix::Bytes(64, 0));
        AddLoaded(6, stdfix::imageArchive(138, 78, 29).file);
    }
    CHeap* heap_ = nullptr;
    ClubNenpyouPhoto* photo_ = nullptr;
};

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
    photo_->Draw();
    EXPECT_EQ(photo_->Draws(), 0);  // nothing before the render is done
    EXPECT_EQ(photo_->Poll(), 1);
    EXPECT_EQ(photo_->IsRenderPending(), 0);
    EXPECT_EQ(photo_->GetNumber(), 23);
    EXPECT_EQ(photo_->NumberOnModel(), -1);  // no number textures registered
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
