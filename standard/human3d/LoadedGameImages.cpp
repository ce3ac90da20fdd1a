/*
 * Rebuilds a club's emblem and face images as a small state machine whose current step is kept by
 * the caller. Each call is passed a step and answers the one to pass next; a wait step answers
 * itself until its loader is done. Step gathers the own club's sources afresh on every call and
 * lets StepClub do the emblem and face work, then settles the photo choice itself.
 */
#include "standard/human3d/LoadedGameImages.h"

#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RecordsPhotoChoice.h"
#include "standard/human3d/HumanServices.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/TextureImage.h"

ClubImageSource OwnClubImages() {
    ClubImageSource source;
    source.slot = 0;
    source.stock = sim_state().extra_club_flag != 0;
    source.clubId = sim_state().own.club_record.club_id;
    source.design = sim_state().own.emblem;
    // The edit player is passed as a pointer into the season data, so the source is only good
    // while that data stays in place.
    source.editPlayer = reinterpret_cast<const uint8_t*>(&sim_state().own.edit_player);
    return source;
}

void ExpandStockEmblem(TeamEmblemTextureS& texture, int32_t slot) {
    uint8_t* pixels =
        gEditEmblemManager != nullptr ? gEditEmblemManager->GetEmblemPixels(slot) : nullptr;
    const uint32_t w = texture.textureWidth;
    const uint32_t h = texture.textureHeight;
    // Every check on the texture comes before the shared buffer is taken, so these early returns
    // have nothing to give back.
    if (pixels == nullptr || w == 0 || h == 0 || w > 32 || h > 32) {
        return;
    }
    MemoryManager& memory = GetMemoryManager();
    void* work = memory.TakeFileLoadBuffer();
    if (work == nullptr) {
        return;
    }
    TextureExpandIndexed(texture.block, pixels, work, w, h);
    memory.ReturnFileLoadBuffer(work);
}

int32_t LoadedGameImages::Step(int32_t step) {
    if (step < kLoadedPhotoChoice) {
        return StepClub(step, OwnClubImages());
    }
    if (step == kLoadedPhotoChoice) {
        // A choice already made has a nonzero flag and is left as it is.
        if (gRecordsPhotoChoice.flag == 0) {
            gRecordsPhotoChoice.flag = 1;
            gRecordsPhotoChoice.id = kRecordsNoPhoto;
        }
    }
    return kLoadedDone;
}

int32_t LoadedGameImages::StepClub(int32_t step, const ClubImageSource& source) {
    switch (step) {
        case kLoadedStartEmblem:
            if (source.stock) {
                emblemTexture.LoadClubEmblem(source.clubId, MemRootHeap(kHeapMode));
            } else {
                emblemBuild.Start(emblemMaker, MemRootHeap(kHeapMode));
                emblemMaker.SetDesign(source.design);
            }
            return kLoadedWaitEmblem;
        case kLoadedWaitEmblem:
            if (source.stock) {
                if (emblemTexture.PollLoad() == 0) {
                    return step;
                }
                ExpandStockEmblem(emblemTexture, source.slot);
                emblemTexture.Release();
                return kLoadedStartFace;
            }
            // The design branch waits for the maker to settle, and only then updates it and stores
            // the result in the slot.
            if (!emblemBuild.Settled(emblemMaker)) {
                return step;
            }
            emblemMaker.Update();
            emblemBuild.Finish(&emblemMaker, source.slot);
            return kLoadedStartFace;
        case kLoadedStartFace:
            faceMaker.Init(MemRootHeap(kHeapMode), 1);
            faceMaker.SetFaceParams(source.editPlayer + kEditPlayerFaceParamsAt);
            return kLoadedWaitFace;
        case kLoadedWaitFace:
            if (!faceMaker.IsReady()) {
                return step;
            }
            // The images are handed over before Term ends the maker; with no face manager they are
            // skipped and the steps still move on.
            if (gEditFaceManager != nullptr) {
                gEditFaceManager->SetFaceImage(source.slot, faceMaker.BuildFaceImage());
                gEditFaceManager->SetFaceData(source.slot, faceMaker.FaceTextureImage());
            }
            faceMaker.Term();
            return kLoadedPhotoChoice;
        default:
            // Any step outside the emblem and face steps lands here, so StepClub never answers
            // kLoadedDone.
            return kLoadedPhotoChoice;
    }
}

void LoadedGameImages::Abandon() {
    // Passes -1 where StepClub passes a real emblem slot.
    emblemBuild.Finish(&emblemMaker, -1);
    emblemTexture.Release();
    faceMaker.Term();
}
