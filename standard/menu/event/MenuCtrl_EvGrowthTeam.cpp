/*
 * Turns the opener's mode into one script and a list kind, and lets the script push a growth list
 * over the talk. RunCommand enters kOwn with listOpen_ set once a list has been pushed, and
 * UpdateOwn then returns 3 instead of 2. OpenEvent clears the mark and puts the script back to
 * kRun.
 */
#include "standard/menu/event/MenuCtrl_EvGrowthTeam.h"

#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/sim/sim_growth_lists.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"

void MenuCtrl_EvGrowthTeam::Setup(const void* block, uint32_t size) {
    int32_t mode = 0;
    // Without a full block the mode stays 0, and ChooseScript then selects no script.
    if (block != nullptr && size >= sizeof mode) {
        std::memcpy(&mode, block, sizeof mode);
    }
    mode_ = mode;
    CreateScreens();
}

void MenuCtrl_EvGrowthTeam::CreateEventScreens() {
    LoadEventFiles(kScriptFile, kMessageFile);
}

void MenuCtrl_EvGrowthTeam::OpenEvent() {
    // Both tests are needed: only a talk waiting on a pushed list may be resumed here, while any
    // other opening leaves the state alone.
    if (State() == kOwn && listOpen_ != 0) {
        listOpen_ = 0;
        SetState(kRun);
    }
}

void MenuCtrl_EvGrowthTeam::ChooseScript() {
    // {script, list kind} by mode 1..6.
    static constexpr int32_t kByMode[7][2] = {{0, 0}, {1, 2}, {2, 0}, {3, 3},
                                              {4, 1}, {3, 4}, {3, 5}};
    const int32_t mode = mode_;
    // The mode is used up by the first call, so a second one selects nothing and resets the list
    // kind to 0. Mode 5, for example, gives script 3 with list kind 4 once.
    mode_ = 0;
    if (mode < 1 || mode > 6) {
        listKind_ = 0;
        return;
    }
    listKind_ = kByMode[mode][1];
    SelectScript(static_cast<uint32_t>(kByMode[mode][0]), 0);
}

void MenuCtrl_EvGrowthTeam::CompetitionListBlock(int32_t listKind, int32_t out[6]) {
    const SquadRecord& squad = sim_state().own.squad;
    const int32_t position = sim_lineup_first_starter(squad);
    const int32_t slot = sim_lineup_starter_slot(squad, position);
    // Kinds 4 and 5 mark the block with 1 and name the own club's division or lower league. Any
    // other kind marks it with 0 and takes the competition recorded for the first starter.
    if (listKind == 4) {
        out[0] = 1, out[1] = sim_own_club_division();
    } else if (listKind == 5) {
        out[0] = 1, out[1] = sim_own_club_lower_league();
    } else {
        out[0] = 0, out[1] = sim_member_recorded_competition(slot);
    }
    out[2] = slot;
    out[3] = position;
    out[4] = position;
    out[5] = slot;
}

bool MenuCtrl_EvGrowthTeam::PushList(const char* screenId, const char* className, const void* block,
                                     uint32_t size) {
    // Covered, the talk keeps its screens and script and goes on when uncovered.
    MenuPushRequest r{screenId, kListHeap, className, block, size};
    r.background = 39;
    r.flags = 0;
    return MenuPushController(*this, "MenuCtrl_EvGrowthTeam", r);
}

bool MenuCtrl_EvGrowthTeam::RunCommand(const uint8_t* record) {
    const char code = static_cast<char>(record[0]);
    bool pushed = false;
    if (code == '1' || code == '2' || code == '4') {
        // Command '4' shows list kind 1 whatever the mode chose; '1' and '2' use the kind from
        // ChooseScript.
        const int32_t kind = code == '4' ? 1 : listKind_;
        pushed = PushList("GROWTH_LIST", "MenuCtrl_GrowthList", &kind, sizeof kind);
    } else if (code == '3') {
        int32_t block[6];
        CompetitionListBlock(listKind_, block);
        pushed = PushList("GROWLIST_COMPE", "MenuCtrl_GrowListCompe", block, sizeof block);
    } else {
        return false;
    }
    if (!pushed) {
        // No list could be opened: the talk goes on.
        return false;
    }
    SetGuide(0, nullptr, 0);
    // State and mark are set together, and only after a successful push, because OpenEvent needs
    // both to resume the script.
    SetState(kOwn);
    listOpen_ = 1;
    return true;
}
