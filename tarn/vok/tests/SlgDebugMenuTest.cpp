#include "tarn/vok/SlgDebugMenu.h"

#include <gtest/gtest.h>

#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/vok/DebugSelectItem.h"
#include "tarn/yq/YqTag.h"

namespace {

// What the battle's side of the menu was asked.
struct Battle {
    // -1 stands for no acting unit.
    int32_t actingLevel = -1;
    std::vector<int32_t> levels, liveCameras, rayChecks, forceEnds, morale;
    std::vector<int32_t> players;  // players that exist and operate a unit
    int interface = 1;
    std::vector<std::pair<int32_t, int>> interfaceFlags;
    bool unitSystem = false;
    uint32_t unitSkip = 0;
    int performance = 0;
};
// The hooks capture nothing, so they reach the running test's Battle through this pointer.
Battle* g_battle = nullptr;

// Entries are matched by position, so moving a line would attach a function to a different hook. A
// null entry is a hook that is not provided.
const SlgDebugMenuHooks kHooks = {
    [] { return g_battle->actingLevel; },
    [](int32_t v) { g_battle->levels.push_back(v); },
    [](uint32_t bits, int on) {
        // Without a unit system the hook reports 0 and leaves the word alone.
        if (!g_battle->unitSystem)
            return 0;
        // Only the given bits are set or cleared; bits put there by another switch stay.
        g_battle->unitSkip = on ? (g_battle->unitSkip | bits) : (g_battle->unitSkip & ~bits);
        return 1;
    },
    nullptr,
    nullptr,
    [] { return g_battle->interface; },
    [](int32_t flag, int on) { g_battle->interfaceFlags.emplace_back(flag, on); },
    nullptr,
    nullptr,
    nullptr,
    [](int32_t p) {
        for (int32_t q : g_battle->players)
            if (q == p)
                return 1;
        return 0;
    },
    [](int32_t p) { g_battle->liveCameras.push_back(p); },
    [] { ++g_battle->performance; },
    [](int32_t n) {
        g_battle->rayChecks.push_back(n);
        return 1;
    },
    [](int32_t v) { g_battle->forceEnds.push_back(v); },
    [](int32_t v) { g_battle->morale.push_back(v); },
    nullptr,
    nullptr,
    nullptr,
};

class SlgDebugMenuTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        g_battle = &battle_;
        SlgDebugMenuSetHooks(&kHooks);
        sys_ = new TaskSystem();
        owner_ = new Task(sys_);
        menu_ = new SlgDebugMenu(owner_);
        ctx_ = menu_->GetContext();
        menu_->Step();  // the first frame only marks the tree ready
    }
    void TearDown() override {
        // The tree goes first, while the hooks and the Battle they write to are still in place.
        delete sys_;
        SlgDebugMenuSetHooks(nullptr);
        g_battle = nullptr;
        KdTestBase::TearDown();
    }
    void frame(uint32_t repeat = 0, uint32_t pressed = 0, uint32_t held = 0) {
        menu_->Pad() = DebugPadState{held, pressed, repeat};
        menu_->Step();
        menu_->Pad() = DebugPadState{};
    }
    // Opens the page of entry `id` and puts the cursor on it.
    DebugMenuItem* focus(int32_t id) {
        DebugMenuItem* e = SlgDebugMenu::GetEntry(id);
        auto* page = static_cast<DebugMenu*>(e->GetParentItem());
        // The page is entered first because the pad drives the active page; the loop then searches
        // for the index, as Select does not take an id. ItemAt returns null past the last item,
        // which ends the loop. The id must belong to an existing entry.
        page->Enter();
        for (int32_t i = 0; page->ItemAt(i); ++i)
            if (page->ItemAt(i) == e)
                page->Select(i);
        return e;
    }

    Battle battle_;
    TaskSystem* sys_ = nullptr;
    Task* owner_ = nullptr;
    SlgDebugMenu* menu_ = nullptr;
    DebugMenuContext* ctx_ = nullptr;
};

