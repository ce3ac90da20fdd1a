#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/RenderTextureHumanPhoto.h"
#include "standard/menu/player/ColorGridScreen.h"
#include "standard/menu/player/FaceSliderScreen.h"
#include "standard/menu/player/FaceTypeListScreen.h"
#include "standard/menu/player/PlayerEditDialScreen.h"
#include "standard/menu/player/tests/PlayerEditTestSupport.h"
#include "standard/sim/sim_types.h"

namespace {

using playertest::PlayerEditTest;

// The colour grids by colour count: the left column holds colours 0..6, the right 7 onwards;
// the cells past the count are disabled and the cursor never lands on them.
TEST_F(PlayerEditTest, ColourGridCellsByCount) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        const struct {
            int32_t screen;
            int32_t colours;
            std::set<int32_t> disabled;
        } cases[] = {{29, 8, {3, 5, 7, 9, 11, 13}}, {26, 12, {11, 13}}, {25, 14, {}}};
        for (const auto& k : cases) {
            SCOPED_TRACE(k.screen);
            auto* grid = static_cast<ColorGridScreen*>(c.ScreenAt(k.screen));
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->GetColorCount(), k.colours);
            for (int32_t cell = 0; cell < 14; ++cell) {
                EXPECT_EQ(grid->control.IsCellDisabled(cell) != 0, k.disabled.count(cell) == 1)
                    << cell;
            }
            EXPECT_EQ(ColorGridScreen::ColorOfCell(1), 7);
            EXPECT_EQ(ColorGridScreen::ColorOfCell(12), 6);
            Show(c, k.screen);
            ASSERT_TRUE(Until([&] { return grid->GetStatus() == 3; }, 60));
            std::set<int32_t> visited;
            for (const char* b : {"RIGHT", "DOWN", "DOWN", "RIGHT", "DOWN", "DOWN", "RIGHT", "DOWN",
                                  "DOWN", "DOWN", "RIGHT", "UP"}) {
                Press({b});
                visited.insert(grid->control.GetCursor());
            }
            for (int32_t cell : visited) {
                EXPECT_EQ(k.disabled.count(cell), 0u) << cell;
            }
            grid->Close();
            Frames(10);
        }
        // The swatches take table C's colours for face byte 9.
        auto* skin = static_cast<ColorGridScreen*>(c.ScreenAt(29));
        EXPECT_EQ(skin->SwatchColor(0)[0], 215.0f);
        EXPECT_EQ(skin->SwatchColor(7)[2], 25.0f);
    });
}

// Moving previews the colour under the cursor; cancelling right after puts back the committed
// colour (colour 0 before any confirmation); without a preview nothing outside changes.
TEST_F(PlayerEditTest, ColourGridPreviewAndCancel) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        auto* grid = static_cast<ColorGridScreen*>(c.ScreenAt(29));
        PreviewSetFaceByte(9, 5);
        Show(c, 29);
        ASSERT_TRUE(Until([&] { return grid->GetStatus() == 3; }, 60));
        Press({"DOWN", "DOWN"});
        EXPECT_EQ(PreviewFaceByte(9), 2);
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return grid->GetStatus() >= 4; }, 60));
        EXPECT_EQ(grid->GetDecidedIndex(), 10000);
        EXPECT_EQ(PreviewFaceByte(9), 0);
        EXPECT_EQ(grid->CommittedCell(), 0);
        // Without the preview task the model colour reaches neither preview nor record.
        EditPlayerRecord* r = EditRecord();
        ASSERT_NE(r, nullptr);
        r->face_type = 3;
        gTaskManager->DeleteTask(10, 0);
        Frames(2);
        ASSERT_FALSE(PreviewAlive());
        auto* model = static_cast<ColorGridScreen*>(c.ScreenAt(MenuCtrl_PlayerEdit::kModelColor));
        Show(c, MenuCtrl_PlayerEdit::kModelColor);
        ASSERT_TRUE(Until([&] { return model->GetStatus() == 3; }, 60));
        Press({"DOWN", "RIGHT", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return model->GetStatus() >= 4; }, 60));
        EXPECT_EQ(model->CommittedCell(), 3);
        EXPECT_EQ(r->face_type, 3);
    });
}

