/*
 * Poses one player in a prepared still scene and draws him with a ball or, for one kind, a trophy.
 * Init starts the loads, and IsReady has to be polled until they finish, after which it sets up
 * the props once. Request copies the scene block of the wanted kind, applies its camera and lights
 * and asks for the player's head. UpdateFigure turns the finished head and the club's kit into a
 * posed figure; Draw makes both polls itself, so drawing every frame moves everything along.
 */
#include "standard/human3d/EndingPhoto.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanModel.h"
#include "standard/human3d/HumanParts.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/StockHead.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/LoadArchiveEntryFile.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/NenpyouPose.h"
#include "standard/ui/QlvManager.h"
#include "standard/wq/wqDrawObject.h"

namespace {

uint32_t Guest(const void* p) {
    return p != nullptr && guest::contains(p) ? guest::toGuest(p) : 0;
}

int32_t ReadInt(const void* record, uint32_t at) {
    int32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + at, 4);
    return v;
}

// A scene of file 33 that the file does not hold whole is refused once in the log.
bool gSceneRefused = false;

}  // namespace

int32_t EndingPhotoScene::Word(const uint8_t* scene, uint32_t at) {
    return ReadInt(scene, at);
}

void EndingPhotoScene::Matrix(const uint8_t* scene, uint32_t at, WqMatrix* out) {
    std::memcpy(out->m, scene + at, 64);
}

// Node i starts at 464 + 48 * i as twelve floats: translation, rotation and scale, four each. The
// last node, 21, ends at 464 + 48 * 22 = 1520, just where the ball flag begins, so a count above
// 22 is cut off.
void EndingPhotoScene::Poses(const uint8_t* scene, WqPose* out, int32_t count) {
    for (int32_t i = 0; i < count && i < kPoseNodes; ++i) {
        float f[12];
        std::memcpy(f, scene + kPose + 48 * static_cast<uint32_t>(i), 48);
        out[i].translation = {f[0], f[1], f[2], f[3]};
        out[i].rotation = {f[4], f[5], f[6], f[7]};
        out[i].scale = {f[8], f[9], f[10], f[11]};
    }
}

EndingPhoto::EndingPhoto() {
    wqMatIdentity(&personMatrix_);
    wqMatIdentity(&ballMatrix_);
    // The trophy stands beside the player, turned a quarter and scaled to the scene.
    const float c = -1.9175e-6f;
    // The x and z axes change places at 0.02 of their size, so 100 model units become 2 in the
    // scene; the last four values move the trophy 5.74 along z.
    trophyMatrix_ = {{c, 0, 0.02f, 0, 0, 0.02f, 0, 0, -0.02f, 0, c, 0, 0, 0, 5.74f, 1}};
}

EndingPhoto::~EndingPhoto() {
    Term();
}

// A repeated call keeps what is already allocated or loaded and only describes the human model
// afresh.
void EndingPhoto::Init(CHeap* heap, const TeamAppearance* appearance) {
    heap_ = heap;
    HeapScope scope(heap);
    if (buffers_[0] == nullptr) {
        buffers_[0] = static_cast<uint8_t*>(MemAllocAligned(kInflateBytes, 16));
    }
    if (buffers_[1] == nullptr) {
        buffers_[1] = static_cast<uint8_t*>(MemAllocAligned(kFileBytes, 16));
    }
    HumanDescription d;
    std::memset(&d, 0, sizeof d);
    d.appearance[0] = Guest(appearance);
    d.club[0] = kOwnClub;
    // Both the outfield and the keeper variant are asked for, because the player is not known
    // until Request; UpdateFigure picks one by keeper_.
    d.outfieldWanted[0] = 1;
    d.keeperWanted[0] = 1;
    std::memset(d.numbers, 10, sizeof d.numbers);
    if (human_ == nullptr) {
        human_ = new HumanModel(heap);
    }
    if (human_ != nullptr) {
        human_->Setup(&d);
    }
    // The number sheet of the kit's number style, through the program's directory of file 59.
    const int32_t style = appearance != nullptr ? appearance->kits[0].numberStyle : 0;
    const void* header =
        gImageArchiveHeaders != nullptr ? gImageArchiveHeaders->NumberHeader() : nullptr;
    if (numberFile_ == nullptr && header != nullptr) {
        // A negative style falls back to entry 0, as a missing appearance does above.
        numberFile_ = LoadArchiveEntryFile(nullptr, kNumberFile, header,
                                           static_cast<uint16_t>(style < 0 ? 0 : style),
                                           gImageArchiveHeaders->NumberAdlerTable(), heap, 0);
    }
    if (ballFile_ == nullptr) {
        ballFile_ = QlvManager::LoadFile(nullptr, kBallFile, heap, 0);
    }
    trophies_.Load(heap);
    if (sceneFile_ == nullptr) {
        sceneFile_ = QlvManager::LoadFile(nullptr, kSceneFile, heap, 0);
    }
    figureList_.Release();
    figureList_.Add(&figure_);
}

