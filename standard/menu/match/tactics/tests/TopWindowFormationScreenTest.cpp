#include "standard/menu/match/tactics/TopWindowFormationScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "standard/menu/match/tactics/tests/TacticsScreenTestSupport.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/ImageSetTexture.h"

namespace {

class FormationBoardTest : public TacticsScreenTest {
  protected:
    TopWindowFormationScreen* Board(int32_t ownerMode, int32_t mode) {
        TopWindowFormationScreen* b = Make<TopWindowFormationScreen>();
        TopWindowFormationScreen::Params p;
        p.squad = &work_;
        p.ownerMode = ownerMode;
        b->SetParams(&p);
        Start(*b);
        b->SetMode(mode);
        b->Open();
        Press(*b, {});
        EXPECT_EQ(b->GetDecidedIndex(), TopWindowFormationScreen::kJustOpened);
        b->ClearJustOpened();
        return b;
    }
    // Confirms at one place, then at the other; the second answer.
    int32_t PickAndConfirm(TopWindowFormationScreen& b, int32_t first, int32_t second) {
        b.SetCursor(first);
        Press(b, {kPadCircle});
        EXPECT_EQ(b.GetDecidedIndex(), TopWindowFormationScreen::kPicked) << first;
        b.SetCursor(second);
        Press(b, {kPadCircle});
        return b.GetDecidedIndex();
    }
    void SetMatchStates() {
        LineupSet& set = sim_active_lineup(work_);
        for (int32_t s : set.starters) {
            work_.members[s].match_state = 2;
        }
        for (int32_t s : set.bench) {
            if (s >= 0) {
                work_.members[s].match_state = 1;
            }
        }
    }
    SquadMember& BenchMember(int32_t entry) {
        return work_.members[sim_active_lineup(work_).bench[entry]];
    }
};

TEST(FormationBoardPure, PairIndicesCoverEveryStarterPairOnceAndSoundsFollowTheResults) {
    std::set<int32_t> seen;
    for (int32_t a = 0; a < 11; ++a) {
        for (int32_t b = a + 1; b < 11; ++b) {
            const int32_t i = FormationPairIndex(a, b);
            EXPECT_TRUE(i >= 0 && i <= 54) << a << " " << b;
            EXPECT_TRUE(seen.insert(i).second) << i;
        }
    }
    EXPECT_EQ(seen.size(), 55u);
    EXPECT_EQ(FormationPairIndex(0, 1), 0);
    EXPECT_EQ(FormationPairIndex(9, 10), 54);
    EXPECT_EQ(FormationPairIndex(3, 3), -1);
    EXPECT_EQ(FormationPairIndex(4, 2), -1);
    EXPECT_EQ(FormationPairIndex(0, 11), -1);
    // Results 1 and 3 effect 0; 5 and 6 effect 1; 8 effect 8; 0, 2 and 4 effect 2; 7 none.
    const int32_t effects[9] = {2, 0, 2, 0, 2, 1, 1, -1, 8};
    for (int32_t r = 0; r < 9; ++r) {
        EXPECT_EQ(FormationResultSound(r), effects[r]) << r;
    }
    // The pulse rises over 45 frames, falls over the next 45 and repeats every 90.
    EXPECT_FLOAT_EQ(FormationPairPulse(0), 0.0f);
    EXPECT_FLOAT_EQ(FormationPairPulse(45), 1.0f);
    EXPECT_FLOAT_EQ(FormationPairPulse(30), FormationPairPulse(60));
    EXPECT_FLOAT_EQ(FormationPairPulse(17), FormationPairPulse(107));
}

TEST_F(FormationBoardTest, InMatchSwapsFollowTheMatchRules) {
    SetMatchStates();
    struct Case {
        const char* what;
        int32_t pick, cursor;
        int32_t benchState;    // for bench entry 0 (-1 keeps it)
        int32_t starterState;  // for starter 1 (-1 keeps it)
        int32_t subsLeft;      // -1: no reference squad
        int32_t result, code;
    };
    const Case cases[] = {
        {"bench entry 7", 1, 11 + 7, -1, -1, -1, 8, 2},
        {"bench entry 11", 1, 11 + 11, -1, -1, -1, 8, 2},
        {"bench member in state 3", 1, 11, 3, -1, -1, 8, 5},
        {"bench member in state 5", 1, 11, 5, -1, -1, 8, 2},
        {"starter in state 5", 1, 11, -1, 5, -1, 8, 4},
        {"starter in state 0", 1, 11, -1, 0, -1, 8, 2},
        {"no substitution left", 1, 11, -1, -1, 0, 8, 3},
        {"one substitution left", 1, 11, -1, -1, 1, 3, 0},
        {"same pick again", 1, 1, -1, -1, -1, 4, 0},
        {"two starters", 1, 2, -1, -1, -1, 3, 0},
    };
    const SquadRecord original = work_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        work_ = original;
        SetMatchStates();
        if (c.benchState >= 0) {
            BenchMember(0).match_state = c.benchState;
        }
        if (c.starterState >= 0) {
            work_.members[sim_active_lineup(work_).starters[1]].match_state = c.starterState;
        }
        const SquadRecord before = work_;
        TopWindowFormationScreen* b = Board(TopWindowFormationScreen::kInMatch, 1);
        if (c.subsLeft >= 0) {
            b->referenceSquad = &before;
            b->substitutionsLeft = c.subsLeft;
        }
        b->refusal = 0;
        EXPECT_EQ(PickAndConfirm(*b, c.pick, c.cursor), c.result);
        EXPECT_EQ(b->refusal, c.code);
        const int32_t a = sim_active_lineup(work_).starters[1];
        if (c.result == 3) {
            EXPECT_NE(a, sim_active_lineup(before).starters[1]);
            EXPECT_FALSE(b->pick.Valid());
        } else {
            EXPECT_EQ(a, sim_active_lineup(before).starters[1]);
        }
        Free(b);
    }
}

