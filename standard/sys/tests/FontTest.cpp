#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/mem/GuestMemory.h"
#include "standard/sys/Font.h"
#include "standard/sys/MessageTextWindow.h"
#include "standard/sys/tests/FontTestSupport.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

constexpr int kStride = 512;

class FontTest : public FontTestBase {
  protected:
    void SetUp() override {
        FontTestBase::SetUp();
        LoadPack(stdfix::sampleFontData());
        ASSERT_TRUE(gSystemFont->IsReady());
        HeapScope scope(heap_);
        list_ = static_cast<uint32_t*>(MemAllocAligned(0x40000, 16));
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override {
        {
            HeapScope scope(heap_);
            MemFree(list_);
        }
        FontTestBase::TearDown();
    }
    void Begin() {
        host::resetGe();
        sceGuInit();
        sceGuStart(GU_SEND, list_, 0x40000);
        sceGuDrawBuffer(GU_PSM_8888, nullptr, kStride);
        sceGuScissor(0, 0, 480, 272);
        sceGuEnable(GU_SCISSOR_TEST);
        sceGuClearColor(0xFF000000u);
        sceGuClear(GU_COLOR_BUFFER_BIT);
    }
    void Run() {
        sceGuFinish();
        host::geExecuteList(guest::toGuest(list_));
    }
    // Sprite draws in the list words from `from` to the list's end.
    int Prims(const uint32_t* from) const {
        int n = 0;
        for (const uint32_t* p = from; p < sceGuGetListPointer(); ++p) {
            n += (*p >> 24) == 0x04 ? 1 : 0;
        }
        return n;
    }
    uint32_t Pixel(int x, int y) const {
        const auto* fb = static_cast<const uint32_t*>(guest::toHost(guest::kVramBase));
        return fb[y * kStride + x] & 0x00FFFFFFu;
    }
    Font* NewFont(int32_t capacity, int32_t flags) {
        HeapScope scope(heap_);
        auto* f = new Font;
        EXPECT_EQ(f->Create(heap_, capacity, flags), 0);
        return f;
    }
    void Delete(Font* f) {
        HeapScope scope(heap_);
        delete f;
    }
    uint32_t* list_ = nullptr;
};

}  // namespace

TEST_F(FontTest, FillerIsNeverDrawnAndSizesGiveTheirCells) {
    Font* f = NewFont(32, 0);
    f->SetText(u"a{b{{c");
    EXPECT_EQ(f->GetGlyphCount(), 3);
    EXPECT_EQ(f->GetVisibleLength(), 3);
    EXPECT_EQ(f->SetText(u"a{b{{c"), 0);  // unchanged: no work
    const struct {
        int32_t size;
        float width, height;
    } sizes[] = {{0, 11, 12}, {1, 13, 14}, {2, 15, 16}, {3, 17, 18}};
    for (const auto& s : sizes) {
        f->SetSize(s.size);
        EXPECT_EQ(f->GetCellWidth(), s.width) << s.size;
        EXPECT_EQ(f->GetCellHeight(), s.height) << s.size;
    }
    EXPECT_EQ(f->SetVisibleLength(2), 0);
    EXPECT_EQ(f->GetVisibleLength(), 2);
    EXPECT_EQ(f->SetVisibleLength(10), 0);
    EXPECT_EQ(f->GetVisibleLength(), 3);
    EXPECT_EQ(f->SetVisibleLength(33), -1);
    // A text longer than the capacity is cut to it.
    f->SetText(std::u16string(40, u'x').c_str());
    EXPECT_EQ(f->GetGlyphCount(), 32);
    Delete(f);
}

TEST_F(FontTest, TextWiderThanItsBoxIsSqueezed) {
    Font* f = NewFont(64, 0);
    f->SetText(u"A rather long line of text");
    const int32_t natural = f->GetNaturalWidth();
    ASSERT_GT(natural, 100);
    f->SetAlign(1);
    f->SetBoxSize(60, 14);
    // Centred in a box narrower than the text, before the fit is built.
    EXPECT_LT(f->GetAlignOffset(1), 0);
    EXPECT_EQ(f->GetAlignOffset(2), 60 - natural);
    Begin();
    f->Draw();  // builds the fit
    Run();
    EXPECT_NEAR(f->GetTextWidth(), 60, 1);
    EXPECT_LT(f->GetDrawnWidth(), f->GetCellWidth());
    // A box of width 0 with a height squeezes the text to nothing.
    f->SetBoxSize(0, 14);
    Begin();
    f->Draw();
    Run();
    EXPECT_EQ(f->GetTextWidth(), 0);
    Delete(f);
}

