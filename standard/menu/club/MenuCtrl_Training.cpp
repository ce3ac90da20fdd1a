/*
 * Runs the training office: a top menu whose rows lead to popups, full windows and member picks on
 * the pitch of a separate tactics task. CreateScreens builds the nodes and that task, Start fills
 * them with texts and squad data, and Update advances state_ by polling screen statuses and
 * decisions. Closing takes two states: one asks a screen to close, the next waits for status 6
 * before hiding it and reopening its parent. The two slot-editing flows share UpdateFlow, which
 * works on local copies and writes the result to the simulation.
 */
#include "standard/menu/club/MenuCtrl_Training.h"

#include <cstdio>

#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/AnalysisScreens.h"
#include "standard/menu/club/PracticeWindowScreen.h"
#include "standard/menu/club/RestScheduleScreen.h"
#include "standard/menu/club/TrainingMenus.h"
#include "standard/menu/match/tactics/TacticsViewScreens.h"
#include "standard/menu/match/tactics/TopWindowFormationScreen.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training.h"
#include "standard/sim/sim_training_slots.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kTopCancel = 10;
constexpr int32_t kHelpDetail = 1;
constexpr int32_t kHelpQuickRest = 7;
constexpr int32_t kNoIndividual = 10100;
constexpr int32_t kNoSpecial = 10101;
constexpr int32_t kRestLocked = 10102;
constexpr int32_t kHelpRemove = 12;
constexpr int32_t kComboMenu = 35;
constexpr int32_t kListCancel = 10000;
// The board's modes the office uses.
enum BoardMode : int32_t {
    kBoardNormal = 0,
    kBoardIndividualMarks = 4,
    kBoardSpecialMarks = 5,
    kBoardRestPick = 8,
    kBoardStylePick = 9,
    kBoardAnalysisPick = 10,
    kBoardOpponent = 11,
};
constexpr uint32_t kHidden = MenuScreen::kFlagHidden;
constexpr uint32_t kNoDraw = MenuScreen::kFlagNoDraw;
constexpr uint32_t kInputOff = MenuScreen::kFlagInputOff;
constexpr uint32_t kToControls = MenuScreen::kFlagCursorInactive;
// The order fixes the meaning of files_: Start builds the message table from files_[0], gives
// files_[1] to the training screens and files_[2] to the analysis screens.
constexpr int32_t kFileIds[3] = {MenuCtrl_Training::kMessageFile,
                                 MenuCtrl_Training::kTrainingTextFile,
                                 MenuCtrl_Training::kAnalysisTextFile};

// The gaps 15 to 24 and 28 to 37 are in use: a flow step is stored as its base plus the step
// number, so the pick step 10 becomes 24 (individual) or 37 (special). Calm and PerFrame test some
// of these values as plain numbers, so renumbering means changing them too.
enum State : int32_t {
    kSLoading = 0,
    kSTop = 1,
    kSPlan = 2,
    kSPlanClosed = 3,
    kSPractice = 4,
    kSPracticeClosed = 5,
    kSRest = 6,
    kSRestClosed = 7,
    kSAnalysis = 8,
    kSAnalysisClosed = 9,
    kSPracticeWindow = 10,
    kSPracticeWindowClosed = 11,
    kSStylePick = 12,
    kSStyleClosed = 13,
    kSIndividual = 14,
    kSCombo = 25,
    kSSpecial = 27,
    kSComboBack = 26,
    kSRestPick = 38,
    kSRestCardClosed = 39,
    kSRestScreen = 40,
    kSRestScreenClosed = 41,
    kSTeamAnalysis = 42,
    kSTeamAnalysisClosed = 43,
    kSPlayerPick = 44,
    kSPlayerPickClosed = 45,
    kSOpponent = 46,
    kSOpponentClosed = 47,
    kSLeaving = 48,
    kSTutorialEvent = 50,
};

}  // namespace

MenuCtrl_Training::MenuCtrl_Training(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    // A handle of -1 stands for no node; ReleaseScreens returns the table to the same value.
    for (int32_t& h : handles_) {
        h = -1;
    }
    musicId = 7;
}

MenuCtrl_Training::~MenuCtrl_Training() {
    ReleaseScreens();
}

void MenuCtrl_Training::Init() {
    TaskBase* task = Owner();
    if (task == nullptr) {
        return;
    }
    struct Member {
        int32_t id;
        bool pack;
    };
    static constexpr Member kMembers[] = {{5, false},   {7, false},   {340, false}, {428, false},
                                          {414, false}, {364, false}, {396, false}, {363, false},
                                          {357, false}, {256, true},  {200, true},  {230, true},
                                          {260, true}};
    // Terminate makes the same choice between the own heap and the task's work heap, so the set is
    // released with the heap it was acquired with. Change both together.
    CHeap* heap = Heap() != nullptr ? Heap() : task->workHeap;
    // Without a set record nothing is queued, and the members are skipped.
    if (ResourceSetRecord* set = task->AcquireResourceSet(kSet, heap, 0)) {
        for (const Member& m : kMembers) {
            task->AddResourceSetMember(set, m.id, FileBase::kFlagNoQueue, m.pack);
        }
    }
}

void MenuCtrl_Training::Terminate() {
    if (TaskBase* task = Owner()) {
        task->ReleaseResourceSet(kSet, Heap() != nullptr ? Heap() : task->workHeap);
    }
}

// The task is looked up by its row on each call and not cached, so the result turns null as soon
// as the task is gone or has another type. Callers test it for that reason, and Update uses it to
// decide whether the office can go on.
TaskMenuTactics* MenuCtrl_Training::Tactics() const {
    return dynamic_cast<TaskMenuTactics*>(TaskRow(kTacticsRow));
}

TopWindowFormationScreen* MenuCtrl_Training::Pitch() const {
    TaskMenuTactics* t = Tactics();
    // Null when either the tactics task or its pitch screen is absent, so one test covers both
    // cases.
    return t != nullptr ? dynamic_cast<TopWindowFormationScreen*>(t->GetScreen(kPitch)) : nullptr;
}

TeamAnalysisScreen* MenuCtrl_Training::TeamAnalysis() const {
    return dynamic_cast<TeamAnalysisScreen*>(GetScreen(handles_[kTeamAnalysis]));
}

PlayerAnalysisScreen* MenuCtrl_Training::PlayerAnalysis() const {
    return dynamic_cast<PlayerAnalysisScreen*>(GetScreen(handles_[kPlayerAnalysis]));
}

PracticeWindowScreen* MenuCtrl_Training::Practice() const {
    return dynamic_cast<PracticeWindowScreen*>(GetScreen(handles_[kPracticeWindow]));
}

RestScheduleScreen* MenuCtrl_Training::Rest() const {
    return dynamic_cast<RestScheduleScreen*>(GetScreen(handles_[kRestScreen]));
}

TrainingTopMenu* MenuCtrl_Training::TopMenu() const {
    return dynamic_cast<TrainingTopMenu*>(GetScreen(handles_[kTop]));
}

// Returns the lowest due step from 0 to 6, or -1 when no step is due or no trigger exists. The
// rest of the class reads a negative value as normal play and a value from 0 up as a running
// tutorial.
int32_t MenuCtrl_Training::ComputeTutorial() const {
    if (gTutorialTrigger == nullptr) {
        return -1;
    }
    for (int32_t s = 0; s <= 6; ++s) {
        if (gTutorialTrigger->IsDue(0, s)) {
            return s;
        }
    }
    return -1;
}

// Decides which of the six top rows can be chosen and passes them to the top menu if it exists.
// The rows_ array is also read by Update, which refuses a closed row and selects its guide text,
// so it has to be refreshed when the tutorial step or the date changes.
void MenuCtrl_Training::ComputeRows() {
    const SeasonDate& d = sim_state().date;
    const int32_t s = tutorial_;
    if (s < 0) {
        rows_[0] = true;
        // Row 1 is closed in month 0 of later years: month 0 with year_index 2 gives false, month
        // 0 with year_index 0 gives true, and month 3 gives true in both.
        rows_[1] = d.month != 0 || d.year_index == 0;
        rows_[2] = true;
        rows_[3] = d.month != 0;
        rows_[4] = true;
        rows_[5] = opponent_ != nullptr;
    } else {
        // The tutorial opens rows step by step: at step 1 row 2 alone is open, step 2 adds row 1,
        // and step 4 adds row 0. Rows 3 to 5 stay closed until the tutorial ends.
        rows_[0] = s > 3;
        rows_[1] = s > 1;
        rows_[2] = true;
        rows_[3] = rows_[4] = rows_[5] = false;
    }
    if (TrainingTopMenu* top = TopMenu()) {
        top->SetRows(rows_);
        top->SetTutorial(s < 0);
    }
}

