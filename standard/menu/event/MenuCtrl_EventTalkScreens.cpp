/*
 * Drives eight kinds of panel beside a talk, with one integer request word per kind. A Show or Ask
 * method stores the content and writes 1 into the word; Update then moves the word on step by step
 * until it rests at a value the caller can poll. The flags decide which panels exist, so
 * SetTalkScreenFlags comes first, then Start, and from then on Update serves the requests. Panels
 * are reached through handles, with -1 for one that was not built.
 */
#include "standard/menu/event/MenuCtrl_EventTalkScreens.h"

#include <cstdio>

#include "standard/app/TaskBase.h"
#include "standard/menu/event/GrowthCard.h"
#include "standard/menu/event/NegotiationPanels.h"
#include "standard/menu/event/TalkPanels.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerListEntry.h"

namespace {

// The flags are static, so all controllers share them and a slot prints one line per program run,
// however often a talk repeats the request. A slot outside 0 to 7 prints nothing.
void LogMissingOnce(int32_t panel, const char* what) {
    static bool logged[8] = {};
    if (panel >= 0 && panel < 8 && !logged[panel]) {
        logged[panel] = true;
        std::fprintf(stderr, "MenuCtrl_EventTalkScreens: %s not built; its requests pass at once\n",
                     what);
    }
}

}  // namespace

MenuCtrl_EventTalkScreens::~MenuCtrl_EventTalkScreens() = default;

// Stores the flags before building, because CreateScreens reads flags_ to choose the panels. Flags
// 0 build card, sponsor, logo and the titles; 0xF0 adds the other four kinds.
void MenuCtrl_EventTalkScreens::SetTalkScreenFlags(uint32_t flags) {
    flags_ = flags;
    CreateScreens();
}

void MenuCtrl_EventTalkScreens::CreateScreens() {
    for (int32_t& h : titles_) {
        h = -1;
    }
    cardHandle_ = -1;
    sponsorHandle_ = -1;
    logoHandle_ = -1;
    choiceHandle_ = -1;
    promptHandle_ = -1;
    playersHandle_ = -1;
    tutorialHandle_ = -1;
    // Room for the largest set: card, sponsor and logo make 3, the titles 21, and prompt, choice,
    // players and tutorial 4, together 28. Another panel needs a higher number here.
    AllocScreenHandles(28);
    TaskBase* task = Owner();
    state_ = 0;
    // Without an owning task no node can be added. The handles are already -1 and state_ is 0 by
    // now, so the controller is left in a defined state.
    if (task == nullptr) {
        return;
    }
    CHeap* heap = Heap();
    // A set bit suppresses the panel in this and the next three tests. From 0x10 on the sense
    // turns round and a set bit builds it.
    if ((flags_ & 0x1u) == 0) {
        cardHandle_ = task->AddNode<GrowthCard>(heap);
        AddScreenHandle(cardHandle_);
    }
    if ((flags_ & 0x2u) == 0) {
        sponsorHandle_ = task->AddNode<SponsorLogoPanel>(heap);
        AddScreenHandle(sponsorHandle_);
    }
    if ((flags_ & 0x4u) == 0) {
        logoHandle_ = task->AddNode<CompetitionLogoPanel>(heap);
        AddScreenHandle(logoHandle_);
    }
    if ((flags_ & 0x8u) == 0) {
        for (int32_t n = 0; n < kTitles; ++n) {
            titles_[n] = task->AddNode<EventTitlePanel>(heap);
            // Panel n is given title n once, so StepTitle later only has to pick a handle by
            // number and fills nothing in.
            if (auto* p = dynamic_cast<EventTitlePanel*>(GetScreen(titles_[n]))) {
                p->SetTitle(n);
            }
            AddScreenHandle(titles_[n]);
        }
    }
    if ((flags_ & 0x10u) != 0) {
        promptHandle_ = task->AddNode<DemandPrompt>(heap, 0);
        AddScreenHandle(promptHandle_);
    }
    if ((flags_ & 0x20u) != 0) {
        choiceHandle_ = task->AddNode<TwoChoiceGrid>(heap);
        AddScreenHandle(choiceHandle_);
    }
    if ((flags_ & 0x40u) != 0) {
        playersHandle_ = task->AddNode<PlayerListBasicScreen>(heap);
        if (auto* list = dynamic_cast<PlayerListBasicScreen*>(GetScreen(playersHandle_))) {
            list->SetOptions(1, 1, 0);
        }
        SetScreenFlags(playersHandle_, MenuScreen::kFlagCursorInactive);
        AddScreenHandle(playersHandle_);
    }
    if ((flags_ & 0x80u) != 0) {
        tutorialHandle_ = task->AddNode<TutorialPanel>(heap);
        if (auto* t = dynamic_cast<TutorialPanel*>(GetScreen(tutorialHandle_))) {
            // Bit 0x100 counts only together with 0x80: 0x180 builds the tutorial with variant 1,
            // 0x80 alone with variant 0.
            t->SetVariant((flags_ & 0x100u) != 0 ? 1 : 0);
        }
        AddScreenHandle(tutorialHandle_);
    }
}

