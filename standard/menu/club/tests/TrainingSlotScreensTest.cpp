/*
 * Drives the training screens through loading, pad input and refresh: the two kind lists, the slot
 * screens for individual and special training, and the info view. SetUp loads the layouts and the
 * label file and writes known durations into the master rows, so the week texts can be given as
 * plain strings. Each screen is made, given its texts and, for slots, squad and entries, and then
 * started; only after that are its rows read or buttons pressed. Names are checked by table and id
 * through generated labels.
 */
#include "standard/menu/club/TrainingSlotScreens.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/menu/club/tests/ClubScreenTestSupport.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/sys/MessageTexts.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"
#include "tools/stdfixtures/TrainingFixtures.h"

namespace {

class TrainingSlotScreensTest : public ClubScreenTest {
  protected:
    // The archive is checked first because the durations at the end are written into its master
    // rows; the season-start state supplies the squad for the slot test.
    void SetUp() override {
        ClubScreenTest::SetUp();
        ASSERT_EQ(archive_.status, 0);
        BuildSeasonStartState();
        AddLoadedFile(155, stdfix::sampleLayoutPack(155), true);
        AddLoadedFile(200, stdfix::sampleLayoutPack(200), true);
        AddLoadedFile(256, stdfix::trainingPack(), true);
        texts_ =
            AddLoadedFile(428, stdfix::labelMessagePack(428, stdfix::trainingTextIds()), false);
        // Base durations in weeks: individual kind 1 takes 3 (byte 12 of its master row),
        // kind 2 takes 5; special kind 1 takes 4 (word 1 of its row).
        SetByte(sim_table57_row(1) + 12, 3);
        SetByte(sim_table57_row(2) + 12, 5);
        // The special duration is a four-byte word at offset 4, low byte first, so 4 is written as
        // 4, 0, 0, 0. Clearing the upper bytes keeps an old value from adding to it.
        for (int32_t b = 0; b < 4; ++b) {
            SetByte(sim_table64_row(1) + 4 + b, b == 0 ? 4 : 0);
        }
    }
    // The table functions hand out const rows; the cast lets a test overwrite a single byte in
    // place, and code reading the row later sees the new value.
    static void SetByte(const uint8_t* at, uint8_t v) { *const_cast<uint8_t*>(at) = v; }
    // Uses the generator that also filled file 428, so a mismatch means the screen took the wrong
    // table or id, not that a wording changed.
    static std::u16string Label(int32_t table, int32_t id) {
        return stdfix::u16(stdfix::messageLabel(428, table, id));
    }
    LoadedArchive archive_;
    FileBase* texts_ = nullptr;
};

TEST_F(TrainingSlotScreensTest, TheKindListsNameEveryKindWithItsWeeks) {
    struct Case {
        bool special;
        int32_t rows;
        int32_t nameTable;
        const char16_t* firstWeeks;
    };
    for (const Case& k : {Case{false, 30, 0, u"3wk"}, Case{true, 7, 7, u"4wk"}}) {
        // One branch is cast to the shared base because the conditional operator needs a common
        // type, and the two list classes are different pointer types.
        TrainingKindListBase* list =
            k.special ? static_cast<TrainingKindListBase*>(Make<SpecialTrainingKindList>())
                      : Make<TrainingKindList>();
        list->SetTexts(texts_);
        Start(*list);
        ASSERT_TRUE(Until(*list, 3)) << k.special;
        EXPECT_EQ(list->RowCount(), k.rows);
        // Kinds 1..rows in order; nothing outside the rows.
        EXPECT_EQ(list->KindAt(0), 1);
        // Rows count from 0 and kinds from 1, so the last row of the individual list, 29, is kind
        // 30. Row numbers on either side of the range answer 0, which is no kind.
        EXPECT_EQ(list->KindAt(k.rows - 1), k.rows);
        EXPECT_EQ(list->KindAt(-1), 0);
        EXPECT_EQ(list->KindAt(k.rows), 0);
        EXPECT_EQ(std::u16string(list->Name(0)), Label(k.nameTable, 1));
        EXPECT_EQ(std::u16string(list->Name(k.rows - 1)), Label(k.nameTable, k.rows));
        EXPECT_EQ(std::u16string(list->Duration(0)), k.firstWeeks);
        // Six rows show: even the seven special kinds scroll.
        EXPECT_TRUE(list->HasScrollBar());
        // The decision is the row; cancel answers 10000.
        Press(*list, {kPadDown});
        Press(*list, {kPadCircle});
        ASSERT_TRUE(Until(*list, 4));
        // The decision is the row and not the kind: one step down from row 0 gives 1, which stands
        // for kind 2.
        EXPECT_EQ(list->GetDecidedIndex(), 1);
        // Opens the same list a second time, so the cancel answer is shown to replace the earlier
        // decision. 10000 lies far above the highest row of both lists and can't be taken for one.
        list->Open();
        ASSERT_TRUE(Until(*list, 3));
        Press(*list, {kPadCross});
        ASSERT_TRUE(Until(*list, 4));
        EXPECT_EQ(list->GetDecidedIndex(), 10000);
        Free(list);
    }
}

TEST_F(TrainingSlotScreensTest, TheSlotsShowMemberKindAndCombinationMark) {
    const SquadRecord& squad = sim_state().own.squad;
    // Entry 0 keeps its default values and serves as the empty slot. Entry 1 is member slot 5 with
    // kind 2 and the bonus set.
    TrainingSlotCopy copies[3];
    copies[1] = {5, 2, 4, 1};
    copies[2] = {30, 1, 0, 0};  // a member slot outside the squad
    TrainingSlotScreen* screen = Make<TrainingSlotScreen>();
    screen->SetSquad(&squad);
    screen->SetTexts(texts_);
    // The screen goes on reading this array, so it has to live until the screen is freed.
    screen->SetEntries(copies);
    Start(*screen);
    ASSERT_TRUE(Until(*screen, 3));
    // An empty slot: person 0 and kind name 0.
    EXPECT_EQ(std::u16string(screen->MemberText(0)), std::u16string(PersonName(0)));
    EXPECT_EQ(std::u16string(screen->KindText(0)), Label(0, 0));
    EXPECT_FALSE(screen->BonusMarked(0));
    // The entry holds a place in the squad, not a person: 5 leads to members[5], and that member's
    // player id gives the name.
    EXPECT_EQ(std::u16string(screen->MemberText(1)),
              std::u16string(PersonName(squad.members[5].player_id)));
    EXPECT_EQ(std::u16string(screen->KindText(1)), Label(0, 2));
    EXPECT_TRUE(screen->BonusMarked(1));
    EXPECT_EQ(std::u16string(screen->MemberText(2)), std::u16string(PersonName(0)));
    // The copies are read again on a refresh; the decision is the slot.
    copies[1].bonus = 0;
    // The entries are not set again, so the cleared mark can only come from the changed array.
    screen->Refresh();
    EXPECT_FALSE(screen->BonusMarked(1));
    Press(*screen, {kPadDown});
    Press(*screen, {kPadCircle});
    ASSERT_TRUE(Until(*screen, 4));
    EXPECT_EQ(screen->GetDecidedIndex(), 1);
    Free(screen);

    TrainingSlotCopy special;
    special = {5, 3, 8, 0};
    // The special variant has a single slot, so it is given the address of one entry, and it takes
    // its kind name from table 7 instead of table 0.
    SpecialTrainingSlotScreen* one = Make<SpecialTrainingSlotScreen>();
    one->SetSquad(&squad);
    one->SetTexts(texts_);
    one->SetEntries(&special);
    Start(*one);
    ASSERT_TRUE(Until(*one, 3));
    EXPECT_EQ(one->SlotCount(), 1);
    EXPECT_EQ(std::u16string(one->KindText(0)), Label(7, 3));
    Free(one);
}

TEST_F(TrainingSlotScreensTest, TheInfoShowsTheKindWithItsTimeLeftOrItsDuration) {
    // One view serves all cases, so each call also has to replace what the case before it left on
    // the lines.
    TrainingInfoScreen* info = Make<TrainingInfoScreen>();
    info->SetTexts(texts_);
    Start(*info);
    struct Case {
        bool special;
        int32_t kind;
        int32_t remaining;
        const char16_t* line1;
    };
    // Time left is counted in half-weeks and rounded up to weeks: 1 gives 1, 3 gives 2, 6 gives 3.
    // With 0 or -1 the line shows the kind's full duration, which SetUp made 3 and 5 for
    // individual kinds 1 and 2 and 4 for special kind 1.
    const Case cases[] = {
        {false, 1, 1, u"Left 1w"},  // one half-week left is one week
        {false, 1, 6, u"Left 3w"},  // six half-weeks, three weeks
        {false, 1, 0, u"3wk"},      // nothing left: the kind's weeks
        {false, 2, -1, u"5wk"},     // not assigned yet
        {true, 1, 3, u"Left 2w"},  {true, 1, -1, u"4wk"},
    };
    for (const Case& c : cases) {
        if (c.special) {
            info->ShowSpecial(c.kind, c.remaining);
        } else {
            info->ShowIndividual(c.kind, c.remaining);
        }
        EXPECT_EQ(std::u16string(info->Line(0)), Label(c.special ? 7 : 0, c.kind)) << c.remaining;
        EXPECT_EQ(std::u16string(info->Line(1)), c.line1) << c.kind << " " << c.remaining;
        EXPECT_EQ(info->DescriptionId(), c.kind);
        // The text is fetched through the table the view itself reports, which checks the table
        // together with the id: 1 for individual kinds, 8 for special ones.
        EXPECT_EQ(std::u16string(MessageTableGetTextOrBlank(info->DescriptionTable(), c.kind)),
                  Label(c.special ? 8 : 1, c.kind));
    }
    // Kind 0: the empty view, text 31 of table 4 on both lines and description 0 of table 1.
    info->ShowSpecial(0, 5);
    // The 5 half-weeks passed along have no effect without a kind; otherwise the second line would
    // read three weeks.
    EXPECT_EQ(std::u16string(info->Line(0)), u"-");
    EXPECT_EQ(std::u16string(info->Line(1)), u"-");
    EXPECT_EQ(info->DescriptionId(), 0);
    // The empty view uses description table 1 even though it was reached through ShowSpecial,
    // whose real kinds use table 8.
    EXPECT_EQ(std::u16string(MessageTableGetTextOrBlank(info->DescriptionTable(), 0)), Label(1, 0));
    Free(info);
}

}  // namespace