// Sliders: a knob stops at its bound; a bound-3 row moves 30 pixels a step, a bound-15 row 6;
// cancel puts every row back.
TEST_F(PlayerEditTest, FaceSlidersBoundsStepsAndCancel) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        auto* sliders = static_cast<FaceSliderScreen*>(c.ScreenAt(41));
        ASSERT_NE(sliders, nullptr);
        ASSERT_EQ(sliders->GetRowCount(), 4);
        Show(c, 41);
        sliders->LoadFromFace();
        ASSERT_TRUE(Until([&] { return sliders->GetStatus() == 3; }, 60));
        Press({"RIGHT", "RIGHT"});
        EXPECT_EQ(sliders->KnobOf(0).value, 2);
        EXPECT_EQ(sliders->KnobX(0), 168.0f + 9.0f);
        EXPECT_EQ(PreviewFaceByte(33), 2);
        Press({"DOWN", "RIGHT", "RIGHT", "RIGHT", "RIGHT"});
        EXPECT_EQ(sliders->KnobOf(1).value, 3);
        EXPECT_EQ(sliders->KnobX(1), 258.0f);
        EXPECT_EQ(PreviewFaceByte(24), 3);
        Press({"DOWN", "DOWN", "LEFT"});
        EXPECT_EQ(sliders->KnobOf(3).value, -1);
        EXPECT_EQ(sliders->KnobX(3), 162.0f);
        EXPECT_EQ(PreviewFaceByte(14), -1);
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return sliders->GetStatus() >= 4; }, 60));
        for (int32_t r = 0; r < 4; ++r) {
            EXPECT_EQ(sliders->KnobOf(r).value, 0) << r;
        }
        EXPECT_EQ(PreviewFaceByte(33), 0);
        EXPECT_EQ(PreviewFaceByte(24), 0);
        EXPECT_EQ(PreviewFaceByte(14), 0);
        // Every member's full range spans 90 pixels each side.
        for (int32_t m = 1; m <= 7; ++m) {
            const FaceSliderScreen::Member& member = FaceSliderScreen::MemberTable(m);
            for (int32_t r = 0; r < member.rows; ++r) {
                EXPECT_EQ(static_cast<float>(member.row[r].bound) * member.row[r].step, 90.0f);
            }
        }
    });
}

// Face types: held R walks to category 4 and stays; a fresh R wraps to 0; a face type in no
// category leaves the list empty.
TEST_F(PlayerEditTest, FaceTypeCategories) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        auto* types = static_cast<FaceTypeListScreen*>(c.ScreenAt(MenuCtrl_PlayerEdit::kFaceTypes));
        ASSERT_NE(types, nullptr);
        // The five categories hold every id 0..126 once.
        std::set<int32_t> all;
        int32_t total = 0;
        for (int32_t k = 0; k < 5; ++k) {
            int32_t n = 0;
            const int32_t* ids = FaceTypeListScreen::CategoryIds(k, &n);
            total += n;
            all.insert(ids, ids + n);
        }
        EXPECT_EQ(total, 127);
        EXPECT_EQ(all.size(), 127u);
        EXPECT_EQ(*all.rbegin(), 126);
        PreviewSetFaceType(44);
        Show(c, MenuCtrl_PlayerEdit::kFaceTypes);
        EXPECT_EQ(types->Category(), 1);
        EXPECT_EQ(types->RowCount(), 33);
        ASSERT_TRUE(Until([&] { return types->GetStatus() == 3; }, 60));
        Hold("R", 150);
        EXPECT_EQ(types->Category(), 4);
        EXPECT_EQ(PreviewFaceWord(0), 20);
        Press({"R"});
        EXPECT_EQ(types->Category(), 0);
        Press({"L"});
        EXPECT_EQ(types->Category(), 4);
        // The face maker bounds the face block, so a type past every category is not kept.
        PreviewSetFaceType(200);
        EXPECT_NE(PreviewFaceWord(0), 200);
    });
}