void MenuCtrl_Training::CreateScreens() {
    // The step is needed first, because the tactics flag, the top rows and the rest screen below
    // are set from it.
    tutorial_ = ComputeTutorial();
    TaskBase* owner = Owner();
    if (gTaskManager != nullptr) {
        auto* tactics =
            dynamic_cast<TaskMenuTactics*>(gTaskManager->CreateTask(kTacticsRow, 0, owner));
        if (tactics != nullptr) {
            tactics->SetTrainingFlag(tutorial_ >= 0 ? 1 : 0);
            tactics->SetMode(0);
            // This squad belongs to the tactics side and is merely pointed at here. It decides
            // whether row 5 opens, so it must be known before ComputeRows runs, and ReleaseScreens
            // drops the pointer when it deletes the task.
            opponent_ = tactics->GetOpponentSquad();
        } else {
            opponent_ = nullptr;
        }
    }
    AllocScreenHandles(kHandles + 2);
    if (owner != nullptr) {
        auto add = [&](Handle h, int32_t id) {
            // The handle is stored under its name and also registered with the base class, so that
            // the group calls on screens reach the node.
            handles_[h] = id;
            AddScreenHandle(id);
        };
        add(kTop, owner->AddNode<TrainingTopMenu>(Heap()));
        // This has to follow the creation of the top menu, since ComputeRows finds it through
        // handles_[kTop].
        ComputeRows();
        add(kPlanPopup, owner->AddNode<TrainingPlanMenu>(Heap()));
        add(kPracticePopup, owner->AddNode<TrainingPracticeMenu>(Heap()));
        add(kRestPopup, owner->AddNode<TrainingRestMenu>(Heap()));
        add(kAnalysisPopup, owner->AddNode<TrainingAnalysisMenu>(Heap()));
        add(kPracticeWindow, owner->AddNode<PracticeWindowScreen>(Heap()));
        add(kSlotScreen, owner->AddNode<TrainingSlotScreen>(Heap()));
        add(kInfo, owner->AddNode<TrainingInfoScreen>(Heap()));
        add(kKindList, owner->AddNode<TrainingKindList>(Heap()));
        add(kSpecialSlotScreen, owner->AddNode<SpecialTrainingSlotScreen>(Heap()));
        add(kSpecialKindList, owner->AddNode<SpecialTrainingKindList>(Heap()));
        add(kRestScreen, owner->AddNode<RestScheduleScreen>(Heap()));
        if (RestScheduleScreen* r = Rest()) {
            r->SetDate(sim_state().date);
            r->SetTutorial(tutorial_ >= 0);
        }
        add(kTeamAnalysis, owner->AddNode<TeamAnalysisScreen>(Heap()));
        add(kPlayerAnalysis, owner->AddNode<PlayerAnalysisScreen>(Heap()));
        add(kIconCard, owner->AddNode<PlayerFlagCard>(Heap()));
        add(kStyleCard, owner->AddNode<PlayerStyleCard>(Heap()));
        add(kPrompt, owner->AddNode<YesNoPrompt>(Heap()));
    }
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    for (int32_t k = 0; k < 3; ++k) {
        files_[k] = ScreenAcquireFile(owner, kFileIds[k], Heap());
        // A file that could not be acquired is not waited for; the loading state would otherwise
        // depend on a null entry.
        if (files_[k] != nullptr) {
            AddResourceWait(files_[k]);
        }
    }
    AllocChildren(1);
    state_ = kSLoading;
}

// Undoes CreateScreens and is also called by the destructor. Handles go back to -1 and file
// pointers to null, so a second call finds no files to release and no nodes to address.
void MenuCtrl_Training::ReleaseScreens() {
    ReleaseScreenHandles();
    for (int32_t& h : handles_) {
        h = -1;
    }
    for (FileBase*& f : files_) {
        if (f != nullptr) {
            // The wait is removed while the file is still held, before the reference is given up.
            RemoveResourceWait(f);
            ScreenReleaseResource(Owner(), f);
            f = nullptr;
        }
    }
    // The table was built over the data of files_[0], which has just been released, so it must not
    // outlive this call.
    messages_ = MessageTable();
    DestroyChildren();
    if (gTaskManager != nullptr && Tactics() != nullptr) {
        gTaskManager->DeleteTask(kTacticsRow, 0);
    }
    opponent_ = nullptr;
}

void MenuCtrl_Training::SetLayer(int32_t layer) {
    layer_ = layer;
    // During loading the value is merely kept; Start calls ApplyLayers after it has left the
    // loading state.
    if (state_ != kSLoading) {
        ApplyLayers();
    }
}

// Sorts everything relative to the office's layer. With L = 10 the top menu gets 10, popups and
// slot screens 12, windows and kind lists 13, cards 14, a child controller 15 and the yes/no
// prompt 17, so the prompt sorts highest among these. The group calls come first because the
// single calls after them override their values.
void MenuCtrl_Training::ApplyLayers() {
    const int32_t L = layer_;
    SetScreensLayer(L);
    SetWindowLayers();
    SetScreenLayer(handles_[kTop], L);
    for (Handle h : {kPlanPopup, kPracticePopup, kRestPopup, kAnalysisPopup}) {
        SetScreenLayer(handles_[h], L + 2);
    }
    for (Handle h : {kSlotScreen, kInfo, kSpecialSlotScreen}) {
        SetScreenLayer(handles_[h], L + 2);
    }
    for (Handle h : {kPracticeWindow, kKindList, kSpecialKindList, kRestScreen, kTeamAnalysis,
                     kPlayerAnalysis}) {
        SetScreenLayer(handles_[h], L + 3);
    }
    SetScreenLayer(handles_[kIconCard], L + 4);
    SetScreenLayer(handles_[kStyleCard], L + 4);
    SetScreenLayer(handles_[kPrompt], L + 7);
    if (TaskMenuTactics* t = Tactics()) {
        // These go to the tactics screens by index: for L = 10 they are 11, 201, 10 and 14. The
        // second value is fixed and does not move with L.
        const int32_t layers[4] = {L + 1, 201, L, L + 4};
        for (int32_t i = 0; i < 4; ++i) {
            if (MenuScreen* s = t->GetScreen(i)) {
                s->SetSortLayer(layers[i]);
            }
        }
    }
    if (MenuCtrl* child = GetChild(0)) {
        child->SetLayer(L + 5);
    }
}

void MenuCtrl_Training::Open() {
    OpenScreens();
    if (TaskMenuTactics* t = Tactics()) {
        t->ResetDecisions();
    }
    ApplyLayers();
    // Coming back depends on where the office was left. From kSCombo it passes through
    // kSComboBack, which reopens the plan popup; from kSLeaving, for example after a visit to the
    // tactics controller, it resumes at the top menu. Other states continue as they were.
    if (state_ == kSCombo) {
        state_ = kSComboBack;
    } else if (state_ == kSLeaving) {
        state_ = kSTop;
    }
}

