#include <gtest/gtest.h>

#include <cstring>

#include "standard/app/NewGameSetup.h"
#include "standard/human3d/RenderTextureHumanPhoto.h"
#include "standard/menu/player/AbilityPointsScreen.h"
#include "standard/menu/player/PlayerEditPickScreens.h"
#include "standard/menu/player/PlayerEditRollPanels.h"
#include "standard/menu/player/PlayerEditSheetScreen.h"
#include "standard/menu/player/tests/PlayerEditTestSupport.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/ui/QlvPart.h"

namespace {

using playertest::PlayerEditTest;

// Growth help: the phase counts the thresholds of the type's row reached by the age.
TEST(PlayerEditGrowthHelp, PhaseByTypeAndAge) {
    const struct {
        int32_t type, age, line;
    } cases[] = {{1, 24, 6007}, {0, 40, 6002}, {0, 20, 6000},
                 {4, 36, 6024}, {7, 34, 6039}, {6, 17, 6030}};
    for (const auto& c : cases) {
        EXPECT_EQ(MenuCtrl_PlayerEdit::GrowthHelpLine(c.type, c.age), c.line)
            << c.type << " " << c.age;
    }
}

// The top menu leads to the edit menu; finishing with the profile incomplete says 6100 and
// stays there; the profile menu and its cancel go back by popping the state below.
TEST_F(PlayerEditTest, FinishIncompleteStaysAndGoToPops) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        EXPECT_EQ(c.HelpLine(), 690);
        Press({"DOWN"});
        EXPECT_EQ(c.HelpLine(), 691);
        Press({"UP"});
        Press({"CIRCLE"}, [&] { return c.GetState() == 5; });
        ASSERT_TRUE(Until([&] { return c.GetState() == 5; }, 60));
        ASSERT_TRUE(Until([&] { return c.GetState() == 5 && c.Entered() == 0; }));
        Frames(20);
        const int32_t depth = c.Depth();
        EXPECT_EQ(c.StackTop(), 4);
        Press({"DOWN", "DOWN"});
        EXPECT_EQ(c.HelpLine(), 702);
        Press({"CIRCLE"}, [&] { return c.TimedMessage() == 6100; });
        ASSERT_TRUE(Until([&] { return c.TimedMessage() == 6100; }, 60));
        Frames(3);
        EXPECT_EQ(c.GetState(), 5);
        // The profile menu above the edit menu, and back: GoTo(5) pops it.
        Frames(20);
        Press({"UP", "UP"});
        Press({"CIRCLE"}, [&] { return c.GetState() == 6; });
        ASSERT_TRUE(Until([&] { return c.GetState() == 6; }, 60));
        EXPECT_EQ(c.StackTop(), 5);
        Frames(20);
        const int32_t above = c.Depth();
        Press({"CROSS"}, [&] { return c.GetState() == 5; });
        ASSERT_TRUE(Until([&] { return c.GetState() == 5; }, 60));
        EXPECT_EQ(c.Depth(), above - 1);
        EXPECT_GE(c.Depth(), depth);
        // GoTo of the state just below pops; of any other state pushes.
        c.GoTo(9);
        EXPECT_EQ(c.StackTop(), 5);
        c.GoTo(5);
        EXPECT_EQ(c.GetState(), 5);
        EXPECT_EQ(c.Depth(), above - 1);
    });
}

