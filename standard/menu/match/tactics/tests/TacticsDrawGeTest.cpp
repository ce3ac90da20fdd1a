// The formation board drawn through the GE from the sample disc's pack 253: its markers at the
// formation's cells, the pair lines pulsing over 90 frames and the area overlay of a moved
// starter over its rectangles. Each case writes its pictures as PNGs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "standard/app/tests/GeFrameHarness.h"
#include "standard/menu/match/tactics/TopWindowFormationScreen.h"
#include "standard/menu/match/tactics/tests/TacticsScreenTestSupport.h"
#include "standard/sim/sim_query.h"

namespace {

class TacticsDrawGe : public TacticsScreenTest, protected GeFrameHarness {
  protected:
    void SetUp() override {
        TacticsScreenTest::SetUp();
        HeapScope scope(heap_);
        StartGe();
        CollectSceneLinks();
        board_ = Make<TopWindowFormationScreen>();
        TopWindowFormationScreen::Params p;
        p.squad = &work_;
        board_->SetParams(&p);
        Start(*board_);
        board_->Open();
        Render();
        board_->ClearJustOpened();
        for (int n = 0; n < 12; ++n) {
            Render();
        }
    }
    void TearDown() override {
        Free(board_);
        {
            HeapScope scope(heap_);
            StopGe();
        }
        TacticsScreenTest::TearDown();
    }
    std::vector<uint8_t> Render() {
        pad_.pressed = pad_.held = pad_.repeat = 0;
        pad_.consumed = 0;
        board_->Tick();
        BeginFrame();
        board_->Draw(6);
        DrawLinked();
        return EndFrame();
    }
    static int Distance(uint32_t a, uint32_t b) {
        return std::abs(int(a >> 16 & 0xFF) - int(b >> 16 & 0xFF)) +
               std::abs(int(a >> 8 & 0xFF) - int(b >> 8 & 0xFF)) +
               std::abs(int(a & 0xFF) - int(b & 0xFF));
    }
    TopWindowFormationScreen* board_ = nullptr;
};

TEST_F(TacticsDrawGe, TheMarkersSitAtTheFormationsCells) {
    const std::vector<uint8_t> shot = Render();
    Write(shot, "tactics-board-markers.png");
    int shown = 0;
    for (int32_t i = 0; i < 11; ++i) {
        const auto& m = board_->GetMarker(i);
        if (m.visible == 0) {
            continue;
        }
        uint8_t cell[2];
        sim_starter_grid_cell(cell, work_, i);
        const float x = 24.0f + 200.0f * cell[0] / 20.0f;
        const float y = 40.0f + 170.0f * cell[1] / 17.0f;
        // The 10 x 10 marker (0xE0E0E0) covers the place; the pitch (0x2E7D32) lies around.
        const uint32_t c = Pixel(shot, int(x) + 5, int(y) + 5);
        EXPECT_LT(Distance(c, 0xE0E0E0u), 90) << i << " " << std::hex << c;
        ++shown;
    }
    EXPECT_GE(shown, 10);
    EXPECT_LT(Distance(Pixel(shot, 30, 200), 0x2E7D32u), 40);
}

TEST_F(TacticsDrawGe, ThePairLinesPulseOverNinetyFrames) {
    // Every pair at the top level (above 52430 of 65535).
    for (auto& row : work_.pair_familiarity) {
        for (int32_t& v : row) {
            v = 60000;
        }
    }
    board_->Refresh();
    // A pair with a level, and the middle of its line clear of markers.
    int32_t a = -1, b = -1;
    for (int32_t i = 0; i < 11 && a < 0; ++i) {
        for (int32_t j = i + 1; j < 11; ++j) {
            const auto& mi = board_->GetMarker(i);
            const auto& mj = board_->GetMarker(j);
            if (mi.pairLevel[j] > 0 && mi.visible != 0 && mj.visible != 0 &&
                std::abs(mi.x - mj.x) + std::abs(mi.y - mj.y) > 40.0f) {
                a = i;
                b = j;
                break;
            }
        }
    }
    ASSERT_GE(a, 0) << "no starter pair with a level";
    board_->SetPairLines(true);
    const auto& ma = board_->GetMarker(a);
    const auto& mb = board_->GetMarker(b);
    const int mx = int((ma.x + mb.x) / 2);
    const int my = int((ma.y + mb.y) / 2);
    auto at = [&](int32_t phase) {
        while (board_->FrameCount() % 90 != phase) {
            Render();
        }
        return Render();
    };
    // The shot shows the frame whose count the update left one higher.
    const std::vector<uint8_t> faint = at(89);
    const std::vector<uint8_t> bright = at(44);
    const std::vector<uint8_t> faintAgain = at(89);
    Write(faint, "tactics-pair-lines-0.png");
    Write(bright, "tactics-pair-lines-45.png");
    EXPECT_GT(Distance(Pixel(bright, mx, my), Pixel(faint, mx, my)), 30);
    EXPECT_EQ(Pixel(faint, mx, my), Pixel(faintAgain, mx, my));
}

TEST_F(TacticsDrawGe, TheAreaOverlayCoversItsRectangles) {
    const std::vector<uint8_t> before = Render();
    board_->SetMode(2);
    board_->pick = LineupReference::FromIndex(5);
    const std::vector<uint8_t> shot = Render();
    Write(shot, "tactics-area-overlay.png");
    const FormationAreaOverlay& o = board_->AreaOverlay();
    ASSERT_GT(o.VertexCount(), 0);
    int changed = 0;
    for (int32_t k = 0; k < o.VertexCount(); k += 6) {
        // The corner vertices 0 and 5 span the rectangle; its middle takes the area's colour.
        const FormationPrimPoint& p0 = o.Vertices()[k];
        const FormationPrimPoint& p5 = o.Vertices()[k + 5];
        const int x = int((p0.x + p5.x) / 2);
        const int y = int((p0.y + p5.y) / 2);
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
            continue;
        }
        changed += Distance(Pixel(shot, x, y), Pixel(before, x, y)) > 30 ? 1 : 0;
    }
    EXPECT_GE(changed, o.VertexCount() / 6 / 2);
}

}  // namespace
