/*
 * Runs the club editor as a state machine: in its menu states Update calls one Step method a
 * frame, which polls a screen's answer, edits private copies of the names, town and candidate, and
 * moves on through SwitchTo or Return. A small stack of states gives the way back, and entered_
 * set in one frame becomes firstFrame_ in the next, when a step shows its screens. The constructor
 * loads the copies from the set-up record, Start prepares the screens once they are loaded, and
 * Commit writes the copies back after the confirm prompt. The text input, the designers and the
 * closing event are separate controllers pushed on the owning TaskMenu.
 */
#include "standard/menu/club/MenuCtrl_ClubEdit.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionNewGame.h"
#include "standard/app/NewGameSetup.h"
#include "standard/app/TaskClubView.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskPanel.h"
#include "standard/app/VolatileHeap.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/RandomStreams.h"
#include "standard/human3d/HumanParts.h"
#include "standard/menu/club/ClubEditBaseScreen.h"
#include "standard/menu/club/ClubEditLists.h"
#include "standard/menu/club/ClubNameEditScreen.h"
#include "standard/menu/club/EditorSteps.h"
#include "standard/menu/club/JapanMapScreen.h"
#include "standard/menu/club/KitEditRules.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_newgame.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TopBar.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// The answer that stands for cancel. It also passes tests such as d >= 0 and d > 4, so the steps
// must compare with it before they treat an answer as a row.
constexpr int32_t kCancel = 10000;
constexpr int32_t kRandomStream = 5;
constexpr int32_t kPanelRow = 13;
// The size of part1_ and part2_ in UTF-16 units; it has to change together with those arrays.
constexpr int32_t kNameUnits = 9;
constexpr int32_t kRecordUnits = 16;  // a name field of the set-up record
constexpr uint32_t kEmblemSlotSize = 4096u * 1024u;
constexpr uint32_t kEventSlotSize = 1024u * 1024u;
constexpr uint32_t kReplaceFlags = 5;
// DeriveKitColours reads the kit block as a head of 8 bytes followed by one record a side: home
// starts at byte 8, away at 8 + 156 = 164.
constexpr int32_t kKitBytes = 156;
constexpr int32_t kKitHead = 8;
// Each number is used twice in MakeRivals: as the club id and as the entry of the club's name in
// system message table 2.
constexpr int32_t kRivalClubs[2] = {228, 229};

// Update handles the first three states itself and returns before the first-frame bookkeeping;
// each of the others has a Step method. The values also sit on stack_, where SwitchTo compares
// them.
enum State : int32_t {
    kLoading = 0,
    kClosing = 2,
    kWaitClosed = 3,
    kBaseMenu = 5,
    kRegion = 6,
    kPrefecture = 7,
    kTown = 8,
    kNameMenuState = 9,
    kCandidates = 10,
    kWordList = 11,
    kTextInput = 12,
    kConfirm = 13,
};

// The cast gives null when the row is empty or holds a task of another type, so callers test the
// result.
TaskPanel* Panel() {
    return gTaskManager != nullptr ? dynamic_cast<TaskPanel*>(gTaskManager->GetTask(kPanelRow))
                                   : nullptr;
}

void PanelStep(int32_t n) {
    if (TaskPanel* panel = Panel()) {
        panel->SetStep(n);
    }
}

// Null unless the current mission is a new-game mission; callers then skip their work.
MissionNewGame* Mission() {
    return gMissionManager != nullptr ? dynamic_cast<MissionNewGame*>(gMissionManager->GetCurrent())
                                      : nullptr;
}

// The save state's manager name into the new-game mission's (cut to fit, terminated).
void CopyManagerName() {
    MissionNewGame* m = Mission();
    if (m == nullptr) {
        return;
    }
    const uint16_t* from = sim_state().own.placeholder_e_name;
    constexpr int32_t kFrom = sizeof sim_state().own.placeholder_e_name / sizeof(uint16_t);
    int32_t n = 0;
    // Stops at the terminator, at the end of the source field, or one unit before the end of the
    // target, whichever comes first. The second loop zeroes the rest, which ends the string and
    // wipes the tail of a longer earlier name.
    for (; n + 1 < MissionNewGame::kNameUnits && n < kFrom && from[n] != 0; ++n) {
        m->managerName[n] = static_cast<char16_t>(from[n]);
    }
    for (; n < MissionNewGame::kNameUnits; ++n) {
        m->managerName[n] = 0;
    }
}

int32_t Length(const char16_t* text) {
    return text != nullptr ? Utf16Length(text) : 0;
}

// Also handed to PickRivalEntries as a callback, so it has to stay a plain function of the town
// id. A town without a master record gives 0.
int32_t PrefectureOf(int32_t town) {
    const TownMaster* t = sim_town_master(town);
    return t != nullptr ? t->map_point_id : 0;
}

// The town guide: a club of the top divisions plays there (2550), else by the town's figure.
int32_t TownGuide(int32_t town) {
    // This test comes before the size figure, so a small town with one of clubs 1 to 36 still gets
    // 2550. Missing club records are skipped.
    for (int32_t club = 1; club <= 36; ++club) {
        const ClubRecord* r = sim_club_record(club);
        if (r != nullptr && r->town_id == town) {
            return 2550;
        }
    }
    const TownMaster* t = sim_town_master(town);
    const int32_t v = t != nullptr ? t->size_class : 0;
    // Each bound is exclusive: sizes 0 and 1 give 2500, 2 and 3 give 2501, 4 to 7 give 2502, 8 to
    // 14 give 2503, and 15 or more gives 2504. A town without a record counts as size 0.
    return v < 2 ? 2500 : v < 4 ? 2501 : v < 8 ? 2502 : v < 15 ? 2503 : 2504;
}

}  // namespace

