/*
 * Takes one part through a frame: its animated values return to the record's, the track and then
 * the modifier overwrite them, and the result is composed onto the context's transform and kept in
 * drawn_. Output then turns drawn_ into corners, colours and an image on the sprite node, so it
 * belongs after Update. Init must come before both, since the values are read in place from the
 * part and picture records it stores, and those records have to outlive the part.
 */
#include "standard/ui/QlvPart.h"

#include <cstddef>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/FloatToInt.h"
#include "standard/ui/PartModifier.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvSprite.h"

namespace {

// Copies the field out, so the offset needs no alignment; the bytes are taken in the host's order.
template <class T>
T Read(const uint8_t* p, uint32_t offset) {
    T v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

const uint8_t* Pointer(uint32_t address) {
    return address != 0 ? static_cast<const uint8_t*>(guest::toHost(address)) : nullptr;
}

// Multiplies two packed colours channel by channel and truncates: 0x80 with 0x80 gives 16384 / 255
// = 64 (0x40), and 0xFF leaves the other factor unchanged.
uint32_t Modulate(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        out |= ((a >> shift & 0xFF) * (b >> shift & 0xFF) / 255) << shift;
    }
    return out;
}

}  // namespace

void QlvPart::Init(const uint8_t* record, const uint8_t* picture, uint32_t* colourBlock,
                   QlvSpriteNode* node) {
    record_ = record;
    picture_record_ = picture;
    name_ = reinterpret_cast<const char*>(Pointer(Read<uint32_t>(record, 0)));
    nameKey_ = QlvNameHash(name_);
    id_ = Read<int32_t>(record, 4);
    number_ = Read<int16_t>(record, 8);
    inherit_ = record[36];
    baseRgba_ = ArgbToRgba(Read<uint32_t>(record, 40));
    corners_ = colourBlock;
    // White is the neutral factor in Modulate, so a block without a picture record leaves the
    // drawn colour as it is.
    if (corners_ != nullptr) {
        for (int32_t i = 0; i < 8; ++i) {
            corners_[i] = 0xFFFFFFFFu;
        }
    }
    width_ = height_ = 0;
    originX_ = originY_ = 0;
    basePicture_ = 0;
    if (picture != nullptr) {
        width_ = Read<int16_t>(picture, 0);
        height_ = Read<int16_t>(picture, 2);
        originX_ = Read<float>(picture, 4);
        originY_ = Read<float>(picture, 8);
        basePicture_ = static_cast<float>(Read<uint16_t>(picture, 12));
        if (corners_ != nullptr) {
            for (int32_t i = 0; i < 4; ++i) {
                corners_[i] =
                    ArgbToRgba(Read<uint32_t>(picture, 20 + 4 * static_cast<uint32_t>(i)));
            }
        }
    }
    node_ = node;
    if (node_ != nullptr) {
        node_->SetFlags(Read<uint16_t>(record, 38));
    }
    Draw2DContext::ResetTransform(&drawn_);
    // Comes last because it copies the base colour, base picture and base corners set above into
    // the animated values.
    Reset();
}

void QlvPart::Setup(const uint8_t* record, const uint8_t* picture) {
    Init(record, picture, picture != nullptr ? ownCorners_ : nullptr, nullptr);
}

// The key must come from QlvNameHash. It rejects most names without touching the text, but two
// names can share a key, so strcmp decides.
bool QlvPart::MatchName(const char* name, uint32_t key) const {
    return key == nameKey_ && name != nullptr && name_ != nullptr && std::strcmp(name, name_) == 0;
}

void QlvPart::SetSortByte(int32_t n, uint8_t value) {
    sort_[n & 3] = value;
    if (node_ != nullptr) {
        node_->SetSortByte(n & 3, value);
    }
    if (attachment_ != nullptr) {
        attachment_->SetSortByte(n & 3, value);
    }
}

// SetSortByte reaches only the attachment held at that moment, so a new one is given the four
// bytes stored so far.
void QlvPart::SetAttachment(QlvAttachment* attachment) {
    attachment_ = attachment;
    if (attachment_ != nullptr) {
        for (int32_t n = 0; n < 4; ++n) {
            attachment_->SetSortByte(n, sort_[n]);
        }
    }
}

