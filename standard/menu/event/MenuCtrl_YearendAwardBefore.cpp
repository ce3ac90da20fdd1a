/*
 * Runs the staff member's talk about one league's awards as a state machine that Update() moves by
 * at most one step per call. SetParams() picks the league, copies its winners and best eleven into
 * pairs_ and block_ and builds the screens; Start() sets the first message. Update() then either
 * hands over to the ceremony or goes through the topics, and both ways meet in WhatFollows(),
 * which grants the bonuses and pushes the next menu. When control comes back from a pushed menu,
 * Open() uses state_ to decide how to go on.
 */
#include "standard/menu/event/MenuCtrl_YearendAwardBefore.h"

#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/event/ReportTexts.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr uint32_t kAllFlags = 31;
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kPromptLayer = 201;
constexpr int32_t kTalkTable = 2;
constexpr int32_t kPromptText = 13;
constexpr int32_t kEnd = 7;
constexpr uint32_t kCeremonyHeap = 2u * 1024 * 1024;
constexpr uint32_t kGrowthHeap = 3u * 1024 * 1024;
constexpr uint32_t kPassHeap = 1u * 1024 * 1024;
constexpr int32_t kKeepBackground = 39;
// Topic messages by topic 1..5 (topic 4 has its own).
constexpr int32_t kTopicBase[6] = {0, 210, 220, 230, 0, 250};

// Gives null when the player isn't in the own squad. The validity check keeps an invalid id from
// matching a slot that holds the same invalid id.
SquadMember* OwnMember(int32_t player) {
    for (SquadMember& m : sim_state().own.squad.members) {
        if (m.player_id == player && sim_is_valid_player_id(player)) {
            return &m;
        }
    }
    return nullptr;
}

}  // namespace

MenuCtrl_YearendAwardBefore::~MenuCtrl_YearendAwardBefore() = default;

// The group is added to message ids, so these numbers must match the text table: topic 1 for kind
// 8 becomes 210 + 3 = 213. Kind 2 gets group 0 through the default.
int32_t MenuCtrl_YearendAwardBefore::LeagueGroup(int32_t kind) {
    switch (kind) {
        case 1:
            return 1;
        case 7:
            return 4;
        case 8:
            return 3;
        case 9:
            return 2;
        default:
            return 0;
    }
}

void MenuCtrl_YearendAwardBefore::Setup(const void* block, uint32_t size) {
    int32_t pass = 0;
    if (block != nullptr && size >= sizeof pass) {
        std::memcpy(&pass, block, sizeof pass);
    }
    SetParams(pass);
}

void MenuCtrl_YearendAwardBefore::SetParams(int32_t pass) {
    // A pass other than 1 counts as 0. Pass 1 without a lower league falls back to the division.
    // kind_ must be settled before the record is read, as it selects the league there.
    pass_ = pass == 1 ? 1 : 0;
    const int32_t division = sim_own_club_division();
    const int32_t lower = sim_own_club_lower_league();
    kind_ = pass_ == 1 && lower != 0 ? lower : division;
    group_ = LeagueGroup(kind_);
    ReadAwardRecord();
    CreateScreens();
}

// Fills pairs_ by topic number: 1 to 3 the winners, 4 an own player in the best eleven, 5 the most
// valuable player; index 0 stays blank. A winner the record lacks is left as player 0 and club 0.
// OwnHonour() reads the pairs and therefore runs last.
void MenuCtrl_YearendAwardBefore::ReadAwardRecord() {
    const AwardLeague league = ReadAwardLeague(YearEndAwards(), kind_);
    for (Pair& p : pairs_) {
        p = Pair{};
    }
    for (int32_t i = 0; i < league.winners && i < (kind_ == 1 ? 3 : 2); ++i) {
        pairs_[i + 1] = Pair{league.winner[i].player, league.winner[i].club};
    }
    block_ = league.eleven;
    ownCount_ = 0;
    // The last own slot stays in pairs_[4]: with own players in slots 2 and 7, ownCount_ is 2 and
    // the pair holds the one from slot 7.
    for (const BestElevenSlot& s : block_.slots) {
        if (sim_is_own_club(s.club)) {
            ++ownCount_;
            pairs_[4] = Pair{s.player, s.club};
        }
    }
    // An index outside 0..10 falls back to slot 0, which keeps the array access in range.
    const int32_t mvp = block_.mvp >= 0 && block_.mvp < 11 ? block_.mvp : 0;
    pairs_[5] = Pair{block_.slots[mvp].player, block_.slots[mvp].club};
    honour_ = OwnHonour();
}

