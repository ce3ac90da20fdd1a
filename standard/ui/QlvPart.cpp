#include "standard/ui/QlvPart.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/ui/PartModifier.h"
#include "standard/ui/QlvRuntime.h"

namespace {

template <class T>
T Read(const uint8_t* p, uint32_t offset) {
    T v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

}  // namespace

void QlvPart::Setup(const uint8_t* record, const uint8_t* picture) {
    id_ = Read<int32_t>(record, 4);
    number_ = Read<int16_t>(record, 8);
    baseX_ = Read<float>(record, 16);
    baseY_ = Read<float>(record, 20);
    hidden_ = record[37] != 0;
    colour_ = Read<uint32_t>(record, 40);
    if (picture != nullptr) {
        width_ = Read<int16_t>(picture, 0);
        height_ = Read<int16_t>(picture, 2);
        basePicture_ = static_cast<float>(Read<uint16_t>(picture, 12));
        for (int32_t i = 0; i < 4; ++i) {
            const uint32_t argb = Read<uint32_t>(picture, 20 + 4 * static_cast<uint32_t>(i));
            corners_[i] = ArgbToRgba(argb);
        }
        hasCorners_ = true;
    }
    record_ = record;
    inherit_ = record[36];
    baseRgba_ = ArgbToRgba(colour_);
    Reset();
}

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
    for (int32_t i = 0; i < 4; ++i) {
        corners_[4 + i] = corners_[i];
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
        hideValue_ = static_cast<uint8_t>(value);
    } else if (property == kPicture) {
        picture_ = static_cast<float>(value);
    }
}

void QlvPart::SetColourProperty(int32_t property, const float* rgba4) {
    if (property == kColour) {
        rgba_ = ColourToRgba(rgba4);
    } else if (property >= kCorner0 && property < kCorner0 + 4 && hasCorners_) {
        corners_[4 + property - kCorner0] = ColourToRgba(rgba4);
    }
}

void QlvPart::ApplyTrack(uint8_t property, uint8_t kind, const QlvKey* keys, int32_t count,
                         float frame) {
    float value[4];
    if (!QlvEvaluateKeys(keys, count, kind, frame, value)) {
        return;
    }
    if (kind == kQlvTrackColour) {
        SetColourProperty(property, value);
    } else if (kind == kQlvTrackInt) {
        SetIntProperty(property, static_cast<int32_t>(value[0]));
    } else {
        SetFloatProperty(property, value[0]);
    }
}

void QlvPart::ApplyTrackSet(const uint8_t* trackSet, float frame) {
    if (trackSet == nullptr) {
        return;
    }
    const uint32_t tracks = Read<uint32_t>(trackSet, 4);
    if (tracks == 0) {
        return;
    }
    const uint8_t* track = static_cast<const uint8_t*>(guest::toHost(tracks));
    for (uint32_t t = 0; t < trackSet[2]; ++t, track += 8) {
        const uint32_t keys = Read<uint32_t>(track, 4);
        if (keys != 0) {
            ApplyTrack(track[0], track[1], static_cast<const QlvKey*>(guest::toHost(keys)),
                       Read<uint16_t>(track, 2), frame);
        }
    }
}

uint32_t QlvPart::Update(float frame, Draw2DContext& ctx, const uint8_t* trackSet) {
    Reset();
    ApplyTrackSet(trackSet, frame);
    if (modifier_ != nullptr) {
        modifier_->Apply(this);
    }
    ApplyTransform(ctx);
    return drawnRgba_;
}

void QlvPart::ApplyTransform(Draw2DContext& ctx) {
    ctx.Translate(localX_, localY_);
    ctx.Rotate(rotation_);
    ctx.Scale(scaleX_, scaleY_);
    ctx.MultiplyColourRgba(rgba_);
    ctx.SetValue(hideValue_);
    drawn_ = ctx.CurrentTransform();
    const float colour[4] = {drawn_.red, drawn_.green, drawn_.blue, drawn_.alpha};
    drawnRgba_ = ColourToRgba(colour);
}

void QlvPart::Place(float parentX, float parentY) {
    if (!placed_) {
        x_ = parentX + baseX_;
        y_ = parentY + baseY_;
    }
}

void QlvPart::SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
    placed_ = true;
}

void QlvPart::GetPosition(float* x, float* y) const {
    *x = x_;
    *y = y_;
}

WqMatrix QlvPart::GetTransform() const {
    WqMatrix m;
    wqMatIdentity(&m);
    m.m[12] = x_;
    m.m[13] = y_;
    return m;
}

uint32_t QlvPart::GetTextColor() const {
    // 0xAARRGGBB in the record.
    const uint32_t a = colour_ >> 24 & 0xff;
    const uint32_t r = colour_ >> 16 & 0xff;
    const uint32_t g = colour_ >> 8 & 0xff;
    const uint32_t b = colour_ & 0xff;
    return a << 24 | b << 16 | g << 8 | r;
}
