#include "standard/menu/match/MenuCtrl_MatchResult.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/menu/match/GameAfterPanels.h"
#include "standard/menu/match/GameAfterRankingScreen.h"
#include "standard/menu/match/GameAfterRatingListScreen.h"
#include "standard/menu/match/GameAfterScoreScreen.h"
#include "standard/menu/match/GameAfterStatsScreen.h"
#include "standard/menu/match/MatchMenuFlow.h"
#include "standard/menu/match/MenuCtrl_MatchCompeInfo.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_club.h"
#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr uint32_t kHide = MenuScreen::kFlagHidden;
constexpr uint32_t kNoDraw = MenuScreen::kFlagNoDraw;
constexpr uint32_t kInputOff = MenuScreen::kFlagInputOff;
constexpr uint32_t kInactive = MenuScreen::kFlagCursorInactive;
constexpr uint32_t kNoEnter = MenuScreen::kFlagNoEnterCancel;
constexpr uint32_t kPageOff = kNoDraw | kInputOff | kNoEnter;
constexpr uint32_t kBlocked = kInputOff | kInactive;
constexpr uint32_t kAllFlags = kHide | kNoDraw | kInputOff | kInactive | kNoEnter;
constexpr int32_t kTopBarInFront = 200;
constexpr int32_t kTopBarBehind = 56;
constexpr uint32_t kSupporterSlot = 1048576;

MatchResultBlock& Result() {
    return *sim_event_result();
}

// The position line of a player of a squad, from his member's position (his master record's
// when he is not in the squad).
int32_t LineOf(const SquadRecord* squad, int32_t player) {
    const int32_t slot = squad != nullptr ? sim_squad_slot_of_player(*squad, player) : -1;
    if (slot >= 0) {
        return sim_position_line(squad->members[slot].position);
    }
    const PlayerMaster* m = sim_player_master(player);
    return sim_position_line(m != nullptr ? m->position : 0);
}

int32_t PlaceOf(int32_t competition, int32_t club) {
    CompetitionResult r{};
    sim_club_competition_result(&r, competition, club);
    return r.place;
}

}  // namespace

MenuCtrl_MatchResult::MenuCtrl_MatchResult(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    for (int32_t& h : handles_) {
        h = -1;
    }
    std::memset(static_cast<void*>(squads_), 0, sizeof squads_);
}

void MenuCtrl_MatchResult::Init() {
    static constexpr MatchSetMember kMembers[] = {{168, true},  {174, true}, {153, true},
                                                  {20, false},  {19, false}, {326, false},
                                                  {359, false}, {400, false}};
    MatchMenuAcquireSet(*this, kResourceSet, kMembers, sizeof kMembers / sizeof kMembers[0]);
}

void MenuCtrl_MatchResult::Terminate() {
    MatchMenuReleaseSet(*this, kResourceSet);
}

void MenuCtrl_MatchResult::Setup(const void* block, uint32_t size) {
    int32_t words[2] = {};
    std::memcpy(words, block, size < sizeof words ? size : sizeof words);
    SetParams(words[1]);
}

void MenuCtrl_MatchResult::SetParams(int32_t mode) {
    mode_ = mode;
    const OwnMatchEntry* entry = sim_own_match_current();
    competition_ = entry != nullptr ? entry->competition : Result().competition;
    rowUnavailable_[0] = 0;
    rowUnavailable_[1] = 0;
    rowUnavailable_[2] = mode_ == 1 || !MatchCompetitionHasInfo(competition_) ? 1 : 0;
    rowUnavailable_[3] = mode_ == 1 || !sim_is_league_kind(competition_) ? 1 : 0;
    musicId = sim_event_own_club_won()    ? 14
              : sim_event_own_club_lost() ? 15
              : sim_event_match_drawn()   ? 22
                                          : 14;
    voiceId = 8;
    CreateScreens();
}

void MenuCtrl_MatchResult::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
    for (int32_t i = kScore; i <= kRating1; ++i) {
        SetScreenLayer(handles_[i], layer + 2);
    }
    SetScreenLayer(handles_[kFrame], layer + 1);
    for (int32_t i = kRanking1; i <= kRanking3; ++i) {
        SetScreenLayer(handles_[i], layer + 5);
    }
    SetScreenLayer(handles_[kRankingSelect], layer + 4);
}

