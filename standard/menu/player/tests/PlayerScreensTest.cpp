/*
 * Drives the player list screens and the policy graph board inside a running app and checks the
 * rows, footers, decisions and draw priorities they report. Run adds a screen to a task as a node,
 * attaches a pad, lets the test set the screen's data, steps frames until it is ready, starts it
 * and hands it to the test body, then takes everything down again. Data has to be set before
 * loading, because PlayerListScreen builds its rows from the count it has at that time. The board
 * offsets, zone radii and clip rectangle are checked through plain calls, with no app running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/menu/player/PolicyGraphScreen.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvPart.h"

namespace {

using playertest::Entries;

// Run points app_ at the app it is given and creates a new pad_ for its screen, so Frames belongs
// inside a body passed to Run. A test that calls RunInApp directly steps the app through its own
// argument instead.
class PlayerScreens : public AppMenuTest {
  protected:
    void SetUp() override { playertest::WritePlayerMenuDisc(); }

    // A started screen of kind S held by a plain task; `prepare` before it loads.
    template <class S>
    void Run(const std::function<void(S&)>& prepare, const std::function<void(S&)>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            // The pack is loaded before the screen exists and released after the screen's task is
            // deleted, so it outlives the screen.
            FileBase* common = QlvManager::LoadPack(nullptr, 155, MemRootHeap(kHeapResident), 0);
            TaskBase* task = gTaskManager->CreateTask(0, 0, nullptr);
            ASSERT_NE(task, nullptr);
            const int32_t id = task->AddNode<S>(nullptr);
            auto* screen = static_cast<S*>(task->FindNode(id));
            ASSERT_NE(screen, nullptr);
            pad_ = gInputManager->CreatePadState(MemRootHeap(kHeapInstance));
            screen->Input()->Attach(pad_);
            screen->RefreshInput();
            // The screen gets its data here, before the frames below let it load; a count set
            // later would go through Reload, which PlayerListScreen limits to the rows already
            // built.
            prepare(*screen);
            // The limit of 120 frames turns a screen that never becomes ready into a failure of
            // the ASSERT below instead of an endless loop.
            for (int f = 0; f < 120 && screen->state != MenuScreen::kReady; ++f) {
                app.Frame();
            }
            ASSERT_EQ(screen->state, MenuScreen::kReady);
            screen->Start();
            // An ASSERT that fails inside body returns from body alone, so the node, the task and
            // the pack are still released afterwards.
            body(*screen);
            task->DestroyNode(id);
            gTaskManager->DeleteTask(0, 0);
            FileRelease(common);
            app.Frame();
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_->Frame();
        }
    }
    PadState* pad_ = nullptr;
};

// The club name edit's lookups read tables 1, 2 and 7 of file 417; an id a table lacks and a
// file not loaded give the missing-text mark.
TEST_F(PlayerScreens, NamePackTextsReadTheirTablesOfFile417) {
    ASSERT_TRUE(
        stdfix::writeDiscFileById((AppRoot() / "disc").string(), 417, stdfix::clubEditTextPack()));
    RunInApp([](AppSystem& app) {
        // Asked before the file is loaded: id 1 exists in table 1 (the cases below expect "North"
        // for it), so the mark here comes from the file being absent and not from the id.
        EXPECT_EQ(std::u16string(NamePackText1(1)), u"!");
        FileBase* file = QlvManager::LoadFile(nullptr, 417, MemRootHeap(kHeapMode), 0);
        for (int n = 0; n < 100 && !FileBase::IsLoaded(file); ++n) {
            app.Frame();
        }
        ASSERT_TRUE(FileBase::IsLoaded(file));
        // Each case pairs a lookup function with an id, which shows that the same id reads a
        // different table through each function: id 2 is "Harbour", "Rovers" or "Athletic". Id 61
        // is the one that table 2 lacks.
        const struct {
            const char16_t* (*lookup)(int32_t);
            int32_t id;
            const char16_t* text;
        } cases[] = {
            {&NamePackText1, 1, u"North"},    {&NamePackText1, 2, u"Harbour"},
            {&NamePackText2, 2, u"Rovers"},   {&NamePackText7, 1, u"FC"},
            {&NamePackText7, 2, u"Athletic"}, {&NamePackText2, 61, u"!"},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(std::u16string(c.lookup(c.id)), std::u16string(c.text)) << c.id;
        }
        FileRelease(file);
    });
}

// No rows for an empty list; 11 rows fit without a scroll bar, 12 add it; a count above 50
// keeps 50.
TEST_F(PlayerScreens, ListRowsAndScrollBarFollowTheCount) {
    const struct {
        int32_t n;
        int32_t rows;
        int32_t visible;
        // The cases sit on both sides of each limit. With 12 players all 12 rows are built but 11
        // are visible, so the bar appears; with 60 the count is cut to 50 and the visible rows
        // stay at 11.
        bool bar;
    } cases[] = {{0, 0, 0, false}, {11, 11, 11, false}, {12, 12, 11, true}, {60, 50, 11, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // The entries live outside Run because both lambdas use them by reference; they have to
        // last until Run returns.
        const std::vector<PlayerListEntry> e = Entries(c.n);
        Run<PlayerListScreen>([&](PlayerListScreen& l) { l.SetPlayers(e.data(), c.n); },
                              [&](PlayerListScreen& l) {
                                  Frames(2);
                                  EXPECT_EQ(l.RowCount(), c.rows);
                                  EXPECT_EQ(l.BuiltRows(), c.rows);
                                  EXPECT_EQ(l.VisibleRows(), c.visible);
                                  EXPECT_EQ(l.control.GetEntryCount(), c.rows);
                                  EXPECT_EQ(l.HasScrollBar(), c.bar);
                                  EXPECT_EQ(l.control.UpArrow() != nullptr, c.bar);
                              });
        // The framework calls SetUp once per test, but this test runs one app per case, so the
        // disc is written again for the next case.
        SetUp();
    }
}

// A reload never touches more rows than were built; rows shown in an order attach those rows;
// SetRowValue clamps into the rows.
TEST_F(PlayerScreens, ReloadOrderAndRowValuesStayInsideTheBuiltRows) {
    std::vector<PlayerListEntry> e = Entries(20);
    e[1].unavailable = 1;
    Run<PlayerListScreen>([&](PlayerListScreen& l) { l.SetPlayers(e.data(), 3); },
                          [&](PlayerListScreen& l) {
                              Frames(2);
                              ASSERT_EQ(l.BuiltRows(), 3);
                              // RowCount follows the new data while the control keeps its 3
                              // entries, so the two counts may differ after a reload that is
                              // larger than the first one.
                              l.Reload(e.data(), 20);
                              EXPECT_EQ(l.RowCount(), 20);
                              EXPECT_EQ(l.control.GetEntryCount(), 3);
                              EXPECT_EQ(l.GetRow(1).unavailable, 1);
                              // Rows 2 and 0 exist and are attached. Row 7 is beyond the 3 built
                              // rows and -1 is no row, so both are skipped and 2 entries remain.
                              const int32_t order[4] = {2, 0, 7, -1};
                              l.ShowRowsInOrder(order, 4);
                              EXPECT_EQ(l.control.GetEntryCount(), 2);
                              l.Reload(e.data(), 3);
                              EXPECT_EQ(l.control.GetEntryAlternate(1), 1);  // unavailable
                              // Row 99 is clamped to the last built row, 2, and row -5 to row 0.
                              // The two values differ, so a write that landed in the wrong row
                              // would show.
                              l.SetRowValue(99, 2);
                              l.SetRowValue(-5, 3);
                              EXPECT_EQ(l.control.GetEntryAlternate(2), 2);
                              EXPECT_EQ(l.control.GetEntryAlternate(0), 3);
                          });
}

// Cancel answers 10000 from any row and enter the row; with option 8 cancel is ignored; with
// option 4 enter decides nothing.
TEST_F(PlayerScreens, CancelAndTheTwoOptions) {
    const struct {
        int32_t noDecision, noCancel;
        int32_t downs;
        const char* button;
        int32_t decision;
    } cases[] = {{0, 0, 0, "CROSS", 10000},
                 {0, 0, 3, "CROSS", 10000},
                 {0, 0, 2, "CIRCLE", 2},
                 {0, 1, 2, "CROSS", -1},
                 {1, 0, 1, "CIRCLE", -1}};
    const std::vector<PlayerListEntry> e = Entries(8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downs);
        Run<PlayerListScreen>(
            [&](PlayerListScreen& l) {
                l.SetOptions(c.noDecision, c.noCancel, 0);
                l.SetPlayers(e.data(), 8);
            },
            [&](PlayerListScreen& l) {
                // The mask 0xC keeps just the two option bits under test, so other bits the screen
                // may set do not matter here.
                EXPECT_EQ(l.Options() & 0xCu, (c.noDecision ? 4u : 0u) | (c.noCancel ? 8u : 0u));
                Frames(20);
                // The button name is repeated once for each step; with 0 downs the list is empty
                // and the cursor stays on row 0.
                Press(std::vector<std::string>(static_cast<size_t>(c.downs), "DOWN"));
                EXPECT_EQ(l.GetCursor(), c.downs);
                Press({c.button});
                Frames(4);
                // The decided index counts only when the status is 4. Otherwise -1 stands for
                // "nothing decided", which keeps an ignored button apart from a decision on row 0.
                EXPECT_EQ(l.GetStatus() == 4 ? l.GetDecidedIndex() : -1, c.decision);
            });
        SetUp();
    }
}

// The four-column list declares 50 rows whatever the count and always has its scroll bar; its
// footer follows the last shown row; kind 1 keeps the cursor still; a reload builds the rows
// again for the new count.
TEST_F(PlayerScreens, TheBasicListAlwaysDeclaresFiftyRows) {
    // The footer item is the count, capped at 11, plus 2: 3 players give 3 + 2 = 5, and both 11
    // and 30 give 11 + 2 = 13.
    const struct {
        int32_t n;
        int32_t footer;
    } cases[] = {{0, 2}, {3, 5}, {11, 13}, {30, 13}};
    const std::vector<PlayerListEntry> e = Entries(40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Run<PlayerListBasicScreen>(
            [&](PlayerListBasicScreen& l) {
                l.SetOptions(0, 0, 1);
                l.SetPlayers(e.data(), c.n);
            },
            [&](PlayerListBasicScreen& l) {
                Frames(2);
                EXPECT_EQ(l.control.GetEntryCapacity(), 50);
                EXPECT_EQ(l.control.GetEntryCount(), c.n);
                EXPECT_TRUE(l.HasScrollBar());
                EXPECT_EQ(l.FooterItem(), c.footer);
                EXPECT_EQ(l.Options(), 8u);
                // Here a reload from c.n to 40 players raises the entry count to 40, unlike
                // PlayerListScreen, whose entries stay at the number first built.
                l.Reload(e.data(), 40);
                EXPECT_EQ(l.control.GetEntryCount(), 40);
                EXPECT_EQ(l.FooterItem(), 13);
            });
        SetUp();
    }
    // This screen is built directly, without a task or loaded files, since the options, the frame
    // kind and the cut to 50 rows can all be read before loading.
    PlayerListBasicScreen kind1(nullptr, 0, nullptr);
    kind1.SetOptions(1, 1, 0);
    // 0x84 is bit 0x80 plus bit 4. Bit 8, which the second argument sets in PlayerListScreen, is
    // absent here although that argument is 1.
    EXPECT_EQ(kind1.Options(), 0x84u);
    EXPECT_EQ(kind1.FrameKind(), 1);
    const std::vector<PlayerListEntry> many = Entries(60);
    kind1.SetPlayers(many.data(), 60);
    EXPECT_EQ(kind1.RowCount(), 50);
}

// Builds a board whose member i has the i-th id, so an id of 0 leaves a gap and later members keep
// their index. The x values step by 65535 / 22 in whole numbers: member 1 gets 2978. The list must
// not be longer than the members array, as the loop does not check it.
FormationBoardData Board(const std::vector<int32_t>& ids, int32_t level) {
    FormationBoardData d{};
    for (size_t i = 0; i < ids.size(); ++i) {
        FormationBoardMember& m = d.members[i];
        m.playerId = ids[i];
        m.x = 65535 * static_cast<int32_t>(i) / 22;
        m.y = 0;
        m.number = static_cast<int32_t>(i) * 7;
        m.kind = static_cast<int32_t>(i % 4);
    }
    d.zoneColumn = 2;
    d.zoneRow = 3;
    d.zoneLevel = level;
    return d;
}

TEST(PolicyGraph, BoardOffsetsAndZoneRadii) {
    EXPECT_FLOAT_EQ(PolicyGraphScreen::BoardToScreen(0), 15.5f);
    EXPECT_FLOAT_EQ(PolicyGraphScreen::BoardToScreen(65535), 139.5f);
    // The board range 0..65535 maps onto 124 pixels starting at 15.5, which is why 65535 lands on
    // 139.5.
    EXPECT_FLOAT_EQ(PolicyGraphScreen::BoardToScreen(32768), 32768.0f * 124.0f / 65535.0f + 15.5f);
    const struct {
        int32_t level;
        float r1, r2;
    } radii[] = {{0, 0, 0}, {1, 7, 15}, {2, 23, 46}, {3, 38, 77}, {4, 38, 77}, {9, 38, 77}};
    for (const auto& c : radii) {
        // Starting from -1, which no case expects, shows a radius that Radii did not write; a
        // start of 0 would hide it at level 0.
        float r1 = -1;
        float r2 = -1;
        ZoneOverlay::Radii(c.level, &r1, &r2);
        EXPECT_EQ(r1, c.r1) << c.level;
        EXPECT_EQ(r2, c.r2) << c.level;
    }
    // Centre of cell (2, 3) from the corner (10, 20); ring 2 of level 5 runs from 38 to 77 at 0
    // degrees, in the tint of the corner part.
    ZoneOverlay z;
    // Level 5 takes the radii of level 3, as do levels 4 and 9 above.
    z.SetZone(2, 3, 5);
    const float tint[4] = {255, 255, 255, 255};
    z.Layout(10, 20, tint);
    // The cells are 31 pixels wide, and 15.5 is half a cell: 2 x 31 + 15.5 + 10 = 87.5 across, and
    // 3 x 31 + 15.5 + 20 = 128.5 down.
    EXPECT_FLOAT_EQ(z.CentreX(), 2 * 31 + 15.5f + 10);
    EXPECT_FLOAT_EQ(z.CentreY(), 3 * 31 + 15.5f + 20);
    EXPECT_FLOAT_EQ(z.Ring(1)[0].x - z.CentreX(), 38);
    EXPECT_FLOAT_EQ(z.Ring(1)[1].x - z.CentreX(), 77);
    // Ring points come in pairs, inner edge then outer edge, so point 6 has its outer edge at
    // index 6 x 2 + 1 = 13. With 90 degrees at point 6 the points are 15 degrees apart.
    EXPECT_NEAR(z.Ring(1)[13].y - z.CentreY(), 77, 1e-3);  // 90 degrees: point 6's outer edge
    // The bytes run red, green, blue, alpha. Green 0.7 x 255 = 178.5 is stored as 178 (B2), and
    // alpha 0.6 x 255 = 153 is 99 in hexadecimal.
    EXPECT_EQ(z.Ring(0)[1].colour, 0xFFB20099u);           // (1, 0.7, 0, 0.6) x 255
    EXPECT_EQ(z.Ring(1)[0].colour, 0xFFFF0099u);           // (1, 1, 0, 0.6)
    // The rings are clipped to the pitch: corners 15.5 and 139.5 cover pixels 15..139.
    Draw2DState corner{};
    corner.tx = 139.5f;
    corner.ty = 139.5f;
    int32_t clip[4] = {};
    ZoneOverlay::ClipRect(15.5f, 15.5f, &corner, clip);
    EXPECT_EQ(clip[0], 15);
    EXPECT_EQ(clip[1], 15);
    // Elements 2 and 3 are a width and a height, not a far corner: 139 - 15 + 1 = 125 pixels.
    EXPECT_EQ(clip[2], 125);
    EXPECT_EQ(clip[3], 125);
    // Without a corner state there is no far edge to measure to, and the size becomes 480 by 272.
    ZoneOverlay::ClipRect(15.5f, 15.5f, nullptr, clip);
    EXPECT_EQ(clip[2], 480);
    EXPECT_EQ(clip[3], 272);
}

// Members of id 0 get no marker and the others keep their order; the selected marker draws at
// 151 above the ring at 150; the markers above it step down once; a second selection of the
// same member changes nothing.
TEST_F(PlayerScreens, BoardMarkersAndTheSelection) {
    const std::vector<int32_t>& p = playertest::PlayerIds();
    const FormationBoardData data = Board({p[0], 0, p[1], p[2], 0, p[3]}, 2);
    Run<PolicyGraphScreen>([&](PolicyGraphScreen& b) { b.SetBoard(data); },
                           [&](PolicyGraphScreen& b) {
                               Frames(2);
                               ASSERT_EQ(b.ShownCount(), 4);
                               EXPECT_EQ(b.MarkerMember(0), 0);
                               EXPECT_EQ(b.MarkerMember(1), 2);
                               EXPECT_EQ(b.MarkerMember(2), 3);
                               EXPECT_EQ(b.MarkerMember(3), 5);
                               EXPECT_FALSE(b.RingShown());
                               for (int32_t k = 0; k < 4; ++k) {
                                   // A marker's priority comes from its member index and not its
                                   // marker index, so the gaps left by id 0 remain: 120, 122, 123,
                                   // 125.
                                   EXPECT_EQ(b.MarkerPriority(k), 120 + b.MarkerMember(k));
                               }
                               b.SelectPlayer(p[1]);
                               EXPECT_TRUE(b.RingShown());
                               // SelectPlayer takes a player id, while Selected answers with the
                               // marker index: p[1] is member 2 but marker 1.
                               EXPECT_EQ(b.Selected(), 1);
                               // Marker 1 rises from 122 to 151. Markers 2 and 3 were above it and
                               // step down from 123 to 122 and from 125 to 124; marker 0 was below
                               // it and keeps 120.
                               const std::vector<int32_t> once = {120, 151, 122, 124};
                               for (int32_t k = 0; k < 4; ++k) {
                                   EXPECT_EQ(b.MarkerPriority(k), once[static_cast<size_t>(k)]);
                               }
                               b.SelectPlayer(p[1]);
                               for (int32_t k = 0; k < 4; ++k) {
                                   EXPECT_EQ(b.MarkerPriority(k), once[static_cast<size_t>(k)]);
                               }
                               // Another member: the old one falls to 143 below the new one.
                               b.SelectPlayer(p[3]);
                               EXPECT_EQ(b.MarkerPriority(3), 151);
                               EXPECT_EQ(b.MarkerPriority(1), 143);
                               // An id not on the board hides the ring.
                               b.SelectPlayer(99999);
                               EXPECT_FALSE(b.RingShown());
                               // Hiding the ring leaves the zone overlay alone: it still has the
                               // level 2 given to Board.
                               EXPECT_EQ(b.Overlay().Level(), 2);
                           });
}

}  // namespace