void MenuCtrl_YearendAwardBefore::CreateScreens() {
    AllocScreenHandles(2);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
        p->SetMessageId(kPromptText);
    }
    CreateMessageWindow(Heap());
    const int32_t staff[4] = {0, MenuPerson::kSecretary, MenuPerson::CurrentSecretary(), 0};
    person_.Setup(staff, TaskEventHuman::StartParams{0, 1, 1});
    pack_ = AcquireMenuTextFile(*this, kPack);
    state_ = 0;
}

void MenuCtrl_YearendAwardBefore::SetLayer(int32_t layer) {
    layer_ = layer;
    // The common layer is set first because the two fixed ones must replace it; the prompt lies
    // one above the message window.
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(prompt_, kPromptLayer);
}

void MenuCtrl_YearendAwardBefore::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, pack_);
    // The table was taken from the pack, so it is cleared together with it.
    table_ = MessageTable();
    prompt_ = -1;
}

void MenuCtrl_YearendAwardBefore::Start() {
    SetScreenInput(prompt_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    // Both keep all flags until Update() clears them, the window in state 1 and the prompt in
    // state 3.
    SetScreenFlags(prompt_, kAllFlags);
    SetScreenFlags(messageWindowHandle_, kAllFlags);
    table_ = ReportPackTable(pack_, kTalkTable);
    SetAwardLeagueArg(kind_);
    Show(kind_ == 2 ? 10 : 11);
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(SysMsgTable21Text(MenuPerson::CurrentSecretary()));
    }
    person_.SetParam3(0);
    person_.FadeIn();
    state_ = 1;
}

// Goes on after another menu has covered this one. After the ceremony (8) the spoken comments are
// skipped and WhatFollows() runs at once. After the growth report (25) the second pass opens if it
// is due, otherwise this menu is popped. In state 26 nothing is left but to release the person and
// pop.
void MenuCtrl_YearendAwardBefore::Open() {
    OpenScreens();
    switch (state_) {
        case 4:
            state_ = 1;
            break;
        case 12:
            state_ = 9;
            break;
        case 16:
            state_ = 13;
            break;
        case 20:
            state_ = 17;
            break;
        case 8:
        case 24:
            WhatFollows();
            break;
        case 25:
            if (SecondPassDue()) {
                OpenSecondPass();
            } else {
                PopAndCloseScreens();
            }
            state_ = 26;
            break;
        case 26:
        case 27:
            person_.Release();
            PopAndCloseScreens();
            state_ = 26;
            break;
        default:
            break;
    }
}

// --- helpers

void MenuCtrl_YearendAwardBefore::Show(int32_t id) {
    // The window shows the table's id base + page: base 0, page the id.
    message_ = MessageWindow::Message{&table_, 0};
    SetMessage(&message_, id, id);
    // When the log is full the id is dropped, but the message is still shown.
    if (shownCount_ < kLogSize) {
        shown_[shownCount_++] = id;
    }
}

void MenuCtrl_YearendAwardBefore::Play() {
    person_.PlayMotion();
}

// Called on every update while a message waits for its acknowledgement, so the motion ends once
// the window counts as open.
void MenuCtrl_YearendAwardBefore::StopWhileOpen() {
    if (IsMessageWindowOpen() && person_.IsMotionPlaying()) {
        person_.StopMotion();
    }
}

// Moves topic_ forward and keeps it, so each call gives a later topic until 7, which then repeats.
// Topic 3 needs kind 1 and topic 4 an own player in the eleven: kind 2 without one yields 1, 2, 5,
// 7; kind 1 with one yields 1, 2, 3, 4, 5, 7.
int32_t MenuCtrl_YearendAwardBefore::NextBestElevenTopic() {
    while (topic_ < kEnd) {
        ++topic_;
        if (topic_ == 3 && kind_ != 1) {
            continue;
        }
        if (topic_ == 4 && ownCount_ == 0) {
            continue;
        }
        if (topic_ == 6) {
            topic_ = kEnd;
        }
        break;
    }
    return topic_;
}

