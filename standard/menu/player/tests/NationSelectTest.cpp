/*
 * Drives the choice of a country, first an area map and then that area's country list, with pad
 * presses, and checks the word that receives the answer. A test starts the map through RunSelect,
 * waits until the wanted screen is ready, presses keys and compares the screens with countries
 * read straight from the sim master. The country list is a second controller above the map's, so
 * the fixture looks it up through the menu's current entry. Each press comes after a wait, because
 * the screens take frames to open and to come back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/player/AreaListScreen.h"
#include "standard/menu/player/MenuCtrl_NationSelect.h"
#include "standard/menu/player/MenuCtrl_NationTeamSelect.h"
#include "standard/menu/player/NationListScreen.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_records.h"
#include "standard/ui/MenuScreen.h"

namespace {

class NationSelect : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override { Prepare({}); }
    // Writes the disc before the run that reads it. The controller registry is emptied first, so a
    // test may call this again for another world without keeping the earlier registrations.
    void Prepare(const std::function<void(simtables::World&)>& edit) {
        playertest::WritePlayerMenuDisc(edit);
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
    }
    // Once this holds, the controller given to the body is gone with its task, so the tests then
    // look only at their own variables and result_.
    static bool MenuGone() { return gTaskManager->GetTask(1) == nullptr; }
    // Status 3 alone is not enough: the screen must also be shown, since a hidden one can exist
    // without being the one in use.
    static bool Waits(const MenuCtrl& c, int32_t handle) {
        MenuScreen* s = c.GetScreen(handle);
        return s != nullptr && s->GetStatus() == 3 &&
               !c.TestScreenFlags(handle, MenuScreen::kFlagHidden);
    }
    static bool AreasWait(const MenuCtrl_NationSelect& c) {
        return c.GetState() == 2 && Waits(c, c.ListHandle());
    }
    // Null while the menu has no current entry or its top controller is of another type, such as
    // the map. Cancel ends the country list, so a pointer from before it must not be kept; the
    // tests ask again after the next opening.
    MenuCtrl_NationTeamSelect* Countries() const {
        return menu_->Current() != nullptr
                   ? dynamic_cast<MenuCtrl_NationTeamSelect*>(menu_->Current()->controller)
                   : nullptr;
    }
    bool CountriesWait() const {
        MenuCtrl_NationTeamSelect* n = Countries();
        return n != nullptr && n->GetState() == 2 && Waits(*n, n->ListHandle());
    }
    // The countries of the sample world that name the area, in id order.
    static std::vector<int32_t> AreaCountries(int32_t area) {
        std::vector<int32_t> out;
        // Two limits hold at once: ids stop at 125, the highest the country list keeps, and below
        // the master's own count, so no id past the table is looked up.
        for (int32_t id = 1; id < 126 && id < sim_master_count(4); ++id) {
            if (sim_country_master(id)->group_id == area) {
                out.push_back(id);
            }
        }
        return out;
    }
    // The parameter block and the result word are fixture members, so both outlive the controller
    // that works on them. The body runs while the map is open.
    void RunSelect(int32_t initial, const std::function<void(MenuCtrl_NationSelect&)>& body) {
        params_ = {0, initial, &result_, 337, 704};
        Run<MenuCtrl_NationSelect>("MenuCtrl_NationSelect", "NATIONSELECT", 1048576u, &params_,
                                   sizeof params_, body);
    }
    NationSelectParams params_{};
    // A start value that no test expects as an answer, so a 33, 0 or 1 found here was written by
    // the controller.
    int32_t result_ = -7;
};

// The 8-area map's first area is one country: it is chosen at once, no country list shown.
TEST_F(NationSelect, AreaOneIsCountryOne) {
    RunSelect(33, [&](MenuCtrl_NationSelect& c) {
        // The initial value is already in the result word before any key is pressed, in place of
        // the -7.
        EXPECT_EQ(result_, 33);
        ASSERT_TRUE(Until([&] { return AreasWait(c); }));
        EXPECT_EQ(Message(c), 704);
        auto* areas = static_cast<AreaListScreen*>(c.GetScreen(c.ListHandle()));
        ASSERT_EQ(areas->AreaCount(), 8);
        EXPECT_EQ(areas->AreaAt(0), 1);
        // Latched while the keys are handled: once the menu has gone, nothing would show that a
        // country list had been open in between.
        bool listed = false;
        Press({"CIRCLE"}, [&] {
            listed = listed || Countries() != nullptr;
            return MenuGone();
        });
        EXPECT_TRUE(Until(MenuGone));
        EXPECT_FALSE(listed);
        EXPECT_EQ(result_, 1);
    });
}

// Cancel on the country list goes back to the map with the done flag 0 and the result word at
// its initial value; another area shows its own countries, and a row is the answer.
TEST_F(NationSelect, CancelledCountriesLeaveTheInitialValue) {
    RunSelect(0, [&](MenuCtrl_NationSelect& c) {
        ASSERT_TRUE(Until([&] { return AreasWait(c); }));
        // Row 1 is area 2, row 2 area 3.
        Press({"DOWN", "CIRCLE"}, [&] { return CountriesWait(); });
        ASSERT_TRUE(Until([&] { return CountriesWait(); }));
        EXPECT_EQ(Countries()->CountryCount(), static_cast<int32_t>(AreaCountries(2).size()));
        Press({"CROSS"}, [&] { return Top(&c); });
        ASSERT_TRUE(Until([&] { return AreasWait(c); }));
        EXPECT_EQ(c.Done(), 0);
        EXPECT_EQ(result_, 0);
        // The map kept its cursor on row 1 through the cancel, so a single DOWN reaches row 2,
        // which is area 3.
        Press({"DOWN", "CIRCLE"}, [&] { return CountriesWait(); });
        ASSERT_TRUE(Until([&] { return CountriesWait(); }));
        const std::vector<int32_t> want = AreaCountries(3);
        // The answer below is taken from the second row, so the area needs two countries at least.
        ASSERT_GE(want.size(), 2u);
        MenuCtrl_NationTeamSelect* n = Countries();
        ASSERT_EQ(n->CountryCount(), static_cast<int32_t>(want.size()));
        auto* list = static_cast<NationListScreen*>(n->GetScreen(n->ListHandle()));
        EXPECT_EQ(list->CountryAt(-1), want[0]);
        // One DOWN from row 0 selects row 1, so the answer is the area's second country in id
        // order.
        Press({"DOWN", "CIRCLE"}, MenuGone);
        EXPECT_TRUE(Until(MenuGone));
        EXPECT_EQ(result_, want[1]);
    });
}

// Area 10 lists countries 24..29 ahead of its own: one of them that names area 10 is listed
// twice; the list keeps at most 50 countries.
TEST_F(NationSelect, AreaTenListsItsLeadCountriesFirst) {
    // A count of -1 means that the expected number is worked out in the run; 50 is the fixed
    // limit, reached when all countries but id 0 name area 10.
    const struct {
        bool all;
        int32_t count;
    } cases[] = {{false, -1}, {true, 50}};
    for (const auto& k : cases) {
        Prepare([&](simtables::World& w) {
            for (simtables::Country& country : w.countries) {
                if (country.id == 25 || (k.all && country.id != 0)) {
                    country.group = 10;
                }
            }
        });
        RunSelect(0, [&](MenuCtrl_NationSelect& c) {
            ASSERT_TRUE(Until([&] { return AreasWait(c); }));
            // Row 4 of the 8-area map is area 10.
            Press({"DOWN", "DOWN", "DOWN", "DOWN", "CIRCLE"}, [&] { return CountriesWait(); });
            ASSERT_TRUE(Until([&] { return CountriesWait(); }));
            MenuCtrl_NationTeamSelect* n = Countries();
            const std::vector<int32_t> own = AreaCountries(10);
            // If country 25 were the only one naming area 10, the list would hold 6 + 1 = 7
            // entries.
            const int32_t count = k.count >= 0 ? k.count : 6 + static_cast<int32_t>(own.size());
            ASSERT_EQ(n->CountryCount(), count);
            for (int32_t i = 0; i < 6; ++i) {
                EXPECT_EQ(n->CountryAt(i), 24 + i);
            }
            std::vector<int32_t> listed;
            for (int32_t i = 0; i < n->CountryCount(); ++i) {
                listed.push_back(n->CountryAt(i));
            }
            // Once among the six lead entries, at index 1, and once among the area's own. With all
            // countries in area 10 at most 24 ids come before it, so the second one stands at
            // index 6 + 24 = 30 or earlier, within the 50.
            EXPECT_EQ(std::count(listed.begin(), listed.end(), 25), 2);
            EXPECT_EQ(listed[6], own[0]);
            // The screen shows the first 32.
            auto* list = static_cast<NationListScreen*>(n->GetScreen(n->ListHandle()));
            // The two limits differ: with 50 countries in the controller the screen still has 32
            // rows.
            EXPECT_EQ(list->RowCount(), std::min(count, 32));
            Press({"CROSS"}, [&] { return Top(&c); });
            ASSERT_TRUE(Until([&] { return AreasWait(c); }));
            Press({"CROSS"}, MenuGone);
            EXPECT_TRUE(Until(MenuGone));
        });
        // Goes back to the unedited world and fresh registrations after each case. A failed ASSERT
        // in the body leaves only the lambda, so this still runs.
        SetUp();
    }
}

// The country list keeps the ids 1..125 of its first 32 entries, in order; a row outside it
// gives the first country.
TEST_F(NationSelect, TheCountryListKeepsCountryIds) {
    std::vector<int32_t> many;
    for (int32_t i = 0; i < 40; ++i) {
        many.push_back(1 + i);
    }
    std::vector<int32_t> first32(many.begin(), many.begin() + 32);
    // Dropped ids leave no gap: in the first case 9 is the fourth id given but becomes row 1. The
    // last case keeps nothing at all.
    const struct {
        std::vector<int32_t> in;
        std::vector<int32_t> kept;
    } cases[] = {
        {{0, 7, 126, 9, 200, 125, -3}, {7, 9, 125}},
        {many, first32},
        {{0, 0, 126}, {}},
    };
    RunSelect(0, [&](MenuCtrl_NationSelect& c) {
        ASSERT_TRUE(Until([&] { return AreasWait(c); }));
        Press({"DOWN", "DOWN", "CIRCLE"}, [&] { return CountriesWait(); });
        ASSERT_TRUE(Until([&] { return CountriesWait(); }));
        MenuCtrl_NationTeamSelect* n = Countries();
        auto* list = static_cast<NationListScreen*>(n->GetScreen(n->ListHandle()));
        for (const auto& k : cases) {
            // Refills the open screen directly, so one run serves all cases; each call must
            // replace the rows of the one before.
            list->Rebuild(k.in.data(), static_cast<int32_t>(k.in.size()));
            ASSERT_EQ(list->RowCount(), static_cast<int32_t>(k.kept.size()));
            for (size_t i = 0; i < k.kept.size(); ++i) {
                EXPECT_EQ(list->CountryAt(static_cast<int32_t>(i)), k.kept[i]);
                // The flag has to follow the closed-up row number too, or a row would pair one
                // country with another's flag.
                EXPECT_EQ(list->RowFlagCountry(static_cast<int32_t>(i)), k.kept[i]);
            }
            // Row -1 stands for a row outside the list; with no rows left there is no first
            // country and the answer is 0.
            EXPECT_EQ(list->CountryAt(-1), k.kept.empty() ? 0 : k.kept[0]);
        }
    });
}

}  // namespace
