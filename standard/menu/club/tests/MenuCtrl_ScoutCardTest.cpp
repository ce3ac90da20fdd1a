/*
 * Runs the scout card inside a host menu on a sample world and checks what its three pages show.
 * SetUp builds scouts 20 and 21 and a feature category table, then hands that world to the base
 * fixture before a test body starts. A body runs inside Run, opens the card with Show, puts a
 * scout on it, and then reads texts, panels and animation names straight from the page objects.
 * Scout 20 covers the filled cases and scout 21 the empty ones, so showing 21 after 20 also proves
 * that old contents are cleared. The radar chart test instead reads pixels from the displayed
 * frame.
 */
#include "standard/menu/club/MenuCtrl_ScoutCard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "standard/app/SceneManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanServices.h"
#include "standard/menu/club/ScoutFeaturePage.h"
#include "standard/menu/club/ScoutProfilePage.h"
#include "standard/menu/club/ScoutRegionPage.h"
#include "standard/menu/club/tests/StaffCardTestSupport.h"
#include "standard/sys/Font.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "tools/stdfixtures/ScoutPackFixtures.h"

namespace {

using Card = MenuCtrl_ScoutCard;
using Host = StaffCardHost<Card, &MenuCtrl::CreateScoutCard>;

// A scout master record as the season data holds it (60 bytes).
struct ScoutRow {
    // Doubles as the row index in the raw table, so it has to lie within the default rows that
    // ScoutTable starts from.
    int32_t id;
    uint8_t grade = 3;
    // Indexed by region number, 0 to 14; zero means no ability in that region.
    uint8_t abilities[15] = {};
    uint8_t levels[4] = {};
    int32_t features[8] = {};
};

// Starts from the default rows and rewrites just the rows of the given scouts, so other scouts
// keep their sample data. The fields fill the 60 bytes exactly: id at 0, a word at 4, grade at 8,
// abilities at 9 to 23, levels at 24 to 27, and eight feature words from 28 to 59. A change to
// ScoutRow has to keep these offsets.
simtables::RawTable ScoutTable(const std::vector<ScoutRow>& rows) {
    simtables::RawTable raw = DefaultRows(3, 60);
    for (const ScoutRow& s : rows) {
        std::vector<uint8_t>& r = raw.rows[static_cast<size_t>(s.id)];
        // Clears the default contents first, so that a field left at zero in ScoutRow really reads
        // as zero.
        std::fill(r.begin(), r.end(), 0);
        PutWord(r, 0, s.id);
        PutWord(r, 4, 2);
        r[8] = s.grade;
        for (int i = 0; i < 15; ++i) {
            r[9 + i] = s.abilities[i];
        }
        for (int i = 0; i < 4; ++i) {
            r[24 + i] = s.levels[i];
        }
        for (int i = 0; i < 8; ++i) {
            PutWord(r, 28 + 4 * i, s.features[i]);
        }
    }
    return raw;
}

// The shown frame's pixel (0x00BBGGRR), 0 without a 32-bit frame.
uint32_t ShownPixel(int x, int y) {
    void* top = nullptr;
    int width = 0, format = 0;
    // Format 3 is the 32-bit pixel format; with any other, the cast below would read the wrong
    // bytes.
    if (sceDisplayGetFrameBuf(&top, &width, &format, 0) != 0 || top == nullptr || format != 3) {
        return 0;
    }
    // The width reported by the display call is the line stride in pixels, which may exceed the
    // visible width. With a stride of 512, pixel (400, 94) is element 94 * 512 + 400 = 48528. The
    // mask drops the alpha byte.
    return static_cast<const uint32_t*>(top)[y * width + x] & 0xFFFFFFu;
}

// The animation name an instance plays ("" for none).
std::string AnimOf(const DrawObjectQlvBase* instance) {
    // A missing instance and an instance without a name both give the empty string; a test that
    // has to tell them apart must check the pointer as well.
    const char* name = instance != nullptr ? instance->GetAnimationName() : nullptr;
    return name != nullptr ? name : "";
}

class ScoutCardTest : public StaffCardTest<Card, Host> {
  protected:
    void SetUp() override {
        simtables::World w = simtables::defaultWorld();
        // Scout 20: regions 0 (5), 3 (2), 5 (6), 7 (4), 12 (1); levels 4, 5, 6, 0; features
        // 0, 7, 0, 3 of the categories 2 and 0.
        ScoutRow regions{20};
        regions.abilities[0] = 5;
        regions.abilities[3] = 2;
        regions.abilities[5] = 6;
        regions.abilities[7] = 4;
        regions.abilities[12] = 1;
        const uint8_t high[4] = {4, 5, 6, 0};
        std::copy(high, high + 4, regions.levels);
        regions.features[1] = 7;
        regions.features[3] = 3;
        // Scout 21: no region ability, no feature; levels 1, 2, 3, 7.
        ScoutRow none{21};
        const uint8_t low[4] = {1, 2, 3, 7};
        std::copy(low, low + 4, none.levels);
        w.raw[3] = ScoutTable({regions, none});
        // Rows of 4 bytes, indexed by feature number: feature 7 gets category 2 and the other 29
        // get category 0.
        simtables::RawTable categories{4, {}};
        for (int32_t f = 0; f < 30; ++f) {
            std::vector<uint8_t> row(4, 0);
            PutWord(row, 0, f == 7 ? 2 : 0);
            categories.rows.push_back(row);
        }
        w.raw[33] = categories;
        Prepare(w, stdfix::scoutCardFiles());
    }
    // The maker is registered per card kind outside the fixture, so an empty one is put back after
    // the test.
    void TearDown() override { MenuCtrlSetStaffCardMaker(kScoutCardKind, {}); }
};

TEST_F(ScoutCardTest, TheTabsTurnThreePagesAndTheClosedCardIsIdleWithoutACloseRequest) {
    Run([&] {
        EXPECT_EQ(card_->GetState(), 0);
        // Idle is not the same as not shown: a card that has yet to open, an open one and a
        // closing one (state 3) all report 0, and it takes state 5 to report 1.
        EXPECT_EQ(card_->IsIdle(), 0);
        Show();
        EXPECT_EQ(card_->IsIdle(), 0);
        EXPECT_TRUE(Drawn(0));
        EXPECT_FALSE(Drawn(1));
        EXPECT_FALSE(Drawn(2));
        Press({"R", "R"});
        EXPECT_EQ(card_->GetScreenCursor(card_->TabHandle()), 2);
        EXPECT_TRUE(Drawn(2));
        EXPECT_FALSE(Drawn(0));
        Press({"R"});  // wraps from the last page to the first
        EXPECT_EQ(card_->GetScreenCursor(card_->TabHandle()), 0);
        Press({"L"});
        EXPECT_EQ(card_->GetScreenCursor(card_->TabHandle()), 2);
        card_->RequestClose();
        app_->Frame();
        EXPECT_EQ(card_->GetState(), 3);
        EXPECT_EQ(card_->IsIdle(), 0);
        ASSERT_TRUE(Until([&] { return host_->GetActiveChild() == nullptr; }));
        EXPECT_EQ(card_->GetState(), 5);
        EXPECT_EQ(card_->IsIdle(), 1);
        // The request that closed the card is gone by now, which lets the same card be run again
        // below.
        EXPECT_EQ(card_->CloseRequested(), 0);
        EXPECT_EQ(menu_->BackdropLevel(), 0u);
        // Run again, the idle card opens at once and closes on a tab answer.
        host_->RunChild(0, 0);
        // No frame has run since RunChild, so the opening state is set within that call.
        EXPECT_EQ(card_->GetState(), 1);
        // The tabs take input at status 3, so the key has to wait for it.
        ASSERT_TRUE(Until([&] { return card_->GetScreen(card_->TabHandle())->GetStatus() == 3; }));
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return card_->GetState() == 5; }));
        EXPECT_EQ(card_->CloseRequested(), 0);
    });
}