void MenuCtrl_EventTalkScreens::ReleaseScreens() {
    // The screens go first, then the numbers are forgotten, so no later step can use a handle of a
    // released screen. titleInUse_ is a copy of one of the title handles and has to be cleared
    // with them.
    ReleaseScreenHandles();
    for (int32_t& h : titles_) {
        h = -1;
    }
    cardHandle_ = -1;
    sponsorHandle_ = -1;
    logoHandle_ = -1;
    choiceHandle_ = -1;
    promptHandle_ = -1;
    playersHandle_ = -1;
    tutorialHandle_ = -1;
    titleInUse_ = -1;
}

void MenuCtrl_EventTalkScreens::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
}

void MenuCtrl_EventTalkScreens::Start() {
    // Pad input goes to the three panels that wait for the player. The others are closed by a
    // request from the talk.
    SetScreenInput(choiceHandle_, GetPadState());
    SetScreenInput(promptHandle_, GetPadState());
    SetScreenInput(playersHandle_, GetPadState());
    // Flag 1 is the one Hide sets and Show clears, so the panels start out of sight until their
    // request comes.
    SetScreensFlags(1);
    StartScreens();
    state_ = 1;
}

// In state 0 the result is 1 once resources and screens are ready and 0 before that. After Start
// each call steps every panel's word once and returns 2.
int32_t MenuCtrl_EventTalkScreens::Update() {
    if (state_ == 0) {
        return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
    }
    if (state_ == 1) {
        StepCard();
        // The content must be set while the word is still 1, because StepShowClose below shows the
        // panel and moves the word to 2 in this same call.
        if (sponsor_ == 1) {
            if (auto* panel = dynamic_cast<SponsorLogoPanel*>(GetScreen(sponsorHandle_))) {
                panel->SetSponsor(sponsorId_);
            }
        }
        StepShowClose(sponsor_, sponsorHandle_, kShown);
        StepLogo();
        StepTitle();
        StepRequest();
        StepChoice();
        StepPlayers();
        if (tutorial_ == 1) {
            if (auto* t = dynamic_cast<TutorialPanel*>(GetScreen(tutorialHandle_))) {
                t->SetTutorial(tutorialNumber_, tutorialValue_);
            }
        }
        StepShowClose(tutorial_, tutorialHandle_, kShown);
    }
    return 2;
}

void MenuCtrl_EventTalkScreens::Show(int32_t handle) {
    ClearScreenFlags(handle, 1);
    OpenScreen(handle);
}

// Records the request only; StepCard looks up the member and fills the card in a later Update. A
// value1 of 0 or less shows the card without its count-up.
void MenuCtrl_EventTalkScreens::ShowCard(int32_t subjectId, int32_t club, int32_t value1,
                                         int32_t value2) {
    subjectId_ = subjectId;
    subjectClub_ = club;
    value1_ = value1;
    value2_ = value2;
    card_ = 1;
}

void MenuCtrl_EventTalkScreens::ShowSponsor(int32_t id) {
    sponsorId_ = id;
    sponsor_ = 1;
}

void MenuCtrl_EventTalkScreens::ShowCompetition(int32_t id) {
    competitionId_ = id;
    logo_ = 1;
}

