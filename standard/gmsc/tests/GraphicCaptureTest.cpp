#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/tests/SceneFileTest.h"

namespace {

// The application's side of a capture, recorded: one area at a time, the requests a scene
// slot takes (a null target takes one back) and the waits for the GE.
struct FakeCapture {
    bool areaFree = true;
    int32_t allocs = 0;
    int32_t released = 0;
    int32_t waits = 0;
    int32_t slot = -1;
    bool refuse = false;
    RenderTarget target = {};
    ImageCopy copy = {};
    std::vector<int32_t> takenBack;
    int32_t width = 0, height = 0, format = 0;
};
FakeCapture gCapture;

GmscCaptureHooks FakeHooks() {
    GmscCaptureHooks h;
    h.alloc = [](int32_t w, int32_t hgt, int32_t format, uint32_t* colour, uint32_t* depth,
                 int32_t* stride) {
        if (!gCapture.areaFree) {
            return false;
        }
        gCapture.areaFree = false;
        ++gCapture.allocs;
        gCapture.width = w;
        gCapture.height = hgt;
        gCapture.format = format;
        *colour = 0x44000;
        *depth = 0x88000;
        *stride = 256;
        return true;
    };
    h.release = [](uint32_t colour, uint32_t depth) {
        if (colour == 0x44000 && depth == 0x88000) {
            gCapture.areaFree = true;
            ++gCapture.released;
        }
    };
    h.request = [](int32_t slot, const RenderTarget* target, const ImageCopy* copy) {
        if (target == nullptr) {
            gCapture.takenBack.push_back(slot);
            return true;
        }
        if (gCapture.refuse) {
            return false;
        }
        gCapture.slot = slot;
        gCapture.target = *target;
        gCapture.copy = *copy;
        return true;
    };
    h.waitDrawIdle = [] { ++gCapture.waits; };
    return h;
}

class GraphicCapture : public SceneFileTest {
  protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        gCapture = FakeCapture{};
        GmscSetCaptureHooks(FakeHooks());
        g_ = new GmscGraphicResource(heap_, heap_, heap_, heap_);
    }
    void TearDown() override {
        delete g_;
        GmscSetCaptureHooks(GmscCaptureHooks{});
        SceneFileTest::TearDown();
    }
    // The scene slot draws: the copy writes 16-bit pixels into the texture at its line width.
    static void Draw(const GmscCaptureTexture& t, int32_t x, int32_t y, uint16_t value) {
        reinterpret_cast<uint16_t*>(t.pixels)[y * t.lineWidth + x] = value;
    }
    static uint16_t Pixel(const GmscCaptureTexture& t, int32_t x, int32_t y) {
        return reinterpret_cast<const uint16_t*>(t.pixels)[y * t.lineWidth + x];
    }
    GmscGraphicResource* g_ = nullptr;
};

TEST_F(GraphicCapture, TexturesAreMadeOnceAsOneEntryTables) {
    EXPECT_EQ(g_->GetCaptureTable(0), nullptr);
    EXPECT_EQ(g_->CaptureSceneToTextureA(), 0);  // nothing to capture into
    ASSERT_EQ(g_->CreateCaptureTextures(), 1);
    const uint8_t* first = g_->CaptureTexture(0).pixels;
    ASSERT_EQ(g_->CreateCaptureTextures(), 1);
    EXPECT_EQ(g_->CaptureTexture(0).pixels, first);
    struct Case {
        int32_t width, height, lineWidth, rows;
        uint32_t colour;
    };
    const Case cases[2] = {{240, 136, 256, 256, 0}, {210, 100, 256, 128, 0x292929}};
    for (int32_t i = 0; i < 2; ++i) {
        const GmscCaptureTexture& t = g_->CaptureTexture(i);
        EXPECT_EQ(t.format, 32769);
        EXPECT_EQ(t.pixelKind, 1);
        EXPECT_EQ(t.width, cases[i].width);
        EXPECT_EQ(t.height, cases[i].height);
        EXPECT_EQ(t.lineWidth, cases[i].lineWidth);
        EXPECT_EQ(t.colour, cases[i].colour);
        const WqTextureTable* table = g_->GetCaptureTable(i);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->count, 1);
        const WqTexture* tex = wqTextureTableEntry(table, 0);
        EXPECT_EQ(tex->width, cases[i].lineWidth);
        EXPECT_EQ(tex->height, cases[i].rows);
        EXPECT_EQ(wqTexturePixelFormat(tex->format), 1);  // the GE's 5551
        EXPECT_EQ(tex->pixels, guest::toGuest(t.pixels));
        EXPECT_EQ(Pixel(t, 5, 5), 0);  // cleared
    }
    EXPECT_EQ(g_->ReleaseCaptureTextures(0), 1);
    EXPECT_EQ(g_->CaptureTexturesCreated(), 0);
    EXPECT_EQ(g_->GetCaptureTable(0), nullptr);
}

