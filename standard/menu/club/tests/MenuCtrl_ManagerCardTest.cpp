#include "standard/menu/club/MenuCtrl_ManagerCard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/display/Display.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanServices.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/ManagerFormationPage.h"
#include "standard/menu/club/ManagerProfilePage.h"
#include "standard/menu/club/ManagerTacticsPage.h"
#include "standard/menu/club/ManagerTraitPage.h"
#include "standard/menu/club/tests/StaffCardTestSupport.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/Font.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvPart.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StaffPackFixtures.h"

namespace {

using Card = MenuCtrl_ManagerCard;
using Host = StaffCardHost<Card, &MenuCtrl::CreateManagerCard>;

// A manager master record as the season data holds it (88 bytes).
struct ManagerRow {
    int32_t id;
    int32_t nation = 3;
    uint8_t grade = 0;
    uint8_t cell = 0;
    uint8_t strength = 0;
    int32_t style = 0;
    int32_t traits[8] = {};
    uint8_t defaults[6] = {2, 2, 2, 2, 2, 2};
    uint8_t flexibility[6] = {};
    uint8_t systems[8] = {};
};

// Master table 2 of the default world with the given rows replaced.
simtables::RawTable ManagerTable(const std::vector<ManagerRow>& rows) {
    simtables::RawTable raw = DefaultRows(2, 88);
    for (const ManagerRow& m : rows) {
        std::vector<uint8_t>& r = raw.rows[static_cast<size_t>(m.id)];
        std::fill(r.begin(), r.end(), 0);
        PutWord(r, 0, m.id);
        PutWord(r, 4, m.nation);
        r[8] = 40;
        r[9] = m.grade;
        r[10] = m.cell;
        r[11] = m.strength;
        for (int i = 0; i < 8; ++i) {
            r[24 + i] = m.systems[i];
        }
        PutWord(r, 40, m.style);
        for (int i = 0; i < 8; ++i) {
            PutWord(r, 44 + 4 * i, m.traits[i]);
        }
        for (int i = 0; i < 6; ++i) {
            r[76 + i] = m.defaults[i];
            r[82 + i] = m.flexibility[i];
        }
    }
    return raw;
}

class ManagerCardTest : public StaffCardTest<Card, Host> {
  protected:
    void SetUp() override {
        simtables::World w = simtables::defaultWorld();
        ManagerRow plain{10};
        plain.grade = 7;
        plain.style = 3;
        plain.systems[0] = 1;
        plain.systems[4] = 3;
        ManagerRow traits{11};
        traits.traits[1] = 5;
        traits.traits[3] = 7;
        traits.grade = 8;
        traits.style = 9;
        // Tactic 0: default 2, flexibility 1; tactic 1: default 4, flexibility 0.
        ManagerRow tactics{12};
        tactics.flexibility[0] = 1;
        tactics.defaults[1] = 4;
        ManagerRow widened = tactics;  // trait 1 widens every range by one
        widened.id = 13;
        widened.traits[0] = 1;
        w.raw[2] = ManagerTable({plain, traits, tactics, widened});
        Prepare(w, stdfix::staffPackFiles());
    }
    void TearDown() override { MenuCtrlSetStaffCardMaker(kManagerCardKind, {}); }
};

// The helper makes the card a child reading its parent's pad state; a full child array or a
// kind without a maker gives none.
TEST_F(ManagerCardTest, TheHelperMakesTheCardAChildOnTheParentsPadState) {
    Run([&] {
        EXPECT_EQ(host_->ChildCount(), 1);
        EXPECT_EQ(host_->GetChild(0), card_);
        EXPECT_EQ(card_->Parent(), host_);
        EXPECT_EQ(card_->GetPadState(), host_->GetPadState());
        EXPECT_EQ(card_->OwnPadState(), nullptr);
        EXPECT_EQ(card_->ChildFlag(), 1);
        EXPECT_EQ(host_->CreateManagerCard(0), nullptr);
        EXPECT_EQ(host_->ChildCount(), 1);
        host_->DestroyChildren();
        host_->AllocChildren(1);
        MenuCtrlSetStaffCardMaker(kManagerCardKind, {});
        EXPECT_EQ(host_->CreateManagerCard(0), nullptr);
        EXPECT_EQ(host_->ChildCount(), 0);
    });
}

TEST_F(ManagerCardTest, TheTabsPickThePageAndAnyAnswerOrACloseRequestClosesTheCard) {
    enum How { kEnter, kCancel, kRequest };
    for (How how : {kEnter, kCancel, kRequest}) {
        SCOPED_TRACE(how);
        Run([&] {
            Show();
            EXPECT_EQ(card_->IsIdle(), 0);
            EXPECT_TRUE(Drawn(0));
            EXPECT_FALSE(Drawn(1));
            // The backdrop lies one layer below the card.
            EXPECT_EQ(static_cast<int32_t>(menu_->BackdropLevel()), card_->GetLayer() - 1);
            Press({"R", "R"});
            EXPECT_EQ(card_->GetScreenCursor(card_->TabHandle()), 2);
            EXPECT_TRUE(Drawn(2));
            EXPECT_FALSE(Drawn(0));
            Press({"L", "L", "L"});  // wraps from the first page to the last
            EXPECT_EQ(card_->GetScreenCursor(card_->TabHandle()), 3);
            if (how == kRequest) {
                card_->RequestClose();
            } else {
                Press({how == kEnter ? "CIRCLE" : "CROSS"});
            }
            ASSERT_TRUE(Until([&] { return host_->GetActiveChild() == nullptr; }));
            EXPECT_EQ(card_->GetState(), 5);
            EXPECT_EQ(card_->IsIdle(), 1);
            EXPECT_EQ(menu_->BackdropLevel(), 0u);
            // Run again, the idle card opens at once.
            host_->RunChild(0, 0);
            EXPECT_EQ(card_->GetState(), 1);
        });
    }
}

// The values given while the card loads reach the pages when it opens; a new club loads its
// emblem and names the club, another entry of the same club does not reload it.
TEST_F(ManagerCardTest, ValuesGivenWhileLoadingReachThePagesAndOnlyANewClubLoadsItsEmblem) {
    Run([&] {
        EXPECT_EQ(card_->GetState(), 0);
        EXPECT_EQ(card_->PhotoSlot(), 1);
        const int32_t loads = card_->EmblemLoads();
        const StaffEntry first = CardEntry(10);
        card_->SetManager(&first, 5, 1);
        EXPECT_EQ(card_->EmblemLoads(), loads + 1);
        EXPECT_EQ(PageOf<ManagerProfilePage>(0)->PersonId(), 0);
        Show();
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(PageOf<ManagerCardPage>(i)->PersonId(), 10);
            EXPECT_EQ(PageOf<ManagerCardPage>(i)->ClubId(), 5);
        }
        EXPECT_EQ(gRenderTextureHumanPhoto->GetRequestedPlayer(1), 10);
        EXPECT_EQ(gRenderTextureHumanPhoto->GetRequestedKind(1), 2);
        const StaffEntry second = CardEntry(11);
        card_->SetManager(&second, 5, 1);
        EXPECT_EQ(card_->EmblemLoads(), loads + 1);
        EXPECT_EQ(PageOf<ManagerCardPage>(3)->PersonId(), 11);
        card_->SetManager(nullptr, 0, 1);
        EXPECT_EQ(card_->EmblemLoads(), loads + 2);
        EXPECT_EQ(PageOf<ManagerCardPage>(0)->PersonId(), 0);
    });
}

