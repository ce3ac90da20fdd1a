#include "standard/human3d/LoadedGameImages.h"

#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RecordsPhotoChoice.h"
#include "standard/human3d/HumanServices.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/TextureImage.h"

namespace {

bool StockEmblem() {
    return sim_state().extra_club_flag != 0;
}

}  // namespace

void ExpandStockEmblem(TeamEmblemTextureS& texture) {
    uint8_t* pixels =
        gEditEmblemManager != nullptr ? gEditEmblemManager->GetEmblemPixels(0) : nullptr;
    const uint32_t w = texture.textureWidth;
    const uint32_t h = texture.textureHeight;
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
    switch (step) {
        case kLoadedStartEmblem:
            if (StockEmblem()) {
                emblemTexture.LoadClubEmblem(sim_state().own.club_record.club_id,
                                             MemRootHeap(kHeapMode));
            } else {
                emblemBuild.Start(emblemMaker, MemRootHeap(kHeapMode));
                emblemMaker.SetDesign(sim_state().own.emblem);
            }
            return kLoadedWaitEmblem;
        case kLoadedWaitEmblem:
            if (StockEmblem()) {
                if (emblemTexture.PollLoad() == 0) {
                    return step;
                }
                ExpandStockEmblem(emblemTexture);
                emblemTexture.Release();
                return kLoadedStartFace;
            }
            if (!emblemBuild.Settled(emblemMaker)) {
                return step;
            }
            emblemMaker.Update();
            emblemBuild.Finish(&emblemMaker, 0);
            return kLoadedStartFace;
        case kLoadedStartFace: {
            const auto* record = reinterpret_cast<const uint8_t*>(&sim_state().own.edit_player);
            faceMaker.Init(MemRootHeap(kHeapMode), 1);
            faceMaker.SetFaceParams(record + kEditPlayerFaceParamsAt);
            return kLoadedWaitFace;
        }
        case kLoadedWaitFace:
            if (!faceMaker.IsReady()) {
                return step;
            }
            if (gEditFaceManager != nullptr) {
                gEditFaceManager->SetFaceImage(0, faceMaker.BuildFaceImage());
                gEditFaceManager->SetFaceData(0, faceMaker.FaceTextureImage());
            }
            faceMaker.Term();
            return kLoadedPhotoChoice;
        case kLoadedPhotoChoice:
            if (gRecordsPhotoChoice.flag == 0) {
                gRecordsPhotoChoice.flag = 1;
                gRecordsPhotoChoice.id = kRecordsNoPhoto;
            }
            return kLoadedDone;
        default:
            return kLoadedDone;
    }
}

void LoadedGameImages::Abandon() {
    emblemBuild.Finish(&emblemMaker, -1);
    emblemTexture.Release();
    faceMaker.Term();
}
