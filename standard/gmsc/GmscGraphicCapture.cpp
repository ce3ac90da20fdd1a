// The graphic resources' capture textures: a scene slot's next frame drawn into a GE capture
// area and copied into texture A (240 x 136) or B (210 x 100), finished one frame later.
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/CHeap.h"
#include "standard/gmsc/CutInPicture.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/gmsc_pack.h"
#include "standard/human3d/ScreenFan.h"
#include "standard/human3d/ScreenPolygon.h"

namespace {

// Every hook is null until GmscSetCaptureHooks runs. StartCapture refuses to work without alloc
// and request, while release, waitDrawIdle and framesPresented are optional and tested before each
// call.
GmscCaptureHooks gCaptureHooks;

// Rounds up to a power of two: 240 gives 256 and 100 gives 128. An exact power is returned as it
// is, and 0 gives 1.
uint32_t PowerOfTwo(uint32_t v) {
    uint32_t p = 1;
    while (p < v) {
        p <<= 1;
    }
    return p;
}

// The GE pixel format of a capture format word, and its pixel kind (1 5551, 2 4444, 3 8888).
int32_t PixelFormat(int32_t format) {
    // Drops bit 15 and keeps the rest, so kCaptureFormat, 32769 (0x8001), becomes kind 1.
    return format & 0x7fff;
}

uint32_t BytesPerPixel(int32_t format) {
    return PixelFormat(format) == 3 ? 4 : 2;
}

// The texture library's format code for a GE pixel format.
uint16_t LibraryFormat(int32_t pixelFormat) {
    // Kinds 0 and 1 trade places in the library's numbering; 2 and 3 pass through unchanged. A
    // capture of kind 1 is therefore entered in the texture table as format 0.
    switch (pixelFormat) {
        case 0:
            return 1;
        case 1:
            return 0;
        default:
            return static_cast<uint16_t>(pixelFormat);
    }
}

}  // namespace

void GmscSetCaptureHooks(const GmscCaptureHooks& hooks) {
    gCaptureHooks = hooks;
}

// Fills one capture texture from the motion heap and returns 1, or 0 when an allocation fails. On
// failure it leaves whatever it did get in t, so the caller has to pass t to FreeCaptureTexture.
int32_t GmscGraphicResource::CreateCaptureTexture(GmscCaptureTexture& t, int32_t width,
                                                  int32_t height, uint32_t colour) {
    t.format = kCaptureFormat;
    t.pixelKind = PixelFormat(kCaptureFormat);
    t.width = width;
    t.height = height;
    t.colour = colour;
    t.lineWidth = static_cast<int32_t>(PowerOfTwo(static_cast<uint32_t>(width)));
    const uint32_t rows = PowerOfTwo(static_cast<uint32_t>(height));
    // The box is sized from the padded sides, not the picture. Texture A: 256 x 256 x 2 = 131072
    // bytes; texture B: 256 x 128 x 2 = 65536 bytes.
    const uint32_t bytes = static_cast<uint32_t>(t.lineWidth) * rows * BytesPerPixel(t.format);
    t.pixels = static_cast<uint8_t*>(motionHeap_->Alloc(bytes, 64));
    t.tableMemory = motionHeap_->Alloc(wqTextureTableSize(1), 16);
    if (t.pixels == nullptr || t.tableMemory == nullptr) {
        return 0;
    }
    std::memset(t.pixels, 0, bytes);
    wqInitTextureTable(&t.table, 1, t.tableMemory);
    WqTexture* tex = wqTextureTableEntry(t.table, 0);
    tex->format = LibraryFormat(t.pixelKind);
    // The table entry describes the padded box, while t.width and t.height keep the picture size.
    // Code that maps the texture needs both to leave out the padding.
    tex->width = static_cast<uint16_t>(t.lineWidth);
    tex->height = static_cast<uint16_t>(rows);
    wqCreateTexture(tex, t.pixels, bytes, 0, 0, 0, -1);
    // The capture's copy writes plain rows, not the swizzled layout the format would imply.
    tex->swizzled = 0;
    // Built last, once the entry holds its final format, size and plain layout.
    wqBuildTextureList(tex, -1);
    return 1;
}