MenuCtrl_ClubEdit::MenuCtrl_ClubEdit(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    // -1 marks a screen that has not been created, the same value Handle gives for a number out of
    // range.
    for (int32_t& h : handles_) {
        h = -1;
    }
    if (const NewGameSetup* s = gNewGameSetup) {
        StoreClubName(part1_, kNameUnits, s->textA);
        StoreClubName(part2_, kNameUnits, s->textB);
        StoreClubName(nickname_, 16, s->nickname);
        homeTown_ = s->homeTown;
        prefecture_ = s->prefecture;
        // A stored index outside the candidate list falls back to the first one, so later lookups
        // start in range.
        candidate_ = s->candidate >= 0 && s->candidate < kClubNameCandidates ? s->candidate : 0;
    }
    // A home town in the record means the editor was completed before, so Start may rebuild the
    // candidates from the stored nickname and show the chosen one.
    candidateChosen_ = homeTown_ > 0 ? 1 : 0;
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    if (TopBar* bar = hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr) {
        bar->SetFlags(MenuScreen::kFlagHidden);
    }
    if (TaskPanel* panel = Panel()) {
        panel->SetVisible(true);
    }
}

// The base constructor has already run with reEdit_ still 0, so nothing in it can depend on the
// mode. The flag has to be set before CreateScreens passes it to the base screen and before Start
// branches on it.
MenuCtrl_ClubReEdit::MenuCtrl_ClubReEdit(TaskBase* owner, CHeap* heap)
    : MenuCtrl_ClubEdit(owner, heap) {
    const MissionNewGame* m = Mission();
    if (gNewGameSetup != nullptr && m != nullptr) {
        gNewGameSetup->clubId = m->clubId;
    }
    reEdit_ = 1;
}

// Inside a destructor the virtual call resolves to this class's own ReleaseScreens, so an override
// in a derived class would not run here.
MenuCtrl_ClubEdit::~MenuCtrl_ClubEdit() {
    ReleaseScreens();
}

void MenuCtrl_ClubEdit::Setup(const void* /*block*/, uint32_t /*size*/) {
    CreateScreens();
}

// This and the three lookups below cast on each call instead of keeping pointers, so they follow
// handles_ when the screens are released and created again. Callers must expect null.
ClubEditBaseScreen* MenuCtrl_ClubEdit::Base() const {
    return dynamic_cast<ClubEditBaseScreen*>(GetScreen(handles_[kBase]));
}

ClubNameEditScreen* MenuCtrl_ClubEdit::NameEdit() const {
    return dynamic_cast<ClubNameEditScreen*>(GetScreen(handles_[kNameEdit]));
}

JapanMapScreen* MenuCtrl_ClubEdit::Map() const {
    return dynamic_cast<JapanMapScreen*>(GetScreen(handles_[kMap]));
}

ClubPlacePickList* MenuCtrl_ClubEdit::List(int32_t screen) const {
    return dynamic_cast<ClubPlacePickList*>(GetScreen(Handle(screen)));
}

void MenuCtrl_ClubEdit::CreateScreens() {
    AllocScreenHandles(20);
    if (TaskBase* task = Owner()) {
        // The nodes are added in the order of the Screen enum, which is also the index into
        // handles_. Without an owner task this whole block is skipped.
        handles_[kPrompt] = task->AddNode<YesNoPrompt>(Heap());
        handles_[kBase] = task->AddNode<ClubEditBaseScreen>(Heap());
        handles_[kNameEdit] = task->AddNode<ClubNameEditScreen>(Heap());
        handles_[kNameMenu] = task->AddNode<ClubNameMenuList>(Heap());
        handles_[kMap] = task->AddNode<JapanMapScreen>(Heap());
        handles_[kRegions] = task->AddNode<ClubPlacePickList>(Heap(), ClubPlacePickList::kRegion);
        handles_[kPrefectures] =
            task->AddNode<ClubPlacePickList>(Heap(), ClubPlacePickList::kPrefecture);
        handles_[kTowns] = task->AddNode<ClubPlacePickList>(Heap(), ClubPlacePickList::kTown);
        for (int32_t h : handles_) {
            AddScreenHandle(h);
        }
        texts_ = ScreenAcquireFile(task, kTextFile, Heap());
        if (texts_ != nullptr) {
            // Makes the text file part of what AreResourcesLoaded waits for; Start unpacks the
            // message table from it and so must not run earlier.
            AddResourceWait(texts_);
        }
    }
    CreateMessageWindow(Heap());
    state_ = kLoading;
    // The edit preview beside the base menu, until a designer opens or the screens go.
    if (gTaskManager != nullptr && gTaskManager->GetTask(kEditPreviewRow) == nullptr) {
        // Created only when the row is empty, so a preview that is already there is kept and not
        // doubled.
        gTaskManager->CreateTask(kEditPreviewRow, 0, nullptr);
    }
    if (ClubEditBaseScreen* base = Base()) {
        base->SetMode(reEdit_);
    }
}

void MenuCtrl_ClubEdit::DeleteEditPreview() {
    if (gTaskManager != nullptr) {
        gTaskManager->DeleteTask(kEditPreviewRow, 0);
    }
}

