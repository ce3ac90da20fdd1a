// The resource steps of a match: the 2D files, packs and emblems, the scene graphic resource,
// the scene data file, the cut-in and head requests and the scene resource.
#include <cstdio>
#include <cstring>

#include "standard/core/MemoryManager.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/GmscSceneResource.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/QlvManager.h"

// Starts, polls and frees the resources a match draws with, each group through its own request,
// readiness check and release. A member pointer that is already set marks a resource as requested,
// so repeating a request does not load it twice. Several readiness checks also advance the work,
// so they have to be called repeatedly until they return 1. The graphic resource and the scene
// resource share one scene file, and either path that frees the file first destroys or detaches
// both users.
void PkbResourceManager::Request2D(const int32_t set[3]) {
    // A null set keeps the values of the previous request.
    if (set != nullptr) {
        std::memcpy(matchSet_, set, sizeof matchSet_);
    }
    if (!HasHeap(MT_2D)) {
        OpenLayoutPacks(matchSet_[0]);  // says once that there is no heap
        return;
    }
    CHeap* heap = &heaps_[MT_2D];
    for (int32_t i = 0; i < 2; ++i) {
        if (interfaceFiles_[i] == nullptr) {
            interfaceFiles_[i] = QlvManager::LoadFile(nullptr, kInterfaceFiles[i], heap, 0);
        }
    }
    OpenLayoutPacks(matchSet_[0]);
    // The emblem images are read by the GE: they live on the 2D heap.
    HeapScope scope(heap);
    for (int32_t side = 0; side < 2; ++side) {
        // An emblem already held stays even if the set now names another club; Release2D has to
        // run before a different one can load.
        if (emblems_[side] == nullptr) {
            emblems_[side] = new TeamEmblemTextureM;
            // Entry 0 of the set is the venue and entries 1 and 2 are the clubs: {12, 3, 7} loads
            // club 3 for side 0 and club 7 for side 1.
            emblems_[side]->LoadClubEmblem(matchSet_[1 + side], heap);
            emblemLoading_[side] = 1;
        }
    }
}

// Slot 1 is one of the layout packs that Is2DLoaded and Is2DFailed also walk, so this pack counts
// towards their answers.
void PkbResourceManager::RequestPack173() {
    if (layoutPacks_[1] == nullptr && HasHeap(MT_2D)) {
        layoutPacks_[1] = QlvManager::LoadPack(nullptr, kOptionPack, &heaps_[MT_2D], 0);
    }
}

int32_t PkbResourceManager::IsPack173Loaded() const {
    return FileBase::IsLoaded(layoutPacks_[1]) ? 1 : 0;
}

int32_t PkbResourceManager::Is2DLoaded() {
    // Each poll moves the emblem loads on.
    bool emblems = true;
    for (int32_t side = 0; side < 2; ++side) {
        // The load state is 0 for not requested, 1 for loading and 2 for done. Only state 1 is
        // polled, and it is set only after the emblem exists, so the pointer needs no null check
        // here.
        if (emblemLoading_[side] == 1 && emblems_[side]->PollLoad() != 0) {
            emblemLoading_[side] = 2;
        }
        emblems = emblems && emblemLoading_[side] == 2;
    }
    bool files = true;
    for (FileBase* f : interfaceFiles_) {
        files = files && FileBase::IsLoaded(f);
    }
    for (FileBase* p : layoutPacks_) {
        files = files && FileBase::IsLoaded(p);
    }
    return files && emblems ? 1 : 0;
}

// The order of the ids has to match the file array in Is2DFailed, which uses one index for both.
void PkbResourceManager::TwoDFileIds(int32_t venue, int32_t ids[k2DFiles]) {
    ids[0] = kInterfaceFiles[0];
    ids[1] = kInterfaceFiles[1];
    for (int32_t i = 0; i < kLayoutPacks; ++i) {
        ids[2 + i] = LayoutPackId(i, venue);
    }
}