// The ability points: the budget roll keeps 5..99; a raise adds 3 and stops at 104; the budget
// spent, up goes transparent; a cancel after five raises gives everything back; a disabled
// aptitude row shows 121 and refuses to open.
TEST_F(PlayerEditTest, AbilityPointsLimits) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        auto* points = static_cast<AbilityPointsScreen*>(c.ScreenAt(MenuCtrl_PlayerEdit::kPoints));
        ASSERT_NE(points, nullptr);
        Park(c);
        Show(c, MenuCtrl_PlayerEdit::kPoints);
        // Rolls over varied parameters stay within 5..99.
        uint8_t base[55];
        for (int32_t round = 0; round < 6; ++round) {
            for (int32_t i = 0; i < 55; ++i) {
                base[i] = static_cast<uint8_t>((i * 7 + round * 13) % 60);
            }
            points->SetBase(base);
            points->StartRoll();
            Frames(7);
            points->StopRoll();
            ASSERT_TRUE(Until([&] { return points->RollState() == 3; }, 40));
            EXPECT_GE(points->Budget(), 5);
            EXPECT_LE(points->Budget(), 99);
        }
        // A mean of 99 leaves the least budget, 5.
        for (uint8_t& b : base) {
            b = 99;
        }
        base[0] = 103;
        base[1] = 80;
        for (int32_t i = 2; i <= 16; ++i) {
            base[i] = 100;
        }
        points->SetBase(base);
        points->StartRoll();
        Frames(5);
        points->StopRoll();
        ASSERT_TRUE(Until([&] { return points->RollState() == 3; }, 40));
        ASSERT_EQ(points->Budget(), 5);
        Frames(10);
        // 103 takes one point (106), then no more.
        ASSERT_EQ(points->BeginEditRow(0), 1);
        ASSERT_TRUE(Until([&] { return points->EditState() == 1; }, 30));
        Press({"UP"});
        EXPECT_EQ(points->Added()[0], 1);
        EXPECT_EQ(points->Value(0), 106);
        Press({"UP"});
        EXPECT_EQ(points->Added()[0], 1);
        EXPECT_EQ(points->Budget(), 4);
        points->EndEditRow();
        ASSERT_TRUE(Until([&] { return points->EditState() == 3; }, 30));
        // Row 1 from 80: five raises spend the budget to 0; up is transparent, down is not.
        ASSERT_EQ(points->BeginEditRow(1), 1);
        ASSERT_TRUE(Until([&] { return points->EditState() == 1; }, 30));
        points->CancelEditRow();
        ASSERT_TRUE(Until([&] { return points->EditState() == 3; }, 30));
        points->EndEditRow();
        ASSERT_EQ(points->BeginEditRow(0), 1);
        ASSERT_TRUE(Until([&] { return points->EditState() == 1; }, 30));
        Press({"DOWN"});
        EXPECT_EQ(points->Budget(), 5);
        points->EndEditRow();
        ASSERT_TRUE(Until([&] { return points->EditState() == 3; }, 30));
        ASSERT_EQ(points->BeginEditRow(1), 1);
        ASSERT_TRUE(Until([&] { return points->EditState() == 1; }, 30));
        Press({"UP", "UP", "UP", "UP", "UP"});
        EXPECT_EQ(points->Added()[1], 5);
        EXPECT_EQ(points->Budget(), 0);
        Press({"UP"});
        EXPECT_EQ(points->Added()[1], 5);
        Frames(8);
        EXPECT_FALSE(points->UpArrowOpaque());
        EXPECT_TRUE(points->DownArrowOpaque());
        EXPECT_EQ(points->RowDigit(1, 2), 111 + 5);
        points->CancelEditRow();
        EXPECT_EQ(points->Added()[1], 0);
        EXPECT_EQ(points->Budget(), 5);
        EXPECT_EQ(points->RowDigit(1, 2), 111);
        ASSERT_TRUE(Until([&] { return points->EditState() == 3; }, 30));
        // Aptitude rows are closed until their position is picked.
        EXPECT_EQ(points->RowDigit(28, 2), 121);
        EXPECT_EQ(points->RowDigit(28, 0), -1);
        EXPECT_EQ(points->BeginEditRow(28), 0);
        EXPECT_EQ(points->EditedRow(), -1);
        int32_t picked[13] = {};
        picked[0] = 1;
        points->SetEnabledRows(picked);
        EXPECT_EQ(points->RowDigit(28, 2), 111);
        EXPECT_EQ(points->BeginEditRow(28), 1);
        // Grades: value / 25 gives words 200..203; 100 and more the row's own word.
        EXPECT_EQ(points->RowGrade(2), 5002);
        EXPECT_EQ(points->RowGrade(20), 203);
    });
}

