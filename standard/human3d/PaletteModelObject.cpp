#include "standard/human3d/PaletteModelObject.h"

#include <initializer_list>

#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqTexture.h"

void PaletteModelObject::Pass::Clear() {
    model = nullptr;
    textures = nullptr;
    palette = nullptr;
    DrawSettings::Reset();
}

void PaletteModelObject::Pass::Draw() {
    if (textures != nullptr) {
        wqSetTextureTable(static_cast<const WqTextureTable*>(textures));
    }
    if (model == nullptr || palette == nullptr) {
        return;
    }
    const uint32_t mode = extraMode | Apply();
    if (mode != 0) {
        wqDrawObject(model, palette, nullptr, PassMask(), mode);
    } else {
        wqDrawObjectPlain(model, palette, nullptr, PassMask(), mode);
    }
    Restore();
}

void PaletteModelObject::Setup(const PaletteModelDescription* d, int32_t passFlags,
                               uint32_t extraMode) {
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
        p->textures = d->textures;
        p->palette = d->palette;
        p->extraMode = extraMode;
    }
}

void PaletteModelObject::Release() {
    opaque_.Clear();
    translucent_.Clear();
    SetPasses(&opaque_, &translucent_);
    RemovePasses(group_, flags);
    Clear();
}