// Each call also advances the human model's load, so it must be repeated until true. setUp_ keeps
// Setup to one run until Term, even when the trophy was refused.
bool EndingPhoto::IsReady() {
    if (human_ == nullptr || human_->StepLoad() != 1 || !FileBase::IsLoaded(numberFile_) ||
        !FileBase::IsLoaded(ballFile_) || !FileBase::IsLoaded(sceneFile_) || !trophies_.IsReady()) {
        return false;
    }
    if (setUp_ == 0) {
        Setup();
        setUp_ = 1;
    }
    return true;
}

void EndingPhoto::Setup() {
    props_.RegisterNumbers(numberFile_->GetData(), static_cast<uint32_t>(numberFile_->GetSize()),
                           "ending photo");
    if (props_.BuildBall(ballFile_, kBallFile, heap_, "ending photo")) {
        props_.PlaceBallInScene(&ballMatrix_);
    }
    BuildTrophy();
}

// trophyBuilt_ becomes 1 only at the end, so a refused model leaves it 0 and Draw shows kind 9
// without the trophy.
void EndingPhoto::BuildTrophy() {
    trophy_.Release();
    trophyBuilt_ = 0;
    const ResourceSetModel& pair = trophies_.Pair(kTrophyModel);
    const auto* model = static_cast<const WqObject*>(pair.model);
    // The pose and palette areas hold ten nodes; a larger skeleton is refused.
    if (model == nullptr || model->nodeCount <= 0 || model->nodeCount > kTrophyNodes ||
        model->paletteCount > kTrophyNodes) {
        std::fprintf(stderr, "ending photo: trophy model %d has no skeleton of at most %d nodes\n",
                     static_cast<int>(kTrophyModel), static_cast<int>(kTrophyNodes));
        return;
    }
    std::memset(trophyPoses_, 0, sizeof trophyPoses_);
    for (WqMatrix& m : trophyPalette_) {
        wqMatIdentity(&m);
    }
    // The cleared poses have zero scale, which would shrink the nodes to a point, and no motion is
    // given below to fill them.
    for (WqPose& p : trophyPoses_) {
        p.scale = {1.0f, 1.0f, 1.0f, 0.0f};
    }
    const SkeletalModelDescription d = {model,   nullptr,      pair.table, trophyPalette_,
                                        nullptr, trophyPoses_, nullptr};
    trophy_.Setup(&d, 7, 0);
    // A placement in the scene: under the camera on the stack top, as the person is.
    trophy_.localMatrix = &trophyMatrix_;
    trophy_.SetViewport(1);
    trophy_.SetScreenOffset(1);
    trophy_.SetScissor(1);
    // Evaluated before node 0 is written, with externalPose set last, so that the stand is not
    // replaced. Through trophyMatrix_ its height of 20.4093 becomes about 20.4093 * 0.02 = 0.41 in
    // the scene.
    trophy_.EvaluateMotion();
    // The trophy's stand on node 0; the poses are the photo's own from here on.
    trophyPoses_[0].translation = {1.63414f, 20.4093f, -0.821741f, 0.0f};
    trophyPoses_[0].rotation = {0.0056818f, 0.929671f, -0.0143513f, 0.368066f};
    trophyPoses_[0].scale = {0.994231f, 0.994231f, 0.994231f, 0.0f};
    trophy_.externalPose = 1;
    trophyBuilt_ = 1;
}