void MenuCtrl_EventTalkScreens::ShowTitle(int32_t n) {
    titleNumber_ = n;
    title_ = 1;
}

// Keeps a copy because StepRequest reads the demand in a later Update. The old answer is reset so
// that it cannot be taken for the answer to this demand.
void MenuCtrl_EventTalkScreens::AskRequest(const Promise& details) {
    details_ = details;
    requestAnswer_ = -1;
    request_ = 1;
}

void MenuCtrl_EventTalkScreens::AskChoice() {
    choiceAnswer_ = -1;
    choice_ = 1;
}

void MenuCtrl_EventTalkScreens::ShowTutorial(int32_t n, int32_t value) {
    tutorialNumber_ = n;
    tutorialValue_ = value;
    tutorial_ = 1;
}

// 1: show -> 2; 2: open -> shownAt; shownAt + 1: close -> + 2; + 2: closed -> hide -> + 3.
void MenuCtrl_EventTalkScreens::StepShowClose(int32_t& word, int32_t handle, int32_t shownAt) {
    // One branch runs per call, so each step takes an Update of its own. With shownAt 3 the word
    // runs 1, 2, 3 and rests; a close request writes 4, and it runs on to 5 and 6 and rests again.
    if (word == 1) {
        Show(handle);
        word = 2;
    } else if (word == 2 && IsScreenStatus(handle, 3)) {
        word = shownAt;
    } else if (word == shownAt + 1) {
        CloseScreen(handle);
        word = shownAt + 2;
    } else if (word == shownAt + 2 && IsScreenStatus(handle, 6)) {
        Hide(handle);
        word = shownAt + 3;
    }
}

GrowthCard* MenuCtrl_EventTalkScreens::Card() const {
    return dynamic_cast<GrowthCard*>(GetScreen(cardHandle_));
}

void MenuCtrl_EventTalkScreens::StepCard() {
    GrowthCard* card = Card();
    if (card_ == 1 && card != nullptr) {
        const SquadRecord& squad = sim_state().own.squad;
        card->SetMember(sim_squad_member_by_player(squad, subjectId_), subjectClub_);
        if (value1_ > 0) {
            card->SetFigures(value1_, value2_);
            card->StartAnimation();
        }
    }
    // The emphasis uses 7 to 9, above the 1 to 6 of StepShowClose, which is skipped meanwhile.
    // From 9 a close request writes 4 and the shared path takes over again.
    if (card_ == 7) {
        // The count-up again from the old values; without a card nothing counts.
        if (card != nullptr) {
            card->ResetAnimation();
            card->StartAnimation();
        }
        card_ = 8;
    } else if (card_ == 8) {
        // The counter has to pass 19, so 20 is the first value that ends the emphasis.
        if (card == nullptr || card->AnimationCounter() > 19) {
            card_ = kCardEmphasized;
        }
    } else {
        StepShowClose(card_, cardHandle_, kCardShown);
    }
}

void MenuCtrl_EventTalkScreens::StepLogo() {
    // Without a panel every step passes at once.
    auto* panel = dynamic_cast<CompetitionLogoPanel*>(GetScreen(logoHandle_));
    // The wait for IsReady adds a step before showing, so the numbers differ from the other
    // panels: 1, 2, 3, shown at 4, close request 5, then 6 and closed at 7.
    if (logo_ == 1) {
        if (panel != nullptr) {
            panel->SetCompetition(competitionId_);
        }
        logo_ = 2;
    } else if (logo_ == 2 && (panel == nullptr || panel->IsReady() != 0)) {
        Show(logoHandle_);
        logo_ = 3;
    } else if (logo_ == 3 && (panel == nullptr || IsScreenStatus(logoHandle_, 3))) {
        logo_ = kLogoShown;
    } else if (logo_ == 5) {
        CloseScreen(logoHandle_);
        logo_ = 6;
    } else if (logo_ == 6 && (panel == nullptr || IsScreenStatus(logoHandle_, 6))) {
        Hide(logoHandle_);
        logo_ = kLogoClosed;
    }
}