// Stacks the screens in three levels: for layer 10 the map gets 10, the menus and lists 11, the
// prompt and the message window 12. The layer is remembered because Start applies it again.
void MenuCtrl_ClubEdit::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreenLayer(handles_[kPrompt], layer + 2);
    for (int32_t s : {kBase, kNameEdit, kNameMenu, kRegions, kPrefectures, kTowns}) {
        SetScreenLayer(handles_[s], layer + 1);
    }
    SetScreenLayer(handles_[kMap], layer);
    SetScreenLayer(messageWindowHandle_, layer + 2);
}

void MenuCtrl_ClubEdit::ReleaseScreens() {
    DeleteEditPreview();
    EditorReleaseFile(*this, texts_);
    // The table was unpacked from the file released just above, so it is emptied along with it.
    table_ = MessageTable();
    EditorReleaseScreens(*this, handles_, kScreens);
}

// Runs after Update has returned 1 from kLoading, as it needs the loaded text file. It also
// restores what a designer interrupted, namely the base menu row.
void MenuCtrl_ClubEdit::Start() {
    table_ = PackMessageTable(texts_, kMessageEntry);
    StartScreens();
    SetLayer(layer_);
    state_ = kBaseMenu;
    // Set by hand as SwitchTo would do it: the first Update passes it on, and StepBase opens its
    // screen in the second.
    entered_ = 1;
    firstFrame_ = 0;
    for (int32_t s = 0; s < kScreens; ++s) {
        // The map takes no pad input of its own; StepRegion and StepPrefecture move it to follow
        // the cursor of their lists.
        if (s != kMap) {
            SetScreenInput(handles_[s], GetPadState());
        }
        if (s != kBase) {
            SetScreenFlags(handles_[s], MenuScreen::kFlagHidden);
        }
    }
    // Under the edit preview, which scene slot 1 draws.
    SetScreenDrawLayer(handles_[kMap], 0);
    SetScreenDrawLayer(handles_[kBase], 0);
    OpenMessageWindow(0);
    ClubEditBaseScreen* base = Base();
    ClubNameEditScreen* names = NameEdit();
    if (base != nullptr) {
        base->SetNamePart1(part1_);
        base->SetNamePart2(part2_);
    }
    if (names != nullptr) {
        names->candidateCursor = candidate_;
    }
    const int32_t club = gNewGameSetup != nullptr ? gNewGameSetup->clubId : kSimOwnClubAlias;
    // A club taken over shows its town and name from the simulation's records, and no candidates
    // are built for it. A new club shows what the constructor read from the set-up record.
    if (reEdit_ != 0) {
        const ClubRecord* record = sim_club_record(club);
        homeTown_ = record != nullptr ? record->town_id : 0;
        StoreClubName(nickname_, 16, ClubNameTable2(club));
        if (base != nullptr) {
            base->SetCombinedName(nickname_);
            base->SetTownName(homeTown_);
        }
        // The nickname enters the texts as it stands.
        MessageArgC(nickname_, 0);
    } else if (homeTown_ > 0) {
        if (candidateChosen_ != 0 && names != nullptr) {
            names->BuildCandidates(nickname_, homeTown_, prefecture_, false);
            ShowCandidate();
        }
        if (base != nullptr) {
            base->SetTownName(homeTown_);
        }
    }
    if (base != nullptr) {
        const ClubRecord* own = sim_club_record(kSimOwnClubAlias);
        base->SetColour(own != nullptr ? own->kit1_colours[0] : 0);
    }
    if (names != nullptr) {
        names->ShowWordList();
    }
    // Set when StepBase left for a designer. The row moves into baseCursor_ because the base menu
    // is not shown until its first-frame pass, and the mark is cleared so that it counts once.
    if (subEditorRow_ == ClubEditBaseScreen::kEmblem || subEditorRow_ == ClubEditBaseScreen::kKit) {
        // Put on the base menu's row once it opens.
        baseCursor_ = subEditorRow_;
        subEditorRow_ = -1;
    }
    guide_.Forget();
}

// Going to the state on top of the stack counts as going back and pops it; any other target stacks
// the current state. From kNameMenuState with kBaseMenu on top, SwitchTo(kBaseMenu) empties the
// stack instead of growing it. With 10 entries stacked the current state is not recorded, so a
// later Return leads to the one below.
void MenuCtrl_ClubEdit::SwitchTo(int32_t state) {
    if (depth_ > 0 && stack_[depth_ - 1] == state) {
        state_ = stack_[--depth_];
    } else {
        if (depth_ < 10) {
            stack_[depth_++] = state_;
        }
        state_ = state;
    }
    entered_ = 1;
}

// Leaves entered_ at 2 where SwitchTo leaves 1. Steps test firstFrame_ for non-zero to show their
// screens again, and for exactly 1 to reset a cursor, so a list returned to keeps its row. On an
// empty stack the current state is simply entered again.
void MenuCtrl_ClubEdit::Return() {
    if (depth_ > 0) {
        state_ = stack_[--depth_];
    }
    entered_ = 2;
}

int32_t MenuCtrl_ClubEdit::Answer(int32_t screen) const {
    return EditorAnswer(*this, handles_[screen]);
}

void MenuCtrl_ClubEdit::Show(int32_t screen) {
    EditorShow(*this, handles_[screen]);
}

void MenuCtrl_ClubEdit::Guide(int32_t n) {
    guide_.Show(*this, &table_, n);
}

void MenuCtrl_ClubEdit::Notice(int32_t n) {
    notice_ = n;
    // The message is passed by address and points at table_, so it is kept in a member that
    // outlives this call.
    noticeMessage_ = {&table_, n};
    ShowTimedMessage(&noticeMessage_, 1, 0);
}