TEST_F(FormationBoardTest, PicksDropAndTheEditsStayInTheWorkCopy) {
    const auto digest = SeasonDigest();
    TopWindowFormationScreen* b = Board(TopWindowFormationScreen::kClubMenus, 1);
    const int32_t starter = sim_active_lineup(work_).starters[3];
    const int32_t bench = sim_active_lineup(work_).bench[2];
    EXPECT_EQ(PickAndConfirm(*b, 3, 11 + 2), TopWindowFormationScreen::kDone);
    EXPECT_EQ(sim_active_lineup(work_).starters[3], bench);
    EXPECT_EQ(sim_active_lineup(work_).bench[2], starter);
    // Cancel with a pick drops it (4); without one goes back (0).
    b->SetCursor(0);
    Press(*b, {kPadCircle});
    Press(*b, {kPadCross});
    EXPECT_EQ(b->GetDecidedIndex(), TopWindowFormationScreen::kPickDropped);
    EXPECT_FALSE(b->pick.Valid());
    Press(*b, {kPadCross});
    EXPECT_EQ(b->GetDecidedIndex(), TopWindowFormationScreen::kBack);
    // Display mode refuses a pick.
    b->SetMode(0);
    b->SetCursor(0);
    b->refusal = 0;
    Press(*b, {kPadCircle});
    EXPECT_EQ(b->GetDecidedIndex(), TopWindowFormationScreen::kRefused);
    EXPECT_EQ(b->refusal, 1);
    EXPECT_EQ(SeasonDigest(), digest);
    Free(b);
}