// The order of the checks is the ranking: a club with both the MVP and the first award gets 5. The
// result also serves as index into pairs_ and as offset to message 270, so an own MVP leads to
// message 275.
int32_t MenuCtrl_YearendAwardBefore::OwnHonour() const {
    if (sim_is_own_club(pairs_[5].club)) {
        return 5;
    }
    if (kind_ == 1 && sim_is_own_club(pairs_[3].club)) {
        return 3;
    }
    if (sim_is_own_club(pairs_[1].club)) {
        return 1;
    }
    if (sim_is_own_club(pairs_[2].club)) {
        return 2;
    }
    return 0;
}

// Kinds 7, 8 and 9 belong to groups 4, 3 and 2, so a pass for one of them can't ask for a further
// pass.
bool MenuCtrl_YearendAwardBefore::SecondPassDue() const {
    return (group_ == 0 || group_ == 1) && sim_own_club_lower_league() != 0;
}

// Topic 5 in group 3 shows 250 + 3 = 253. Topic 4 ignores the group and goes by the number of own
// players: 240 for one, 241 for two, 242 for three or more.
void MenuCtrl_YearendAwardBefore::TopicMessage(int32_t t) {
    const Pair& p = pairs_[t];
    SetAwardPlayerArgs(0, p.player, p.club);
    if (t != 4) {
        Show(kTopicBase[t] + group_);
        return;
    }
    if (ownCount_ >= 3) {
        Show(242);
        return;
    }
    if (ownCount_ == 2) {
        // pairs_[4] already holds one of the two, so the loop looks for the other and puts him
        // into argument 1.
        for (const BestElevenSlot& s : block_.slots) {
            if (sim_is_own_club(s.club) && s.player != p.player) {
                SetAwardPlayerArgs(1, s.player, s.club);
                Show(241);
                return;
            }
        }
    }
    Show(240);
}

// Each award is paid separately and the sums add up: an own MVP who is also in the eleven and
// first winner gets 1310 + 655 + 655 = 2620. Winners of other clubs and players not found in the
// squad get nothing.
void MenuCtrl_YearendAwardBefore::ApplyAwardBonuses() {
    // The growth report shows each member's growth from the counter kept here.
    SquadMember* members = sim_state().own.squad.members;
    // This must come before the first bonus. Taken later, the starting values would already
    // contain the points and the report would miss that growth.
    for (int32_t s = 0; s < kSimSquadSlots; ++s) {
        sim_personal(s).start_points =
            sim_is_valid_player_id(members[s].player_id) ? members[s].exp_points : 0;
    }
    auto add = [](const Pair& p, int32_t points) {
        if (!sim_is_own_club(p.club)) {
            return;
        }
        if (SquadMember* m = OwnMember(p.player)) {
            sim_member_add_experience(*m, points, false);
        }
    };
    add(pairs_[5], kMvpPoints);
    for (const BestElevenSlot& s : block_.slots) {
        add(Pair{s.player, s.club}, kElevenPoints);
    }
    if (kind_ == 1) {
        add(pairs_[3], kYoungPoints);
    }
    add(pairs_[1], kWinnerPoints);
    add(pairs_[2], kWinnerPoints);
}

void MenuCtrl_YearendAwardBefore::OpenCeremony() {
    const int32_t kind = kind_;
    const MenuPushRequest r{
        "YEAREND_AWARD", kCeremonyHeap, "MenuCtrl_YearendAward", &kind, sizeof kind, 12, 0};
    if (MenuPushController(*this, "award announcement", r)) {
        opened_ = 1;
    }
}

void MenuCtrl_YearendAwardBefore::OpenSecondPass() {
    const int32_t pass = 1;
    const MenuPushRequest r{"YEAREND_AWARD_BEFORE",
                            kPassHeap,
                            "MenuCtrl_YearendAwardBefore",
                            &pass,
                            sizeof pass,
                            kKeepBackground,
                            TaskMenu::kCoverReplace};
    if (MenuPushController(*this, "award announcement", r)) {
        opened_ = 3;
    }
}

