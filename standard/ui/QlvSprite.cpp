/*
 * Keeps the quads of a layout part and sends them to the shared sprite batch. A node passes
 * corners, colours, image and flags on to its optional main quad, while its fixed quads work out
 * their own vertices from their records and the drawn state. The main quad is drawn first and the
 * fixed ones follow in array order. An attachment instead lets an object draw itself between two
 * batch calls.
 */
#include "standard/ui/QlvSprite.h"

#include <cstring>

#include "standard/ui/QlvTextureSet.h"

namespace {

// Source corners of each rotation.
constexpr int32_t kRotation[4][4] = {{0, 1, 2, 3}, {2, 3, 0, 1}, {1, 0, 3, 2}, {3, 2, 1, 0}};

template <class T>
T Read(const uint8_t* p, uint32_t offset) {
    T v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

// Clamps before the cast, because converting a float outside the integer's range is undefined. The
// first channel ends in the top byte: {255, 128, 0, 255} packs to 0xFF8000FF.
uint32_t Pack(const float* c) {
    uint32_t out = 0;
    for (int32_t k = 0; k < 4; ++k) {
        float v = c[k];
        v = v < 0 ? 0 : (v > 255 ? 255 : v);
        out = out << 8 | static_cast<uint32_t>(v);
    }
    return out;
}

}  // namespace

QlvSpriteQuad::QlvSpriteQuad() {
    for (SpriteVertex& v : vertices) {
        v = {0, 0, 0xFFFFFFFFu, 0, 0};
    }
}

// Unpacks the bit fields: 0x0540 gives blend 1, rotation 1, filter 1, clampU 1 and clampV 0. A new
// rotation shows only after the next SetTexCoords.
void QlvSpriteQuad::SetFlags(uint16_t flags) {
    blend = (flags & 0x7) != 0 ? 0 : 1;
    rotation = flags >> 6 & 3;
    filter = (flags & 0x300) != 0 ? 1 : 0;
    clampU = (flags & 0xC00) != 0 ? 1 : 0;
    clampV = (flags & 0x3000) != 0 ? 1 : 0;
}

// Each vertex takes its pair from the corner the rotation table names. With pairs in the order
// left-top, left-bottom, right-top, right-bottom, rotation 1 swaps left and right, 2 swaps top and
// bottom, and 3 does both.
void QlvSpriteQuad::SetTexCoords(const float* uv8) {
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t from = kRotation[rotation & 3][i];
        vertices[i].u = uv8[2 * from];
        vertices[i].v = uv8[2 * from + 1];
    }
}

void QlvSpriteQuad::SetupFromRecord(const QlvTextureSet* set, const uint8_t* r) {
    textureSet = set;
    record = r;
    const uint32_t argb = Read<uint32_t>(r, 48);
    const uint32_t rgba = ArgbToRgba(argb);
    for (int32_t i = 0; i < 4; ++i) {
        vertices[i].x = Read<float>(r, 8 * static_cast<uint32_t>(i));
        vertices[i].y = Read<float>(r, 8 * static_cast<uint32_t>(i) + 4);
        vertices[i].colour = rgba;
    }
    // Must precede SetTexCoords, which uses the rotation set here.
    SetFlags(Read<uint16_t>(r, 54));
    const float left = Read<float>(r, 32);
    const float top = Read<float>(r, 36);
    const float right = Read<float>(r, 40);
    const float bottom = Read<float>(r, 44);
    const float uv[8] = {left, top, left, bottom, right, top, right, bottom};
    SetTexCoords(uv);
    textureSlot = set != nullptr ? set->FindSlot(Read<uint16_t>(r, 52)) : -1;
    ColourFromArgb(colour, argb);
}

