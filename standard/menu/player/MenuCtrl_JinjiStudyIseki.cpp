/*
 * Carries a study stay from the choice of a player to its booking, through three controllers that
 * hand pointers forward. The player list passes the address of its own row to the region chooser,
 * which passes it on to the club list with the address of its done word. The club list runs as a
 * state machine in Update: club, plan, funds check, the manager's word, the question, then
 * CarryOut. A booked stay writes 1 through that address, and the region chooser reads it on
 * resuming. The controllers lower in the stack must therefore stay alive while the club list runs.
 */
#include "standard/menu/player/MenuCtrl_JinjiStudyIseki.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/MenuCtrl_JinjiClubList.h"
#include "standard/menu/player/PackMessageTable.h"
#include "standard/menu/player/StudyHelpers.h"
#include "standard/menu/player/StudyScreens.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_menu_personnel.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TeamSelectScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kBackground = 39;
constexpr uint32_t kRegionHeap = 1048576u;
constexpr uint32_t kClubListHeap = 1572864u;
constexpr uint32_t kRegionFlags = 1;
constexpr uint32_t kClubListFlags = 16;
constexpr int32_t kCancel = 10000;
constexpr int32_t kDetailGuide = 0;
constexpr int32_t kPromptMessage = 4;
constexpr int32_t kSceneLayer = 6;
constexpr uint32_t kBlocked = MenuScreen::kFlagInputOff | MenuScreen::kFlagNoEnterCancel;
constexpr uint32_t kAllFlags = 31;
constexpr int32_t kSpeechStyle = 2;

void DrawLayer(MenuCtrl& c, int32_t handle, int32_t layer) {
    if (MenuScreen* s = c.GetScreen(handle)) {
        s->drawLayer = layer;
    }
}

// A missing hook or a missing bar counts as idle, so a screen that closes without a top bar does
// not wait for one.
bool TopBarIdle(const MenuCtrl& c) {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    const bool bar = hooks.residentTopBar != nullptr && hooks.residentTopBar() != nullptr;
    return !bar || c.IsTopBarStatus4();
}

}  // namespace

// ---- the player list ----

void MenuCtrl_JinjiStudyIsekiPlList::Setup(const void*, uint32_t) {
    count_ = BuildList(entries_);
    // The sort works in place on at most 23 rows, and its result becomes the row count: with 26
    // built entries, 23 are passed on.
    count_ = SortPlayersByPosition(entries_, entries_, count_ < 23 ? count_ : 23);
    messageFile_ = kMessageFile;
    messageId_ = kMessageId;
    listKind_ = 0;
    CreateScreens();
}

int32_t MenuCtrl_JinjiStudyIsekiPlList::IsUnavailable(const PlayerListEntry& e) {
    return sim_study_abroad_count() >= kMaxAway || !sim_member_study_eligible(e.member) ? 1 : 0;
}

// The order of the tests decides the text. Flag 0x20000 gives 1415 even when three players are
// away; then the full quota gives 1420 and an eligible member 1400. For the rest the first
// matching flag wins: an ineligible member with both 0x4000 and 0x8000 gets 1410 + 1 = 1411, not
// 1413. A training place is asked last and gives 1417, and no match at all falls back to 1410.
int32_t MenuCtrl_JinjiStudyIsekiPlList::CursorMessage(const SquadMember& m) {
    const uint32_t f = m.flags;
    if ((f & 0x20000u) != 0) {
        return 1415;
    }
    if (sim_study_abroad_count() >= kMaxAway) {
        return 1420;
    }
    if (sim_member_study_eligible(m)) {
        return kMessageId;
    }
    int32_t reason = 0;
    if ((f & 0x10000u) != 0) {
        reason = 0;
    } else if ((f & 0x4000u) != 0) {
        reason = 1;
    } else if ((f & 0x10000000u) != 0) {
        reason = 2;
    } else if ((f & 0x8000u) != 0) {
        reason = 3;
    } else if ((f & 0x2000u) != 0) {
        reason = 4;
    } else if (sim_member_in_training_place(m)) {
        reason = 7;
    }
    return 1410 + reason;
}

void MenuCtrl_JinjiStudyIsekiPlList::OnCursor(int32_t index) {
    if (index >= 0 && index < count_) {
        SetMessageOnce(&table_, CursorMessage(entries_[index].member));
    }
}