// The chosen candidate as the name edit's footer and the base's combined name.
void MenuCtrl_ClubEdit::ShowCandidate() {
    ClubNameEditScreen* names = NameEdit();
    // An index out of range leaves both texts as they are.
    if (names == nullptr || candidate_ < 0 || candidate_ >= kClubNameCandidates) {
        return;
    }
    names->SetFooterText(names->Candidate(candidate_));
    if (ClubEditBaseScreen* base = Base()) {
        base->SetCombinedName(names->Candidate(candidate_));
    }
}

// Returns 0 while loading and 1 once everything is ready, then 2 for each running frame. It
// returns 3 when the screens have closed, or for the one frame in which control passes to the text
// input.
int32_t MenuCtrl_ClubEdit::Update() {
    EnableInput();
    switch (state_) {
        case kLoading:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case kClosing:
            // The prompt must have finished closing before the message window is hidden and the
            // other screens are closed; after that kWaitClosed waits for all of them.
            if (IsScreenStatus(handles_[kPrompt], 6)) {
                SetScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
                CloseScreens();
                state_ = kWaitClosed;
            }
            return 2;
        case kWaitClosed:
            return AreScreensStatus(6) ? 3 : 2;
        case kBaseMenu:
            StepBase();
            break;
        case kRegion:
            StepRegion();
            break;
        case kPrefecture:
            StepPrefecture();
            break;
        case kTown:
            StepTown();
            break;
        case kNameMenuState:
            StepNameMenu();
            break;
        case kCandidates:
            StepCandidates();
            break;
        case kWordList:
            StepWordList();
            break;
        case kTextInput:
            StepTextInput();
            break;
        case kConfirm:
            StepConfirm();
            break;
        default:
            break;
    }
    // A request made by a step in this frame is seen in the next: after SwitchTo(kRegion) in frame
    // 10, StepRegion has firstFrame_ 1 in frame 11 and 0 in frame 12.
    firstFrame_ = entered_;
    entered_ = 0;
    for (int32_t s = 0; s < kScreens; ++s) {
        if (IsScreenStatus(handles_[s], 6)) {
            SetScreenFlags(handles_[s], MenuScreen::kFlagHidden);
        }
    }
    // Set by StepTextInput. The state stays kTextInput, so the next Update of this controller
    // continues there and looks for the result.
    if (handOver_ != 0) {
        handOver_ = 0;
        return 3;
    }
    return 2;
}

void MenuCtrl_ClubEdit::StepBase() {
    if (firstFrame_ != 0) {
        PanelStep(-1);
        // The base menu is the root, so whatever is still stacked is dropped. StepTown relies on
        // this: it arrives with region, prefecture and town stacked above the base menu.
        depth_ = 0;
        Show(kBase);
        if (baseCursor_ >= 0) {
            SetScreenCursor(handles_[kBase], baseCursor_);
            baseCursor_ = -1;
        }
        // Entering from the base menu starts the name menu on its first row, while coming back
        // from the candidates or the word list keeps the row.
        SetScreenCursor(handles_[kNameMenu], 0);
    }
    const int32_t d = Answer(kBase);
    // In a re-edit the rows from kHomeTown on are refused with a notice. The base menu is shown
    // again at once and the state does not change.
    const bool locked = reEdit_ != 0 && d >= ClubEditBaseScreen::kHomeTown;
    if (locked) {
        Show(kBase);
        Notice(2209);
    } else if (d == ClubEditBaseScreen::kNamePart1) {
        textMode_ = kPart1;
        SwitchTo(kTextInput);
        PanelStep(0);
    } else if (d == ClubEditBaseScreen::kNamePart2) {
        // Whether the second part may be typed depends on the length of the first. Zero means no
        // objection; any other value is the number of the notice to show.
        if (const int32_t n = ClubNamePart2Notice(Length(part1_)); n != 0) {
            Notice(n);
            // Staying in the state still needs a new first-frame pass, which shows the base menu
            // again after its answer.
            ReEnter();
        } else {
            textMode_ = kPart2;
            SwitchTo(kTextInput);
            PanelStep(0);
        }
    } else if (d == ClubEditBaseScreen::kDecide) {
        const int32_t n = ClubEditDecideNotice(Length(part1_), homeTown_, Length(nickname_));
        if (n != 0) {
            Notice(n);
            ReEnter();
        } else {
            SwitchTo(kConfirm);
        }
    } else if (d == ClubEditBaseScreen::kHomeTown) {
        PanelStep(1);
        SwitchTo(kRegion);
        CloseScreen(handles_[kBase]);
    } else if (d == ClubEditBaseScreen::kCombinedName) {
        SwitchTo(kNameMenuState);
        PanelStep(2);
        CloseScreen(handles_[kBase]);
    } else if (d == ClubEditBaseScreen::kEmblem) {
        // Noted before the designer opens so that Start can find the row afterwards; a failed open
        // clears it again.
        subEditorRow_ = d;
        PanelStep(3);
        DeleteEditPreview();
        if (OpenEmblemEditor()) {
            SwitchTo(kClosing);
        } else {
            subEditorRow_ = -1;
            ReEnter();
        }
    } else if (d == ClubEditBaseScreen::kKit) {
        subEditorRow_ = d;
        PanelStep(4);
        DeleteEditPreview();
        if (OpenKitEditor()) {
            SwitchTo(kClosing);
        } else {
            subEditorRow_ = -1;
            ReEnter();
        }
    }
    static constexpr int32_t kGuides[7] = {2250, 2250, 2255, 2251, 2252, 2253, 2254};
    const int32_t cursor = GetScreenCursor(handles_[kBase]);
    // A cursor outside the seven rows falls back to the first guide, so the table is never read
    // out of range.
    Guide(kGuides[cursor >= 0 && cursor < 7 ? cursor : 0]);
}