// Starts from the record's corners and the stored float colour each time, not from the current
// vertices, so repeated updates don't accumulate. A state channel of 255 is neutral: 128 under 128
// gives 64.25, packed as 64. Without a record all four corners fall on the translation.
void QlvSpriteQuad::Update(const Draw2DState& s) {
    const float c[4] = {colour[0] * s.red / 255.0f, colour[1] * s.green / 255.0f,
                        colour[2] * s.blue / 255.0f, colour[3] * s.alpha / 255.0f};
    const uint32_t packed = Pack(c);
    for (int32_t i = 0; i < 4; ++i) {
        const float x = record != nullptr ? Read<float>(record, 8 * static_cast<uint32_t>(i)) : 0;
        const float y =
            record != nullptr ? Read<float>(record, 8 * static_cast<uint32_t>(i) + 4) : 0;
        vertices[i].x = s.tx + s.a * x + s.c * y;
        vertices[i].y = s.ty + s.b * x + s.d * y;
        vertices[i].colour = packed;
    }
}

void QlvSpriteQuad::Draw() const {
    const WqTextureTable* table = textureSet != nullptr ? textureSet->GetDrawTable() : nullptr;
    // The slot is an index into the table, so without a table it is passed as -1.
    SharedSpriteBatch().DrawQuad(table, table != nullptr ? textureSlot : -1, vertices, blend,
                                 clampU, clampV, filter);
}

void QlvSpriteNode::Draw() {
    if (main_ != nullptr) {
        main_->Draw();
    }
    for (int32_t i = 0; i < fixedCount_; ++i) {
        fixed_[i].Draw();
    }
}

void QlvSpriteNode::SetCorners(const Draw2DPoint* corners4) {
    if (main_ == nullptr) {
        return;
    }
    for (int32_t i = 0; i < 4; ++i) {
        main_->vertices[i].x = corners4[i].x;
        main_->vertices[i].y = corners4[i].y;
    }
}

void QlvSpriteNode::GetCorners(Draw2DPoint* corners4) const {
    for (int32_t i = 0; i < 4; ++i) {
        corners4[i] = main_ != nullptr ? Draw2DPoint{main_->vertices[i].x, main_->vertices[i].y}
                                       : Draw2DPoint{0, 0};
    }
}

void QlvSpriteNode::SetCornerColours(const uint32_t* rgba4) {
    if (main_ == nullptr) {
        return;
    }
    for (int32_t i = 0; i < 4; ++i) {
        main_->vertices[i].colour = rgba4[i];
    }
}

void QlvSpriteNode::SetTexCoords(const float* uv8) {
    if (main_ != nullptr) {
        main_->SetTexCoords(uv8);
    }
}

// Takes an image id, not a slot, and looks the slot up in the quad's own texture set; a negative
// id or a quad without a set gives -1, no texture.
void QlvSpriteNode::SetImage(int32_t imageId) {
    if (main_ == nullptr) {
        return;
    }
    main_->textureSlot =
        imageId < 0 || main_->textureSet == nullptr ? -1 : main_->textureSet->FindSlot(imageId);
}

void QlvSpriteNode::SetFlags(uint16_t flags) {
    if (main_ != nullptr) {
        main_->SetFlags(flags);
    }
}

void QlvSpriteNode::UpdateFixedQuads(const Draw2DState& state) {
    for (int32_t i = 0; i < fixedCount_; ++i) {
        fixed_[i].Update(state);
    }
}

// The node keeps the pointers, so the quads must outlive it. The count is dropped when there is no
// array, which lets the loops over the fixed quads go without a null test.
void QlvSpriteNode::SetQuads(QlvSpriteQuad* main, QlvSpriteQuad* fixed, int32_t count) {
    main_ = main;
    fixed_ = fixed;
    fixedCount_ = fixed != nullptr ? count : 0;
}

void QlvAttachment::SetSortByte(int32_t n, uint8_t b) {
    bytes_[n & 3] = b;
    // Byte 3 lands in the highest bits and byte 0 in the lowest: bytes 1, 2, 3, 4 for n = 0..3
    // give 0x04030201.
    key_ = bytes_[0] | bytes_[1] << 8 | bytes_[2] << 16 | bytes_[3] << 24;
}

void QlvAttachment::Draw() {
    if (object_ == nullptr) {
        return;
    }
    SpriteBatch& batch = SharedSpriteBatch();
    // The object issues its own drawing, so the batch is suspended before it and reset after it;
    // the two calls must stay around Draw in this order.
    batch.Suspend();
    object_->Draw();
    batch.Reset();
}