// Answers true only once every file has settled and at least one of them failed; a file that was
// never opened counts as failed. If file 0 failed while file 3 is still loading the answer is
// false, and it turns true when file 3 finishes. Emblems play no part in it.
bool PkbResourceManager::Is2DFailed() const {
    const FileBase* files[k2DFiles] = {interfaceFiles_[0], interfaceFiles_[1]};
    for (int32_t i = 0; i < kLayoutPacks; ++i) {
        files[2 + i] = layoutPacks_[i];
    }
    int32_t ids[k2DFiles];
    TwoDFileIds(matchSet_[0], ids);
    int32_t failed = -1;
    for (int32_t i = 0; i < k2DFiles; ++i) {
        const FileBase* f = files[i];
        if (f == nullptr || f->GetState() == FileBase::kError ||
            f->GetState() == FileBase::kErrorWait) {
            // Keeps the first failed index, so the message names the earliest file in the list.
            failed = failed < 0 ? i : failed;
        } else if (!f->IsLoaded()) {
            return false;  // still loading
        }
    }
    if (failed >= 0) {
        static bool said = false;
        if (!said) {
            said = true;
            std::fprintf(stderr,
                         "match 2D files: file %d did not load; its layouts are not shown\n",
                         ids[failed]);
        }
    }
    return failed >= 0;
}

void PkbResourceManager::Release2D() {
    layoutsLoaded_ = false;
    for (MatchLayoutRecord& layout : layouts_) {
        layout.Release();
    }
    for (FileBase*& f : interfaceFiles_) {
        if (f != nullptr) {
            FileRelease(f);
            f = nullptr;
        }
    }
    ReleaseLayoutPacks();
    for (int32_t side = 0; side < 2; ++side) {
        if (emblems_[side] != nullptr) {
            emblems_[side]->Release();
            delete emblems_[side];
            emblems_[side] = nullptr;
        }
        // Back to 0, so that a later Is2DLoaded does not poll the deleted emblem.
        emblemLoading_[side] = 0;
    }
    matchSet_[0] = matchSet_[1] = matchSet_[2] = 0;
}

void PkbResourceManager::RequestGraphics(const int32_t set[3]) {
    if (set != nullptr) {
        std::memcpy(graphicSet_, set, sizeof graphicSet_);
    }
    // The new set has been stored by now, but an existing graphic resource is not told of it; the
    // values take effect when the next one is created.
    if (graphic_ != nullptr) {
        return;
    }
    const int32_t need[5] = {MT_CLASS, MT_MOT_TAC, MT_HUMAN, MT_STADIUM, MT_2D};
    for (int32_t type : need) {
        if (!HasHeap(type)) {
            static bool said = false;
            if (!said) {
                said = true;
                std::fprintf(stderr, "match graphics: heap %s is not open\n", HeapName(type));
            }
            return;
        }
    }
    HeapScope scope(&heaps_[MT_CLASS]);
    graphic_ = new GmscGraphicResource(&heaps_[MT_MOT_TAC], &heaps_[MT_HUMAN], &heaps_[MT_STADIUM],
                                       &heaps_[MT_2D]);
    if (graphic_ == nullptr) {
        return;
    }
    graphic_->Start();
    graphic_->RequestSet(graphicSet_, graphicDescription_);
    graphic_->StartStages();
    // Covers a scene file requested before the graphics; RequestSceneFile covers the opposite
    // order.
    if (sceneFile_ != nullptr) {
        graphic_->SetSceneFile(sceneFile_);
    }
}

int32_t PkbResourceManager::IsGraphicsReady() {
    if (graphic_ == nullptr) {
        return 0;
    }
    // Readiness is latched: after the first success this method no longer steps the graphic
    // resource.
    if (graphicReady_) {
        return 1;
    }
    graphic_->Step();
    constexpr uint32_t kAll = GmscGraphicResource::kModels | GmscGraphicResource::kTextures |
                              GmscGraphicResource::kHumans;
    // All three stage bits are needed, so models and textures without humans still give 0.
    graphicReady_ = (graphic_->StageFlags() & kAll) == kAll;
    return graphicReady_ ? 1 : 0;
}

void PkbResourceManager::DestroyGraphics() {
    delete graphic_;
    graphic_ = nullptr;
}

void PkbResourceManager::ReleaseGraphics() {
    DestroyGraphics();
    graphicReady_ = false;
}

void PkbResourceManager::RequestSceneFile() {
    if (sceneFile_ == nullptr && HasHeap(MT_HUMAN)) {
        sceneFile_ = QlvManager::LoadFile(nullptr, kSceneFile, &heaps_[MT_HUMAN], 0);
    }
    if (graphic_ != nullptr && sceneFile_ != nullptr) {
        graphic_->SetSceneFile(sceneFile_);
    }
}

