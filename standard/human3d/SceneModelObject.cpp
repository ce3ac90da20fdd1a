/*
 * Binds a model to draw lists built in the object's own buffer, and undoes that binding before a
 * new one or on destruction.
 */
#include "standard/human3d/SceneModelObject.h"

bool SceneModelObject::Bind(const void* model, const void* textures, int32_t passFlags,
                            const WqMatrix* local) {
    if (model == nullptr) {
        return false;
    }
    // The old model goes first, because the build below overwrites list_.
    Unbind();
    ModelDescription d;
    d.model = static_cast<const WqObject*>(model);
    d.textures = textures;
    d.dl = BuildDlObjectInto(d.model, textures, list_, kListBytes);
    SetModel(&d, passFlags, 0);
    localMatrix = local;
    SetPaletteDraw(d.dl != nullptr ? 1 : 0);
    bound_ = true;
    return true;
}

void SceneModelObject::Unbind() {
    if (!bound_) {
        return;
    }
    Release();
    localMatrix = nullptr;
    bound_ = false;
}
