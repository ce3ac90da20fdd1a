/*
 * Loads and polls the graphic resources of a match scene without blocking on them: callers keep
 * calling Step and read the results from flags_. The expected order is Start, RequestSet,
 * StartStages, then Step repeatedly; the first step creates the holders from the stored
 * description and later ones poll them, setting a flag as each part comes in. Cut-in requests, the
 * scene file and captures are also advanced by Step, whatever the stage. RequestHeads supplies the
 * memory for the heads and steps everything itself, so Step may run more than once in a frame.
 */
#include "standard/gmsc/GmscGraphicResource.h"

#include <cstdio>
#include <cstring>

#include "standard/core/CHeap.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/HumanParts.h"
#include "standard/human3d/MatchEffectResource.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/QlvManager.h"

GmscGraphicResource::GmscGraphicResource(CHeap* motionHeap, CHeap* humanHeap, CHeap* stadiumHeap,
                                         CHeap* heap2D)
    : motionHeap_(motionHeap), humanHeap_(humanHeap), stadiumHeap_(stadiumHeap), heap2D_(heap2D) {}

// The capture and image buffers are released by force, so pending work does not hold them back.
// The head memory goes last, after the human set that was given it has been deleted.
GmscGraphicResource::~GmscGraphicResource() {
    ReleaseCaptureTextures(1);
    ReleaseImageBuffers(1);
    ReleaseTextures();
    ReleaseStadiumResources();
    if (stadium_ != nullptr) {
        stadium_->Release();
    }
    delete stadium_;
    delete effects_;
    delete humans_;
    if (headWork_ != nullptr) {
        headHeap_->Free(headWork_);
    }
}

void GmscGraphicResource::Start() {
    started_ = 1;
    stage_ = 0;
    flags_ = 0;
}

// A null set keeps the previous three ids, while a null d resets the description to its defaults.
// The values are read when CreateHolders runs, so this has to be called before the first step
// after StartStages.
void GmscGraphicResource::RequestSet(const int32_t set[3], const GmscGraphicDescription* d) {
    if (set != nullptr) {
        set_[0] = set[0];
        set_[1] = set[1];
        set_[2] = set[2];
    }
    // This copies pointers for the line-ups and appearances, so those records must live until
    // CreateHolders has used them. The stadium record is copied whole into record_ below and need
    // not outlive this call.
    description_ = d != nullptr ? *d : GmscGraphicDescription{};
    if (description_.stadium != nullptr) {
        record_ = *description_.stadium;
    }
}

// Takes effect only after Start and from stage 0; repeated calls do not create the holders again.
void GmscGraphicResource::StartStages() {
    if (started_ != 0 && stage_ == 0) {
        stage_ = 1;
    }
}

void GmscGraphicResource::CreateHolders() {
    {
        HeapScope scope(humanHeap_);
        humans_ = new MatchHumanSet(humanHeap_);
    }
    if (humans_ != nullptr) {
        MatchHumanSetDescription h;
        h.lineup[0] = description_.lineup[0];
        h.lineup[1] = description_.lineup[1];
        // The model copies the kits at its set-up from guest records: the club records' rows
        // need not be in guest memory, so they go through a copy of their own.
        TeamAppearance* kits = nullptr;
        if (description_.appearance[0] != nullptr || description_.appearance[1] != nullptr) {
            HeapScope scope(humanHeap_);
            kits = static_cast<TeamAppearance*>(MemAllocAligned(2 * sizeof(TeamAppearance), 16));
        }
        // A side without an appearance, or a failed allocation of the copy, leaves that side's
        // entry in h at its default.
        for (int32_t side = 0; side < 2; ++side) {
            const TeamAppearance* a = description_.appearance[side];
            if (kits != nullptr && a != nullptr) {
                std::memcpy(&kits[side], a, sizeof(TeamAppearance));
                h.appearance[side] = &kits[side];
            }
        }
        h.refereeKind = &description_.refereeKind;
        h.noReferee = description_.noReferee;
        humans_->Setup(&h);
        // The copy is needed only during Setup, so it is freed as soon as that returns.
        MemFree(kits);
    }
    {
        HeapScope scope(stadiumHeap_);
        stadium_ = new StadiumModel(stadiumHeap_);
    }
    if (stadium_ != nullptr) {
        StadiumDescription s;
        s.record = &record_;
        s.homeClub = set_[1];
        s.awayClub = set_[2];
        stadium_->Setup(&s);
    }
    {
        HeapScope scope(motionHeap_);
        effects_ = new MatchEffectResource(motionHeap_);
    }
    if (effects_ != nullptr) {
        effects_->Load();
    }
    if (textureFile_ == nullptr && humanHeap_ != nullptr) {
        textureFile_ = QlvManager::LoadFile(nullptr, kTextureFile, humanHeap_, 0);
    }
    if (stadiumResFile_ == nullptr && stadiumHeap_ != nullptr) {
        stadiumResFile_ = QlvManager::LoadFile(nullptr, kStadiumResourceFile, stadiumHeap_, 0);
    }
}