TEST_F(ManagerCardTest, TraitsFillTheFirstSlotsInTheirOrderAndLeaveTheRestEmpty) {
    Run([&] {
        Show();
        auto* page = PageOf<ManagerTraitPage>(3);
        const StaffEntry none = CardEntry(10);
        card_->SetManager(&none, 0, 1);
        app_->Frame();
        for (int32_t k = 0; k < 8; ++k) {
            EXPECT_EQ(page->SlotPanel(k), nullptr) << k;
        }
        // Traits 0, 5, 0, 7: the panels of the second and fourth trait in the first two slots.
        const StaffEntry two = CardEntry(11);
        card_->SetManager(&two, 0, 1);
        app_->Frame();
        EXPECT_EQ(page->TraitId(1), 5);
        EXPECT_EQ(page->TraitId(3), 7);
        EXPECT_EQ(page->SlotPanel(0), &page->Panel(1));
        EXPECT_EQ(page->SlotPanel(1), &page->Panel(3));
        for (int32_t k = 2; k < 8; ++k) {
            EXPECT_EQ(page->SlotPanel(k), nullptr) << k;
        }
    });
}

TEST_F(ManagerCardTest, ProfileShowsTheContractAndTheTwoComments) {
    struct Case {
        int32_t id;
        uint8_t years;
        int32_t gradeComment, styleComment;
    };
    // Manager 10: grade 7, style 3, no trait. Manager 11: grade 8 (the category value reaches
    // 8: base 1000), style 9 (counted as 7).
    const Case cases[] = {{10, 0, 107, 903}, {11, 3, 108, 1007}};
    Run([&] {
        Show();
        auto* page = PageOf<ManagerProfilePage>(0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            const StaffEntry e = CardEntry(c.id, c.years, 0);
            card_->SetManager(&e, 0, 1);
            app_->Frame();
            std::u16string years;
            if (c.years == 0) {
                years = SysMsgTable4Text(31);
            } else {
                years = std::u16string(SysMsgTable4Text(49)) + u"3" + SysMsgTable4Text(6);
            }
            EXPECT_EQ(std::u16string(page->YearsText()), years);
            EXPECT_EQ(std::u16string(page->SalaryText()), SysMsgTable4Text(32));
            EXPECT_EQ(page->GradeComment(), c.gradeComment);
            EXPECT_EQ(page->StyleComment(), c.styleComment);
            EXPECT_EQ(std::u16string(page->AgeText()), std::u16string(u"41") + SysMsgTable4Text(0));
        }
    });
}

