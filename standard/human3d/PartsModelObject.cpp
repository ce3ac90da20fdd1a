/*
 * Draws a host model either as one display-list object or as a node tree onto which the shown
 * parts are grafted for the length of the draw. Setup stores the borrowed buffers and links the
 * pass, SetParts supplies the part arrays, and Update computes the node matrices from the poses.
 * Draw does not call Update, so the owner has to run it when the poses change.
 */
#include "standard/human3d/PartsModelObject.h"

#include "platform/mem/GuestMemory.h"
#include "standard/human3d/MotionPlayer.h"
#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqNode.h"

namespace {

constexpr uint32_t kGraftParts = 8;

// Without a hidden array no part is shown. With hidden {0, 1, 0} and all models and textures
// present, parts 0 and 2 are shown.
bool PartShown(const PartsModelObject::Pass& p, int32_t i) {
    return p.partModels[i] != nullptr && p.partTextures[i] != nullptr && p.hidden != nullptr &&
           p.hidden[i] == 0;
}

}  // namespace

void PartsModelObject::Pass::Clear() {
    model = nullptr;
    dl = nullptr;
    palette = nullptr;
    partModels = nullptr;
    partTextures = nullptr;
    partCount = 0;
    hidden = nullptr;
    DrawSettings::Reset();
}

void PartsModelObject::Pass::Draw() {
    // Without a display-list object the pass falls through to the tree draw even when paletteDraw
    // is set.
    if (paletteDraw != 0 && dl != nullptr) {
        const uint32_t mode = extraMode | Apply();
        wqDrawDlObject(dl, palette, nullptr, 0x80000000u, mode, 0);
        Restore();
        return;
    }
    const int32_t count = partModels != nullptr && partTextures != nullptr ? partCount : 0;
    bool grafted = false;
    for (int32_t i = 0; i < count && model != nullptr; ++i) {
        if (PartShown(*this, i)) {
            wqDrawObjectSetNodeTextureTable(partModels[i], guest::toGuest(partTextures[i]));
            wqDrawNodeCopyParts(model, partModels[i], kGraftParts);
            grafted = true;
        }
    }
    const uint32_t mode = extraMode | Apply();
    // A host onto which no part was grafted is not drawn at all.
    if (model != nullptr && palette != nullptr && grafted) {
        if (mode != 0) {
            wqDrawTreeObject(model, palette, nullptr, 0x305u, mode);
        } else {
            wqDrawTreeObjectPlain(model, palette, nullptr, 0x305u, mode);
        }
    }
    Restore();
    // Undoes the grafts with the same test and the same kGraftParts as above, so the host model
    // does not carry parts into a later draw.
    for (int32_t i = 0; i < count && model != nullptr; ++i) {
        if (PartShown(*this, i)) {
            wqDrawObjectClearNodeParts(model, partModels[i], kGraftParts);
        }
    }
}

void PartsModelObject::Setup(const PartsModelDescription* d, int32_t passFlags,
                             uint32_t extraMode) {
    if (d == nullptr) {
        return;
    }
    const void* pair[2] = {d->model, nullptr};
    BindModel(pair, passFlags);
    SetPassSettings(&pass_, nullptr);
    SetPasses(&pass_, nullptr);
    matrixBuffer_ = d->matrixBuffer;
    palette_ = d->palette;
    poses_ = d->poses;
    AppendPasses(group_, passFlags);
    pass_.model = d->model;
    pass_.dl = d->dl;
    pass_.palette = d->palette;
    pass_.extraMode = extraMode;
}

void PartsModelObject::Release() {
    pass_.Clear();
    SetPasses(&pass_, nullptr);
    RemovePasses(group_, flags);
    Clear();
}

// Keeps the array pointers, so the arrays must stay valid while the pass can draw; a change in
// hidden shows at the next draw.
void PartsModelObject::SetParts(const WqObject* const* models, const void* const* textures,
                                const uint8_t* hidden, int32_t count) {
    pass_.partModels = models;
    pass_.partTextures = textures;
    pass_.hidden = hidden;
    pass_.partCount = count < 0 ? 0 : count;
}

void PartsModelObject::ReplaceModel(const WqObject* m, const WqDlObject* dl) {
    // Update reads the object's model and Draw the pass's, so both change together.
    model = m;
    pass_.model = m;
    pass_.dl = dl;
}

void PartsModelObject::Update() {
    if (model == nullptr || matrixBuffer_ == nullptr || poses_ == nullptr) {
        return;
    }
    wqMatrixStack* stack = ModelWorldStack();
    wqMatStackPush(stack, nullptr);
    WqMatrix root;
    ComputeWorld(&root);
    SkeletonPalette::Build(matrixBuffer_, nullptr, model, poses_, &root, stack);
    wqMatStackPop(stack);
}