TEST_F(FormationBoardTest, SquareMovesAStarterOnTheGridAndReturnsToSwapping) {
    TopWindowFormationScreen* b = Board(TopWindowFormationScreen::kClubMenus, 1);
    const int32_t keeper = sim_lineup_keeper_position(work_);
    const int32_t mover = keeper == 10 ? 9 : 10;
    // The keeper's place never moves.
    b->SetCursor(keeper);
    b->refusal = 0;
    Press(*b, {kPadSquare});
    EXPECT_EQ(b->GetDecidedIndex(), TopWindowFormationScreen::kNone);
    EXPECT_EQ(b->refusal, 1);
    b->SetCursor(mover);
    Press(*b, {kPadSquare});
    EXPECT_EQ(b->GetDecidedIndex(), TopWindowFormationScreen::kPicked);
    EXPECT_EQ(b->GetMode(), 3);
    uint8_t before[2] = {};
    sim_starter_grid_cell(before, work_, mover);
    bool moved = false;
    for (int32_t button : {kPadLeft, kPadRight, kPadUp, kPadDown}) {
        Repeat(*b, button);
        if (b->GetDecidedIndex() == TopWindowFormationScreen::kCellMoved) {
            moved = true;
            break;
        }
    }
    EXPECT_TRUE(moved);
    uint8_t after[2] = {};
    sim_starter_grid_cell(after, work_, mover);
    EXPECT_TRUE(after[0] != before[0] || after[1] != before[1]);
    Press(*b, {kPadCircle});
    EXPECT_EQ(b->GetDecidedIndex(), TopWindowFormationScreen::kDone);
    EXPECT_EQ(b->GetMode(), 1);
    Free(b);
}

TEST_F(FormationBoardTest, TheCursorGoesToTheBestMarkerInTheDirection) {
    TopWindowFormationScreen* b = Board(TopWindowFormationScreen::kClubMenus, 1);
    // From every visible marker each direction lands on a marker ahead of it, or stays.
    struct Dir {
        int32_t button;
        float dx, dy;
    };
    const Dir dirs[] = {{kPadLeft, -1, 0}, {kPadRight, 1, 0}, {kPadUp, 0, -1}, {kPadDown, 0, 1}};
    for (int32_t from = 0; from < 23; ++from) {
        if (b->GetMarker(from).visible == 0) {
            continue;
        }
        for (const Dir& d : dirs) {
            b->SetCursor(from);
            Repeat(*b, d.button);
            const int32_t to = b->GetCursor();
            const auto& m0 = b->GetMarker(from);
            const auto& m1 = b->GetMarker(to);
            if (b->GetDecidedIndex() == TopWindowFormationScreen::kCursorMoved) {
                EXPECT_GT((m1.x - m0.x) * d.dx + (m1.y - m0.y) * d.dy, 0.0f) << from;
                if (d.dx == 0) {
                    EXPECT_EQ(from < 11, to < 11) << from;
                }
            } else {
                EXPECT_EQ(to, from);
            }
        }
    }
    // Down the bench column moves one entry at a time.
    b->SetCursor(11);
    Repeat(*b, kPadDown);
    EXPECT_EQ(b->GetCursor(), 12);
    // A place on the screen: the navigation to the right from it. A marker 30 pixels to the
    // right in line is taken; one almost straight below is too steep (beyond 65 degrees).
    const auto& keeper = b->GetMarker(0);
    b->SetCursor(5);
    b->PlaceCursorNear(keeper.x - 30.0f, keeper.y);
    EXPECT_EQ(b->GetCursor(), 0);
    b->SetCursor(5);
    b->PlaceCursorNear(keeper.x - 1.0f, keeper.y - 30.0f);
    EXPECT_NE(b->GetCursor(), 0);
    Free(b);
}