TEST_F(ManagerCardTest, SlidersMarkTheAllowedRangeAndTheDefault) {
    struct Case {
        int32_t id, tactic;
        int32_t states[5];
    };
    const Case cases[] = {
        {12, 0, {1, 2, 3, 2, 1}},  // default 2, flexibility 1
        {12, 1, {1, 1, 1, 1, 3}},  // default 4, flexibility 0
        {12, 2, {1, 1, 3, 1, 1}},  // default 2, flexibility 0
        {13, 0, {2, 2, 3, 2, 2}},  // trait 1 widens the range by one
        {13, 1, {1, 1, 1, 2, 3}},
    };
    Run([&] {
        Show();
        auto* page = PageOf<ManagerTacticsPage>(1);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id * 10 + c.tactic);
            const StaffEntry e = CardEntry(c.id);
            card_->SetManager(&e, 0, 1);
            for (int32_t j = 0; j < 5; ++j) {
                EXPECT_EQ(page->CellState(c.tactic, j), c.states[j]) << j;
            }
        }
    });
}

TEST_F(ManagerCardTest, EveryPageNamesTheClubOrUnitWord37AndShowsTheManagerIcon) {
    Run([&] {
        Show();
        const StaffEntry e = CardEntry(10);
        for (int32_t club : {5, 0}) {
            SCOPED_TRACE(club);
            card_->SetManager(&e, club, 1);
            app_->Frame();
            const std::u16string name = club != 0 ? ClubNameTable2(club) : SysMsgTable4Text(37);
            for (int32_t i = 0; i < 4; ++i) {
                ManagerCardPage* page = PageOf<ManagerCardPage>(i);
                EXPECT_EQ(std::u16string(page->control.TextBoxFont(2)->GetText()), name) << i;
                EXPECT_EQ(std::u16string(page->control.TextBoxFont(0)->GetText()),
                          SysMsgTable6Text(10));
                // Part slot 0: the position icon in animation 4; slot 3: the photo.
                EXPECT_EQ(page->control.PartSlotAnimation(0), 4);
                EXPECT_EQ(page->control.PartSlotAnimation(3), 0x10000);
            }
        }
    });
}