// A capture asks scene slot 1 (A) or 3 (B) for its next frame in a capture area, then ends at
// the next step: the request taken back, the area given back, the picture's pixels opaque
// (bit 0x8000) and nothing outside the picture touched.
TEST_F(GraphicCapture, ACaptureEndsTheStepAfterTheSceneDrew) {
    ASSERT_EQ(g_->CreateCaptureTextures(), 1);
    ASSERT_EQ(g_->CaptureSceneToTextureA(), 1);
    EXPECT_EQ(gCapture.slot, 1);
    EXPECT_EQ(gCapture.width, 240);
    EXPECT_EQ(gCapture.height, 136);
    EXPECT_EQ(gCapture.format, 32769);
    EXPECT_EQ(gCapture.target.format, 1);
    EXPECT_EQ(gCapture.target.width, 240);
    EXPECT_EQ(gCapture.target.height, 136);
    EXPECT_EQ(gCapture.target.colour, 0x44000u);
    EXPECT_EQ(gCapture.target.depth, 0x88000u);
    EXPECT_EQ(gCapture.target.colourStride, 256);
    const ImageCopy& c = gCapture.copy;
    const GmscCaptureTexture& a = g_->CaptureTexture(0);
    const uint32_t expected[12] = {1,   0x44000, 256, 0, 0, 240, 136, guest::toGuest(a.pixels),
                                   256, 0,       0,   1};
    uint32_t words[12];
    std::memcpy(words, &c, sizeof words);
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(words[i], expected[i]) << "word " << i;
    }
    EXPECT_EQ(g_->IsCapturePending(), 1);
    EXPECT_EQ(g_->CaptureSceneToTextureB(), 0);   // one at a time
    EXPECT_EQ(g_->ReleaseCaptureTextures(0), 0);  // refused while pending
    Draw(a, 0, 0, 0x1234);
    Draw(a, 239, 135, 0x7fff);
    Draw(a, 240, 0, 0x0001);  // past the picture's width
    g_->Step();
    EXPECT_EQ(g_->IsCapturePending(), 0);
    EXPECT_EQ(gCapture.waits, 1);
    EXPECT_EQ(gCapture.takenBack, std::vector<int32_t>{1});
    EXPECT_EQ(gCapture.released, 1);
    EXPECT_EQ(Pixel(a, 0, 0), 0x9234);
    EXPECT_EQ(Pixel(a, 239, 135), 0xffff);
    EXPECT_EQ(Pixel(a, 100, 50), 0x8000);
    EXPECT_EQ(Pixel(a, 240, 0), 0x0001);
    // B from scene slot 3.
    ASSERT_EQ(g_->CaptureSceneToTextureB(), 1);
    EXPECT_EQ(gCapture.slot, 3);
    EXPECT_EQ(gCapture.width, 210);
    EXPECT_EQ(gCapture.target.clearColour, 0x292929u);
    g_->Step();
    EXPECT_EQ(g_->IsCapturePending(), 0);
}

// Steps in the frame that asked for a capture (other pollers of the resources step them too)
// leave it pending: it ends at the first step once that frame has been presented.
TEST_F(GraphicCapture, ACaptureWaitsForItsFrameToBePresented) {
    static uint64_t frames = 0;
    frames = 40;
    GmscCaptureHooks hooks = FakeHooks();
    hooks.framesPresented = [] { return frames; };
    GmscSetCaptureHooks(hooks);
    ASSERT_EQ(g_->CreateCaptureTextures(), 1);
    ASSERT_EQ(g_->CaptureSceneToTextureA(), 1);
    g_->Step();
    g_->Step();
    EXPECT_EQ(g_->IsCapturePending(), 1);
    EXPECT_EQ(gCapture.waits, 0);
    frames = 41;
    g_->Step();
    EXPECT_EQ(g_->IsCapturePending(), 0);
    EXPECT_EQ(gCapture.waits, 1);
    EXPECT_EQ(gCapture.released, 1);
}

// A request the scene refuses gives its area back and leaves nothing pending; a forced release
// while a capture is in flight takes the request back first.
TEST_F(GraphicCapture, RefusedAndForcedCapturesLeaveNothingBehind) {
    ASSERT_EQ(g_->CreateCaptureTextures(), 1);
    gCapture.refuse = true;
    EXPECT_EQ(g_->CaptureSceneToTextureA(), 0);
    EXPECT_EQ(g_->IsCapturePending(), 0);
    EXPECT_TRUE(gCapture.areaFree);
    gCapture.refuse = false;
    gCapture.areaFree = false;  // the area is lent elsewhere
    EXPECT_EQ(g_->CaptureSceneToTextureA(), 0);
    gCapture.areaFree = true;
    ASSERT_EQ(g_->CaptureSceneToTextureA(), 1);
    EXPECT_EQ(g_->ReleaseCaptureTextures(1), 1);
    EXPECT_EQ(g_->IsCapturePending(), 0);
    EXPECT_EQ(gCapture.takenBack, std::vector<int32_t>{1});
    EXPECT_TRUE(gCapture.areaFree);
    // Without the application's hooks there is no capture.
    GmscSetCaptureHooks(GmscCaptureHooks{});
    ASSERT_EQ(g_->CreateCaptureTextures(), 1);
    EXPECT_EQ(g_->CaptureSceneToTextureA(), 0);
}

}  // namespace
