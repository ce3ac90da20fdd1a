/*
 * Builds a chronicle photo in stages, spread over several calls. Create starts the file loads,
 * IsLoaded is asked until it returns 1 and does the one-time setup on the way, SetPhoto decodes a
 * pose and starts a render, and Poll, which Draw also calls, steps that render to its end. The
 * flags loaded_, pending_ and done_ carry the stage from call to call, and each method does
 * nothing useful before its stage is reached. Camera and lights go through global slots, so other
 * users of those slots share them.
 */
#include "standard/human3d/ClubNenpyouPhoto.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "standard/core/AppGlobals.h"
#include "standard/human3d/LightSet.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/LoadArchiveEntryFile.h"
#include "standard/sys/TextureImage.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqTexture.h"

ClubNenpyouPhoto::ClubNenpyouPhoto() {
    wqMatIdentity(&ballMatrix_);
}

ClubNenpyouPhoto::~ClubNenpyouPhoto() {
    Destroy();
}

void ClubNenpyouPhoto::Create(CHeap* heap, const Setup& setup) {
    // A null heap means the current one. The choice is kept because later loads and the frees in
    // Destroy must use the same heap.
    heap_ = heap != nullptr ? heap : MemCurrentHeap();
    HeapScope scope(heap_);
    // The render buffers are allocated once and kept if Create runs again before Destroy.
    if (workA_ == nullptr) {
        workA_ = static_cast<uint8_t*>(MemAllocAligned(PhotoRenderWork::kWorkA, 16));
        workB_ = static_cast<uint8_t*>(MemAllocAligned(PhotoRenderWork::kWorkB, 16));
    }
    // The human of the own club in the default appearance, every shirt number 10.
    HumanDescription human = {};
    human.club[0] = kOwnClub;
    human.outfieldWanted[0] = 1;
    std::memset(human.numbers, 10, sizeof(human.numbers));
    human.useKitChoice = 1;
    human_.Setup(&human);
    // The number textures: entry `numberStyle` of file 59 through its program-side directory.
    const void* header =
        gImageArchiveHeaders != nullptr ? gImageArchiveHeaders->NumberHeader() : nullptr;
    // Missing numbers are not fatal: numbers_ stays null, IsLoaded does not wait for it, and the
    // photo goes on without a shirt number.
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

// Returns 0 until the human and every file that was requested are ready, then does the setup below
// once. Later calls return at the first test.
int32_t ClubNenpyouPhoto::IsLoaded() {
    if (loaded_ != 0) {
        return 1;
    }
    if (human_.IsSetUp() == 0 || !FileBase::IsLoaded(ballFile_) || !FileBase::IsLoaded(photos_) ||
        !FileBase::IsLoaded(poses_) || (numbers_ != nullptr && !FileBase::IsLoaded(numbers_))) {
        return 0;
    }
    if (numbers_ != nullptr) {
        RegisterNumbers(numbers_->GetData(), static_cast<uint32_t>(numbers_->GetSize()));
    }
    if (props_.BuildBall(ballFile_, kBallFile, heap_, "chronicle photo")) {
        props_.PlaceBallInScene(&ballMatrix_);
    }
    // Photo 0 is loaded just to obtain the starting palette. It is copied out because Poll later
    // writes the rendered palette over the one in the background's block.
    background_.LoadFromPack(0, photos_->GetData());
    if (background_.block != nullptr) {
        std::memcpy(basePalette_, TextureImagePalette(background_.block), sizeof basePalette_);
    }
    loaded_ = 1;
    return 1;
}

bool ClubNenpyouPhoto::SetPhoto(int32_t photo, int32_t player, int32_t flag, int32_t number) {
    if (loaded_ == 0) {
        return false;
    }
    // The record is decoded into a local first, so a failed decode leaves the current pose and
    // photo untouched.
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
        // The raise works on the freshly decoded copy, so choosing the same photo again does not
        // add it twice. A value of 0.5 becomes 0.6, and nothing limits the result to 1.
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
    PhotoRenderParams params;
    params.workA = workA_;
    params.workB = workB_;
    params.picture = background_.block;
    params.palette = basePalette_;
    // Without a light table the pointer goes to pose_, a member, and not to the local pose, which
    // would be gone when the render steps on later.
    params.light =
        gLightSetTable != nullptr ? &gLightSetTable->Slot(kLightSlot).records[0] : &pose_.lights[0];
    render_.Start(params);
    // Clearing done_ holds back the ball in Draw until the new render has finished.
    pending_ = 1;
    done_ = 0;
    background_.LoadFromPack(photo, photos_->GetData());
    return true;
}

int32_t ClubNenpyouPhoto::RegisterNumbers(const void* entry, uint32_t size) {
    return props_.RegisterNumbers(entry, size, "chronicle photo");
}

int32_t ClubNenpyouPhoto::NumberTextureId(int32_t n) const {
    return props_.NumberTextureId(n);
}

// Each call moves a pending render on by one step; the tests before it keep Step from running when
// nothing is loaded or started. Once finished, the result stays 1 until the next SetPhoto or
// Destroy.
int32_t ClubNenpyouPhoto::Poll() {
    if (loaded_ != 0 && pending_ != 0 && render_.Step()) {
        human_.Pose(sim_player_master(player_), flag_);
        // The photo's texture takes the rendered image's header and palette (its pixels are
        // the picture's already).
        if (const uint8_t* image = render_.Image();
            image != nullptr && TextureImageIsValid(image) && background_.block != nullptr) {
            // The wait comes before the copy because drawing already queued may still be reading
            // this texture.
            TextureWaitGe();
            // The 1024 bytes are the palette, the same size as basePalette_, and it lies directly
            // after the header. Copying more would run into the pixels.
            std::memcpy(background_.block, image, kTextureImageHeaderSize + 1024);
        }
        // Number texture `number` goes on the model.
        numberOnModel_ = NumberTextureId(number_);
        human_.SetNumberTexture(numberOnModel_);
        pending_ = 0;
        done_ = 1;
    }
    return done_;
}

void ClubNenpyouPhoto::Draw() {
    // Nothing else polls the photo: a started render is finished here.
    Poll();
    if (loaded_ == 0 || done_ == 0) {
        return;
    }
    // The human has no body geometry yet: only its state is kept. The ball is a draw object of
    // the scene, drawn into the photo's viewport centred on its middle.
    if (props_.ball.IsShown() != 0) {
        // The viewport takes the top left corner, but the screen offset and the scissor take the
        // centre. For a photo at (100, 50) the viewport starts there and the centre is (169, 89).
        const auto cx = static_cast<int16_t>(x_ + kViewWidth / 2);
        const auto cy = static_cast<int16_t>(y_ + kViewHeight / 2);
        props_.ball.SetViewportRect(static_cast<int16_t>(x_), static_cast<int16_t>(y_), kViewWidth,
                                    kViewHeight);
        props_.ball.SetScreenOffsetPos(cx, cy);
        props_.ball.SetScissorRect(cx, cy, kViewWidth, kViewHeight);
        props_.ball.Draw();
    }
}

// The destructor runs this too, so it can come a second time after an explicit call; pointers and
// stage flags are cleared for that. The ball and the number textures were built from file data and
// go before the files do.
void ClubNenpyouPhoto::Destroy() {
    props_.ReleaseNumbers();
    props_.ReleaseBall(heap_);
    render_.Release();
    human_.Release();
    background_.Release();
    for (FileBase** f : {&numbers_, &ballFile_, &photos_, &poses_}) {
        ScreenReleaseResource(nullptr, *f);
        *f = nullptr;
    }
    // heap_ is null only when Create never ran, and then there are no buffers to free.
    if (heap_ != nullptr) {
        HeapScope scope(heap_);
        MemFree(workA_);
        MemFree(workB_);
    }
    workA_ = workB_ = nullptr;
    loaded_ = pending_ = done_ = 0;
}
