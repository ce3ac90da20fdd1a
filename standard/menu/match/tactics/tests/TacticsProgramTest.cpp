// The tactics task's four screens in the running program on the sample disc: the formation
// board over the top bar, the order header and the squad chart, drawn by the program's own
// frames. The shown frames are written as PNGs: the markers at the formation's cells, the pair
// lines pulsing over 90 frames, the area overlay of a moved starter over its rectangles and the
// opponent view with its emblem.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/menu/match/tactics/TacticsScreens.h"
#include "standard/menu/match/tactics/TopWindowFormationScreen.h"
#include "standard/menu/match/tactics/tests/VersusTacticsTask.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"
#include "standard/sim/sim_query.h"

namespace {

class TacticsProgram : public MatchProgramTest {
  protected:
    // The shown frame's pixel as 0xRRGGBB.
    static uint32_t Pixel(const std::vector<uint8_t>& rgba, int x, int y) {
        const size_t at = (static_cast<size_t>(y) * 480 + static_cast<size_t>(x)) * 4;
        return uint32_t(rgba[at]) << 16 | uint32_t(rgba[at + 1]) << 8 | rgba[at + 2];
    }
    static int Distance(uint32_t a, uint32_t b) {
        return std::abs(int(a >> 16 & 0xFF) - int(b >> 16 & 0xFF)) +
               std::abs(int(a >> 8 & 0xFF) - int(b >> 8 & 0xFF)) +
               std::abs(int(a & 0xFF) - int(b & 0xFF));
    }
    // The shown frame after a few more frames (the display shows a frame drawn earlier).
    std::vector<uint8_t> Settled(const char* png) {
        for (int32_t n = 0; n < 4; ++n) {
            app_->Frame();
        }
        return Shown(png);
    }
    std::vector<uint8_t> Shown(const char* png) {
        SavePng(png);
        return host::frameToRgba(host::displayedFrame());
    }
};

TEST_F(TacticsProgram, TheFourTaskScreensDrawTheBoardWithItsPairLinesAndAreas) {
    InstallTacticsScreens();
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        static std::vector<uint8_t> versus;
        TaskMenuTactics* task = StartVersusTacticsTask(app, versus);
        ASSERT_NE(task, nullptr);
        auto* board = dynamic_cast<TopWindowFormationScreen*>(task->GetScreen(0));
        ASSERT_NE(board, nullptr);
        task->ShowScreens();
        for (int32_t i = 0; i < TaskMenuTactics::kScreens; ++i) {
            ASSERT_NE(task->GetScreen(i), nullptr) << i;
            task->GetScreen(i)->ClearFlags(MenuScreen::kFlagHidden);
            task->GetScreen(i)->Open();
        }
        app.Frame();
        board->ClearJustOpened();
        ASSERT_TRUE(Until([&] { return board->GetStatus() == 4; }, 120));
        for (int32_t i = 1; i < TaskMenuTactics::kScreens; ++i) {
            EXPECT_GE(task->GetScreen(i)->GetStatus(), 3) << i;
        }
        const SquadRecord& shown = *board->Shown();
        // The markers (10 x 10, 0xE0E0E0) at their cells of the pitch between (24, 40) and
        // (224, 210).
        const std::vector<uint8_t> markers = Settled("tactics-program-markers.png");
        int32_t placed = 0;
        for (int32_t i = 0; i < 11; ++i) {
            if (board->GetMarker(i).visible == 0) {
                continue;
            }
            uint8_t cell[2];
            sim_starter_grid_cell(cell, shown, i);
            const int x = int(24.0f + 200.0f * cell[0] / 20.0f) + 5;
            const int y = int(40.0f + 170.0f * cell[1] / 17.0f) + 5;
            EXPECT_LT(Distance(Pixel(markers, x, y), 0xE0E0E0u), 90) << i;
            ++placed;
        }
        EXPECT_GE(placed, 10);
        // A starter pair far enough apart that the middle of its line is clear of markers.
        int32_t a = -1, b = -1;
        for (int32_t i = 0; i < 11 && a < 0; ++i) {
            for (int32_t j = i + 1; j < 11; ++j) {
                const auto& mi = board->GetMarker(i);
                const auto& mj = board->GetMarker(j);
                if (mi.pairLevel[j] > 0 && std::abs(mi.x - mj.x) + std::abs(mi.y - mj.y) > 40.0f) {
                    a = i;
                    b = j;
                    break;
                }
            }
        }
        ASSERT_GE(a, 0);
        board->SetPairLines(true);
        const int mx = int((board->GetMarker(a).x + board->GetMarker(b).x) / 2);
        const int my = int((board->GetMarker(a).y + board->GetMarker(b).y) / 2);
        auto at = [&](int32_t phase, const char* png) {
            // The frame shown after the update that leaves the count one past the phase.
            while (board->FrameCount() % 90 != (phase + 1) % 90) {
                app.Frame();
            }
            return Shown(png);
        };
        const uint32_t faint = Pixel(at(89, "tactics-program-pairs-89.png"), mx, my);
        const uint32_t bright = Pixel(at(44, "tactics-program-pairs-44.png"), mx, my);
        EXPECT_GT(Distance(bright, faint), 30);
        EXPECT_EQ(Pixel(at(89, "tactics-program-pairs-89b.png"), mx, my), faint);
        // A starter picked for moving in mode 2: its areas cover their rectangles.
        board->SetPairLines(false);
        const std::vector<uint8_t> before = Settled("tactics-program-before-areas.png");
        board->SetMode(2);
        board->pick = LineupReference::FromIndex(5);
        const std::vector<uint8_t> areas = Settled("tactics-program-areas.png");
        const FormationAreaOverlay& o = board->AreaOverlay();
        ASSERT_GT(o.VertexCount(), 0);
        int32_t changed = 0;
        for (int32_t k = 0; k < o.VertexCount(); k += 6) {
            const int x = int((o.Vertices()[k].x + o.Vertices()[k + 5].x) / 2);
            const int y = int((o.Vertices()[k].y + o.Vertices()[k + 5].y) / 2);
            changed += Distance(Pixel(areas, x, y), Pixel(before, x, y)) > 30 ? 1 : 0;
        }
        EXPECT_GE(changed, o.VertexCount() / 6 / 2);
        // The opponent view: the emblem (here the shown squad's club: the versus task has no
        // opponent) loads from the disc's small emblem archive and is drawn with the extras.
        board->SetMode(11);
        EXPECT_TRUE(board->HasOpponentExtras());
        EXPECT_TRUE(Until([&] { return board->EmblemShown(); }, 120));
        Settled("tactics-program-opponent.png");
        gTaskManager->DeleteTask(3, 0);
    });
    TaskMenuTactics::SetScreenMaker(nullptr, nullptr);
}

}  // namespace
