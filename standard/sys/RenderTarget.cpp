/*
 * Passes render target switches and image copies on to one installed device, held in a file-wide
 * pointer that is not owned here. Without a device, the begin, end and copy calls do nothing and
 * still return true.
 */
#include "standard/sys/RenderTarget.h"

#include <cstring>

namespace {

RenderTargetDevice* gDevice = nullptr;

}  // namespace

void ImageCopy::Set(uint32_t pixelFormat, uint32_t srcWidth, uint32_t srcX, uint32_t srcY,
                    uint32_t w, uint32_t h, uint32_t dst, uint32_t dstWidth, uint32_t dstX,
                    uint32_t dstY) {
    // Zeroes the members that have no parameter, `source` among them.
    std::memset(this, 0, sizeof *this);
    format = pixelFormat;
    sourceWidth = srcWidth;
    sourceX = srcX;
    sourceY = srcY;
    width = w;
    height = h;
    destination = dst;
    destinationWidth = dstWidth;
    destinationX = dstX;
    destinationY = dstY;
    set = 1;
}

void RenderTargetSetDevice(RenderTargetDevice* device) {
    gDevice = device;
}

RenderTargetDevice* RenderTargetGetDevice() {
    return gDevice;
}

bool BeginRenderTarget(const RenderTarget& t) {
    if (gDevice == nullptr) {
        return true;
    }
    // The buffers are set before Clear, so that it acts on the new target.
    gDevice->SetDrawBuffer(t.format, t.colour, t.colourStride);
    gDevice->SetDepthBuffer(t.depth, t.depthStride);
    gDevice->Clear(t.clearColour, 0, 0, 0x17);
    gDevice->ApplyDefaultState(t.width, t.height);
    return true;
}

bool EndRenderTarget() {
    if (gDevice == nullptr) {
        return true;
    }
    // These values stay in force for anything FrameTarget does not write.
    int32_t format = 3;
    uint32_t colour = 0;
    int32_t width = 512;
    uint32_t depth = 0;
    int32_t depthWidth = 512;
    gDevice->FrameTarget(&format, &colour, &width, &depth, &depthWidth);
    gDevice->SetDrawBuffer(format, colour, width);
    gDevice->SetDepthBuffer(depth, depthWidth);
    gDevice->ApplyDefaultState(480, 272);
    return true;
}

bool CopyEdramImage(const ImageCopy& copy) {
    if (gDevice == nullptr) {
        return true;
    }
    // The caller's source is an offset into EDRAM; the base is added on a local copy, so the same
    // request can be passed again.
    ImageCopy absolute = copy;
    absolute.source = gDevice->EdramBase() + copy.source;
    gDevice->CopyImage(absolute);
    return true;
}