TEST_F(FormationBoardTest, ThePlacesAndObjectsComeFromTheLayoutsAndSettleAfterOpening) {
    TopWindowFormationScreen* b = Make<TopWindowFormationScreen>();
    TopWindowFormationScreen::Params p;
    p.squad = &work_;
    b->SetParams(&p);
    Start(*b);
    b->Open();
    // Open with the opening animations running, then settled.
    EXPECT_EQ(b->GetStatus(), 3);
    EXPECT_EQ(b->MarkerAnimation(0), 65538);
    EXPECT_EQ(b->CursorAnimation(), 65540);
    ASSERT_TRUE(Until(*b, 4));
    // The pitch lies between the parts root's parts 5 (24, 40) and 6 (224, 210); the bench
    // places are its parts 7..18 (262, 40 + 17k).
    for (int32_t i = 0; i < 11; ++i) {
        uint8_t cell[2];
        sim_starter_grid_cell(cell, work_, i);
        EXPECT_FLOAT_EQ(b->GetMarker(i).x, 24.0f + 200.0f * cell[0] / 20.0f) << i;
        EXPECT_FLOAT_EQ(b->GetMarker(i).y, 40.0f + 170.0f * cell[1] / 17.0f) << i;
    }
    for (int32_t k = 0; k < 12; ++k) {
        EXPECT_FLOAT_EQ(b->GetMarker(11 + k).x, 262.0f) << k;
        EXPECT_FLOAT_EQ(b->GetMarker(11 + k).y, 40.0f + 17.0f * k) << k;
    }
    // The badge shows the active set and tactic: 90-92 for set A, 93-95 for set B.
    struct Badge {
        int32_t set, tactic, animation;
    };
    for (const Badge& c : {Badge{0, 0, 90}, Badge{0, 2, 92}, Badge{1, 1, 94}}) {
        work_.active_lineup = c.set;
        sim_active_lineup(work_).active_tactic = static_cast<uint8_t>(c.tactic);
        Press(*b, {});
        EXPECT_EQ(b->BadgeAnimation(), c.animation) << c.set << c.tactic;
    }
    work_.active_lineup = 0;
    // Status icons: flag bit 28 gives code 2 (animation 85), bit 17 code 3 (86); none without.
    const int32_t s0 = sim_active_lineup(work_).starters[0];
    const int32_t s1 = sim_active_lineup(work_).starters[1];
    work_.members[s0].flags |= 1u << 28;
    work_.members[s1].flags |= 1u << 17;
    b->Refresh();
    Press(*b, {});
    EXPECT_EQ(b->GetMarker(0).status, 2);
    EXPECT_EQ(b->StatusAnimation(0), 85);
    EXPECT_EQ(b->StatusAnimation(1), 86);
    EXPECT_EQ(b->StatusAnimation(2), -1);
    // A refresh after the squad changed rebuilds the markers from it.
    sim_lineup_move_entry(work_, 10, 1, 0);
    b->Refresh();
    uint8_t cell[2];
    sim_starter_grid_cell(cell, work_, 10);
    EXPECT_FLOAT_EQ(b->GetMarker(10).x, 24.0f + 200.0f * cell[0] / 20.0f);
    b->Close();
    EXPECT_EQ(b->GetStatus(), 5);
    EXPECT_EQ(b->MarkerAnimation(0), 65539);
    ASSERT_TRUE(Until(*b, 6));
    Free(b);
}

TEST(FormationAreaOverlayPure, AreasMapToThePitchInsetAndTakeTheirClassColours) {
    FormationAreaOverlay o;
    const float pitch[4] = {24, 40, 200, 170};
    ASSERT_TRUE(o.Add({2, 3, 4, 5}, pitch, 0x11223344u));
    ASSERT_EQ(o.VertexCount(), 6);
    // Columns 2..5 from (2 - 0.5) / 20 to (6 - 0.5) / 20 of the width, rows 3..7 by 17, one
    // pixel inside.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int32_t k = 0; k < 6; ++k) {
        const FormationPrimPoint& p = o.Vertices()[k];
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        EXPECT_EQ(p.colour, 0x11223344u);
    }
    EXPECT_FLOAT_EQ(minX, 40.0f);
    EXPECT_FLOAT_EQ(maxX, 78.0f);
    EXPECT_FLOAT_EQ(minY, 66.0f);
    EXPECT_FLOAT_EQ(maxY, 114.0f);
    for (int32_t k = 1; k < 13; ++k) {
        EXPECT_TRUE(o.Add({0, 0, 1, 1}, pitch, 0));
    }
    EXPECT_EQ(o.VertexCount(), 78);
    EXPECT_FALSE(o.Add({0, 0, 1, 1}, pitch, 0));
    struct Colour {
        int32_t cls;
        uint32_t tint, abgr;
    };
    const Colour colours[] = {{0, 0xFFFFFFFFu, 0xc09f9f9fu}, {1, 0xFFFFFFFFu, 0xc0bfbf3fu},
                              {2, 0xFFFFFFFFu, 0xc0ff7f3fu}, {3, 0xFFFFFFFFu, 0xc0ff0000u},
                              {7, 0xFFFFFFFFu, 0xc09f9f9fu}, {3, 0x80FFFFFFu, 0x60ff0000u}};
    for (const Colour& c : colours) {
        EXPECT_EQ(FormationAreaOverlay::ClassColour(c.cls, c.tint), c.abgr) << c.cls;
    }
}