// Works on a half-built or empty texture too, since each pointer is tested. Resetting t to its
// defaults nulls the pointers, so a second call frees nothing twice.
void GmscGraphicResource::FreeCaptureTexture(GmscCaptureTexture& t) {
    if (t.pixels != nullptr) {
        motionHeap_->Free(t.pixels);
    }
    if (t.tableMemory != nullptr) {
        motionHeap_->Free(t.tableMemory);
    }
    t = GmscCaptureTexture{};
}

int32_t GmscGraphicResource::CreateCaptureTextures() {
    if (captureCreated_ != 0) {
        return 1;
    }
    if (motionHeap_ == nullptr) {
        return 0;
    }
    // Both textures exist or neither does: if B fails after A succeeded, A is given back as well.
    // captureCreated_ stays 0 then, so a later call tries again.
    if (CreateCaptureTexture(capture_[0], 240, 136, 0) == 0 ||
        CreateCaptureTexture(capture_[1], 210, 100, 0x292929) == 0) {
        static bool said = false;
        GmscSayOnce(&said, "match scenes: the motion heap cannot hold the capture textures");
        FreeCaptureTexture(capture_[0]);
        FreeCaptureTexture(capture_[1]);
        return 0;
    }
    captureCreated_ = 1;
    return 1;
}

// Returns 0 and changes nothing while a capture is pending, unless force is set. The capture is
// ended before the pixels are freed, because its copy writes into them.
int32_t GmscGraphicResource::ReleaseCaptureTextures(int32_t force) {
    if (force == 0 && IsCapturePending() != 0) {
        return 0;
    }
    EndCapture(false);
    FreeCaptureTexture(capture_[0]);
    FreeCaptureTexture(capture_[1]);
    captureCreated_ = 0;
    return 1;
}

const WqTextureTable* GmscGraphicResource::GetCaptureTable(int32_t target) const {
    return captureCreated_ != 0 && target >= 0 && target < 2 ? capture_[target].table : nullptr;
}

int32_t GmscGraphicResource::GetCaptureTextureA(ScreenPolygonBinding* out) const {
    if (captureCreated_ == 0 || out == nullptr) {
        return 0;
    }
    *out = ScreenPolygonBinding{
        capture_[0].table, capture_[0].width, capture_[0].height, 1, 0x490000u, -1.0f};
    return 1;
}

int32_t GmscGraphicResource::GetCaptureTextureB(CutInPictureBinding* out) const {
    if (captureCreated_ == 0 || out == nullptr) {
        return 0;
    }
    *out = CutInPictureBinding{capture_[1].table, 1};
    return 1;
}

int32_t GmscGraphicResource::GetSceneObjectsDescriptor(ScreenFanBinding* out) const {
    if (AllGraphicPartsLoaded() == 0 || out == nullptr) {
        return 0;
    }
    *out = ScreenFanBinding{0x4c0000u, -1, 0xFFFFFFFFu};
    return 1;
}

// Takes a GE area, asks the scene slot to draw into it and copy the result to the texture, and
// returns 1 if the slot accepted. It returns 0 while another capture is in flight, and a refused
// attempt leaves nothing pending, so the caller can simply ask again later.
int32_t GmscGraphicResource::StartCapture(int32_t target, int32_t sceneSlot) {
    if (captureCreated_ == 0 || captureCountdown_ > 0 || captureIndex_ != -1 ||
        gCaptureHooks.alloc == nullptr || gCaptureHooks.request == nullptr) {
        return 0;
    }
    GmscCaptureTexture& t = capture_[target];
    uint32_t colour = 0;
    uint32_t depth = 0;
    int32_t stride = 0;
    if (!gCaptureHooks.alloc(t.width, t.height, t.format, &colour, &depth, &stride)) {
        return 0;
    }
    // The target and the copy are members, not locals, because the hook receives their addresses
    // and the slot uses them after this call has returned. They must stay unchanged until
    // EndCapture takes the request back.
    captureTarget_ = RenderTarget{};
    captureTarget_.format = t.pixelKind;
    captureTarget_.width = t.width;
    captureTarget_.height = t.height;
    captureTarget_.colour = colour;
    captureTarget_.depth = depth;
    captureTarget_.colourStride = stride;
    captureTarget_.depthStride = stride;
    captureTarget_.clearColour = t.colour;
    // The copy covers only the picture size and lands at the texture's guest address, with lines
    // lineWidth pixels apart. For texture A that is 240 pixels written into each line of 256.
    captureRequest_.Set(static_cast<uint32_t>(t.pixelKind), static_cast<uint32_t>(stride), 0, 0,
                        static_cast<uint32_t>(t.width), static_cast<uint32_t>(t.height),
                        guest::toGuest(t.pixels), static_cast<uint32_t>(t.lineWidth), 0, 0);
    captureRequest_.source = colour;
    captureArea_[0] = colour;
    captureArea_[1] = depth;
    captureSlot_ = sceneSlot;
    if (!gCaptureHooks.request(sceneSlot, &captureTarget_, &captureRequest_)) {
        // The area was already taken, so a refused request has to hand it back here. With
        // captureSlot_ at -1, EndCapture returns early and does not release it a second time.
        if (gCaptureHooks.release != nullptr) {
            gCaptureHooks.release(colour, depth);
        }
        std::memset(&captureRequest_, 0, sizeof captureRequest_);
        captureSlot_ = -1;
        return 0;
    }
    // Set only after the slot has accepted, since captureIndex_ is what IsCapturePending reports.
    captureIndex_ = target;
    captureCountdown_ = 1;
    captureFrame_ = gCaptureHooks.framesPresented != nullptr ? gCaptureHooks.framesPresented() : 0;
    return 1;
}