// A reel draws every second frame and rests 15 frames after its stop; the panels of the
// determination come to rest in order; cancel while they stop rolls everything again.
TEST_F(PlayerEditTest, DeterminationReelsAndOrder) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        auto panel = [&](int32_t s) {
            return static_cast<PlayerEditRollPanelScreen*>(c.ScreenAt(s));
        };
        auto* growth = panel(50);
        ASSERT_NE(growth, nullptr);
        Show(c, 50);
        growth->StartSpin();
        const int32_t before = growth->Steps();
        Frames(10);
        EXPECT_EQ(growth->Steps() - before, 5);
        growth->RequestStop();
        int32_t frames = 0;
        while (growth->SpinState() != 3 && frames < 40) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, 15);
        growth->SetSpinState(0);
        // The whole determination through the controller.
        c.GoTo(19);
        Frames(3);
        ASSERT_EQ(c.GetState(), 19);
        EXPECT_EQ(c.HelpLine(), 5100);
        Press({"CIRCLE"}, [&] { return c.GetState() == 20; });
        ASSERT_EQ(c.GetState(), 20);
        Frames(6);
        Press({"CIRCLE"}, [&] { return c.GetState() == 21; });
        ASSERT_EQ(c.GetState(), 21);
        // Cancel while stopping: every panel idles, the next enter spins again.
        Frames(2);
        Press({"CROSS"}, [&] { return c.GetState() == 19; });
        ASSERT_EQ(c.GetState(), 19);
        for (int32_t s = 48; s <= 53; ++s) {
            EXPECT_EQ(panel(s)->SpinState(), 0) << s;
        }
        Press({"CIRCLE"}, [&] { return c.GetState() == 20; });
        Frames(4);
        Press({"CIRCLE"}, [&] { return c.GetState() == 21; });
        int32_t restedAt[6] = {-1, -1, -1, -1, -1, -1};
        for (int32_t f = 0; f < 200 && c.GetState() == 21; ++f) {
            for (int32_t s = 48; s <= 53; ++s) {
                if (restedAt[s - 48] < 0 && panel(s)->SpinState() == 3) {
                    restedAt[s - 48] = f;
                }
            }
            Frames(1);
        }
        EXPECT_EQ(c.GetState(), 22);
        Frames(2);
        for (int32_t k = 1; k < 6; ++k) {
            EXPECT_GT(restedAt[k], restedAt[k - 1]) << k;
        }
        EXPECT_EQ(c.HelpLine(), 5103);
    });
}

// Growth type percentages by age class: under 22 several types, 22..31 type 5 alone, from 32 a
// row above 100, which answers 0 alone.
class PlayerEditGrowthRowsTest : public PlayerEditTest {
  protected:
    void EditWorld(simtables::World& w) override {
        w.raw[79] = {8,
                     {{30, 20, 20, 10, 10, 5, 5, 0},
                      {0, 0, 0, 0, 0, 100, 0, 0},
                      {0, 0, 0, 60, 60, 0, 0, 0}}};
    }
};

// A growth row with one value shows that value at every step; a row of several never shows one
// twice in a row until the stop's last two steps.
TEST_F(PlayerEditGrowthRowsTest, OneValueRowTakesItsValue) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        auto* growth = static_cast<GrowthTypeRollPanelScreen*>(c.ScreenAt(50));
        ASSERT_NE(growth, nullptr);
        Show(c, 50);
        ASSERT_TRUE(Until([&] { return growth->GetStatus() == 3; }, 60));
        const struct { int32_t age, only; } cases[] = {{24, 5}, {31, 5}, {40, 0}};
        for (const auto& k : cases) {
            EditRecord()->age = k.age;
            growth->StartSpin();
            for (int32_t step = 0; step < 60; ++step) {
                Frames(2);
                ASSERT_EQ(growth->Value(), k.only) << "age " << k.age << " step " << step;
            }
            growth->StopNow();
            growth->SetSpinState(0);
        }
        EditRecord()->age = 18;
        growth->StartSpin();
        int32_t last = growth->Value();
        bool changed = false;
        for (int32_t step = 0; step < 40; ++step) {
            Frames(2);
            ASSERT_NE(growth->Value(), last) << step;
            changed = changed || growth->Value() != 0;
            last = growth->Value();
        }
        EXPECT_TRUE(changed);
        growth->StopNow();
    });
}

// The sample world's parameter distributions: each band drawn lies within 1..80 (no
// distribution reaches the top band), a position's draws differ from another's, and the chart
// shows the roll's ratings in the part's own white.
class PlayerEditDistributionsTest : public PlayerEditTest {
  protected:
    void EditWorld(simtables::World& w) override {
        w.raw[78] = stdfix::editParameterDistributions();
    }
};