TEST_F(FormationBoardTest, AMovedStarterShowsTheAreasItMayTake) {
    TopWindowFormationScreen* b = Board(TopWindowFormationScreen::kClubMenus, 2);
    EXPECT_EQ(b->AreaOverlay().VertexCount(), 0);
    b->SetCursor(5);
    Press(*b, {kPadCircle});
    ASSERT_EQ(b->GetDecidedIndex(), TopWindowFormationScreen::kPicked);
    uint8_t allowed[13] = {};
    sim_lineup_allowed_moves(allowed, work_, 5);
    int32_t n = 0;
    for (uint8_t a : allowed) {
        n += a != 0 ? 1 : 0;
    }
    ASSERT_GT(n, 0);
    EXPECT_EQ(b->AreaOverlay().VertexCount(), 6 * n);
    for (int32_t k = 0; k < b->AreaOverlay().VertexCount(); ++k) {
        const FormationPrimPoint& p = b->AreaOverlay().Vertices()[k];
        // Cells are centred on the grid lines: the areas reach half a cell past the corners.
        EXPECT_GE(p.x, 24.0f - 5.0f);
        EXPECT_LE(p.x, 224.0f + 5.0f);
        EXPECT_GE(p.y, 40.0f - 5.0f);
    }
    // Ending the move clears the areas.
    Press(*b, {kPadCircle});
    EXPECT_EQ(b->GetDecidedIndex(), TopWindowFormationScreen::kDone);
    EXPECT_EQ(b->AreaOverlay().VertexCount(), 0);
    Free(b);
}

TEST_F(FormationBoardTest, TrainingIconsFollowTheGainLevelsAndTheRestFlag) {
    TrainingRecord training = sim_state().own.training;
    training.rested_mask = 0;
    struct Case {
        uint16_t gain;
        bool rested;
        int32_t item;
    };
    // Below 1, 25, 40 and 65535 give levels 0-3 (items 75, 73, 71, 69); 65535 shows 75; a
    // flagged slot 77.
    const Case cases[] = {{0, false, 75},  {1, false, 73},     {24, false, 73},    {25, false, 71},
                          {40, false, 69}, {65534, false, 69}, {65535, false, 75}, {30, true, 77}};
    const int32_t slot = sim_active_lineup(work_).starters[3];
    for (const Case& c : cases) {
        training.gains[slot] = c.gain;
        training.rested_mask = c.rested ? 1u << slot : 0u;
        TopWindowFormationScreen* b = Make<TopWindowFormationScreen>();
        TopWindowFormationScreen::Params p;
        p.squad = &work_;
        p.training = &training;
        b->SetParams(&p);
        Start(*b);
        b->SetMode(9);
        EXPECT_EQ(b->GetMarker(3).trainingItem, c.item) << c.gain;
        EXPECT_TRUE(b->HasTrainingIcon(3));
        Free(b);
    }
    // Entering mode 9 on an open board plays the markers' opening again.
    TopWindowFormationScreen* b = Board(TopWindowFormationScreen::kClubMenus, 1);
    ASSERT_TRUE(Until(*b, 4));
    b->SetMode(9);
    EXPECT_EQ(b->MarkerAnimation(0), 65538);
    EXPECT_EQ(b->GetStatus(), 3);
    Free(b);
}

