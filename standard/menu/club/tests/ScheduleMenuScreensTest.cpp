/*
 * Drives the schedule menu's screens with simulated pad presses and checks the number they answer
 * with. ScheduleArgsFor is tested on its own as a table. The screen tests make and start a screen,
 * wait for 3 before pressing and for 4 before reading the decided index, then free it.
 */
#include "standard/menu/club/ScheduleMenuScreens.h"

#include <gtest/gtest.h>

#include "standard/menu/club/tests/ClubScreenTestSupport.h"
#include "standard/ui/ScreenResources.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

class ScheduleMenuScreensTest : public ClubScreenTest {
  protected:
    void SetUp() override { ClubScreenTest::SetUp(); }
};

TEST(ScheduleArgs, OpenersEnableTheirEntries) {
    struct Case {
        int32_t mode, month;
        bool tutorial;
        int32_t expected[7];
    };
    // Entry 2 follows the tutorial flag. Entries 3 and 4 need mode 1 together with month 1 or 6;
    // months 0 and 7 lie just outside and switch them off.
    const Case cases[] = {
        {0, 1, false, {1, 1, 0, 0, 0, 1, 1}},  // main menu: no bookings even in month 1
        {0, 6, true, {1, 1, 1, 0, 0, 1, 1}},
        {1, 1, false, {1, 1, 0, 1, 1, 1, 1}},  // hub: bookings in months 1 and 6
        {1, 6, true, {1, 1, 1, 1, 1, 1, 1}},
        {1, 0, true, {1, 1, 1, 0, 0, 1, 1}},
        {1, 7, false, {1, 1, 0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const ScheduleArgs a = ScheduleArgsFor(c.mode, c.month, c.tutorial);
        EXPECT_EQ(a.mode, c.mode);
        for (int32_t e = 0; e < 7; ++e) {
            EXPECT_EQ(a.enabled[e], c.expected[e])
                << c.mode << " month " << c.month << " entry " << e;
        }
    }
}

TEST_F(ScheduleMenuScreensTest, CommandMenuRowsDisabledEntriesAndBackingOut) {
    // From the main menu: six rows, a cancel answers 8 at once.
    ScheduleMenuScreen* menu = Make<ScheduleMenuScreen>(0);
    const int32_t enabled[7] = {1, 1, 1, 0, 0, 1, 1};
    menu->SetEnabled(enabled);
    Start(*menu);
    ASSERT_TRUE(Until(*menu, 3));
    EXPECT_EQ(menu->control.GetEntryCount(), 6);
    EXPECT_EQ(menu->control.GetEntryAlternate(3), 1);
    EXPECT_EQ(menu->control.GetEntryAlternate(4), 1);
    EXPECT_EQ(menu->control.GetEntryAlternate(0), 0);
    EXPECT_FALSE(menu->IsEnabled(3));
    // The flags cover all seven entries although this mode shows six rows, so entry 6 can still be
    // asked for.
    EXPECT_TRUE(menu->IsEnabled(6));
    Press(*menu, {kPadCross});
    ASSERT_TRUE(Until(*menu, 4));
    EXPECT_EQ(menu->GetDecidedIndex(), 8);
    Free(menu);

    // From the hub: seven rows, a cancel first puts the cursor on row 6 (leave).
    menu = Make<ScheduleMenuScreen>(1);
    Start(*menu);
    ASSERT_TRUE(Until(*menu, 3));
    EXPECT_EQ(menu->control.GetEntryCount(), 7);
    EXPECT_EQ(menu->control.GetEntryAlternate(3), 0);  // all enabled until set
    Press(*menu, {kPadCross});
    // A step without buttons separates the cancel from the confirmation. In this mode the cancel
    // only moves the cursor, and it takes Circle on row 6 to decide.
    Press(*menu, {});
    EXPECT_EQ(menu->control.GetCursor(), 6);
    Press(*menu, {kPadCircle});
    ASSERT_TRUE(Until(*menu, 4));
    EXPECT_EQ(menu->GetDecidedIndex(), 6);
    Free(menu);
}

TEST_F(ScheduleMenuScreensTest, CampKindListAnswersItsRowOrThree) {
    struct Case {
        int32_t button;
        int32_t expected;
    };
    // The list has rows 0 and 1, so the cancel answer 3 cannot be mistaken for a row. Down only
    // moves the cursor and needs a Circle after it.
    const Case cases[] = {{kPadCircle, 0}, {kPadDown, 1}, {kPadCross, 3}};
    for (const Case& c : cases) {
        ScheduleCampKindScreen* kinds = Make<ScheduleCampKindScreen>();
        Start(*kinds);
        ASSERT_TRUE(Until(*kinds, 3));
        EXPECT_EQ(kinds->control.GetEntryCount(), 2);
        Press(*kinds, {c.button});
        if (c.button == kPadDown) {
            Press(*kinds, {kPadCircle});
        }
        ASSERT_TRUE(Until(*kinds, 4)) << c.expected;
        EXPECT_EQ(kinds->GetDecidedIndex(), c.expected);
        Free(kinds);
    }
}

}  // namespace
