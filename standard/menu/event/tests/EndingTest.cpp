// The ending on the real menu task through the GE: the scenes' timing (800 frames, the last
// 180), the roll closed when the last scene opens, the logos' 300 and 420 frames and the last
// event pushed at the end; the roll's lines and their 16 reused texts; PNGs of scenes 1 and 9
// and of the roll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/app/TaskEndingPhoto.h"
#include "standard/menu/event/MenuCtrl_Ending.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_ending_picks.h"
#include "standard/sim/sim_state.h"

namespace {

std::vector<std::string> gAfter;

class Ending : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        gAfter.clear();
        RegisterMenuController(
            "MenuCtrl_EvEndingAfter",
            [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
                gAfter.push_back("MenuCtrl_EvEndingAfter");
                return new TaggedCtrl(owner, heap);
            },
            nullptr);
    }
    void TearDown() override {
        RegisterEventMenuControllers();
        EventTest::TearDown();
    }
    static void SampleSquad() {
        sim_ending_picks_clear();
        for (int slot = 0; slot < 12; ++slot) {
            SquadMember& m = sim_state().own.squad.members[slot];
            m.player_id = 201 + slot;
            m.shirt_number = static_cast<uint8_t>(2 + slot);
            m.natural_position = slot % 13;
        }
        sim_ending_store_pick(1, 0xfffd, 3);
    }
    void SavePng(const char* name) { SaveFramePng((AppRoot() / name).string()); }
};

// Line i's list entry and place at a scroll offset: line 0 shows 0, then 16, 32, ... once per
// 320-pixel turn, and entries past 229 show entry 2; lines enter at y 300.
TEST(EndingRoll, LineEntriesAndPlaces) {
    const struct {
        int32_t line;
        float offset;
        int32_t entry;
    } cases[] = {
        {0, -20.502092f, 0}, {0, 320.0f, 0},    {0, 321.0f, 16},   {0, 641.0f, 32},
        {1, 341.0f, 17},     {5, 100.0f, 5},    {0, 4800.5f, 2},   {13, 4800.0f, 2},
        {15, 4541.0f, 223},  {0, 4481.0f, 224}, {5, 4581.0f, 229}, {6, 4601.0f, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StaffRollScreen::LineEntry(c.line, c.offset), c.entry)
            << c.line << " " << c.offset;
    }
    EXPECT_EQ(StaffRollScreen::LineY(0, -20.502092f), 320);
    EXPECT_EQ(StaffRollScreen::LineY(0, 321.0f), 299);
    EXPECT_EQ(StaffRollScreen::LineY(3, 10.0f), 350);
    EXPECT_EQ(StaffRollScreen::LineY(0, 700.0f), 240);  // -700 % 320 = -60
}

