/*
 * Lets the player choose a secretary among the known ones, with a greeting before and a reply
 * after. Setup collects the candidates, then Start takes one of two ways in: mode 0 greets through
 * person_, any other mode pushes an event and goes on from Open when this controller comes back.
 * Both ways can lead to kChoiceOpen, after which Choose and the prompt alternate until a candidate
 * is confirmed. Update handles one state per call and returns 0 while loading, 1 when loaded, 2
 * while running and 3 once the screens have closed.
 */
#include "standard/menu/club/MenuCtrl_HishoSelect.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/TaskBase.h"
#include "standard/menu/club/KitEditScreens.h"
#include "standard/menu/club/SecretaryProfileScreen.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr uint32_t kAllFlags = 0xFFFFFFFFu;
constexpr int32_t kChooseLine = 700;
constexpr int32_t kHelloLine = 710;
constexpr int32_t kCandidatesLine = 720;
constexpr int32_t kChangedLine = 730;
constexpr int32_t kKeptLine = 740;
constexpr int32_t kNoCandidatesLine = 750;

int32_t Secretary(int32_t id) {
    return id >= 0 && id < MenuCtrl_HishoSelect::kSecretaries ? id : 0;
}

}  // namespace

MenuCtrl_HishoSelect::~MenuCtrl_HishoSelect() {
    ReleaseScreens();
}

void MenuCtrl_HishoSelect::Setup(const void* block, uint32_t size) {
    int32_t mode = 0;
    // A missing or too short block leaves mode 0, the greeting. Copying the bytes puts no
    // alignment demand on the block.
    if (block != nullptr && size >= sizeof mode) {
        std::memcpy(&mode, block, sizeof mode);
    }
    mode_ = mode;
    // Read once, before any choice, and kept: the spoken lines and the final kept-or-changed test
    // refer to this id.
    secretary_ = Secretary(MenuPerson::CurrentSecretary());
    count_ = 0;
    for (int32_t id = 0; id < kSecretaries; ++id) {
        if (sim_secretary_known(id)) {
            // Packs the known ids without gaps, so a page number is an index here and not an id.
            // With 1 and 4 known, page 1 stands for secretary 4.
            candidates_[count_++] = id;
        }
    }
    none_ = count_ == 0;
    CreateScreens();
}

void MenuCtrl_HishoSelect::CreateScreens() {
    AllocScreenHandles(5);
    if (TaskBase* task = Owner()) {
        tabs_ = task->AddNode<SecretaryPageGrid>(Heap());
        if (auto* t = dynamic_cast<SecretaryPageGrid*>(GetScreen(tabs_))) {
            // The grid receives the address of count_, so this object has to outlive it and Setup
            // counts before creating the screens.
            t->SetTabCount(&count_);
        }
        AddScreenHandle(tabs_);
        profile_ = task->AddNode<SecretaryProfileScreen>(Heap());
        AddScreenHandle(profile_);
        prompt_ = task->AddNode<YesNoPrompt>(Heap());
        AddScreenHandle(prompt_);
    }
    CreateMessageWindow(Heap());
    lines_.Acquire(*this, kLineFile);
}

void MenuCtrl_HishoSelect::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(prompt_, layer + 1);
    SetWindowLayers();
}

void MenuCtrl_HishoSelect::Open() {
    OpenScreens();
    // Screens are opened in the kEvent state when the pushed event has finished, so the flow
    // resumes here and not in Update.
    if (state_ == kEvent) {
        AfterEvent();
    }
}

void MenuCtrl_HishoSelect::ReleaseScreens() {
    person_.Release();
    ReleaseScreenHandles();
    tabs_ = profile_ = prompt_ = -1;
    lines_.Release(*this);
}