// Acts on the node at once, without waiting for Output. Showing a part whose hide value is set
// still leaves the node disabled, because both flags must be true.
void QlvPart::SetShown(bool shown) {
    shown_ = shown;
    if (node_ != nullptr) {
        node_->SetEnabled(visible_ && shown_);
    }
}

// Channels and modifiers write only the properties they drive, so without this step a property
// would keep its value from an earlier frame. The size, the sort bytes and a position given by
// SetPosition are not touched.
void QlvPart::Reset() {
    if (record_ == nullptr) {
        return;
    }
    localX_ = Read<float>(record_, 16);
    localY_ = Read<float>(record_, 20);
    rotation_ = Read<float>(record_, 24);
    scaleX_ = Read<float>(record_, 28);
    scaleY_ = Read<float>(record_, 32);
    rgba_ = baseRgba_;
    hideValue_ = record_[37];
    if (corners_ != nullptr) {
        for (int32_t i = 0; i < 4; ++i) {
            corners_[4 + i] = corners_[i];
        }
    }
    picture_ = basePicture_;
}

void QlvPart::SetFloatProperty(int32_t property, float value) {
    switch (property) {
        case kX:
            localX_ = value;
            break;
        case kY:
            localY_ = value;
            break;
        case kRotation:
            rotation_ = value;
            break;
        case kScaleX:
            scaleX_ = value;
            break;
        case kScaleY:
            scaleY_ = value;
            break;
        case kPicture:
            picture_ = value;
            break;
        default:
            break;
    }
}

void QlvPart::SetIntProperty(int32_t property, int32_t value) {
    if (property == kHide) {
        // Only the low byte is kept, so 256 stores 0 and the part is visible.
        hideValue_ = static_cast<uint8_t>(value);
    } else if (property == kPicture) {
        picture_ = static_cast<float>(value);
    }
}

void QlvPart::SetColourProperty(int32_t property, const float* rgba4) {
    if (property == kColour) {
        rgba_ = ColourToRgba(rgba4);
    } else if (property >= kCorner0 && property < kCorner0 + 4 && corners_ != nullptr) {
        // Writes the current half of the block and leaves the base half for Reset: property 10
        // goes to corners_[6].
        corners_[4 + property - kCorner0] = ColourToRgba(rgba4);
    }
}

// The track's kind, not the property, picks the setter, and a setter ignores properties it doesn't
// handle: a float channel on kHide changes nothing. When the keys give no value, the property
// stays as it was.
void QlvPart::ApplyTrack(uint8_t property, uint8_t kind, const QlvKey* keys, int32_t count,
                         float frame) {
    float value[4];
    if (!QlvEvaluateKeys(keys, count, kind, frame, value)) {
        return;
    }
    if (kind == kQlvTrackColour) {
        SetColourProperty(property, value);
    } else if (kind == kQlvTrackInt) {
        SetIntProperty(property, TruncToInt32(value[0]));
    } else {
        SetFloatProperty(property, value[0]);
    }
}

void QlvPart::ApplyTrackSet(const uint8_t* track, float frame) {
    if (track == nullptr) {
        return;
    }
    const uint8_t* channel = Pointer(Read<uint32_t>(track, 4));
    const uint16_t channels = Read<uint16_t>(track, 2);
    // A channel is 8 bytes: property, kind, a 16-bit key count and the address of the keys. They
    // are applied in order, so the later of two channels on one property wins.
    for (uint32_t c = 0; channel != nullptr && c < channels; ++c, channel += 8) {
        const uint8_t* keys = Pointer(Read<uint32_t>(channel, 4));
        if (keys != nullptr) {
            ApplyTrack(channel[0], channel[1], reinterpret_cast<const QlvKey*>(keys),
                       Read<uint16_t>(channel, 2), frame);
        }
    }
}

uint32_t QlvPart::Update(float frame, Draw2DContext& ctx, const uint8_t* track) {
    Reset();
    ApplyTrackSet(track, frame);
    // Runs after the track so that its values win over the animation, and before the transform so
    // that they reach the drawn state.
    if (modifier_ != nullptr) {
        modifier_->Apply(this);
    }
    ApplyTransform(ctx);
    return drawnRgba_;
}