TEST_F(PlayerEditDistributionsTest, TheAbilityRollDrawsFromThePositionsRow) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        auto* ability = static_cast<AbilityRollPanelScreen*>(c.ScreenAt(48));
        ASSERT_NE(ability, nullptr);
        Show(c, 48);
        ASSERT_TRUE(Until([&] { return ability->GetStatus() == 3; }, 60));
        int32_t sums[2] = {0, 0};
        for (int32_t pos : {0, 9}) {
            EditRecord()->position = pos;
            ability->StartSpin();
            for (int32_t step = 0; step < 20; ++step) {
                Frames(2);
                int32_t drawn = 0;
                for (int32_t i = 0; i < 55; ++i) {
                    if (i >= 28 && i <= 40) {
                        continue;
                    }
                    ASSERT_LE(ability->Potential()[i], 80) << i;
                    drawn += ability->Potential()[i] != 0 ? 1 : 0;
                    sums[pos == 0 ? 0 : 1] += ability->Potential()[i] * (1 + i % 5);
                }
                // Only the rarely-there distribution (one in seven) answers 0, at 10 %.
                EXPECT_GE(drawn, 30) << step;
            }
            ability->StopNow();
            ability->SetSpinState(0);
        }
        EXPECT_NE(sums[0], sums[1]);
        Frames(3);
        int32_t shown = 0;
        for (int32_t k = 0; k < 6; ++k) {
            shown += ability->Chart().Radius(k) > 0.0f ? 1 : 0;
        }
        EXPECT_EQ(shown, 6);
        // The chart's part keeps its own white, not the panel's colour.
        ASSERT_NE(ability->control.FindPart(4), nullptr);
        EXPECT_EQ(ability->control.FindPart(4)->GetTextColor(), 0xFFFFFFFFu);
    });
}

// Apply adds three per point to the rolled parameters, capped at 99, current and potential.
TEST_F(PlayerEditTest, AbilityApplyCapsAt99) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        auto* ability = static_cast<AbilityRollPanelScreen*>(c.ScreenAt(48));
        auto* points = static_cast<AbilityPointsScreen*>(c.ScreenAt(MenuCtrl_PlayerEdit::kPoints));
        ASSERT_NE(ability, nullptr);
        uint8_t current[55];
        uint8_t potential[55];
        for (int32_t i = 0; i < 55; ++i) {
            current[i] = 95;
            potential[i] = 95;
        }
        ability->SetRolled(current, potential);
        points->AddedPoints()[0] = 1;
        points->AddedPoints()[1] = 2;
        ability->Apply();
        const SquadMember* m = EditMember();
        const EditPlayerRecord* r = EditRecord();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->params[0], 98);
        EXPECT_EQ(m->params[1], 99);
        EXPECT_EQ(m->params[2], 95);
        EXPECT_EQ(r->extension.base_params[0], 98);
        EXPECT_EQ(r->extension.base_params[1], 99);
        // Factors: 100 leaves the parameters, 150 takes 70 to 99; the aptitudes never scale.
        uint8_t p[55];
        std::memset(p, 70, sizeof p);
        AbilityRollPanelScreen::Scale(p, 100);
        EXPECT_EQ(p[0], 70);
        AbilityRollPanelScreen::Scale(p, 150);
        EXPECT_EQ(p[0], 99);
        EXPECT_EQ(p[28], 70);
        EXPECT_EQ(p[41], 99);
    });
}

// The ability panel's hexagon shows the six ratings of the roll: half way there on the frame
// after the roll, all the way on the next; the points preview shows its ratings at once.
TEST_F(PlayerEditTest, AbilityChartFollowsTheRatings) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        auto* ability = static_cast<AbilityRollPanelScreen*>(c.ScreenAt(48));
        auto* points = static_cast<AbilityPointsScreen*>(c.ScreenAt(MenuCtrl_PlayerEdit::kPoints));
        ASSERT_NE(ability, nullptr);
        Show(c, 48);
        ASSERT_TRUE(Until([&] { return ability->GetStatus() == 3; }, 60));
        for (int32_t k = 0; k < 6; ++k) {
            EXPECT_EQ(ability->Chart().Radius(k), 0.0f) << k;
        }
        uint8_t current[55];
        uint8_t potential[55];
        for (int32_t i = 0; i < 55; ++i) {
            current[i] = static_cast<uint8_t>(40 + i % 30);
            potential[i] = 90;
        }
        ability->SetRolled(current, potential);
        uint8_t target[6];
        sim_player_ratings(target, EditMember()->params, EditRecord()->position, nullptr);
        Frames(1);
        for (int32_t k = 0; k < 6; ++k) {
            EXPECT_EQ(ability->Shown()[k], target[k] / 2) << k;
        }
        Frames(1);
        static constexpr int32_t kOrder[6] = {0, 1, 3, 2, 5, 4};
        for (int32_t k = 0; k < 6; ++k) {
            EXPECT_EQ(ability->Shown()[k], target[k]) << k;
            EXPECT_FLOAT_EQ(ability->Chart().Radius(k), target[kOrder[k]] * 0.2525f) << k;
        }
        std::memset(points->AddedPoints(), 0, 55);
        for (int32_t i = 0; i < 28; ++i) {
            points->AddedPoints()[i] = 3;
        }
        ability->PreviewPoints();
        uint8_t raised[6];
        sim_player_ratings(raised, EditMember()->params, EditRecord()->position, nullptr);
        for (int32_t k = 0; k < 6; ++k) {
            EXPECT_EQ(ability->Shown()[k], raised[k]) << k;
        }
        EXPECT_GT(raised[0], target[0]);
    });
}