// Completes the set-up once the nodes and files are loaded: attaches input, hides everything but
// the top menu, hands out texts and squad, and enters kSTop. The state changes late on purpose,
// since SetLayer and Update treat kSLoading as not yet usable.
void MenuCtrl_Training::Start() {
    // If the file is not loaded the table stays a default one, not a leftover from an earlier run.
    messages_ = MessageTable();
    if (FileBase::IsLoaded(files_[0])) {
        messages_ = MessageTable(files_[0]->GetData(), static_cast<uint32_t>(files_[0]->GetSize()));
    }
    if (TaskMenuTactics* t = Tactics()) {
        for (int32_t i = 0; i < 4; ++i) {
            MenuScreen* s = t->GetScreen(i);
            tacticsIds_[i] = s != nullptr ? s->nodeId : -1;
        }
    }
    for (int32_t h : handles_) {
        SetScreenInput(h, GetPadState());
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    if (TopWindowFormationScreen* p = Pitch()) {
        p->Input()->Attach(GetPadState());
        // The pitch is open and visible behind the menus but takes no input; PickSetUp clears
        // these two flags when a member has to be chosen.
        p->SetFlags(kInputOff | kToControls);
        p->Open();
    }
    for (Handle h : {kPlanPopup, kPracticePopup, kRestPopup, kAnalysisPopup, kPracticeWindow,
                     kSlotScreen, kInfo, kKindList, kSpecialSlotScreen, kSpecialKindList,
                     kRestScreen, kTeamAnalysis, kPlayerAnalysis, kIconCard, kStyleCard, kPrompt}) {
        // These nodes stay hidden until OpenHandle or a direct flag change shows them. Update
        // relies on the flag for the top menu and the player analysis, not just on screen status.
        SetScreenFlags(handles_[h], kHidden);
    }
    for (Handle h : {kPlanPopup, kPracticePopup, kRestPopup, kAnalysisPopup}) {
        if (auto* popup = dynamic_cast<CmnMenuList*>(GetScreen(handles_[h]))) {
            popup->SetAnchorOffset(1);
        }
    }
    SquadRecord* squad = &sim_state().own.squad;
    if (RestScheduleScreen* r = Rest()) {
        r->SetSquad(squad);
        r->SetRestTable(sim_training_record().member_rest);
    }
    if (PracticeWindowScreen* w = Practice()) {
        w->SetTexts(files_[1]);
        w->SetSquad(squad);
    }
    // Fills the local copies before the slot screens are pointed at them. The arrays are members
    // of this object, so later reloads can rewrite them in place and call Refresh without passing
    // the pointer again.
    LoadCopies();
    for (Handle h : {kSlotScreen, kSpecialSlotScreen}) {
        if (auto* slots = dynamic_cast<TrainingSlotScreenBase*>(GetScreen(handles_[h]))) {
            slots->SetTexts(files_[1]);
            slots->SetSquad(squad);
            slots->SetEntries(h == kSlotScreen ? copies_ : &specialCopy_);
        }
    }
    if (auto* info = dynamic_cast<TrainingInfoScreen*>(GetScreen(handles_[kInfo]))) {
        info->SetTexts(files_[1]);
    }
    for (Handle h : {kKindList, kSpecialKindList}) {
        if (auto* list = dynamic_cast<TrainingKindListBase*>(GetScreen(handles_[h]))) {
            list->SetTexts(files_[1]);
        }
    }
    if (TeamAnalysisScreen* a = TeamAnalysis()) {
        a->SetTexts(files_[2]);
        a->SetSquad(squad);
    }
    if (PlayerAnalysisScreen* a = PlayerAnalysis()) {
        a->SetTexts(files_[2]);
        a->SetSquad(squad);
    }
    SetHelp(-1, -1);
    StartScreens();
    CreatePlayerCard(0, 0, 1);
    // Puts the cursor back on the row that Update last stored in topRow_.
    SetScreenCursor(handles_[kTop], topRow_);
    ComputeRows();
    if (TopWindowFormationScreen* p = Pitch()) {
        // Eligibility is read here and kept; the plan popup uses both values to refuse a flow for
        // which the pitch reports no member.
        individualEligible_ = p->AnyMarkA();
        specialEligible_ = p->AnyMarkB();
    }
    state_ = kSTop;
    ApplyLayers();
    // Forgetting the last id makes sure the next Guide call really sends its text, since Guide
    // ignores a repeated id.
    guideId_ = -1;
    OpenMessageWindow(0);
    Guide(10);
    entered_ = true;
}

void MenuCtrl_Training::ShowMessage(const MessageTable& table, int32_t id) {
    // message_ keeps a pointer to the table, so the table is copied into static storage that
    // outlives the caller's argument. There is a single copy, and the next call replaces it.
    static MessageTable shown;
    shown = table;
    message_ = {&shown, id};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_Training::Guide(int32_t id) {
    // Update calls this on each pass with the id for the current cursor, so an unchanged id must
    // not set the message again. Code that shows a different text by another route sets guideId_
    // to -1 to get past this test.
    if (id == guideId_) {
        return;
    }
    guideId_ = id;
    message_ = {&messages_, id};
    SetMessage(&message_, 0, 0);
}

// Used when an analysis window closes, because ShowMessage has replaced the guide text. It sends
// the office line first and then the popup's line: popup 1 gives 10 followed by 141.
void MenuCtrl_Training::RestoreGuide(int32_t popup) {
    guideId_ = -1;
    Guide(10);
    guideId_ = -1;
    Guide(140 + popup);
}

void MenuCtrl_Training::Timed(int32_t id) {
    // A separate message record is used so that message_, whose address was given to the guide
    // line, keeps its content while the notice is shown.
    notice_ = {&messages_, id};
    ShowTimedMessage(&notice_, 0, 0);
}

void MenuCtrl_Training::OpenHandle(int32_t handle) {
    // A node that was hidden at Start would stay invisible if it were merely opened, so the flag
    // goes first. Hide sets it again after the close has finished.
    ClearScreenFlags(handle, kHidden);
    OpenScreen(handle);
}

void MenuCtrl_Training::Hide(int32_t handle) {
    SetScreenFlags(handle, kHidden);
}

// Status 6 is the end of closing. The closing states wait for it before they hide a node, so that
// it is not hidden in the middle of closing.
bool MenuCtrl_Training::Closed(int32_t handle) const {
    return IsScreenStatus(handle, 6);
}

// Status 4 means the screen holds an answer, to be read with GetScreenDecision; the calling state
// then closes the screen or opens it again to ask for another.
bool MenuCtrl_Training::Decided(int32_t handle) const {
    return IsScreenStatus(handle, 4);
}

// Opens a popup beside the selected top row. The top menu is muted but stays visible, its cursor
// position becomes the popup's anchor, and the popup starts on its first entry. ReopenTop is the
// counterpart that gives input back.
void MenuCtrl_Training::OpenPopup(int32_t handle, int32_t next) {
    SetScreenFlags(handles_[kTop], kInputOff);
    float point[2] = {};
    GetScreenCursorPos(handles_[kTop], point);
    SetScreenAnchor(handle, point);
    SetScreenCursor(handle, 0);
    OpenHandle(handle);
    popupDecision_ = -1;
    state_ = next;
}

void MenuCtrl_Training::ReopenTop() {
    // Rows are recomputed before the menu accepts input again, so they match the current date and
    // tutorial step.
    ComputeRows();
    ClearScreenFlags(handles_[kTop], kInputOff);
    OpenScreen(handles_[kTop]);
}

void MenuCtrl_Training::SetPitchMode(int32_t mode) {
    if (TopWindowFormationScreen* p = Pitch()) {
        p->SetMode(mode);
        // The rest board needs its marks as well, and setting them here spares the callers that
        // enter this mode a second call.
        if (mode == kBoardRestPick) {
            MarkRests();
        }
    }
}

void MenuCtrl_Training::MarkRests() {
    TopWindowFormationScreen* p = Pitch();
    if (p == nullptr) {
        return;
    }
    const TrainingRecord& record = sim_training_record();
    // The date's half is reduced to column 0 or 1 of the rest table, so a nonzero value of any
    // size selects the second column.
    const int32_t half = sim_state().date.half != 0 ? 1 : 0;
    uint32_t slots = 0;
    for (int32_t s = 0; s < kSimSquadSlots; ++s) {
        if (record.member_rest[s][half] != 0) {
            // One bit per squad slot: members resting in slots 0 and 3 give 1 + 8 = 9.
            slots |= 1u << s;
        }
    }
    p->SetMarkedSlots(slots);
}

// Changes the pitch flags and reopens the board, which also discards the previous pick. Callers
// use it both to give input (clearing kInputOff) and to take it away (setting it). Flags are set
// before others are cleared, so a flag named in both arguments ends up cleared.
void MenuCtrl_Training::RearmPitch(uint32_t setFlags, uint32_t clearFlags) {
    if (TopWindowFormationScreen* p = Pitch()) {
        p->SetFlags(setFlags);
        p->ClearFlags(clearFlags);
        // Re-armed: open, and the last pick has been served; a pick starts on a member (a
        // switch to mode 0 left no cursor).
        p->Open();
        p->pick = {};
        if ((clearFlags & kInputOff) != 0 && !p->cursor.Valid()) {
            p->SetCursor(0);
        }
    }
}

// Prepares the pitch for choosing a member: detail hint, fresh pad attachment and input on. The
// argument is the second help hint, 7 on the rest board and -1 for none. Resetting cardMember_
// makes the next player card load its member even if it is the same one as before.
void MenuCtrl_Training::PickSetUp(int32_t second) {
    SetHelp(1, second);
    cardMember_ = -1;
    if (TopWindowFormationScreen* p = Pitch()) {
        p->Input()->Attach(GetPadState());
    }
    RearmPitch(0, kInputOff | kToControls);
}

void MenuCtrl_Training::ShowOpponent(int32_t opponent) {
    SelectTacticsViews(Tactics(), opponent);
}

// Opens a tutorial event over the office. The current state is saved, and the kSTutorialEvent case
// puts it back on a later Update together with the tactics layer, so the interrupted state carries
// on from where it was.
void MenuCtrl_Training::TutorialEvent(int32_t event) {
    if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
        menu->OpenEvTutorial(event, 0);
    }
    if (gTutorialTrigger != nullptr) {
        gTutorialTrigger->Count(0);
    }
    if (TaskMenuTactics* t = Tactics()) {
        // The tactics screens go to layer 0 while the event runs; the kSTutorialEvent case raises
        // them to 6 again.
        t->SetScreensLayer(0);
    }
    savedState_ = state_;
    state_ = kSTutorialEvent;
}

namespace {

// Whether the member under the board's cursor may be taken: the mode's pick test, or any shown
// member in the style and opponent views.
bool CursorPickable(const TopWindowFormationScreen& p) {
    if (p.GetMode() == kBoardStylePick || p.GetMode() == kBoardOpponent) {
        return p.SlotAtCursor(p.cursor) >= 0 && p.IsMarkerVisible(p.cursor);
    }
    return p.MayPick(p.cursor);
}

}  // namespace

// The shared steps of a member pick on the pitch: the card follows the cursor, the player-card
// child or the help window serves the detail hint.
void MenuCtrl_Training::PitchPick(int32_t decision, const SquadRecord* squad) {
    TopWindowFormationScreen* p = Pitch();
    if (p == nullptr || squad == nullptr) {
        return;
    }
    if (decision == TopWindowFormationScreen::kJustOpened) {
        p->ClearJustOpened();
    }
    const bool moved = decision == TopWindowFormationScreen::kCursorMoved ||
                       decision == TopWindowFormationScreen::kJustOpened;
    if (decision == TopWindowFormationScreen::kRefused) {
        // A refused pick leaves the board listening. PitchDecision mutes it for a pick or a back
        // answer alone.
        p->ClearFlags(kInputOff);
    }
    const int32_t slot = p->SlotAtCursor(p->cursor);
    const bool pickable = CursorPickable(*p);
    // The rest pick and the opponent view use the icon card, the other picks the style card. The
    // state is tested, not the board mode, so state_ must already be the pick's own state when
    // this runs.
    const int32_t card =
        handles_[state_ == kSRestPick || state_ == kSOpponent ? kIconCard : kStyleCard];
    if (moved) {
        // Card contents change when the cursor moves or the board has just opened. A position that
        // cannot be picked hides the card, and slot is used as an index into the squad on the
        // pickable path alone.
        if (pickable) {
            if (auto* c = dynamic_cast<PlayerCard*>(GetScreen(card))) {
                c->SetPlayer(squad->members[slot], squad->club_id);
            }
            ClearScreenFlags(card, kHidden);
        } else {
            SetScreenFlags(card, kHidden);
        }
    }
    MenuCtrl* child = GetActiveChild();
    if (auto* pc = dynamic_cast<MenuCtrl_PlayerCard*>(child)) {
        // While the detail card runs, it follows the pitch cursor and is reloaded when the slot
        // differs from cardMember_. The early return keeps the help window out of play until the
        // child is gone.
        if (pickable && slot != cardMember_) {
            pc->SetPlayer(squad->members[slot], nullptr, squad->club_id, 0);
            cardMember_ = slot;
        }
        return;
    }
    cardMember_ = -1;
    const int32_t help = helpWindowHandle_;
    // The help window was hidden when the detail card opened, so finding it hidden with no child
    // active means the card has ended. It is shown again with hints that fit the current cursor.
    if (TestScreenFlags(help, kHidden)) {
        ClearScreenFlags(help, kHidden);
        OpenScreen(help);
        SetHelp(pickable ? 1 : -1, pickable && p->GetMode() == kBoardRestPick ? 7 : -1);
        return;
    }
    const int32_t h = GetScreenDecision(help);
    // The detail hint mutes the board, starts the card child and gives it the member under the
    // cursor. Remembering the slot in cardMember_ avoids loading the same member again on the next
    // pass.
    if (h == kHelpDetail) {
        RearmPitch(kInputOff | 0x10, 0);
        RunChild(0, 0);
        if (auto* pc = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
            if (pickable) {
                pc->SetPlayer(squad->members[slot], nullptr, squad->club_id, 0);
                cardMember_ = slot;
            }
        }
        SetScreenFlags(help, kHidden);
    } else if (h >= 0 && h != kHelpQuickRest) {
        OpenScreen(help);
    } else if (h < 0 && moved) {
        SetHelp(pickable ? 1 : -1, pickable && p->GetMode() == kBoardRestPick ? 7 : -1);
    }
}

int32_t MenuCtrl_Training::PitchDecision() {
    TopWindowFormationScreen* p = Pitch();
    if (p == nullptr) {
        // A missing pitch counts as a back answer. The pick states therefore leave by their normal
        // route, and their code for a picked member or a moved cursor can use the pitch pointer
        // without a test of its own.
        return TopWindowFormationScreen::kBack;
    }
    const int32_t d = p->GetDecidedIndex();
    if (d == TopWindowFormationScreen::kBack || d == TopWindowFormationScreen::kPicked) {
        // An answer holds the board until the office re-arms it.
        p->SetFlags(kInputOff);
    }
    return d;
}

// Starts leaving a pick: the board is muted and the card begins to close. The next state must be
// one that waits for this card to reach status 6, then hides it and reopens the parent menu.
void MenuCtrl_Training::LeavePick(int32_t card, int32_t next) {
    RearmPitch(kInputOff | kToControls, 0);
    CloseScreen(card);
    SetHelp(-1, -1);
    state_ = next;
}

bool MenuCtrl_Training::Calm() const {
    // Covers the top menu and the four popups with their closing states (1 to 9), the style pick
    // (12 and 13) and the opponent view (46 and 47). PerFrame allows the graph in these states and
    // closes it in others.
    return (state_ >= 1 && state_ <= 9) || state_ == 12 || state_ == 13 || state_ == 46 ||
           state_ == 47;
}

void MenuCtrl_Training::PerFrame() {
    PadState* pad = GetPadState();
    const bool childRuns = GetActiveChild() != nullptr;
    TaskMenuTactics* t = Tactics();
    if (pad != nullptr && pad->IsPressed(kPadL) && !childRuns &&
        (Calm() || state_ == 24 || state_ == 37 || state_ == 38 || state_ == 39 || state_ == 44 ||
         state_ == 45)) {
        if (TopWindowFormationScreen* p = Pitch()) {
            p->SetPairLines(!p->PairLinesOn());
        }
    }
    MenuScreen* graph = t != nullptr ? t->GetScreen(kGraph) : nullptr;
    if (graph == nullptr) {
        return;
    }
    const bool r = pad != nullptr && pad->IsPressed(kPadR);
    // Closing the graph spans several calls. A second press of R, a child controller or a state
    // that is not calm asks it to close; graphShown_ stays true until status 6, when it is hidden.
    // Status 5 is skipped so that a close in progress is not requested again.
    if (graphShown_) {
        if (graph->GetStatus() == 6) {
            graph->SetFlags(kHidden);
            graphShown_ = false;
        } else if (graph->GetStatus() != 5 && (childRuns || !Calm() || r)) {
            graph->Close();
        }
    } else if (r && !childRuns && Calm()) {
        graph->ClearFlags(kHidden);
        graph->ResetDecision();
        graphShown_ = true;
    }
}

// One pass of the office. Results follow one pattern: 1 when loading is done, 2 while running, 3
// when the controller has finished. The tutorial step and the tactics task are checked before the
// state is handled, and the flows' states are sent to UpdateFlow before the switch.
int32_t MenuCtrl_Training::Update() {
    // The step can change while the office is open, so it is asked for again on each pass during a
    // tutorial. Once it has dropped to -1 this block no longer runs; the emblem and the rest
    // screen are switched to normal play at that moment.
    if (state_ != kSLoading && tutorial_ >= 0) {
        const int32_t s = ComputeTutorial();
        if (s != tutorial_) {
            tutorial_ = s;
            ComputeRows();
            if (s < 0) {
                if (TopWindowFormationScreen* p = Pitch()) {
                    p->ReloadEmblem();
                }
                if (RestScheduleScreen* r = Rest()) {
                    r->SetTutorial(false);
                }
            }
        }
    }
    if (state_ != kSLeaving && Tactics() == nullptr) {
        // The office lives on the tactics task's pitch: without it the controller leaves.
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "training: no tactics task (task row 3), the office closes\n");
        }
        const bool started = state_ != kSLoading;
        if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
            menu->PopScreen();
        }
        state_ = kSLeaving;
        // If Start has not run there is nothing open to wait for, so the answer is 3 at once.
        // Otherwise the screens are closed and kSLeaving waits for them.
        if (!started) {
            return 3;
        }
        CloseScreens();
        return 2;
    }
    const SquadRecord* own = &sim_state().own.squad;
    // The flows fill 14 to 24 and 27 to 37, with the two combination states between them. State
    // 32, for example, is special with step 32 - 27 = 5, the kind list.
    if ((state_ >= kSIndividual && state_ < kSCombo) ||
        (state_ >= kSSpecial && state_ < kSRestPick)) {
        const bool special = state_ >= kSSpecial;
        UpdateFlow(special, state_ - (special ? kSSpecial : kSIndividual));
        PerFrame();
        return 2;
    }
    switch (state_) {
        case kSLoading: {
            // Tactics() needs no test here, because the check above has already returned when the
            // task is missing.
            const bool tacticsReady = Tactics()->IsStarted();
            return AreResourcesLoaded() && AreScreensStatus(1) && tacticsReady ? 1 : 0;
        }
        case kSTop: {
            // Events are numbered 14 plus the step. Steps 0, 2 and 4 start from the top menu, step
            // 1 waits for the practice popup and step 3 for the plan popup.
            if (tutorial_ == 0) {
                TutorialEvent(14);
                break;
            }
            if (tutorial_ == 2) {
                TutorialEvent(16);
                break;
            }
            if (tutorial_ == 4) {
                TutorialEvent(18);
                break;
            }
            const int32_t cursor = GetScreenCursor(handles_[kTop]);
            if (cursor >= 0 && cursor < 6) {
                topRow_ = cursor;
                // An open row shows 10 plus its number. A closed row explains itself: 20 during
                // the tutorial, otherwise 21 for row 1, 22 for row 3 and 23 for the rest. Row 3 in
                // month 0 thus gives 22.
                Guide(rows_[cursor]
                          ? 10 + cursor
                          : (tutorial_ >= 0 ? 20 : (cursor == 1 ? 21 : (cursor == 3 ? 22 : 23))));
            }
            int32_t row = -1;
            bool shortcut = false;
            if (Decided(handles_[kTop]) && !TestScreenFlags(handles_[kTop], kHidden)) {
                // A decision of the menu takes precedence; without one, pressing right acts as row
                // 0 and is marked as a shortcut, which is passed on to the tactics controller.
                row = GetScreenDecision(handles_[kTop]);
            } else if (GetPadState() != nullptr && GetPadState()->IsPressed(kPadRight)) {
                row = 0;
                shortcut = true;
            }
            if (row < 0) {
                break;
            }
            // A closed row can still be decided, so it is refused here and the menu reopened.
            // Values beyond 5, such as cancel (10), must skip this test because rows_ has no entry
            // for them.
            if (row >= 0 && row <= 5 && !rows_[row]) {
                ReopenTop();
                break;
            }
            switch (row) {
                case 0:
                    // During the tutorial row 0 has to be chosen in the menu itself; the pad
                    // shortcut is ignored.
                    if (tutorial_ >= 0 && shortcut) {
                        ReopenTop();
                        break;
                    }
                    if (TaskMenuTactics* t = Tactics()) {
                        t->OpenController(0, shortcut ? 1u : 0u);
                    }
                    // The office closes its own screens but leaves the tactics task's screens open
                    // for the controller just started. Open later turns kSLeaving back into kSTop.
                    CloseScreens();
                    state_ = kSLeaving;
                    break;
                case 1:
                    OpenPopup(handles_[kPlanPopup], kSPlan);
                    break;
                case 2:
                    OpenPopup(handles_[kPracticePopup], kSPractice);
                    break;
                case 3:
                    OpenPopup(handles_[kRestPopup], kSRest);
                    restPopupDecision_ = -1;
                    SetPitchMode(kBoardRestPick);
                    // The rest marks are visible behind the popup, but the board stays muted until
                    // a pick from the popup arms it.
                    RearmPitch(kInputOff | kToControls, 0);
                    break;
                case 4:
                    OpenPopup(handles_[kAnalysisPopup], kSAnalysis);
                    break;
                case 5:
                    SetScreenFlags(handles_[kTop], kInputOff);
                    SetHelp(1, -1);
                    cardMember_ = -1;
                    SetPitchMode(kBoardOpponent);
                    RearmPitch(0, kHidden | kInputOff | kToControls);
                    OpenHandle(handles_[kIconCard]);
                    ShowOpponent(1);
                    // The view switch changes which tactics screens are shown, so the sort layers
                    // are applied again after it.
                    ApplyLayers();
                    state_ = kSOpponent;
                    break;
                case kTopCancel:
                    // The office cannot be left during the tutorial.
                    if (tutorial_ >= 0) {
                        ReopenTop();
                        break;
                    }
                    if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                        menu->PopScreen();
                    }
                    CloseScreens();
                    if (TaskMenuTactics* t = Tactics()) {
                        // Leaving for good closes the tactics screens too, unlike row 0, which
                        // hands over to them.
                        t->CloseScreens();
                    }
                    state_ = kSLeaving;
                    break;
                default:
                    ReopenTop();
                    break;
            }
            break;
        }
        case kSPlan: {
            if (tutorial_ == 3) {
                TutorialEvent(17);
                break;
            }
            const int32_t h = handles_[kPlanPopup];
            if (!Decided(h)) {
                const int32_t c = GetScreenCursor(h);
                // A cursor below 0 is read as entry 0, which keeps the id in the popup's range: -1
                // gives 110, 1 gives 111. The other popups do the same from 120, 130 and 140.
                Guide(110 + (c >= 0 ? c : 0));
                break;
            }
            const int32_t d = GetScreenDecision(h);
            if (d == 0 || d == 1) {
                // With no eligible member there is nothing to pick, so a timed notice appears and
                // the popup is opened again for another choice.
                if (d == 0 ? !individualEligible_ : !specialEligible_) {
                    Timed(d == 0 ? kNoIndividual : kNoSpecial);
                    OpenScreen(h);
                } else {
                    EnterFlow(d == 1);
                }
                break;
            }
            CloseScreen(h);
            state_ = kSPlanClosed;
            break;
        }
        case kSPlanClosed:
        case kSPracticeClosed:
        case kSAnalysisClosed:
        case kSRestClosed: {
            // The four popups share their closing code; the state tells which handle to wait for.
            const Handle popup =
                state_ == kSPlanClosed
                    ? kPlanPopup
                    : (state_ == kSPracticeClosed
                           ? kPracticePopup
                           : (state_ == kSRestClosed ? kRestPopup : kAnalysisPopup));
            if (!Closed(handles_[popup])) {
                break;
            }
            Hide(handles_[popup]);
            // Only the rest popup changed the board when it opened, so its mode, flags and hints
            // are put back here.
            if (state_ == kSRestClosed) {
                SetPitchMode(kBoardNormal);
                RearmPitch(kInputOff | kToControls, 0);
                SetHelp(-1, -1);
            }
            ReopenTop();
            state_ = kSTop;
            break;
        }
        case kSPractice: {
            if (tutorial_ == 1) {
                TutorialEvent(15);
                break;
            }
            const int32_t h = handles_[kPracticePopup];
            if (!Decided(h)) {
                const int32_t c = GetScreenCursor(h);
                Guide(120 + (c >= 0 ? c : 0));
                break;
            }
            const int32_t d = GetScreenDecision(h);
            if (d == 0) {
                OpenHandle(handles_[kPracticeWindow]);
                state_ = kSPracticeWindow;
            } else if (d == 1) {
                PickSetUp(-1);
                ClearScreenFlags(handles_[kStyleCard], kHidden | kNoDraw);
                SetScreenFlags(handles_[kStyleCard], kNoDraw);
                OpenHandle(handles_[kStyleCard]);
                SetPitchMode(kBoardStylePick);
                state_ = kSStylePick;
            } else {
                CloseScreen(h);
                state_ = kSPracticeClosed;
            }
            break;
        }
        case kSRest: {
            const int32_t h = handles_[kRestPopup];
            if (!Decided(h)) {
                const int32_t c = GetScreenCursor(h);
                Guide(130 + (c >= 0 ? c : 0));
                break;
            }
            const int32_t d = GetScreenDecision(h);
            // Remembered so that kSRestScreenClosed knows where to return: the popup after choice
            // 0, the pitch after choice 1.
            restPopupDecision_ = d;
            if (d == 0) {
                if (RestScheduleScreen* r = Rest()) {
                    r->SetTarget(0, -1);
                }
                OpenHandle(handles_[kRestScreen]);
                state_ = kSRestScreen;
            } else if (d == 1) {
                PickSetUp(7);
                OpenHandle(handles_[kIconCard]);
                SetPitchMode(kBoardRestPick);
                state_ = kSRestPick;
            } else {
                CloseScreen(h);
                state_ = kSRestClosed;
            }
            break;
        }
        case kSAnalysis: {
            const int32_t h = handles_[kAnalysisPopup];
            if (!Decided(h)) {
                const int32_t c = GetScreenCursor(h);
                Guide(140 + (c >= 0 ? c : 0));
                break;
            }
            const int32_t d = GetScreenDecision(h);
            popupDecision_ = d;
            if (d == 0) {
                OpenHandle(handles_[kTeamAnalysis]);
                if (TeamAnalysisScreen* a = TeamAnalysis()) {
                    a->Refresh();
                    // The advice text replaces the guide without Guide knowing, so the stored id
                    // is cleared and later guide texts are not taken for repeats.
                    guideId_ = -1;
                    ShowMessage(a->AdviceTable(), a->AdviceId());
                }
                state_ = kSTeamAnalysis;
            } else if (d == 1) {
                // kSPlayerPick reads this flag to tell whether the analysis is on show, so it has
                // to be set before the pick starts.
                SetScreenFlags(handles_[kPlayerAnalysis], kHidden);
                PickSetUp(-1);
                OpenHandle(handles_[kStyleCard]);
                SetPitchMode(kBoardAnalysisPick);
                state_ = kSPlayerPick;
            } else {
                CloseScreen(h);
                state_ = kSAnalysisClosed;
            }
            break;
        }
        case kSPracticeWindow:
            if (Decided(handles_[kPracticeWindow])) {
                CloseScreen(handles_[kPracticeWindow]);
                state_ = kSPracticeWindowClosed;
            }
            break;
        case kSPracticeWindowClosed:
            if (Closed(handles_[kPracticeWindow])) {
                Hide(handles_[kPracticeWindow]);
                OpenScreen(handles_[kPracticePopup]);
                state_ = kSPractice;
            }
            break;
        case kSStylePick: {
            const int32_t d = PitchDecision();
            if (d == TopWindowFormationScreen::kBack) {
                LeavePick(handles_[kStyleCard], kSStyleClosed);
                break;
            }
            PitchPick(d, own);
            break;
        }
        case kSStyleClosed:
            if (!Closed(handles_[kStyleCard])) {
                break;
            }
            Hide(handles_[kStyleCard]);
            SetHelp(-1, -1);
            OpenScreen(handles_[kPracticePopup]);
            SetPitchMode(kBoardNormal);
            popupDecision_ = -1;
            state_ = kSPractice;
            break;
        case kSComboBack:
            OpenHandle(handles_[kPlanPopup]);
            if (TaskMenuTactics* t = Tactics()) {
                // Brings the tactics screens back from layer 0, where the flow put them before
                // opening the combination menu.
                t->SetScreensLayer(6);
            }
            state_ = kSPlan;
            break;
        case kSCombo:
            // Reports the end at once without waiting for status 6, since the flow has already
            // closed its own screens. Open moves on to kSComboBack when the office returns.
            return 3;
        case kSRestPick: {
            TopWindowFormationScreen* p = Pitch();
            const int32_t d = PitchDecision();
            if (d == TopWindowFormationScreen::kBack) {
                LeavePick(handles_[kIconCard], kSRestCardClosed);
                break;
            }
            if (d == TopWindowFormationScreen::kPicked) {
                if (RestScheduleScreen* r = Rest()) {
                    // The picked slot becomes the target of the rest screen. The board was muted
                    // by PitchDecision and is armed again after that screen has closed.
                    r->SetTarget(1, p->SlotAtCursor(p->pick));
                }
                OpenHandle(handles_[kRestScreen]);
                SetHelp(-1, -1);
                state_ = kSRestScreen;
                break;
            }
            // Quick rest works without opening the rest screen: the member under the cursor is
            // made the target, the current half is decided, and the target is set back to none.
            // The marks are then redrawn from the record, and the help window reopened so the hint
            // can be used again.
            if (GetScreenDecision(helpWindowHandle_) == kHelpQuickRest && p != nullptr) {
                const int32_t slot = p->SlotAtCursor(p->cursor);
                if (CursorPickable(*p)) {
                    if (RestScheduleScreen* r = Rest()) {
                        r->SetTarget(1, slot);
                        r->Decide(sim_state().date.half);
                        // The lock state is read after Decide, so the notice tells about the
                        // attempt just made.
                        if (r->GetLockState() == RestScheduleScreen::kFixed) {
                            Timed(kRestLocked);
                        }
                        r->SetTarget(0, -1);
                    }
                    MarkRests();
                }
                OpenScreen(helpWindowHandle_);
                break;
            }
            PitchPick(d, own);
            break;
        }
        case kSRestCardClosed:
            if (!Closed(handles_[kIconCard])) {
                break;
            }
            Hide(handles_[kIconCard]);
            OpenScreen(handles_[kRestPopup]);
            restPopupDecision_ = -1;
            SetHelp(-1, -1);
            state_ = kSRest;
            break;
        case kSRestScreen: {
            const int32_t h = handles_[kRestScreen];
            if (!Decided(h)) {
                break;
            }
            // Other decisions than leaving are treated as an edit of the schedule: the pitch marks
            // are refreshed, and the screen is reopened for the next entry.
            if (GetScreenDecision(h) == RestScheduleScreen::kLeave) {
                CloseScreen(h);
                state_ = kSRestScreenClosed;
                break;
            }
            if (RestScheduleScreen* r = Rest()) {
                if (r->GetLockState() == RestScheduleScreen::kFixed) {
                    Timed(kRestLocked);
                }
            }
            MarkRests();
            OpenScreen(h);
            break;
        }
        case kSRestScreenClosed:
            if (!Closed(handles_[kRestScreen])) {
                break;
            }
            Hide(handles_[kRestScreen]);
            // After a pick the player returns to the board for the next member; after the popup's
            // first choice, to the popup.
            if (restPopupDecision_ == 1) {
                PickSetUp(7);
                SetPitchMode(kBoardRestPick);
                state_ = kSRestPick;
            } else {
                OpenScreen(handles_[kRestPopup]);
                state_ = kSRest;
            }
            break;
        case kSTeamAnalysis:
            if (Decided(handles_[kTeamAnalysis])) {
                CloseScreen(handles_[kTeamAnalysis]);
                state_ = kSTeamAnalysisClosed;
            }
            break;
        case kSTeamAnalysisClosed:
            if (!Closed(handles_[kTeamAnalysis])) {
                break;
            }
            Hide(handles_[kTeamAnalysis]);
            OpenScreen(handles_[kAnalysisPopup]);
            // The advice is still on the message line, so the popup's guide is sent afresh; a
            // cursor below 0 counts as entry 0.
            RestoreGuide(GetScreenCursor(handles_[kAnalysisPopup]) >= 0
                             ? GetScreenCursor(handles_[kAnalysisPopup])
                             : 0);
            state_ = kSAnalysis;
            break;
        case kSPlayerPick: {
            TopWindowFormationScreen* p = Pitch();
            const int32_t d = PitchDecision();
            const int32_t ph = handles_[kPlayerAnalysis];
            const bool shown = !TestScreenFlags(ph, kHidden);
            if (d == TopWindowFormationScreen::kBack) {
                // Back works in two stages: with the analysis on show it closes that and the pick
                // goes on; without it the pick itself ends.
                if (shown) {
                    CloseScreen(ph);
                    SetScreenFlags(ph, kHidden);
                    RearmPitch(0, kInputOff);
                } else {
                    LeavePick(handles_[kStyleCard], kSPlayerPickClosed);
                }
                break;
            }
            if (d == TopWindowFormationScreen::kPicked) {
                // Picking toggles the analysis window. In both cases the board must be armed
                // again, because PitchDecision muted it when it reported the pick.
                if (shown) {
                    CloseScreen(ph);
                    SetScreenFlags(ph, kHidden);
                } else {
                    OpenHandle(ph);
                }
                RearmPitch(0, kInputOff);
                break;
            }
            if (d == TopWindowFormationScreen::kCursorMoved ||
                d == TopWindowFormationScreen::kJustOpened) {
                const int32_t slot = p->SlotAtCursor(p->cursor);
                if (PlayerAnalysisScreen* a = PlayerAnalysis()) {
                    // A position that cannot be picked passes -1, so the analysis does not keep
                    // the previous member. The comment text is shown after this call because it
                    // depends on the chosen member.
                    a->SetMember(CursorPickable(*p) ? slot : -1);
                    guideId_ = -1;
                    ShowMessage(a->CommentTable(), a->CommentId());
                }
            }
            PitchPick(d, own);
            break;
        }
        case kSPlayerPickClosed:
            if (!Closed(handles_[kStyleCard])) {
                break;
            }
            Hide(handles_[kStyleCard]);
            Hide(handles_[kPlayerAnalysis]);
            SetHelp(-1, -1);
            SetPitchMode(kBoardNormal);
            OpenScreen(handles_[kAnalysisPopup]);
            RestoreGuide(GetScreenCursor(handles_[kAnalysisPopup]) >= 0
                             ? GetScreenCursor(handles_[kAnalysisPopup])
                             : 0);
            popupDecision_ = -1;
            state_ = kSAnalysis;
            break;
        case kSOpponent: {
            const int32_t d = PitchDecision();
            if (d == TopWindowFormationScreen::kBack) {
                LeavePick(handles_[kIconCard], kSOpponentClosed);
                break;
            }
            // The opponent's squad goes in place of the own one, since slots under the cursor now
            // refer to it. PitchPick returns early if it is null.
            PitchPick(d, opponent_);
            break;
        }
        case kSOpponentClosed:
            if (!Closed(handles_[kIconCard])) {
                break;
            }
            SetPitchMode(kBoardNormal);
            Hide(handles_[kIconCard]);
            ReopenTop();
            SetHelp(-1, -1);
            // Restores the own team's views before the layers are applied, the reverse of what row
            // 5 did on the way in.
            ShowOpponent(0);
            ApplyLayers();
            state_ = kSTop;
            break;
        case kSLeaving:
            return AreScreensStatus(6) ? 3 : 2;
        case kSTutorialEvent:
            if (TaskMenuTactics* t = Tactics()) {
                t->SetScreensLayer(6);
            }
            // Runs on the next pass of this state and returns to the interrupted one, where the
            // tutorial step has been checked again by then.
            state_ = savedState_;
            break;
        default:
            break;
    }
    PerFrame();
    return 2;
}