void MenuCtrl_MatchResult::CreateScreens() {
    AllocScreenHandles(14);
    TaskBase* task = Owner();
    if (task == nullptr) {
        state_ = 0;
        return;
    }
    CHeap* heap = Heap();
    const MatchResultBlock& r = Result();
    for (int32_t s = 0; s < 2; ++s) {
        clubs_[s] = r.sides[s].clubId;
    }
    ownSide_ = sim_event_own_side();
    otherSide_ = 1 - ownSide_;
    {
        HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
        for (int32_t s = 0; s < 2; ++s) {
            sim_build_squad_ex(squads_[s], clubs_[s], nullptr);
        }
    }
    const int32_t bestSide = r.bestSide == 1 ? 1 : 0;
    const int32_t bestClub = clubs_[bestSide];
    const int32_t bestPlayer = sim_squad_slot_player(squads_[bestSide], r.bestIndex);
    const int32_t kind = sim_competition_master(competition_)->format;
    int32_t kits[2];
    int32_t places[2];
    for (int32_t s = 0; s < 2; ++s) {
        kits[s] = sim_club_kit_color(clubs_[s], 0);
        places[s] = PlaceOf(competition_, clubs_[s]);
    }
    auto add = [&](int32_t i, int32_t handle) {
        handles_[i] = handle;
        AddScreenHandle(handle);
    };
    add(kMenu, task->AddNode<MatchResultMenuScreen>(heap));
    add(kScore, task->AddNode<GameAfterScoreScreen>(heap));
    if (auto* s = dynamic_cast<GameAfterScoreScreen*>(GetScreen(handles_[kScore]))) {
        s->SetParams(clubs_[0], clubs_[1], kind);
    }
    add(kStats, task->AddNode<GameAfterStatsScreen>(heap));
    if (auto* s = dynamic_cast<GameAfterStatsScreen*>(GetScreen(handles_[kStats]))) {
        s->SetParams(clubs_[0], clubs_[1], kits[0], kits[1]);
        s->SetFigures(r.sides);
    }
    for (int32_t side = 0; side < 2; ++side) {
        add(kRating0 + side, task->AddNode<GameAfterRatingListScreen>(heap));
        auto* s = dynamic_cast<GameAfterRatingListScreen*>(GetScreen(handles_[kRating0 + side]));
        if (s == nullptr) {
            continue;
        }
        s->SetParams({bestPlayer, bestClub, clubs_[side], places[side], kits[side]});
        // The side's players grouped by position line, keepers first, each line in squad order.
        MatchResultPlayer grouped[MatchResultSide::kPlayers] = {};
        int32_t lines[MatchResultSide::kPlayers] = {};
        int32_t n = 0;
        for (int32_t line = 0; line < 4; ++line) {
            for (const MatchResultPlayer& p : r.sides[side].players) {
                if (sim_is_valid_player_id(p.playerId) &&
                    LineOf(&squads_[side], p.playerId) == line) {
                    grouped[n] = p;
                    lines[n++] = line;
                }
            }
        }
        s->SetPlayers(grouped, lines);
    }
    add(kMvp, task->AddNode<GameAfterMvpScreen>(heap));
    if (auto* s = dynamic_cast<GameAfterMvpScreen*>(GetScreen(handles_[kMvp]))) {
        s->SetParams(bestClub, bestPlayer);
    }
    add(kPageSelect, task->AddNode<GameAfterPageSelectScreen>(heap));
    add(kFrame, task->AddNode<GameAfterFrameScreen>(heap));
    add(kRanking1, task->AddNode<GameAfterRanking1Screen>(heap));
    add(kRanking2, task->AddNode<GameAfterRanking2Screen>(heap));
    add(kRanking3, task->AddNode<GameAfterRanking3Screen>(heap));
    add(kRankingSelect, task->AddNode<GameAfterRankingSelectScreen>(heap));
    CreateMessageWindow(heap);
    CreateHelpWindow(heap);
    if (auto* menu = dynamic_cast<MatchResultMenuScreen*>(GetScreen(handles_[kMenu]))) {
        for (int32_t row = 0; row < 4; ++row) {
            menu->SetRowValue(row, rowUnavailable_[row]);
        }
    }
    if (sim_is_league_kind(competition_)) {
        FillRankings();
    }
    text_.Acquire(*this, kTextFile);
    AllocChildren(1);
    const CompeInfoParams info{0, 1, competition_};
    CreateChild<MenuCtrl_MatchCompeInfo>(&info, sizeof info);
    state_ = 0;
}