int32_t MenuCtrl_JinjiStudyIsekiPlList::OnDecide() {
    // The block holds a pointer into entries_, not a copy of the player. The row must stay in
    // place until the club list, which receives the same pointer, has finished with it.
    const StudyRegionParams params{&entries_[decided_]};
    MenuPushRequest r{
        "STUDYISEKI_REGION", kRegionHeap, "MenuCtrl_JinjiStudyIsekiRegion", &params, sizeof params,
        kBackground,         kRegionFlags};
    MenuPushController(*this, "study list", r);
    CloseScreens();
    return 3;
}

int32_t MenuCtrl_JinjiStudyIsekiPlList::OnResume() {
    // The members as the season data has them now (a stay sets its flags).
    for (int32_t i = 0; i < count_; ++i) {
        // A player who is no longer found keeps the copy the row already had.
        if (const SquadMember* m = sim_own_member_ptr(entries_[i].member.player_id)) {
            std::memcpy(&entries_[i].member, m, sizeof entries_[i].member);
        }
    }
    // No message has the number -1, so the remembered number cannot match the one for the cursor's
    // row after the data has changed.
    messageShown_ = -1;
    return 1;
}

// ---- the region chooser ----

MenuCtrl_JinjiStudyIsekiRegion::MenuCtrl_JinjiStudyIsekiRegion(TaskBase* owner, CHeap* heap)
    : MenuCtrl_SelectListBase(owner, heap) {
    mapKind_ = 1;
    messageFile_ = 337;
    messageId_ = 1401;
}

void MenuCtrl_JinjiStudyIsekiRegion::Setup(const void* block, uint32_t size) {
    StudyRegionParams params{};
    // A missing or short block leaves the entry null, which the club list checks before it uses
    // the player.
    if (block != nullptr && size >= sizeof params) {
        std::memcpy(&params, block, sizeof params);
    }
    entry_ = params.entry;
    // The destinations are counted once here, before the screens are created, and IsRefused then
    // answers from this table. Index 0 to 14 is valid; anything outside counts as refused.
    for (int32_t a = 0; a < 15; ++a) {
        refused_[a] = StudyDestinationCount(a) == 0 ? 1 : 0;
    }
    CreateScreens();
}

bool MenuCtrl_JinjiStudyIsekiRegion::IsRefused(int32_t area) {
    return area < 0 || area >= 15 || refused_[area] != 0;
}

int32_t MenuCtrl_JinjiStudyIsekiRegion::OnDecide() {
    // The club list gets the address of done_ and sets it to 1 when a stay is booked, so this
    // object must outlive it.
    const StudyClubListParams params{&done_, entry_, DecidedArea()};
    MenuPushRequest r{"STUDYISEKI_CLUBLIST",
                      kClubListHeap,
                      "MenuCtrl_JinjiStudyIsekiClubList",
                      &params,
                      sizeof params,
                      kBackground,
                      kClubListFlags};
    MenuPushController(*this, "study regions", r);
    return 3;
}

// With done_ at 1 the chooser closes as well; after a cancel it is still 0 and the player can
// choose another region.
int32_t MenuCtrl_JinjiStudyIsekiRegion::OnResume() {
    if (done_ == 1) {
        PopAndCloseScreens();
        return 5;
    }
    return 2;
}

void MenuCtrl_JinjiStudyIsekiRegion::OnRefused() {
    notice_ = MessageWindow::Message{&table_, kRefusedMessage};
    ShowTimedMessage(&notice_, 0, 1);
}

// ---- the club list ----

void MenuCtrl_JinjiStudyIsekiClubList::Setup(const void* block, uint32_t size) {
    StudyClubListParams params{};
    if (block != nullptr && size >= sizeof params) {
        std::memcpy(&params, block, sizeof params);
    }
    done_ = params.done;
    entry_ = params.entry;
    region_ = params.region;
    CreateScreens();
}

int32_t MenuCtrl_JinjiStudyIsekiClubList::LevelGapLine(int32_t gap) {
    for (int32_t i = 0; i < 5; ++i) {
        if (20 * (i + 1) >= gap) {
            return i;
        }
    }
    return 4;
}

