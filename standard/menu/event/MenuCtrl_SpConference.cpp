/*
 * Runs a scripted conference in which the event script does the talking and this controller plays
 * the screen steps between the messages. RunCommand turns a script command into one of its own
 * states and switches to kOwn; UpdateOwn then calls Step each frame until a state calls Resume,
 * which lets the script go on. TestCondition answers the script's branches and also uses up the
 * complaints evaluated in the constructor. Late in the run the user picks a candidate on the
 * board, and a yes to the final prompt commits it. entry_ and changed_ make sure that a state's
 * opening work runs in one frame only.
 */
#include "standard/menu/event/MenuCtrl_SpConference.h"

#include <algorithm>

#include "standard/app/TaskBase.h"
#include "standard/app/TaskEventHuman.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/club/ClubHelpers.h"
#include "standard/menu/club/TeamDetailScreen.h"
#include "standard/menu/event/ConferenceScreens.h"
#include "standard/menu/event/NegotiationPanels.h"
#include "standard/menu/event/QuestionnaireCard.h"
#include "standard/menu/system/MenuText.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr uint32_t kHidden = MenuScreen::kFlagHidden;
constexpr uint32_t kNoDraw = MenuScreen::kFlagNoDraw;
constexpr uint32_t kInputOff = MenuScreen::kFlagInputOff;
constexpr uint32_t kNoEnterCancel = MenuScreen::kFlagNoEnterCancel;
// The last place holds no script: ChooseScript clamps the index to 0 to 5 and selects nothing on
// -1.
constexpr int32_t kScripts[6] = {1, 2, 3, 4, 5, -1};
// One row for each of the conditions 8, 9 and 10. The values index the complaint amounts, and the
// order in a row is the order in which they are raised.
constexpr int32_t kGroups[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 0}, {8, 9, 10, 11}};
constexpr int32_t kWaitFrames = 10;
// The entries of the conference texts (file 420): the board messages and the voice arguments.
constexpr int32_t kBoardEntry = 4;
constexpr int32_t kVoiceArgEntry = 6;

// Placeholder 30 (the voice message argument) and 63 (the candidate's title).
void SetVoiceArgument(const char16_t* text) {
    MessageArgN(text, 0);
}
void SetTitleArgument(const char16_t* text) {
    MessageArgF(text, 0);
}

}  // namespace

