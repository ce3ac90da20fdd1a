/*
 * Drives the shared menu screens with pad presses and checks their status, cursor, texts and
 * decided index. The fixture puts loaded files behind the resource hooks and logs what the screens
 * take and drop, so tests can also check that packs are given back. A typical test makes a screen,
 * configures it, starts it, runs frames until a status is reached, presses buttons and frees it.
 * In these checks status 3 is a screen open for input, 4 one that has decided, 5 one that is
 * closing and 6 one that has closed.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "standard/sys/FileBase.h"
#include "standard/sys/Font.h"
#include "standard/ui/CommonScreens.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

// The task registry as the screens see it: files already loaded by id, every take and drop
// counted.
struct Registry {
    std::vector<int32_t> taken;
    std::vector<FileBase*> dropped;
};
// Global because the hooks are plain functions without access to the fixture. It outlives a test,
// so SetUp empties it.
Registry gRegistry;

FileBase* TakeLoaded(TaskBase*, int32_t id, CHeap*, uint32_t) {
    // The id is logged before the lookup, so a request for a file that was not loaded still
    // counts; the team selection test that loads neither 199 nor 19 relies on this.
    gRegistry.taken.push_back(id);
    return gFileManager->FindById(id);
}

class CommonScreensTest : public ResidentScreenTest {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        gRegistry = {};
        ScreenResourceHooks hooks;
        hooks.acquirePack = TakeLoaded;
        hooks.acquireFile = TakeLoaded;
        hooks.release = [](TaskBase*, FileBase* f) { gRegistry.dropped.push_back(f); };
        ScreenResourcesSetHooks(hooks);
        // These two files are there for each test of the fixture. Tests whose screens need other
        // files, such as 199, 172 or 138, add them before making the screen.
        texts_ = AddLoadedFile(434, stdfix::staticTextPack(), false);
        yesNo_ = AddLoadedFile(260, stdfix::trialMenuPack(260), true);
    }
    void TearDown() override {
        // The hooks are cleared before the base class tears down, so nothing released there is
        // logged through this file's functions.
        ScreenResourcesSetHooks({});
        ResidentScreenTest::TearDown();
    }
    FileBase* texts_ = nullptr;
    FileBase* yesNo_ = nullptr;
};

TEST_F(CommonScreensTest, YesNoPromptDecidesYesNoOrCancelAndCloses) {
    struct Case {
        std::vector<int32_t> moves;  // pressed one frame each before the decision
        int32_t decide;
        int32_t initial;
        int32_t expected;
    };
    // Answers are 0 for yes, 1 for no and 2 for cancel. Circle answers the cell under the cursor,
    // while cross answers 2 wherever the cursor is: in the last case it stands on 1 and the result
    // is still 2.
    const Case cases[] = {
        {{}, kPadCircle, 0, 0}, {{kPadRight}, kPadCircle, 0, 1}, {{}, kPadCross, 0, 2},
        {{}, kPadCircle, 1, 1}, {{kPadLeft}, kPadCircle, 1, 0},  {{kPadRight}, kPadCross, 0, 2},
    };
    for (const Case& c : cases) {
        YesNoPrompt* prompt = Make<YesNoPrompt>();
        EXPECT_EQ(prompt->GetStatus(), 0);
        // Set before the start, so the prompt already stands on this cell when it first takes
        // input.
        prompt->SetInitialCursor(c.initial);
        Start(*prompt);
        ASSERT_TRUE(Until(*prompt, 3));
        EXPECT_EQ(prompt->GetCursor(), c.initial);
        for (int32_t b : c.moves) {
            Press(*prompt, {b});
        }
        Press(*prompt, {c.decide});
        ASSERT_TRUE(Until(*prompt, 4)) << c.expected;
        EXPECT_EQ(prompt->GetDecidedIndex(), c.expected);
        // Close changes the status to 5 at once; reaching 6 takes further frames.
        prompt->Close();
        EXPECT_EQ(prompt->GetStatus(), 5);
        EXPECT_TRUE(Until(*prompt, 6));
        Free(prompt);
    }
    // Each prompt took pack 260 once and gave it back once.
    EXPECT_EQ(gRegistry.taken, std::vector<int32_t>(6, 260));
    EXPECT_EQ(gRegistry.dropped, std::vector<FileBase*>(6, yesNo_));
}

TEST_F(CommonScreensTest, YesNoPromptTakesBackADecisionOnItsInitialCell) {
    YesNoPrompt* prompt = Make<YesNoPrompt>();
    Start(*prompt);
    ASSERT_TRUE(Until(*prompt, 3));
    Press(*prompt, {kPadRight});
    EXPECT_EQ(prompt->GetCursor(), 1);
    Press(*prompt, {kPadCircle});
    ASSERT_TRUE(Until(*prompt, 4));
    // The prompt has decided cell 1 at this point. ResetDecision puts the cursor on the initial
    // cell just set, so it goes from 1 to 0, and the next circle must answer 0 rather than repeat
    // the old 1.
    prompt->SetInitialCursor(0);
    prompt->ResetDecision();
    EXPECT_EQ(prompt->GetCursor(), 0);
    ASSERT_TRUE(Until(*prompt, 3));
    EXPECT_EQ(prompt->GetDecidedIndex(), -1);
    Press(*prompt, {kPadCircle});
    ASSERT_TRUE(Until(*prompt, 4));
    EXPECT_EQ(prompt->GetDecidedIndex(), 0);
    Free(prompt);
}

// Opened again after it answered and after it closed, the prompt starts on its default cell
// without the old answer and answers again.
TEST_F(CommonScreensTest, YesNoPromptOpensAgainOnItsDefaultCell) {
    struct Case {
        bool closeFirst;
        int32_t defaultCell;
        int32_t expected;  // deciding at once on the default cell
    };
    // The first round answers 0 in each case, so an expected 1 can only come from the new round.
    // The first case reopens a prompt that has decided but not closed. In the last one, 7 is no
    // cell of the prompt and it falls back to 0.
    const Case cases[] = {{false, 1, 1}, {true, 1, 1}, {true, 0, 0}, {true, 7, 0}};
    for (const Case& c : cases) {
        YesNoPrompt* prompt = Make<YesNoPrompt>();
        Start(*prompt);
        ASSERT_TRUE(Until(*prompt, 3));
        Press(*prompt, {kPadCircle});
        ASSERT_TRUE(Until(*prompt, 4));
        EXPECT_EQ(prompt->GetDecidedIndex(), 0);
        if (c.closeFirst) {
            prompt->Close();
            ASSERT_TRUE(Until(*prompt, 6));
        }
        // The default cell must be set before Open, which is what places the cursor.
        prompt->SetDefaultCursor(c.defaultCell);
        prompt->Open();
        ASSERT_TRUE(Until(*prompt, 3)) << c.closeFirst;
        // Checked before the next press because, in the cases that expect 0, a leftover answer
        // would look the same as a new one.
        EXPECT_EQ(prompt->GetDecidedIndex(), -1);
        EXPECT_EQ(prompt->GetCursor(), c.expected);
        Press(*prompt, {kPadCircle});
        ASSERT_TRUE(Until(*prompt, 4));
        EXPECT_EQ(prompt->GetDecidedIndex(), c.expected) << c.closeFirst << c.defaultCell;
        Free(prompt);
    }
}

TEST_F(CommonScreensTest, YesNoPromptTexts) {
    YesNoPrompt* prompt = Make<YesNoPrompt>();
    EXPECT_EQ(std::u16string(prompt->GetText()), u"T17-0");  // message 0 to start with
    prompt->SetMessageId(2);
    EXPECT_EQ(std::u16string(prompt->GetText()), u"T17-2");
    for (int32_t outside : {43, -1, 1000}) {
        // Message 2 is set first so that the two outcomes can be told apart: an ignored id would
        // leave 2, while an id out of range selects message 0.
        prompt->SetMessageId(2);
        prompt->SetMessageId(outside);
        EXPECT_EQ(prompt->GetMessageId(), 0) << outside;
        EXPECT_EQ(std::u16string(prompt->GetText()), u"T17-0") << outside;
    }
    Start(*prompt);
    const std::u16string longest(63, u'a');
    prompt->SetMessageText(longest.c_str());
    EXPECT_EQ(std::u16string(prompt->GetText()), longest);
    // Shown at once by the started screen's text box.
    ASSERT_NE(prompt->control.TextBoxFont(0), nullptr);
    EXPECT_EQ(std::u16string(prompt->control.TextBoxFont(0)->GetText()), longest);
    // 63 characters is the longest text taken. One of 64 is refused whole rather than cut, so the
    // earlier text of a's stays both in the prompt and in its text box.
    const std::u16string tooLong(64, u'b');
    prompt->SetMessageText(tooLong.c_str());
    EXPECT_EQ(std::u16string(prompt->GetText()), longest);
    EXPECT_EQ(std::u16string(prompt->control.TextBoxFont(0)->GetText()), longest);
    // Choosing a message by id replaces the custom text, again at once on the started screen.
    prompt->SetMessageId(1);
    EXPECT_EQ(std::u16string(prompt->control.TextBoxFont(0)->GetText()), u"T17-1");
    Free(prompt);
}

TEST_F(CommonScreensTest, HelpHintsAndButtonsByEntry) {
    // Entry -> (single hint, paired hint, button) for a spread of entries.
    struct Case {
        int32_t entry, single, paired, button;
    };
    // Entry 3 shows hint 11 when alone and hint 3 beside another, whereas entry 4 shows 13 either
    // way. Buttons are pad numbers: the panel tests below answer entry 3 with triangle and entries
    // 16 and 4 with square. Entries -1 and 20 lie outside the table and give -1 for all three.
    const Case cases[] = {{0, 8, 0, 3},     {3, 11, 3, 3},   {4, 13, 13, 2},  {14, 4, 4, 2},
                          {16, 22, 7, 2},   {18, 25, 5, 3},  {19, 26, 26, 3}, {10, 18, 18, 3},
                          {-1, -1, -1, -1}, {20, -1, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(HelpScreen::HintOf(c.entry, false), c.single) << c.entry;
        EXPECT_EQ(HelpScreen::HintOf(c.entry, true), c.paired) << c.entry;
        EXPECT_EQ(HelpScreen::ButtonOf(c.entry), c.button) << c.entry;
    }
    EXPECT_EQ(HelpScreen::HintItem(11), 24);
    EXPECT_EQ(HelpScreen::HintItem(26), 78);
}

TEST_F(CommonScreensTest, HelpWithOneEntryShowsItsSingleHintAndAnswersItsButtonOnly) {
    HelpScreen* help = Make<HelpScreen>();
    EXPECT_EQ(help->GetStatus(), 0);  // not ticked yet
    // The -1 leaves the second place empty, which is why the single hint 11 appears and not the
    // paired hint 3.
    help->SetEntries(3, -1);
    Start(*help);
    EXPECT_EQ(help->GetStatus(), 3);
    EXPECT_EQ(help->GetShownHint(0), 11);
    EXPECT_EQ(help->GetShownHint(1), -1);
    for (int32_t h = 0; h < HelpScreen::kHints; ++h) {
        EXPECT_EQ(help->IsHintVisible(h), h == 11) << h;
    }
    ASSERT_NE(help->GetHintInstance(11), nullptr);
    EXPECT_EQ(help->GetHintInstance(11)->FindPartById(1024), help->GetHintInstance(11)->Root());
    // Status 3 is there right after the start, but the panel may still be short of its waiting
    // phase. The loop is capped at four frames, so a panel that gets stuck fails the check below
    // instead of hanging the test.
    for (int n = 0; n < 4 && help->GetPhase() != HelpScreen::kPhaseWaiting; ++n) {
        Press(*help, {});
    }
    ASSERT_EQ(help->GetPhase(), HelpScreen::kPhaseWaiting);
    // Square, cross and circle do nothing; triangle decides entry 3.
    for (int32_t other : {kPadSquare, kPadCross, kPadCircle, kPadStart}) {
        Press(*help, {other});
        EXPECT_EQ(help->GetStatus(), 3) << other;
    }
    Press(*help, {kPadTriangle});
    EXPECT_EQ(help->GetStatus(), 4);
    EXPECT_EQ(help->GetDecidedIndex(), 3);
    // The deciding press leaves the pad marked as consumed; the next test checks that opening the
    // panel again clears the mark.
    EXPECT_EQ(pad_.consumed, 1);
    help->Close();
    EXPECT_EQ(help->GetStatus(), 5);
    EXPECT_TRUE(Until(*help, 6));
    // This works on a closed panel too: the status goes from 6 to 3 without a frame in between.
    help->ResetDecision();
    EXPECT_EQ(help->GetStatus(), 3);
    EXPECT_EQ(help->GetDecidedIndex(), -1);
    Free(help);
}

// The controllers' open (the message window opens its help panel so) makes a decided or
// closed panel wait for its button again.
TEST_F(CommonScreensTest, OpeningADecidedOrClosedHelpPanelMakesItWaitAgain) {
    HelpScreen* help = Make<HelpScreen>();
    // The panel is opened and closed through its base type, the way a caller that knows only menu
    // screens reaches it.
    MenuScreen& screen = *help;
    help->SetEntries(3, -1);
    Start(*help);
    for (int n = 0; n < 4 && help->GetPhase() != HelpScreen::kPhaseWaiting; ++n) {
        Press(*help, {});
    }
    Press(*help, {kPadTriangle});
    ASSERT_EQ(screen.GetStatus(), 4);
    screen.Open();  // decided: taken back
    EXPECT_EQ(screen.GetStatus(), 3);
    EXPECT_EQ(screen.GetDecidedIndex(), -1);
    EXPECT_EQ(pad_.consumed, 0);  // the pad is unlocked
    screen.Close();
    ASSERT_TRUE(Until(*help, 6));
    screen.Open();  // closed: waits again and answers its button
    EXPECT_EQ(screen.GetStatus(), 3);
    // A reopened panel has to get to its waiting phase again before the button is pressed.
    for (int n = 0; n < 4 && help->GetPhase() != HelpScreen::kPhaseWaiting; ++n) {
        Press(*help, {});
    }
    ASSERT_EQ(help->GetPhase(), HelpScreen::kPhaseWaiting);
    Press(*help, {kPadTriangle});
    EXPECT_EQ(screen.GetStatus(), 4);
    EXPECT_EQ(screen.GetDecidedIndex(), 3);
    Free(help);
}

TEST_F(CommonScreensTest, HelpWithTwoEntriesShowsThePairedHints) {
    HelpScreen* help = Make<HelpScreen>();
    help->SetEntries(16, 4);
    Start(*help);
    // Two entries switch both places to the paired hints: entry 16 shows 7 here, where alone it
    // would show 22.
    EXPECT_EQ(help->GetShownHint(0), 7);
    EXPECT_EQ(help->GetShownHint(1), 13);
    EXPECT_EQ(HelpScreen::HintAnchor(7), 2);
    EXPECT_EQ(HelpScreen::HintAnchor(13), 3);
    // Empty frames let the panel reach its waiting phase before square is pressed.
    for (int n = 0; n < 4; ++n) {
        Press(*help, {});
    }
    Press(*help, {kPadSquare});  // both take square: the first shown entry wins
    EXPECT_EQ(help->GetDecidedIndex(), 16);
    Free(help);
}

TEST_F(CommonScreensTest, PopupListKeepsSixEntriesAndPutsItsFooterAfterTheLast) {
    CmnMenuList* list = Make<CmnMenuList>();
    // The footer's layout item depends on the entry count but not by a fixed step: 13 for an empty
    // list, 15 for two entries and 104 for six.
    EXPECT_EQ(list->FooterItem(), 13);
    EXPECT_TRUE(list->AddEntry({104, 0}));
    EXPECT_TRUE(list->AddEntry({105, 1}));
    EXPECT_EQ(list->FooterItem(), 15);
    for (int32_t i = 2; i < 6; ++i) {
        EXPECT_TRUE(list->AddEntry({104 + i, 0}));
    }
    EXPECT_FALSE(list->AddEntry({200, 2}));  // the seventh is dropped
    EXPECT_EQ(list->EntryCount(), 6);
    // The loop added texts 106 to 109, so the last entry still being 109 shows that the refused
    // 200 replaced nothing.
    EXPECT_EQ(list->GetEntry(5).textId, 109);
    EXPECT_EQ(list->FooterItem(), 104);
    Start(*list);
    EXPECT_EQ(list->control.GetEntryCount(), 6);
    ASSERT_NE(list->GetRowPart(1).TextBoxFont(0), nullptr);
    EXPECT_EQ(std::u16string(list->GetRowPart(1).TextBoxFont(0)->GetText()),
              std::u16string(GetCommonText(105)));
    ASSERT_TRUE(Until(*list, 3));
    Press(*list, {kPadDown});
    Press(*list, {kPadCircle});
    ASSERT_TRUE(Until(*list, 4));
    EXPECT_EQ(list->GetDecidedIndex(), 1);
    Free(list);
}

TEST_F(CommonScreensTest, PopupListAnchorOffsets) {
    CmnMenuList* list = Make<CmnMenuList>();
    const float point[2] = {100, 50};
    // The anchor number shifts y only: 50 + 18 for 1, 50 + 14 for 2, and no shift for 0 or the
    // unknown 7. Each SetOffset starts again from the given point, so the shifts do not add up
    // from one round to the next.
    for (const auto& [n, y] : {std::pair{0, 50.0f}, {1, 68.0f}, {2, 64.0f}, {7, 50.0f}}) {
        list->SetAnchorOffset(n);
        list->SetOffset(point);
        EXPECT_EQ(list->offsetX, 100.0f) << n;
        EXPECT_EQ(list->offsetY, y) << n;
    }
    Free(list);
}

// A common menu list of three rows: the middle one of style 1.
struct ThreeRows : CmnMenuScreen {
    using CmnMenuScreen::CmnMenuScreen;
    int32_t HeaderTextId() override { return 1; }
    int32_t RowCount() override { return 3; }
    int32_t RowTextId(int32_t row) override { return row == 1 ? 228 : 2; }
    int32_t RowStyle(int32_t row) override { return row == 1 ? 1 : 0; }
};

TEST_F(CommonScreensTest, CommonMenuRowsAndValues) {
    ThreeRows* menu = Make<ThreeRows>();
    menu->SetRowValue(2, 5);
    menu->SetRowValue(12, 7);  // row 9 or more stands for row 0
    EXPECT_EQ(menu->GetRowValue(0), 7);
    EXPECT_EQ(menu->GetRowValue(2), 5);
    Start(*menu);
    EXPECT_EQ(menu->control.GetEntryCount(), 3);
    ASSERT_TRUE(Until(*menu, 3));
    Press(*menu, {kPadDown});
    Press(*menu, {kPadDown});
    Press(*menu, {kPadCircle});
    ASSERT_TRUE(Until(*menu, 4));
    EXPECT_EQ(menu->GetDecidedIndex(), 2);
    Free(menu);
}

TEST_F(CommonScreensTest, TeamSelectKeepsOpenRangeClubsAndFallsBackToTheFirst) {
    TeamSelectScreen* teams = Make<TeamSelectScreen>();
    // Both 0 and 238 are filtered out, so four ids leave two clubs, and list positions no longer
    // match positions in this array. Indexes outside the list, here -1 and 2, give the first club,
    // 5.
    const int32_t ids[] = {0, 5, 238, 237};
    teams->SetClubs(ids, 4);
    ASSERT_EQ(teams->ClubCount(), 2);
    EXPECT_EQ(teams->GetClubId(0), 5);
    EXPECT_EQ(teams->GetClubId(1), 237);
    EXPECT_EQ(teams->GetClubId(-1), 5);
    EXPECT_EQ(teams->GetClubId(2), 5);
    // Repeated ids are kept, so fifty sevens make fifty clubs. The 9 sits at index 50, just behind
    // the last one looked at.
    std::vector<int32_t> many(60, 7);
    many[50] = 9;  // past the first 50: never looked at
    teams->Refresh(many.data(), 60);
    EXPECT_EQ(teams->ClubCount(), 50);
    EXPECT_EQ(teams->GetClubId(49), 7);
    Free(teams);
    // Both files are asked for although this screen was not started.
    EXPECT_EQ(gRegistry.taken, (std::vector<int32_t>{199, 19}));
}

TEST_F(CommonScreensTest, TeamSelectRowsDecideTheirClub) {
    AddLoadedFile(199, stdfix::sampleLayoutPack(199), true);
    // File 19 is built from the fixture's own description of that archive, so its image size and
    // entries match what is listed for that id.
    for (const stdfix::ImageArchiveKindDesc& k : stdfix::imageArchiveKinds()) {
        if (k.fileId == 19) {
            AddLoadedFile(19, stdfix::imageArchive(k.imageWidth, k.imageHeight, k.entries).file,
                          false);
        }
    }
    TeamSelectScreen* teams = Make<TeamSelectScreen>();
    const int32_t ids[] = {3, 8, 13, 21, 34, 55, 89};
    teams->SetClubs(ids, 7);
    Start(*teams);
    EXPECT_EQ(teams->control.GetEntryCount(), 7);
    EXPECT_NE(teams->control.Knob(), nullptr);  // more clubs than rows: the scroll bar
    ASSERT_TRUE(Until(*teams, 3));
    Press(*teams, {kPadDown});
    Press(*teams, {kPadDown});
    Press(*teams, {kPadCircle});
    ASSERT_TRUE(Until(*teams, 4));
    // Two steps down from row 0 give index 2, which is club 13 in the ids above. The decision is a
    // row, so the caller has to map it through GetClubId.
    EXPECT_EQ(teams->GetDecidedIndex(), 2);
    EXPECT_EQ(teams->GetClubId(teams->GetDecidedIndex()), 13);
    // A new list rebuilds the rows while started.
    const int32_t two[] = {5, 237};
    teams->Refresh(two, 2);
    EXPECT_EQ(teams->control.GetEntryCount(), 2);
    // Two clubs fit on the rows, so the scroll bar that seven needed is gone.
    EXPECT_EQ(teams->control.Knob(), nullptr);
    Free(teams);
    EXPECT_EQ(gRegistry.dropped.size(), 2u);  // the pack and the emblem file
}

TEST_F(CommonScreensTest, LoadingAnimationLoops) {
    AddLoadedFile(172, stdfix::sampleLayoutPack(172), true);
    LoadingScreen* loading = Make<LoadingScreen>();
    Start(*loading);
    EXPECT_EQ(loading->GetStatus(), 3);
    ASSERT_NE(loading->GetInstance(), nullptr);
    EXPECT_EQ(loading->GetInstance()->GetAnimationId(), 0x10000);
    int32_t restarts = 0;
    int32_t last = loading->GetInstance()->GetTime();
    for (int n = 0; n < 12; ++n) {
        Press(*loading, {});
        const int32_t t = loading->GetInstance()->GetTime();
        // The animation time going backwards between two frames marks a restart. Counting the
        // drops avoids relying on the exact frame where the loop wraps.
        restarts += t < last ? 1 : 0;
        last = t;
    }
    EXPECT_GE(restarts, 2);  // four ticks long: it starts over again and again
    EXPECT_EQ(loading->GetStatus(), 3);
    Free(loading);
}

TEST_F(CommonScreensTest, YesNoCursorScreenDecides) {
    AddLoadedFile(138, stdfix::sampleLayoutPack(138), true);
    YesNoCursorScreen* screen = Make<YesNoCursorScreen>();
    Start(*screen);
    ASSERT_TRUE(Until(*screen, 3));
    Press(*screen, {kPadRight});
    // Four empty frames outlast the glide, so circle is pressed with the cursor at rest on cell 1.
    for (int n = 0; n < 4; ++n) {
        Press(*screen, {});  // the cursor glides over three frames
    }
    Press(*screen, {kPadCircle});
    ASSERT_TRUE(Until(*screen, 4));
    EXPECT_EQ(screen->GetDecidedIndex(), 1);
    Free(screen);
    EXPECT_EQ(gRegistry.taken, std::vector<int32_t>{138});
}

}  // namespace
