/*
 * Drives the battle interface manager through its static calls and a test subclass, and checks
 * which screens open, what messages reach them and what is given back when it dies. Calls that
 * change display flags take effect on the flag word at once, while the screens follow only when
 * frame() runs, so the tests write, step and then read. Messages to recorded screens land in a
 * journal that got(number) reads back as (screen, value) pairs in order of arrival. Tests clear
 * the journal before the action whose messages they count, as earlier opens may have left entries.
 */
#include <gtest/gtest.h>

#include "tarn/framework/BmGameOptions.h"
#include "tarn/if/slg/tests/SlgIfTestSupport.h"

using namespace slgiftest;

namespace {

// A std::set iterates in ascending id order, so this can say which screens are recorded but not
// the order they close in. That order is spelled out as a list in the test.
const std::set<int32_t> kMenuScreens = {4, 5, 50, 23, 24, 27, 22, 31, 32, 33, 34, 8, 30};

using SlgInterfaceManagerTest = SlgIfTest;

TEST_F(SlgInterfaceManagerTest, ClearingTheMenuBitClosesTheMenuScreensInOrder) {
    TestManager* m = makeManager(kMenuScreens);
    SlgInterfaceManager::SetDisplayFlag(0x3 | 0x40, 1);
    frame();
    for (int32_t id : {4, 5, 50, 23, 24, 27, 22, 31, 32, 33, 34, 8, 30})
        EXPECT_EQ(m->OpenScreen(id), 1);
    // Lets everything caused by the opening run out before the journal is cleared, so the order
    // read below comes from the closing alone.
    frame();
    journal().clear();
    // The first argument is the bits to keep, the second the bits to add: 0x43 & 0xFFFFFFFC leaves
    // 0x40, so only the two low bits are dropped.
    SlgInterfaceManager::MaskDisplayFlags(uint32_t(-4), 0);
    EXPECT_EQ(SlgInterfaceManager::GetDisplayFlags(), 0x40u);
    EXPECT_TRUE(got(24).empty());  // nothing before the manager's next phase-2 step
    frame();
    std::vector<int32_t> order;
    for (auto [screen, value] : got(24))
        order.push_back(screen);
    EXPECT_EQ(order, (std::vector<int32_t>{4, 5, 50, 23, 24, 27, 22, 31, 32, 33, 34, 8, 30}));
    // Message 24 goes out in one frame and the screens count as closed after the next, so checking
    // one frame earlier would be too soon.
    frame();
    for (int32_t id : kMenuScreens)
        EXPECT_FALSE(m->IsScreenOpen(id)) << id;
    EXPECT_EQ(m->GetAppliedFlags(), 0x40u);
}

TEST_F(SlgInterfaceManagerTest, ForcedBitsStayAndBitsOutsideTheAllowedMaskCannotBeSet) {
    makeManager();
    // Forcing also sets the bit: the word reads 0x8 although SetDisplayFlag has not been called.
    // From here neither a clear nor a mask of 0 removes it.
    SlgInterfaceManager::SetDisplayForced(0x8, 1);
    EXPECT_EQ(SlgInterfaceManager::GetDisplayFlags(), 0x8u);
    SlgInterfaceManager::SetDisplayFlag(0x8, 0);
    EXPECT_TRUE(SlgInterfaceManager::IsDisplayFlag(0x8));
    SlgInterfaceManager::MaskDisplayFlags(0, 0);
    EXPECT_EQ(SlgInterfaceManager::GetDisplayFlags(), 0x8u);
    // Several bits with one forced: all of them count as forced.
    SlgInterfaceManager::SetDisplayFlag(0x8 | 0x200, 0);
    // 0x200 was not forced, and the call passed 0, yet it ends up set. One forced bit in the
    // argument turns the whole argument on, so a clear that mixes forced and ordinary bits sets
    // the ordinary ones.
    EXPECT_EQ(SlgInterfaceManager::GetDisplayFlags(), 0x208u);

    SlgInterfaceManager::SetDisplayAllowed(0x20, 0);
    SlgInterfaceManager::SetDisplayFlag(0x20, 1);
    EXPECT_FALSE(SlgInterfaceManager::IsDisplayFlag(0x20));
    // Keeping all bits and adding 0x20 is the other way to set it; the allowed mask must hold
    // there too.
    SlgInterfaceManager::MaskDisplayFlags(0xFFFFFFFFu, 0x20);
    EXPECT_FALSE(SlgInterfaceManager::IsDisplayFlag(0x20));
    SlgInterfaceManager::SetDisplayAllowed(0x20, 1);
    // No SetDisplayFlag call comes in between: allowing the bit again is enough to make it read as
    // set.
    EXPECT_TRUE(SlgInterfaceManager::IsDisplayFlag(0x20));
}

// The manager acts on the net change between frames. 0 to 0x8 and back to 0 leaves nothing to
// open, and 0x8 to 0 and back to 0x8 leaves the open screen alone.
TEST_F(SlgInterfaceManagerTest, ABitSetAndClearedInOneFrameOpensNothing) {
    TestManager* m = makeManager();
    SlgInterfaceManager::SetDisplayFlag(0x8, 1);
    SlgInterfaceManager::SetDisplayFlag(0x8, 0);
    frame();
    EXPECT_FALSE(m->IsScreenOpen(16));
    SlgInterfaceManager::SetDisplayFlag(0x8, 1);
    frame();
    EXPECT_TRUE(m->IsScreenOpen(16));
    SlgInterfaceManager::SetDisplayFlag(0x8, 0);
    SlgInterfaceManager::SetDisplayFlag(0x8, 1);
    frame();
    EXPECT_TRUE(m->IsScreenOpen(16));
    SlgInterfaceManager::SetDisplayFlag(0x8, 0);
    frame();
    frame();
    EXPECT_FALSE(m->IsScreenOpen(16));
}

TEST_F(SlgInterfaceManagerTest, ClearingAShowBitOnlyHidesItsScreen) {
    // One show bit with the screen it drives. The screen gets the message with the shown value
    // when the bit is set and with the hidden value when it is cleared.
    struct Case {
        uint32_t bit;
        int32_t screen;
        int32_t message;
        int32_t shown;
        int32_t hidden;
        // Opens screen 26 beforehand. It changes how 15 is hidden: 10001 with 26 open, 10002
        // without.
        bool areaSelectOpen;
    };
    // The local influence (-1 without a player) is not the active phase's: 19 opens hidden.
    const Case cases[] = {
        {0x800, 19, 38, 5, 5, false},
        {0x4000, 37, 41, 6, 5, false},
        {0x400000, 15, 36, 10000, 10002, false},
        {0x400000, 15, 36, 10000, 10001, true},
    };
    BmGetSlgGameInfo()->GetSlice()->activePhase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        journal().clear();
        auto* m = new TestManager(root_);
        m->recorded = {19, 37, 15, 26};
        // Bounded, so that a manager that does not become ready fails the checks below instead of
        // hanging the run.
        for (int i = 0; i < 8 && !m->IsReady(); ++i)
            frame();
        if (c.areaSelectOpen)
            m->OpenScreen(26);
        SlgInterfaceManager::SetDisplayFlag(c.bit, 1);
        frame();
        ASSERT_TRUE(m->IsScreenOpen(c.screen));
        SlgInterfaceManager::SetDisplayFlag(c.bit, 0);
        frame();
        frame();
        EXPECT_TRUE(m->IsScreenOpen(c.screen));
        std::vector<std::pair<int32_t, int32_t>> expected = {{c.screen, c.shown},
                                                             {c.screen, c.hidden}};
        // Compares the full list, so a message repeated in the second frame after the clear would
        // fail too. The screen stays open and gets neither 16 nor 24, the messages that go with
        // closing elsewhere in these tests.
        EXPECT_EQ(got(c.message), expected);
        EXPECT_TRUE(got(16).empty());
        EXPECT_TRUE(got(24).empty());
        m->Kill();
        frame();
        // Clears the open-screen bits between cases, so that the screens of one manager are not
        // taken as open by the next.
        SlgInterfaceManager::SetOpenScreenBits(0xFFFFFFFFu, 0);
    }
}