// The training flows. Step k of a flow is state 14 + k (individual) or 27 + k (special).
struct MenuCtrl_Training::Flow {
    bool special;
    int32_t base;
    Handle slotScreen;
    Handle kindList;
    int32_t slots;
    int32_t mode;
    int32_t removeText;
    int32_t runningText;
};

namespace {

// The usual path is slots, pick, kinds, write and back to slots. Values are added to a flow's
// base, so they must stay between 0 and 10: step 11 of the individual flow would be 25, which is
// kSCombo.
enum FlowStep : int32_t {
    kFSlots = 0,
    kFRemovePrompt = 1,
    kFRemoveAgain = 2,
    kFRemoveClosed = 3,
    kFLeaving = 4,
    kFKinds = 5,
    kFReplacePrompt = 6,
    kFReplaceClosed = 7,
    kFWrite = 8,
    kFKindsLeft = 9,
    kFPick = 10,
};

constexpr uint32_t kHiddenAndInputOff = MenuScreen::kFlagHidden | MenuScreen::kFlagInputOff;

}  // namespace

const MenuCtrl_Training::Flow& MenuCtrl_Training::FlowOf(bool special) const {
    // The position matters: FlowOf indexes with 0 for individual and 1 for special. The individual
    // flow has 3 slots and the special flow 1, the sizes behind Copies.
    static constexpr Flow kFlows[2] = {
        {false, kSIndividual, kSlotScreen, kKindList, 3, kBoardIndividualMarks, 20100, 20102},
        {true, kSSpecial, kSpecialSlotScreen, kSpecialKindList, 1, kBoardSpecialMarks, 20101,
         20103}};
    return kFlows[special ? 1 : 0];
}