void MenuCtrl_JinjiStudyIsekiClubList::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // These calls must follow SetScreensLayer, which would otherwise overwrite them. The plans lie
    // above the list and the prompt above the plans, while the message and help windows keep fixed
    // layers.
    SetScreenLayer(handles_[kPlans], layer + 1);
    SetScreenLayer(handles_[kPrompt], layer + 2);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
}

void MenuCtrl_JinjiStudyIsekiClubList::CreateScreens() {
    AllocScreenHandles(6);
    handles_[kList] = AddSystemScreen<TeamSelectScreen>(*this);
    handles_[kView] = AddSystemScreen<StudyClubScreen>(*this);
    handles_[kPlans] = AddSystemScreen<StudyPlanScreen>(*this);
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    study_ = AcquireMenuTextFile(*this, kStudyFile);
    // The search fills a buffer of its full size first, since a region can have more destinations
    // than clubs_ holds. Only the clamped part is copied.
    int32_t found[kSimStudyDestinationsMax] = {};
    const int32_t n = sim_study_destinations(found, region_);
    if (n > kMaxClubs) {
        static bool logged = false;
        if (!logged) {
            std::fprintf(stderr,
                         "study clubs: region %d has %d destinations; the first %d listed\n",
                         region_, n, kMaxClubs);
            logged = true;
        }
    }
    // A negative result becomes 0 and anything above 36 is cut to 36, which also bounds the copy
    // below: 40 found destinations leave the first 36.
    count_ = n < 0 ? 0 : (n > kMaxClubs ? kMaxClubs : n);
    std::memcpy(clubs_, found, sizeof(int32_t) * static_cast<size_t>(count_));
    if (auto* list = static_cast<TeamSelectScreen*>(GetScreen(handles_[kList]))) {
        list->SetClubs(clubs_, count_);
    }
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]))) {
        p->SetMessageId(kPromptMessage);
    }
    // The person is set up here because state 0 waits for StudyIsReady before it reports that the
    // start may follow.
    StudySetupPerson(sim_state().own.squad.manager.staff_id);
    AllocChildren(1);
    AddClubDetailChild(*this, clubs_[0]);
    state_ = 0;
}

// Reopening moves a state that was left halfway back to one that opens its screen again. States 4,
// 22 and 23 return to the club list in 1; 8, 12, 16 and 20 go back by three, so 8 becomes 5, which
// opens the plans, and 16 becomes 13, which opens the prompt. Other states go on unchanged.
void MenuCtrl_JinjiStudyIsekiClubList::Open() {
    OpenScreens();
    switch (state_) {
        case 4:
        case 22:
        case 23:
            state_ = 1;
            break;
        case 8:
        case 12:
        case 16:
        case 20:
            state_ -= 3;
            break;
        default:
            break;
    }
}

void MenuCtrl_JinjiStudyIsekiClubList::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    ReleaseMenuTextFile(*this, study_);
    StudyRelease();
    // The handles are set to -1 so that none of them still names a released screen.
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_JinjiStudyIsekiClubList::Say(const MessageTable* table, int32_t id, int32_t style) {
    message_ = MessageWindow::Message{table, id};
    SetMessage(&message_, 0, 0);
    OpenMessageWindow(style);
}