TEST_F(SlgInterfaceManagerTest, OnlyTheFourthEndReportOfTheBriefingScreensEndsTheBriefing) {
    TestManager* m = makeManager({10, 11, 16});
    for (int32_t id : {45, 46, 10, 11, 16})
        m->OpenScreen(id);
    EXPECT_EQ(m->GetBriefingPhase(), 1);
    frame();
    // Another screen's end is not counted.
    m->CloseScreen(16);
    EXPECT_EQ(m->GetBriefingEndCount(), 0);
    m->CloseScreen(45);
    m->CloseScreen(46);
    m->CloseScreen(10);
    EXPECT_EQ(m->GetBriefingEndCount(), 3);
    EXPECT_EQ(m->GetBriefingPhase(), 1);
    m->CloseScreen(11);
    EXPECT_EQ(m->GetBriefingEndCount(), 4);
    EXPECT_EQ(m->GetBriefingPhase(), 2);
    // The phase turns to 2 inside the last CloseScreen call, but the screens themselves are
    // checked as gone only after a frame.
    frame();
    EXPECT_FALSE(m->IsScreenOpen(45));
    // The briefing's result word: 5 leaves (2), 6 goes on (1), others 0.
    m->SetLastValue(5);
    EXPECT_EQ(SlgInterfaceManager::GetBriefingResult(), 2);
    m->SetLastValue(6);
    EXPECT_EQ(SlgInterfaceManager::GetBriefingResult(), 1);
    m->SetLastValue(3);
    EXPECT_EQ(SlgInterfaceManager::GetBriefingResult(), 0);
}