TEST_F(Ending, TheWholeEndingThroughTheGe) {
    Run([&](AppSystem& app) {
        SampleSquad();
        sim_state().own.club_record.club_id = 226;
        auto* ending = Open<MenuCtrl_Ending>("MenuCtrl_Ending", "ENDING", nullptr, 0);
        ASSERT_NE(ending, nullptr);
        auto* photo = dynamic_cast<TaskEndingPhoto*>(gTaskManager->GetTask(16));
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->firstDivision, 0);
        ASSERT_TRUE(Until([&] { return ending->State() == 2; }, 300)) << ending->State();
        // The stored edit player of scene 1 gives way to the rule; scenes 0, 1, 6 show line 3.
        EXPECT_EQ(ending->Featured(1).from_rule, 1);
        EXPECT_EQ(ending->Featured(0).line, 3);
        EXPECT_EQ(ending->Featured(7).line, 0);
        StaffRollScreen* roll = ending->Roll();
        ASSERT_NE(roll, nullptr);
        const EndingRollLine* lines[StaffRollScreen::kLines];
        for (int32_t i = 0; i < StaffRollScreen::kLines; ++i) {
            lines[i] = &roll->Line(i);
        }
        std::vector<int32_t> closes;
        std::vector<int32_t> line0;
        int32_t rollClosedInScene = -1;
        int32_t logo1 = -1, logo2 = -1, after = -1;
        bool savedScene1 = false, savedScene9 = false, savedRoll = false;
        // Scene settings 2 and 8 are kinds 10 and 12; outside the first division 9 stays 9.
        const int32_t kKinds[10] = {0, 1, 10, 3, 4, 5, 6, 7, 12, 9};
        bool posed[10] = {};
        uint32_t logoPixels[2] = {};
        int32_t lastState = 2;
        for (int32_t f = 0; f < 9000 && after < 0; ++f) {
            app.Frame();
            const int32_t s = ending->State();
            if (lastState == 2 && s == 3) {
                closes.push_back(f);
            }
            if (rollClosedInScene < 0 && roll->Phase() == 5) {
                rollClosedInScene = ending->CurrentScene();
            }
            if (line0.empty() || line0.back() != roll->Entry(0)) {
                line0.push_back(roll->Entry(0));
            }
            if (!savedScene1 && ending->CurrentScene() == 1 && s == 2 &&
                ending->PhotoScreen()->Phase() == 4) {
                SavePng("ending_scene1.png");
                EXPECT_GT(FrameColours(0, 272), 2u);
                // Scene 1's backdrop (base02, 0x28AA40) behind the photo, which stands left of
                // the roll.
                EXPECT_EQ(FramePixel(20, 200), 0x28AA40u);
                const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
                int32_t figurePixels = 0;
                for (int y = 40; y < 260; ++y) {
                    for (int x = 100; x < 360; ++x) {
                        const uint8_t* q = &rgba[static_cast<size_t>(4 * (480 * y + x))];
                        figurePixels += q[0] != 0x28 || q[1] != 0xAA || q[2] != 0x40 ? 1 : 0;
                    }
                }
                EXPECT_GT(figurePixels, 50);
                // The player's name, light on the dark plate, below the black band (rows 0-19).
                ASSERT_NE(ending->PhotoScreen()->NameText(), nullptr);
                EXPECT_NE(ending->PhotoScreen()->NameText()[0], 0);
                int32_t namePixels = 0;
                for (int y = 20; y < 52; ++y) {
                    for (int x = 0; x < 220; ++x) {
                        const uint32_t c = FramePixel(x, y);
                        namePixels +=
                            (c & 0xFF) > 0x80 && (c >> 8 & 0xFF) > 0x80 && (c >> 16) > 0x80 ? 1 : 0;
                    }
                }
                EXPECT_GT(namePixels, 20);
                savedScene1 = true;
            }
            if (!savedRoll && f == 3000) {
                SavePng("ending_roll.png");
                savedRoll = true;
            }
            if (!savedScene9 && ending->CurrentScene() == 9 && s == 2 &&
                ending->Backdrops()->Phase() == 4) {
                SavePng("ending_scene9.png");
                savedScene9 = true;
            }
            // Each scene's photo poses its player in the scene it asked for.
            if (s == 2 && ending->PhotoScreen()->Phase() == 4 && ending->CurrentScene() < 10) {
                const int32_t n = ending->CurrentScene();
                posed[n] = photo->photo.Kind() == kKinds[n] &&
                           (photo->photo.DrewPerson() || photo->photo.DrewBall() ||
                            photo->photo.DrewTrophy());
            }
            // The logos (sample colours 0x3060C0 and 0xC06030) in the middle of their parts.
            if (s == 5 && ending->Counter() == 150) {
                logoPixels[0] = FramePixel(240, 136);
            }
            if (s == 7 && ending->Counter() == 200) {
                logoPixels[1] = FramePixel(240, 136);
            }
            if (logo1 < 0 && s == 5) {
                logo1 = f;
            }
            if (logo2 < 0 && s == 7) {
                logo2 = f;
            }
            if (!gAfter.empty()) {
                after = f;
            }
            lastState = s;
        }
        EXPECT_TRUE(savedScene1 && savedScene9 && savedRoll);
        // Ten closes: 800 frames apart, the last 180 after the ninth.
        ASSERT_EQ(closes.size(), 10u);
        for (size_t k = 1; k < closes.size(); ++k) {
            EXPECT_EQ(closes[k] - closes[k - 1], k == 9 ? 180 : 800) << k;
        }
        EXPECT_EQ(rollClosedInScene, 9);
        EXPECT_EQ(logo2 - logo1, 300);
        EXPECT_EQ(after - logo2, 420);
        EXPECT_EQ(gAfter, std::vector<std::string>{"MenuCtrl_EvEndingAfter"});
        // Line 0 ran 0, 16, 32, ... through the scenes.
        ASSERT_GE(line0.size(), 10u);
        for (size_t k = 0; k < line0.size(); ++k) {
            const int32_t want = 16 * static_cast<int32_t>(k);
            EXPECT_EQ(line0[k], want > 229 ? 2 : want) << k;
        }
        // The same 16 line objects all along.
        for (int32_t i = 0; i < StaffRollScreen::kLines; ++i) {
            EXPECT_EQ(&roll->Line(i), lines[i]);
        }
        for (int32_t n = 0; n < 10; ++n) {
            EXPECT_TRUE(posed[n]) << n;
        }
        EXPECT_EQ(logoPixels[0], 0x3060C0u);
        EXPECT_EQ(logoPixels[1], 0xC06030u);
        EXPECT_EQ(photo->scenesSet, 10);
        EXPECT_EQ(photo->built, 0);  // told to end after the last scene
    });
}

// A first-division club's last scene is photo kind 13, which the sample scenes hold.
TEST_F(Ending, TheFirstDivisionLastSceneHasItsOwnPhoto) {
    Run([&](AppSystem& app) {
        SampleSquad();
        auto* ending = Open<MenuCtrl_Ending>("MenuCtrl_Ending", "ENDING", nullptr, 0);
        ASSERT_NE(ending, nullptr);
        auto* photo = dynamic_cast<TaskEndingPhoto*>(gTaskManager->GetTask(16));
        ASSERT_NE(photo, nullptr);
        // The first scene waits for the photo's files.
        ASSERT_TRUE(Until([&] { return ending->State() == 2; }, 300)) << ending->State();
        EXPECT_TRUE(photo->photo.IsReady());
        photo->firstDivision = 1;
        photo->SetScene(9, 201, 3, 2);
        EXPECT_EQ(photo->setting, 13);
        EXPECT_EQ(photo->photo.Kind(), 13);
        EXPECT_EQ(photo->photo.IsPending(), 1);
        app.Frame();
    });
}

}  // namespace
