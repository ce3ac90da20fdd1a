/*
 * Runs the two data install screens, one showing a percentage and one showing a message, frame by
 * frame against loaded packs. The resource hooks serve files by id and log the ids taken. The
 * progress screen must ignore buttons and end only through Close, while the message screen must
 * stay until a button decides it and is then closed by its caller.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "standard/ui/DataInstallMessageScreen.h"
#include "standard/ui/DataInstallProgressScreen.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

// Global because the hook is a plain function; SetUp clears it so ids from an earlier test do not
// count.
std::vector<int32_t> gTaken;

FileBase* TakeLoaded(TaskBase*, int32_t id, CHeap*, uint32_t) {
    gTaken.push_back(id);
    return gFileManager->FindById(id);
}

class DataInstallScreensTest : public ResidentScreenTest {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        gTaken.clear();
        ScreenResourceHooks hooks;
        hooks.acquirePack = TakeLoaded;
        // Releases are accepted but not logged, as these tests only look at what is taken.
        hooks.release = [](TaskBase*, FileBase*) {};
        ScreenResourcesSetHooks(hooks);
        AddLoadedFile(196, stdfix::trialMenuPack(196), true);
        AddLoadedFile(260, stdfix::trialMenuPack(260), true);
    }
    void TearDown() override {
        ScreenResourcesSetHooks({});
        ResidentScreenTest::TearDown();
    }
};

// The percent in the four slots: a single digit in slot 0, else ones, tens and hundreds in
// slots 1-3; no button answers the screen, it closes when told.
TEST_F(DataInstallScreensTest, ProgressShowsThePercentAndClosesWhenTold) {
    auto* s = Make<DataInstallProgressScreen>();
    Start(*s);
    ASSERT_TRUE(Until(*s, 3));
    struct Case {
        int32_t percent;
        std::vector<int32_t> slots;
    };
    // -1 is an empty slot. For 42, slot 0 is empty, slot 1 shows 2, slot 2 shows 4 and the
    // hundreds stay empty.
    const Case cases[] = {
        {0, {0, -1, -1, -1}}, {7, {7, -1, -1, -1}}, {42, {-1, 2, 4, -1}}, {100, {-1, 0, 0, 1}}};
    for (const Case& c : cases) {
        s->SetCount(c.percent);
        // Enter and cancel are both tried at each value, and the status must still be 3
        // afterwards.
        Press(*s, {kPadCircle});
        Press(*s, {kPadCross});
        std::vector<int32_t> slots;
        for (int32_t k = 0; k < 4; ++k) {
            slots.push_back(s->Display().SlotDigit(k));
        }
        EXPECT_EQ(slots, c.slots) << c.percent;
        EXPECT_EQ(s->GetStatus(), 3) << c.percent;
    }
    s->Close();
    EXPECT_TRUE(Until(*s, 6));
    Free(s);
    EXPECT_EQ(gTaken, std::vector<int32_t>{196});
}

// The closing message shows its text (at most 64 characters) and waits for enter (0) or
// cancel (1).
TEST_F(DataInstallScreensTest, MessageShowsItsTextAndWaitsForThePlayer) {
    const std::u16string text = u"The game data are installed.";
    for (const auto& [button, decision] : {std::pair{kPadCircle, 0}, std::pair{kPadCross, 1}}) {
        auto* s = Make<DataInstallMessageScreen>();
        s->SetText(text.c_str());
        Start(*s);
        ASSERT_TRUE(Until(*s, 3));
        EXPECT_EQ(std::u16string(s->GetText()), text);
        // A hundred frames without a button show that the message does not go away by itself in
        // that time.
        for (int n = 0; n < 100; ++n) {
            Press(*s, {});
        }
        EXPECT_EQ(s->GetStatus(), 3);
        Press(*s, {button});
        ASSERT_TRUE(Until(*s, 4));
        EXPECT_EQ(s->GetDecidedIndex(), decision);
        s->Close();
        EXPECT_TRUE(Until(*s, 6));
        Free(s);
    }
    auto* s = Make<DataInstallMessageScreen>();
    // Text that is too long is cut to its first 64 characters here, unlike the yes/no prompt,
    // which refuses it and keeps the old text.
    const std::u16string tooLong(70, u'x');
    s->SetText(tooLong.c_str());
    EXPECT_EQ(std::u16string(s->GetText()), std::u16string(64, u'x'));
    Free(s);
}

}  // namespace
