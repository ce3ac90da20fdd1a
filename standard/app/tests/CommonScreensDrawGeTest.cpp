// The shared screens drawn through the GE: the yes/no prompt of the sample disc's pack 260 (its
// panel, its prompt text and the cursor frame on its cell), the popup list of the common pack
// moved by a pad script, and the plain background quad.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "standard/app/tests/GeFrameHarness.h"
#include "standard/ui/CmnMenuList.h"
#include "standard/ui/ResidentBgBackground.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/YesNoPrompt.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"
#include "standard/wq/wqPrim.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class CommonScreensDrawGe : public ResidentScreenTest, protected GeFrameHarness {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        HeapScope scope(heap_);
        StartGe();
        CollectSceneLinks();
        // Pack 260 as the sample disc holds it, loaded before the prompt takes it.
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            if (id == YesNoPrompt::kPack) {
                AddLoadedFile(id, data, true);
            }
        }
        ScreenResourceHooks hooks;
        hooks.acquirePack = [](TaskBase*, int32_t id, CHeap*, uint32_t) {
            return gFileManager->FindById(id);
        };
        hooks.release = [](TaskBase*, FileBase*) {};
        ScreenResourcesSetHooks(hooks);
        window_ = new YesNoPrompt(nullptr, 1, heap_);
        window_->Create();
    }
    void TearDown() override {
        {
            HeapScope scope(heap_);
            window_->Destroy();
            delete window_;
            ScreenResourcesSetHooks({});
            StopGe();
        }
        ResidentScreenTest::TearDown();
    }
    // One frame of the window: its update, then its scene objects sorted and drawn.
    std::vector<uint8_t> Render(uint32_t button = 0) { return RenderScreen(*window_, button); }
    // One frame of a screen: its update, then its scene objects sorted and drawn in its slot.
    std::vector<uint8_t> RenderScreen(MenuScreen& screen, uint32_t button = 0) {
        pad_.pressed = pad_.held = pad_.repeat = button;
        pad_.consumed = 0;
        screen.Tick();
        BeginFrame();
        screen.Draw(screen.drawLayer);  // the pass of its own scene slot
        DrawLinked();
        return EndFrame();
    }
    // Pixels of the box within 24 of the colour in each channel.
    static int Count(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1,
                     uint32_t colour) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = Pixel(rgba, x, y);
                bool near = true;
                for (int s = 0; s < 24; s += 8) {
                    near = near && std::abs(int(c >> s & 0xFF) - int(colour >> s & 0xFF)) <= 24;
                }
                n += near ? 1 : 0;
            }
        }
        return n;
    }
    // Pixels of the box that lean clearly to yellow (red and green well above blue).
    static int Yellow(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = Pixel(rgba, x, y);
                const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
                n += r - b > 60 && g - b > 60 ? 1 : 0;
            }
        }
        return n;
    }
    YesNoPrompt* window_ = nullptr;
};

}  // namespace

TEST_F(CommonScreensDrawGe, PanelTextAndCursorCellSitAtTheirParts) {
    Start(*window_);
    window_->SetMessageText(u"Save the club?");
    for (int n = 0; n < 8 && window_->GetStatus() != 3; ++n) {
        Render();
    }
    ASSERT_EQ(window_->GetStatus(), 3);
    const std::vector<uint8_t> yes = Render();
    Write(yes, "yes-no-prompt-yes.png");
    const uint32_t panel = stdfix::kYesNoPanelColour & 0xFFFFFF;
    const uint32_t green = stdfix::kYesCellColour & 0xFFFFFF;
    const uint32_t red = stdfix::kNoCellColour & 0xFFFFFF;
    // The panel (240 x 96 at (120, 88)); nothing of it outside.
    EXPECT_GT(Count(yes, 120, 88, 360, 140, panel), 8000);
    EXPECT_EQ(Count(yes, 0, 0, 118, 272, panel), 0);
    EXPECT_EQ(Count(yes, 362, 0, 480, 272, panel), 0);
    // The cells on parts 2 and 3: (144, 144) and (256, 144), 80 x 24.
    EXPECT_GT(Count(yes, 144, 144, 224, 168, green), 400);
    EXPECT_GT(Count(yes, 256, 144, 336, 168, red), 1500);
    // The prompt text in the yellow of text part 4 at (136, 100), inside the text box.
    // (Centred in the box up to part 5 at (344, 128).)
    EXPECT_GT(Yellow(yes, 136, 100, 344, 128), 40);
    EXPECT_EQ(Yellow(yes, 0, 0, 480, 98), 0);
    EXPECT_EQ(Yellow(yes, 0, 130, 480, 272), 0);
    EXPECT_EQ(Yellow(yes, 0, 0, 136, 272), 0);
    // The cursor frame ("yes_no_cursor": its 32 x 16 "frame" at (48, 24) from its place) on
    // the frame part of the cell the cursor is on.
    const auto frameAt = [&](const std::vector<uint8_t>& shot, int x, int y, int w) {
        return w * 16 - Count(shot, x, y, x + w, y + 16, panel) -
               Count(shot, x, y, x + w, y + 16, 0x101010);
    };
    // Its "frame" part runs right by 40 in its animation: looked for in the band under the
    // cell's right half.
    EXPECT_GT(frameAt(yes, 184, 168, 120), 400);
    EXPECT_EQ(frameAt(yes, 296, 168, 120), 0);

    // One step right: the frame moves on to "no".
    Render(1u << kPadRight);
    std::vector<uint8_t> no;
    for (int n = 0; n < 6; ++n) {
        no = Render();
    }
    Write(no, "yes-no-prompt-no.png");
    EXPECT_EQ(window_->GetCursor(), 1);
    EXPECT_EQ(frameAt(no, 184, 168, 120), 0);
    EXPECT_GT(frameAt(no, 296, 168, 120), 400);
    EXPECT_GT(Count(no, 144, 144, 224, 168, green), 1500);
}