TEST_F(FontTest, OneSpriteDrawPerPageWithGlyphs) {
    Font* f = NewFont(16, 0);
    const struct {
        const char16_t* text;
        int prims;
    } cases[] = {{u"AB", 1}, {u"A1", 2}, {u"12", 1}, {u"A1\x3042", 3}};
    for (const auto& c : cases) {
        f->SetText(c.text);
        Begin();
        const uint32_t* from = sceGuGetListPointer();
        f->Draw();
        EXPECT_EQ(Prims(from), c.prims) << std::string(c.text, c.text + 2);
        Run();
    }
    // Without the scratch buffer (a utility holds the volatile memory) nothing is drawn.
    GetMemoryManager().FreeScratchBuffers(heap_);
    Begin();
    const uint32_t* from = sceGuGetListPointer();
    f->Draw();
    EXPECT_EQ(Prims(from), 0);
    Run();
    GetMemoryManager().AllocScratchBuffers(heap_);
    Delete(f);
}

// Empty texels of a glyph's cell leave a light panel behind the text as it was, wherever the
// draw lands in the display list; the colour table all text draws through is white with alpha
// 17 k, on a 16-byte boundary.
TEST_F(FontTest, EmptyTexelsLeaveALightPanelAsItWas) {
    constexpr uint32_t kPanel = 0xFFE8E8E8u;
    Font* f = NewFont(8, 0);
    f->SetText(u"A");
    f->SetColour(0xFF000000u);
    f->SetPosition(100, 100);
    const uint32_t* table = gSystemFont->DrawState();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(guest::toGuest(table) % 16, 0u);
    for (uint32_t k = 0; k < 16; ++k) {
        EXPECT_EQ(table[k], 0x00FFFFFFu + k * 0x11000000u) << k;
    }
    Font* g = NewFont(8, 0);
    EXPECT_EQ(gSystemFont->DrawState(), table);  // built once for all fonts
    Delete(g);
    for (int pad = 0; pad < 4; ++pad) {
        Begin();
        sceGuClearColor(kPanel);
        sceGuClear(GU_COLOR_BUFFER_BIT);
        for (int i = 0; i < pad; ++i) {
            sceGuSendCommandi(0, 0);  // shifts what the draw reserves in the list
        }
        f->Draw();
        Run();
        FontVertex v[2];
        ASSERT_EQ(f->GetGlyphVertices(0, v), 0);
        const int x0 = 100 + v[0].x;
        const int x1 = 100 + v[1].x;
        ASSERT_GT(x1 - x0, 3);
        // The cell's top rows hold no ink ("A" starts three texels down its cell).
        for (int y = 100; y < 102; ++y) {
            for (int x = x0; x < x1; ++x) {
                ASSERT_EQ(Pixel(x, y), kPanel & 0xFFFFFFu) << pad << ": " << x << "," << y;
            }
        }
        uint32_t darkest = 0xFF;
        for (int y = 100; y < 100 + v[1].y; ++y) {
            for (int x = x0; x < x1; ++x) {
                darkest = std::min(darkest, Pixel(x, y) & 0xFF);
            }
        }
        EXPECT_LT(darkest, 0x40u) << pad;  // and the glyph is inked
    }
    Delete(f);
}

