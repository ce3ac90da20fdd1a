/*
 * Drives the caption and ticker products through manager messages and checks the text part they
 * place on a 480 by 272 display. The fixture's open sends message 14 to create a product, finds it
 * through its root part, and sends 115 with the first text; later texts go out as 116. Tests then
 * step time with frame() and read back position, timer, flags and queue.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tarn/if/IfProductMaker.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/script/talk/IfCaptionProduct.h"
#include "tarn/script/talk/IfPartsWindowText.h"
#include "tarn/script/talk/IfTickerProduct.h"
#include "tarn/script/talk/TalkProducts.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/vok/VokText.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfont/TarnFontBuilder.h"

namespace {

// A manager with the products' makers and a text manager over a small font (texts measure).
class TalkProductsTest : public iftest::IfTest {
  protected:
    void SetUp() override {
        iftest::IfTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
        // here before going on.
        if (HasFatalFailure())
            return;
        SvTextureSystemPreStart();
        ASSERT_EQ(SvTextureSystemCreate(nullptr), 1);
        font_ = std::make_unique<tarnfix::GuestBuffer>(
            tarnfont::buildFontBinary(tarnfont::patternFont({0x8140, 0x817E})));
        // The text manager is given the font's raw bytes, so font_ stays allocated until the base
        // TearDown has run.
        text_ = VokText::Create(top_, font_->data(), uint32_t(font_->size()));
        ASSERT_NE(text_, nullptr);
        TalkProductsLink();
        manager_ = new iftest::TestManager(top_, 0);
    }
    void TearDown() override {
        // Makers are registered outside the fixture, so types 3 and 6 are cleared to keep them
        // from reaching later tests.
        IfSetProductMaker(3, nullptr);
        IfSetProductMaker(6, nullptr);
        iftest::IfTest::TearDown();
        font_.reset();
        SvTextureSystemDestroy();
    }
    // Returns null when no root with this id appears or its owner is not a T; the first text is
    // then not sent.
    template <class T>
    T* open(int32_t type, const char* text, uint32_t options = 0, float delay = 0.0f) {
        IfMessage m(14);
        m.arg = type;
        manager_->OnMessage(nullptr, &m);
        IfParts* root = manager_->FindChildById(type);
        T* p = root ? dynamic_cast<T*>(root->GetOwner()) : nullptr;
        if (p)
            send(type, 115, text, options, delay);
        return p;
    }
    void send(int32_t type, int32_t id, const char* text, uint32_t options = 0,
              float delay = 0.0f) {
        IfMessage m(id);
        m.arg = type;
        // Values are stored by byte offset, which must match what the products read: text at 48,
        // delay at 56, options at 60. The text travels as a bare pointer, often to a temporary, so
        // a product keeping it must copy it during OnMessage.
        m.At(48).p = text;
        m.At(60).i = int32_t(options);
        m.At(56).f = delay;
        manager_->OnMessage(nullptr, &m);
    }
    static std::string shown(IfPartsWindowText* t) { return t->GetText() ? t->GetText() : ""; }
    std::unique_ptr<tarnfix::GuestBuffer> font_;
    VokText* text_ = nullptr;
    iftest::TestManager* manager_ = nullptr;
};

TEST_F(TalkProductsTest, CaptionSitsCentredAtTheBottomAndANullTextClosesIt) {
    auto* c = open<IfCaptionProduct>(3, "caption");
    ASSERT_NE(c, nullptr);
    IfPartsWindowText* t = c->GetTextPart();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(shown(t), "caption");
    EXPECT_FALSE(t->HasFlag(kIfNoDraw));
    // Rules out an unmeasured text, for which the centring check would prove little.
    ASSERT_GT(t->GetTextWidth(), 0.0f);
    // Centred on 240 with a margin of 16 below: a text 100 wide and 20 high would sit at x 190, y
    // 236.
    EXPECT_FLOAT_EQ(t->GetPosition().x, 240.0f - t->GetTextWidth() / 2);
    EXPECT_FLOAT_EQ(t->GetPosition().y, 272.0f - t->GetTextHeight() - 16.0f);
    EXPECT_FLOAT_EQ(t->GetFontSize(), 14.0f);
    send(3, 116, "longer caption");
    EXPECT_EQ(shown(t), "longer caption");
    EXPECT_FLOAT_EQ(t->GetPosition().x, 240.0f - t->GetTextWidth() / 2);
    EXPECT_NE(c->GetState() & IfCaptionProduct::kOpened, 0u);

    // A caption opened with no text closes at once.
    send(3, 116, nullptr);
    EXPECT_EQ(c->GetState() & IfCaptionProduct::kOpened, 0u);
    EXPECT_EQ(c->GetRoot()->GetState(), 2);  // the manager closes it
    // The opened flag drops at once, but the root leaves the tree only in a later frame. The limit
    // of 40 keeps a failure from looping forever.
    for (int i = 0; i < 40 && manager_->FindChildById(3); ++i)
        frame();
    ASSERT_EQ(manager_->FindChildById(3), nullptr);
    // Creation and first text are separate messages, so the product is still found here although
    // the null text has left it unopened.
    auto* none = open<IfCaptionProduct>(3, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetState() & IfCaptionProduct::kOpened, 0u);
}

TEST_F(TalkProductsTest, TickerCentresANarrowTextAndScrollsAWideOne) {
    auto* k = open<IfTickerProduct>(6, "news");
    ASSERT_NE(k, nullptr);
    IfPartsWindowText* t = k->GetTextPart();
    EXPECT_FLOAT_EQ(t->GetPosition().x, 240.0f - t->GetTextWidth() / 2);
    EXPECT_FLOAT_EQ(t->GetPosition().y, 262.0f - t->GetTextHeight() / 2);
    EXPECT_FALSE(t->HasFlag(kIfTimer));

    std::string wide;
    // Uses the product's own text part as a ruler, adding letters until the text is at least 600
    // wide or 127 characters long. The message sent afterwards then lays the text out properly.
    while (wide.size() < 127) {
        wide += "W";
        t->ShowPage(wide.c_str());
        if (t->GetTextWidth() >= 600.0f)
            break;
    }
    ASSERT_GT(t->GetTextWidth(), 480.0f);
    send(6, 116, wide.c_str());
    const float width = t->GetTextWidth();
    EXPECT_FLOAT_EQ(t->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(t->GetPosition().y, 262.0f - t->GetTextHeight() / 2);
    EXPECT_TRUE(t->HasFlag(kIfTimer));
    EXPECT_FLOAT_EQ(t->GetTimer(), 60.0f);
    // It waits, then moves 4 pixels a frame (a frame step of 2, squared) until its right end
    // reaches the display's right edge.
    int frames = 0;
    float last = 0.0f;
    // The timer flag stays set through both waiting and scrolling, so its clearing marks the end;
    // last keeps the position before the final step.
    for (; frames < 400 && t->HasFlag(kIfTimer); ++frames) {
        last = t->GetPosition().x;
        frame();
    }
    ASSERT_LT(frames, 400);
    // The final step may overshoot by less than 4. A width of 601 needs x at or below -121, so 31
    // moves end at -124, after 29 + 31 = 60 frames. Adding 3.999 before the division rounds the
    // number of moves up.
    const float end = t->GetPosition().x;
    EXPECT_LE(end, 480.0f - width);
    EXPECT_GT(end, 480.0f - width - 4.0f);
    EXPECT_FLOAT_EQ(last - end, 4.0f);
    // 30 frames of waiting, the first move as the wait ends.
    EXPECT_EQ(frames, 29 + int((width - 480.0f + 3.999f) / 4.0f));
}

TEST_F(TalkProductsTest, TickerQueueKeepsElevenTextsAndShowsThemInTurn) {
    auto* k = open<IfTickerProduct>(6, "first", 0x10 | 0x20, 6.0f);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetState(),
              IfTickerProduct::kQueueMode | IfTickerProduct::kKeepLine | IfTickerProduct::kOpened);
    EXPECT_FLOAT_EQ(k->GetDelay(), 6.0f);
    // Eleven sends follow "first", so the last one, "text 10", finds the queue full.
    for (int i = 0; i < 11; ++i)
        send(6, 116, ("text " + std::to_string(i)).c_str());
    EXPECT_EQ(k->GetQueue().GetCount(), 11);  // "first" and ten more: the twelfth is dropped
    EXPECT_STREQ(k->GetQueue().GetSlot(0).Text(), "first");
    EXPECT_STREQ(k->GetQueue().GetSlot(10).Text(), "text 9");
    IfPartsWindowText* t = k->GetTextPart();
    frame();  // the root's timer started at 0: the first text shows
    EXPECT_EQ(shown(t), "first");
    EXPECT_EQ(k->GetQueue().GetCount(), 10);
    for (int i = 0; i < 3; ++i)  // the delay of 6 runs out in the third frame
        frame();
    EXPECT_EQ(shown(t), "text 0");
    // Nine texts remain at three frames each, about 27 frames, well within 40. The three frames
    // after this loop let the last text's delay run out on an empty queue.
    for (int i = 0; i < 40 && k->GetQueue().GetCount() > 0; ++i)
        frame();
    for (int i = 0; i < 3; ++i)
        frame();
    // Queue empty with the keep-line option: the text part hides, the ticker stays.
    EXPECT_TRUE(t->HasFlag(kIfNoDraw));
    EXPECT_NE(k->GetState() & IfTickerProduct::kOpened, 0u);
}

TEST_F(TalkProductsTest, TickerWithoutKeepLineClosesWhenTheQueueRunsDry) {
    auto* k = open<IfTickerProduct>(6, "only", 0x10, 2.0f);
    ASSERT_NE(k, nullptr);
    // A delay of 2 lasts one frame, so the text shows in the first frame and the empty queue
    // closes the ticker soon after; four frames are enough.
    for (int i = 0; i < 4 && (k->GetState() & IfTickerProduct::kOpened); ++i)
        frame();
    EXPECT_EQ(k->GetState() & IfTickerProduct::kOpened, 0u);
}

}  // namespace
