#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuCtrlStandIn.h"
#include "standard/menu/player/AreaListScreen.h"
#include "standard/menu/player/AreaMapScreen.h"
#include "standard/menu/player/MenuCtrl_JinjiClubList.h"
#include "standard/menu/player/MenuCtrl_JinjiTeamSelect.h"
#include "standard/menu/player/MenuCtrl_SearchPlayer.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/ui/MenuScreen.h"

namespace {

// The 14-area map's areas by position.
const std::vector<int32_t> kMapAreas = {1, 2, 3, 11, 10, 7, 4, 9, 6, 5, 8, 13, 12, 14};

// The team select with only the areas of the first N map positions selectable.
int32_t gSelectable = 14;
class FirstAreas : public MenuCtrl_JinjiTeamSelect {
  public:
    using MenuCtrl_JinjiTeamSelect::MenuCtrl_JinjiTeamSelect;
    bool IsSelectable(int32_t area) override { return MapPosition(area) < gSelectable; }
};

class AreaSelect : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override {
        playertest::WritePlayerMenuDisc();
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
        RegisterMenuController<FirstAreas>("FirstAreas");
        SetClubDetailHook([](MenuCtrl*, int32_t) {});
        gSelectable = 14;
    }
    void TearDown() override { SetClubDetailHook(nullptr); }
    static bool MenuGone() { return gTaskManager->GetTask(1) == nullptr; }
    static bool Waits(const MenuCtrl_JinjiTeamSelect& c) {
        MenuScreen* s = c.GetScreen(c.ListHandle());
        return c.GetState() == 2 && s != nullptr && s->GetStatus() == 3 &&
               !c.TestScreenFlags(c.ListHandle(), MenuScreen::kFlagHidden);
    }
    static AreaListScreen* List(const MenuCtrl_JinjiTeamSelect& c) {
        return dynamic_cast<AreaListScreen*>(c.GetScreen(c.ListHandle()));
    }
    static AreaMapScreen* Map(const MenuCtrl_JinjiTeamSelect& c) {
        return dynamic_cast<AreaMapScreen*>(c.GetScreen(c.MapHandle()));
    }
    template <class C>
    C* TopAs() const {
        return menu_->Current() != nullptr ? dynamic_cast<C*>(menu_->Current()->controller)
                                           : nullptr;
    }
    void RunTeamSelect(const char* cls,
                       const std::function<void(MenuCtrl_JinjiTeamSelect&)>& body) {
        Run<MenuCtrl_JinjiTeamSelect>(cls, "TEAMSELECT", 1048576u, nullptr, 4, body);
    }
};

// The list keeps the ids 1..14 in order and closes up; a row outside the list gives the first.
TEST_F(AreaSelect, TheAreaListKeepsOnlyAreaIds) {
    const struct {
        std::vector<int32_t> in;
        std::vector<int32_t> kept;
    } cases[] = {
        {{0, 3, 15, 7, 20, -1, 14, 1}, {3, 7, 14, 1}},
        {{0, 0, 15, 16}, {}},
        {{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1},
         {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1}},
    };
    RunTeamSelect("MenuCtrl_JinjiTeamSelect", [&](MenuCtrl_JinjiTeamSelect& c) {
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        AreaListScreen* list = List(c);
        ASSERT_NE(list, nullptr);
        for (const auto& k : cases) {
            int32_t ids[15] = {};
            for (size_t i = 0; i < k.in.size(); ++i) {
                ids[i] = k.in[i];
            }
            list->SetAreas(ids);
            ASSERT_EQ(list->AreaCount(), static_cast<int32_t>(k.kept.size()));
            for (size_t i = 0; i < k.kept.size(); ++i) {
                EXPECT_EQ(list->AreaAt(static_cast<int32_t>(i)), k.kept[i]) << i;
            }
            const int32_t first = k.kept.empty() ? 0 : k.kept[0];
            EXPECT_EQ(list->AreaAt(-1), first);
            EXPECT_EQ(list->AreaAt(list->AreaCount()), first);
        }
    });
}

// The map lists every area of its variant, whatever the list holds; five rows fit, a sixth
// adds the scroll bar; with no area selectable the list is empty and cancel still leaves.
TEST_F(AreaSelect, TheMapShowsEveryAreaAndTheListItsSelectableOnes) {
    const struct {
        int32_t selectable;
        bool bar;
    } cases[] = {{0, false}, {5, false}, {6, true}, {14, true}};
    for (const auto& k : cases) {
        gSelectable = k.selectable;
        RunTeamSelect("FirstAreas", [&](MenuCtrl_JinjiTeamSelect& c) {
            ASSERT_TRUE(Until([&] { return Waits(c); })) << k.selectable;
            AreaMapScreen* map = Map(c);
            ASSERT_NE(map, nullptr);
            ASSERT_EQ(map->AreaCount(), 14);
            for (int32_t j = 0; j < 14; ++j) {
                EXPECT_EQ(map->AreaAtPosition(j), kMapAreas[static_cast<size_t>(j)]) << j;
                EXPECT_EQ(c.MapPosition(kMapAreas[static_cast<size_t>(j)]), j);
            }
            EXPECT_EQ(map->AreaAtPosition(-1), 1);
            EXPECT_EQ(map->AreaAtPosition(14), 1);
            AreaListScreen* list = List(c);
            ASSERT_EQ(list->AreaCount(), k.selectable);
            for (int32_t r = 0; r < k.selectable; ++r) {
                EXPECT_EQ(list->AreaAt(r), kMapAreas[static_cast<size_t>(r)]);
                EXPECT_EQ(list->RowIcon(r), kMapAreas[static_cast<size_t>(r)]);
            }
            EXPECT_EQ(list->HasScrollBar(), k.bar) << k.selectable;
            EXPECT_EQ(Message(c), 500);
            Press({"CROSS"}, MenuGone);
            EXPECT_TRUE(Until(MenuGone));
        });
        SetUp();
    }
}