TEST_F(ScoutCardTest, EveryPageShowsTheScoutAndHisPositionLevels) {
    struct Case {
        int32_t id;
        const char* levels[4];
    };
    // Scout 20 has levels 4, 5, 6, 0 and scout 21 has 1, 2, 3, 7. Together they cover the whole
    // mapping: 0 is d, 1 is c, 2 is b, 3 is a, and 4 to 7 are s.
    const Case cases[] = {
        {20, {"position_lv_s", "position_lv_s", "position_lv_s", "position_lv_d"}},
        {21, {"position_lv_c", "position_lv_b", "position_lv_a", "position_lv_s"}},
    };
    Run([&] {
        Show();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            // Taking the scout away between the cases makes sure that the values read below come
            // from the new entry.
            card_->SetScout(nullptr, 0, 1);
            // SetScout gets the address of this local, which stays alive until the checks of this
            // round are done.
            const StaffEntry e = CardEntry(c.id);
            card_->SetScout(&e, 0, 1);
            app_->Frame();
            for (int32_t p = 0; p < 3; ++p) {
                const ScoutCardPage* page = PageOf<ScoutCardPage>(p);
                EXPECT_EQ(page->PersonId(), c.id);
                EXPECT_EQ(std::u16string(page->AgeText()),
                          std::u16string(u"41") + SysMsgTable4Text(0));
                for (int32_t i = 0; i < 4; ++i) {
                    EXPECT_EQ(AnimOf(page->View().PartSlotInstance(i)), c.levels[i]) << p << i;
                }
            }
            EXPECT_EQ(gRenderTextureHumanPhoto->GetRequestedPlayer(1), c.id);
            EXPECT_EQ(gRenderTextureHumanPhoto->GetRequestedKind(1), 3);
        }
    });
}

