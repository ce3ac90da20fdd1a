/*
 * Runs the competition entry list by itself, with no menu controller around it: the test starts
 * the screen, waits for it to settle, then feeds it entries and pad input. The cases pin how many
 * entries are kept, where the end row lies and what cancel followed by confirm answers.
 */
#include "standard/menu/club/MatchDayScreens.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/menu/club/tests/ClubScreenTestSupport.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"
#include "tools/stdfixtures/ScheduleFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

class MatchDayScreensTest : public ClubScreenTest {
  protected:
    void SetUp() override {
        ClubScreenTest::SetUp();
        AddLoadedFile(236, stdfix::promotionPack(), true);
    }
};

TEST_F(MatchDayScreensTest, TheEndRowSitsUnderTheLastRowShownAndTakesTheCancel) {
    // Fourteen ids are one more than the list keeps, so the last case shows the fourteenth being
    // dropped.
    const int32_t ids[14] = {3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18};
    struct Case {
        int32_t count, kept, endItem;
    };
    // Rows at layout items 4..9: the end row right below, at the seventh place at most.
    const Case cases[] = {{0, 0, 4}, {3, 3, 7}, {6, 6, 10}, {13, 13, 10}, {14, 13, 10}};
    CompetitionEntryListScreen* list = Make<CompetitionEntryListScreen>();
    Start(*list);
    ASSERT_TRUE(Until(*list, 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        list->SetCompetitions(ids, c.count);
        EXPECT_EQ(list->CompetitionCount(), c.kept);
        // The item is 4 plus the count, with the count capped at 6: count 3 gives 7, while 6, 13
        // and 14 give 10.
        EXPECT_EQ(list->EndRowItem(), c.endItem);
        EXPECT_EQ(list->control.GetEntryCount(), c.kept);
    }
    list->SetCompetitions(ids, 3);
    ASSERT_TRUE(Until(*list, 3));
    // Cancel moves the cursor to the end row; confirming answers 100.
    Press(*list, {kPadCross});
    for (int n = 0; n < 10; ++n) {
        Press(*list, {});
    }
    Press(*list, {kPadCircle});
    ASSERT_TRUE(Until(*list, 4));
    EXPECT_EQ(list->GetDecidedIndex(), 100);
    // The end row's texts: cleared for competition 0.
    list->SetHeader(0);
    char16_t none[32] = {};
    // The expected text comes from the same formatter, so the test does not fix its wording.
    FormatUnitWord31(none, 32);
    EXPECT_EQ(std::u16string(list->HeaderText(0)), u"");
    EXPECT_EQ(std::u16string(list->HeaderText(1)), std::u16string(none));
    Free(list);
}

}  // namespace
