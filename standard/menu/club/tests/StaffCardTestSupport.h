#pragma once
// Shared set-up of the staff card tests: a parent controller whose one child is the card
// (made through MenuCtrl's card maker on photo slot 1), a disc with the common pack, the flag
// and emblem archives and the card's own files, frames until the card is shown, and the
// master-table rows the tests replace.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "standard/app/tests/AppRun.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvManager.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

// The parent: one child, the card of the maker `Make` on photo slot 1.
template <class Card, MenuCtrl* (MenuCtrl::*Make)(int32_t)>
class StaffCardHost : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void CreateScreens() override {
        AllocChildren(1);
        card = static_cast<Card*>((this->*Make)(1));
    }
    void Start() override { started = true; }
    int32_t Update() override { return started ? 2 : 1; }
    Card* card = nullptr;
    bool started = false;
};

inline void PutWord(std::vector<uint8_t>& row, size_t at, int32_t v) {
    std::memcpy(&row[at], &v, 4);
}

// Master table `table` of the default world as raw rows of `rowSize` bytes.
inline simtables::RawTable DefaultRows(int table, int rowSize) {
    const std::vector<uint8_t> t = simtables::buildTables(simtables::defaultWorld())[table];
    simtables::RawTable raw{rowSize, {}};
    const size_t size = static_cast<size_t>(rowSize);
    for (size_t at = 4; at + size <= t.size(); at += size) {
        raw.rows.emplace_back(t.begin() + static_cast<std::ptrdiff_t>(at),
                              t.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    return raw;
}

inline StaffEntry CardEntry(int32_t id, uint8_t years = 2, int32_t salary = 300) {
    StaffEntry e{};
    e.staff_id = id;
    e.age = 41;
    e.contract_years = years;
    e.salary = salary;
    return e;
}

template <class Card, class Host>
class StaffCardTest : public AppMenuTest {
  protected:
    // A fresh platform over the world, with the card's files on the disc.
    void Prepare(const simtables::World& world,
                 const std::vector<std::pair<int32_t, stdfix::Bytes>>& cardFiles) {
        RegisterClubMenuControllers();
        FreshPlatform("4", simtables::buildArchive(world));
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            // With the head archives the cards' photos are made.
            if (id == 5 || id == 19 || id == 155 || (id >= 35 && id <= 52)) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
            }
        }
        for (const auto& [id, data] : cardFiles) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }
    void Run(const std::function<void()>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            FileBase* common = QlvManager::LoadPack(nullptr, 155, MemRootHeap(kHeapInstance), 0);
            ASSERT_NE(common, nullptr);
            ASSERT_TRUE(Until([&] { return FileBase::IsLoaded(common); }));
            PushMenu<Host>(host_, "CARDHOST", 0x400000, 5);
            ASSERT_TRUE(Until([&] { return host_->started; }));
            card_ = host_->card;
            ASSERT_NE(card_, nullptr);
            body();
            FileRelease(common);
        });
    }
    // Runs the card and waits until it is shown.
    void Show() {
        host_->RunChild(0, 0);
        ASSERT_TRUE(Until([&] { return card_->GetState() == 1; }));
        app_->Frame();
    }
    // Shows the entry of club 0 on photo slot 1 and lets the pages refresh.
    void ShowEntry(const StaffEntry& entry) {
        card_->SetStaff(&entry, 0, 1);
        app_->Frame();
    }
    template <class Page>
    Page* PageOf(int32_t i) const {
        return static_cast<Page*>(card_->GetPage(i));
    }
    bool Drawn(int32_t i) const {
        return (card_->GetScreenFlags(card_->PageHandle(i)) & MenuScreen::kFlagNoDraw) == 0;
    }

    Host* host_ = nullptr;
    Card* card_ = nullptr;
};
