/*
 * Drives the battle result screen (43) frame by frame through a test manager and checks the order
 * in which its numbers count up, their colours and caps, what a confirm press does, and the
 * handover to screen 52. bindResult puts the mission records and a reward sheet in place, and
 * tests that want a filled sheet call it before open(). The screens run on simulated frames, so
 * each wait is a loop with a frame limit, followed by a check that the awaited state was reached.
 * The last test opens no screen and asks the part factory directly for a part of each layout type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/gameinfo/BmBattleResult.h"
#include "tarn/if/IfPartsListRow.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/slg/IfPartsLabel.h"
#include "tarn/if/slg/SlgIfBattleResult.h"
#include "tarn/if/slg/SlgIfResultPartFactory.h"
#include "tarn/if/slg/tests/SlgIfResultFiles.h"
#include "tarn/if/slg/tests/SlgIfTestSupport.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/unit/SlgUnitHooks.h"
#include "tools/tarnfixtures/MenuSpriteBuilder.h"

using namespace slgiftest;

namespace {

namespace fs = std::filesystem;

// Set as the current mission and also written at byte 4 of the BmQzResultInfo record, so the two
// have to stay equal.
constexpr int16_t kMission = 7;
// The count-up order of the score sheet's number parts.
const int16_t kOrder[22] = {9,  10, 25, 11, 12, 26, 13, 14, 27, 15, 16,
                            28, 17, 18, 29, 19, 20, 30, 21, 22, 23, 24};

class SlgIfBattleResultTest : public SlgIfTest {
  protected:
    void SetUp() override {
        SlgIfTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so this one has to
        // look for the failure itself before it goes on.
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        // Fixes the step at 1.0, so the frame limits of the loops below are counted against one
        // known step.
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        slgiftest::writeResultFiles(root_);
    }
    void TearDown() override {
        // The file server is destroyed last, so it still exists while the base class tears down.
        SlgIfTest::TearDown();
        YqFsDestroyServer();
    }
    // The mission's result records (the common record's loss cap `cap`) and a computed sheet.
    BmBattleReward* bindResult(int32_t cap) {
        gi_->slg.SetMissionId(kMission);
        load(
            {R("BmQzResultCommonInfo", 89).i32(44, cap), R("BmQzResultInfo", 80).i16(4, kMission)});
        BmBattleReward* r = BmGetBattleReward();
        EXPECT_NE(r, nullptr);
        // With 0 here the screen opens an empty page without parts, which
        // AResultWithoutItsSheetShowsAnEmptyPageThatConfirmLeaves relies on.
        r->computed = 1;
        // Gives each cell its own value: the first group runs from 10 to 17, the second from 20 to
        // 27. Cell groups[g][i] is shown by part 9 + 2 * i + g, so part 9 shows 10, part 10 shows
        // 20 and part 24 shows 27. A mixed-up row or column therefore shows as a wrong value.
        for (int g = 0; g < 2; ++g)
            for (int i = 0; i < 8; ++i)
                r->groups[g][i] = 10 * (g + 1) + i;
        return r;
    }
    // Opens the result screen and runs it until its sheet has opened and takes input (or it
    // has gone).
    SlgIfBattleResult* open(TestManager* m) {
        SlgInterfaceManager::OpenResultScreen();
        for (int i = 0; i < 100; ++i) {
            // Looked up again each frame, because the screen may have been removed during the last
            // one and an old pointer would dangle.
            auto* s = dynamic_cast<SlgIfBattleResult*>(m->FindScreen(43));
            if (!s || s->HasLeft() ||
                (s->GetPage() == 0 && s->GetRoot() && s->GetRoot()->HasFlag(kIfActive)))
                return s;
            frame();
        }
        // Reached when 100 frames were not enough. The screen may then be unfinished or null, so
        // callers check the pointer and the page.
        return dynamic_cast<SlgIfBattleResult*>(m->FindScreen(43));
    }
    // A missing part counts as not open, so EXPECT_FALSE(isOpen(...)) also holds while the part
    // does not exist yet.
    static bool isOpen(IfParts* p) { return p && !p->HasFlag(kIfClosed); }
    // Gives null both for an id without a part and for a part of another type, so one null check
    // covers both.
    static IfPartsCountNumber* number(SlgIfBattleResult* s, int id) {
        return dynamic_cast<IfPartsCountNumber*>(s->GetPart(id));
    }
    void runUntilClosed(TestManager* m) {
        for (int i = 0; i < 100 && m->IsScreenOpen(43); ++i)
            frame();
        // Two frames past the close give the manager time to act on it before the caller looks at
        // what follows.
        frame();
        frame();
    }
    // The screen closes, the announcement (52) follows, and the result-screen bit stays set
    // until that has gone too (here at once: it has no files and ends).
    void runUntilAnnouncementGone(TestManager* m) {
        runUntilClosed(m);
        EXPECT_FALSE(m->IsScreenOpen(43));
        for (int i = 0; i < 200 && SlgInterfaceManager::IsResultScreenOpen(); ++i)
            frame();
        EXPECT_EQ(SlgInterfaceManager::IsResultScreenOpen(), 0);
        EXPECT_FALSE(m->IsScreenOpen(52));
    }
    // A confirm press that leaves: the screen goes and the manager is deleted.
    void confirmLeaves(SlgIfBattleResult* s, TestManager* m) {
        EXPECT_EQ(s->HandleInput(0x20), 1);
        // Leaving is marked within the input call itself, before a frame has run. The screen stays
        // open until its closing frames have passed, and `s` is not touched after that.
        EXPECT_EQ(s->HasLeft(), 1);
        runUntilAnnouncementGone(m);
        // The caller must not use `m` after this. The frame that follows runs before the tests
        // read the resource counts again.
        delete m;
        frame();
    }
    fs::path root_;
};

TEST_F(SlgIfBattleResultTest, NumbersCountUpInOrderThenConfirmLeaves) {
    bindResult(5);
    TestManager* m = makeManager();
    SlgIfBattleResult* s = open(m);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetPage(), 0);
    EXPECT_NE(SlgInterfaceManager::GetOpenScreenWord() & SlgInterfaceManager::kOpenResult, 0u);
    // The open sheet holds one reference on each of the seven slots 65 to 71 and none on 72. The
    // same slots are checked for 0 at the end, which shows that leaving gives them back.
    for (int slot = 65; slot <= 71; ++slot)
        EXPECT_EQ(server_->GetResourceRefs(slot), 1) << slot;
    EXPECT_EQ(server_->GetResourceRefs(72), 0);
    // Each number starts only once the one before it is whole.
    std::vector<int16_t> finished;
    // Each pass adds the numbers that have newly finished. It scans in kOrder, so two numbers
    // finishing within one frame would still be listed in order; the IsRunning check below is what
    // catches numbers that count side by side.
    for (int i = 0; i < 2000 && finished.size() < 22; ++i) {
        for (int16_t id : kOrder) {
            IfPartsCountNumber* n = number(s, id);
            ASSERT_NE(n, nullptr) << id;
            if (n->GetCounter().IsFinished() &&
                std::find(finished.begin(), finished.end(), id) == finished.end())
                finished.push_back(id);
        }
        if (finished.size() < 22) {
            // The number at this index is the one allowed to run, and those behind it must stand
            // still. With 9 and 10 finished, `next` is part 25 and the loop checks from index 3,
            // part 11, onwards.
            const int16_t next = kOrder[finished.size()];
            for (size_t k = finished.size() + 1; k < 22; ++k)
                EXPECT_FALSE(number(s, kOrder[k])->GetCounter().IsRunning()) << next;
            // Part 8 has to stay closed as long as a number is missing.
            EXPECT_FALSE(isOpen(s->GetPart(8)));
        }
        frame();
    }
    // Also fails when the loop ran out of its 2000 frames, since the list is then too short.
    EXPECT_EQ(finished, std::vector<int16_t>(std::begin(kOrder), std::end(kOrder)));
    EXPECT_EQ(s->GetRowCounter(), 22);
    // After a natural count-up part 8 is given one more frame to open. After a confirm press it
    // must be open without one, as the next test checks.
    frame();
    EXPECT_TRUE(isOpen(s->GetPart(8)));
    confirmLeaves(s, m);
    for (int slot = 65; slot <= 71; ++slot)
        EXPECT_EQ(server_->GetResourceRefs(slot), 0) << slot;
}

TEST_F(SlgIfBattleResultTest, ConfirmDuringTheCountUpShowsEveryNumberASecondLeaves) {
    bindResult(5);
    TestManager* m = makeManager();
    SlgIfBattleResult* s = open(m);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 6; ++i)
        frame();
    // Guards the test's premise: with the count already at 22, the confirm press below would leave
    // the screen instead of completing the numbers.
    ASSERT_LT(s->GetRowCounter(), 22);
    EXPECT_EQ(s->HandleInput(0x10), 0);  // cancel does nothing
    EXPECT_EQ(s->HandleInput(0x20), 1);
    // The first confirm is consumed (it returns 1) but only moves the counter to its end; HasLeft
    // stays 0 until the second.
    EXPECT_EQ(s->GetRowCounter(), 22);
    for (int16_t id : kOrder) {
        IfPartsCountNumber* n = number(s, id);
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(n->GetCounter().IsFinished()) << id;
        // The columns hold two digits (the totals show all six), the counts are 0.
        const int glyphs = id == 23 || id == 24 ? 6 : id >= 25 ? 1 : 2;
        EXPECT_EQ(n->GetVisibleGlyphs(), glyphs) << id;
    }
    EXPECT_TRUE(isOpen(s->GetPart(8)));
    EXPECT_EQ(s->HasLeft(), 0);
    frame();
    confirmLeaves(s, m);
}

TEST_F(SlgIfBattleResultTest, TheSheetShowsSignedColumnsInTheirColoursAndCapsCounts) {
    struct Case {
        int32_t a6, b6;
        uint8_t turns, counter0, losses;
        int32_t cap;
        // part 21, part 22 colours; part 25, 26, 30 values; part 30 colour
        uint32_t colourA, colourB;
        int32_t shown25, shown26, shown30;
        uint32_t colour30;
    };
    // A negative column value takes 0xff142ba6, zero and above 0xff744b2a. Parts 25 and 26 stop at
    // 99, so 200 turns show 99. Part 30 shows the smallest of the losses, the record's cap and 99:
    // 9 losses with cap 4 show 4, and 250 with cap 200 show 99. Its colour is 0xff142ba6 as soon
    // as it is not 0.
    const Case cases[] = {
        {-1200, 300, 12, 150, 3, 5, 0xff142ba6u, 0xff744b2au, 12, 99, 3, 0xff142ba6u},
        {40, -7, 200, 99, 9, 4, 0xff744b2au, 0xff142ba6u, 99, 99, 4, 0xff142ba6u},
        {0, 0, 0, 0, 0, 200, 0xff744b2au, 0xff744b2au, 0, 0, 0, 0xff744b2au},
        {5, 5, 1, 1, 250, 200, 0xff744b2au, 0xff744b2au, 1, 1, 99, 0xff142ba6u},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a6 " << c.a6 << " losses " << int(c.losses));
        // Later rounds first unload the previous round's records, so that bindResult can load the
        // mission's records with another cap. The loop walks a copy of scenes_, so it does not
        // depend on what unload does to that list.
        if (!first)
            for (KdScene* sc : std::vector<KdScene*>(scenes_))
                unload(sc);
        first = false;
        BmBattleReward* r = bindResult(c.cap);
        // Row 6 of the two groups is what parts 21 and 22 show. It is overwritten after
        // bindResult, which fills the whole sheet, and before the screen opens.
        r->groups[0][6] = c.a6;
        r->groups[1][6] = c.b6;
        r->turnNumber = c.turns;
        r->counters[0] = c.counter0;
        r->losses = c.losses;
        ErrorDialogClear();  // rebinding the mission's records is reported
        TestManager* m = makeManager();
        SlgIfBattleResult* s = open(m);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(number(s, 21), nullptr);
        EXPECT_EQ(number(s, 21)->GetValue(), c.a6);
        EXPECT_EQ(number(s, 22)->GetValue(), c.b6);
        EXPECT_EQ(s->GetPart(21)->GetColour(), c.colourA);
        EXPECT_EQ(s->GetPart(22)->GetColour(), c.colourB);
        EXPECT_EQ(number(s, 25)->GetValue(), c.shown25);
        EXPECT_EQ(number(s, 26)->GetValue(), c.shown26);
        EXPECT_EQ(number(s, 30)->GetValue(), c.shown30);
        EXPECT_EQ(s->GetPart(30)->GetColour(), c.colour30);
        // The column values, the totals in brown with the large digits.
        EXPECT_EQ(number(s, 9)->GetValue(), 10);
        EXPECT_EQ(number(s, 10)->GetValue(), 20);
        EXPECT_EQ(number(s, 24)->GetValue(), 27);
        EXPECT_EQ(s->GetPart(9)->GetColour(), 0xff3a4246u);
        EXPECT_EQ(s->GetPart(23)->GetColour(), 0xff744b2au);
        EXPECT_EQ(s->GetPart(23)->GetWidth(), 14.0f);
        EXPECT_EQ(s->GetPart(9)->GetWidth(), 8.0f);
        // Confirm shows the whole value: the sign is one more glyph.
        s->HandleInput(0x20);
        const auto glyphs = [](int32_t v) {
            // Starts with the last digit, plus the sign if there is one, and adds one for each
            // further digit. For -1200 that is 2, then three divisions by ten (1200, 120, 12),
            // giving 5; for 0 it is 1.
            int n = v < 0 ? 2 : 1;
            for (int32_t a = v < 0 ? -v : v; a >= 10; a /= 10)
                ++n;
            return n;
        };
        EXPECT_EQ(number(s, 21)->GetVisibleGlyphs(), glyphs(c.a6));
        EXPECT_EQ(number(s, 22)->GetVisibleGlyphs(), glyphs(c.b6));
        EXPECT_EQ(number(s, 23)->GetVisibleGlyphs(), 6);  // zero-padded
        // No number was out of its range.
        EXPECT_EQ(ErrorDialogReportCount(), 0) << ErrorDialogLastText();
        delete m;
        frame();
        frame();
    }
}

TEST_F(SlgIfBattleResultTest, WithoutAResultTheScreenLeavesAtOnce) {
    TestManager* m = makeManager();
    SlgInterfaceManager::OpenResultScreen();
    auto* s = dynamic_cast<SlgIfBattleResult*>(m->FindScreen(43));
    ASSERT_NE(s, nullptr);
    // The open bit is set by the call itself, before the screen has had a frame to find out that
    // there is no result.
    EXPECT_EQ(SlgInterfaceManager::IsResultScreenOpen(), 1);
    frame();
    EXPECT_EQ(s->HasLeft(), 1);
    runUntilAnnouncementGone(m);
    EXPECT_EQ(server_->GetResourceRefs(65), 0);
    delete m;
    frame();
}

TEST_F(SlgIfBattleResultTest, TheBattleOpensTheScreenAndWaitsUntilItHasGone) {
    bindResult(5);
    // Clears the hooks first, so that a non-null openScreen below shows that the link object
    // installed it.
    SlgSetInterfaceHooks(nullptr);
    const ScopedSlgIfLink link;
    TestManager* m = makeManager();
    const SlgInterfaceHooks& ui = SlgGetInterfaceHooks();
    ASSERT_NE(ui.openScreen, nullptr);
    EXPECT_EQ(ui.isScreenBusy(43), 0);
    ui.openScreen(43);
    EXPECT_EQ(ui.isScreenBusy(43), 1);
    auto* s = dynamic_cast<SlgIfBattleResult*>(m->FindScreen(43));
    ASSERT_NE(s, nullptr);
    // Waits for the whole count-up, because the single confirm below would otherwise complete the
    // numbers and leave the screen open.
    for (int i = 0; i < 400 && s->GetRowCounter() < 22; ++i)
        frame();
    frame();
    EXPECT_EQ(ui.isScreenBusy(43), 1);
    // The battle waits while the screen and then the announcement are up.
    s->HandleInput(0x20);
    bool announced = false;
    // Asking for 43 must report busy while either screen is up, the change from 43 to 52 included.
    // A frame with neither open would end the loop before 52 was seen and fail the check on
    // `announced`.
    for (int i = 0; i < 300 && (m->IsScreenOpen(43) || m->IsScreenOpen(52)); ++i) {
        EXPECT_EQ(ui.isScreenBusy(43), 1);
        announced = announced || m->IsScreenOpen(52);
        frame();
    }
    EXPECT_TRUE(announced);
    frame();
    EXPECT_EQ(ui.isScreenBusy(43), 0);
    delete m;
    frame();
    // These hooks are set through free functions and are not part of the fixture, so they are put
    // back to null for the tests that follow in the same process.
    SlgSetBootInterfaceHooks(nullptr);
    SlgSetAimDisplayHooks(nullptr);
    SlgSetEffectNoticeReceiver(nullptr);
    IfSetNetworkMatchQuery(nullptr);
    SlgSetBattleEventHook(nullptr);
    SlgSetInterfaceHooks(nullptr);
}

TEST_F(SlgIfBattleResultTest, AResultWithoutItsSheetShowsAnEmptyPageThatConfirmLeaves) {
    // Differs from having no result at all: there the screen leaves by itself, here it stays open
    // without parts until confirm. As no number is counting, the first press already leaves.
    bindResult(5)->computed = 0;
    TestManager* m = makeManager();
    SlgInterfaceManager::OpenResultScreen();
    auto* s = dynamic_cast<SlgIfBattleResult*>(m->FindScreen(43));
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 40 && s->GetPage() != 0; ++i)
        frame();
    ASSERT_EQ(s->GetPage(), 0);
    EXPECT_EQ(s->GetPart(0), nullptr);
    EXPECT_EQ(s->GetPart(9), nullptr);
    frame();
    confirmLeaves(s, m);
}

TEST_F(SlgIfBattleResultTest, TheFactoryMakesThePartsOfEachLayoutType) {
    TestManager* m = makeManager();
    SlgIfResultPartFactory& f = SlgIfResultPartFactory::Instance();
    EXPECT_EQ(&f, &SlgIfResultPartFactory::Instance());
    // The result layout's sprite set and texture, from their server slots.
    server_->LoadResources(65, 67);
    BmIfSpriteSet set;
    // Loading takes some frames, so the sprite is made only once the server reports the resources
    // ready.
    for (int i = 0; i < 20 && !set.GetSprite(); ++i) {
        frame();
        if (server_->AreResourcesReady(65, 67))
            set.MakeSpriteFromSlot(65);
    }
    ASSERT_NE(set.GetSprite(), nullptr);
    // A texture alone makes a text part, which never reads the texture: a stand-in object.
    static SvObject standIn{SvObject::Unmanaged{}};
    SvObject* texture = &standIn;
    struct Case {
        int slot;
        bool sprite, texture;
        int32_t kind;
        const char* what;
    };
    // Layout type 1 gives two kinds of part: a label normally, but a text when the description has
    // a texture and no sprite. The "plain" part is checked by its kind number alone.
    const Case cases[] = {
        {1, false, false, 3, "label"},  {1, true, false, 3, "label"}, {1, false, true, 5, "text"},
        {2, false, true, 4, "count"},   {3, false, false, 5, "text"}, {4, false, false, 6, "group"},
        {6, false, false, 13, "plain"},
    };
    int16_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " " << c.what);
        const IfPartsDesc d{id++, m, c.sprite ? set.GetSprite() : nullptr,
                            c.texture ? texture : nullptr, c.sprite ? 100 : 0};
        IfParts* p = f.Create(c.slot, d);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetKind(), c.kind);
        const std::string what = c.what;
        if (what == "label") {
            EXPECT_NE(dynamic_cast<IfPartsLabel*>(p), nullptr);
        } else if (what == "text") {
            EXPECT_NE(dynamic_cast<IfPartsFontText*>(p), nullptr);
        } else if (what == "count") {
            EXPECT_NE(dynamic_cast<IfPartsCountNumber*>(p), nullptr);
        }
        if (what == "group") {
            auto* g = dynamic_cast<SlgIfRecordGroup*>(p);
            ASSERT_NE(g, nullptr);
            // A new group has 32 records of three words, all zero. Index 32 is the first one
            // outside and gives null.
            for (int r = 0; r < 32; ++r)
                for (int w = 0; w < 3; ++w)
                    EXPECT_EQ(g->GetRecord(r)[w], 0);
            EXPECT_EQ(g->GetRecord(32), nullptr);
        }
        BmIfReleaseTree(p);
    }
    // Gives back what LoadResources took at the start; the sprite set is not used after this.
    server_->ReleaseResources(65, 67);
    delete m;
    frame();
}

}  // namespace