// The play style panel shows the shown style's icon from the icon archive (file 7) in its icon
// slot, loaded again at every step.
TEST_F(PlayerEditTest, PlayStyleIconFollowsTheStyle) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        auto* styles = static_cast<PlayStyleRollPanelScreen*>(c.ScreenAt(52));
        ASSERT_NE(styles, nullptr);
        Show(c, 52);
        ASSERT_TRUE(Until([&] { return styles->GetStatus() == 3; }, 60));
        EXPECT_EQ(styles->IconStyle(), -1);
        EXPECT_GE(styles->Icon().GetTextureId(), 0);
        const FileBase* archive = gFileManager->FindById(7);
        ASSERT_TRUE(FileBase::IsLoaded(archive));
        styles->StartSpin();
        for (int32_t step = 0; step < 8; ++step) {
            Frames(2);
            ASSERT_GT(styles->Shown(), 0);
            EXPECT_EQ(styles->IconStyle(), styles->Shown());
            PlayStyleIconTexture want;
            want.LoadFromPack(styles->Shown(), archive->GetData());
            ASSERT_NE(want.imageSource, nullptr);
            EXPECT_EQ(styles->Icon().imageSource, want.imageSource);
            EXPECT_EQ(std::memcmp(styles->Icon().Pixels(), want.Pixels(), 64), 0);
        }
        EXPECT_NE(styles->control.PartSlotInstance(1), nullptr);
        styles->StopNow();
    });
}

// The grid panel's marker stands at the rolled cell's point, inside the box of its part.
TEST_F(PlayerEditTest, GridMarkerAtTheCellPoint) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        auto* grid = static_cast<GridCellRollPanelScreen*>(c.ScreenAt(49));
        ASSERT_NE(grid, nullptr);
        Show(c, 49);
        ASSERT_TRUE(Until([&] { return grid->GetStatus() == 3; }, 60));
        QlvPart* anchor = grid->control.FindPart(11);
        ASSERT_NE(anchor, nullptr);
        ASSERT_EQ(grid->Marker().Anchor(), anchor);
        float ax = 0;
        float ay = 0;
        anchor->GetPosition(&ax, &ay);
        grid->StartSpin();
        for (int32_t step = 0; step < 6; ++step) {
            Frames(2);
            ASSERT_GE(grid->Cell(), 0);
            ASSERT_LE(grid->Cell(), 24);
            int x = 0;
            int y = 0;
            sim_zone_point_jittered(&x, &y, grid->Cell(), 0xffff);
            EXPECT_EQ(grid->PointX(), x);
            EXPECT_EQ(grid->PointY(), y);
            grid->Marker().Apply(anchor, nullptr);
            const float sx = grid->Marker().dot.ScreenX();
            const float sy = grid->Marker().dot.ScreenY();
            EXPECT_GE(sx, ax + 4) << x;
            EXPECT_LE(sx, ax + 40) << x;
            EXPECT_GE(sy, ay + 4) << y;
            EXPECT_LE(sy, ay + 40) << y;
            EXPECT_NEAR(sx, ax + 4 + x * 36.0f / 65535.0f, 1.0f);
            EXPECT_NEAR(sy, ay + 4 + y * 36.0f / 65535.0f, 1.0f);
        }
        grid->StopNow();
    });
}