// The number of ends needed follows the screens that were opened: with 46 left out, the third end
// moves the phase to 2, where the test above needs four.
TEST_F(SlgInterfaceManagerTest, WithoutThePlacementTheLastBriefingScreenToEndEndsTheBriefing) {
    TestManager* m = makeManager({10, 11});
    for (int32_t id : {45, 10, 11})
        m->OpenScreen(id);
    frame();
    m->CloseScreen(45);
    m->CloseScreen(10);
    EXPECT_EQ(m->GetBriefingPhase(), 1);
    m->CloseScreen(11);
    EXPECT_EQ(m->GetBriefingEndCount(), 3);
    EXPECT_EQ(m->GetBriefingPhase(), 2);
}

TEST_F(SlgInterfaceManagerTest, TheBriefingOpensOnceItsEventBackgroundIsReady) {
    TestManager* m = makeManager({10, 11, 45, 46});
    // BOOT has started the background; the briefing's run does not ask for it again.
    SlgInterfaceManager::StartEventBackground();
    int waited = 0;
    for (int i = 0; i < 200 && !m->IsScreenOpen(45); ++i) {
        // Read before RunBriefing, because that call opens 45 as soon as the background is ready.
        // Read afterwards, it might not match the state the call acted on.
        const int ready = SlgInterfaceManager::IsEventBackgroundReady();
        EXPECT_EQ(SlgInterfaceManager::RunBriefing(), 0);
        EXPECT_EQ(m->IsScreenOpen(45), ready == 1) << i;
        waited += ready ? 0 : 1;
        frame();
    }
    EXPECT_TRUE(m->IsScreenOpen(45));
    // Shows that the loop met at least one frame with the background not ready, so the check that
    // 45 stays closed until then was really exercised.
    EXPECT_GT(waited, 0);
    EXPECT_EQ(got(158).size(), 1u);
}

