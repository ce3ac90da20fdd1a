/*
 * Draws a rigid model in two ways. The description form of SetModel binds it to two passes, and
 * Draw refreshes their shared world matrix and adds the group to the scene while the model is
 * visible. The image form finds the model in a file, Setup builds its display lists, and
 * Draw(world) draws them directly, with no visibility test. Of the data pointed to, only the built
 * lists are freed here.
 */
#include "standard/human3d/ModelObject.h"

#include <initializer_list>

#include "standard/human3d/ModelFile.h"
#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqTexture.h"

void ModelObject::Pass::Clear() {
    model = nullptr;
    dl = nullptr;
    textures = nullptr;
    matrix = nullptr;
    DrawSettings::Reset();
}

void ModelObject::Pass::Draw() {
    BindTextures(textures);
    if (model == nullptr || matrix == nullptr) {
        return;
    }
    DrawSingle(model, matrix, paletteDraw != 0 ? dl : nullptr, extraMode);
}

ModelObject::ModelObject() {
    wqMatIdentity(&world_);
}

ModelObject::~ModelObject() {
    FreeLists();
}

void ModelObject::SetModel(const ModelDescription* d, int32_t passFlags, uint32_t extraMode) {
    if (d == nullptr) {
        return;
    }
    const void* pair[2] = {d->model, d->textures};
    BindModel(pair, passFlags);
    SetPassSettings(&opaque_, &translucent_);
    SetPasses(&opaque_, &translucent_);
    AppendPasses(group_, passFlags);
    for (Pass* p : {&opaque_, &translucent_}) {
        p->model = d->model;
        p->dl = d->dl;
        p->textures = d->textures;
        p->matrix = &world_;
        p->extraMode = extraMode;
    }
}

void ModelObject::Release() {
    opaque_.Clear();
    translucent_.Clear();
    SetPasses(&opaque_, &translucent_);
    // Comes before Clear() so that it works with the flags as bound. textures_ is not reset and
    // serves the next Setup.
    RemovePasses(group_, flags);
    Clear();
    FreeLists();
    object_ = nullptr;
}

void ModelObject::Draw() {
    ComputeWorld(&world_);
    if (IsVisible(&world_) == 1) {
        group_.AddToScene();
    }
}

bool ModelObject::SetModel(void* image, uint32_t size) {
    // Released before the test, so a failed load does not keep the former model.
    Release();
    const void* object = nullptr;
    if (image == nullptr || ModelFile::FindObject(&object, image, size) == 0) {
        return false;
    }
    object_ = static_cast<const WqObject*>(object);
    return true;
}

bool ModelObject::Setup(CHeap* heap) {
    if (object_ == nullptr || heap == nullptr) {
        return false;
    }
    FreeLists();
    // Without a buffer the call gives the size needed. The old lists are already freed, so a
    // failed allocation leaves none.
    const uint32_t size = wqBuildDlObject(nullptr, object_, textures_);
    HeapScope scope(heap);
    auto* dl = static_cast<WqDlObject*>(MemAllocAligned(size, 16));
    if (dl == nullptr) {
        return false;
    }
    // The build makes the bound set the library's current one; the caller's stays current.
    const WqTextureTable* current = wqGetTextureTable();
    wqBuildDlObject(dl, object_, textures_);
    wqSetTextureTable(current);
    dl_ = dl;
    heap_ = heap;
    return true;
}

void ModelObject::Draw(const WqMatrix* world) const {
    if (dl_ != nullptr && world != nullptr) {
        wqDrawDlObjectSingle(dl_, world, nullptr, 0x80000000u, 0, 0);
    }
}

void ModelObject::FreeLists() {
    if (dl_ != nullptr) {
        // The lists must go back to the heap that Setup took them from.
        HeapScope scope(heap_);
        MemFree(dl_);
    }
    dl_ = nullptr;
    heap_ = nullptr;
}
