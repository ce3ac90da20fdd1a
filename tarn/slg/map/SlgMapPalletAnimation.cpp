/*
 * Animates a texture's palettes by blending between colour tables. Step enables the texture and
 * clut resources, waits while they are enabling and calls Build, which copies the cluts into
 * frames and makes two sets of writable surfaces. Once SetParameters has chosen mode and speed,
 * Update moves each palette's phase and frame pair on, and Apply blends the pair into one set,
 * binds it to the texture and switches sets. kWaiting links the two: SetParameters and Update
 * raise it, and Apply does nothing without it and lowers it when done.
 */
#include "tarn/slg/map/SlgMapPalletAnimation.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqTag.h"

namespace {

// One colour of a format as channels (lowest bits first) and back.
struct Layout {
    int channels;
    int bits[4];
};
// Zero channels mark a format that cannot be blended. The formats handled here must stay the same
// as in BytesPerColour, which gives the size of one colour.
Layout layoutOf(uint32_t format) {
    switch (format) {
        case 1:
            return {3, {5, 5, 5, 0}};  // the alpha bit is kept from frame a
        case 2:
            return {4, {8, 8, 8, 8}};
        case 7:
            return {3, {5, 6, 5, 0}};
        case 9:
            return {4, {4, 4, 4, 4}};
        default:
            return {0, {0, 0, 0, 0}};
    }
}

uint32_t readColour(const uint8_t* p, uint32_t bytes) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}
void writeColour(uint8_t* p, uint32_t bytes, uint32_t v) {
    for (uint32_t i = 0; i < bytes; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

// ---- Base ----

SlgMapPalletAnimationBase::SlgMapPalletAnimationBase() : tag_(YqMakeTag("MPAB")), flags_(kReady) {}

SlgMapPalletAnimationBase::~SlgMapPalletAnimationBase() {
    freeClutSets();
    YqWriteTag(&tag_, kYqTagDead);
}

uint32_t SlgMapPalletAnimationBase::BytesPerColour(uint32_t format) {
    switch (format) {
        case 1:
        case 7:
        case 9:
            return 2;
        case 2:
            return 4;
        default:
            return 0;
    }
}

void SlgMapPalletAnimationBase::Blend(uint32_t format, const void* a, const void* b, float t,
                                      uint32_t count, void* out) {
    const Layout l = layoutOf(format);
    const uint32_t bytes = BytesPerColour(format);
    if (!l.channels || !a || !b || !out)
        return;
    // Outside 0..1 a weight could turn negative, and a negative float has no defined cast to
    // uint32_t.
    t = std::clamp(t, 0.0f, 1.0f);
    const auto* pa = static_cast<const uint8_t*>(a);
    const auto* pb = static_cast<const uint8_t*>(b);
    auto* po = static_cast<uint8_t*>(out);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t ca = readColour(pa + i * bytes, bytes);
        const uint32_t cb = readColour(pb + i * bytes, bytes);
        uint32_t result = format == 1 ? (ca & 0x8000u) : 0u;
        int shift = 0;
        for (int c = 0; c < l.channels; ++c) {
            const uint32_t mask = (1u << l.bits[c]) - 1u;
            const float va = float(ca >> shift & mask), vb = float(cb >> shift & mask);
            // Fractions are cut off: channel values 10 and 31 at t 0.5 give 20.5, stored as 20.
            result |= (uint32_t(va * (1.0f - t) + vb * t) & mask) << shift;
            shift += l.bits[c];
        }
        writeColour(po + i * bytes, bytes, result);
    }
}

// Copies the cluts into one buffer, one after another: three of 256 colours at 4 bytes take 3072
// bytes, and the third starts at 2048. Each must match the first in count and format. frames_ is
// set at the very end, so a failure leaves it 0 and Update and Apply do nothing.
bool SlgMapPalletAnimationBase::MakeFrames(const SvClutSurface* const* cluts, int32_t count) {
    frames_ = 0;
    buffer_.clear();
    if (!cluts || count < 2 || count > kMaxFrames)
        return false;
    const SvClutUnit* first = cluts[0] ? cluts[0]->unit : nullptr;
    if (!first || first->IsFailed() || !BytesPerColour(first->format))
        return false;
    colours_ = first->count;
    format_ = first->format;
    frameBytes_ = colours_ * BytesPerColour(format_);
    buffer_.assign(size_t(frameBytes_) * size_t(count), 0);
    for (int32_t i = 0; i < count; ++i) {
        const SvClutUnit* u = cluts[i] ? cluts[i]->unit : nullptr;
        if (!u || u->IsFailed() || u->count != colours_ || u->format != format_ || !u->colours) {
            buffer_.clear();
            return false;
        }
        std::memcpy(buffer_.data() + size_t(i) * frameBytes_, u->colours, frameBytes_);
    }
    frames_ = count;
    return true;
}

void SlgMapPalletAnimationBase::freeClutSets() {
    for (auto& set : sets_)
        for (SvClutSurface*& s : set) {
            delete s;
            s = nullptr;
        }
}

void SlgMapPalletAnimationBase::MakeClutSets(int32_t palettes) {
    freeClutSets();
    palettes_ = std::clamp(palettes, 0, kMaxPalettes);
    if (!frames_)
        return;
    // Both sets start from frame 0. A surface that could not be allocated stays null, and Apply
    // passes over it.
    for (auto& set : sets_)
        for (int32_t i = 0; i < palettes_; ++i)
            set[i] = new (std::nothrow) SvClutSurface(format_, colours_, frame(0));
}

void SlgMapPalletAnimationBase::SetPosition(int i, float phase, int32_t from, int32_t to,
                                            bool backward) {
    if (i < 0 || i >= kMaxPalettes)
        return;
    state_[i] = {phase, uint8_t(from), uint8_t(to), backward};
}

// Gives each palette its own random start, so they do not all run in step. The frames have to be
// there first: with fewer than two, the palettes keep their default state.
void SlgMapPalletAnimationBase::SetParameters(int32_t mode, float speed) {
    mode_ = mode;
    speed_ = speed;
    flags_ |= kRandomStart;
    const int32_t n = frames_;
    for (int i = 0; i < kMaxPalettes; ++i) {
        Palette& p = state_[i];
        p = Palette{};
        if (!(flags_ & kRandomStart) || n < 2)
            continue;
        p.phase = SvRandFloat(1.0f);
        if (mode == 1) {
            p.from = uint8_t(SvRandInt(uint32_t(n)));
            p.to = uint8_t(p.from + 1 >= n ? 0 : p.from + 1);
        } else if (mode == 2) {
            // Either direction leaves room for the target: forward starts at 0..n-2 and backward
            // at 1..n-1.
            if (SvRandInt(2) == 0) {
                p.from = uint8_t(SvRandInt(uint32_t(n - 1)));
                p.to = uint8_t(p.from + 1);
            } else {
                p.from = uint8_t(1 + SvRandInt(uint32_t(n - 1)));
                p.to = uint8_t(p.from - 1);
                p.backward = true;
            }
        } else if (mode == 3) {
            p.from = uint8_t(SvRandInt(uint32_t(n)));
            // Draws among the n - 1 other frames: with 4 frames and from 2, the draws 0, 1, 2
            // become 0, 1, 3.
            uint32_t to = SvRandInt(uint32_t(n - 1));
            p.to = uint8_t(to >= p.from ? to + 1 : to);
        }
    }
    // The next Apply starts with set 0 and shows the new start without waiting for an Update.
    flags_ &= ~kSetFlag;
    flags_ |= kWaiting | kParameters;
}

void SlgMapPalletAnimationBase::advance(Palette& p) const {
    const int32_t n = frames_;
    switch (mode_) {
        case 1:
            p.from = uint8_t(p.from + 1 >= n ? 0 : p.from + 1);
            p.to = uint8_t(p.from + 1 >= n ? 0 : p.from + 1);
            return;
        case 2:
            if (!p.backward) {
                p.from = uint8_t(std::min(p.from + 1, n - 1));
                // Turning on arrival at an end keeps the target in range: with 3 frames the pairs
                // run 0-1, 1-2, 2-1, 1-0, 0-1.
                if (p.from >= n - 1)
                    p.backward = true;
            } else {
                p.from = uint8_t(p.from > 0 ? p.from - 1 : 0);
                if (p.from == 0)
                    p.backward = false;
            }
            p.to = uint8_t(p.backward ? p.from - 1 : p.from + 1);
            return;
        case 3: {
            // The old target becomes the source, so the blend goes on without a jump.
            p.from = p.to;
            const uint32_t to = SvRandInt(uint32_t(n - 1));
            p.to = uint8_t(to >= p.from ? to + 1 : to);
            return;
        }
        default:
            return;
    }
}

void SlgMapPalletAnimationBase::Update() {
    if (!palettes_ || !frames_ || (flags_ & kPaused) || !(flags_ & kParameters))
        return;
    // A speed of 2 with a frame step of 1 adds 1/30 to the phase, so a pair lasts about 30
    // updates.
    const float step = SlgFrameStep() * (1.0f / 60.0f) * speed_;
    for (int i = 0; i < palettes_; ++i) {
        Palette& p = state_[i];
        p.phase += step;
        if (p.phase >= 1.0f) {
            // However far the phase has run, the pair moves on once: 2.25 becomes 0.25 with a
            // single advance.
            while (p.phase >= 1.0f)
                p.phase -= 1.0f;
            advance(p);
        }
    }
    flags_ |= kWaiting;
}

void SlgMapPalletAnimationBase::Apply() {
    if (!(flags_ & kWaiting) || !(flags_ & kParameters) || !palettes_ || !frames_)
        return;
    // The set flips after each run, so the next one writes surfaces other than those just bound;
    // SetParameters starts over at set 0.
    const int set = (flags_ & kSetFlag) ? 1 : 0;
    for (int i = 0; i < palettes_; ++i) {
        SvClutSurface* clut = sets_[set][i];
        if (!clut || !clut->unit)
            continue;
        uint32_t count = 0;
        void* colours = clut->unit->Lock(&count, 0);
        if (colours) {
            const Palette& p = state_[i];
            // SetPosition stores frame numbers unchecked, so they are limited to the last frame
            // here.
            const int32_t from = std::min<int32_t>(p.from, frames_ - 1);
            const int32_t to = std::min<int32_t>(p.to, frames_ - 1);
            // The smaller count keeps the blend inside both the locked surface and the stored
            // frames.
            Blend(format_, frame(from), frame(to), p.phase, std::min(count, colours_), colours);
            clut->unit->Unlock();
        }
        SvTextureSetEntryClutSurface(texture_, i, clut);
    }
    flags_ ^= kSetFlag;
    flags_ &= ~kWaiting;
}

// ---- Loaded from resources ----

SlgMapPalletAnimationSimple::SlgMapPalletAnimationSimple(const uint64_t* ids) {
    tag_ = YqMakeTag("MPAS");
    flags_ |= kNotLive;
    if (!ids)
        return;
    // Gaps close up: ids A, 0, B, 0 give two frames, A and B. The array must hold six entries,
    // with the texture at 4 and a nonzero 5 asking for an own copy.
    for (int i = 0; i < 4; ++i)
        if (ids[i])
            clutIds_[clutCount_++] = ids[i];
    textureId_ = ids[4];
    if (ids[5])
        flags_ |= kOwnCopy;
}

SlgMapPalletAnimationSimple::~SlgMapPalletAnimationSimple() {
    if (copy_) {
        SvTextureRelease(copy_);
        copy_ = nullptr;
    }
    // Disables just what Step enabled; an object deleted before its first step gives nothing back.
    if (flags_ & kRequested) {
        flags_ &= ~kRequested;
        if (ResourceServer* rs = ResourceServer::GetInstance()) {
            if (textureId_)
                rs->DisableResource(textureId_);
            for (int i = 0; i < clutCount_; ++i)
                rs->DisableResource(clutIds_[i]);
        }
    }
}

bool SlgMapPalletAnimationSimple::check() const {
    // Goes through all ids, so each bad one is reported. A missing server fails too, which lets
    // Step use rs untested after a true result.
    ResourceServer* rs = ResourceServer::GetInstance();
    bool ok = true;
    auto one = [&](uint64_t id, int32_t type) {
        if (!rs || rs->GetResourceStatus(id) != kRcsvStatusLoaded) {
            ErrorDialogPrintf(6040, "SlgMapPalletAnimationSimple");
            ok = false;
        } else if (rs->GetResourceType(id) != type) {
            ErrorDialogPrintf(6042, "SlgMapPalletAnimationSimple");
            ok = false;
        }
    };
    one(textureId_, kRcsvTypeTexture);
    for (int i = 0; i < clutCount_; ++i)
        one(clutIds_[i], kRcsvTypeClut);
    return ok;
}

void SlgMapPalletAnimationSimple::Step() {
    // A failure set by Build leaves state 10 behind, and the next call moves it to 100, where
    // nothing more is done.
    if ((flags_ & kFailed) && state_ < 100) {
        flags_ &= ~kNotLive;
        state_ = 100;
    }
    ResourceServer* rs = ResourceServer::GetInstance();
    switch (state_) {
        case 0:
            if (!(flags_ & kRequested) && rs) {
                if (textureId_)
                    rs->EnableResource(textureId_);
                for (int i = 0; i < clutCount_; ++i)
                    rs->EnableResource(clutIds_[i]);
                flags_ |= kRequested;
            }
            state_ = 1;
            [[fallthrough]];
        case 1:
            if (rs) {
                // Only the enabling status is waited for; a failed resource passes on to check,
                // which reports it.
                if (textureId_ && rs->GetResourceStatus(textureId_) == kRcsvStatusEnabling)
                    return;
                for (int i = 0; i < clutCount_; ++i)
                    if (rs->GetResourceStatus(clutIds_[i]) == kRcsvStatusEnabling)
                        return;
            }
            state_ = 2;
            [[fallthrough]];
        case 2: {
            if (!check()) {
                flags_ |= kFailed;
                Build(nullptr, nullptr, -1);
                return;
            }
            const SvClutSurface* cluts[4] = {};
            for (int i = 0; i < clutCount_; ++i)
                cluts[i] = dynamic_cast<SvClutSurface*>(rs->GetResource(clutIds_[i]));
            Build(dynamic_cast<SvTexture*>(rs->GetResource(textureId_)), cluts, clutCount_);
            return;
        }
        default:
            return;
    }
}

void SlgMapPalletAnimationSimple::Build(SvTexture* texture, const SvClutSurface* const* cluts,
                                        int32_t count) {
    // count < 0: the check failed, only the finish runs.
    if (count >= 0) {
        palettes_ = 0;
        if (!texture || texture->IsFailed()) {
            ErrorDialogPrintf(6041, "PA texture");
            flags_ |= kFailed;
        } else {
            texture_ = texture;
            // With an own copy, the palette entries bound by Apply change the copy and not the
            // shared texture.
            if (flags_ & kOwnCopy) {
                copy_ = SvTextureCreateCopy(texture);
                if (!copy_ || copy_->IsFailed()) {
                    ErrorDialogPrintf(6041, "PA texture");
                    flags_ |= kFailed;
                }
                if (copy_)
                    texture_ = copy_;
            }
            palettes_ = std::min(texture_->count, int32_t(kMaxPalettes));
        }
        // One missing clut turns count to -1, which ends the loop and makes MakeFrames refuse.
        for (int32_t i = 0; i < count; ++i)
            if (!cluts || !cluts[i])
                count = -1;
        if (!MakeFrames(cluts, count)) {
            ErrorDialogPrintf(6041, "PA clut");
            flags_ |= kFailed;
        }
    }
    // Runs after a failure too: with frames_ at 0 it makes no surfaces. kReady means that loading
    // is over, so a caller has to look at kFailed as well.
    MakeClutSets(palettes_);
    flags_ &= ~kNotLive;
    flags_ |= kReady;
    state_ = 10;
}