// The list cursor moves the map: the glide adds 0.1 a frame, the markers play their glide
// look, and it ends on the frame the factor passes 1; asking for the shown position starts no
// glide. Across the seam of the two screens (positions 11 and 12) the highlight takes the short
// way.
TEST_F(AreaSelect, TheMapGlidesToTheCursorsArea) {
    RunTeamSelect("MenuCtrl_JinjiTeamSelect", [&](MenuCtrl_JinjiTeamSelect& c) {
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        AreaMapScreen* map = Map(c);
        EXPECT_EQ(map->Phase(), 0);
        EXPECT_EQ(map->MarkerAnimation(), 65540);
        const float x0 = map->Point()[0];
        Press({"DOWN"}, [&] { return map->Phase() == 1; });
        ASSERT_TRUE(Until([&] { return map->Phase() == 1; }));
        EXPECT_EQ(map->TargetPosition(), 1);
        EXPECT_EQ(map->MarkerAnimation(), 65542);
        float previous = map->Factor();
        int32_t frames = 0;
        while (map->Phase() == 1 && frames < 30) {
            app_->Frame();
            ++frames;
            if (map->Phase() == 1) {
                EXPECT_NEAR(map->Factor() - previous, 0.1f, 1e-5f) << frames;
                EXPECT_LE(map->Factor(), 1.0f);
                previous = map->Factor();
            }
        }
        EXPECT_EQ(map->Phase(), 0);
        EXPECT_GT(previous + 0.1f, 1.0f);
        EXPECT_EQ(map->Factor(), 1.0f);
        EXPECT_EQ(map->CurrentPosition(), 1);
        EXPECT_EQ(map->MarkerAnimation(), 65540);
        EXPECT_EQ(map->HighlightAnimation(), 2);
        app_->Frame();
        EXPECT_GT(map->Point()[0], x0);
        // The shown position again: no glide.
        map->ShowPosition(1);
        for (int32_t n = 0; n < 3; ++n) {
            app_->Frame();
            EXPECT_EQ(map->Phase(), 0);
        }
        // Row 11 (area 13) to row 12 (area 12): the second lies right of the first on the map,
        // but the glide heads left, across the seam.
        for (int32_t n = 0; n < 10; ++n) {
            Press({"DOWN"});
        }
        ASSERT_TRUE(Until([&] { return map->Phase() == 0 && map->CurrentPosition() == 11; }));
        const float at11 = map->Point()[0];
        Press({"DOWN"}, [&] { return map->Phase() == 1; });
        ASSERT_TRUE(Until([&] { return map->Phase() == 1 && map->Factor() > 0.25f; }));
        EXPECT_LT(map->Point()[0], at11);
        ASSERT_TRUE(Until([&] { return map->Phase() == 0; }));
        app_->Frame();
        EXPECT_GT(map->Point()[0], at11);
        EXPECT_EQ(map->AreaAtPosition(map->CurrentPosition()), 12);
    });
}

// An area opens its clubs with the shared leave flag; cancelling them comes back to the area
// list; once the flag is set the choice closes itself when it resumes. START opens the search
// with the same flag.
TEST_F(AreaSelect, TheTeamSelectOpensTheAreasClubsAndTheSearch) {
    RunTeamSelect("MenuCtrl_JinjiTeamSelect", [&](MenuCtrl_JinjiTeamSelect& c) {
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        Press({"DOWN", "CIRCLE"}, [&] { return TopAs<MenuCtrl_JinjiClubList>() != nullptr; });
        ASSERT_TRUE(Until([&] { return TopAs<MenuCtrl_JinjiClubList>() != nullptr; }));
        MenuCtrl_JinjiClubList* clubs = TopAs<MenuCtrl_JinjiClubList>();
        EXPECT_EQ(clubs->Area(), 2);
        ASSERT_TRUE(Until([&] { return clubs->GetState() == 1; }));
        Press({"CROSS"}, [&] { return Top(&c); });
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        EXPECT_EQ(c.GetScreenCursor(c.ListHandle()), 1);
        EXPECT_EQ(c.Leave(), 0);
        // The search gets the same flag; cancelling it comes back to the areas.
        MenuCtrl_SearchPlayer* search = nullptr;
        Press({"START"}, [&] {
            search = TopAs<MenuCtrl_SearchPlayer>();
            return search != nullptr;
        });
        ASSERT_NE(search, nullptr);
        int32_t* flag = search->DoneWord();
        ASSERT_NE(flag, nullptr);
        ASSERT_TRUE(Until([&] {
            return search->GetState() == 2 &&
                   search->GetScreen(search->ConditionHandle())->GetStatus() == 3;
        }));
        Press({"CROSS"}, [&] { return Top(&c); });
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        EXPECT_EQ(*flag, 0);
        // The club list again; an offer made there sets the flag.
        Press({"CIRCLE"}, [&] { return TopAs<MenuCtrl_JinjiClubList>() != nullptr; });
        ASSERT_TRUE(Until([&] { return TopAs<MenuCtrl_JinjiClubList>() != nullptr; }));
        clubs = TopAs<MenuCtrl_JinjiClubList>();
        EXPECT_EQ(clubs->LeaveFlag(), flag);
        ASSERT_TRUE(Until([&] { return clubs->GetState() == 1; }));
        *clubs->LeaveFlag() = 1;
        Press({"CROSS"}, MenuGone);
        EXPECT_TRUE(Until(MenuGone));
    });
}

}  // namespace
