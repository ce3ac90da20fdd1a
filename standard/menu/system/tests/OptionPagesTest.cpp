#include "standard/menu/system/OptionPages.h"

#include <string>
#include <vector>

#include "standard/menu/system/tests/SystemScreenTestSupport.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/TextFormat.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"

namespace {

class OptionPagesTest : public SystemScreenTest {
  protected:
    void SetUp() override {
        SystemScreenTest::SetUp();
        RegisterPack(228, stdfix::optionPack());
        sim_state_clear();
        OptionPreset = 0;
    }
    // A page started and opened until it takes input (phase 3).
    template <class T>
    T* Page() {
        T* page = AddScreen<T>();
        Start(*page);
        for (int n = 0; n < 20 && page->GetPhase() != 3; ++n) {
            Frame(*page);
        }
        EXPECT_EQ(page->GetPhase(), 3);
        return page;
    }
    // Pushes the buttons (pad numbers; 16 enter, 17 cancel) for one frame, then one without.
    void Push(MenuScreen& page, std::initializer_list<int32_t> buttons) {
        uint32_t bits = 0;
        for (int32_t b : buttons) {
            bits |= 1u << (b == kPadEnter ? pad_.enter : (b == kPadCancel ? pad_.cancel : b));
        }
        Frame(page, bits);
        Frame(page);
    }
    static std::vector<int32_t> Options() {
        return {sim_option_get(3), sim_option_get(6), sim_option_get(7), sim_option_get(8),
                sim_option_get(9)};
    }
};

TEST_F(OptionPagesTest, PresetsWriteAllFiveOptions) {
    const struct {
        int32_t rightPresses;
        int32_t value;
    } cases[] = {{0, 0}, {1, 1}};
    for (const auto& c : cases) {
        for (int32_t n : {3, 6, 7, 8, 9}) {
            sim_option_set(n, 2);
        }
        OptionPreset = 0;
        auto* page = Page<OptionSettingsScreen>();
        for (int32_t i = 0; i < c.rightPresses; ++i) {
            Push(*page, {kPadRight});
        }
        Push(*page, {kPadEnter});
        EXPECT_EQ(page->GetDecidedIndex(), 0);
        EXPECT_EQ(Options(), std::vector<int32_t>(5, c.value));
        EXPECT_EQ(OptionPreset, c.value);
    }
}

// The custom set with rows 3 and 4 on their middle lamps writes 2 into options 8 and 9; the
// custom levels survive a look at preset 0.
TEST_F(OptionPagesTest, CustomMiddleLampsWriteTwo) {
    auto* page = Page<OptionSettingsScreen>();  // all options 0: rows 3 and 4 at level 2
    Push(*page, {kPadRight});
    Push(*page, {kPadRight});  // custom
    EXPECT_EQ(page->GetPreset(), 2);
    Push(*page, {kPadEnter});
    EXPECT_TRUE(page->IsEditing());
    EXPECT_EQ(page->GetCursor(), 5);
    Push(*page, {kPadUp});
    Push(*page, {kPadLeft});  // row 4: level 2 -> 1
    Push(*page, {kPadUp});
    Push(*page, {kPadLeft});  // row 3
    EXPECT_EQ(page->GetLevel(3), 1);
    EXPECT_EQ(page->GetLevel(4), 1);
    Push(*page, {kPadCancel});  // back to the presets, the levels kept
    Push(*page, {kPadLeft});
    EXPECT_EQ(page->GetLevel(3), 0);  // preset 1 shows its own levels
    Push(*page, {kPadRight});
    EXPECT_EQ(page->GetLevel(3), 1);  // custom again, as edited
    Push(*page, {kPadEnter});
    Push(*page, {kPadEnter});  // row 5: confirm
    EXPECT_EQ(page->GetDecidedIndex(), 0);
    EXPECT_EQ(sim_option_get(8), 2);
    EXPECT_EQ(sim_option_get(9), 2);
    EXPECT_EQ(OptionPreset, 2);
}

TEST_F(OptionPagesTest, LevelsMapToOptionValuesBothWays) {
    const struct {
        int32_t row, value, level;
    } cases[] = {{0, 0, 1}, {0, 1, 0}, {0, 2, -1}, {3, 0, 2}, {3, 1, 0}, {3, 2, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(OptionSettingsScreen::LevelOf(c.row, c.value), c.level);
        if (c.level >= 0) {
            EXPECT_EQ(OptionSettingsScreen::ValueOf(c.row, c.level), c.value);
        }
    }
}

// Right at level 6 changes nothing; a cancel restores both volumes.
TEST_F(OptionPagesTest, VolumesStopAtSixAndCancelRestores) {
    sim_state().music_volume = 7;
    sim_state().effects_volume = 3;
    auto* page = Page<OptionVolumeScreen>();
    EXPECT_EQ(page->GetLevel(0), 6);
    Push(*page, {kPadRight});
    EXPECT_EQ(sim_state().music_volume, 7);
    Push(*page, {kPadLeft});
    EXPECT_EQ(sim_state().music_volume, 6);
    Push(*page, {kPadDown});
    Push(*page, {kPadRight});
    EXPECT_EQ(sim_state().effects_volume, 4);
    Push(*page, {kPadCancel});
    EXPECT_EQ(page->GetDecidedIndex(), 1);
    EXPECT_EQ(sim_state().music_volume, 7);
    EXPECT_EQ(sim_state().effects_volume, 3);
}

// An unset volume shows -1: right stores 1; left moves to level 0 without storing.
TEST_F(OptionPagesTest, AnUnsetVolumeStartsBelowTheScale) {
    const struct {
        int32_t button;
        int32_t level;
        uint8_t stored;
    } cases[] = {{kPadRight, 0, 1}, {kPadLeft, 0, 0}};
    for (const auto& c : cases) {
        sim_state().music_volume = 0;
        auto* page = Page<OptionVolumeScreen>();
        EXPECT_EQ(page->GetLevel(0), -1);
        Push(*page, {c.button});
        EXPECT_EQ(page->GetLevel(0), c.level);
        EXPECT_EQ(sim_state().music_volume, c.stored);
    }
}

// The lamps follow the levels (rows 0-2: lamp 45 for level 0, 46 for level 1; rows 3-4: 45,
// 47, 46 for levels 0, 1, 2; none for an unmapped value), the button under the cursor rests
// (preset, custom, then confirm while editing), the marker plays 85 on presets 0 and 1 and 86
// on the custom set, and the labels hold messages 233-237 at panel parts 19, 21, .. 27.
TEST_F(OptionPagesTest, TheSettingsPageLightsItsLampsButtonsAndMarker) {
    constexpr int32_t kIdle = 0x10001;
    constexpr int32_t kLit = 0x10005;
    sim_option_set(3, 2);  // row 0 shows no lamp
    auto* page = Page<OptionSettingsScreen>();
    // The lit lamp item of every row (0: none), the resting button (-1: none) and the marker.
    auto check = [&](const std::vector<int32_t>& litItems, int32_t button, int32_t marker,
                     const char* when) {
        for (int32_t r = 0; r < 5; ++r) {
            const int32_t items[3] = {45, 47, 46};
            for (int32_t k = 0; k < 3; ++k) {
                const auto& lamp = page->Lamp(r, k);
                if (k == 1 && r < 3) {
                    EXPECT_EQ(lamp.object, nullptr) << when;
                    continue;
                }
                ASSERT_NE(lamp.object, nullptr) << when;
                EXPECT_EQ(lamp.Animation(), items[k] == litItems[r] ? kLit : kIdle)
                    << when << " row " << r << " lamp " << items[k];
            }
        }
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(page->Button(i).Animation(), i == button ? kLit : kIdle) << when << i;
        }
        EXPECT_EQ(page->Marker().Animation(), marker) << when;
    };
    check({0, 46, 46, 46, 46}, 0, 85, "preset 0");
    EXPECT_EQ(page->Marker().at, 10);
    Push(*page, {kPadRight});
    check({45, 45, 45, 45, 45}, 0, 85, "preset 1");
    Push(*page, {kPadRight});
    check({0, 46, 46, 46, 46}, 1, 86, "custom");
    EXPECT_EQ(page->Marker().at, 12);
    Push(*page, {kPadEnter});
    check({0, 46, 46, 46, 46}, 2, 86, "editing, on confirm");
    Push(*page, {kPadUp});
    Push(*page, {kPadLeft});  // row 4: level 2 -> 1
    check({0, 46, 46, 46, 47}, -1, 86, "editing row 4");
    // Drawn while active, each at its panel part; labels from messages 233-237.
    const int32_t before = page->Lamp(4, 1).object->SubmitCount();
    Frame(*page);
    EXPECT_GT(page->Lamp(4, 1).object->SubmitCount(), before);
    EXPECT_GT(page->Marker().object->SubmitCount(), 0);
    for (int32_t r = 0; r < 5; ++r) {
        const auto& label = page->Label(r);
        ASSERT_NE(label.a, nullptr);
        EXPECT_EQ(label.a->GetId(), 19 + 2 * r);
        const std::u16string text = GetCommonText(233 + r);
        EXPECT_EQ(std::u16string(label.font.GetText()), text.substr(0, 10)) << r;
    }
}

// Page 2: a level part shows animation 65 + level and none for an unset volume; a stored move
// replays the highlight, a move past the end does not.
TEST_F(OptionPagesTest, TheVolumePageShowsLevelsAndReplaysItsHighlight) {
    sim_state().music_volume = 7;
    sim_state().effects_volume = 0;
    auto* page = Page<OptionVolumeScreen>();
    EXPECT_EQ(page->LevelPart(0).Animation(), 71);
    const int32_t drawn = page->LevelPart(1).object->SubmitCount();
    Frame(*page);
    EXPECT_EQ(page->LevelPart(1).object->SubmitCount(), drawn);  // unset: not drawn
    EXPECT_GT(page->LevelPart(0).object->SubmitCount(), 0);
    const int32_t plays = page->Highlight().plays;
    EXPECT_EQ(page->Highlight().Animation(), 0x10001);
    Push(*page, {kPadRight});  // past level 6: nothing stored
    EXPECT_EQ(page->Highlight().plays, plays);
    Push(*page, {kPadLeft});  // level 5 stored
    EXPECT_EQ(page->LevelPart(0).Animation(), 70);
    EXPECT_EQ(page->Highlight().plays, plays + 1);
    EXPECT_LE(page->Highlight().object->GetTime(), 4);  // from frame 0 again
    Push(*page, {kPadDown});
    Push(*page, {kPadRight});  // the unset volume to level 0
    EXPECT_EQ(page->LevelPart(1).Animation(), 65);
    EXPECT_EQ(std::u16string(page->Label(1).font.GetText()),
              std::u16string(GetCommonText(241)).substr(0, 10));
}

}  // namespace