void MenuCtrl_ClubEdit::StepRegion() {
    if (firstFrame_ != 0) {
        Show(kMap);
        Show(kRegions);
        SetScreenFlags(handles_[kMap], MenuScreen::kFlagCursorInactive);
        // Coming back from the prefectures gives 2 and keeps the region that was chosen.
        if (firstFrame_ == 1) {
            SetScreenCursor(handles_[kRegions], 0);
        }
    }
    const int32_t d = Answer(kRegions);
    if (d == kCancel) {
        CloseScreen(handles_[kRegions]);
        CloseScreen(handles_[kMap]);
        Return();
    } else if (d >= 0 && d < JapanMapScreen::kRegions) {
        if (ClubPlacePickList* list = List(kPrefectures)) {
            // List rows count from 0 and region ids from 1, so row 2 fills the prefectures of
            // region 3.
            list->FillPrefectures(d + 1);
        }
        CloseScreen(handles_[kRegions]);
        SwitchTo(kPrefecture);
    }
    if (JapanMapScreen* map = Map()) {
        const int32_t r = GetScreenCursor(handles_[kRegions]);
        // Runs each frame, so the map's area follows the list cursor before anything is decided.
        map->SetArea(r >= 0 ? r : 0);
    }
    Guide(2258);
}

void MenuCtrl_ClubEdit::StepPrefecture() {
    ClubPlacePickList* list = List(kPrefectures);
    if (firstFrame_ != 0) {
        Show(kPrefectures);
        ClearScreenFlags(handles_[kMap], MenuScreen::kFlagCursorInactive);
        if (firstFrame_ == 1) {
            SetScreenCursor(handles_[kPrefectures], 0);
        }
    }
    const int32_t d = Answer(kPrefectures);
    if (d == kCancel) {
        CloseScreen(handles_[kPrefectures]);
        Return();
    } else if (d >= 0 && list != nullptr && list->IdAt(d) > 0) {
        // Held apart from prefecture_ until a town is taken as well. Cancelling in the town list
        // therefore leaves the earlier town and prefecture as a matching pair.
        chosenPrefecture_ = list->IdAt(d);
        if (ClubPlacePickList* towns = List(kTowns)) {
            towns->FillTowns(chosenPrefecture_);
        }
        CloseScreen(handles_[kPrefectures]);
        SwitchTo(kTown);
    }
    const int32_t p = list != nullptr ? list->IdAt(GetScreenCursor(handles_[kPrefectures])) : -1;
    if (p > 0) {
        // Prefecture ids count from 1 and the map's cursor from 0, so id 13 puts the cursor on 12.
        // An empty row gives no id above 0 and leaves the cursor alone.
        SetScreenCursor(handles_[kMap], p - 1);
    }
    Guide(2259);
}

void MenuCtrl_ClubEdit::StepTown() {
    ClubPlacePickList* list = List(kTowns);
    if (firstFrame_ != 0) {
        // No town has id 0 here, since the test below wants one above 0, so the first town under
        // the cursor gets its guide.
        describedTown_ = 0;
        Show(kTowns);
        SetScreenCursor(handles_[kTowns], 0);
    }
    const int32_t d = Answer(kTowns);
    if (d == kCancel) {
        CloseScreen(handles_[kTowns]);
        Return();
        return;
    }
    if (d >= 0 && list != nullptr && list->IdAt(d) > 0) {
        prefecture_ = chosenPrefecture_;
        homeTown_ = list->IdAt(d);
        if (ClubEditBaseScreen* base = Base()) {
            base->SetTownName(homeTown_);
        }
        CloseScreen(handles_[kTowns]);
        CloseScreen(handles_[kMap]);
        // The top of the stack is kPrefecture here, not kBaseMenu, so this stacks one more state
        // instead of popping; StepBase clears the stack on entry.
        SwitchTo(kBaseMenu);
        ClubNameEditScreen* names = NameEdit();
        // The candidates depend on the town, so with a nickname present they are rebuilt and the
        // shown one is replaced.
        if (nickname_[0] != 0 && names != nullptr) {
            names->BuildCandidates(nickname_, homeTown_, prefecture_, false);
            ShowCandidate();
        }
        return;
    }
    const int32_t town = list != nullptr ? list->IdAt(GetScreenCursor(handles_[kTowns])) : -1;
    // TownGuide goes through 36 club records, so it is asked only when the cursor has moved to
    // another town.
    if (town > 0 && town != describedTown_) {
        Guide(TownGuide(town));
        describedTown_ = town;
    }
}