MenuCtrl_SpConference::MenuCtrl_SpConference(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventBase(owner, heap) {
    voiceId = 9;
    // Evaluated once into a member of this controller. TakeComplaint clears the amounts as it
    // goes, so a second evaluation would bring back complaints already voiced.
    sim_conference_evaluate(&complaints_);
    SetVoiceArgument(u"");
}

MenuCtrl_SpConference::~MenuCtrl_SpConference() = default;

// Null when the handle has no screen or one of another type. Callers test for it and mostly treat
// a missing screen as finished, so the script is not left waiting.
CommitmentResultScreen* MenuCtrl_SpConference::Result() const {
    return dynamic_cast<CommitmentResultScreen*>(GetScreen(screens_[kA]));
}

CommitmentJudgeScreen* MenuCtrl_SpConference::Judge() const {
    return dynamic_cast<CommitmentJudgeScreen*>(GetScreen(screens_[kB]));
}

CommitmentBoardScreen* MenuCtrl_SpConference::Board() const {
    return dynamic_cast<CommitmentBoardScreen*>(GetScreen(screens_[kD]));
}

void MenuCtrl_SpConference::CreateEventScreens() {
    LoadEventFiles(kScriptFile, kMessageFile);
    TaskBase* task = Owner();
    if (task == nullptr) {
        return;
    }
    CHeap* heap = Heap();
    screens_[kA] = task->AddNode<CommitmentResultScreen>(heap);
    screens_[kB] = task->AddNode<CommitmentJudgeScreen>(heap);
    screens_[kC] = task->AddNode<YesNoPrompt>(heap);
    screens_[kD] = task->AddNode<CommitmentBoardScreen>(heap);
    screens_[kE] = task->AddNode<CommitmentSupportPage>(heap);
    screens_[kF] = task->AddNode<CommitmentClubPage>(heap);
    screens_[kG] = task->AddNode<ConferenceTabs>(heap);
    for (const int32_t s : {kA, kB, kC, kD, kE, kF, kG}) {
        AddScreenHandle(screens_[s]);
    }
    screens_[kH] = task->AddNode<QuestionnaireCard>(heap);
    AddScreenHandle(screens_[kH]);
    screens_[kI] = CreateHelpWindow(heap);
    screens_[kJ] = task->AddNode<TeamDetailScreen>(heap);
    AddScreenHandle(screens_[kJ]);
    if (auto* detail = dynamic_cast<TeamDetailScreen*>(GetScreen(screens_[kJ]))) {
        detail->SetClub(sim_state().own.club_record.club_id);
    }
    if (auto* prompt = dynamic_cast<YesNoPrompt*>(GetScreen(screens_[kC]))) {
        prompt->SetMessageId(0);
    }
    for (int32_t k = 0; k < 3; ++k) {
        // Each file that was obtained is also put on the resource wait; ReleaseEvent has to undo
        // both.
        files_[k] = task->AcquireFileResource(kFiles[k], heap, 0);
        if (files_[k] != nullptr) {
            AddResourceWait(files_[k]);
        }
    }
}

// With layer 10 the board is on 10, the questionnaire card on 13, the team details on 15, the
// messages on 25, the help on 26 and the prompt on 30, above the rest.
void MenuCtrl_SpConference::SetEventLayer(int32_t layer) {
    layer_ = layer;
    SetScreenLayer(screens_[kD], layer);
    SetScreenLayer(screens_[kH], layer + 3);
    SetScreenLayer(screens_[kJ], layer + 5);
    SetScreenLayer(messageWindowHandle_, layer + 15);
    SetScreenLayer(screens_[kC], layer + 20);
    SetScreenLayer(screens_[kI], layer + 16);
}

void MenuCtrl_SpConference::ReleaseEvent() {
    // Taken by reference, so each slot is nulled once released and a second call finds nothing to
    // do. The wait is removed first, so it does not refer to a file already given back.
    for (FileBase*& f : files_) {
        if (f != nullptr) {
            RemoveResourceWait(f);
            if (Owner() != nullptr) {
                Owner()->ReleaseResource(f);
            }
            f = nullptr;
        }
    }
}

void MenuCtrl_SpConference::StartEvent() {
    for (const int32_t h : screens_) {
        SetScreenLayer(h, layer_);
    }
    // Follows the loop because the loop has just put the prompt on the plain layer like the
    // others.
    SetScreenLayer(screens_[kC], layer_ + 4);
    for (int32_t s = 0; s < kScreens; ++s) {
        // The questionnaire card gets no pad; while it is shown, Step reads the buttons for it.
        if (s != kH) {
            SetScreenInput(screens_[s], GetPadState());
        }
        SetScreenFlags(screens_[s], s == kI ? kHidden | kInputOff : kHidden);
    }
    SetHelp(0, -1);
}

void MenuCtrl_SpConference::ChooseScript() {
    const int32_t id = kScripts[std::clamp(scriptIndex_, 0, 5)];
    if (id >= 0) {
        SelectScript(static_cast<uint32_t>(id), 0);
    }
}

int32_t MenuCtrl_SpConference::GetMessageId(const uint8_t* record) {
    const int32_t id = MenuCtrl_EventBase::GetMessageId(record);
    // Records whose high four bits are 4 have one message for each place in a complaint group. If
    // the base id is 20 and the third kind of the group was raised, groupPosition_ is 2 and
    // message 22 is used. TakeComplaint must therefore have run before the message is looked up.
    return (record[0] >> 4) == 4 ? id + groupPosition_ : id;
}

// ---- Commands and conditions ----

bool MenuCtrl_SpConference::RunCommand(const uint8_t* record) {
    int32_t next = 4;
    switch (record[0]) {
        case 31:
            next = 5;
            break;
        case 32:
            next = state_ < 7 ? 7 : 16;
            break;
        case 33:
            // The same command, given three times, walks the gauge's items: from state 7 it leads
            // to 8, then 9, then 10.
            next = state_ == 8 ? 9 : state_ == 9 ? 10 : 8;
            break;
        case 34:
            next = 11;
            break;
        case 35:
            next = 12;
            break;
        case 36:
            // Lets a repeated command carry on where the last one stopped. The first 36 runs state
            // 13, which moves to 14 and resumes the script; the next 36 finds 14 and keeps it.
            // Command 37 does the same with 17 and then 19.
            next = std::max(state_, 13);
            break;
        case 37:
            next = std::max(state_, 17);
            break;
        default:
            break;
    }
    SetState(kOwn);
    state_ = next;
    entry_ = 1;
    // A state that calls Enter and then Resume leaves this set. Without clearing it, the new state
    // would get a second entry frame.
    changed_ = 0;
    return true;
}

// Raises the first open complaint of a group and uses it up, so the script can ask again until it
// gets false. With amounts 0, 30, 0 and 20 the first call deducts 30 at position 1, the second 20
// at position 3, and the third returns false.
bool MenuCtrl_SpConference::TakeComplaint(const int32_t* kinds) {
    for (int32_t i = 0; i < 4; ++i) {
        uint16_t& level = complaints_.bonus_amounts[kinds[i]];
        if (level == 0) {
            continue;
        }
        // The first complaint leaves the voice argument alone. The second takes text 0, the third
        // text 1, and from the thirteenth on it stays at text 11.
        if (voiceCount_ > 0) {
            SetVoiceArgument(
                ConferenceTableText(kVoiceArgEntry, std::clamp(voiceCount_ - 1, 0, 11)));
        }
        ++voiceCount_;
        if (CommitmentJudgeScreen* b = Judge()) {
            b->Gauge().AddDeduction(level);
        }
        groupPosition_ = i;
        // level refers to the stored amount, so it may be cleared only after the gauge has
        // received it.
        level = 0;
        SetMotion(1);
        return true;
    }
    return false;
}

bool MenuCtrl_SpConference::TestCondition(const uint8_t* record) {
    switch (record[0]) {
        case 7: {
            const CommitmentResultScreen* a = Result();
            const bool notMet = a == nullptr || !a->Met();
            SetMotion(notMet ? 1 : 2);
            return notMet;
        }
        case 8:
        case 9:
        case 10:
            return TakeComplaint(kGroups[record[0] - 8]);
        case 29:
        case 30: {
            // Counts what TakeComplaint has not yet cleared: 29 is true when nothing is left, 30
            // when at least two are.
            int32_t n = 0;
            for (const uint16_t p : complaints_.bonus_amounts) {
                n += p != 0 ? 1 : 0;
            }
            return record[0] == 29 ? n == 0 : n > 1;
        }
        case 31: {
            const CommitmentJudgeScreen* b = Judge();
            return b == nullptr ||
                   const_cast<CommitmentJudgeScreen*>(b)->Gauge().OverallGrade() == 0;
        }
        default:
            return true;
    }
}

// ---- States ----

void MenuCtrl_SpConference::Enter(int32_t state) {
    state_ = state;
    changed_ = 1;
}

void MenuCtrl_SpConference::Resume() {
    SetState(kRun);
    SetMessageMode(1);
}

void MenuCtrl_SpConference::SetMotion(int32_t motion) {
    // Asking for the motion already set does nothing, so repeated complaints do not send it again.
    if (motion == motion_) {
        return;
    }
    motion_ = motion;
    if (TaskEventHuman* people = People()) {
        people->SetMotionPair(0, motion);
    }
}

// Mode 1 shows the message window for the script, 2 shows it together with the help, and any other
// mode closes both. The last mode is remembered, so asking for the same one again does not reopen
// anything.
void MenuCtrl_SpConference::SetMessageMode(int32_t mode) {
    if (mode == messageMode_) {
        return;
    }
    messageMode_ = mode;
    if (mode == 1) {
        if (IsMessageWindowClosed()) {
            OpenMessageWindow(2);
        }
        CloseScreen(screens_[kI]);
    } else if (mode == 2) {
        OpenMessageWindow(0);
        ShowAndOpen(kI);
    } else {
        CloseMessageWindow();
        CloseScreen(screens_[kI]);
    }
}

void MenuCtrl_SpConference::BoardMessage(int32_t n) {
    boardTable_ = ConferenceTable(kBoardEntry);
    boardMessage_.table = &boardTable_;
    boardMessage_.messageId = 0;
    SetMessage(&boardMessage_, n, n);
    lastBoardPage_ = n;
    ++boardMessages_;
}

// Clears every flag, input lock and draw lock included. Flags a screen should keep must be set
// after this call.
void MenuCtrl_SpConference::ShowAndOpen(int32_t screen) {
    ClearScreenFlags(screens_[screen], 0xFFFFFFFFu);
    OpenScreen(screens_[screen]);
}

// Locks the tabs, the help and the board, so that button presses meant for the prompt do not move
// them too.
void MenuCtrl_SpConference::AskQuestion() {
    Lock(kG, true);
    Lock(kI, true);
    CloseScreen(screens_[kI]);
    Lock(kD, true);
    ShowAndOpen(kC);
}

// Releases the tabs and the help but not the board, which stays locked until it is opened again or
// unlocked by name.
void MenuCtrl_SpConference::ShowHelp() {
    Lock(kG, false);
    Lock(kI, false);
    ShowAndOpen(kI);
}

void MenuCtrl_SpConference::Lock(int32_t screen, bool locked) {
    if (locked) {
        SetScreenFlags(screens_[screen], kInputOff);
    } else {
        ClearScreenFlags(screens_[screen], kInputOff);
    }
}

bool MenuCtrl_SpConference::Hidden(int32_t screen) const {
    return GetScreen(screens_[screen]) == nullptr || TestScreenFlags(screens_[screen], kHidden);
}

bool MenuCtrl_SpConference::Answered(int32_t screen, int32_t* answer) const {
    // A missing screen counts as answer 0, which the callers take as yes.
    if (GetScreen(screens_[screen]) == nullptr) {
        *answer = 0;
        return true;
    }
    if (!Status(screen, 4)) {
        return false;
    }
    *answer = GetScreenDecision(screens_[screen]);
    return true;
}

bool MenuCtrl_SpConference::Pressed(int32_t button) const {
    const PadState* pad = GetPadState();
    // A held button counts for Enter alone; any other has to be pressed anew.
    return pad != nullptr &&
           (pad->IsPressed(button) || (button == kPadEnter && pad->IsRepeat(button)));
}

void MenuCtrl_SpConference::Step() {
    const bool entry = entry_ != 0;
    CommitmentJudgeScreen* b = Judge();
    CommitmentGauge* gauge = b != nullptr ? &b->Gauge() : nullptr;
    switch (state_) {
        case 5:
            if (entry) {
                ShowAndOpen(kA);
            }
            if (const CommitmentResultScreen* a = Result(); a == nullptr || a->Finished()) {
                Enter(6);
            }
            break;
        case 6:
            // Status 5 and 6 are left out because a held Enter also counts as pressed and would
            // otherwise close the screen again while it is already on its way out.
            if (!Status(kA, 5) && !Status(kA, 6) && Pressed(kPadEnter)) {
                CloseScreen(screens_[kA]);
            }
            if (Status(kA, 6)) {
                Resume();
            }
            break;
        case 7:
            if (entry) {
                ShowAndOpen(kB);
            }
            if (Status(kB, 3)) {
                Resume();
            }
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            // Each of these states advances the gauge once, on entry, and then just waits for the
            // item to fill. States 8 to 10 take their motion from the item's grade, 11 from the
            // overall grade.
            if (entry && gauge != nullptr) {
                gauge->Advance();
            }
            if (gauge == nullptr || gauge->ItemFilled()) {
                MotionByGrade(gauge == nullptr ? 0
                              : state_ == 11   ? gauge->OverallGrade()
                                               : gauge->ItemGrade());
                Resume();
            }
            break;
        case 12:
            if (entry && gauge != nullptr) {
                gauge->ComputeOverallGrade();
            }
            if (gauge == nullptr || gauge->DeductionShown()) {
                MotionByGrade(gauge != nullptr ? gauge->OverallGrade() : 0);
                Resume();
            }
            break;
        case 13:
            MotionByGrade(ConferenceGainGrade(complaints_.change));
            Enter(14);
            Resume();
            break;
        case 14:
            if (entry && gauge != nullptr) {
                gauge->RestartCount();
            }
            // The count has to stand before the button test: it is what moves the figures on each
            // frame, and Enter is looked at only once it is done.
            if ((gauge == nullptr || gauge->CountIncrease(nullptr)) && Pressed(kPadEnter)) {
                Enter(15);
            }
            break;
        case 15:
            if (entry) {
                if (gauge != nullptr) {
                    gauge->RestartCount();
                }
                frames_ = kWaitFrames;
            }
            if (gauge == nullptr || gauge->CountFigures(nullptr, nullptr)) {
                // Counts down only after the figures have finished, so the result stands for ten
                // frames: 10 falls to 0 on the tenth and the script resumes.
                if (--frames_ <= 0) {
                    Resume();
                }
            }
            break;
        case 16:
            if (entry) {
                CloseScreen(screens_[kB]);
                frames_ = kWaitFrames;
            }
            if (Status(kB, 6) && --frames_ <= 0) {
                Resume();
            }
            break;
        case 17:
            if (entry) {
                for (const int32_t s : {kD, kE, kF, kG}) {
                    ShowAndOpen(s);
                }
                // These flags follow the loop above because ShowAndOpen would have cleared them.
                // The support page starts undrawn and the board cannot be used yet.
                SetScreenFlags(screens_[kE], kNoDraw);
                Lock(kD, true);
                SetScreenFlags(screens_[kG], kNoEnterCancel);
                if (auto* prompt = dynamic_cast<YesNoPrompt*>(GetScreen(screens_[kC]))) {
                    prompt->SetMessageId(11);
                }
                SetMessageMode(2);
                BoardMessage(7);
                break;
            }
            // The prompt's hidden flag splits this state in two: while it is hidden Enter brings
            // up the question, and afterwards the answer is awaited. UpdateOwn hides the prompt
            // again once it has closed.
            if (Hidden(kC)) {
                if (Pressed(kPadEnter)) {
                    AskQuestion();
                }
                break;
            }
            if (int32_t yes = -1; Answered(kC, &yes)) {
                if (yes == 0) {
                    if (CommitmentBoardScreen* d = Board()) {
                        d->SetPage(-1);
                    }
                    CloseScreen(screens_[kC]);
                    Enter(18);
                } else {
                    ShowHelp();
                    CloseScreen(screens_[kC]);
                }
            }
            break;
        case 18:
            if (Status(kC, 6) || GetScreen(screens_[kC]) == nullptr) {
                // State 19 is set before resuming so that the next command 37 continues there and
                // does not start over at 17.
                Enter(19);
                Resume();
            }
            break;
        case 19:
            if (auto* prompt = dynamic_cast<YesNoPrompt*>(GetScreen(screens_[kC]))) {
                prompt->SetMessageId(12);
            }
            ShowHelp();
            if (CommitmentBoardScreen* d = Board()) {
                d->ResetVoices();
            }
            ShowAndOpen(kD);
            Enter(20);
            SetMessageMode(0);
            break;
        case 20: {
            if (entry) {
                ShowHelp();
                ShowAndOpen(kD);
                break;
            }
            CommitmentBoardScreen* d = Board();
            if (d == nullptr || d->GetDecidedIndex() >= 0) {
                Enter(21);
                break;
            }
            const int32_t cursor = d->GetCursor();
            // The message is set only when the cursor reaches another candidate. The title goes in
            // first, so that it is in place when the message is set.
            if (cursor >= 0 && !d->Entering() && cursor != lastCursor_) {
                SetMessageMode(2);
                lastCursor_ = cursor;
                SetTitleArgument(CommitmentTitle(d->Candidate(cursor).index));
                BoardMessage(d->Candidate(cursor).level);
            }
            break;
        }
        case 21:
            if (entry) {
                ShowHelp();
                if (auto* card = dynamic_cast<QuestionnaireCard*>(GetScreen(screens_[kH]))) {
                    CommitmentBoardScreen* d = Board();
                    // Falls back to candidate 0 when nothing is decided, and without a board the
                    // card gets an empty candidate.
                    const int32_t k = d != nullptr ? std::max(d->GetDecidedIndex(), 0) : 0;
                    card->Show(d != nullptr ? d->Candidate(k) : CommitmentCandidate{},
                               d != nullptr ? d->Style(k) : 0);
                }
                ShowAndOpen(kH);
                break;
            }
            if (Hidden(kC)) {
                if (Pressed(kPadEnter)) {
                    AskQuestion();
                } else if (Pressed(kPadCancel)) {
                    CloseScreen(screens_[kH]);
                    MenuPlaySe(2);
                    Enter(20);
                }
                break;
            }
            if (int32_t yes = -1; Answered(kC, &yes)) {
                CloseScreen(screens_[kC]);
                if (yes == 0) {
                    CloseScreen(screens_[kH]);
                    const CommitmentBoardScreen* d = Board();
                    // An empty board leaves index 0 with no candidate behind it, so nothing is
                    // committed then, though the conference still goes on to its end.
                    if (d != nullptr && d->CandidateCount() > 0) {
                        const int32_t k =
                            std::max(const_cast<CommitmentBoardScreen*>(d)->GetDecidedIndex(), 0);
                        sim_commitment_commit(d->Candidate(k));
                    }
                    Enter(22);
                } else {
                    // Entering the same state again repeats its entry work: the tabs and the help,
                    // locked by the question, are released and the card is shown anew.
                    Enter(21);
                }
            }
            break;
        case 22:
            if (entry) {
                // Counts steps here, not frames: 0 waits for the prompt to close, 1 for the card,
                // and 2 for the remaining screens. Each group is closed only when the one before
                // it is gone.
                frames_ = 0;
            }
            if (!Status(kC, 6) && GetScreen(screens_[kC]) != nullptr) {
                break;
            }
            if (frames_ == 0) {
                CloseScreen(screens_[kH]);
                frames_ = 1;
            }
            if (frames_ == 1) {
                if (!Status(kH, 6)) {
                    break;
                }
                for (const int32_t s : {kG, kF, kE, kD, kI}) {
                    CloseScreen(screens_[s]);
                }
                frames_ = 2;
                break;
            }
            if (Status(kG, 6) && Status(kF, 6) && Status(kE, 6) && Status(kD, 6) &&
                (Status(kI, 6) || GetScreen(screens_[kI]) == nullptr)) {
                Resume();
            }
            break;
        case 23:
            if (entry) {
                Lock(kG, true);
                Lock(kI, true);
                CloseScreen(screens_[kI]);
                ShowAndOpen(kJ);
                Lock(kD, true);
                if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                    // One layer below the +5 that SetEventLayer gives the team details, so the
                    // backdrop lies between them and the board.
                    menu->SetBackdropLayer(layer_ + 4);
                }
                break;
            }
            if (Pressed(kPadEnter) || Pressed(kPadCancel)) {
                CloseScreen(screens_[kJ]);
            }
            if (Status(kJ, 6) || GetScreen(screens_[kJ]) == nullptr) {
                ShowHelp();
                // Set directly and not through Enter, so the state that was interrupted goes on
                // without repeating its entry work.
                state_ = saved_;
                // ShowHelp does not release the board. In state 17 it has to stay locked; in the
                // later states the user needs it back.
                if (saved_ > 18) {
                    Lock(kD, false);
                }
                if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                    menu->SetBackdropLayer(0);
                }
            }
            break;
        default:
            break;
    }
}

