/*
 * Opens product 11, drives it by messages to the manager, and reads the result back from its parts
 * by id. SetUp leaves the frame at step 6, so a test starts from a finished build. Texts go
 * through sendText, which fills the message fields by offset; the flags, states and text pointers
 * of the parts then show what each message did.
 */
#include <cstring>

#include "tarn/framework/KdSystem.h"
#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"

using namespace menutest;

namespace {

class BmIfCommonFrameTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // An ASSERT in the base SetUp returns from that function alone, so its failure has to be
        // tested here before the manager is used.
        if (HasFatalFailure())
            return;
        open(11);
        // The build may take many frames; the bound of 40 turns a frame that never gets ready into
        // a failed ASSERT instead of a hang.
        for (int i = 0; i < 40 && !ready(); ++i)
            step();
        ASSERT_TRUE(ready());
        frame_ = product<BmIfCommonFrame>(11);
        ASSERT_NE(frame_, nullptr);
    }
    bool ready() {
        auto* f = product<BmIfCommonFrame>(11);
        return f && f->GetStep() == 6;
    }
    void sendText(int32_t id, const char* text, int32_t item = 0, int32_t icon = 0) {
        IfMessage m(id);
        m.arg = 11;
        m.At(56).p = text;
        m.At(64).i = icon;
        m.At(68).i = item;
        manager_->OnMessage(nullptr, &m);
    }
    IfParts* part(int32_t id) { return BmIfPart(frame_, id); }
    const char* text(int32_t id) { return BmIfPartText(part(id)); }
    BmIfCommonFrame* frame_ = nullptr;
};

TEST_F(BmIfCommonFrameTest, ItBuildsItsPanelsClosedOverTheSlotSprites) {
    for (int32_t id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 29, 30, 31, 32, 33, 34, 35})
        EXPECT_NE(part(id), nullptr) << id;
    for (int32_t id : {2, 3, 4, 5, 7})
        EXPECT_TRUE(part(id)->HasFlag(kIfClosed)) << id;
    EXPECT_NE(part(5)->GetSprite(), nullptr);  // the parts sprite set of slot 120
    EXPECT_EQ(part(7)->GetAnimation(), 7);
    EXPECT_EQ(server_->GetResourceRefs(120), 1);
    // 24 closes the product at once; the steps after it let the frame go and drop its reference on
    // slot 120.
    send(24, 11);
    step(4);
    EXPECT_EQ(product<BmIfCommonFrame>(11), nullptr);
    EXPECT_EQ(server_->GetResourceRefs(120), 0);
}

TEST_F(BmIfCommonFrameTest, KeyGuideItemsNeedAnIndexBelowFiveAndAText) {
    sendText(167, "guide", 5, 1);
    sendText(167, nullptr, 2, 1);
    for (int32_t id = 9; id <= 13; ++id)
        EXPECT_EQ(part(id), nullptr) << id;
    // Index 2 selects part 11, the third of 9 to 13, and its text lands in part 26.
    sendText(167, "guide", 2, 1);
    ASSERT_NE(part(11), nullptr);
    EXPECT_TRUE(part(11)->HasFlag(kIfClosed));  // until 168 or 170
    EXPECT_STREQ(text(26), "guide");
    sendText(170, nullptr, 2);
    EXPECT_FALSE(part(11)->HasFlag(kIfClosed));
    EXPECT_EQ(part(11)->GetState(), 1);
}

TEST_F(BmIfCommonFrameTest, TheShownTitleIsLeftButItsBarStillOpens) {
    sendText(162, "Title");
    // Keeps the pointer, not a copy: EXPECT_EQ on two const char* compares addresses, so equal
    // text in a new buffer would fail below.
    const char* shown = text(6);
    ASSERT_STREQ(shown, "Title");
    step(6);
    sendText(161, nullptr);
    step(6);
    ASSERT_TRUE(part(5)->HasFlag(kIfClosed));
    sendText(162, "Title");
    EXPECT_EQ(text(6), shown);  // the same text object: untouched
    EXPECT_FALSE(part(5)->HasFlag(kIfClosed));
    sendText(162, "Other");
    EXPECT_STREQ(text(6), "Other");
}

TEST_F(BmIfCommonFrameTest, HelpTextsChangeWithoutOpeningTheirPanels) {
    const struct {
        int32_t setOnly, setAndOpen, panel, textPart;
    } cases[] = {{180, 178, 2, 30}, {183, 181, 3, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setOnly);
        sendText(c.setOnly, "help");
        EXPECT_STREQ(text(c.textPart), "help");
        EXPECT_TRUE(part(c.panel)->HasFlag(kIfClosed));
        sendText(c.setAndOpen, "more");
        EXPECT_STREQ(text(c.textPart), "more");
        EXPECT_FALSE(part(c.panel)->HasFlag(kIfClosed));
    }
}

TEST_F(BmIfCommonFrameTest, TheConfirmSwapExchangesIconStatesZeroAndThree) {
    const struct {
        int32_t swap, icon, shown;
    } cases[] = {{0, 0, 0}, {0, 3, 3}, {1, 0, 3}, {1, 3, 0}, {1, 2, 2}, {1, 14, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.swap << " " << c.icon);
        KdSystemGetSettings()->words[kKdSettingConfirmButton] = uint32_t(c.swap);
        sendText(167, "key", 0, c.icon);
        ASSERT_NE(part(19), nullptr);
        EXPECT_EQ(part(19)->GetStateMotion(0), c.shown);
    }
    // The settings outlive this test, so the swap is put back for the tests that follow.
    KdSystemGetSettings()->words[kKdSettingConfirmButton] = 0;
}

}  // namespace
