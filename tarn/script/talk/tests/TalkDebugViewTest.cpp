// The talk debug view: its gate, the resource table the talk system reports to, the item list
// window and its rows, and the item edits with the script lines they print.
#include <cstring>
#include <string>

#include "tarn/framework/BmPad.h"
#include "tarn/script/talk/BmTalkDebugView.h"
#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/script/talk/BmTalkItemScene.h"
#include "tarn/script/talk/tests/TalkTestSupport.h"

namespace {

// Drives the talk debug view with made-up button and stick input and compares the text rows,
// colours and marker it composes. The fixture starts a talk system, whose two scenes become items
// 1 and 2, and creates the view beside it. Resources reach the view's table through static calls
// from the talk system, while items are read from the item manager and edited in place. Input acts
// on the selected item and the current mode; Compose then rebuilds the rows, so it has to be
// called again after a change before rows are read.
int32_t g_setting = 0;
int32_t colourSetting() {
    return g_setting;
}

// The talk system is started before the view is made, and the tests count on its two scenes having
// ids 1 and 2.
class TalkDebugViewTest : public talktest::TalkTest {
  protected:
    void SetUp() override {
        TalkTest::SetUp();
        if (HasFatalFailure())
            return;
        talk = new BmTalkSystem(top_);
        ASSERT_EQ(talk->Start(), 1);  // scenes 1 and 2
        view = BmTalkDebugViewCreate(top_);
        ASSERT_NE(view, nullptr);
        // The setting is a global and keeps its value from one test to the next, so each test
        // starts it at 0.
        g_setting = 0;
        BmTalkDebugView::SetColourSource(colourSetting);
    }
    void TearDown() override {
        // The colour source is static and would outlive this test, so it is taken back before the
        // base tears the rest down.
        BmTalkDebugView::SetColourSource(nullptr);
        TalkTest::TearDown();
    }
    BmTalkItemManager* items() { return BmTalkItemManager::Instance(); }
    BmTalkItem* item(uint8_t id) { return items()->FindQuiet(id); }
    std::string rowText(int i) const { return view->GetRow(i).text; }
    BmTalkSystem* talk = nullptr;
    BmTalkDebugView* view = nullptr;
};

TEST_F(TalkDebugViewTest, WorksOnlyWithTheSwitchTheScriptChannelAndTheOpenBit) {
    BmTalkDebugView* second = BmTalkDebugViewCreate(top_);
    EXPECT_EQ(BmTalkDebugView::GetInstance(), view);  // the first one made
    EXPECT_EQ(std::memcmp(view->TagWord(), "TADO", 4), 0);
    BmPadManager pads;
    // The first case meets the three conditions: switch on, channel 5, view open. Each of the
    // others breaks just one of them, so no condition can be dropped unnoticed.
    const struct {
        uint32_t debugSwitch;
        int32_t channel;
        bool open;
        bool works;
    } cases[] = {{1, 5, true, true},
                 {0, 5, true, false},
                 {1, 8, true, false},
                 {1, 0, true, false},
                 {1, 5, false, false}};
    for (const auto& c : cases) {
        KdSystemSetDebugSwitch(c.debugSwitch);
        pads.SetActiveSlot(c.channel);
        // Closing first gives each case a known start; otherwise the open bit would carry over
        // from the case before.
        view->Close();
        if (c.open)
            view->Open();
        EXPECT_EQ(view->IsWorking(), c.works) << c.debugSwitch << " " << c.channel << c.open;
    }
    // Closed from the item list: the open bit goes.
    KdSystemSetDebugSwitch(1);
    pads.SetActiveSlot(5);
    view->Open();
    BmTalkDebugInput cancel;
    cancel.pressed = 0x10;
    view->Input(cancel);
    EXPECT_FALSE(view->IsOpen());
    EXPECT_FALSE(view->IsWorking());
    // The start-up settings leave the switch off.
    KdSystemInitSettings();
    EXPECT_EQ(KdSystemGetDebugSwitch(), 0u);
    // The instance belongs to the first view made: deleting the second leaves it alone, and
    // deleting the first clears it even though no other takes its place.
    delete second;
    EXPECT_EQ(BmTalkDebugView::GetInstance(), view);
    delete view;
    EXPECT_EQ(BmTalkDebugView::GetInstance(), nullptr);
    BmTalkDebugView::RegisterResource(7, "x");  // no view: nothing
}

TEST_F(TalkDebugViewTest, TheTalkSystemRegistersUnregistersAndClearsItsResources) {
    write("a.htx", textureFile(16, 16));
    write("b.ncp", textureFile(16, 16));
    const uint64_t a = talk->AddResource("a.htx");
    ASSERT_NE(a, 0u);
    // Adding the same file again gives the same id but counts as a second use, so a later single
    // release does not unload it.
    EXPECT_EQ(talk->AddResource("a.htx"), a);
    const uint64_t b = talk->AddResource("b.ncp");
    const BmTalkDebugView::Resource& first = view->GetResource(0);
    EXPECT_EQ(first.id, a);
    EXPECT_STREQ(first.fileName, "a.htx");
    EXPECT_EQ(first.inUse, 1);
    // No step has run since the file was added, so the load cannot have finished yet.
    EXPECT_EQ(first.status, 4);  // loading
    EXPECT_EQ(view->GetResource(1).id, b);
    EXPECT_EQ(view->GetResource(2).id, 0u);  // one entry for the file added twice

    // A release while loading waits in list 1: not in use; once swept it is removed.
    talk->ReleaseResource(b);
    view->SetMode(BmTalkDebugView::kResourceList);
    view->Compose();
    // The heading and two entries: b has been released but stays listed until it is really
    // destroyed.
    ASSERT_EQ(view->GetRowCount(), 3);
    EXPECT_EQ(rowText(0), "| ID         | FILE NAME            | U | S |");
    char expected[128];
    // U is the in-use mark and S the status. The id is padded to 10 places and the name to 20,
    // both to the right.
    std::snprintf(expected, sizeof expected, "| %10d | %20s | 1 | 4 |", int32_t(a), "a.htx");
    EXPECT_EQ(rowText(1), expected);
    EXPECT_EQ(view->GetRow(1).y, 22);
    EXPECT_EQ(view->GetResource(1).inUse, 0);
    settle(a);
    // Destruction has to wait until the load is idle, so several steps may pass; 60 is a limit
    // that keeps a stuck release from hanging the test.
    for (int i = 0; i < 60 && talk->GetListCount(1); ++i)
        step();  // a sweep destroys b once it is idle
    ASSERT_EQ(talk->GetListCount(1), 0);
    EXPECT_EQ(view->GetResource(1).id, 0u);
    view->Compose();
    std::snprintf(expected, sizeof expected, "| %10d | %20s | 1 | 3 |", int32_t(a), "a.htx");
    ASSERT_EQ(view->GetRowCount(), 2);
    EXPECT_EQ(rowText(1), expected);
    // Released while still enabled (it was added twice): listed, not in use.
    talk->ReleaseResource(a);
    view->Compose();
    // Only the in-use mark drops. The status stays 3, because the first of the two uses is still
    // held.
    std::snprintf(expected, sizeof expected, "| %10d | %20s | 0 | 3 |", int32_t(a), "a.htx");
    EXPECT_EQ(rowText(1), expected);
    talk->End();
    EXPECT_EQ(view->GetResource(0).id, 0u);

    // Twenty entries at most; an id already present is ignored.
    for (uint64_t id = 100; id < 125; ++id)
        BmTalkDebugView::RegisterResource(id, "f");
    BmTalkDebugView::RegisterResource(100, "again");
    int used = 0;
    for (int i = 0; i < 20; ++i)
        used += view->GetResource(i).id != 0;
    // 25 ids are offered and the first 20 stay, 100 in entry 0 up to 119 in entry 19. The later
    // ones are dropped without pushing out older entries.
    EXPECT_EQ(used, 20);
    EXPECT_EQ(view->GetResource(19).id, 119u);
    EXPECT_STREQ(view->GetResource(0).fileName, "f");
    BmTalkDebugView::UnregisterResource(105);
    // Removing an id empties its entry and does not move the rest: 105 sat at index 5, and index 5
    // now reads 0.
    EXPECT_EQ(view->GetResource(5).id, 0u);
    // End clears the whole table, including ids that were registered directly and never belonged
    // to the talk system.
    talk->End();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(view->GetResource(i).id, 0u) << i;
}

TEST_F(TalkDebugViewTest, TheItemListShowsThreeBeforeAndFiveAfterCyclically) {
    for (int i = 3; i <= 12; ++i)
        ASSERT_EQ(items()->AddItem(new BmTalkItemScene), i);
    item(3)->SetValue(0x80500000u);
    item(3)->SetFlags(BmTalkItem::kShown);
    talk->AddChildItem(2, 3);
    SvVector t{100.0f, 50.0f, 0.0f, 1.0f};
    item(2)->State().SetTranslate(t);
    t = {20.0f, 10.0f, 0.0f, 1.0f};
    item(3)->State().SetTranslate(t);
    // Nine ids around the selected one, wrapping at the ends: with 1 selected out of 12 the three
    // before are 10, 11, 12 and the five after are 2 to 6. The setting picks the pair of colours
    // for normal and chosen rows.
    const struct {
        uint8_t selected;
        int32_t setting;
        uint8_t ids[9];
        uint32_t colour, chosen;
    } cases[] = {
        {1, 0, {10, 11, 12, 1, 2, 3, 4, 5, 6}, 0xFFDCDCDCu, 0xFF0000DCu},
        {3, 2, {12, 1, 2, 3, 4, 5, 6, 7, 8}, 0xFF00DCDCu, 0xFF00DC00u},
        {12, 7, {9, 10, 11, 12, 1, 2, 3, 4, 5}, 0xFF111111u, 0xFFDCDCDCu},
    };
    for (const auto& c : cases) {
        g_setting = c.setting;
        view->Select(c.selected);
        view->Compose();
        ASSERT_EQ(view->GetRowCount(), 10);
        EXPECT_EQ(rowText(0), "| ID  | TAG  | PARENT | VALUE      | V |");
        for (int r = 0; r < 10; ++r) {
            EXPECT_EQ(view->GetRow(r).x, 10);
            EXPECT_EQ(view->GetRow(r).y, 10 + 12 * r);
        }
        for (int r = 0; r < 9; ++r) {
            // The id is set to the right in three places, so a one-digit id takes two leading
            // blanks and a two-digit id one.
            EXPECT_EQ(rowText(r + 1).substr(0, 7), "| " + std::string(c.ids[r] < 10 ? "  " : " ") +
                                                       std::to_string(c.ids[r]) + " |")
                << int(c.selected) << " row " << r;
            EXPECT_EQ(view->GetRow(r + 1).colour, c.ids[r] == c.selected ? c.chosen : c.colour);
        }
        EXPECT_EQ(view->GetRow(0).colour, c.colour);
        EXPECT_EQ(view->GetMarkerColour(), c.chosen);
    }
    view->Select(3);
    view->Compose();
    // With 3 selected the rows are the heading, 12, 1, 2 and then 3, which is row 4. Item 4 below
    // it was never touched and shows the defaults: parent 0, value 0xF0000000, not shown.
    EXPECT_EQ(rowText(4), "|   3 | TISC |      2 | 0x80500000 | 1 |");
    EXPECT_EQ(rowText(5), "|   4 | TISC |      0 | 0xF0000000 | 0 |");
    // The marker sits at the summed translation (120, 60).
    ASSERT_TRUE(view->HasMarker());
    // A triangle around (120, 60): the tip is 6 above it, and the base is 4 below and 5 to either
    // side.
    const float corners[6] = {120, 54, 125, 64, 115, 64};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(view->GetMarker()[i], corners[i]) << i;

    // Direction repeats step through the existing ids; triangle toggles the shown bit.
    items()->DeleteItem(4);
    BmTalkDebugInput in;
    in.repeat = 0x2;
    view->Input(in);
    // Id 4 is gone, so one step forward from 3 lands on 5, and two steps back then pass 3 and
    // reach 2.
    EXPECT_EQ(view->GetSelected(), 5);
    in.repeat = 0x1;
    view->Input(in);
    view->Input(in);
    EXPECT_EQ(view->GetSelected(), 2);
    view->Select(1);
    view->Input(in);
    // Going back from the first id wraps to the last one, 12.
    EXPECT_EQ(view->GetSelected(), 12);
    in = {};
    in.pressed = 0x100;
    view->Input(in);
    EXPECT_TRUE(item(12)->GetFlags() & BmTalkItem::kShown);
    view->Input(in);
    EXPECT_FALSE(item(12)->GetFlags() & BmTalkItem::kShown);
    in.pressed = 0x80;
    view->Input(in);
    EXPECT_EQ(view->GetMode(), BmTalkDebugView::kResourceList);
    in.pressed = 0x10;
    view->Input(in);
    EXPECT_EQ(view->GetMode(), BmTalkDebugView::kItemList);
    in.pressed = 0x20;
    view->Input(in);
    EXPECT_EQ(view->GetMode(), BmTalkDebugView::kItemEdit);

    // The hooks while it works: the draw composes the mode's rows and marks the item.
    BmPadManager pads;
    // The draw hooks do their work under the same gate as before, so channel, switch and open bit
    // are all set first.
    pads.SetActiveSlot(5);
    KdSystemSetDebugSwitch(1);
    view->Open();
    view->SetMode(BmTalkDebugView::kItemList);
    drawn([&] {
        view->DebugUpdateBegin();
        view->DebugDrawBegin();
    });
    EXPECT_EQ(view->GetRowCount(), 10);
    EXPECT_TRUE(view->HasMarker());
    // The switch is global, so it is put back to off.
    KdSystemSetDebugSwitch(0);
}

TEST_F(TalkDebugViewTest, TheItemEditMovesScalesAndPrintsScriptLines) {
    BmTalkItemState& s = item(2)->State();
    s.SetColour(0xF0302010u);
    view->Select(2);
    view->SetMode(BmTalkDebugView::kItemEdit);
    const uint32_t fast = 0x800;
    // Each case goes on from the state the one before left, so their order matters. Scale,
    // priority and alpha move by 0.01, 1 and 4 a step and three times that with the fast button
    // held: 1.01 - 0.03 = 0.98, 1001 - 3 = 998, and 0xF4 + 12 would be 0x100, so it stops at 0xFF.
    const struct {
        uint32_t held, repeat;
        float stickX, stickY;
        float x, y, scale;
        int32_t priority, alpha;
    } cases[] = {
        {0, 0, 64, 0, 0.5f, 0, 1.0f, 1000, 0xF0},              // right: 0.5 x 64 / 64
        {fast, 0, 64, 0, 2.5f, 0, 1.0f, 1000, 0xF0},           // fast: 2 x 64 / 64
        {0, 0, 0, 128, 2.5f, -1.0f, 1.0f, 1000, 0xF0},         // up moves up the screen
        {0, 0, 0.05f, -0.05f, 2.5f, -1.0f, 1.0f, 1000, 0xF0},  // within 0.001: ignored
        {0, 0x1, 0, 0, 2.5f, -1.0f, 1.01f, 1000, 0xF0},
        {fast, 0x2, 0, 0, 2.5f, -1.0f, 0.98f, 1000, 0xF0},
        {0, 0x8, 0, 0, 2.5f, -1.0f, 0.98f, 1001, 0xF0},
        {fast, 0x4, 0, 0, 2.5f, -1.0f, 0.98f, 998, 0xF0},
        {0, 0x100, 0, 0, 2.5f, -1.0f, 0.98f, 998, 0xF4},
        {fast, 0x100, 0, 0, 2.5f, -1.0f, 0.98f, 998, 0xFF},  // clamped at 255
        {fast, 0x80, 0, 0, 2.5f, -1.0f, 0.98f, 998, 0xF3},
    };
    for (const auto& c : cases) {
        BmTalkDebugInput in;
        in.held = c.held;
        in.repeat = c.repeat;
        in.stickX = c.stickX;
        in.stickY = c.stickY;
        view->Input(in);
        EXPECT_FLOAT_EQ(s.translate.x, c.x);
        EXPECT_FLOAT_EQ(s.translate.y, c.y);
        EXPECT_NEAR(s.scale.x, c.scale, 1e-5f);
        EXPECT_NEAR(s.scale.y, c.scale, 1e-5f);
        // The priority proper sits in the upper 16 bits of the word.
        EXPECT_EQ(int32_t(s.priority >> 16), c.priority);
        EXPECT_EQ(s.colour >> 24, uint32_t(c.alpha));
        // Editing alpha must leave the three colour channels as they were.
        EXPECT_EQ(s.colour & 0xFFFFFFu, 0x302010u);
    }
    // 64 fast steps of 12 are far more than the 243 that are left, so an alpha without a lower
    // limit would wrap round.
    for (int i = 0; i < 64; ++i) {
        BmTalkDebugInput in;
        in.held = fast;
        in.repeat = 0x80;
        view->Input(in);
    }
    EXPECT_EQ(s.colour >> 24, 0u);  // clamped at 0

    view->Compose();
    ASSERT_EQ(view->GetRowCount(), 4);
    // The translation is printed without its fraction: x is 2.5 and shows as 2.
    EXPECT_EQ(rowText(0), "translate = (     2,    -1 )");
    EXPECT_EQ(rowText(1), "    scale = (  0.98,  0.98 )");
    EXPECT_EQ(rowText(2), "RGBAcolor = (  16,  32,  48,   0 )");
    EXPECT_EQ(rowText(3), " priority = 998");
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(view->GetRow(r).y, 10 + 12 * r);
    EXPECT_TRUE(view->HasMarker());

    BmTalkDebugInput print;
    print.pressed = 0x20;
    // The same button opens the edit mode from the item list, but here it prints, and only
    // together with the fast button.
    EXPECT_EQ(capture([&] { view->Input(print); }), "");  // needs the fast button
    print.held = fast;
    const std::string log = capture([&] { view->Input(print); });
    // The item argument is left blank in each line for the script writer to fill in, and the
    // numbers are those of the rows above.
    EXPECT_EQ(log,
              "TalkMoveItem( , 2, -1, TALK_ANIME_IMMEDIATE, TALK_ANIME_CHANGE_LINEAR)\n"
              "TalkScaleItem( , 0.980000, 0.980000, TALK_ANIME_IMMEDIATE, "
              "TALK_ANIME_CHANGE_LINEAR)\n"
              "TalkSetItemPriority( , 998)\n");
    BmTalkDebugInput cancel;
    cancel.pressed = 0x10;
    view->Input(cancel);
    // Cancel goes back one level from the edit mode; in the item list the same button closes the
    // view.
    EXPECT_EQ(view->GetMode(), BmTalkDebugView::kItemList);
}

}  // namespace