TEST_F(ScoutCardTest, TheProfileShowsTheBestRegionsButRegionZeroAndAZeroYearContract) {
    Run([&] {
        Show();
        auto* page = PageOf<ScoutProfilePage>(0);
        // Best regions 5, 0, 7, 3: region 0 is left out, the others fill the first slots.
        ShowEntry(CardEntry(20, 0, 0));
        // The four best abilities are 6, 5, 4 and 2, in regions 5, 0, 7 and 3; region 12 with
        // ability 1 misses the cut. Panels go by rank, so region 0 leaves panel 1 unused, while
        // the slots close up: slots 0, 1, 2 hold panels 0, 2, 3. Abilities 6 and 4 both give
        // level_3, and 2 gives level_2.
        const int32_t shown[3] = {0, 2, 3};
        const int32_t regions[3] = {5, 7, 3};
        const char* levels[3] = {"level_3", "level_3", "level_2"};
        for (int32_t k = 0; k < 3; ++k) {
            const PanelPart& panel = page->Panel(shown[k]);
            EXPECT_EQ(page->View().SubPartLayout(k), &panel) << k;
            EXPECT_EQ(AnimOf(panel.SubPartInstance(0)), levels[k]) << k;
            EXPECT_EQ(std::u16string(panel.TextBoxFont(0)->GetText()),
                      SysMsgTable10Text(regions[k]))
                << k;
        }
        // Leaving out region 0 does not let region 12 move up, so the last slot stays empty.
        EXPECT_EQ(page->View().SubPartLayout(3), nullptr);
        EXPECT_EQ(std::u16string(page->YearsText()),
                  std::u16string(SysMsgTable4Text(49)) + u"0" + SysMsgTable4Text(6));
        // The salary is a bare message text without a number, unlike the years, which spell out
        // the 0.
        EXPECT_EQ(std::u16string(page->SalaryText()), SysMsgTable4Text(32));
        // No region ability: all four slots empty.
        ShowEntry(CardEntry(21));
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(page->View().SubPartLayout(k), nullptr) << k;
        }
    });
}

