#pragma once
// Shared set-up of the club menu controller tests that run inside the application: a holding
// controller at the bottom of a fresh menu task, under which each test opens its menus, and the
// check that a controller is on top.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/ui/MenuCtrl.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

// Camps 0..21: 0, 1 and 2 at home (country 1), 3 and 4 in country 7, the others in country 8;
// places 40 + id, costs 10 + id thousand, the practice-match clubs 5, 6 and 7; camp 1's fourth
// rating is 12.
inline simtables::World CampWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable camps{72, {}};
    for (int32_t n = 0; n < 22; ++n) {
        std::vector<uint8_t> row(72, 0);
        row[0] = 1;
        const int32_t country = n <= 2 ? 1 : (n <= 4 ? 7 : 8);
        const int32_t place = 40 + n;
        const int32_t type = n % 10;
        std::memcpy(row.data() + 4, &country, 4);
        std::memcpy(row.data() + 8, &place, 4);
        std::memcpy(row.data() + 12, &type, 4);
        row[16] = static_cast<uint8_t>(10 + n);
        row[17] = static_cast<uint8_t>(n % 10);
        row[18] = 3;
        row[19] = 5;
        const uint16_t rating4 = n == 1 ? 12 : 4;
        std::memcpy(row.data() + 20, &rating4, 2);
        const int32_t clubs[3] = {5, 6, 7};
        std::memcpy(row.data() + 24, clubs, sizeof clubs);
        camps.rows.push_back(row);
    }
    w.raw[74] = camps;
    w.raw[75] = simtables::RawTable{55, {std::vector<uint8_t>(55, 3)}};
    return w;
}

// A fresh platform on the camp world with the sample disc's files (its own season archive).
inline void WriteCampDisc() {
    FreshPlatform("4", simtables::buildArchive(CampWorld()));
    const std::string disc = (AppRoot() / "disc").string();
    for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
        if (id != 298) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }
}

// A fresh platform on the world with every file of the sample disc but its season archive.
inline void WriteWorldDisc(const simtables::World& world) {
    FreshPlatform("4", simtables::buildArchive(world));
    const std::string disc = (AppRoot() / "disc").string();
    for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
        if (id != 298) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }
}

// A controller that only holds the menu task's stack.
class HoldCtrl : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void Start() override { started = true; }
    int32_t Update() override { return started ? 2 : 1; }
    bool started = false;
};

class ClubMenuTest : public AppMenuTest {
  protected:
    // Runs `body` in the application once the holding controller has started.
    void RunHeld(const std::function<void()>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            PushMenu<HoldCtrl>(hold_, "HOLD", 0x10000, 39);
            ASSERT_TRUE(Until([&] { return hold_->started; }));
            body();
        });
    }
    bool OnTop(const MenuCtrl* ctrl) const {
        return menu_->Top() >= 0 && menu_->Entry(menu_->Top())->controller == ctrl;
    }

    HoldCtrl* hold_ = nullptr;
};