TEST_F(FontTest, ClippedGlyphsStayInsideTheirBox) {
    Font* f = NewFont(64, 0);
    f->SetText(u"WWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    f->SetPosition(380, 100);
    Begin();
    f->DrawClipped(400, 100, 200, 20);  // clipped to x 400..479
    Font* g = NewFont(64, 0);
    g->SetText(u"Clip me to thirty pixels");
    g->SetPosition(5, 10);
    g->DrawClipped(10, 10, 30, 16);
    Run();
    std::vector<uint8_t> rgba(480 * 272 * 4);
    int inked = 0;
    for (int y = 0; y < 272; ++y) {
        for (int x = 0; x < 480; ++x) {
            const uint32_t p = Pixel(x, y);
            std::memcpy(&rgba[(y * 480 + x) * 4], &p, 3);
            rgba[(y * 480 + x) * 4 + 3] = 255;
            if (p == 0) {
                continue;
            }
            ++inked;
            const bool inFirst = x >= 400 && x < 479 && y >= 100 && y < 120;
            const bool inSecond = x >= 10 && x < 40 && y >= 10 && y < 26;
            ASSERT_TRUE(inFirst || inSecond) << x << "," << y;
        }
    }
    EXPECT_GT(inked, 50);
    const std::filesystem::path out = std::filesystem::path(TEST_TMP_ROOT) / "font-clip.png";
    std::string error;
    EXPECT_TRUE(host::writePng(out.string(), rgba.data(), 480, 272, &error)) << error;
    Delete(g);
    Delete(f);
}

TEST_F(FontTest, WindowsWithoutATableDrawNothing) {
    HeapScope scope(heap_);
    auto* w = new MessageTextWindow;
    w->Create(heap_, 13);
    EXPECT_EQ(w->GetFont().GetCapacity(), 64);  // made as kind 0
    EXPECT_EQ(w->GetLineHeight(), 14);
    EXPECT_EQ(w->Draw(), 0);
    auto* big = new MessageTextWindow;
    big->Create(heap_, 11);
    EXPECT_EQ(big->GetFont().GetCapacity(), 700);
    delete big;
    delete w;
}

TEST_F(FontTest, WindowTypewriterRevealsAndKeepsItsText) {
    const stdfix::Bytes bytes = stdfix::messageTable({{1, u"abc", {}, {}},
                                                      {2, u"two{x", {{0, 8, {}}}, {}},
                                                      {3, std::u16string(40, u'W'), {}, {}}});
    HeapScope scope(heap_);
    void* data = MemAllocAligned(bytes.size(), 16);
    std::memcpy(data, bytes.data(), bytes.size());
    const MessageTable table(data, static_cast<uint32_t>(bytes.size()));
    auto* w = new MessageTextWindow;
    w->Create(heap_, 0);
    w->SetMessageTable(&table);
    w->SetMessage(1);
    // Mode 2: one more character each layout.
    for (int32_t frame = 1; frame <= 3; ++frame) {
        w->Draw();
        EXPECT_EQ(w->GetShownCount(), frame);
    }
    // The same id again does not restart the text.
    w->SetMessage(1);
    w->Draw();
    EXPECT_EQ(w->GetShownCount(), 3);
    EXPECT_EQ(w->GetFormatter().State(), 3);
    // A line tag starts the second line at the glyph it stands on.
    w->SetMode(0);
    w->SetMessage(2);
    w->Draw();
    EXPECT_EQ(w->GetShownCount(), 4);
    EXPECT_EQ(w->GetLineCount(), 2);
    // Text that fits its clip box never moves; wider text moves one pixel a step.
    w->SetBasePosition(10, 10);
    w->SetPosition(10, 10);
    w->SetClipSize(400, 14);
    w->MarqueeStep();
    EXPECT_EQ(w->GetDrawX(), 10);
    w->SetMessage(3);
    w->Draw();
    w->SetClipSize(20, 14);
    w->MarqueeStep();
    EXPECT_EQ(w->GetDrawX(), 9);
    delete w;
    MemFree(data);
}

TEST_F(FontTest, WindowSetFromARecordShowsItsMessage) {
    const stdfix::Bytes bytes = stdfix::messageTable({{1, u"abc", {}, {}}, {2, u"de", {}, {}}});
    HeapScope scope(heap_);
    void* data = MemAllocAligned(bytes.size(), 16);
    std::memcpy(data, bytes.data(), bytes.size());
    const MessageTable table(data, static_cast<uint32_t>(bytes.size()));
    auto* w = new MessageTextWindow;
    w->Create(heap_, 0);
    MessageSourceRecord record;
    record.source.table = &table;
    record.messageId = 2;
    w->SetFromRecord(record);
    EXPECT_TRUE(w->IsActive());
    EXPECT_EQ(w->GetMessageId(), 2);
    EXPECT_EQ(w->GetSourceRecord().source.table, &table);
    EXPECT_EQ(w->GetSourceRecord().messageId, 2);
    w->SetMode(0);
    w->Draw();
    EXPECT_EQ(w->GetShownCount(), 2);
    // A source without a table unbinds the window; it keeps that source.
    const MessageSource none;
    w->SetSource(&none);
    EXPECT_FALSE(w->IsActive());
    EXPECT_EQ(w->GetSourceRecord().source.table, nullptr);
    EXPECT_EQ(w->Draw(), 0);
    delete w;
    MemFree(data);
}

// A laid-out window's font shows every glyph placed so far, drawn as a message box draws it
// (the font alone, without the window's reveal): the cursor mode places the whole text at once,
// the page-break mode one more character each layout.
TEST_F(FontTest, ALaidOutWindowDrawsEveryPlacedGlyph) {
    const stdfix::Bytes bytes = stdfix::messageTable({{21, u"F355.T0.21", {}, {}}});
    HeapScope scope(heap_);
    void* data = MemAllocAligned(bytes.size(), 16);
    std::memcpy(data, bytes.data(), bytes.size());
    const MessageTable table(data, static_cast<uint32_t>(bytes.size()));
    const struct {
        int32_t mode;
        int32_t layouts;
        int32_t visible;
    } cases[] = {{MessageTextWindow::kModeCursor, 1, 10},
                 {MessageTextWindow::kModeCursor, 4, 10},
                 {MessageTextWindow::kModePageBreak, 3, 3},
                 {MessageTextWindow::kModePageBreak, 12, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.layouts << " layouts");
        auto* w = new MessageTextWindow;
        w->Create(heap_, 0);
        w->SetMode(c.mode);
        w->SetMessageTable(&table);
        w->SetMessage(21);
        w->SetPosition(20, 40);
        for (int32_t k = 0; k < c.layouts; ++k) {
            w->Draw();
        }
        EXPECT_EQ(w->GetFont().GetVisibleLength(), c.visible);
        Begin();
        w->GetFont().Draw();
        Run();
        // The last visible glyph's cell holds ink.
        FontVertex v[2];
        ASSERT_EQ(w->GetFont().GetGlyphVertices(c.visible - 1, v), 0);
        int inked = 0;
        for (int y = v[0].y + 40; y < v[1].y + 40; ++y) {
            for (int x = v[0].x + 20; x < v[1].x + 20; ++x) {
                inked += Pixel(x, y) != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 0);
        delete w;
    }
    MemFree(data);
}
