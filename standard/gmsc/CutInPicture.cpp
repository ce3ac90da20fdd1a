/*
 * Binds a capture texture to a framed picture that can be moved and sorted, and links it into the
 * current scene for drawing. Bind sizes the frame from the texture and hands its vertices to the
 * drawable; until that succeeds the other calls do nothing, and Unbind takes it all back.
 */
#include "standard/gmsc/CutInPicture.h"

#include "standard/human3d/ScreenPolygon.h"
#include "standard/wq/wqTexture.h"

void CutInPictureDrawable::Set(const WqTextureTable* texture, const CutInVertex* vertices,
                               int32_t strips, int32_t count) {
    texture_ = texture;
    vertices_ = vertices;
    strips_ = strips;
    count_ = count;
}

void CutInPictureDrawable::Draw() {
    if (texture_ == nullptr || vertices_ == nullptr || count_ <= 0 || strips_ <= 0) {
        return;
    }
    // One picture of 3 strips gives 3 strips of 4, the frame's 12 vertices.
    static_assert(sizeof(CutInVertex) == 20);
    ScreenDrawTexturedStrips(texture_, vertices_, count_ * strips_, 4, -1.0f);
}

void CutInPicture::Bind(const CutInPictureBinding* binding) {
    if (frame_.Bound() != 0 || binding == nullptr || binding->texture == nullptr ||
        binding->texture->count <= 0 || binding->count <= 0) {
        return;
    }
    const WqTexture* t = wqTextureTableEntry(binding->texture, 0);
    // One picture of the frame's 12 vertices is all it holds.
    const int32_t count = binding->count > 1 ? 1 : binding->count;
    frame_.Bind(count, t->width, t->height);
    if (frame_.Bound() == 0) {
        return;
    }
    drawable_.Set(binding->texture, &frame_.Vertex(0), 3, count);
    group_.Append(&drawable_);
}

void CutInPicture::Unbind() {
    if (frame_.Bound() == 0) {
        return;
    }
    // The drawable leaves the scene and the group first, because the vertices it points at belong
    // to the frame unbound below.
    drawable_.link.Unlink();
    group_.Remove(&drawable_);
    drawable_.Set(nullptr, nullptr, 0, 0);
    frame_.Unbind();
}

void CutInPicture::SetPosition(float x, float y) {
    if (frame_.Bound() != 0) {
        frame_.SetPosition(x, y);
    }
}

void CutInPicture::SetSortKey(uint32_t key) {
    if (frame_.Bound() != 0) {
        drawable_.SetSortKey(key);
    }
}

void CutInPicture::Draw() {
    if (frame_.Bound() != 0) {
        group_.AddToScene();
    }
}
