/*
 * Checks the order and values of the device calls made when drawing moves to an off-screen target,
 * part of it is copied out, and drawing returns to the frame. A recording device turns each call
 * into a line of text, and the test compares the whole list, so a missing, extra or moved call
 * fails.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "standard/sys/RenderTarget.h"

namespace {

// FrameTarget and EdramBase only answer and leave no line; their values show up in the calls that
// follow from them.
class Recorder : public RenderTargetDevice {
  public:
    std::vector<std::string> calls;
    void SetDrawBuffer(int32_t format, uint32_t address, int32_t width) override {
        Add("draw %d %#x %d", format, address, width);
    }
    void SetDepthBuffer(uint32_t address, int32_t width) override {
        Add("depth %#x %d", address, width);
    }
    void Clear(uint32_t colour, uint32_t stencil, uint32_t depth, uint32_t flags) override {
        Add("clear %#x %u %u %#x", colour, stencil, depth, flags);
    }
    void ApplyDefaultState(int32_t width, int32_t height) override {
        Add("state %dx%d", width, height);
    }
    void FrameTarget(int32_t* format, uint32_t* colour, int32_t* width, uint32_t* depth,
                     int32_t* depthWidth) override {
        *format = 3;
        *colour = 0x88000;  // the frame drawn into, not the one shown
        *width = 512;
        *depth = 0x110000;
        *depthWidth = 512;
    }
    void CopyImage(const ImageCopy& c) override {
        Add("copy %u %#x %u (%u,%u) %ux%u -> %#x %u (%u,%u)", c.format, c.source, c.sourceWidth,
            c.sourceX, c.sourceY, c.width, c.height, c.destination, c.destinationWidth,
            c.destinationX, c.destinationY);
    }
    uint32_t EdramBase() const override { return 0x04000000; }

  private:
    template <class... A>
    void Add(const char* fmt, A... args) {
        // Longer lines would be cut at 159 characters.
        char text[160];
        std::snprintf(text, sizeof text, fmt, args...);
        calls.push_back(text);
    }
};

}  // namespace

TEST(RenderTarget, PhotoTargetThenTheFrameAgain) {
    Recorder dev;
    RenderTargetSetDevice(&dev);
    RenderTarget photo;
    photo.format = 3;
    photo.width = 90;
    photo.height = 112;
    photo.colour = 0x1dc000;
    photo.depth = 0x1e8000;
    photo.colourStride = 128;
    photo.depthStride = 128;
    photo.clearColour = 0xe6e2d5;
    EXPECT_TRUE(BeginRenderTarget(photo));
    ImageCopy copy;
    copy.Set(3, 128, 0, 0, 90, 112, 0x09000000, 128, 0, 0);
    EXPECT_EQ(copy.set, 1u);
    EXPECT_EQ(copy.source, 0u);  // for the caller to store
    // Set leaves the source at 0, so it is stored after Set. The copy adds the EDRAM base:
    // 0x04000000 + 0x1dc000 = 0x41dc000.
    copy.source = 0x1dc000;
    EXPECT_TRUE(CopyEdramImage(copy));
    // Ending asks the device for the frame's buffers and binds those again, with the state of the
    // full 480x272 screen.
    EXPECT_TRUE(EndRenderTarget());
    const std::vector<std::string> expected = {
        "draw 3 0x1dc000 128",
        "depth 0x1e8000 128",
        "clear 0xe6e2d5 0 0 0x17",  // cleared before the target's viewport is set
        "state 90x112",
        "copy 3 0x41dc000 128 (0,0) 90x112 -> 0x9000000 128 (0,0)",
        "draw 3 0x88000 512",
        "depth 0x110000 512",
        "state 480x272",
    };
    EXPECT_EQ(dev.calls, expected);
    // A copy whose source offset is never stored reads from the start of EDRAM.
    dev.calls.clear();
    ImageCopy unset;
    unset.Set(3, 512, 4, 2, 8, 8, 0x09100000, 16, 1, 1);
    CopyEdramImage(unset);
    ASSERT_EQ(dev.calls.size(), 1u);
    EXPECT_EQ(dev.calls[0], "copy 3 0x4000000 512 (4,2) 8x8 -> 0x9100000 16 (1,1)");
    // The recorder is a local, so its pointer is taken back before it goes. Without a device,
    // beginning and ending still report success.
    RenderTargetSetDevice(nullptr);
    EXPECT_TRUE(BeginRenderTarget(photo));
    EXPECT_TRUE(EndRenderTarget());
}