// Rebuilds the local slot copies from the simulation and refreshes both slot screens. It is called
// after each write as well as on entry, so the screens show what was really stored and not what
// was asked for.
void MenuCtrl_Training::LoadCopies() {
    const SquadRecord& squad = sim_state().own.squad;
    auto load = [&](TrainingSlotCopy& c, const TrainingEntryView& e, bool valid) {
        c.Clear();
        if (valid) {
            const int32_t slot = sim_squad_slot_of_player(squad, e.player_id);
            // The slot found is compared with the wanted player id, so a player who is not in that
            // slot gives member -1. Other code takes -1 as no member to show or pick up.
            c.member = squad.members[slot].player_id == e.player_id ? slot : -1;
        }
        c.kind = e.kind;
        c.remaining = static_cast<uint8_t>(e.remaining);
        c.bonus = e.bonus;
    };
    for (int32_t i = 0; i < 3; ++i) {
        load(copies_[i], sim_training_entry(i), sim_training_entry_valid(i));
    }
    load(specialCopy_, sim_special_training_entry(0), sim_special_training_entry_valid(0));
    for (Handle h : {kSlotScreen, kSpecialSlotScreen}) {
        if (auto* slots = dynamic_cast<TrainingSlotScreenBase*>(GetScreen(handles_[h]))) {
            slots->Refresh();
        }
    }
}