TEST_F(SlgDebugMenuTest, EntriesByIdWithTheirInitialValuesAndNoneWithoutAMenu) {
    EXPECT_EQ(SlgDebugMenu::GetInstance(), menu_);
    EXPECT_EQ(*menu_->TagWord(), YqMakeTag("SDBG"));
    EXPECT_STREQ(menu_->GetLabel(), "Slg Debug");
    EXPECT_EQ(menu_->toggleMask, 0x1000u);
    EXPECT_EQ(ctx_->originX, 5);
    EXPECT_EQ(ctx_->originY, 5);
    struct Case {
        int32_t id;
        const char* label;
        float value;
    };
    for (const Case& c :
         {Case{1, "Infinity Action", 0}, Case{28, "Draw Fast Mode", 1},
          Case{30, "Change Priority", 3}, Case{31, "Rader Map Fixed", 1}, Case{36, "Level", 0},
          Case{40, "Live Camera", -1}, Case{47, "Draw Cluster Num", -1},
          Case{49, "Raycast Check Max Num", -1}, Case{52, "Limit Time", 5},
          Case{53, "Check Enable Buddy", 1}, Case{63, "Clip Rect X1", 170},
          Case{64, "Clip Rect X2", 310}, Case{65, "Clip Rect Y1", 70},
          Case{66, "Clip Rect Y2", 202}, Case{67, "Mipmap Bias", 0.005f}, Case{70, "Vib Amp", 0}}) {
        DebugMenuItem* e = SlgDebugMenu::GetEntry(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_STREQ(e->GetLabel(), c.label);
        EXPECT_FLOAT_EQ(SlgDebugMenu::GetFloat(c.id), c.value) << c.label;
        EXPECT_FLOAT_EQ(SlgDebugMenu::GetValueByLabel(c.label).GetFloat(), c.value) << c.label;
    }
    // Ids no entry fills, and ids out of the table.
    for (int32_t id : {0, 3, 71, 72, 86, 93, 99, 100, -1})
        EXPECT_EQ(SlgDebugMenu::GetEntry(id), nullptr) << id;
    // An id without an entry reads as 0, the same as a switch that is off.
    EXPECT_EQ(SlgDebugMenu::GetInt(72), 0);

    // Without the menu every reader is off.
    menu_->Kill();
    // The kill is followed by a cleanup pass before the instance is expected to be gone.
    sys_->Cleanup();
    EXPECT_EQ(SlgDebugMenu::GetInstance(), nullptr);
    for (int32_t id : {1, 28, 40, 63}) {
        EXPECT_EQ(SlgDebugMenu::GetEntry(id), nullptr);
        EXPECT_EQ(SlgDebugMenu::GetInt(id), 0);
        EXPECT_FLOAT_EQ(SlgDebugMenu::GetFloat(id), 0.0f);
    }
    EXPECT_EQ(SlgDebugMenu::GetValueByLabel("Clip Rect X1").GetInt(), 0);
}

TEST_F(SlgDebugMenuTest, LiveCameraIsSetOnDecideOnlyForAnOperatingPlayerOrOff) {
    battle_.players = {1};
    struct Case {
        int32_t value;
        uint32_t pressed;
        std::vector<int32_t> set;
    };
    // -1 goes through without asking for a player, 2 is dropped because only player 1 operates a
    // unit, and 1 is sent. The last case has no decide, so setting the value alone sends nothing.
    for (const Case& c : {Case{-1, kDebugPadDecide, {-1}}, Case{2, kDebugPadDecide, {}},
                          Case{1, kDebugPadDecide, {1}}, Case{1, 0, {}}}) {
        battle_.liveCameras.clear();
        focus(40)->SetValue(DebugValue::Int(c.value));
        frame(0, c.pressed);
        EXPECT_EQ(battle_.liveCameras, c.set) << c.value;
    }
    // A change (not a decide) of the value sets nothing either.
    frame(kDebugPadRight);
    EXPECT_TRUE(battle_.liveCameras.empty());
}

TEST_F(SlgDebugMenuTest, LevelFollowsTheActingUnitAndStopsAt98) {
    DebugMenuItem* level = focus(36);
    frame();
    EXPECT_EQ(level->GetValue().GetInt(), 0);  // no acting unit: the entry keeps its value
    frame(kDebugPadRight);
    EXPECT_TRUE(battle_.levels.empty());
    battle_.actingLevel = 10;
    frame();
    EXPECT_EQ(level->GetValue().GetInt(), 10);
    frame(kDebugPadRight);
    // The battle's level is read before the step within the same frame: the entry last held a
    // level near 10, yet the press sends 97 + 1 = 98.
    battle_.actingLevel = 97;
    frame(kDebugPadRight);
    // At the limit the press still reaches the hook, with 98 again, hence the second 98 in the
    // list.
    battle_.actingLevel = 98;
    frame(kDebugPadRight);
    EXPECT_EQ(battle_.levels, (std::vector<int32_t>{11, 98, 98}));
}

TEST_F(SlgDebugMenuTest, RaycastLimitNegativeActsAsSix) {
    focus(49);
    frame(kDebugPadRight);  // -1 -> 0
    frame(kDebugPadLeft);   // 0 -> -1
    frame(kDebugPadLeft);   // stays -1 (no wrap)
    // The entry itself holds -1; only the number passed to the hook becomes 6. The third press
    // cannot move the value but is still sent.
    EXPECT_EQ(battle_.rayChecks, (std::vector<int32_t>{0, 6, 6}));
}

TEST_F(SlgDebugMenuTest, HandledSwitchesReachTheirTargetsOnlyWhenTheyExist) {
    battle_.unitSystem = true;
    focus(6);
    frame(kDebugPadRight);
    EXPECT_EQ(battle_.unitSkip, 0x1fd00000u);
    // A second press to the right turns the switch off again, which clears the same bits.
    frame(kDebugPadRight);
    EXPECT_EQ(battle_.unitSkip, 0u);
    focus(7);
    frame(kDebugPadRight);
    EXPECT_EQ(battle_.unitSkip, 0x208000u);
    battle_.unitSystem = false;
    // This press would have cleared the bits of entry 7; the refused call leaves them set.
    frame(kDebugPadRight);  // no unit system: nothing changes
    EXPECT_EQ(battle_.unitSkip, 0x208000u);
    focus(8);
    // Nothing is compared here: the frame only has to get through with that hook null.
    frame(kDebugPadRight);  // no map hook: nothing to do

    focus(29);
    frame(kDebugPadRight);
    // With the interface gone the second change is not passed on, so the list keeps just the first
    // pair.
    battle_.interface = 0;
    frame(kDebugPadRight);
    ASSERT_EQ(battle_.interfaceFlags.size(), 1u);
    EXPECT_EQ(battle_.interfaceFlags[0], std::make_pair(67, 1));

    // Commands act on decide.
    focus(57);
    frame(0, kDebugPadDecide);
    focus(58);
    frame(0, kDebugPadDecide);
    EXPECT_EQ(battle_.forceEnds, (std::vector<int32_t>{1, 0}));
    // The step moves -30 to -29 without a call; the decide then sends the current value once.
    focus(59)->SetValue(DebugValue::Int(-30));
    frame(kDebugPadRight);
    frame(0, kDebugPadDecide);
    EXPECT_EQ(battle_.morale, (std::vector<int32_t>{-29}));
    focus(41);
    frame(kDebugPadRight);
    EXPECT_EQ(battle_.performance, 0);
    frame(0, kDebugPadDecide);
    EXPECT_EQ(battle_.performance, 1);
}

TEST_F(SlgDebugMenuTest, StartCyclesOpenOverlayAndClosed) {
    struct Step {
        int32_t open, overlay;
    };
    // The expected states follow one, two and three presses: overlay alone, both off, both on
    // again.
    for (const Step& s : {Step{0, 1}, Step{0, 0}, Step{1, 1}}) {
        frame(0, 0x1000);
        EXPECT_EQ(ctx_->open, s.open);
        EXPECT_EQ(ctx_->overlay, s.overlay);
    }
    // The plain pad menu toggles on 0x2000, but this one has 0x1000 as its toggle mask, so the
    // state must not change.
    frame(0, 0x2000);  // select is not this menu's toggle
    EXPECT_EQ(ctx_->open, 1);
}

}  // namespace