// Reached from state 23 after the comments and from Open() after the ceremony. It leaves state 25
// or 26, and neither leads back here, so the bonuses are granted once.
void MenuCtrl_YearendAwardBefore::WhatFollows() {
    person_.Release();
    CloseMessageWindow();
    CloseScreens();
    if (honour_ > 0 || ownCount_ > 0) {
        ApplyAwardBonuses();
        const int32_t mode = group_ == 0 || group_ == 1 ? 5 : 6;
        const MenuPushRequest r{
            "EV_GROWTH_TEAM", kGrowthHeap, "MenuCtrl_EvGrowthTeam", &mode, sizeof mode, 2, 0};
        if (MenuPushController(*this, "award announcement", r)) {
            opened_ = 2;
        }
        // A second pass has to wait here; Open() starts it when the growth report returns.
        state_ = 25;
        return;
    }
    if (SecondPassDue()) {
        OpenSecondPass();
    } else {
        PopAndCloseScreens();
    }
    state_ = 26;
}

// --- update

int32_t MenuCtrl_YearendAwardBefore::Update() {
    const bool ack = IsMessageAcknowledged();

    switch (state_) {
        // The answer is 1 once screens, files and person are ready, 2 while the talk goes on, and
        // 3 in the later states when this menu has finished.
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() && person_.IsReady() ? 1 : 2;
        case 1:
            if (person_.IsFadeDone()) {
                ClearScreenFlags(messageWindowHandle_, kAllFlags);
                OpenMessageWindow(2);
                Play();
                state_ = 2;
            }
            break;
        case 2:
            StopWhileOpen();
            if (ack) {
                state_ = 3;
            }
            break;
        case 3:
            if (kind_ == 2) {
                state_ = 9;
            } else {
                ClearScreenFlags(prompt_, kAllFlags);
                state_ = 5;
            }
            break;
        case 5:
            OpenScreen(prompt_);
            state_ = 6;
            break;
        case 6: {
            const int32_t d = IsScreenStatus(prompt_, 4) ? GetScreenDecision(prompt_) : -1;
            if (d >= 0) {
                target_ = d == YesNoPrompt::kYes ? 8 : 9;
                CloseScreen(prompt_);
                state_ = 7;
            }
            break;
        }
        case 7:
            if (IsScreenStatus(prompt_, 6)) {
                SetScreenFlags(prompt_, kAllFlags);
                if (target_ == 8) {
                    // The ceremony is pushed first, then this menu's own screens are hidden and
                    // closed; state 8 waits until they are.
                    OpenCeremony();
                    SetScreensFlags(kAllFlags);
                    CloseMessageWindow();
                    CloseScreens();
                    person_.Release();
                }
                state_ = target_;
            }
            break;
        case 8:
        case 16:
        case 25:
        case 26:
            return AreScreensStatus(6) ? 3 : 2;
        case 4:
        case 12:
        case 20:
        case 24:
        case 27:
            return 3;
        case 9:
            if (person_.IsFadeDone()) {
                Show(200 + group_);
                Play();
                state_ = 10;
            }
            break;
        case 10:
            StopWhileOpen();
            if (ack) {
                state_ = 13;
            }
            break;
        case 13:
            if (person_.IsFadeDone()) {
                // States 13 and 14 alternate, one topic per acknowledgement, until the topics run
                // out.
                const int32_t t = NextBestElevenTopic();
                if (t == kEnd) {
                    target_ = 17;
                    state_ = 15;
                    break;
                }
                TopicMessage(t);
                Play();
                state_ = 14;
            }
            break;
        case 14:
            StopWhileOpen();
            if (ack) {
                state_ = 13;
            }
            break;
        case 15:
            state_ = 17;
            break;
        case 17:
            if (person_.IsFadeDone()) {
                Show(260);
                Play();
                state_ = 18;
            }
            break;
        case 18:
            StopWhileOpen();
            if (ack) {
                state_ = 21;
            }
            break;
        case 21:
            if (person_.IsFadeDone()) {
                if (honour_ > 0) {
                    const Pair& p = pairs_[honour_];
                    SetAwardPlayerArgs(0, p.player, p.club);
                    Show(270 + honour_);
                    person_.SetMotion(2);
                    Play();
                    state_ = 22;
                } else {
                    state_ = 23;
                }
            }
            break;
        case 22:
            StopWhileOpen();
            if (ack) {
                // State 23 waits for this fade to end before WhatFollows() releases the person.
                person_.FadeOut();
                state_ = 23;
            }
            break;
        case 23:
            if (person_.IsFadeDone()) {
                WhatFollows();
            }
            break;
        default:
            break;
    }
    return 2;
}