void MenuCtrl_EventTalkScreens::StepTitle() {
    // The handle is fixed when the request starts, so opening, closing and hiding work on the same
    // panel. A number outside 0 to 20 gives -1.
    if (title_ == 1) {
        titleInUse_ = TitleHandle(titleNumber_);
    }
    StepShowClose(title_, titleInUse_, kShown);
}

void MenuCtrl_EventTalkScreens::StepRequest() {
    auto* prompt = dynamic_cast<DemandPrompt*>(GetScreen(promptHandle_));
    if (request_ == 1) {
        if (prompt != nullptr) {
            DemandPrompt::Report r;
            r.kind = details_.kind;
            r.person = details_.player_id;
            r.amount = details_.wished_salary;
            r.count = details_.wished_years;
            r.value6 = details_.time_kind;
            r.value7 = details_.facility_kind;
            prompt->ShowReport(r);
        }
        Show(promptHandle_);
        request_ = 2;
    } else if (request_ == 2) {
        if (prompt == nullptr) {
            // No prompt to answer: the demand is declined.
            LogMissingOnce(4, "the talk's outburst prompt");
            requestAnswer_ = 1;
            request_ = 3;
            return;
        }
        // Any decision from 0 up is taken without the status 4 test that StepChoice makes. The
        // answer is held back until the prompt is closed and hidden, as GetRequestAnswer looks for
        // kDone.
        const int32_t d = GetScreenDecision(promptHandle_);
        if (d >= 0) {
            requestAnswer_ = d;
            CloseScreen(promptHandle_);
            request_ = 3;
        }
    } else if (request_ == 3 && IsScreenStatus(promptHandle_, 6)) {
        Hide(promptHandle_);
        request_ = kDone;
    }
}

void MenuCtrl_EventTalkScreens::StepChoice() {
    if (choice_ == 1) {
        Show(choiceHandle_);
        choice_ = 2;
    } else if (choice_ == 2) {
        const int32_t d = GetScreenDecision(choiceHandle_);
        // Without a grid the answer is 1, so the talk is not left waiting for a choice nobody can
        // make.
        if (choiceHandle_ < 0 || (IsScreenStatus(choiceHandle_, 4) && d >= 0)) {
            choiceAnswer_ = choiceHandle_ < 0 ? 1 : d;
            CloseScreen(choiceHandle_);
            choice_ = 3;
        }
    } else if (choice_ == 3 && IsScreenStatus(choiceHandle_, 6)) {
        Hide(choiceHandle_);
        choice_ = kDone;
    }
}

void MenuCtrl_EventTalkScreens::FillPlayers() {
    auto* list = dynamic_cast<PlayerListBasicScreen*>(GetScreen(playersHandle_));
    if (list == nullptr) {
        LogMissingOnce(6, "a talk without its registered players list");
        return;
    }
    int32_t ids[23];
    const int32_t n = sim_registered_players(ids);
    const SquadRecord& squad = sim_state().own.squad;
    PlayerListEntry entries[23] = {};
    int32_t count = 0;
    for (int32_t k = 0; k < n; ++k) {
        // Registered ids that are invalid or not in the own squad are skipped and the rest move
        // up. With 23 ids and one missing from the squad, entries 0 to 21 are filled and count is
        // 22.
        if (sim_is_valid_player_id(ids[k]) && !sim_squad_lacks_player(squad, ids[k])) {
            entries[count].member = sim_squad_member_by_player(squad, ids[k]);
            entries[count].club_id = squad.club_id;
            ++count;
        }
    }
    list->Reload(entries, count);
    listed_ = count;
}

// 1: fill, show -> 2; 2: left (status 4): close -> 3; 3: closed -> hide -> done.
void MenuCtrl_EventTalkScreens::StepPlayers() {
    // The list yields no answer: reaching status 4 is enough to close it, and the talk sees kDone
    // in the word.
    if (players_ == 1) {
        FillPlayers();
        Show(playersHandle_);
        players_ = 2;
    } else if (players_ == 2 && IsScreenStatus(playersHandle_, 4)) {
        CloseScreen(playersHandle_);
        players_ = 3;
    } else if (players_ == 3 && IsScreenStatus(playersHandle_, 6)) {
        Hide(playersHandle_);
        players_ = kDone;
    }
}