// The stadium and the effects are polled only until their flag is set. The human set has no such
// guard and is stepped on every call, even after kHumans is set.
void GmscGraphicResource::StepHolders() {
    if (stadium_ != nullptr && (flags_ & kModels) == 0 && stadium_->Step() != 0) {
        flags_ |= kModels;
    }
    if (effects_ != nullptr && (flags_ & kTextures) == 0 && effects_->IsReady() != 0) {
        flags_ |= kTextures;
    }
    if (humans_ != nullptr) {
        // The buffer is handed over only from state 2 on, and before Step, so that the same step
        // can already use it.
        if (headWork_ != nullptr && humans_->State() >= 2) {
            humans_->GiveWorkBuffer(headWork_);
        }
        const int32_t heads = humans_->Step();
        // The people are in once the model waits for its numbers and heads.
        if (humans_->State() >= 2) {
            flags_ |= kHumans;
        }
        // A nonzero result from Step counts only once the head memory exists; headsReady_ then
        // stays 1.
        if (headWork_ != nullptr && heads != 0) {
            headsReady_ = 1;
        }
    }
}

void GmscGraphicResource::Step() {
    switch (stage_) {
        case 1:
            CreateHolders();
            stage_ = 2;
            break;
        case 2:
            StepHolders();
            StepStadiumResources();
            StepTextures();
            // StepTextures runs first, so the slots can start in the very step that completes the
            // textures.
            if (texturesLoaded_ != 0) {
                StepSlots();
            }
            break;
        default:
            break;
    }
    if (cutInStage_ == 1) {
        // The cut-in pictures are drawn from the loaded kits and emblems: ready with the humans.
        if ((flags_ & kHumans) != 0) {
            cutInStage_ = 2;
            flags_ |= kCutIn;
        }
    }
    if (sceneFile_ != nullptr && FileBase::IsLoaded(sceneFile_)) {
        flags_ |= kSceneData;
    }
    StepCapture();
}

// Copies the record and clears kCutIn, so an earlier request's ready state is not taken for this
// one. If the humans are already in, the next Step makes it ready.
void GmscGraphicResource::RequestCutIn(const GmscCutInRequest* record) {
    if (record == nullptr) {
        return;
    }
    cutIn_ = *record;
    cutInStage_ = 1;
    flags_ &= ~kCutIn;
}

// Meant to be called repeatedly until it returns 1. The buffer is allocated once, and its heap is
// remembered because the destructor frees it there; that heap must outlive this object.
int32_t GmscGraphicResource::RequestHeads(CHeap* headHeap) {
    if (headsReady_ != 0) {
        return 1;
    }
    if (headWork_ == nullptr && headHeap != nullptr) {
        headWork_ = static_cast<uint8_t*>(headHeap->Alloc(MatchHumanSet::kWorkBytes, 64));
        headHeap_ = headHeap;
        if (headWork_ == nullptr) {
            static bool said = false;
            if (!said) {
                said = true;
                std::fprintf(stderr, "match heads: the head heap cannot hold the %u-byte slots\n",
                             MatchHumanSet::kWorkBytes);
            }
            return 0;
        }
    }
    Step();
    return headsReady_;
}

int32_t GmscGraphicResource::AllGraphicPartsLoaded() const {
    constexpr uint32_t kParts = kModels | kTextures | kHumans;
    // The mask is 1 | 2 | 4 = 7, so flags_ of 5 is not enough, while 7 or 15 is. The cut-in and
    // scene data flags are not required.
    return (flags_ & kParts) == kParts && texturesLoaded_ != 0 ? 1 : 0;
}

const uint8_t* GmscGraphicResource::GetArchiveDirectory(uint32_t* size) const {
    if (size != nullptr) {
        *size = archiveDirSize_;
    }
    return archiveDir_;
}

// Out-of-range arguments and calls before kHumans is set give 0, as does a place for which HeadOf
// returns a negative number.
int32_t GmscGraphicResource::GetPlayerModel(int32_t side, int32_t place) const {
    if (humans_ == nullptr || (flags_ & kHumans) == 0 || side < 0 || side > 2 || place < 0 ||
        place > 17) {
        return 0;
    }
    return humans_->HeadOf(side, place) >= 0 ? 1 : 0;
}

// Only sides 0 and 1 are accepted, so the referee cannot be exchanged. Replace takes the incoming
// place before the outgoing one, the reverse of this method's order.
int32_t GmscGraphicResource::ChangeHumanSet(int32_t side, int32_t placeOut, int32_t placeIn) {
    if (humans_ == nullptr || (flags_ & kHumans) == 0 || (side != 0 && side != 1)) {
        return 0;
    }
    return humans_->Replace(side, placeIn, placeOut);
}

void GmscGraphicResource::ResetHumanSet() {
    if (humans_ != nullptr) {
        humans_->Resort();
    }
}

int32_t GmscGraphicResource::IsHumanSetSettled() const {
    // Both the queue and the exchange in progress have to be empty. Without a human set there is
    // nothing to wait for, so the answer is 1.
    return humans_ == nullptr || (humans_->QueueCount() == 0 && humans_->InProgress() < 0) ? 1 : 0;
}