TEST_F(FormationBoardTest, MarkersShowTheShortNameConditionIconAndRatingBars) {
    // The condition icon: item by the member's line, animation by his condition level (status
    // 2 gives 9, status 1 gives 8): defence 17 with 23, attack 51 with 57, keeper 0 with 6.
    struct Case {
        int32_t entry, position, status, item, animation;
    };
    const Case cases[] = {{0, 1, 2, 17, 23}, {1, 11, 1, 51, 57}, {2, 0, 2, 0, 6}};
    for (const Case& c : cases) {
        SquadMember& m = BenchMember(c.entry);
        m.position = c.position;
        m.status = c.status;
    }
    TopWindowFormationScreen* b = Board(TopWindowFormationScreen::kClubMenus, 1);
    Press(*b, {});
    for (const Case& c : cases) {
        const int32_t i = 11 + c.entry;
        EXPECT_EQ(b->GetMarker(i).conditionItem, c.item) << c.entry;
        EXPECT_EQ(b->ConditionAnimation(i), c.animation) << c.entry;
    }
    // Every shown member's name is his short name; the bars are his first two sub-ratings
    // over 100.
    for (int32_t i = 0; i < 23; ++i) {
        const int32_t slot = b->SlotAtCursor(LineupReference::FromIndex(i));
        if (slot < 0) {
            continue;
        }
        uint16_t expected[5] = {};
        SetShortPersonName(expected, work_.members[slot].player_id);
        const char16_t* shown = b->NameText(i).Text();
        for (int32_t k = 0; k < 5 && expected[k] != 0; ++k) {
            EXPECT_EQ(static_cast<uint16_t>(shown[k]), expected[k]) << i;
        }
        EXPECT_NE(shown[0], 0) << i;
        uint8_t ratings[6] = {};
        sim_member_ratings(ratings, work_.members[slot], &work_);
        EXPECT_FLOAT_EQ(b->BarScale(i, 0), ratings[0] / 100.0f) << i;
        EXPECT_FLOAT_EQ(b->BarScale(i, 1), ratings[1] / 100.0f) << i;
    }
    // A swap carries the name to the other place.
    const char16_t first = b->NameText(11).Text()[0];
    ASSERT_EQ(PickAndConfirm(*b, 11, 12), TopWindowFormationScreen::kDone);
    EXPECT_EQ(b->NameText(12).Text()[0], first);
    Free(b);
}

TEST_F(FormationBoardTest, NamesAreDrawnInTheirTints) {
    // In a match: off the field grey, on it with the flag byte cyan, otherwise white; before a
    // match a member with a status icon grey, on a locked bench entry darker; mode 4 greys
    // the members who may not take mark A.
    struct Case {
        int32_t owner, mode, index, state, flags;
        uint8_t flagByte;
        uint32_t tint;
    };
    const Case cases[] = {
        {TopWindowFormationScreen::kInMatch, 1, 11, 3, 0, 0, 0xff808080u},
        {TopWindowFormationScreen::kInMatch, 1, 0, 2, 0, 1, 0xff00c0c0u},
        {TopWindowFormationScreen::kInMatch, 1, 1, 2, 0, 0, 0xffffffffu},
        {TopWindowFormationScreen::kBeforeMatch, 1, 2, 2, 1 << 28, 0, 0xff808080u},
        {TopWindowFormationScreen::kBeforeMatch, 1, -1, 1, 1 << 17, 0, 0xff505050u},
        {TopWindowFormationScreen::kBeforeMatch, 1, 3, 2, 0, 0, 0xffffffffu},
        {TopWindowFormationScreen::kClubMenus, 4, 4, 0, 1 << 17, 0, 0xff808080u},
    };
    // -1: a locked bench entry (7..11), given the member of entry 6.
    LineupSet& set = sim_active_lineup(work_);
    ASSERT_GE(set.bench[6], 0);
    set.bench[7] = set.bench[6];
    set.bench[6] = -1;
    const int32_t locked = 11 + 7;
    for (Case c : cases) {
        SetMatchStates();
        c.index = c.index < 0 ? locked : c.index;
        const int32_t slot = c.index < 11 ? sim_active_lineup(work_).starters[c.index]
                                          : sim_active_lineup(work_).bench[c.index - 11];
        ASSERT_GE(slot, 0) << c.index;
        SquadMember& m = work_.members[slot];
        const SquadMember saved = m;
        m.match_state = c.state;
        m.flags |= static_cast<uint32_t>(c.flags);
        m.match_bytes[0] = c.flagByte;
        TopWindowFormationScreen* b = Board(c.owner, c.mode);
        Press(*b, {});
        EXPECT_EQ(b->NameText(c.index).Tint(), c.tint) << c.owner << " " << c.index;
        Free(b);
        m = saved;
    }
}

