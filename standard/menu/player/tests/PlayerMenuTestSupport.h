#pragma once
// Shared set-up of the player menu tests: the sample world's season tables, the packs the
// player menus load (200, 201, 155, 230, 232, 234, 260, the texts of 337, 339, 427 and 441 and the
// card's files) written to the test disc, and an own squad of 23 valid players (positions spread
// over the lines, shirt numbers 1..23, board positions by slot).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerListEntry.h"
#include "standard/ui/QlvManager.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/PlayerCardFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace playertest {

inline std::vector<int32_t>& PlayerIds() {
    static std::vector<int32_t> ids;
    return ids;
}

// The platform with the sample world (changed by `edit` when given) and the menus' files on
// its disc.
inline void WritePlayerMenuDisc(const std::function<void(simtables::World&)>& edit = {}) {
    simtables::World w = simtables::defaultWorld();
    if (edit) {
        edit(w);
    }
    PlayerIds().clear();
    for (const simtables::Player& p : w.players) {
        if (PlayerIds().size() < 60 && p.id > 0 && p.id < 14320) {
            PlayerIds().push_back(p.id);
        }
    }
    ASSERT_GE(PlayerIds().size(), size_t{60});
    FreshPlatform("4", simtables::buildArchive(w));
    const std::string disc = (AppRoot() / "disc").string();
    for (int32_t id : {200, 260}) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, stdfix::trialMenuPack(id)));
    }
    ASSERT_TRUE(stdfix::writeDiscFileById(disc, 234, stdfix::policyGraphPack()));
    ASSERT_TRUE(stdfix::writeDiscFileById(disc, 337, stdfix::personnelTextTable()));
    // The common pack, the card pack, the area packs and the picture archives (flags, emblems,
    // style and area icons).
    std::vector<int32_t> wanted = {155, 199, 230, 201, 232, 259, 339, 358, 427, 441};
    for (const stdfix::ImageArchiveKindDesc& k : stdfix::imageArchiveKinds()) {
        wanted.push_back(k.fileId);
    }
    for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
        if (std::find(wanted.begin(), wanted.end(), id) != wanted.end()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }
    // The card's texts and sets: profiles for the first four players (the seventh's held back),
    // directory entries for the first two.
    const std::vector<int32_t>& ids = PlayerIds();
    for (const auto& [id, data] :
         stdfix::playerCardFiles({ids[0], ids[1], ids[2], ids[3]}, {ids[0], ids[1]}, {ids[6]})) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
    }
}

// Position of slot i: keepers, defenders, midfielders and attackers interleaved, so that the
// grouping shows.
inline int32_t PositionOf(int32_t i) {
    static constexpr int32_t kPositions[4] = {0, 2, 6, 11};
    return kPositions[(i * 3) % 4];
}

inline void FillOwnSquad(int32_t count = kSimSquadSlots) {
    SquadRecord& squad = sim_state().own.squad;
    std::memset(static_cast<void*>(squad.members), 0, sizeof squad.members);
    squad.club_id = 5;
    for (int32_t i = 0; i < count && i < kSimSquadSlots; ++i) {
        SquadMember& m = squad.members[i];
        m.player_id = PlayerIds()[static_cast<size_t>(i)];
        m.position = PositionOf(i);
        m.natural_position = m.position;
        m.shirt_number = static_cast<uint8_t>(i + 1);
        m.age = static_cast<uint8_t>(20 + i % 10);
        m.home_x = static_cast<uint16_t>(2800 * i);
        m.home_y = static_cast<uint16_t>(65535 - 2800 * i);
    }
}

// List entries of the first `n` sample players (club 9), every entry's line by PositionOf.
inline std::vector<PlayerListEntry> Entries(int32_t n) {
    std::vector<PlayerListEntry> out(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        PlayerListEntry& e = out[static_cast<size_t>(i)];
        std::memset(static_cast<void*>(&e), 0, sizeof e);
        e.member.player_id = PlayerIds()[static_cast<size_t>(i % 60)];
        e.member.position = PositionOf(i);
        e.member.natural_position = e.member.position;
        e.member.shirt_number = static_cast<uint8_t>(i % 100);
        e.club_id = 9;
    }
    return out;
}

// The text a message window shows: its label ("F<file>.T<table>.<id>"), "" when none.
inline std::string Shown(const MenuCtrl& c) {
    MessageWindow* w = c.GetMessageWindow();
    if (w == nullptr || w->GetMessage().table == nullptr) {
        return "";
    }
    const char16_t* t =
        MessageTable::GetText(w->GetMessage().table, w->GetMessage().messageId, nullptr);
    std::string out;
    for (; t != nullptr && *t != 0; ++t) {
        out.push_back(static_cast<char>(*t));
    }
    return out;
}

// The screen waits for the pad: status 3, neither hidden nor without input.
inline bool WaitsForInput(const MenuCtrl& c, int32_t handle) {
    MenuScreen* s = c.GetScreen(handle);
    return s != nullptr && s->GetStatus() == 3 &&
           !c.TestScreenFlags(handle, MenuScreen::kFlagHidden | MenuScreen::kFlagInputOff);
}

// A menu test that runs one controller of the player menus on a fresh menu task.
class PlayerMenuTest : public AppMenuTest {
  protected:
    // The class made by the factory in a slot of its screen id, pushed on a fresh menu task.
    template <class C>
    void Run(const char* className, const char* screenId, uint32_t bytes, const void* block,
             uint32_t size, const std::function<void(C&)>& body,
             const std::function<void()>& before = {}) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            playertest::FillOwnSquad();
            if (before) {
                before();
            }
            FileBase* common = QlvManager::LoadPack(nullptr, 155, MemRootHeap(kHeapResident), 0);
            ASSERT_TRUE(Until([&] { return FileBase::IsLoaded(common); }));
            menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
            ASSERT_NE(menu_, nullptr);
            const int32_t slot = menu_->OpenMenuSlot(screenId, bytes, 16);
            MenuSlot* s = menu_->GetMenuSlot(slot);
            ASSERT_NE(s, nullptr);
            MenuCtrl* made = CreateMenuCtrl(className, menu_, block, size, &s->heap);
            auto* ctrl = dynamic_cast<C*>(made);
            ASSERT_NE(ctrl, nullptr);
            ASSERT_TRUE(menu_->PushScreen(ctrl, 40, 0, slot));
            menu_->CommitTransition();
            body(*ctrl);
            FileRelease(common);
        });
    }
    bool Top(const MenuCtrl* c) const {
        return menu_->Current() != nullptr && menu_->Current()->controller == c;
    }
    int32_t Message(const MenuCtrl& c) const {
        MessageWindow* w = c.GetMessageWindow();
        return w != nullptr ? w->GetMessage().messageId : -1;
    }
};

}  // namespace playertest