void MenuCtrl_MatchResult::FillRankings() {
    const int32_t round = sim_league_block(competition_)->match_days;
    // The previous tables: the division's first three, a regional league's last three.
    const int32_t previousBase = competition_ >= 7 ? 3 : 0;
    LeagueStatEntry lists[3][10];
    sim_league_top_lists(lists[0], lists[1], lists[2], competition_);
    for (int32_t k = 0; k < 3; ++k) {
        const LeagueStatEntry* list = lists[k];
        const LeagueStatEntry* previous = sim_league_stat_list(previousBase + k);
        RankingWork work{};
        // Entry 9 leads: rows from the top place down.
        for (int32_t i = 0; i < 10; ++i) {
            const LeagueStatEntry& e = list[9 - i];
            if (!sim_is_valid_player_id(e.player)) {
                continue;
            }
            work.rows[i] = {e.player, LineOf(nullptr, e.player), e.club, e.value};
            if (previous != nullptr) {
                const LeagueStatEntry& p = previous[9 - i];
                work.previous[i] = {p.player, LineOf(nullptr, p.player), p.club, p.value};
            }
        }
        work.roundByte = round;
        if (auto* s = dynamic_cast<GameAfterRankingScreen*>(GetScreen(handles_[kRanking1 + k]))) {
            s->SetRanking(work);
        }
    }
}

void MenuCtrl_MatchResult::Open() {
    OpenScreens();
    if (state_ == 4) {
        state_ = 1;
    } else if (state_ == 8 || state_ == 17 || state_ == 18) {
        state_ = 5;
    } else if (state_ == 12) {
        state_ = 9;
    } else if (state_ == 16) {
        state_ = 13;
    }
}

void MenuCtrl_MatchResult::ReleaseScreens() {
    ReleaseScreenHandles();
    text_.Release(*this);
}