void MenuCtrl_ClubEdit::StepNameMenu() {
    ClubNameEditScreen* names = NameEdit();
    if (firstFrame_ != 0) {
        // The copy that StepCandidates puts back on cancel. It is renewed at each entry, so a
        // candidate accepted earlier becomes the new fallback.
        StoreClubName(savedNickname_, 16, nickname_);
        Show(kNameMenu);
        Show(kNameEdit);
        SetScreenFlags(handles_[kNameEdit],
                       MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
    }
    const int32_t d = Answer(kNameMenu);
    if (d == 0) {
        nicknameSet_ = 0;
        textMode_ = kNickname;
        // Two switches on purpose: kCandidates is stacked under the text input, so closing the
        // keyboard leads there. With the stack at 5 it becomes 5, 9, 10 while state 12 runs. If no
        // text was entered, nicknameSet_ is still 0 and StepCandidates returns straight to 9.
        SwitchTo(kCandidates);
        SwitchTo(kTextInput);
    } else if (d == 1) {
        SwitchTo(kWordList);
    } else if (d == 2) {
        ReEnter();
        if (names != nullptr) {
            StoreClubName(nickname_, 16, names->PickRandomWord());
            names->BuildCandidates(nickname_, homeTown_, prefecture_, false);
            // The screen's cursor and candidate_ must agree, because Commit reads the cursor while
            // ShowCandidate reads candidate_.
            names->candidateCursor = names->PickRandomCandidate();
            candidate_ = names->candidateCursor;
            names->ShowCandidates();
            ShowCandidate();
            SetScreenFlags(handles_[kNameEdit],
                           MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
            SetScreenCursor(handles_[kNameEdit], -1);
        }
        candidateChosen_ = 1;
    } else if (d == 3) {
        if (nickname_[0] == 0) {
            Notice(2208);
            ReEnter();
        } else {
            // The existing nickname is used again, so StepCandidates must not take this for a
            // keyboard closed without text.
            nicknameSet_ = 1;
            SwitchTo(kCandidates);
        }
    } else if (d == kCancel) {
        CloseScreen(handles_[kNameMenu]);
        CloseScreen(handles_[kNameEdit]);
        // Cancel is tested above the next branch, which would otherwise catch it through d > 4.
        Return();
    } else if (d == 4 || d > 4 || d < -1) {
        CloseScreen(handles_[kNameMenu]);
        CloseScreen(handles_[kNameEdit]);
        if (names != nullptr) {
            names->ShowWordList();
        }
        SwitchTo(kBaseMenu);
    }
    const int32_t cursor = GetScreenCursor(handles_[kNameMenu]);
    Guide(2300 + (cursor > 0 ? cursor : 0));
}

void MenuCtrl_ClubEdit::StepCandidates() {
    ClubNameEditScreen* names = NameEdit();
    if (firstFrame_ != 0) {
        // Reached from the text input with no word entered; nothing has been shown yet, so the
        // step can leave at once.
        if (nicknameSet_ == 0) {
            Return();
            return;
        }
        Show(kNameMenu);
        Show(kNameEdit);
        if (names != nullptr) {
            names->BuildCandidates(nickname_, homeTown_, prefecture_, false);
            names->ShowCandidates();
        }
        SetScreenFlags(handles_[kNameMenu], MenuScreen::kFlagInputOff);
    }
    const int32_t d = Answer(kNameEdit);
    if (d == kCancel) {
        // The keyboard and the word list write straight into nickname_, so cancelling has to
        // restore the saved text and build its candidates again.
        StoreClubName(nickname_, 16, savedNickname_);
        if (names != nullptr) {
            names->BuildCandidates(nickname_, homeTown_, prefecture_, true);
        }
        Return();
    } else if (d >= 0 && names != nullptr) {
        candidateChosen_ = 1;
        candidate_ = names->candidateCursor;
        ShowCandidate();
        // Back to the combined-name menu, past the states stacked above it.
        while (depth_ > 0 && stack_[depth_ - 1] != kNameMenuState) {
            --depth_;
        }
        if (depth_ > 0) {
            --depth_;
        }
        state_ = kNameMenuState;
        entered_ = 2;
    }
    Guide(2263);
}

void MenuCtrl_ClubEdit::StepWordList() {
    ClubNameEditScreen* names = NameEdit();
    if (firstFrame_ != 0) {
        if (names != nullptr) {
            names->ShowWordList();
        }
        Show(kNameEdit);
    }
    const int32_t d = Answer(kNameEdit);
    if (d == kCancel) {
        Return();
    } else if (d >= 0 && names != nullptr) {
        StoreClubName(nickname_, 16, names->GetWordAtCursor());
        // Return first drops the word list from the path, then SwitchTo stacks the name menu: from
        // 5, 9 to 5 and back to 5, 9. Cancelling the candidates thus leads to the name menu, not
        // to the word list.
        Return();
        SwitchTo(kCandidates);
        nicknameSet_ = 1;
    }
    Guide(2262);
}

bool MenuCtrl_ClubEdit::OpenTextInput() {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    char16_t* target = textMode_ == kPart1 ? part1_ : textMode_ == kPart2 ? part2_ : nickname_;
    // The limit depends on the field and on the length of both name parts. The buffer is announced
    // as one unit more for the terminator, so the limit must stay below the array's size: at most
    // 8 for a part and 15 for the nickname.
    maxLength_ = ClubNameMaxLength(textMode_, Length(part1_), Length(part2_));
    textResult_ = 0;
    // The text input's block: result, buffer, its units, the keyboard's limit, kind, initial text.
    uint32_t block[10] = {};
    // The block carries addresses of this object's own members, so the controller must stay alive
    // while the text input can still write to them.
    block[1] = guest::toGuest(&textResult_);
    block[2] = guest::toGuest(target);
    block[3] = static_cast<uint32_t>(maxLength_ + 1);
    block[4] = static_cast<uint32_t>(maxLength_);
    block[5] = textMode_ == kNickname ? 1u : 0u;
    block[8] = target[0] != 0 ? guest::toGuest(target) : 0u;
    MenuCtrl* input = menu != nullptr
                          ? CreateMenuCtrl("MenuCtrl_TextInput", menu, block, sizeof block, Heap())
                          : nullptr;
    if (input == nullptr || !menu->PushScreenBgMode(input, 3, 0, -1)) {
        if (input != nullptr) {
            HeapScope scope(Heap());
            MenuCtrl::Destroy(input);
        }
        std::fprintf(stderr, "CLUB_EDIT: the text input could not be opened\n");
        return false;
    }
    // Switched off only after the push has succeeded, so a failed open leaves the preview as it
    // was.
    if (auto* preview = dynamic_cast<TaskEditTop3D*>(
            gTaskManager != nullptr ? gTaskManager->GetTask(kEditPreviewRow) : nullptr)) {
        preview->enabled = 0;
    }
    return true;
}

void MenuCtrl_ClubEdit::StepTextInput() {
    if (firstFrame_ != 0) {
        // All screens are hidden while the keyboard is up. If it does not open, the message window
        // is uncovered here, and the state returned to shows its own screens.
        SetScreensFlags(MenuScreen::kFlagHidden);
        if (OpenTextInput()) {
            handOver_ = 1;
        } else {
            ClearScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
            Return();
        }
        return;
    }
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    // The input is over once this controller is the menu's current one again. A missing menu or
    // entry also counts as back, so the state cannot wait forever.
    const bool back =
        menu == nullptr || menu->Current() == nullptr || menu->Current()->controller == this;
    if (!back || GetVolatileHeap().IsReleasedForDialog()) {
        return;
    }
    // The keyboard's decisions: 5 a text entered, 3 the text emptied; 2 and 4 change nothing.
    if (textResult_ == 3 || textResult_ == 5) {
        ClubEditBaseScreen* base = Base();
        ClubNameEditScreen* names = NameEdit();
        if (textMode_ == kPart1 || textMode_ == kPart2) {
            char16_t* part = textMode_ == kPart1 ? part1_ : part2_;
            if (textResult_ == 3) {
                part[0] = 0;
            }
            if (Length(part) > maxLength_) {
                // Cuts an overlong text at the limit: with a maximum of 5 and 6 units entered,
                // unit 5 becomes the terminator and 5 remain.
                part[maxLength_ > 0 ? maxLength_ : 0] = 0;
            }
            if (base != nullptr) {
                textMode_ == kPart1 ? base->SetNamePart1(part) : base->SetNamePart2(part);
            }
        } else if (textResult_ == 5) {
            // Lets StepCandidates, next on the stack, go on to the choice; an emptied nickname
            // leaves it 0 and that step turns back.
            nicknameSet_ = 1;
            if (names != nullptr) {
                names->ShowCustomWordNote();
            }
        } else {
            nickname_[0] = 0;
            if (base != nullptr) {
                base->SetCombinedName(u"");
            }
            if (names != nullptr) {
                names->SetFooterText(u"");
            }
        }
    }
    Return();
    ClearScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
    OpenMessageWindow(0);
    guide_.Forget();
}

void MenuCtrl_ClubEdit::StepConfirm() {
    if (firstFrame_ != 0) {
        if (auto* p = dynamic_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]))) {
            p->SetMessageText(MessageTableGetTextOrBlank(table_, kConfirmMessage));
        }
        SetScreenCursor(handles_[kPrompt], 0);
        Show(kPrompt);
    }
    const int32_t d = Answer(kPrompt);
    if (d == 0) {
        CloseScreen(handles_[kPrompt]);
        // The event is opened before Commit, so if it cannot be opened the set-up record keeps its
        // contents and the player returns to the base menu. The manager's name is copied to the
        // mission in either case.
        if (OpenClubEvent(*this, true)) {
            Commit();
            state_ = kClosing;
        } else {
            Return();
        }
    } else if (d > 0) {
        CloseScreen(handles_[kPrompt]);
        Return();
    }
}