TEST_F(SlgInterfaceManagerTest, ABriefingRunWithoutBootsStartStartsTheEventBackground) {
    TestManager* m = makeManager({10, 11, 45, 46});
    // The first run does the start itself: it opens 10 and 11 and sends 158. The later runs in the
    // loop only wait, which is why the count of 158 is still 1 at the end.
    EXPECT_EQ(SlgInterfaceManager::RunBriefing(), 0);
    EXPECT_TRUE(m->IsScreenOpen(10));
    EXPECT_TRUE(m->IsScreenOpen(11));
    ASSERT_EQ(got(158).size(), 1u);
    for (int i = 0; i < 200 && !m->IsScreenOpen(45); ++i) {
        SlgInterfaceManager::RunBriefing();
        frame();
    }
    EXPECT_TRUE(m->IsScreenOpen(45));
    EXPECT_EQ(got(158).size(), 1u);
}

TEST_F(SlgInterfaceManagerTest, AccessorsWithoutAManagerAnswerTheirDefaults) {
    EXPECT_EQ(SlgInterfaceManager::GetInstance(), nullptr);
    // The default equals the "goes on" answer, so a caller without a manager continues and does
    // not leave.
    EXPECT_EQ(SlgInterfaceManager::GetBriefingResult(), 1);
    EXPECT_EQ(SlgInterfaceManager::GetCurrentArea(), -1);
    EXPECT_EQ(SlgInterfaceManager::GetDisplayFlags(), 0u);
    EXPECT_EQ(SlgInterfaceManager::IsDisplayFlag(0xFFFFFFFFu), 0);
    EXPECT_EQ(SlgInterfaceManager::QueryGaugeBusy(), 0);
    EXPECT_EQ(SlgInterfaceManager::OpenResultScreen(), 0);
    SlgInterfaceManager::SetDisplayFlag(0x8, 1);  // nothing to set
    // With a manager but no area selection: the battle's current area.
    BmGetSlgGameInfo()->currentBattleArea = 3;
    makeManager();
    EXPECT_EQ(SlgInterfaceManager::GetCurrentArea(), 3);
}

TEST_F(SlgInterfaceManagerTest, TheFactoryMakesEachBattleScreenOnceByItsId) {
    TestManager* m = makeManager();
    // 38 ids are walked and eight skipped (21, 23, 24, 44, 48, 49, 51, 52), so 30 screens are
    // opened.
    for (int32_t id = 15; id <= 52; ++id) {
        if (id == 23 || id == 24)
            continue;  // 22 is open
        if (id == 48 || id == 49 || id >= 51)
            continue;  // the menus' screens take the input (SlgIfMenuScreensTest)
        if (id == 44 || id == 21)
            continue;  // the game-over screen and the order panel hand their roots over after
                       // loading their pictures (the panel once message 96 names it)
        EXPECT_EQ(m->OpenScreen(id), 1) << id;
        EXPECT_TRUE(m->IsScreenOpen(id)) << id;
    }
    // The baseline for the refused opens below. Their answer is 1 just like a real open, so only
    // the child count tells the two apart.
    const int32_t children = m->GetRoot()->GetChildren().GetCount();
    // A second open, a unit list beside another and id 53 make nothing, and are answered 1.
    for (int32_t id : {20, 36, 45, 23, 24, 53}) {
        EXPECT_EQ(m->OpenScreen(id), 1) << id;
        EXPECT_EQ(m->GetRoot()->GetChildren().GetCount(), children) << id;
    }
    EXPECT_FALSE(m->IsScreenOpen(53));
    EXPECT_EQ(m->GetBriefingPhase(), 1);
    EXPECT_EQ(SlgInterfaceManager::GetOpenScreenWord(), 0x06u);
    EXPECT_TRUE(SlgInterfaceManager::IsScreen22To24Open());
    // The area selection (26) and the member panel (35) hand their roots over from their own
    // set-up steps; active one frame later.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(m->GetRoot()->HasFlag(kIfActive));
    EXPECT_EQ(m->GetRef(), 0);
}