// Shared by the normal finish (drawn true) and the forced release (drawn false, pixels left as
// they are). It does nothing when no slot holds a request.
void GmscGraphicResource::EndCapture(bool drawn) {
    if (captureSlot_ < 0) {
        return;
    }
    // The wait comes first because the GE may still be drawing into the area or copying out of it.
    // Releasing the area or touching the pixels before it is idle would race with that work.
    if (gCaptureHooks.waitDrawIdle != nullptr) {
        gCaptureHooks.waitDrawIdle();
    }
    // A request the scene has not drawn yet is taken back: it points into this object.
    if (gCaptureHooks.request != nullptr) {
        gCaptureHooks.request(captureSlot_, nullptr, nullptr);
    }
    if (gCaptureHooks.release != nullptr) {
        gCaptureHooks.release(captureArea_[0], captureArea_[1]);
    }
    // Must run before captureIndex_ is reset below, as the index selects the texture to fix.
    if (drawn && captureIndex_ >= 0) {
        FixCaptureAlpha(capture_[captureIndex_]);
    }
    std::memset(&captureRequest_, 0, sizeof captureRequest_);
    captureSlot_ = -1;
    captureIndex_ = -1;
    captureCountdown_ = 0;
}

void GmscGraphicResource::StepCapture() {
    // Other pollers step the resources too: the scene slot draws the asked-for frame only once
    // its frame is presented, so the countdown waits for that.
    if (captureCountdown_ > 0 && gCaptureHooks.framesPresented != nullptr &&
        gCaptureHooks.framesPresented() == captureFrame_) {
        return;
    }
    // Example: a capture asked for at frame 100 stores captureFrame_ 100 and countdown 1. Steps
    // made while the count is still 100 return above; the first step at 101 takes the countdown to
    // 0 and ends the capture.
    if (captureCountdown_ > 0 && --captureCountdown_ == 0) {
        EndCapture(true);
    }
}

// The captured frame carries no alpha: every pixel is made opaque.
void GmscGraphicResource::FixCaptureAlpha(GmscCaptureTexture& t) {
    if (t.pixels == nullptr) {
        return;
    }
    // Only the picture's rows and columns are changed; the padding up to the power-of-two box is
    // left alone. Rows are lineWidth pixels apart, not width.
    for (int32_t y = 0; y < t.height; ++y) {
        if (t.pixelKind == 3) {
            auto* row = reinterpret_cast<uint32_t*>(t.pixels) + y * t.lineWidth;
            for (int32_t x = 0; x < t.width; ++x) {
                row[x] |= 0xff000000u;
            }
            continue;
        }
        // Kind 1 has one alpha bit at the top, kind 2 has four. Any other 16-bit kind gives 0,
        // which stops the loop below before its first pixel.
        const uint16_t bits = t.pixelKind == 1 ? 0x8000 : (t.pixelKind == 2 ? 0xf000 : 0);
        auto* row = reinterpret_cast<uint16_t*>(t.pixels) + y * t.lineWidth;
        for (int32_t x = 0; x < t.width && bits != 0; ++x) {
            row[x] = static_cast<uint16_t>(row[x] | bits);
        }
    }
}