// A training counts as started when less than its full length remains. With a length of 8, a
// remaining value of 8 gives false and 7 gives true. Removing or replacing a started one asks for
// an extra confirmation.
bool MenuCtrl_Training::Started(bool special, const TrainingSlotCopy& c) const {
    if (!c.Holds()) {
        return false;
    }
    return special ? c.remaining < sim_special_training_master(c.kind)
                   : c.remaining < sim_training_duration(c.kind);
}

// Writes work_ to slot s. The old entry is cleared first in both flows, and a new one is assigned
// just when there is a member and a kind. A cleared work_ therefore removes the training, which is
// how the removal step uses it. The special flow has a single entry and ignores s.
void MenuCtrl_Training::WriteSlot(bool special, int32_t s) {
    const SquadRecord& squad = sim_state().own.squad;
    const bool member = work_.member >= 0 && work_.member < kSimSquadSlots;
    const int32_t player = member ? squad.members[work_.member].player_id : 0;
    if (special) {
        sim_special_training_clear(0);
        if (member && work_.kind != 0) {
            sim_special_training_assign(0, player, work_.kind);
        }
    } else {
        sim_training_clear(s);
        if (member && work_.kind != 0) {
            sim_training_assign(s, player, work_.kind);
        }
    }
}

// Sets the highlighted slot for the flow's own kind of mark and then puts the board in the flow's
// mode. A highlight of -1 stands for none; while a slot is edited its index is passed.
void MenuCtrl_Training::RemarkPitch(bool special, int32_t highlight) {
    if (TopWindowFormationScreen* p = Pitch()) {
        if (special) {
            p->SetMarkB(highlight);
        } else {
            p->SetMarkA(highlight);
        }
    }
    SetPitchMode(FlowOf(special).mode);
}

