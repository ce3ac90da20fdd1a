/*
 * Checks how a member's five style slots become a centred row of panels, and what a decision on a
 * panel writes back. Empty slots get no panel, so panel and slot numbers can differ, and the
 * screen has to translate between them for the texts, the chosen mark and the stored index. Mode 0
 * stores the decided slot in the member; mode 2 only reports the decision. The mode and the
 * records are set before the screen is started and opened.
 */
#include "standard/menu/match/tactics/PlaystyleScreen.h"

#include <gtest/gtest.h>

#include "standard/menu/match/tactics/tests/TacticsScreenTestSupport.h"
#include "standard/sys/InputManager.h"

namespace {

class PlaystyleScreenTest : public TacticsScreenTest {
  protected:
    void SetUp() override {
        TacticsScreenTest::SetUp();
        AddLoadedFile(364, stdfix::labelMessageTable(364, 0, {1, 2, 3, 4, 5}), false);
        std::vector<int32_t> ids;
        // The limit is exclusive, so table 396 gets the ids 1 to 51.
        for (int32_t k = 1; k < 52; ++k) {
            ids.push_back(k);
        }
        AddLoadedFile(396, stdfix::labelMessageTable(396, 0, ids), false);
    }
    // The same member serves as both records, so a write by the screen shows up directly in the
    // caller's m. The screen writes to it on a later decision, so m has to outlive the screen.
    PlaystyleScreen* Open(SquadMember& m, int32_t mode) {
        PlaystyleScreen* s = MakeOwned<PlaystyleScreen>();
        s->SetMode(mode);
        s->SetRecords(&m, &m);
        Start(*s);
        s->Open();
        // This is EXPECT and not ASSERT because a fatal assertion returns without a value, which a
        // function returning a pointer cannot do.
        EXPECT_TRUE(Until(*s, 3));
        return s;
    }
    // Moves the cursor to a panel and decides it; the decided index.
    int32_t Decide(PlaystyleScreen& s, int32_t panel) {
        s.SetCursor(panel);
        Press(s, {kPadCircle});
        EXPECT_TRUE(Until(s, 4));
        return s.GetDecidedIndex();
    }
};

TEST(PlaystylePlaces, CentredByTheNumberOfStyles) {
    struct Case {
        int32_t count;
        PlaystyleScreen::Place places[5];
    };
    // With n styles, panel k has panel item 17 - n + 2k and a row item 9 lower. For n = 4 and k =
    // 1 that gives 17 - 4 + 2 = 15 and 6. Places beyond the count stay zero and are not compared.
    const Case cases[] = {
        {1, {{16, 7}}},
        {2, {{15, 6}, {17, 8}}},
        {3, {{14, 5}, {16, 7}, {18, 9}}},
        {4, {{13, 4}, {15, 6}, {17, 8}, {19, 10}}},
        {5, {{12, 3}, {14, 5}, {16, 7}, {18, 9}, {20, 11}}},
    };
    for (const Case& c : cases) {
        for (int32_t k = 0; k < c.count; ++k) {
            EXPECT_EQ(PlaystyleScreen::PlaceOf(c.count, k).panelItem, c.places[k].panelItem);
            EXPECT_EQ(PlaystyleScreen::PlaceOf(c.count, k).rowItem, c.places[k].rowItem);
        }
    }
}

TEST_F(PlaystyleScreenTest, GapsMapPanelsToTheMembersStyleSlots) {
    SquadMember m = work_.members[0];
    // A style of 0 is an empty slot, so only slot 0 (style 3) and slot 3 (style 5) get a panel.
    const int32_t styles[5] = {3, 0, 0, 5, 0};
    for (int32_t i = 0; i < 5; ++i) {
        m.play_styles[i] = styles[i];
    }
    m.play_style_index = 0;
    PlaystyleScreen* s = Open(m, 0);
    // Two centred panels, showing slots 0 and 3.
    ASSERT_EQ(s->ShownCount(), 2);
    EXPECT_EQ(s->control.GetEntryCount(), 2);
    EXPECT_EQ(s->SlotOfPanel(0), 0);
    EXPECT_EQ(s->SlotOfPanel(1), 3);
    // Each panel's icon layout draws that panel's own loaded texture.
    for (int32_t k = 0; k < 2; ++k) {
        // Without this bound the equality below could also hold for two equal negative values.
        EXPECT_GE(s->IconTexture(k), 0) << k;
        EXPECT_EQ(s->IconImage(k), s->IconTexture(k)) << k;
    }
    EXPECT_NE(s->IconTexture(0), s->IconTexture(1));
    EXPECT_EQ(s->PanelOfSlot(3), 1);
    EXPECT_EQ(s->PanelOfSlot(1), -1);
    EXPECT_EQ(s->Texts(1).style, 5);
    EXPECT_EQ(std::u16string(s->Texts(1).text[0]), stdfix::u16(stdfix::messageLabel(364, 0, 5)));
    EXPECT_EQ(s->ChosenMarkOf(0), PlaystyleScreen::kChosenMark);
    EXPECT_EQ(s->ChosenMarkOf(1), PlaystyleScreen::kOtherMark);
    // Choosing the second panel writes the style's slot, 3, not the panel index.
    EXPECT_EQ(Decide(*s, 1), 1);
    EXPECT_EQ(m.play_style_index, 3);
    // Taking the decision back rebuilds and marks the second panel as the chosen one.
    s->ResetDecision();
    EXPECT_EQ(s->GetCursor(), 1);
    EXPECT_EQ(s->ChosenMarkOf(0), PlaystyleScreen::kOtherMark);
    EXPECT_EQ(s->ChosenMarkOf(1), PlaystyleScreen::kChosenMark);
    Free(s);
}

TEST_F(PlaystyleScreenTest, OtherModesOnlyDecideAndNewMarksStopAtFive) {
    SquadMember m = work_.members[0];
    for (int32_t i = 0; i < 5; ++i) {
        m.play_styles[i] = i + 1;
    }
    m.play_style_index = 2;
    PlaystyleScreen* s = MakeOwned<PlaystyleScreen>();
    s->SetMode(2);
    for (int32_t style : {0, 2, 4, 9, 9, 9, 5}) {
        s->AddNewMark(style);
    }
    s->SetRecords(&m, &m);
    Start(*s);
    s->Open();
    ASSERT_TRUE(Until(*s, 3));
    EXPECT_EQ(s->ShownCount(), 5);
    EXPECT_EQ(s->GetCursor(), 2);
    // Marks 2, 4, 9, 9, 9: style 5 came sixth (0 is ignored) and is not marked.
    const bool marked[5] = {false, true, false, true, false};
    // Panel k shows style k + 1, so the marks for 2 and 4 land on panels 1 and 3; the marks for 9
    // match no panel but still use up places.
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(s->IsNewMarked(k), marked[k]) << k;
    }
    // Panel 4 is reported as decided, yet the stored index stays 2, because mode 2 leaves the
    // member alone.
    EXPECT_EQ(Decide(*s, 4), 4);
    EXPECT_EQ(m.play_style_index, 2);
    s->ResetDecision();
    Press(*s, {kPadCross});
    ASSERT_TRUE(Until(*s, 4));
    EXPECT_EQ(s->GetDecidedIndex(), PlaystyleScreen::kCancel);
    EXPECT_EQ(m.play_style_index, 2);
    Free(s);
}

}  // namespace