void MenuCtrl_JinjiStudyIsekiClubList::Start() {
    for (Screen s : {kList, kPlans, kPrompt}) {
        SetScreenInput(handles_[s], GetPadState());
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    SetHelp(kDetailGuide, -1);
    StartScreens();
    // The plans and the prompt stay hidden until states 5 and 13 clear their flags.
    SetScreenFlags(handles_[kPlans], MenuScreen::kFlagHidden);
    SetScreenFlags(handles_[kPrompt], MenuScreen::kFlagHidden);
    table_ = MenuTextFileTable(messages_);
    // If the file is not loaded, the gap lines are an empty table instead of a read from missing
    // data.
    gapLines_ = FileBase::IsLoaded(study_)
                    ? PackEntryTable(study_->GetData(), static_cast<uint32_t>(study_->GetSize()), 2)
                    : MessageTable();
    Say(&table_, kMessageId, 0);
    ShowClub(0);
    state_ = 2;
}

// Called on each update of states 2 and 18, so it returns early while the cursor stays on the same
// club. The view and the detail panel change together, and shown_ remembers the club they show.
void MenuCtrl_JinjiStudyIsekiClubList::ShowClub(int32_t row) {
    if (count_ == 0 || row < 0) {
        return;
    }
    // A row beyond the count falls back to the first club; an empty list has already returned
    // above.
    const int32_t club = clubs_[row < count_ ? row : 0];
    if (club == shown_) {
        return;
    }
    shown_ = club;
    if (auto* view = static_cast<StudyClubScreen*>(GetScreen(handles_[kView]))) {
        view->SetClub(club);
    }
    ShowClubDetail(GetChild(0), club);
}

// Books the stay first and pays only if that succeeds: a refused transfer leaves the funds and the
// done word untouched. A plan at 3000 enters -3000 under category 19, and the bar is refreshed
// after the funds have changed.
void MenuCtrl_JinjiStudyIsekiClubList::CarryOut() {
    const Plan& p = plans_[plan_];
    if (entry_ == nullptr ||
        !sim_start_study_transfer(entry_->member.player_id, clubs_[decided_], p.kind)) {
        return;
    }
    AddFunds(kFundsCategory, -p.price);
    ShowFundsOnTopBar(1, 1);
    if (done_ != nullptr) {
        *done_ = 1;
    }
}

// Runs one step of the state machine per call. States 3, 7, 11 and 15 are junctions: the step
// before puts the target in next_, and the junction goes there once its screens are settled. The
// way to a booking is 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 21, 22. The detail panel branches off
// through 17 and 18 and returns to 1. The result is 3 once state 22 finds everything closed, and 2
// while the screen goes on.
int32_t MenuCtrl_JinjiStudyIsekiClubList::Update() {
    const int32_t list = handles_[kList];
    const int32_t plans = handles_[kPlans];
    const int32_t prompt = handles_[kPrompt];
    const int32_t help = helpWindowHandle_;
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) && StudyIsReady() ? 1 : 0;
        case 1:
            ClearScreenFlags(list, kAllFlags);
            OpenScreen(list);
            DrawLayer(*this, handles_[kView], kSceneLayer);
            // An old decision on the help window would still read as a request for the detail
            // panel in state 2, so it is reset before the window opens again.
            if (HelpScreen* h = GetHelpWindow()) {
                h->ResetDecision();
            }
            ClearScreenFlags(help, kAllFlags);
            OpenScreen(help);
            SetHelp(kDetailGuide, -1);
            state_ = 2;
            break;
        case 2: {
            ShowClub(GetScreenCursor(list));
            // The decision counts only while the list has status 4; otherwise -1 lets the help
            // window be asked instead. A row at or past the count is no club and just opens the
            // list again.
            const int32_t d = IsScreenStatus(list, 4) ? GetScreenDecision(list) : -1;
            if (d == kCancel) {
                PopAndCloseScreens();
                state_ = 22;
            } else if (d >= 0 && d < count_) {
                decided_ = d;
                next_ = 5;
                state_ = 3;
            } else if (d >= 0) {
                OpenScreen(list);
            } else if (GetScreenDecision(help) == kDetailGuide) {
                next_ = 17;
                CloseScreen(help);
                state_ = 3;
            }
            break;
        }
        case 3:
            // Either the decided list or the closed help window lets this step go on, depending on
            // which of them led here.
            if (!IsScreenStatus(list, 4) && !IsScreenStatus(help, 6)) {
                break;
            }
            SetScreenFlags(list, kBlocked);
            if (next_ == 5) {
                const int32_t club = clubs_[decided_];
                if (auto* grid = static_cast<StudyPlanScreen*>(GetScreen(plans))) {
                    grid->SetClub(club);
                }
                const auto* record = reinterpret_cast<const uint8_t*>(sim_club_record(club));
                for (int32_t k = 0; k < 3; ++k) {
                    // The three prices are consecutive bytes of the club record, in hundreds: a
                    // byte of 30 gives 3000. Without a record the price is 0.
                    plans_[k] = Plan{k, record != nullptr ? record[51 + k] * 100 : 0};
                }
            } else {
                // Input is given back to the list so that the cursor can still move beside the
                // detail panel, while kFlagNoEnterCancel stays set and keeps it from deciding.
                ClearScreenFlags(list, MenuScreen::kFlagInputOff);
            }
            state_ = next_;
            break;
        case 5:
            ClearScreenFlags(plans, kAllFlags);
            OpenScreen(plans);
            DrawLayer(*this, plans, kSceneLayer);
            SetHelp(-1, -1);
            state_ = 6;
            break;
        case 6: {
            if (!IsScreenStatus(plans, 4)) {
                break;
            }
            const int32_t d = GetScreenDecision(plans);
            if (d == kPlanCancel || d < 0 || d > 2) {
                next_ = 1;
            } else {
                plan_ = d;
                next_ = 9;
                // Funds equal to the price are enough. With 2900 against 3000 the notice appears
                // and next_ is 5, so the plans open again for another choice.
                if (sim_state().own.funds < plans_[d].price) {
                    message_ = MessageWindow::Message{&table_, kFundsMessage};
                    ShowTimedMessage(&message_, 0, 1);
                    next_ = 5;
                }
            }
            state_ = 7;
            break;
        }
        case 7:
            SetScreenFlags(plans, kBlocked);
            if (next_ == 9) {
                // The view and the plans drop to layer 0 before the manager fades in.
                DrawLayer(*this, handles_[kView], 0);
                DrawLayer(*this, plans, 0);
                StudySetPersonParam(0);
                StudyFadeIn();
                state_ = 9;
            } else if (next_ == 5) {
                state_ = 5;
            } else {
                CloseScreen(plans);
                state_ = next_;
            }
            break;
        case 9:
            if (StudyIsFadeDone()) {
                const int32_t gap =
                    entry_ != nullptr
                        ? sim_study_level_gap(entry_->member.player_id, clubs_[decided_])
                        : 50;
                Say(&gapLines_, LevelGapLine(gap), kSpeechStyle);
                StudyPlayMotion();
                motionStopped_ = false;
                state_ = 10;
            }
            break;
        case 10:
            // The motion ends once the window is open; the flag keeps later updates from stopping
            // it again while the message waits to be acknowledged.
            if (IsMessageWindowOpen() && !motionStopped_) {
                StudyStopMotion();
                motionStopped_ = true;
            }
            if (IsMessageAcknowledged()) {
                next_ = 13;
                state_ = 11;
            }
            break;
        case 11:
            state_ = next_;
            break;
        case 13:
            ClearScreenFlags(prompt, kAllFlags);
            OpenScreen(prompt);
            state_ = 14;
            break;
        case 14: {
            const int32_t a = IsScreenStatus(prompt, 4) ? GetScreenDecision(prompt) : -1;
            if (a != 0 && a != 1) {
                break;
            }
            StudyFadeOut();
            CloseScreen(prompt);
            CloseScreen(plans);
            // Answer 0 books the stay and leaves, answer 1 returns to the club list. Any other
            // value has already left the case, so the prompt keeps waiting.
            if (a == 0) {
                CarryOut();
                next_ = 21;
            } else {
                next_ = 1;
            }
            state_ = 15;
            break;
        }
        case 15:
            // Both screens must be closed and the fade finished before the person's parameter
            // changes. Only the way back to the list restores its message and hides the plans.
            if (IsScreenStatus(prompt, 6) && IsScreenStatus(plans, 6) && StudyIsFadeDone()) {
                SetScreenFlags(prompt, MenuScreen::kFlagHidden);
                StudySetPersonParam(1);
                if (next_ == 1) {
                    Say(&table_, kMessageId, 0);
                    SetScreenFlags(plans, MenuScreen::kFlagHidden);
                }
                state_ = next_;
            }
            break;
        case 17:
            RunChild(0, 0);
            state_ = 18;
            break;
        case 18:
            // The cursor is still followed while the panel runs, so the panel changes with the
            // selected club. State 1 takes over when no child is active.
            ShowClub(GetScreenCursor(list));
            if (GetActiveChild() == nullptr) {
                state_ = 1;
            }
            break;
        case 21:
            if (IsScreenStatus(prompt, 6) && IsScreenStatus(plans, 6)) {
                PopAndCloseScreens();
                state_ = 22;
            }
            break;
        case 22:
            // The end is reported only after the screens have closed and the top bar has settled,
            // which lets the funds change finish showing.
            return AreScreensStatus(6) && TopBarIdle(*this) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