// The profile page's radar chart is drawn at its anchor in the part's colour: the page panel
// (0xC0D0F0) turns orange there and keeps its colour away from the chart.
TEST_F(ManagerCardTest, TheRadarChartIsDrawnAtItsAnchor) {
    Run([&] {
        // The menus draw in the scenes of slots 0 and 6, as the menu missions make them.
        gSceneManager->CreateScene(0);
        gSceneManager->CreateScene(6);
        const StaffEntry e = CardEntry(11);
        card_->SetManager(&e, 0, 1);
        Show();
        for (int n = 0; n < 4; ++n) {
            app_->Frame();
        }
        auto* page = PageOf<ManagerProfilePage>(0);
        const QlvPart* anchor = page->control.FindPart(5);
        ASSERT_NE(anchor, nullptr);
        float x = 0, y = 0;
        anchor->GetPosition(&x, &y);
        const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
        auto pixel = [&](int px, int py) {
            const uint8_t* q = &rgba[static_cast<size_t>(4 * (480 * py + px))];
            return uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
        };
        const int cx = static_cast<int>(x), cy = static_cast<int>(y);
        std::string error;
        EXPECT_TRUE(host::writePng((AppRoot() / "manager_card.png").string(), rgba.data(), 480, 272,
                                   &error))
            << error;
        EXPECT_EQ(pixel(cx + 40, cy), 0xC0D0F0u);
        // Blue falls where the chart (1, 0.7, 0, 0.7 of the part's colour) covers the panel.
        int covered = 0;
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                covered += (pixel(cx + dx, cy + dy) & 0xFF) < 0x80 ? 1 : 0;
            }
        }
        EXPECT_GT(covered, 20);
    });
}

// The eight system icons after the four common slots: "on" where the record's system byte is
// set; the style's name and description from tables 5 and 6 of the practice data.
TEST_F(ManagerCardTest, FormationPageLightsTheUsableSystemsAndNamesTheStyle) {
    Run([&] {
        Show();
        const StaffEntry e = CardEntry(10);
        card_->SetManager(&e, 0, 1);
        app_->Frame();
        auto* page = PageOf<ManagerFormationPage>(2);
        for (int32_t k = 0; k < 8; ++k) {
            const DrawObjectQlvBase* icon = page->control.PartSlotInstance(4 + k);
            ASSERT_NE(icon, nullptr) << k;
            EXPECT_STREQ(icon->GetAnimationName(), k == 0 || k == 4 ? "on" : "off") << k;
        }
        EXPECT_EQ(std::u16string(page->control.TextBoxFont(4)->GetText()), u"Style name 3");
        EXPECT_EQ(page->PlayingStyle(), 3);
    });
}

// A card rebuilt by its parent after it has closed loads the shown club's emblem again and
// shows the same manager.
TEST_F(ManagerCardTest, ARebuiltCardShowsTheSameManagerAndClub) {
    Run([&] {
        const StaffEntry e = CardEntry(10);
        card_->SetManager(&e, 5, 1);
        Show();
        card_->RequestClose();
        ASSERT_TRUE(Until([&] { return host_->GetActiveChild() == nullptr; }));
        const int32_t loads = card_->EmblemLoads();
        host_->RunChild(0, 1);
        EXPECT_EQ(card_->GetState(), 0);
        EXPECT_EQ(card_->EmblemLoads(), loads + 1);
        ASSERT_TRUE(Until([&] { return card_->GetState() == 1; }));
        app_->Frame();
        EXPECT_EQ(PageOf<ManagerCardPage>(0)->PersonId(), 10);
        EXPECT_EQ(PageOf<ManagerCardPage>(0)->ClubId(), 5);
    });
}

// A manager pack without the card's layouts: the screens log it and hide, and the card,
// having nothing to show, closes by itself instead of keeping its parent waiting.
TEST_F(ManagerCardTest, APackWithoutTheLayoutsClosesTheCardAtOnce) {
    ASSERT_TRUE(stdfix::writeDiscFileById((AppRoot() / "disc").string(), 204,
                                          stdfix::sampleLayoutPack(204)));
    Run([&] {
        const StaffEntry e = CardEntry(11);
        card_->SetManager(&e, 5, 1);
        host_->RunChild(0, 0);
        ASSERT_TRUE(Until([&] { return host_->GetActiveChild() == nullptr; }));
        EXPECT_EQ(card_->IsIdle(), 1);
        EXPECT_EQ(PageOf<ManagerTraitPage>(3)->PersonId(), 11);
        EXPECT_EQ(PageOf<ManagerTraitPage>(3)->control.Main(), nullptr);
    });
}

}  // namespace