// The info follows the kind under the kind-list cursor while a slot is edited, else the slot
// under the slot-screen cursor; the help offers removal on a slot that holds a training.
void MenuCtrl_Training::RefreshInfo(bool special) {
    const Flow& f = FlowOf(special);
    auto* info = dynamic_cast<TrainingInfoScreen*>(GetScreen(handles_[kInfo]));
    const int32_t cursor = GetScreenCursor(handles_[f.slotScreen]);
    const TrainingSlotCopy* copies = Copies(special);
    const TrainingSlotCopy none;
    const TrainingSlotCopy& under = cursor >= 0 && cursor < f.slots ? copies[cursor] : none;
    int32_t kind = under.kind;
    int32_t remaining = under.Holds() ? under.remaining : -1;
    if (editing_ && kindCursor_ >= 0) {
        auto* list = dynamic_cast<TrainingKindListBase*>(GetScreen(handles_[f.kindList]));
        kind = list != nullptr ? list->KindAt(kindCursor_) : 0;
        // A kind taken from the list has not been started, so no remaining value applies; -1 says
        // so, as it does for an empty slot.
        remaining = -1;
    }
    if (info != nullptr) {
        if (special) {
            info->ShowSpecial(kind, remaining);
        } else {
            info->ShowIndividual(kind, remaining);
        }
    }
    if (!editing_ && kindCursor_ < 0 && under.Holds()) {
        SetHelp(-1, kHelpRemove);
    } else {
        SetHelp(-1, -1);
    }
    // PitchPick and the end of a flow hide the help window, so it is shown again here along with
    // the new hints.
    ClearScreenFlags(helpWindowHandle_, kHidden);
    OpenScreen(helpWindowHandle_);
}

void MenuCtrl_Training::ShowSlotMember(bool special, int32_t s) {
    const int32_t card = handles_[kStyleCard];
    const TrainingSlotCopy* copies = Copies(special);
    const SquadRecord& squad = sim_state().own.squad;
    // An empty slot or a member outside the squad hides the card, and the range test comes before
    // the index into members.
    if (s >= 0 && s < FlowOf(special).slots && copies[s].member >= 0 &&
        copies[s].member < kSimSquadSlots) {
        if (auto* c = dynamic_cast<PlayerCard*>(GetScreen(card))) {
            c->SetPlayer(squad.members[copies[s].member], squad.club_id);
        }
        ClearScreenFlags(card, kHidden);
    } else {
        SetScreenFlags(card, kHidden);
    }
}

// Can also be called while the prompt is already answered: the removal step uses it to replace the
// first question with the one about a running training, without closing the prompt in between.
void MenuCtrl_Training::OpenPrompt(int32_t text) {
    promptText_ = text;
    if (auto* prompt = dynamic_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]))) {
        prompt->SetMessageText(MessageTableGetTextOrBlank(messages_, text));
    }
    OpenHandle(handles_[kPrompt]);
}

// Starts a flow from the plan popup: shows slot screen, info and card, reloads the copies and
// clears the editing state left by an earlier run. The popup stays where it is and is reopened
// when the flow ends.
void MenuCtrl_Training::EnterFlow(bool special) {
    const Flow& f = FlowOf(special);
    ClearScreenFlags(handles_[f.slotScreen], kHiddenAndInputOff);
    OpenScreen(handles_[f.slotScreen]);
    OpenHandle(handles_[kInfo]);
    ClearScreenFlags(handles_[kStyleCard], kHidden | kNoDraw);
    SetScreenFlags(handles_[kStyleCard], kNoDraw);
    OpenHandle(handles_[kStyleCard]);
    LoadCopies();
    RemarkPitch(special, -1);
    slot_ = -1;
    // No real slot equals -1, so the first pass of the slot step sees a changed cursor and fills
    // in the info and card.
    slotScreenCursor_ = -1;
    kindCursor_ = -1;
    editing_ = false;
    work_.Clear();
    // changed_ records edits of the individual flow alone, and its leaving step reads it to decide
    // about the combination menu.
    if (!special) {
        changed_ = false;
    }
    state_ = f.base + kFSlots;
    RefreshInfo(special);
}

