// The message window in a talk style, its page typed out under its name plate, drawn from the
// sample common pack through the GE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/GuFrameDevice.h"
#include "standard/app/SceneManager.h"
#include "standard/ui/MessageWindow.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/SpriteBatch.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"
#include "standard/wq/wqLibrary.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

constexpr uint32_t kListSize = 0x100000;
constexpr int kStride = 512;

IntrusiveList gLinked;

class MessageWindowDrawGe : public ResidentScreenTest {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        HeapScope scope(heap_);
        list_ = MemAllocAligned(kListSize, 16);
        host::resetGe();
        sceGuInit();
        wqSetGeSink(&sink_);
        const int size[2] = {480, 272};
        wqInitScreen(size);
        ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
            for (ListLink* l = objects.first; l != nullptr;) {
                SceneObject* o = l->Get<SceneObject>();
                l = l->next;
                gLinked.Append(&o->link, o);
            }
        });
        table_ = stdfix::messageTable({{10, stdfix::u16("Welcome"), {}, {}}});
        messages_ = MessageTable(table_.data(), static_cast<uint32_t>(table_.size()));
        window_ = new MessageWindow(nullptr, 1, heap_);
        window_->Create();
    }
    void TearDown() override {
        {
            HeapScope scope(heap_);
            window_->Destroy();
            delete window_;
            ScreenSceneLinkSetSource(nullptr);
            gLinked.Clear();
            wqSetGeSink(nullptr);
            MemFree(list_);
        }
        ResidentScreenTest::TearDown();
    }
    // One frame of the window: its update, then its scene objects sorted and drawn.
    std::vector<uint8_t> Render() {
        Frame(*window_);
        gLinked.Clear();
        sceGuStart(GU_SEND, list_, kListSize);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, kStride);
        sceGuDepthBuffer(reinterpret_cast<void*>(uintptr_t{0x110000}), kStride);
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
        sceGuScissor(0, 0, 480, 272);
        sceGuEnable(GU_SCISSOR_TEST);
        sceGuDepthRange(65535, 0);
        sceGuClearColor(0xFF101010u);
        sceGuClearDepth(0);
        sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
        WqMatrix p;
        wqMatPerspective(&p, 8192, 480.0f / 272.0f, 1.0f, 10000.0f);
        wqSetProjection(&p, 0);
        window_->Draw(6);
        SceneBase::SortLayer(gLinked);
        SharedSpriteBatch().Reset();
        for (ListLink* l = gLinked.first; l != nullptr; l = l->next) {
            SceneObject* s = l->Get<SceneObject>();
            if (s->IsEnabled()) {
                s->Draw();
            }
        }
        SharedSpriteBatch().Suspend();
        gLinked.Clear();
        sceGuFinish();
        EXPECT_EQ(host::geExecuteList(guest::toGuest(list_)), host::GeRunResult::Finished);
        std::vector<uint8_t> rgba(4 * 480 * 272);
        const auto* fb = guest::toHost<const uint8_t>(guest::kVramBase);
        for (int y = 0; y < 272; ++y) {
            std::memcpy(&rgba[4 * 480 * y], fb + 4 * kStride * y, 4 * 480);
        }
        for (size_t i = 3; i < rgba.size(); i += 4) {
            rgba[i] = 0xFF;
        }
        return rgba;
    }
    static uint32_t Pixel(const std::vector<uint8_t>& rgba, int x, int y) {
        const uint8_t* q = &rgba[4 * (480 * y + x)];
        return uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
    }
    // Pixels in the box whose colour leans clearly to blue (the text) or to red (the name).
    enum Lean { kBlue, kRed };
    static int Count(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1, Lean lean) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = Pixel(rgba, x, y);
                const int r = int(c >> 16 & 0xFF);
                const int b = int(c & 0xFF);
                n += (lean == kBlue ? b - r : r - b) > 40 ? 1 : 0;
            }
        }
        return n;
    }
    static void Write(const std::vector<uint8_t>& rgba, const char* name) {
        std::filesystem::create_directories(TEST_TMP_ROOT);
        const std::filesystem::path out = std::filesystem::path(TEST_TMP_ROOT) / name;
        std::string error;
        EXPECT_TRUE(host::writePng(out.string(), rgba.data(), 480, 272, &error)) << error;
    }
    void* list_ = nullptr;
    GuGeSink sink_;
    stdfix::Bytes table_;
    MessageTable messages_;
    MessageWindow* window_ = nullptr;
};

}  // namespace

TEST_F(MessageWindowDrawGe, TalkStyleShowsFrameTextAndNamePlateAtTheirParts) {
    Start(*window_);
    window_->SetStyle(2, 1);
    window_->OpenStyle();
    window_->SetNameText(u"Coach");
    window_->SetMessage({&messages_, 10}, 0, 1);
    // The first frame types two glyphs ("We"); the rest of the line is still empty.
    const std::vector<uint8_t> typing = Render();
    Write(typing, "message-window-typing.png");
    EXPECT_EQ(window_->GetTypedCount(), 2);
    EXPECT_GT(Count(typing, 32, 208, 48, 224, kBlue), 5);
    EXPECT_EQ(Count(typing, 52, 208, 100, 224, kBlue), 0);
    for (int n = 0; n < 12 && window_->IsTextComplete() == 0; ++n) {
        Frame(*window_);
    }
    ASSERT_EQ(window_->IsTextComplete(), 1);
    const std::vector<uint8_t> shot = Render();
    Write(shot, "message-window-style2.png");
    // The window (448 x 64, white) sits on frame part 4 at (16, 196); the text starts at its
    // text part (16, 12) inside it, the name plate at (8, -14), above the window.
    EXPECT_EQ(Pixel(shot, 400, 250), 0xFFFFFFu);
    EXPECT_EQ(Pixel(shot, 8, 250), 0x101010u);
    // The text is blue, the name plate orange (the colours of their parts).
    EXPECT_GT(Count(shot, 32, 208, 100, 224, kBlue), 20);
    EXPECT_EQ(Count(shot, 100, 208, 480, 272, kBlue), 0);  // nothing past the short text
    EXPECT_EQ(Count(shot, 0, 0, 32, 272, kBlue), 0);
    EXPECT_GT(Count(shot, 24, 182, 72, 196, kRed), 20);
    EXPECT_EQ(Count(shot, 0, 0, 480, 180, kRed), 0);
    EXPECT_EQ(Count(shot, 0, 196, 480, 272, kRed), 0);
}