// A request made before everything is loaded is dropped, not queued, so the caller has to repeat
// it. A kind that fails to decode also returns before anything changes, and the photo already set
// up stays.
void EndingPhoto::Request(int32_t kind, int32_t personId, int32_t keeper, int32_t shirtNumber) {
    if (!IsReady()) {
        return;
    }
    const void* pack = sceneFile_->GetData();
    const auto size = static_cast<uint32_t>(sceneFile_->GetSize());
    NenpyouPose pose;
    if (!NenpyouDecodePose(pack, size, kind, &pose)) {
        if (!gSceneRefused) {
            gSceneRefused = true;
            std::fprintf(stderr, "ending photo: file 33 holds no whole scene %d\n",
                         static_cast<int>(kind));
        }
        return;
    }
    kind_ = kind;
    std::memcpy(scene_, DataPack::GetEntry(pack, static_cast<uint32_t>(kind)),
                EndingPhotoScene::kBytes);
    personId_ = personId;
    keeper_ = keeper;
    shirtNumber_ = static_cast<uint8_t>(shirtNumber);
    // The last draw may still be using the previous person's textures, so the wait has to come
    // before the releases.
    TextureWaitGe();
    person_.Release();
    figure_.Release();
    if (gCameraSet != nullptr) {
        gCameraSet->SetCamera(1, pose.camera);
    }
    if (gLightSetTable != nullptr) {
        LightSet lights;
        for (int32_t i = 0; i < NenpyouPose::kLights; ++i) {
            lights.records[i] = pose.lights[i];
        }
        gLightSetTable->SetLights(1, &lights);
    }
    PersonAppearanceRequest r;
    r.kind = 1;
    r.id = personId;
    // An edited player needs only buffer 0, split in two: 40,960 bytes to inflate into, then
    // 10,240 for the head variant, ending at 51,200 of the 81,920. Anyone else gets all of buffer
    // 0 for inflating and buffer 1 for the file. The buffers serve one person at a time, so the
    // old one has to be released first.
    if (sim_is_edit_player_id(personId)) {
        r.inflateDest = buffers_[0];
        r.headVariantBuffer = buffers_[0] + kEditInflateBytes;
        r.inflateSize = static_cast<int32_t>(kEditInflateBytes);
        r.value1 = static_cast<int32_t>(kEditVariantBytes);
    } else {
        r.inflateDest = buffers_[0];
        r.fileBuffer = buffers_[1];
        r.inflateSize = static_cast<int32_t>(kInflateBytes);
        r.value0 = static_cast<int32_t>(kFileBytes);
    }
    request_ = r;
    {
        HeapScope scope(heap_);
        person_.Request(r);
    }
    pending_ = 1;
    figureReady_ = 0;
}