TEST_F(SlgInterfaceManagerTest, NewScreensStandInTheirDrawOrder) {
    TestManager* m = makeManager();
    // Lists screen ids from the head of the root's child list. Children that are not parts are
    // passed over, as are released ones, which can still be linked.
    auto order = [&] {
        std::vector<int32_t> ids;
        for (const IfNodeList::Cell* c = m->GetRoot()->GetChildren().GetHead(); c; c = c->next)
            if (IfParts* p = c->item->AsParts(); p && !p->HasFlag(kIfReleased))
                ids.push_back(p->GetUserValue());
        return ids;
    };
    // The place depends on the id and on what is already open, not on the order of opening: 36,
    // 25, 15, 17, 26 end up as 26, 17, 15, 25, 36. No frame is run, so each screen must be put in
    // place by OpenScreen itself.
    m->OpenScreen(36);
    m->OpenScreen(25);
    m->OpenScreen(15);  // before the command point gauge
    m->OpenScreen(17);  // before the influence gauge
    m->OpenScreen(26);  // first without the action screen
    EXPECT_EQ(order(), (std::vector<int32_t>{26, 17, 15, 25, 36}));
    m->OpenScreen(37);  // first
    m->OpenScreen(41);  // just after the action screen
    EXPECT_EQ(order(), (std::vector<int32_t>{37, 41, 26, 17, 15, 25, 36}));
    m->OpenScreen(19);  // before the button guide
    m->OpenScreen(10);  // the common background first
    EXPECT_EQ(order(), (std::vector<int32_t>{10, 37, 41, 26, 17, 15, 25, 19, 36}));
}

TEST_F(SlgInterfaceManagerTest, MessagesGoToTheirFixedScreens) {
    TestManager* m = makeManager({15, 16, 18, 19, 20, 25, 26, 29, 37, 40, 41, 45, 46, 50, 21});
    for (int32_t id : {15, 16, 18, 19, 20, 25, 26, 29, 37, 40, 41, 45, 46, 50, 21})
        m->OpenScreen(id);
    struct Case {
        int32_t message;
        std::vector<int32_t> screens;
    };
    // The screens are listed in order of delivery and compared as a vector, so for message 63 the
    // sequence 18, 19, 29, 26 matters and not just the set.
    const Case cases[] = {
        {31, {25}},          {62, {25}},  {32, {15}},  {39, {15}},
        {38, {19}},          {43, {37}},  {44, {40}},  {48, {40}},
        {49, {16, 41}},      {55, {41}},  {61, {41}},  {63, {18, 19, 29, 26}},
        {64, {29}},          {77, {26}},  {82, {26}},  {94, {26}},
        {83, {18, 29}},      {92, {20}},  {96, {21}},  {107, {45}},
        {110, {45}},         {108, {46}}, {113, {46}}, {118, {50, 40}},
        {119, {26, 50, 40}}, {125, {40}},
    };
    for (const Case& c : cases) {
        journal().clear();
        IfMessage msg(c.message);
        msg.value2.i = 40;
        msg.words[0].i = -1;
        m->OnMessage(nullptr, &msg);
        std::vector<int32_t> screens;
        for (auto [screen, value] : got(c.message))
            screens.push_back(screen);
        EXPECT_EQ(screens, c.screens) << c.message;
    }
    // 29 comes back as 93 with the unit id.
    journal().clear();
    IfMessage kill(29);
    kill.words[0].i = 7;
    m->OnMessage(nullptr, &kill);
    EXPECT_EQ(got(93).size(), 1u);
    // A screen that is not open answers 0.
    IfMessage toNone(96);
    m->CloseScreen(21);
    // Lets the closing of 21 finish, so that 96, which reached it in the table above, now finds no
    // receiver.
    frame();
    EXPECT_EQ(m->OnMessage(nullptr, &toNone), 0);
}

