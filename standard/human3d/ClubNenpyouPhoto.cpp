#include "standard/human3d/ClubNenpyouPhoto.h"

#include <cstdio>
#include <initializer_list>

#include "standard/core/AppGlobals.h"
#include "standard/human3d/LightSet.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/LoadArchiveEntryFile.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/ScreenResources.h"

ClubNenpyouPhoto::~ClubNenpyouPhoto() {
    Destroy();
}

void ClubNenpyouPhoto::Create(CHeap* heap, const Setup& setup) {
    heap_ = heap != nullptr ? heap : MemCurrentHeap();
    HeapScope scope(heap_);
    if (workA_ == nullptr) {
        workA_ = static_cast<uint8_t*>(MemAllocAligned(PhotoRenderWork::kWorkA, 16));
        workB_ = static_cast<uint8_t*>(MemAllocAligned(PhotoRenderWork::kWorkB, 16));
    }
    // The human of the own club in the default appearance.
    uint8_t appearance[HumanModel::kAppearanceBytes] = {};
    for (int32_t i = 0; i < 36; ++i) {
        appearance[i] = 10;
    }
    human_.Setup(kOwnClub, appearance);
    // The number textures: entry `numberStyle` of file 59 through its program-side directory.
    const void* header =
        gImageArchiveHeaders != nullptr ? gImageArchiveHeaders->NumberHeader() : nullptr;
    numbers_ = header != nullptr
                   ? LoadArchiveEntryFile(nullptr, kNumberFile, header,
                                          static_cast<uint16_t>(setup.numberStyle),
                                          gImageArchiveHeaders->NumberAdlerTable(), heap_, 0)
                   : nullptr;
    if (numbers_ == nullptr) {
        std::fprintf(stderr, "chronicle photo: no shirt numbers (file %d entry %d)\n",
                     static_cast<int>(kNumberFile), static_cast<int>(setup.numberStyle));
    }
    // Whole files, taken as the screens take theirs (alone: the photo has no task).
    ballFile_ = ScreenAcquireFile(nullptr, kBallFile, heap_);
    photos_ = ScreenAcquireFile(nullptr, kPhotoFile, heap_);
    poses_ = ScreenAcquireFile(nullptr, kPoseFile, heap_);
    loaded_ = 0;
}

int32_t ClubNenpyouPhoto::IsLoaded() {
    if (loaded_ != 0) {
        return 1;
    }
    if (human_.Update() == 0 || !FileBase::IsLoaded(ballFile_) || !FileBase::IsLoaded(photos_) ||
        !FileBase::IsLoaded(poses_) || (numbers_ != nullptr && !FileBase::IsLoaded(numbers_))) {
        return 0;
    }
    if (numbers_ != nullptr) {
        RegisterNumbers(numbers_->GetData(), static_cast<uint32_t>(numbers_->GetSize()));
    }
    // Build: the ball model and the first background.
    ball_.SetModel(ballFile_->GetData(), static_cast<uint32_t>(ballFile_->GetSize()));
    background_.LoadFromPack(0, photos_->GetData());
    loaded_ = 1;
    return 1;
}

bool ClubNenpyouPhoto::SetPhoto(int32_t photo, int32_t player, int32_t flag, int32_t number) {
    if (loaded_ == 0) {
        return false;
    }
    NenpyouPose pose;
    if (!NenpyouDecodePose(poses_->GetData(), static_cast<uint32_t>(poses_->GetSize()), photo,
                           &pose)) {
        std::fprintf(stderr, "chronicle photo: no pose record %d\n", static_cast<int>(photo));
        return false;
    }
    pose_ = pose;
    photo_ = photo;
    player_ = player;
    flag_ = flag;
    number_ = number;
    TextureWaitGe();
    human_.Reset();
    // The colour values at bytes 24, 28 and 32 of the first two lights are raised.
    for (int32_t i = 0; i < 2; ++i) {
        for (float& c : pose_.lights[i].ambient) {
            c += kLightRaise;
        }
    }
    if (gCameraSet != nullptr) {
        gCameraSet->SetCamera(kCameraSlot, pose_.camera);
    }
    if (gLightSetTable != nullptr) {
        LightSet lights;
        for (int32_t i = 0; i < NenpyouPose::kLights; ++i) {
            lights.records[i] = pose_.lights[i];
        }
        gLightSetTable->SetLights(kLightSlot, &lights);
    }
    render_.Start(workA_, workB_);
    pending_ = 1;
    done_ = 0;
    background_.LoadFromPack(photo, photos_->GetData());
    return true;
}

int32_t ClubNenpyouPhoto::RegisterNumbers(const void* entry, uint32_t size) {
    ReleaseNumbers();
    if (gTextureManager == nullptr || !DataPack::Check(entry, size)) {
        std::fprintf(stderr, "chronicle photo: the shirt number pack is not one\n");
        return 0;
    }
    const auto count = static_cast<int32_t>(DataPack::GetCount(entry));
    int32_t n = 0;
    for (int32_t i = 0; i < kNumberTextures && i < count; ++i) {
        const auto e = static_cast<uint16_t>(i);
        const int32_t bytes = DataPack::GetEntrySize(entry, e);
        const uint8_t* image = static_cast<const uint8_t*>(DataPack::GetDataStart(entry)) +
                               DataPack::GetEntryOffset(entry, e);
        if (bytes < 32 || reinterpret_cast<uintptr_t>(image) % 16 != 0) {
            continue;
        }
        if (gTextureManager->Register(&numberTextures_[i], image, static_cast<uint32_t>(bytes), 5,
                                      1, 0, 0) >= 0) {
            ++n;
        }
    }
    return n;
}

void ClubNenpyouPhoto::ReleaseNumbers() {
    for (Texture& t : numberTextures_) {
        if (gTextureManager != nullptr && t.id >= 0 && gTextureManager->Find(t.id) == &t) {
            gTextureManager->Unregister(t.id);
        }
        t.id = -1;
    }
}

int32_t ClubNenpyouPhoto::NumberTextureId(int32_t n) const {
    return n >= 0 && n < kNumberTextures ? numberTextures_[n].id : -1;
}

int32_t ClubNenpyouPhoto::Poll() {
    if (loaded_ != 0 && pending_ != 0 && render_.Step()) {
        human_.Pose(sim_player_master(player_), flag_);
        // Number texture `number` goes on the model.
        numberOnModel_ = NumberTextureId(number_);
        pending_ = 0;
        done_ = 1;
    }
    return done_;
}

void ClubNenpyouPhoto::Draw() {
    if (loaded_ == 0 || done_ == 0) {
        return;
    }
    // The human and then the ball, each when shown, in the 138 x 78 viewport at (x, y).
    if (human_.IsShown() != 0 || ball_.IsShown() != 0) {
        ++draws_;
    }
}

void ClubNenpyouPhoto::Destroy() {
    ReleaseNumbers();
    render_.Release();
    human_.Release();
    ball_.Release();
    background_.Release();
    for (FileBase** f : {&numbers_, &ballFile_, &photos_, &poses_}) {
        ScreenReleaseResource(nullptr, *f);
        *f = nullptr;
    }
    if (heap_ != nullptr) {
        HeapScope scope(heap_);
        MemFree(workA_);
        MemFree(workB_);
    }
    workA_ = workB_ = nullptr;
    loaded_ = pending_ = done_ = 0;
}