void MenuCtrl_MatchResult::Start() {
    for (int32_t i : {kMenu, kScore, kRating0, kRating1, kRanking1, kRanking2, kRanking3,
                      kPageSelect, kRankingSelect}) {
        SetScreenInput(handles_[i], GetPadState());
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    SetHelp(-1, -1);
    const OwnMatchEntry* entry = sim_own_match_current();
    MatchResultSheet sheet{};
    sheet.block = &Result();
    for (int32_t s = 0; s < 2; ++s) {
        sheet.places[s] = PlaceOf(competition_, clubs_[s]);
        sheet.kitColours[s] = sim_club_kit_color(clubs_[s], 0);
        sheet.squads[s] = &squads_[s];
    }
    if (entry != nullptr) {
        sheet.firstLeg[0] = entry->first_leg_home;
        sheet.firstLeg[1] = entry->first_leg_away;
        sheet.legValue = entry->deciding;
    }
    if (auto* s = dynamic_cast<GameAfterScoreScreen*>(GetScreen(handles_[kScore]))) {
        s->SetSheet(sheet);
    }
    StartScreens();
    for (int32_t i = kScore; i <= kRating1; ++i) {
        SetScreenFlags(handles_[i], kPageOff);
    }
    ClearScreenFlags(handles_[kScore], kNoDraw);
    for (int32_t i = kRanking1; i <= kRanking3; ++i) {
        SetScreenFlags(handles_[i], kPageOff);
    }
    SetScreenFlags(handles_[kRankingSelect], kNoDraw | kInputOff);
    ShowGuide(10, false);
    OpenMessageWindow(0);
    state_ = 1;
}

void MenuCtrl_MatchResult::ShowGuide(int32_t id, bool timed) {
    if (timed) {
        text_.ShowTimed(*this, id, 0);
    } else {
        text_.Show(*this, id);
    }
    messageId_ = id;
}

void MenuCtrl_MatchResult::Finish() {
    TaskMenu* menu = MatchMenuTask();
    if (menu == nullptr) {
        return;
    }
    if (mode_ == 1 || sim_match_day_attendance_record().host == 0) {
        menu->PopScreen();
        return;
    }
    MatchMenuReplaceWith("MATCHSUPPORTER", "MenuCtrl_MatchSupporter", kSupporterSlot);
}

int32_t MenuCtrl_MatchResult::Update() {
    const int32_t menu = handles_[kMenu];
    const int32_t select = handles_[kPageSelect];
    const int32_t rankingSelect = handles_[kRankingSelect];
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            ClearScreenFlags(menu, kAllFlags);
            OpenScreen(menu);
            SetScreenFlags(select, kBlocked);
            OpenScreen(handles_[kFrame]);
            ClearScreenFlags(handles_[kMvp], kHide);
            OpenScreen(handles_[kMvp]);
            state_ = 2;
            return 2;
        case 2: {
            const int32_t row = GetScreenCursor(menu);
            const bool off = row >= 0 && row < 4 && rowUnavailable_[row] != 0;
            const int32_t id = off ? 100 + row : 10 + (row < 0 ? 0 : row);
            if (id != messageId_) {
                ShowGuide(id, false);
            }
            const int32_t decision = GetScreenDecision(menu);
            if (decision < 0) {
                return 2;
            }
            next_ = decision == 1 ? 5 : decision == 2 ? 9 : decision == 3 ? 13 : 17;
            if (decision >= 1 && decision <= 3 && rowUnavailable_[decision] != 0) {
                ShowGuide(100 + decision, true);
                next_ = 1;
            }
            state_ = 3;
            return 2;
        }
        case 3:
            if (!IsScreenStatus(menu, 4)) {
                return 2;
            }
            SetScreenFlags(menu, kBlocked);
            if (next_ == 5) {
                CloseScreen(handles_[kFrame]);
            } else if (next_ == 17) {
                Finish();
                ClearScreenFlags(menu, kInactive);
                SetScreenFlags(select, kNoDraw | kInputOff);
                for (int32_t i :
                     {kScore, kStats, kRating0, kRating1, kMvp, kRanking1, kRanking2, kRanking3}) {
                    SetScreenFlags(handles_[i], kNoDraw | kInputOff);
                }
                CloseScreens();
            }
            state_ = next_;
            return 2;
        case 4:
        case 8:
        case 12:
        case 16:
        case 18:
            return 3;
        case 5:
            for (int32_t i = kScore; i <= kRating1; ++i) {
                ClearScreenFlags(handles_[i], kHide);
                OpenScreen(handles_[i]);
            }
            ClearScreenFlags(select, kAllFlags);
            OpenScreen(select);
            state_ = 6;
            return 2;
        case 6: {
            const int32_t decision = GetScreenDecision(select);
            if (decision < 0) {
                const int32_t page = GetScreenCursor(select);
                for (int32_t i = 0; i < 4; ++i) {
                    if (i == page) {
                        ClearScreenFlags(handles_[kScore + i], kNoDraw | kInputOff);
                    } else {
                        SetScreenFlags(handles_[kScore + i], kNoDraw | kInputOff);
                    }
                }
                return 2;
            }
            state_ = 7;
            next_ = 1;
            return 2;
        }
        case 7:
            SetScreenCursor(select, 0);
            for (int32_t i = kScore; i <= kRating1; ++i) {
                SetScreenFlags(handles_[i], kHide | kNoDraw | kInputOff);
            }
            ClearScreenFlags(handles_[kScore], kHide | kNoDraw);
            SetScreenFlags(select, kBlocked);
            state_ = next_;
            return 2;
        case 9:
            RunChild(0, 0);
            state_ = 10;
            return 2;
        case 10:
            if (GetActiveChild() == nullptr) {
                state_ = 11;
                next_ = 1;
            }
            return 2;
        case 11:
            state_ = next_;
            return 2;
        case 13: {
            if (TaskMenu* m = MatchMenuTask()) {
                m->SetBackdropAlpha(layer_ + 3);
            }
            if (TaskMenuResident* resident = GetMenuResidentTask()) {
                resident->SetTopBarPriority(kTopBarInFront);
            }
            ClearScreenFlags(rankingSelect, kAllFlags);
            SetScreenCursor(rankingSelect, 0);
            OpenScreen(rankingSelect);
            for (int32_t i = kRanking1; i <= kRanking3; ++i) {
                ClearScreenFlags(handles_[i], kAllFlags);
                OpenScreen(handles_[i]);
                if (i != kRanking1) {
                    SetScreenFlags(handles_[i], kNoDraw | kInputOff);
                }
            }
            state_ = 14;
            return 2;
        }
        case 14: {
            const int32_t decision = GetScreenDecision(rankingSelect);
            if (decision < 0) {
                const int32_t shown = GetScreenCursor(rankingSelect);
                for (int32_t i = 0; i < 3; ++i) {
                    if (i == shown) {
                        ClearScreenFlags(handles_[kRanking1 + i], kNoDraw | kInputOff);
                    } else {
                        SetScreenFlags(handles_[kRanking1 + i], kNoDraw | kInputOff);
                    }
                }
                return 2;
            }
            next_ = 1;
            CloseScreen(rankingSelect);
            for (int32_t i = kRanking1; i <= kRanking3; ++i) {
                CloseScreen(handles_[i]);
                SetScreenFlags(handles_[i], kNoDraw | kInputOff);
            }
            state_ = 15;
            return 2;
        }
        case 15: {
            bool closed = IsScreenStatus(rankingSelect, 6);
            for (int32_t i = kRanking1; i <= kRanking3; ++i) {
                closed = closed && IsScreenStatus(handles_[i], 6);
            }
            if (!closed) {
                return 2;
            }
            SetScreenFlags(rankingSelect, kHide);
            for (int32_t i = kRanking1; i <= kRanking3; ++i) {
                SetScreenFlags(handles_[i], kHide);
            }
            if (TaskMenu* m = MatchMenuTask()) {
                m->SetBackdropAlpha(0);
            }
            if (TaskMenuResident* resident = GetMenuResidentTask()) {
                resident->SetTopBarPriority(kTopBarBehind);
            }
            state_ = next_;
            return 2;
        }
        case 17:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            return 2;
    }
}
