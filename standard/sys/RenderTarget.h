#pragma once
// Drawing into an off-screen target in EDRAM and back into the frame, and the EDRAM image
// transfer: the descriptions the scene kinds fill (`RenderTarget`, `ImageCopy`) and the three
// operations that append their GE work to the display list being built. The GE work itself goes
// through the device the frame manager gives (`RenderTargetDevice`).
// Module of the system services; it uses nothing beyond the standard library.
#include <cstdint>

// An off-screen target, fields in order (each 32-bit).
struct RenderTarget {
    int32_t format = 3;  // GE pixel format, 3 = 32-bit colour
    int32_t width = 0;   // viewport and scissor of the area drawn
    int32_t height = 0;
    uint32_t colour = 0;  // colour buffer, EDRAM offset
    uint32_t depth = 0;   // depth buffer, EDRAM offset
    int32_t colourStride = 0;
    int32_t depthStride = 0;
    uint32_t clearColour = 0;
};

// One rectangle transfer of twelve 32-bit words.
struct ImageCopy {
    uint32_t format;
    uint32_t source;  // EDRAM offset; the copy adds the EDRAM base
    uint32_t sourceWidth;
    uint32_t sourceX;
    uint32_t sourceY;
    uint32_t width;
    uint32_t height;
    uint32_t destination;  // absolute address
    uint32_t destinationWidth;
    uint32_t destinationX;
    uint32_t destinationY;
    uint32_t set;  // 1 after Set; not read by the copy

    // Clears all twelve words, stores the arguments and sets the last word to 1; the source
    // offset stays 0 for the caller to store.
    void Set(uint32_t pixelFormat, uint32_t srcWidth, uint32_t srcX, uint32_t srcY, uint32_t w,
             uint32_t h, uint32_t dst, uint32_t dstWidth, uint32_t dstX, uint32_t dstY);
};
static_assert(sizeof(ImageCopy) == 48);

// The GE work of the operations, as the frame manager gives it.
class RenderTargetDevice {
  public:
    virtual ~RenderTargetDevice() = default;
    virtual void SetDrawBuffer(int32_t format, uint32_t address, int32_t width) = 0;
    virtual void SetDepthBuffer(uint32_t address, int32_t width) = 0;
    // Clear colour, stencil and depth values, then a clear with the flags (1 colour, 2 stencil,
    // 4 depth, 0x10 fast).
    virtual void Clear(uint32_t colour, uint32_t stencil, uint32_t depth, uint32_t flags) = 0;
    // The frame manager's default render state for a width and height.
    virtual void ApplyDefaultState(int32_t width, int32_t height) = 0;
    // The frame the current list draws into: its format, colour buffer, width, depth buffer
    // and depth width.
    virtual void FrameTarget(int32_t* format, uint32_t* colour, int32_t* width, uint32_t* depth,
                             int32_t* depthWidth) = 0;
    // A texture sync, the transfer (source already absolute), a texture flush.
    virtual void CopyImage(const ImageCopy& copy) = 0;
    virtual uint32_t EdramBase() const = 0;
};

void RenderTargetSetDevice(RenderTargetDevice* device);
RenderTargetDevice* RenderTargetGetDevice();

// Draw buffer, depth buffer, clear values (the target's colour, stencil 0, depth 0), a fast
// clear of colour, stencil and depth (0x17), then the default state for the target's size.
// True (nothing is done without a device).
bool BeginRenderTarget(const RenderTarget& target);
// Back to the frame's draw and depth buffers and the default state for 480 x 272; nothing is
// cleared.
bool EndRenderTarget();
// The transfer with the source offset taken from the EDRAM base.
bool CopyEdramImage(const ImageCopy& copy);