TEST_F(SlgInterfaceManagerTest, MementosAreKeptPerScreenIdAndDeletedWithTheManager) {
    // Counts its own deletion through a pointer to a local of the test, which is why the manager
    // must be gone before the test returns.
    struct Memo : IfProductMemo {
        explicit Memo(int* deleted) : deleted_(deleted) {}
        ~Memo() override { ++*deleted_; }
        int* deleted_;
    };
    int deleted = 0;
    TestManager* m = makeManager();
    auto* a = new Memo(&deleted);
    m->SetProductMemo(26, a);
    EXPECT_EQ(m->GetProductMemo(26), a);
    // The manager owns a memo from the moment it is handed over, even when it has no slot for the
    // id: this one is deleted within the call, so the caller must not use it afterwards.
    m->SetProductMemo(54, new Memo(&deleted));  // no slot: not kept
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(m->GetProductMemo(54), nullptr);
    EXPECT_EQ(m->GetProductMemo(-1), nullptr);
    m->Kill();
    frame();
    // One for the refused memo and one for the memo of 26, deleted along with the manager.
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(SlgInterfaceManager::GetInstance(), nullptr);
}

TEST_F(SlgInterfaceManagerTest, TheManagerReleasesOnlyTheResourcesItTook) {
    // Another owner holds a big area map and the text model.
    server_->LoadAreaMap(1, 0, 0);
    server_->LoadResources(0, -1);
    const int16_t area = server_->GetResourceRefs(50);
    const int16_t text = server_->GetResourceRefs(0);
    TestManager* m = makeManager();
    // The manager adds one reference of its own. If the text model could not be loaded the count
    // is 0, and no added reference is expected.
    EXPECT_EQ(server_->GetResourceRefs(0), text + (text > 0 ? 1 : 0));
    m->Kill();
    frame();
    EXPECT_EQ(server_->GetResourceRefs(50), area);
    EXPECT_EQ(server_->GetResourceRefs(0), text);
    EXPECT_EQ(IfManager::IsSlgActive(), 0);
}

TEST_F(SlgInterfaceManagerTest, TheBattleLogShowsInTheHelpWindowByWindowMode) {
    TestManager* m = makeManager({6});
    // The line's format is looked up by record type: 703010001 + 7 for type 7. The record's other
    // fields keep their defaults, which leave the second %s empty.
    texts()[703010001u + 7] = "%s: %s";
    SlgIfBattleLogRecord r;
    r.type = 7;
    IfMessage log(30);
    SlgIfWriteBattleLog(&log, r);
    m->OnMessage(nullptr, &log);
    EXPECT_STREQ(m->GetLogLine(), "Ｇ組小隊: ");
    ASSERT_TRUE(m->IsScreenOpen(6));
    EXPECT_EQ(got(115).size(), 1u);
    // The bit is set for one frame before it is cleared, since the manager reacts to changes it
    // sees at a frame. After the clear the window mode is -1, and the same log message no longer
    // sends 115.
    SlgInterfaceManager::SetDisplayFlag(0x4000000, 1);
    frame();
    SlgInterfaceManager::SetDisplayFlag(0x4000000, 0);
    frame();
    EXPECT_EQ(m->GetWindowMode(), -1);
    journal().clear();
    m->OnMessage(nullptr, &log);
    EXPECT_TRUE(got(115).empty());
    m->SetWindowMode(0);  // ignored while off
    EXPECT_EQ(m->GetWindowMode(), -1);
}