// Mode 8 tints the members its owner marks (by member slot, kept over rebuilds) orange; the
// pick modes take a place by the mode's rule, and a pick the owner drops ends its mark.
TEST_F(FormationBoardTest, ModeEightMarksAndThePickModesRules) {
    TopWindowFormationScreen* b = Board(TopWindowFormationScreen::kClubMenus, 8);
    const int32_t marked = sim_active_lineup(work_).starters[2];
    b->SetMarkedSlots(1u << marked);
    Press(*b, {});
    EXPECT_EQ(b->NameText(2).Tint(), 0xffc08000u);
    EXPECT_EQ(b->NameText(3).Tint(), 0xffffffffu);
    b->Refresh();
    b->SetMode(0);
    b->SetMode(8);
    Press(*b, {});
    EXPECT_EQ(b->NameText(2).Tint(), 0xffc08000u);
    b->SetMode(1);
    Press(*b, {});
    EXPECT_EQ(b->NameText(2).Tint(), 0xffffffffu);
    // An empty bench entry: only the swap mode takes it.
    LineupSet& set = sim_active_lineup(work_);
    set.bench[5] = -1;
    b->Refresh();
    struct Case {
        int32_t mode, index;
        bool picks;
    };
    const Case cases[] = {{0, 2, false},  {1, 2, true},   {1, 16, true}, {6, 2, true},
                          {8, 16, false}, {8, 2, true},   {9, 2, false}, {10, 2, true},
                          {11, 2, false}, {7, 16, false}, {2, 2, true}};
    for (const Case& c : cases) {
        b->SetMode(c.mode);
        EXPECT_EQ(b->MayPick(LineupReference::FromIndex(c.index)), c.picks)
            << c.mode << " " << c.index;
    }
    b->SetMode(8);
    b->SetCursor(2);
    Press(*b, {kPadCircle});
    EXPECT_EQ(b->GetDecidedIndex(), TopWindowFormationScreen::kPicked);
    Press(*b, {});
    EXPECT_EQ(b->PickMarkAnimation(), 65538);
    b->pick = {};
    Press(*b, {});
    EXPECT_EQ(b->PickMarkAnimation(), 65539);
    Free(b);
}

TEST_F(FormationBoardTest, TheOpponentViewShowsItsExtrasAndTheOpponentsEmblem) {
    auto opponent = std::make_unique<SquadRecord>(work_);
    opponent->club_id = 5;
    struct Case {
        bool opponent, deferred;
        int32_t club;
    };
    for (const Case& c :
         {Case{true, false, 5}, Case{true, true, 5}, Case{false, false, work_.club_id}}) {
        TopWindowFormationScreen* b = Make<TopWindowFormationScreen>();
        TopWindowFormationScreen::Params p;
        p.squad = &work_;
        p.opponent = c.opponent ? opponent.get() : nullptr;
        p.ownerMode = TopWindowFormationScreen::kBeforeMatch;
        p.deferEmblem = c.deferred ? 1 : 0;
        b->SetParams(&p);
        Start(*b);
        b->SetMode(11);
        b->Open();
        Press(*b, {});
        EXPECT_TRUE(b->HasOpponentExtras());
        EXPECT_EQ(b->Shown(), p.opponent);
        // The opponent's club, else the shown squad's; a deferred load waits for its reload.
        EXPECT_EQ(b->EmblemClub(), c.club);
        EXPECT_EQ(b->EmblemRequested(), !c.deferred);
        b->ReloadEmblem();
        Press(*b, {});
        EXPECT_TRUE(b->EmblemRequested());
        // These tests hold no emblem archive: the board goes on without the picture.
        EXPECT_FALSE(b->EmblemShown());
        Free(b);
    }
}