// The dials: left and right move between the wheels (left towards the higher ones), up and down
// turn the wheel under the cursor; a 9 carries, a 0 borrows and the value holds to the range.
TEST_F(PlayerEditTest, DialsTurnWithinTheirRange) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        const struct {
            int32_t screen;
            int32_t start;  // set before the presses; -1 keeps the first value
            std::vector<std::pair<const char*, int32_t>> steps;
        } cases[] = {
            {MenuCtrl_PlayerEdit::kHeightDial,
             -1,
             {{"UP", 181},
              {"LEFT", 181},
              {"UP", 191},
              {"UP", 201},
              {"UP", 202},
              {"UP", 202},
              {"LEFT", 202},
              {"DOWN", 150},
              {"DOWN", 150},
              {"LEFT", 150},
              {"RIGHT", 150},
              {"RIGHT", 150},
              {"UP", 151}}},
            {MenuCtrl_PlayerEdit::kAgeDial,
             -1,
             {{"UP", 23},
              {"LEFT", 23},
              {"UP", 33},
              {"UP", 35},
              {"DOWN", 25},
              {"LEFT", 25},
              {"DOWN", 16},
              {"RIGHT", 16},
              {"DOWN", 16},
              {"UP", 17}}},
            {MenuCtrl_PlayerEdit::kAgeDial, 29, {{"UP", 30}, {"DOWN", 29}}},
            {MenuCtrl_PlayerEdit::kHeightDial, 199, {{"UP", 200}, {"DOWN", 199}}},
        };
        const int32_t first[] = {180, 22, 29, 199};
        int32_t n = 0;
        for (const auto& k : cases) {
            SCOPED_TRACE(n);
            auto* dial = static_cast<PlayerEditDialScreen*>(c.ScreenAt(k.screen));
            ASSERT_NE(dial, nullptr);
            Show(c, k.screen);
            ASSERT_TRUE(Until([&] { return dial->phase == 1; }, 60));
            if (k.start >= 0) {
                dial->SetValue(k.start);
            }
            EXPECT_EQ(dial->GetValue(), first[n]);
            for (const auto& [button, value] : k.steps) {
                Press({button});
                EXPECT_EQ(dial->GetValue(), value) << button;
            }
            dial->Close();
            Frames(10);
            ++n;
        }
        // Values set from outside are held to the range as well.
        auto* age = static_cast<PlayerEditDialScreen*>(c.ScreenAt(MenuCtrl_PlayerEdit::kAgeDial));
        age->SetValue(40);
        EXPECT_EQ(age->GetValue(), 35);
        EXPECT_EQ(age->Digit(1), 3);
        EXPECT_EQ(age->Digit(0), 5);
        age->SetValue(3);
        EXPECT_EQ(age->GetValue(), 16);
    });
}

// The result is photographed by the photo renderer and published for the save screen: the
// 16,416 bytes of the photo slot, then zeros to the end of the 17,408-byte block.
TEST_F(PlayerEditTest, StoredPhotoIsTheSlotThenZeros) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        ASSERT_NE(gPlayerEditPhoto, nullptr);
        std::memset(gPlayerEditPhoto, 0xEE, kPlayerEditPhotoSize);
        c.CloseScreens();
        c.GoTo(29);
        ASSERT_TRUE(Until([&] { return c.GetState() != 29 && c.GetState() != 30; }, 120))
            << c.GetState();
        ASSERT_NE(gRenderTextureHumanPhoto, nullptr);
        EXPECT_EQ(gRenderTextureHumanPhoto->GetRequestedKind(0), 1);
        const uint8_t* slot = gRenderTextureHumanPhoto->GetSlotTexture(0);
        ASSERT_NE(slot, nullptr);
        const uint8_t* photo = c.PublishedPhoto();
        EXPECT_EQ(playertest::OpaquePixels(slot), 45 * 56);
        for (uint32_t i = 0; i < kPlayerEditPhotoSize; ++i) {
            const uint8_t want = i < 16416 ? slot[i] : 0;
            ASSERT_EQ(photo[i], want) << i;
        }
        // Back from the save screen with nothing stored: a cleared edit player, the top menu.
        ASSERT_TRUE(Until([&] { return c.GetState() == 4; }, 200)) << c.GetState();
        EXPECT_TRUE(PreviewAlive());
    });
}

}  // namespace