TEST_F(SlgInterfaceManagerTest, TheEventBackgroundOpensItsScreensAndThePlacementFollows) {
    EXPECT_EQ(SlgInterfaceManager::IsEventBackgroundReady(), 0);  // no manager
    TestManager* m = makeManager({10, 11, 45, 46});
    const int16_t faces = server_->GetResourceRefs(151);
    SlgInterfaceManager::StartEventBackground();
    EXPECT_TRUE(m->IsScreenOpen(10));
    EXPECT_TRUE(m->IsScreenOpen(11));
    ASSERT_EQ(got(158).size(), 1u);
    EXPECT_EQ(got(158)[0].first, 10);
    // Expects one added reference if resource 151 is loaded. If it is not, the count is 0 and the
    // sum adds nothing.
    EXPECT_EQ(server_->GetResourceRefs(151), faces + (server_->GetResourceRefs(151) ? 1 : 0));
    for (int i = 0; i < 200 && !SlgInterfaceManager::IsEventBackgroundReady(); ++i)
        frame();
    EXPECT_EQ(SlgInterfaceManager::IsEventBackgroundReady(), 1);
    // The background stands first in the draw order.
    EXPECT_EQ(m->GetRoot()->GetChildren().GetAt(0), m->FindChildById(10));
    SlgInterfaceManager::StartBriefing();
    EXPECT_TRUE(m->IsScreenOpen(45));
    SlgInterfaceManager::StartPlacement();
    EXPECT_TRUE(m->IsScreenOpen(46));
    ASSERT_EQ(got(107).size(), 1u);
    EXPECT_EQ(got(107)[0].first, 45);
    EXPECT_EQ(m->GetLastValue(), 2);
    // Message 111 closes the briefing's screens in order.
    journal().clear();
    IfMessage done(111);
    EXPECT_EQ(m->OnMessage(nullptr, &done), 1);
    std::vector<int32_t> closed;
    for (auto [screen, value] : got(16))
        closed.push_back(screen);
    // The order differs from the opening order, which was 10 and 11 first, then 45, then 46.
    EXPECT_EQ(closed, (std::vector<int32_t>{46, 45, 10, 11}));
    m->Kill();
    frame();
    // The reference taken for the event background is given back once the manager is gone.
    EXPECT_EQ(server_->GetResourceRefs(151), faces);
}

TEST_F(SlgInterfaceManagerTest, DisplayBitsOpenAndCloseTheirScreens) {
    struct Case {
        uint32_t bit;
        std::vector<int32_t> screens;
    };
    const Case cases[] = {
        {0x8, {16}},      {0x10, {17}},           {0x80, {20}},   {0x100, {25}},
        {0x200, {22}},    {0x1000, {26, 35, 36}}, {0x2000, {18}}, {0x100000, {39}},
        {0x800000, {41}}, {0x1000000, {29}},      {0x4, {}},  // the radar only while option word 4
                                                              // is set
    };
    TestManager* m = makeManager();
    // The option words are shared by the whole process, so the test sets word 4 itself and
    // restores the defaults at its end. While it is 0, bit 0x4 must open nothing.
    BmGameOptionsGet()->words[4] = 0;
    for (const Case& c : cases) {
        SlgInterfaceManager::SetDisplayFlag(c.bit, 1);
        frame();
        for (int32_t id : c.screens)
            EXPECT_TRUE(m->IsScreenOpen(id)) << c.bit << " " << id;
        // Checked for each bit, but it matters most for 0x4: its screen list is empty, so the
        // loops around this line check nothing for it.
        EXPECT_FALSE(m->IsScreenOpen(38)) << c.bit;
        SlgInterfaceManager::SetDisplayFlag(c.bit, 0);
        frame();
        frame();
        for (int32_t id : c.screens)
            EXPECT_FALSE(m->IsScreenOpen(id)) << c.bit << " " << id;
    }
    EXPECT_EQ(m->GetWindowMode(), 1);  // 0x1000 cleared asks for mode 1
    BmGameOptionsGet()->words[4] = 1;
    // The last case cleared 0x4 again, so this is a fresh change, and with the option word now 1
    // it opens 38.
    SlgInterfaceManager::SetDisplayFlag(0x4, 1);
    frame();
    EXPECT_TRUE(m->IsScreenOpen(38));
    *BmGameOptionsGet() = BmGameOptionsDefaults();
}

}  // namespace