TEST_F(FormationBoardTest, ScreenFlagEightHidesTheCursorAndThePickMark) {
    TopWindowFormationScreen* b = Board(TopWindowFormationScreen::kClubMenus, 1);
    EXPECT_EQ(b->CursorAnimation(), 65540);
    b->SetCursor(2);
    Press(*b, {kPadCircle});
    ASSERT_EQ(b->GetDecidedIndex(), TopWindowFormationScreen::kPicked);
    EXPECT_EQ(b->PickMarkAnimation(), 65538);
    // Hidden while the flag is set (cursor 65542, pick mark 65539), shown again after.
    b->SetFlags(MenuScreen::kFlagCursorInactive);
    Press(*b, {});
    EXPECT_EQ(b->CursorAnimation(), 65542);
    EXPECT_EQ(b->PickMarkAnimation(), 65539);
    b->ClearFlags(MenuScreen::kFlagCursorInactive);
    Press(*b, {});
    EXPECT_EQ(b->CursorAnimation(), 65540);
    EXPECT_EQ(b->PickMarkAnimation(), 65538);
    Free(b);
}

TEST(FormationPairLinesPure, OneQuadPerShownPairWithALevelAroundItsLine) {
    FormationPairLines::End ends[11] = {};
    int32_t levels[11][11] = {};
    // Starters 0 and 1 ten apart on a row, 2 on top of 1 but hidden, 3 on top of 0.
    ends[0] = {20, 30, true};
    ends[1] = {30, 30, true};
    ends[2] = {30, 30, false};
    ends[3] = {20, 30, true};
    levels[0][1] = 2;
    levels[0][2] = 3;
    levels[1][2] = 1;
    levels[0][3] = 1;
    levels[1][3] = 0;
    FormationPairLines lines;
    lines.Build(ends, levels, 45);
    // (0, 1) and the coinciding (0, 3); a hidden end or level 0 draws nothing.
    ASSERT_EQ(lines.QuadCount(), 2);
    const FormationPrimPoint* q = lines.Vertices();
    float minY = 1e9f, maxY = -1e9f;
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_TRUE(q[k].x == 20.0f || q[k].x == 30.0f) << k;
        minY = std::min(minY, q[k].y);
        maxY = std::max(maxY, q[k].y);
        // Frame 45 is the top of the pulse.
        EXPECT_EQ(q[k].colour >> 24, 255u) << k;
    }
    // The quad straddles its line evenly.
    EXPECT_GT(maxY, 30.0f);
    EXPECT_FLOAT_EQ(maxY - 30.0f, 30.0f - minY);
    // Coinciding ends take a vertical direction: the quad's width lies across it, in x.
    float minX = 1e9f, maxX = -1e9f;
    for (int32_t k = 6; k < 12; ++k) {
        minX = std::min(minX, q[k].x);
        maxX = std::max(maxX, q[k].x);
    }
    EXPECT_GT(maxX - minX, 0.0f);
    // The pulse's bottom is transparent; every pair at a level gives all 55.
    lines.Build(ends, levels, 0);
    EXPECT_EQ(lines.Vertices()[0].colour >> 24, 0u);
    for (int32_t a = 0; a < 11; ++a) {
        ends[a] = {10.0f * a, 5.0f * (a % 3), true};
        for (int32_t b = 0; b < 11; ++b) {
            levels[a][b] = 3;
        }
    }
    lines.Build(ends, levels, 20);
    EXPECT_EQ(lines.QuadCount(), 55);
}

}  // namespace
