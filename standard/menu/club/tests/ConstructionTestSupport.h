#pragma once
// The construction tests' world and set-up: the sample world with chosen facility types and
// stadiums, the sample disc's files, and the construction controllers opened in a
// "CONSTRUCTION" slot over the holding controller.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_works.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace constructiontest {

inline void Put32(std::vector<uint8_t>& row, int at, int32_t v) {
    std::memcpy(row.data() + at, &v, 4);
}

// Clubhouse types 0..33: 50,000 each, 2 weeks, one space (20, 22 and 24 two), effect level 1 in
// category n % 9. Levels: 100,000 / 2 weeks / 14 spaces, 200,000 / 2 weeks / 20, then 20.
// Stadium facility types 0..39: 8,000 each, 1 week, size 1 (type 9: 0), effects 1, 1, 1.
// Stadiums 0..10: 100,000 and 2 weeks to build, 10,000 seats, 14 spaces, candidates 2 and 3;
// expansions 20,000 and roofs 15,000 in 1 week, roof value 2.
inline simtables::World ConstructionWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable clubhouse{24, {}};
    for (int32_t n = 0; n < kSimClubhouseFacilities; ++n) {
        std::vector<uint8_t> row(24, 0);
        Put32(row, 0, n);
        row[8] = 5;
        row[9] = 2;
        row[10] = n == 20 || n == 22 || n == 24 ? 2 : 1;
        row[11 + n % 9] = 1;
        clubhouse.rows.push_back(row);
    }
    w.raw[37] = clubhouse;
    w.raw[65] = simtables::RawTable{3, {{10, 2, 14}, {20, 2, 20}, {0, 0, 20}}};
    simtables::RawTable stadium{16, {}};
    for (int32_t n = 0; n < kSimStadiumFacilities; ++n) {
        std::vector<uint8_t> row(16, 0);
        Put32(row, 0, n);
        row[8] = 8;
        row[9] = 1;
        row[10] = n == 9 ? 0 : 1;
        row[11] = row[12] = row[13] = 1;
        stadium.rows.push_back(row);
    }
    w.raw[36] = stadium;
    simtables::RawTable stadiums{40, {}};
    for (int32_t k = 0; k <= 10; ++k) {
        std::vector<uint8_t> row(40, 0);
        row[4] = 10;
        row[5] = 2;
        row[6] = 10;
        row[7] = 14;
        Put32(row, 8, 2);
        Put32(row, 12, 3);
        for (int32_t s = 0; s < 4; ++s) {
            row[17 + (s < 3 ? s : 2)] = 1;
            row[20 + s] = 1;
            row[24 + s] = 20;
            row[28 + s] = 15;
            row[32 + s] = 1;
            row[36 + s] = 2;
        }
        stadiums.rows.push_back(row);
    }
    w.raw[54] = stadiums;
    return w;
}

inline void WriteConstructionDisc() {
    FreshPlatform("4", simtables::buildArchive(ConstructionWorld()));
    const std::string disc = (AppRoot() / "disc").string();
    for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
        if (id != 298) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }
}

class ConstructionTest : public ClubMenuTest {
  protected:
    void SetUp() override {
        RegisterClubMenuControllers();
        WriteConstructionDisc();
    }
    // Runs the body with empty works, the given funds and the month's ledger cleared.
    void Run(int32_t funds, const std::function<void()>& body) {
        RunHeld([&] {
            sim_works() = WorksRecord{};
            sim_state().own.funds = funds;
            sim_funds_clear_month();
            body();
        });
    }
    // The class opened in a "CONSTRUCTION" slot of 3 MB and pushed over the holding controller.
    template <class C>
    C* Open(const char* className) {
        const int32_t slot = menu_->OpenMenuSlot("CONSTRUCTION", 3145728, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        MenuCtrl* ctrl = CreateMenuCtrl(className, menu_, nullptr, 0, &s->heap);
        auto* c = dynamic_cast<C*>(ctrl);
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 0, 1, slot));
        menu_->CommitTransition();
        return c;
    }
    // As Press, with every button held for six vblanks: the stadium side's frames can take
    // three vblanks, so a press of two could fall between two frames.
    void Hold(const std::vector<std::string>& buttons, const std::function<bool()>& stop = {}) {
        uint64_t at = host::vblankCount() + 2;
        std::string script;
        for (const std::string& b : buttons) {
            script += std::to_string(at) + " " + b + "\n" + std::to_string(at + 6) + " -\n";
            at += 14;
        }
        host::PadScript pad;
        std::string error;
        ASSERT_TRUE(pad.parse(script, error)) << error;
        host::setPadScript(pad);
        while (host::vblankCount() < at && !(stop && stop())) {
            app_->Frame();
        }
    }
    // A screen shown (not hidden) and waiting (status 3).
    static bool Waiting(const MenuCtrl* c, int32_t handle) {
        return !c->TestScreenFlags(handle, MenuScreen::kFlagHidden) && c->IsScreenStatus(handle, 3);
    }
    static void List(FacilitySlot* list, std::initializer_list<std::pair<int32_t, int32_t>> e) {
        int32_t i = 0;
        for (const auto& [type, remaining] : e) {
            list[i].item_id = type;
            list[i].countdown = static_cast<uint8_t>(remaining);
            ++i;
        }
    }
};

}  // namespace constructiontest