int32_t PkbResourceManager::IsSceneFileReady() {
    if (graphic_ == nullptr || sceneFile_ == nullptr) {
        return 0;
    }
    if (sceneFileReady_) {
        return 1;
    }
    graphic_->Step();
    // Needs both the scene data stage and the loaded file; either one alone leaves the answer at
    // 0.
    sceneFileReady_ = (graphic_->StageFlags() & GmscGraphicResource::kSceneData) != 0 &&
                      FileBase::IsLoaded(sceneFile_);
    return sceneFileReady_ ? 1 : 0;
}

void PkbResourceManager::ReleaseSceneFile() {
    // The graphic resource may hold the file, so it goes before the file is freed. The scene
    // resource survives and is only detached.
    DestroyGraphics();
    if (sceneFile_ != nullptr) {
        if (scene_ != nullptr) {
            scene_->SetFile(nullptr);
        }
        FileRelease(sceneFile_);
        sceneFile_ = nullptr;
    }
    sceneFileReady_ = false;
}

void PkbResourceManager::BuildCutInRequest(int32_t a, int32_t b, const int32_t* record,
                                           GmscCutInRequest* out) {
    if (out == nullptr) {
        return;
    }
    *out = GmscCutInRequest{};
    out->a = a;
    out->b = b;
    // Without a record the data keeps its initial values. A given record must hold at least as
    // many bytes as the data field.
    if (record != nullptr) {
        std::memcpy(out->data, record, sizeof out->data);
    }
}

void PkbResourceManager::RequestCutIn(int32_t a, int32_t b, const int32_t* record) {
    if (graphic_ == nullptr) {
        return;
    }
    // Built in a member rather than a local, so the pointer handed over stays valid after this
    // call returns.
    BuildCutInRequest(a, b, record, &cutIn_);
    graphic_->RequestCutIn(&cutIn_);
}

int32_t PkbResourceManager::IsCutInReady() {
    if (graphic_ == nullptr) {
        return 0;
    }
    // A finished cut-in stage answers at once without a step; otherwise one step is made and a
    // stage above 1 is enough.
    if ((graphic_->StageFlags() & GmscGraphicResource::kCutIn) != 0) {
        return 1;
    }
    graphic_->Step();
    return graphic_->CutInStage() > 1 ? 1 : 0;
}

int32_t PkbResourceManager::RequestHeads() {
    if (graphic_ == nullptr) {
        return 0;
    }
    if (graphic_->AreHeadsReady() != 0) {
        return 1;
    }
    // New heads are requested only with an open head heap and a nonzero first head block entry;
    // otherwise the answer is 0.
    if (HasHeap(MT_HUMAN_HEAD) && headBlock_[0] != 0) {
        return graphic_->RequestHeads(&heaps_[MT_HUMAN_HEAD]);
    }
    return 0;
}

void PkbResourceManager::ReleaseHeadGraphics() {
    DestroyGraphics();
}

void PkbResourceManager::RequestSceneResource() {
    // Whichever of the two scene requests comes first loads the shared file, and the other reuses
    // it.
    if (sceneFile_ == nullptr && HasHeap(MT_HUMAN)) {
        sceneFile_ = QlvManager::LoadFile(nullptr, kSceneFile, &heaps_[MT_HUMAN], 0);
    }
    if (sceneFile_ == nullptr || scene_ != nullptr || !HasHeap(MT_CLASS) || !HasHeap(MT_SCENE) ||
        !HasHeap(MT_MACRO)) {
        return;
    }
    HeapScope scope(&heaps_[MT_CLASS]);
    scene_ = new GmscSceneResource(&heaps_[MT_SCENE], &heaps_[MT_MACRO]);
    if (scene_ != nullptr) {
        scene_->SetFile(sceneFile_);
    }
}

int32_t PkbResourceManager::IsSceneResourceReady() {
    if (scene_ == nullptr) {
        return 0;
    }
    if (sceneReady_) {
        return 1;
    }
    sceneReady_ = scene_->Step() != 0;
    return sceneReady_ ? 1 : 0;
}

void PkbResourceManager::ReleaseSceneResource() {
    // The scene goes before the file it was given. Unlike in ReleaseSceneFile, the graphic
    // resource stays alive and only loses its file pointer.
    delete scene_;
    scene_ = nullptr;
    if (sceneFile_ != nullptr) {
        if (graphic_ != nullptr) {
            graphic_->SetSceneFile(nullptr);
        }
        FileRelease(sceneFile_);
        sceneFile_ = nullptr;
    }
    sceneReady_ = false;
    // The file is gone for both users, so its own readiness is cleared along with the scene's.
    sceneFileReady_ = false;
}