// Runs one step of a flow. Editing is done on work_, and the simulation is touched in two steps
// only: kFRemoveClosed and kFWrite. Both follow WriteSlot with LoadCopies, so copies and record
// agree again before the slot screen takes over.
void MenuCtrl_Training::UpdateFlow(bool special, int32_t step) {
    const Flow& f = FlowOf(special);
    const int32_t slotScreen = handles_[f.slotScreen];
    const int32_t kindList = handles_[f.kindList];
    const int32_t prompt = handles_[kPrompt];
    const int32_t info = handles_[kInfo];
    TrainingSlotCopy* copies = Copies(special);
    // Taken once at the start: the slot step changes slot_ itself, and the later steps see the new
    // value on their next call.
    const int32_t s = slot_;
    auto slotCopy = [&](int32_t i) -> const TrainingSlotCopy& {
        // Out-of-range indexes are clamped: with 3 slots, -1 reads slot 0 and 5 reads slot 2.
        return copies[i < 0 ? 0 : (i >= f.slots ? f.slots - 1 : i)];
    };
    auto reopenSlots = [&] {
        ClearScreenFlags(slotScreen, kHiddenAndInputOff);
        SetScreenCursor(slotScreen, s < 0 ? 0 : s);
        OpenScreen(slotScreen);
        OpenHandle(info);
    };
    switch (step) {
        case kFSlots: {
            const int32_t cursor = GetScreenCursor(slotScreen);
            if (!Decided(slotScreen)) {
                const int32_t help = GetScreenDecision(helpWindowHandle_);
                // Removal comes from the help window and needs a slot that holds a training. The
                // slot screen is muted but stays visible behind the prompt.
                if (help == kHelpRemove && cursor >= 0 && cursor < f.slots &&
                    slotCopy(cursor).Holds()) {
                    slot_ = cursor;
                    OpenPrompt(f.removeText);
                    SetScreenFlags(slotScreen, kInputOff);
                    state_ = f.base + kFRemovePrompt;
                    break;
                }
                if (help >= 0) {
                    OpenScreen(helpWindowHandle_);
                }
                // Info and card are rebuilt on a cursor change alone, because RefreshInfo also
                // reopens the help window and would do so on each pass.
                if (cursor != slotScreenCursor_) {
                    slotScreenCursor_ = cursor;
                    slot_ = cursor;
                    RefreshInfo(special);
                    ShowSlotMember(special, cursor);
                }
                break;
            }
            const int32_t d = GetScreenDecision(slotScreen);
            if (d >= 0 && d < f.slots) {
                slot_ = d;
                editing_ = true;
                // Editing starts from a copy of the slot, so backing out of the pick leaves the
                // stored training as it was.
                work_ = copies[d];
                SetScreenFlags(slotScreen, kHidden);
                SetScreenFlags(info, kHidden);
                PickSetUp(-1);
                RemarkPitch(special, d);
                const SquadRecord& squad = sim_state().own.squad;
                const int32_t m = work_.member;
                if (TopWindowFormationScreen* p = Pitch();
                    p != nullptr && m >= 0 && m < kSimSquadSlots) {
                    // Puts the board cursor on the member who holds the slot now, as a starter
                    // position or a bench entry. An empty slot, or a member in neither group,
                    // leaves the cursor where PickSetUp put it.
                    LineupReference r;
                    if (sim_is_starter_slot(squad, m)) {
                        r.starter = sim_starter_position_of_slot(squad, m);
                    } else {
                        r.bench = sim_bench_entry_of_slot(squad, m);
                    }
                    if (r.starter >= 0 || r.bench >= 0) {
                        p->cursor = r;
                    }
                }
                state_ = f.base + kFPick;
                break;
            }
            CloseScreen(slotScreen);
            CloseScreen(info);
            CloseScreen(handles_[kStyleCard]);
            SetScreenFlags(helpWindowHandle_, kHidden);
            state_ = f.base + kFLeaving;
            break;
        }
        case kFRemovePrompt:
            if (!Decided(prompt)) {
                break;
            }
            answer_ = GetScreenDecision(prompt);
            // Answer 0 confirms. A training that has already started needs a second question
            // before it is dropped, one that has not is removed after the first.
            if (answer_ == 0 && Started(special, slotCopy(s))) {
                OpenPrompt(f.runningText);
                state_ = f.base + kFRemoveAgain;
                break;
            }
            CloseScreen(prompt);
            state_ = f.base + kFRemoveClosed;
            break;
        case kFRemoveAgain:
            if (Decided(prompt)) {
                answer_ = GetScreenDecision(prompt);
                CloseScreen(prompt);
                state_ = f.base + kFRemoveClosed;
            }
            break;
        case kFRemoveClosed:
            if (!Closed(prompt)) {
                break;
            }
            Hide(prompt);
            ClearScreenFlags(slotScreen, kInputOff);
            OpenScreen(slotScreen);
            // The removal is carried out here, after the prompt has closed. A refused prompt takes
            // the same path without writing.
            if (answer_ == 0) {
                work_.Clear();
                WriteSlot(special, s);
                if (!special) {
                    changed_ = true;
                }
                LoadCopies();
                RemarkPitch(special, -1);
            }
            RefreshInfo(special);
            state_ = f.base + kFSlots;
            break;
        case kFLeaving:
            // Slot screen, info and card close independently, so the flow waits for the last of
            // them before hiding all three.
            if (!Closed(slotScreen) || !Closed(info) || !Closed(handles_[kStyleCard])) {
                break;
            }
            Hide(slotScreen);
            Hide(info);
            Hide(handles_[kStyleCard]);
            slot_ = -1;
            editing_ = false;
            kindCursor_ = -1;
            work_.Clear();
            SetHelp(-1, -1);
            RemarkPitch(special, -1);
            SetPitchMode(kBoardNormal);
            // The combination menu follows when the individual flow wrote something and the record
            // holds a combination; otherwise the plan popup comes back. The special flow takes the
            // second way because of the first condition.
            if (!special && changed_ && sim_state().own.training.combination_id != 0) {
                if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                    menu->OpenMenu(kComboMenu);
                }
                if (TaskMenuTactics* t = Tactics()) {
                    t->SetScreensLayer(0);
                }
                state_ = kSCombo;
                break;
            }
            OpenScreen(handles_[kPlanPopup]);
            state_ = kSPlan;
            break;
        case kFKinds: {
            if (!Decided(kindList)) {
                const int32_t c = GetScreenCursor(kindList);
                if (c >= 0 && c != kindCursor_) {
                    kindCursor_ = c;
                    RefreshInfo(special);
                }
                break;
            }
            const int32_t d = GetScreenDecision(kindList);
            // Cancelling the kind list goes back one step, to the member pick for the same slot,
            // and not out to the slots.
            if (d == kListCancel || d < 0) {
                CloseScreen(kindList);
                SetScreenFlags(info, kHidden);
                state_ = f.base + kFKindsLeft;
                break;
            }
            kindCursor_ = d;
            // Overwriting a training that has started is confirmed first; an empty or unstarted
            // slot goes straight to writing.
            if (Started(special, slotCopy(s))) {
                OpenPrompt(f.runningText);
                SetScreenFlags(kindList, kInputOff);
                state_ = f.base + kFReplacePrompt;
            } else {
                CloseScreen(kindList);
                state_ = f.base + kFWrite;
            }
            break;
        }
        case kFReplacePrompt:
            if (!Decided(prompt)) {
                break;
            }
            answer_ = GetScreenDecision(prompt);
            CloseScreen(prompt);
            // On a yes the list closes together with the prompt, and kFWrite waits for it. On a no
            // it stays open so that another kind can be chosen.
            if (answer_ == 0) {
                CloseScreen(kindList);
            }
            state_ = f.base + kFReplaceClosed;
            break;
        case kFReplaceClosed:
            if (!Closed(prompt)) {
                break;
            }
            Hide(prompt);
            if (answer_ != 0) {
                ClearScreenFlags(kindList, kInputOff);
                OpenScreen(kindList);
                state_ = f.base + kFKinds;
            } else {
                state_ = f.base + kFWrite;
            }
            break;
        case kFWrite: {
            if (!Closed(kindList)) {
                break;
            }
            auto* list = dynamic_cast<TrainingKindListBase*>(GetScreen(kindList));
            // The kind is read from the list through kindCursor_, so this must happen before the
            // cursor is reset below. work_ then holds both the picked member and the kind for
            // WriteSlot.
            work_.kind = list != nullptr ? list->KindAt(kindCursor_) : 0;
            WriteSlot(special, s);
            if (!special) {
                changed_ = true;
            }
            LoadCopies();
            Hide(kindList);
            reopenSlots();
            RearmPitch(kToControls, 0);
            editing_ = false;
            kindCursor_ = -1;
            work_.Clear();
            RemarkPitch(special, -1);
            // Makes the next slot step treat its cursor as new, which brings the member card up to
            // date with the slot just written.
            slotScreenCursor_ = -1;
            RefreshInfo(special);
            state_ = f.base + kFSlots;
            break;
        }
        case kFKindsLeft:
            if (!Closed(kindList)) {
                break;
            }
            Hide(kindList);
            PickSetUp(-1);
            // Slot s is still being edited, so its highlight is kept for the repeated pick.
            RemarkPitch(special, s);
            kindCursor_ = -1;
            state_ = f.base + kFPick;
            break;
        case kFPick: {
            TopWindowFormationScreen* p = Pitch();
            const int32_t d = PitchDecision();
            // Backing out of the pick discards work_ without writing and returns to the slot
            // screen with the cursor on the same slot.
            if (d == TopWindowFormationScreen::kBack) {
                RearmPitch(kInputOff | kToControls, 0);
                reopenSlots();
                SetHelp(-1, -1);
                editing_ = false;
                work_.Clear();
                RemarkPitch(special, -1);
                slotScreenCursor_ = -1;
                state_ = f.base + kFSlots;
                break;
            }
            if (d == TopWindowFormationScreen::kPicked && p != nullptr) {
                // The board stays deaf while the kind list runs; the pick is the list's member.
                work_.member = p->SlotAtCursor(p->pick);
                ClearScreenFlags(kindList, kHiddenAndInputOff);
                OpenScreen(kindList);
                OpenHandle(info);
                SetHelp(-1, -1);
                kindCursor_ = -1;
                RefreshInfo(special);
                state_ = f.base + kFKinds;
                break;
            }
            // Cursor moves, refusals and the detail card get the same handling as in the office's
            // other picks.
            PitchPick(d, &sim_state().own.squad);
            break;
        }
        default:
            break;
    }
}