// While there is nothing to build, or the head is not finished, the standing figureReady_ is
// returned: 1 after an earlier build, 0 while a request waits.
int32_t EndingPhoto::UpdateFigure() {
    if (!IsReady() || pending_ == 0 || person_.Build() != 1) {
        return figureReady_;
    }
    const PlayerMaster* master = sim_player_master(personId_);
    int32_t skin = master != nullptr ? ReadInt(master, 44) : 0;
    // Comes after the record is read, so 13 replaces the record's value and also the 0 used when
    // there is no record.
    if (sim_is_default_division_club(sim_state().own.club_record.club_id) &&
        !sim_is_edit_player_id(personId_)) {
        skin = 13;
    }
    HumanPartSet parts;
    std::memset(&parts, 0, sizeof parts);
    human_->Update(0, 0, &parts, 0, keeper_ == 0 ? 1 : 0, person_.ShadeIndex(), skin);
    StockHead::DressFrom(&parts, person_);
    parts.headWidth = person_.HeadWidth();
    parts.height = 180;
    parts.bodyType = master != nullptr ? ReadInt(master, 52) : 0;
    figure_.Setup(&parts);
    figure_.forceLod = 1;
    figure_.forcedLod = 0;
    figure_.EnableViewport(1);
    figure_.EnableScreenCentre(1);
    figure_.EnableScissor(1);
    // personMatrix_ still holds the previous placement here; Draw fills it from the scene later,
    // so the figure has to work from this address.
    figure_.SetPlacementMatrix(&personMatrix_);
    figure_.SetVariantA(EndingPhotoScene::Word(scene_, EndingPhotoScene::kVariantA));
    figure_.SetVariantB(EndingPhotoScene::Word(scene_, EndingPhotoScene::kVariantB));
    // The motion step runs first so that the scene's 22 poses, set after it, are the ones that
    // remain.
    figure_.StepMotionAndPose();
    WqPose poses[EndingPhotoScene::kPoseNodes];
    EndingPhotoScene::Poses(scene_, poses, EndingPhotoScene::kPoseNodes);
    figure_.SetPoses(poses, EndingPhotoScene::kPoseNodes);
    human_->ReplaceNumberTexture(0, props_.NumberTextureId(shirtNumber_));
    pending_ = 0;
    figureReady_ = 1;
    return figureReady_;
}

void EndingPhoto::Draw() {
    drewPerson_ = drewBall_ = drewTrophy_ = 0;
    if (!IsReady() || UpdateFigure() == 0) {
        return;
    }
    // 240 and 136 are the middle of the 480 x 272 screen: an offset of 10, 0 centres at 250, 136,
    // while the scissor still covers the whole screen.
    const auto cx = static_cast<int16_t>(offsetX_ + 240);
    const auto cy = static_cast<int16_t>(offsetY_ + 136);
    if (EndingPhotoScene::Word(scene_, EndingPhotoScene::kPersonFlag) == 1) {
        EndingPhotoScene::Matrix(scene_, EndingPhotoScene::kPersonMatrix, &personMatrix_);
        figure_.SetScreenCentre(cx, cy);
        figure_.SetScissor(0, 0, 480, 272);
        figure_.UpdateLod();
        figureList_.PrepareAll();
        drewPerson_ = 1;
    }
    // The trophy kind does not look at the ball flag, so a trophy that could not be built is not
    // replaced by a ball.
    if (kind_ == kTrophyKind) {
        if (trophyBuilt_ != 0) {
            trophy_.SetScreenOffsetPos(cx, cy);
            trophy_.SetScissorRect(0, 0, 480, 272);
            trophy_.Draw();
            drewTrophy_ = 1;
        }
    } else if (EndingPhotoScene::Word(scene_, EndingPhotoScene::kBallFlag) == 1) {
        EndingPhotoScene::Matrix(scene_, EndingPhotoScene::kBallMatrix, &ballMatrix_);
        props_.ball.SetScreenOffsetPos(cx, cy);
        props_.ball.SetScissorRect(0, 0, 480, 272);
        if (props_.ball.IsShown() != 0) {
            props_.ball.Draw();
        }
        drewBall_ = 1;
    }
}

// Can run twice, as the destructor calls it again: the pointers are nulled and a null heap_ skips
// the first block. heap_ is cleared only near the end because ReleaseBall still needs it.
void EndingPhoto::Term() {
    person_.Release();
    if (heap_ != nullptr) {
        HeapScope scope(heap_);
        for (uint8_t*& b : buffers_) {
            MemFree(b);
            b = nullptr;
        }
        if (human_ != nullptr) {
            human_->Release();
            delete human_;
            human_ = nullptr;
        }
    }
    props_.ReleaseNumbers();
    figure_.Release();
    figureList_.Release();
    props_.ReleaseBall(heap_);
    for (FileBase** f : {&numberFile_, &ballFile_, &sceneFile_}) {
        FileRelease(*f);
        *f = nullptr;
    }
    trophy_.Release();
    trophyBuilt_ = 0;
    trophies_.Release();
    heap_ = nullptr;
    setUp_ = 0;
    pending_ = figureReady_ = 0;
    kind_ = -1;
}
