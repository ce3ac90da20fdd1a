/*
 * Draws one model through two passes, opaque and translucent, that share the model, texture table
 * and palette given to Setup. Release clears both passes and takes them out of the group.
 */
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
    BindTextures(textures);
    if (model == nullptr || palette == nullptr) {
        return;
    }
    DrawPalette(model, palette, nullptr, extraMode);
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
    // Only the pointers are kept, so matrices the owner rewrites in the palette are seen by the
    // next draw without another Setup.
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
    // RemovePasses still reads the object's flags, so it runs before the base Clear().
    RemovePasses(group_, flags);
    Clear();
}