TEST_F(ScoutCardTest, TheRegionPageMarksEachRegionWithAbilityAndEmptiesTheOthers) {
    Run([&] {
        Show();
        auto* page = PageOf<ScoutRegionPage>(1);
        ShowEntry(CardEntry(20));
        // Part slots 8..21 hold regions 1..14.
        for (int32_t r = 1; r <= 14; ++r) {
            // The same bands as on the profile: abilities 6 and 4 give lv3, 2 gives lv2 and 1
            // gives lv1. Region 0 has ability 5 but no mark among these slots.
            const std::string expected = r == 5 || r == 7 ? "lv3"
                                         : r == 3         ? "lv2"
                                         : r == 12        ? "lv1"
                                                          : "";
            const DrawObjectQlvBase* mark = page->View().PartSlotInstance(7 + r);
            EXPECT_EQ(AnimOf(mark), expected) << r;
            // Checked on the pointer too, because AnimOf would also return an empty string for an
            // instance without a name.
            EXPECT_EQ(mark != nullptr, !expected.empty()) << r;
        }
        ShowEntry(CardEntry(21));
        for (int32_t r = 1; r <= 14; ++r) {
            EXPECT_EQ(page->View().PartSlotInstance(7 + r), nullptr) << r;
        }
    });
}

TEST_F(ScoutCardTest, FeaturesFillTheFirstSlotsWithTheirCategoryMarks) {
    Run([&] {
        Show();
        auto* page = PageOf<ScoutFeaturePage>(2);
        // Features 0, 7, 0, 3: feature 7 (category 2) and feature 3 (category 0).
        ShowEntry(CardEntry(20));
        // A panel belongs to a position in the scout's feature list, here 1 and 3, while slots are
        // filled from the front without gaps.
        EXPECT_EQ(page->View().SubPartLayout(0), &page->Panel(1));
        EXPECT_EQ(page->View().SubPartLayout(1), &page->Panel(3));
        // The mark is 192 plus the category: 192 + 2 for feature 7 and 192 + 0 for feature 3.
        EXPECT_EQ(page->Panel(1).SubPartInstance(0)->GetAnimationId(), 194);
        EXPECT_EQ(page->Panel(3).SubPartInstance(0)->GetAnimationId(), 192);
        EXPECT_EQ(std::u16string(page->Panel(1).TextBoxFont(0)->GetText()), u"Feature 7");
        EXPECT_EQ(std::u16string(page->Panel(3).TextBoxFont(0)->GetText()), u"Feature 3");
        for (int32_t k = 2; k < 8; ++k) {
            EXPECT_EQ(page->View().SubPartLayout(k), nullptr) << k;
        }
        ShowEntry(CardEntry(21));
        for (int32_t k = 0; k < 8; ++k) {
            EXPECT_EQ(page->View().SubPartLayout(k), nullptr) << k;
        }
    });
}

// The profile page draws the radar chart at its anchor, (420, 94) on the screen with the
// sample pack: scout 20's chart reaches 18 pixels up, 13 right, 17 down and under 2 left.
TEST_F(ScoutCardTest, TheProfileDrawsTheRadarChartAtItsAnchor) {
    Run([&] {
        // The menus' scenes, as the missions make them.
        gSceneManager->CreateScene(0);
        gSceneManager->CreateScene(6);
        Show();
        ShowEntry(CardEntry(20));
        for (int n = 0; n < 4; ++n) {
            app_->Frame();
        }
        const uint32_t page = ShownPixel(400, 94);
        // Zero is what ShownPixel returns without a readable frame; going on with it would let the
        // outside checks pass by comparing 0 with 0.
        ASSERT_NE(page, 0u);
        // Points 12 above, 8 right of and 8 below the anchor, each within the chart's reach on
        // that side.
        const int inside[3][2] = {{420, 82}, {428, 94}, {420, 102}};
        for (const auto& p : inside) {
            EXPECT_NE(ShownPixel(p[0], p[1]), page) << p[0] << "," << p[1];
        }
        // Points 8 to the left and 24 above lie past the chart's reach. The point 12 right and 12
        // up is within both reaches taken singly, but outside the slanted edge between them.
        const int outside[3][2] = {{412, 94}, {432, 82}, {420, 70}};
        for (const auto& p : outside) {
            EXPECT_EQ(ShownPixel(p[0], p[1]), page) << p[0] << "," << p[1];
        }
    });
}

}  // namespace