int32_t MenuCtrl_SpConference::UpdateOwn() {
    const int32_t before = state_;
    const bool entered = entry_ != 0;
    Step();
    // The state has handed over to the script, so its entry mark is dropped; the next command sets
    // a fresh one.
    if (State() != kOwn) {
        entry_ = 0;
        return 2;
    }
    // Moved after Step, so a state entered in this frame sees entry_ in the next one and in that
    // one alone.
    entry_ = changed_;
    changed_ = 0;
    // Hides each screen that has finished closing. The tests through Hidden depend on this, since
    // a closed prompt would otherwise still look open to them.
    for (int32_t s = kA; s < kScreens; ++s) {
        if (Status(s, 6) && GetScreen(screens_[s]) != nullptr) {
            SetScreenFlags(screens_[s], kHidden);
        }
    }
    if (Status(kD, 3) || Status(kH, 3)) {
        const int32_t tab = GetScreenCursor(screens_[kG]);
        // Tab 1 draws the support page and any other tab the club page. The unused page stays open
        // and is just not drawn, so changing tabs needs no opening or closing.
        const int32_t page = tab == 1 ? 0 : 1;
        if (page == 0) {
            ClearScreenFlags(screens_[kE], kNoDraw);
            SetScreenFlags(screens_[kF], kNoDraw);
        } else {
            ClearScreenFlags(screens_[kF], kNoDraw);
            SetScreenFlags(screens_[kE], kNoDraw);
        }
        if (state_ == 17) {
            if (CommitmentBoardScreen* d = Board()) {
                d->SetPage(page);
            }
        }
    }
    const HelpScreen* help = GetHelpWindow();
    // Not in a state's first frame: neither one entered at this frame's start nor one set now.
    if ((help == nullptr || !TestScreenFlags(screens_[kI], kInputOff)) && !entered && entry_ == 0 &&
        before == state_ && state_ != 23 && Pressed(kPadTriangle)) {
        // The way back from the team details skips entry work, so opening them during or just
        // before a state's entry frame would lose that work.
        saved_ = state_;
        Enter(23);
        // changed_ has already been passed on for this frame, so the mark that Enter left is moved
        // by hand; state 23 then does its entry work on the next frame.
        entry_ = 1;
        changed_ = 0;
    }
    return 2;
}