// Starts from the context's current transform and replaces it with the result, so whatever is
// composed next on this context builds on this part. Saving and restoring the context around it is
// up to the caller.
void QlvPart::ApplyTransform(Draw2DContext& ctx) {
    // The steps on a copy, stored once into the context and the part: a copy of the context's
    // state just changed field by field would wait for those stores.
    Draw2DState s = ctx.CurrentTransform();
    Draw2DContext::Translate(s, localX_, localY_);
    Draw2DContext::Rotate(s, rotation_);
    Draw2DContext::Scale(s, scaleX_, scaleY_);
    Draw2DContext::MultiplyColourRgba(s, rgba_);
    s.value = hideValue_;
    // Only the translation is overridden; rotation, scale and colour stay as composed. It happens
    // before the store so that the context carries the placed position too.
    if (placed_) {
        s.tx = x_;
        s.ty = y_;
    }
    ctx.CurrentTransform() = s;
    drawn_ = s;
    // The colour's four floats in one copy from where they were just stored.
    static_assert(offsetof(Draw2DState, alpha) == offsetof(Draw2DState, red) + 12);
    float colour[4];
    std::memcpy(colour,
                reinterpret_cast<const unsigned char*>(&drawn_) + offsetof(Draw2DState, red),
                sizeof colour);
    drawnRgba_ = ColourToRgba(colour);
    // Visibility follows the part's own hide value alone, not the one found in the context.
    visible_ = hideValue_ == 0;
}

void QlvPart::Output() {
    if (node_ == nullptr) {
        return;
    }
    node_->SetEnabled(visible_ && shown_);
    // A hidden part leaves the quads as they were; they are rewritten by the next Output that
    // finds it visible.
    if (!visible_) {
        return;
    }
    const Draw2DState& s = drawn_;
    if (picture_record_ != nullptr && node_->MainQuad() != nullptr) {
        const float w = width_;
        const float h = height_;
        // Corners relative to the origin, in the order left-top, left-bottom, right-top,
        // right-bottom, which the texture coordinates below must match. A 64 x 32 picture with
        // origin (32, 16) runs from (-32, -16) to (32, 16).
        const float local[4][2] = {{-originX_, -originY_},
                                   {-originX_, h - originY_},
                                   {w - originX_, -originY_},
                                   {w - originX_, h - originY_}};
        Draw2DPoint corners[4];
        uint32_t colours[4];
        for (int32_t i = 0; i < 4; ++i) {
            corners[i] = {s.tx + s.a * local[i][0] + s.c * local[i][1],
                          s.ty + s.b * local[i][0] + s.d * local[i][1]};
            colours[i] = corners_ != nullptr ? Modulate(corners_[4 + i], drawnRgba_) : drawnRgba_;
        }
        node_->SetCorners(corners);
        node_->SetCornerColours(colours);
        const auto* entries =
            reinterpret_cast<const QlvPictureEntry*>(Pointer(Read<uint32_t>(picture_record_, 16)));
        float uv[4];
        uint16_t image = 0;
        if (QlvPickPicture(entries, Read<uint16_t>(picture_record_, 14), picture_, uv, &image)) {
            node_->SetImage(image);
            const float coords[8] = {uv[0], uv[1], uv[0], uv[3], uv[2], uv[1], uv[2], uv[3]};
            node_->SetTexCoords(coords);
        } else {
            // With no matching entry uv and image hold nothing usable, so the quad loses its
            // texture and keeps its earlier coordinates.
            node_->SetImage(-1);
        }
    }
    // Outside the picture branch, so a part without a picture still moves its fixed quads.
    node_->UpdateFixedQuads(s);
}

// Also written to drawn_, so GetPosition and an Output before the next Update see it at once;
// placed_ makes later updates keep it.
void QlvPart::SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
    placed_ = true;
    drawn_.tx = x;
    drawn_.ty = y;
}

void QlvPart::GetPosition(float* x, float* y) const {
    *x = drawn_.tx;
    *y = drawn_.ty;
}

// Places the 2D transform in a 4 x 4 identity: the 2 x 2 part in elements 0, 1, 4 and 5 and the
// translation in 12 and 13, so z is unaffected.
WqMatrix QlvPart::GetTransform() const {
    WqMatrix m;
    wqMatIdentity(&m);
    m.m[0] = drawn_.a;
    m.m[1] = drawn_.b;
    m.m[4] = drawn_.c;
    m.m[5] = drawn_.d;
    m.m[12] = drawn_.tx;
    m.m[13] = drawn_.ty;
    return m;
}

uint32_t QlvPart::GetTextColor() const {
    return RgbaToAbgr(drawnRgba_);
}