// A designer or event in a menu slot of its own, made through the factory and pushed with
// background mode 1 (or the background of the entry below); nothing is left open when it
// cannot be made or pushed.
namespace {

constexpr int32_t kKeepBackground = 39;

// Opens the slot first, because the controller is created on the slot's heap. On success the slot
// stays open for the pushed controller.
bool PushInSlot(MenuCtrl& from, const char* screenId, uint32_t size, const char* className,
                uint32_t flags, bool backgroundMode1) {
    auto* menu = dynamic_cast<TaskMenu*>(from.Owner());
    if (menu == nullptr) {
        return false;
    }
    const int32_t slot = menu->OpenMenuSlot(screenId, size, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    if (s == nullptr) {
        std::fprintf(stderr, "%s: no menu slot of %u bytes\n", screenId, size);
        return false;
    }
    MenuCtrl* ctrl = CreateMenuCtrl(className, menu, nullptr, 0, &s->heap);
    const bool pushed =
        ctrl != nullptr && (backgroundMode1 ? menu->PushScreenBgMode(ctrl, 1, flags, slot)
                                            : menu->PushScreen(ctrl, kKeepBackground, flags, slot));
    if (!pushed) {
        if (ctrl != nullptr) {
            // The controller lives on the slot's heap, so it is destroyed before the slot is
            // closed.
            MenuCtrl::Destroy(ctrl);
        }
        menu->CloseMenuSlot(slot);
        std::fprintf(stderr, "%s: %s could not be opened\n", screenId, className);
    }
    return pushed;
}

}  // namespace

bool MenuCtrl_ClubEdit::OpenEmblemEditor() {
    return PushInSlot(*this, "EMBLEM_EDIT", kEmblemSlotSize, "MenuCtrl_EmblemEdit", 1, true);
}

// The kit designer lives on this controller's heap, in no slot of its own.
bool MenuCtrl_ClubEdit::OpenKitEditor() {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    if (menu == nullptr) {
        return false;
    }
    // Created on this controller's heap and pushed with slot -1, so that heap has to outlast the
    // designer.
    MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_ClubEditSub", menu, nullptr, 0, Heap());
    if (ctrl != nullptr && menu->PushScreenBgMode(ctrl, 1, 1, -1)) {
        return true;
    }
    if (ctrl != nullptr) {
        MenuCtrl::Destroy(ctrl);
    }
    std::fprintf(stderr, "CLUB_EDIT: MenuCtrl_ClubEditSub could not be opened\n");
    return false;
}

bool MenuCtrl_ClubEdit::OpenClubEvent(MenuCtrl& from, bool backgroundMode1) {
    // Done before the push, and Commit repeats it with the same source, so the mission has the
    // name by the time the event runs.
    CopyManagerName();
    const bool seen = gNewGameSetup != nullptr && gNewGameSetup->SetupMenuSeen();
    return PushInSlot(
        from, "EVENT_CLIB_EDIT_END", kEventSlotSize,
        seen ? "MenuCtrl_EventClibEditEndToRequest8" : "MenuCtrl_EventClibEditEndToRequest5",
        kReplaceFlags, backgroundMode1);
}

// Fills out as home first, away first, home second, away second, so a side's pair is out[side] and
// out[2 + side].
void MenuCtrl_ClubEdit::DeriveKitColours(const uint8_t* kitBlock, int32_t out[4]) {
    for (int32_t side = 0; side < 2; ++side) {
        KitRecord kit{};
        std::memcpy(&kit, kitBlock + kKitHead + kKitBytes * side, sizeof kit);
        const int32_t first = KitColourValue(kit, 0);
        int32_t second = KitColourValue(kit, 3);
        // Slot 3 is preferred for the second colour, then slots 1 and 2. With slot 0 = 4, slot 3 =
        // 4, slot 1 = 4 and slot 2 = 9 the result is 4 and 9; if all four are equal, both colours
        // stay the same.
        if (second == first) {
            second = KitColourValue(kit, 1);
        }
        if (second == first) {
            second = KitColourValue(kit, 2);
        }
        out[side] = first;
        out[2 + side] = second;
    }
}

void MenuCtrl_ClubEdit::Commit() {
    NewGameSetup* s = gNewGameSetup;
    ClubNameEditScreen* names = NameEdit();
    // Comes before the null test, so the mission gets the name even when there is no set-up
    // record.
    CopyManagerName();
    if (s == nullptr) {
        return;
    }
    char16_t full[kClubNameTextUnits] = {};
    StoreClubName(full, kClubNameTextUnits, part1_);
    // Appends at the current end with the room that is left: after a first part of 4 units the
    // second starts at index 4 and has kClubNameTextUnits - 4 units.
    StoreClubName(full + Length(full), kClubNameTextUnits - Length(full), part2_);
    StoreClubName(s->textA, kRecordUnits, part1_);
    StoreClubName(s->textB, kRecordUnits, part2_);
    StoreClubName(s->clubName, kRecordUnits, full);
    s->candidate = names != nullptr ? names->candidateCursor : candidate_;
    // A club taken over stores its name parts, full name and candidate index only. Its colours,
    // nickname, town and rivals are left untouched.
    if (reEdit_ != 0) {
        return;
    }
    DeriveKitColours(s->block, s->words600);
    StoreClubName(s->nickname, kRecordUnits, nickname_);
    if (names != nullptr) {
        // Candidates run to 31 units: the record keeps 15 and the terminator.
        StoreClubName(s->combinedName, kRecordUnits, names->Candidate(s->candidate));
        StoreClubName(s->placeWord, kRecordUnits, names->PlaceWord(s->candidate));
    }
    s->homeTown = homeTown_;
    s->prefecture = prefecture_;
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    if (TopBar* bar = hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr) {
        // Elements 0 and 2 are the first and second home colours in the order DeriveKitColours
        // writes them.
        bar->SetColours(s->words600[0], s->words600[2]);
    }
    if (TaskPanel* panel = Panel()) {
        panel->SetColors(s->words600[0], s->words600[2]);
    }
    // Last, after the club's own data is stored; it uses prefecture_ to pick the rivals' towns.
    MakeRivals();
}

void MenuCtrl_ClubEdit::MakeRivals() {
    int32_t towns[kRivalTowns] = {};
    MissionNewGame::ReadRivalTowns(towns);
    // Two draws from the same stream give start entries from 0 to kRivalTowns - 1. The number and
    // order of draws affect what later users of the stream get.
    const int32_t start1 = static_cast<int32_t>(RandomStreams::Next(kRandomStream) % kRivalTowns);
    const int32_t start2 = static_cast<int32_t>(RandomStreams::Next(kRandomStream) % kRivalTowns);
    const RivalEntries picked = PickRivalEntries(towns, start1, start2, prefecture_, &PrefectureOf);
    const MessageTable names = SysMsgTable(2);
    const int32_t entries[2] = {picked.rival1, picked.rival2};
    for (int32_t i = 0; i < 2; ++i) {
        // A negative entry, meaning none was picked, falls back to the first town, so the array is
        // not read before its start.
        const int32_t town = towns[entries[i] >= 0 ? entries[i] : 0];
        uint8_t record[kSetUpClubRecordSize];
        MissionNewGame::BuildRivalRecord(record, kRivalClubs[i], town, i,
                                         MessageTableGetTextOrBlank(names, kRivalClubs[i]),
                                         SysMsgTable22Text(PrefectureOf(town)));
        sim_set_up_club(record);
    }
    // Puts the second rival's name into text argument 0, which must wait until the loop has set
    // that club up.
    MessageArgC(ClubNameTable2(kRivalClubs[1]), 0);
}
