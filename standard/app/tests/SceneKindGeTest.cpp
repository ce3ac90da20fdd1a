#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/AppPkbInterfaces.h"
#include "standard/app/GeFrameManager.h"
#include "standard/app/SceneManager.h"
#include "standard/app/tests/NullGeFrameDevice.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/pkb/core/PkbDrawCallbacks.h"
#include "standard/sys/Font.h"

namespace {

std::string Format(const char* fmt, auto... args) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

// Records, in order, the GE work the frame manager asks of the command-list library.
class GeRecorder : public NullGeFrameDevice {
  public:
    std::vector<std::string> calls;

    void DrawBufferList(int format, uint32_t offset, int width) override {
        calls.push_back(Format("target %d %#x %d", format, offset, width));
    }
    void DepthBuffer(uint32_t offset, int width) override {
        calls.push_back(Format("depth %#x %d", offset, width));
    }
    void ApplyState(const GeRenderState& s) override {
        calls.push_back(Format("state %dx%d", s.width, s.height));
    }
    void Clear(uint32_t colour, uint32_t depth, uint32_t stencil, bool c, bool d, bool s,
               bool fast) override {
        calls.push_back(Format("clear %#x %u %u%s%s%s%s", colour, depth, stencil, c ? " c" : "",
                               d ? " d" : "", s ? " s" : "", fast ? " fast" : " full"));
    }
    void StencilTarget(int function, int reference, int mask) override {
        calls.push_back(Format("stencil %d %d %d", function, reference, mask));
    }
    void CopyImage(int format, uint32_t source, int sourceStride, uint32_t destination,
                   int destinationStride, int width, int height) override {
        calls.push_back(Format("copy %d %#x %d -> %#x %d %dx%d", format, source, sourceStride,
                               destination, destinationStride, width, height));
    }
};

// The real frame manager over the recorder and a scene manager, on a guest thread.
template <class F>
void WithFrameManager(F body) {
    FrameManagers managers;
    host::resetKernel();
    host::startGuestThread("main", [body] {
        HeapScope scope(MemRootHeap(kHeapInstance));
        GeRecorder dev;
        std::vector<uint8_t> lists(GeFrameManager::ListMemorySize());
        GeFrameManager ge;
        ge.Init(&dev, lists.data());
        gGeFrameManager = &ge;
        gSceneManager = new SceneManager;
        dev.calls.clear();
        body(ge, dev);
        delete gSceneManager;
        gSceneManager = nullptr;
        gGeFrameManager = nullptr;
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

void DrawOnce(int slot) {
    gSceneManager->BeginSlot(slot);
    gSceneManager->DrawSlot(slot);
}

// The frame's own target after a restore: the buffer being drawn, the depth buffer at 0x110000
// (stride 512) and the default state of the full screen.
const std::vector<std::string> kRestore = {"target 3 0 512", "depth 0x110000 512", "state 480x272"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(SceneKindGe, KindsWithoutATargetSetTheDrawDepthAndClearOnlyWhatTheyName) {
    struct Case {
        int slot;
        float depth;  // draw depth after the draw (-1 is the manager's start value)
        std::vector<std::string> calls;
    } cases[] = {
        {0, -1000.0f, {}}, {2, -30.0f, {"clear 0 0 0 d full"}},
        {4, -1.0f, {}},    {6, -1.0f, {}},
        {1, -1.0f, {}},  // render-target kinds without a target draw into the frame
        {3, -1.0f, {}},    {5, -1.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        WithFrameManager([&c](GeFrameManager& ge, GeRecorder& dev) {
            ge.SetDrawDepth(-1.0f);
            gSceneManager->CreateScene(c.slot);
            DrawOnce(c.slot);
            EXPECT_EQ(ge.GetDrawDepth(), c.depth);
            EXPECT_EQ(dev.calls, c.calls);
        });
    }
}

TEST(SceneKindGe, RenderTargetKindsDrawIntoTheTargetThenCopyOutAndRestore) {
    WithFrameManager([](GeFrameManager&, GeRecorder& dev) {
        void* texture = guest::toHost(0x08900000);
        // A 64 x 32 area of a 64-pixel-wide target, copied out into a texture in main memory.
        RenderTarget target;
        target.format = 3;
        target.width = 64;
        target.height = 32;
        target.colour = 0x154000;
        target.depth = 0x1dc000;
        target.colourStride = 64;
        target.depthStride = 64;
        target.clearColour = 0x123456;
        ImageCopy copy;
        copy.Set(3, 64, 0, 0, 64, 32, guest::toGuest(texture), 64, 0, 0);
        copy.source = 0x154000;
        const std::vector<std::string> into = {"target 3 0x154000 64", "depth 0x1dc000 64"};
        const std::string copied = "copy 3 0x4154000 64 -> 0x8900000 64 64x32";

        for (int slot : {1, 3}) {
            SCOPED_TRACE(slot);
            dev.calls.clear();
            auto* scene = static_cast<SceneRenderTargetBase*>(gSceneManager->CreateScene(slot));
            ASSERT_TRUE(scene->SetTarget(&target, &copy));
            DrawOnce(slot);
            // Kinds 1 and 3 clear to 0 whatever the descriptor says, with the fast clear.
            EXPECT_EQ(dev.calls, Join(Join(into, {"clear 0 0 0 c d s fast", "state 64x32", copied}),
                                      kRestore));
            // The target was used for one draw: the next draw goes to the frame.
            dev.calls.clear();
            DrawOnce(slot);
            EXPECT_TRUE(dev.calls.empty());
            EXPECT_TRUE(scene->SetTarget(&target, nullptr));
            DrawOnce(slot);
            gSceneManager->DestroyScene(slot);
        }

        // Kind 5: its own clear colour, the same fast clear, the stencil set-up after the state.
        dev.calls.clear();
        auto* scene5 = static_cast<SceneRenderTargetBase*>(gSceneManager->CreateScene(5));
        ASSERT_TRUE(scene5->SetTarget(&target, &copy));
        DrawOnce(5);
        EXPECT_EQ(dev.calls, Join(Join(into, {"clear 0x123456 0 0 c d s fast", "state 64x32",
                                              "stencil 2 255 255", copied}),
                                  kRestore));
        // Without a copy-out it neither copies nor restores.
        dev.calls.clear();
        ASSERT_TRUE(scene5->SetTarget(&target, nullptr));
        DrawOnce(5);
        EXPECT_EQ(dev.calls, Join(into, {"clear 0x123456 0 0 c d s fast", "state 64x32",
                                         "stencil 2 255 255"}));
        gSceneManager->DestroyScene(5);
    });
}

TEST(SceneKindGe, ThePhotoRendersIntoTheWorkAreaAndCopiesIntoItsTexture) {
    WithFrameManager([](GeFrameManager& ge, GeRecorder& dev) {
        auto* photo = static_cast<SceneSlot7*>(gSceneManager->CreateSceneForOneFrame(7));
        photo->photoTexture = guest::toHost(0x08900000);
        photo->photoTextureStride = 128;
        DrawOnce(7);
        // 90x112 of 32-bit pixels at the work area (stride 128), its depth right after it.
        EXPECT_EQ(dev.calls, Join({"target 3 0x1dc000 128", "depth 0x1ea000 128",
                                   "clear 0xe6e2d5 0 0 c d s fast", "state 90x112",
                                   "copy 3 0x41dc000 128 -> 0x8900000 128 90x112"},
                                  kRestore));
        EXPECT_EQ(gSceneManager->GetScene(7), nullptr);
        // The work area was given back.
        uint32_t colour = 0, depth = 0;
        int stride = 0;
        ASSERT_TRUE(ge.BorrowWorkArea(90, 112, 0x8003, &colour, &depth, &stride));

        // While it is lent elsewhere the photo is not rendered at all.
        dev.calls.clear();
        gSceneManager->CreateSceneForOneFrame(7);
        DrawOnce(7);
        EXPECT_TRUE(dev.calls.empty());
        ge.ReturnWorkArea(colour, depth);
    });
}

// The match's text callback over the application's draw services takes the depth that the scene
// kind drawn last set on the frame manager.
TEST(SceneKindGe, MatchTextTakesTheDepthOfTheSceneKindDrawnBeforeIt) {
    AppPkbInstallDrawServices();
    WithFrameManager([](GeFrameManager& ge, GeRecorder&) {
        Font text;
        FontCallback callback;
        callback.SetTarget(&text);
        for (const auto& [slot, depth] : {std::pair{2, -30.0f}, {0, -1000.0f}}) {
            SCOPED_TRACE(slot);
            ge.SetDrawDepth(-1.0f);
            gSceneManager->CreateScene(slot);
            DrawOnce(slot);
            callback.Apply(nullptr);
            EXPECT_EQ(text.GetDepth(), depth);
        }
    });
    AppPkbRemoveDrawServices();
    EXPECT_EQ(PkbGetDrawServices().drawDepth, nullptr);
}

}  // namespace