TEST_F(CommonScreensDrawGe, PopupListCursorSitsOnTheRowTheControlReports) {
    CmnMenuList* list = nullptr;
    {
        HeapScope scope(heap_);
        list = new CmnMenuList(nullptr, 2, heap_);
        list->Create();
    }
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(list->AddEntry({104 + i, 0}));
    }
    const float at[2] = {120, 40};
    list->SetOffset(at);
    Start(*list);
    for (int n = 0; n < 8 && list->GetStatus() != 3; ++n) {
        RenderScreen(*list);
    }
    ASSERT_EQ(list->GetStatus(), 3);
    // Entry rows (96 x 16, grey 0x505050) on the list's parts 13.. at 16-pixel steps under the
    // header, from the offset. The cursor layout (yellow at half alpha) rides on its row's part,
    // which keeps its own colour (the row does not tint its parts): 0xFFFF00 over 0x505050.
    const uint32_t cursorColour = 0xA7A727;
    const auto rowTop = [&](int32_t row) { return 40 + 16 * (row + 1); };
    const auto check = [&](const std::vector<uint8_t>& shot, int32_t cursor) {
        for (int32_t row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            const int n = Count(shot, 120, rowTop(row), 216, rowTop(row) + 16, cursorColour);
            if (row == cursor) {
                EXPECT_GT(n, 1000);
            } else {
                EXPECT_EQ(n, 0);
                EXPECT_GT(Count(shot, 120, rowTop(row), 216, rowTop(row) + 16, 0x505050), 1000);
            }
        }
        EXPECT_EQ(Count(shot, 0, 0, 118, 272, cursorColour), 0);
        EXPECT_EQ(Count(shot, 218, 0, 480, 272, cursorColour), 0);
        EXPECT_EQ(Count(shot, 0, 0, 480, 54, cursorColour), 0);
    };
    std::vector<uint8_t> shot = RenderScreen(*list);
    Write(shot, "popup-list-row0.png");
    EXPECT_EQ(list->control.GetCursor(), 0);
    check(shot, 0);
    // The pad script: down, a frame without input, down again.
    const uint32_t script[] = {1u << kPadDown, 0, 1u << kPadDown, 0, 0, 0, 0, 0};
    for (uint32_t buttons : script) {
        shot = RenderScreen(*list, buttons);
    }
    Write(shot, "popup-list-row2.png");
    ASSERT_EQ(list->control.GetCursor(), 2);
    check(shot, 2);
    HeapScope scope(heap_);
    list->Destroy();
    delete list;
}

TEST_F(CommonScreensDrawGe, BackgroundWithoutPictureCoversTheScreenWithItsPlainQuad) {
    ResidentBgBackground* bg = nullptr;
    {
        HeapScope scope(heap_);
        bg = new ResidentBgBackground(nullptr, 2, heap_);
        bg->Create();
    }
    Start(*bg);
    ASSERT_EQ(bg->HasNoBackground(), 1);
    const std::vector<uint8_t> shot = RenderScreen(*bg);
    Write(shot, "resident-background-quad.png");
    // Black over all 480 x 272 (the clear colour is 0x101010).
    EXPECT_EQ(Count(shot, 0, 0, 480, 272, 0x000000), 480 * 272);
    EXPECT_EQ(bg->GetQuad()->draws, 1);
    // At its slot's 2D depth: what the slot draws after it at that depth (the ending's
    // backdrops in slot 0) shows over it.
    ScreenDrawDepthSetSource([] { return -1000.0f; });
    bg->Tick();
    BeginFrame();
    bg->Draw(bg->drawLayer);
    DrawLinked();
    struct V {
        float x, y;
        uint32_t colour;
    };
    const V red[4] = {{100, 50, 0xFF0000FFu},
                      {100, 150, 0xFF0000FFu},
                      {300, 50, 0xFF0000FFu},
                      {300, 150, 0xFF0000FFu}};
    wqSetPrimBlendMode(1);
    wqBeginPrim(1, 1);
    wqDrawPrimPolygon(1, red, 4, -1000.0f);
    wqEndPrim();
    const std::vector<uint8_t> over = EndFrame();
    ScreenDrawDepthSetSource(nullptr);
    EXPECT_EQ(Count(over, 100, 50, 300, 150, 0xFF0000), 200 * 100);
    EXPECT_EQ(Count(over, 0, 200, 480, 272, 0x000000), 480 * 72);
    HeapScope scope(heap_);
    bg->Destroy();
    delete bg;
}