// Three picks of one position give it aptitude 80 and every other 0, make it the main position
// and open its one aptitude row on the points screen; the sheet marks it 98.
TEST_F(PlayerEditTest, ThreePicksOfOnePosition) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        // Over the edit menu, whose entry keeps the sheet (the top menu's resets it).
        c.GoTo(5);
        c.GoTo(12);
        ASSERT_TRUE(Until([&] { return c.GetState() == 12 && c.HelpLine() == 400; }, 60));
        Frames(20);
        Press({"CIRCLE", "CIRCLE", "CIRCLE"});
        Frames(10);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() != 12; }, 60)) << c.GetState();
        EXPECT_EQ(c.GetState(), 5);
        const EditPlayerRecord* r = EditRecord();
        ASSERT_NE(r, nullptr);
        // Cell 0 is position 10; its aptitude is parameter 28 + 10.
        for (int32_t p = 0; p < 13; ++p) {
            EXPECT_EQ(r->extension.base_params[28 + p], p == 10 ? 80 : 0) << p;
        }
        EXPECT_EQ(r->position, 10);
        auto* points = static_cast<AbilityPointsScreen*>(c.ScreenAt(MenuCtrl_PlayerEdit::kPoints));
        for (int32_t p = 0; p < 13; ++p) {
            EXPECT_EQ(points->RowEnabled(28 + p), p == 10) << p;
        }
        auto* sheet = static_cast<PlayerEditSheetScreen*>(c.ScreenAt(MenuCtrl_PlayerEdit::kSheet));
        EXPECT_EQ(sheet->Mark(10), 98);
        EXPECT_EQ(sheet->Mark(0), 0);
    });
}

// Face memory from the looks menu: triangle recalls (an empty slot changes nothing and asks
// nothing), square stores the face and asks for the edit player's photo, shown a few frames on.
TEST_F(PlayerEditTest, FaceMemoryStoreAndRecall) {
    RunEdit([&](MenuCtrl_PlayerEdit& c) {
        Park(c);
        c.GoTo(5);
        Frames(3);
        c.GoTo(13);
        ASSERT_TRUE(Until([&] { return c.GetState() == 13 && c.FaceMemoryKeys(); }, 60));
        ASSERT_TRUE(Until([&] { return PreviewReady(); }, 240)) << PreviewDrawFlag();
        PreviewSetFaceByte(30, 7);
        Press({"TRIANGLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 27; }, 30));
        Frames(20);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 13; }, 60)) << c.GetState();
        EXPECT_EQ(c.PromptId(), -1);
        EXPECT_EQ(PreviewFaceByte(30), 7);
        auto* memory = static_cast<FaceMemoryScreen*>(c.ScreenAt(MenuCtrl_PlayerEdit::kFaceMemory));
        EXPECT_EQ(memory->GetSlot(0).used, 0);
        // Each row's photo part draws its own slot's texture.
        for (int32_t s = 0; s < 3; ++s) {
            EXPECT_GE(memory->GetSlot(s).textureId, 0) << s;
            EXPECT_EQ(memory->PhotoPartTexture(s), memory->GetSlot(s).textureId) << s;
        }
        EXPECT_EQ(memory->PhotoPartTexture(3), -1);
        Frames(20);
        Press({"SQUARE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 27; }, 30));
        Frames(20);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 13; }, 60)) << c.GetState();
        EXPECT_EQ(memory->GetSlot(0).used, 1);
        EXPECT_EQ(static_cast<int8_t>(memory->GetSlot(0).face[30]), 7);
        ASSERT_NE(gRenderTextureHumanPhoto, nullptr);
        EXPECT_EQ(gRenderTextureHumanPhoto->GetRequestedPlayer(0), 0xffff);
        ASSERT_TRUE(Until([&] { return memory->ShowsPhoto(0); }, 60));
        EXPECT_EQ(playertest::OpaquePixels(memory->GetSlot(0).photo), 45 * 56);
        EXPECT_EQ(std::memcmp(memory->GetSlot(0).photo, gRenderTextureHumanPhoto->GetSlotTexture(0),
                              16416),
                  0);
    });
}

// The set-up record's steps: the club record follows only with its flag; the manager start
// needs the role flag as well.
TEST_F(PlayerEditTest, NewGameSetupSteps) {
    RunEdit([&](MenuCtrl_PlayerEdit&) {
        NewGameSetup record;
        EXPECT_FALSE(NewGameSetup::OpenStartManagerStep(record, *menu_));
        EXPECT_FALSE(NewGameSetup::PushClubRecordStep(record, *menu_));
        const int32_t top = menu_->Top();
        record.clubRecord = 1;
        EXPECT_FALSE(NewGameSetup::OpenStartManagerStep(record, *menu_));
        EXPECT_EQ(menu_->Top(), top);
        ASSERT_TRUE(NewGameSetup::PushClubRecordStep(record, *menu_));
        ASSERT_EQ(menu_->Top(), top + 1);
        EXPECT_EQ(menu_->Entry(top + 1)->kind, 8);
        // A second push waits for the first to commit: refused, and said so.
        EXPECT_FALSE(NewGameSetup::PushClubRecordStep(record, *menu_));
    });
}

}  // namespace