void MenuCtrl_HishoSelect::Start() {
    // The lines are read before a state can call Say, which takes its text from this table.
    lines_.Read();
    for (int32_t h : {tabs_, prompt_, messageWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(SysMsgTable21Text(secretary_));
    }
    for (int32_t h : {tabs_, profile_, prompt_, messageWindowHandle_}) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    // On the event way no person is set up yet; AfterEvent does it if the choice is to follow.
    if (mode_ != 0) {
        state_ = kOpenEvent;
    } else {
        const int32_t descriptor[4] = {0, secretary_, 0, 0};
        person_.Setup(descriptor, TaskEventHuman::StartParams{0, 1, 1});
        person_.SetParam3(0);
        state_ = kGreeting;
    }
}

void MenuCtrl_HishoSelect::Say(int32_t line) {
    line_ = line;
    // message_ is a member, so the address given to SetMessage stays valid after this call.
    message_ = {&lines_.Table(), line};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_HishoSelect::OpenEvent() {
    eventKind_ = sim_event_flag_test(396) != 0 ? 3 : 2;
    const int32_t block[1] = {eventKind_};
    MenuPushRequest r{"EV_OTHER", kEventHeap, "MenuCtrl_EvOther", block, sizeof block, 39, 0};
    if (!MenuPushController(*this, "secretary selection", r)) {
        // Without the event the choice follows as it would after it.
        std::fprintf(stderr, "secretary selection: the secretary event did not open\n");
        AfterEvent();
        return;
    }
    CloseScreens();
    state_ = kEvent;
}

// Flag 397 decides whether the event is followed by the choice or by leaving. OpenEvent also calls
// this directly when the push fails, so the controller does not wait for an event that never
// opened.
void MenuCtrl_HishoSelect::AfterEvent() {
    if (sim_event_flag_test(397) != 0) {
        const int32_t descriptor[4] = {0, secretary_, 0, 0};
        person_.Setup(descriptor, TaskEventHuman::StartParams{0, 1, 1});
        state_ = kChoiceOpen;
    } else {
        state_ = kLeave;
    }
}

void MenuCtrl_HishoSelect::Choose() {
    const int32_t cursor = GetScreenCursor(tabs_);
    // The cursor is held within the candidates: with two of them, cursor 4 gives page 1, and a
    // negative cursor or an empty list gives page 0.
    int32_t page = cursor < 0 ? 0 : cursor;
    if (page >= count_) {
        page = count_ > 0 ? count_ - 1 : 0;
    }
    // The page is updated before the decision is tested, so the prompt refers to the profile on
    // show.
    if (page != page_) {
        page_ = page;
        if (auto* p = dynamic_cast<SecretaryProfileScreen*>(GetScreen(profile_))) {
            p->ShowSecretary(Candidate(page));
        }
    }
    if (IsScreenStatus(tabs_, 4)) {
        ClearScreenFlags(prompt_, kAllFlags);
        OpenScreen(prompt_);
        state_ = kPrompt;
    }
}

int32_t MenuCtrl_HishoSelect::Update() {
    switch (state_) {
        case kLoading:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case kOpenEvent:
            OpenEvent();
            return 2;
        case kEvent:
        case kClosing:
            return AreScreensStatus(6) ? 3 : 2;
        case kGreeting:
            if (person_.IsReady() && person_.IsFadeDone()) {
                ClearScreenFlags(messageWindowHandle_, kAllFlags);
                OpenMessageWindow(2);
                person_.PlayMotion();
                Say(kHelloLine + secretary_);
                acknowledged_ = 0;
                state_ = kGreetingLines;
            }
            return 2;
        case kGreetingLines:
            if (IsMessageWindowOpen()) {
                person_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                // The first acknowledgement brings the second line, the next one ends the
                // greeting. With no candidates that second line is from the 750 group and
                // kGreetingFade then leaves.
                if (++acknowledged_ == 1) {
                    person_.PlayMotion();
                    Say((none_ ? kNoCandidatesLine : kCandidatesLine) + secretary_);
                } else {
                    person_.FadeOut();
                    CloseMessageWindow();
                    state_ = kGreetingFade;
                }
            }
            return 2;
        case kGreetingFade:
            if (person_.IsFadeDone()) {
                state_ = none_ ? kLeave : kChoiceOpen;
            }
            return 2;
        case kChoiceOpen:
            if (person_.IsReady()) {
                ClearScreenFlags(tabs_, kAllFlags);
                ClearScreenFlags(messageWindowHandle_, kAllFlags);
                ClearScreenFlags(profile_, MenuScreen::kFlagHidden);
                // With fewer than two candidates there are no tabs to switch between, so the grid
                // is not drawn, yet it stays open to deliver the decision. The flag must come
                // after the clearing above, which would remove it.
                if (count_ < 2) {
                    SetScreenFlags(tabs_, MenuScreen::kFlagNoDraw);
                }
                Say(kChooseLine);
                OpenMessageWindow(0);
                state_ = kChoosing;
            }
            return 2;
        case kChoosing:
            Choose();
            return 2;
        case kPrompt:
            if (IsScreenStatus(prompt_, 4)) {
                if (GetScreenDecision(prompt_) != 0) {
                    CloseScreen(prompt_);
                    state_ = kPromptClosing;
                } else {
                    // The selection is stored before the fade, because kAnswerFade asks for the
                    // current secretary again to pick the reply.
                    sim_secretary_select(Candidate(page_));
                    for (int32_t h : {tabs_, profile_, prompt_}) {
                        CloseScreen(h);
                    }
                    person_.SetParam3(0);
                    person_.FadeIn();
                    state_ = kAnswerFade;
                }
            }
            return 2;
        case kPromptClosing:
            // The grid reported status 4 to get here, so it is opened anew once the prompt has
            // closed; Choose would otherwise read the old decision and bring the prompt back.
            if (IsScreenStatus(prompt_, 6)) {
                SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
                OpenScreen(tabs_);
                state_ = kChoosing;
            }
            return 2;
        case kAnswerFade:
            if (person_.IsFadeDone()) {
                // Choosing the same secretary again counts as kept. Both replies add the old id,
                // so the one in office before the choice speaks.
                if (MenuPerson::CurrentSecretary() == secretary_) {
                    Say(kKeptLine + secretary_);
                    person_.SetAnimVariant(2);
                } else {
                    Say(kChangedLine + secretary_);
                }
                person_.PlayMotion();
                OpenMessageWindow(2);
                state_ = kAnswerLine;
            }
            return 2;
        case kAnswerLine:
            if (IsMessageWindowOpen()) {
                person_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                person_.FadeOut();
                CloseMessageWindow();
                state_ = kAnswerEnd;
            }
            return 2;
        case kAnswerEnd:
            if (person_.IsFadeDone()) {
                state_ = kLeave;
            }
            return 2;
        case kLeave:
            // Done in a state of its own so that it runs once; kClosing then waits for the screens
            // before returning 3.
            PopAndCloseScreens();
            state_ = kClosing;
            return 2;
        default:
            return 2;
    }
}
