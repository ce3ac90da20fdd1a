/*
 * Runs the club introduction with its emblem panel, and the events that lead into and out of the
 * ending. The introduction selects a script by club number, and its commands open or close the
 * panel while UpdateOwn watches the panel's status. The ending events share one command scheme:
 * the leave code makes UpdateOwn call OpenNext and then OnLeave, and any other code lets the
 * script go on. RegisterIntroEndingEvents makes the three controllers known by name.
 */
#include "standard/menu/event/MenuCtrl_EvIntro.h"

#include <cstdio>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskLoading.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_club.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenFade.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr uint32_t kHidden = MenuScreen::kFlagHidden;
constexpr int32_t kLeaveCode = 39;  // '\''
constexpr int32_t kShowPanelCode = '-';
constexpr int32_t kClosePanelCode = '.';
constexpr int32_t kLoadingScreenRow = 19;
constexpr int32_t kPictureAnimation = 0x10001;

// The introduction's scripts by own club number, searched in order.
constexpr int32_t kIntroScripts[37][2] = {
    {226, 3}, {21, 4},  {1, 5},   {2, 6},   {3, 7},   {4, 8},   {24, 9},  {5, 10},
    {6, 11},  {7, 12},  {9, 13},  {10, 14}, {11, 15}, {12, 16}, {13, 17}, {14, 18},
    {28, 19}, {16, 20}, {18, 21}, {8, 22},  {15, 23}, {17, 24}, {32, 25}, {33, 26},
    {34, 27}, {35, 28}, {36, 29}, {19, 30}, {20, 31}, {22, 32}, {23, 33}, {25, 34},
    {26, 35}, {27, 36}, {29, 37}, {30, 38}, {31, 39}};

const char16_t* TextOfFile(const FileBase* file, int32_t id) {
    // The size is checked before the cast to unsigned, so an unloaded, empty or failed file gives
    // blank text instead of a table.
    if (!FileBase::IsLoaded(file) || file->GetSize() <= 0) {
        return u"";
    }
    const MessageTable table(file->GetData(), static_cast<uint32_t>(file->GetSize()));
    return MessageTableGetTextOrBlank(table, id);
}

}  // namespace

// ---- The club's panel ----

ClubEmblemScreen::~ClubEmblemScreen() {
    ReleaseResources();
}

void ClubEmblemScreen::SetClub(const ClubEmblemBlock& block) {
    // The comparison must come before block_ is overwritten. With no emblem file pending the new
    // club is only stored, and AcquireResources loads its emblem later.
    const bool reload = block.club != block_.club && emblem_.pendingFile != nullptr;
    block_ = block;
    // Without the own club flag, title and text come from entry 0, though the emblem is still
    // loaded by the club's number.
    emblemIndex_ = sim_own_club_flag() ? block.club : 0;
    if (reload) {
        HeapScope scope(heap);
        emblem_.Release();
        emblem_.LoadClubEmblem(block_.club, heap);
    }
}

void ClubEmblemScreen::AcquireResources() {
    HeapScope scope(heap);
    pack_.Acquire(*this, kPack);
    // The null tests keep a repeated call from acquiring the two files twice. The emblem, in
    // contrast, is released and loaded anew each time.
    if (titles_ == nullptr) {
        titles_ = ScreenAcquireFile(owner, kTitleFile, heap);
        if (titles_ != nullptr) {
            AddResourceWait(titles_);
        }
    }
    if (texts_ == nullptr) {
        texts_ = ScreenAcquireFile(owner, kTextFile, heap);
        if (texts_ != nullptr) {
            AddResourceWait(texts_);
        }
    }
    emblem_.Release();
    emblem_.LoadClubEmblem(block_.club, heap);
}

void ClubEmblemScreen::ReleaseResources() {
    // The control goes first because it was given the emblem's layout item and texture set, which
    // are freed after it. Pointers are cleared on the way, so the destructor can run this again
    // after an earlier release.
    control.Release();
    emblemLayout_.Close();
    delete emblemSet_;
    emblemSet_ = nullptr;
    emblem_.Release();
    for (FileBase** f : {&titles_, &texts_}) {
        if (*f != nullptr) {
            ScreenReleaseResource(owner, *f);
            *f = nullptr;
        }
    }
    pack_.Release(*this);
}

int32_t ClubEmblemScreen::IsReady() {
    // With no file pending there is nothing to wait for, so an emblem load that never began does
    // not hold the screen back.
    return emblem_.PollLoad() != 0 || emblem_.pendingFile == nullptr ? 1 : 0;
}

const char16_t* ClubEmblemScreen::Title() const {
    return TextOfFile(titles_, emblemIndex_);
}

const char16_t* ClubEmblemScreen::Text() const {
    return TextOfFile(texts_, emblemIndex_);
}

void ClubEmblemScreen::OnStart() {
    HeapScope scope(heap);
    // Both layouts are needed; if either fails to open, the panel stays without its control.
    if (!pack_.Open(0, "layout", heap) || !pack_.Open(1, "parts", heap)) {
        return;
    }
    // Enter or cancel answers the panel.
    control.Create(pack_.Item(1, 0), pack_.Set(1), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(0, 0), pack_.Set(0), 0);
    control.AllocAttachSlots(5);
    control.AllocPartSlots(2);
    control.AllocTextBoxes(1);
    control.AddTextBox(2, 3, Title(), 0, 32);
    control.AllocMessageBoxes(1);
    control.AddMessageBox(7, 0);
    // The message box is handed this table's address, so the table is a member and not a local. An
    // unloaded file leaves it empty.
    textTable_ = FileBase::IsLoaded(texts_)
                     ? MessageTable(texts_->GetData(), static_cast<uint32_t>(texts_->GetSize()))
                     : MessageTable();
    control.SetMessageBoxMessage(0, &textTable_, emblemIndex_, 0);
    // The texture must exist before its id is bound to the set, and the set must be bound before
    // the emblem part uses it.
    emblem_.CreateTexture();
    emblemSet_ = new QlvSingleTexture;
    emblemSet_->Bind(emblem_.GetTextureId(), heap);
    // If the emblem layout can't be opened, the panel still shows its title and text.
    if (emblemLayout_.Open(ScreenLayoutPack::kCommonPack, "team_emblem_form", heap)) {
        control.AddPartSlot(kEmblemItem);
        control.ReplacePartInstance(0, emblemLayout_.FirstItem(), emblemSet_, kPictureAnimation);
    }
}

// ---- EV_INTRO ----

int32_t MenuCtrl_EvIntro::ScriptFor(bool ownClubFlag, int32_t clubNumber) {
    // The flag is tested first, so club 24 gives script 9 with it and the default script without
    // it. A number that is not in the table, such as 40, also gives the default.
    if (!ownClubFlag) {
        return kDefaultScript;
    }
    for (const auto& row : kIntroScripts) {
        if (row[0] == clubNumber) {
            return row[1];
        }
    }
    return kDefaultScript;
}

ClubEmblemScreen* MenuCtrl_EvIntro::Panel() const {
    return dynamic_cast<ClubEmblemScreen*>(GetScreen(panel_));
}

void MenuCtrl_EvIntro::CreateEventScreens() {
    LoadEventFiles(kScriptFile, kMessageFile);
    TaskBase* task = Owner();
    if (task == nullptr) {
        return;
    }
    const int32_t club = sim_own_club_number();
    ClubEmblemBlock block;
    block.club = club;
    const ClubRecord* record = sim_club_record(club);
    // A club without a record takes palette entry 0. The second colour is then a copy of the
    // first, component by component.
    GetPaletteColor(block.colour1, record != nullptr ? record->kit1_colours[0] : 0);
    for (int32_t k = 0; k < 4; ++k) {
        block.colour2[k] = block.colour1[k];
    }
    panel_ = task->AddNode<ClubEmblemScreen>(Heap());
    AddScreenHandle(panel_);
    if (ClubEmblemScreen* panel = Panel()) {
        panel->SetClub(block);
    }
}

void MenuCtrl_EvIntro::StartEvent() {
    SetScreenInput(panel_, GetPadState());
    SetScreenFlags(panel_, kHidden);
    // Clearing the mark here allows one script for each start of the event; ChooseScript sets it
    // again.
    done_ = 0;
}

void MenuCtrl_EvIntro::ChooseScript() {
    if (done_ != 0) {
        return;
    }
    done_ = 1;
    SelectScript(static_cast<uint32_t>(ScriptFor(sim_own_club_flag(), sim_own_club_number())), 0);
}

bool MenuCtrl_EvIntro::RunCommand(const uint8_t* record) {
    // Both commands enter kOwn, which holds the script until UpdateOwn has seen the panel close.
    // Any other code is refused and leaves the state as it was.
    if (record[0] == kShowPanelCode) {
        ClearScreenFlags(panel_, kHidden);
        OpenScreen(panel_);
        mode_ = 1;
    } else if (record[0] == kClosePanelCode) {
        ClearScreenFlags(panel_, kHidden);
        CloseScreen(panel_);
        mode_ = 2;
    } else {
        return false;
    }
    SetState(kOwn);
    return true;
}

bool MenuCtrl_EvIntro::TestCondition(const uint8_t* record) {
    // Code 0 holds in every case, and code 12 holds only without the own club flag; all other
    // codes are false.
    return record[0] == 0 || (record[0] == 12 && !sim_own_club_flag());
}

int32_t MenuCtrl_EvIntro::UpdateOwn() {
    if (mode_ == 1) {
        // The show command covers the whole life of the panel: at status 4 it is closed from here
        // and mode 2 takes over. The script resumes only at status 6, so no separate close command
        // is needed after an answer.
        if (IsScreenStatus(panel_, 4)) {
            CloseScreen(panel_);
            mode_ = 2;
        }
    } else if (IsScreenStatus(panel_, 6)) {
        SetScreenFlags(panel_, kHidden);
        SetState(kRun);
    }
    return 2;
}

// ---- EV_ENDING ----

void MenuCtrl_EvEnding::SetEventLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
}

bool MenuCtrl_EvEnding::RunCommand(const uint8_t* record) {
    SetState(kOwn);
    // Every code is accepted. Only code 39 leaves the event; the others pass through kOwn and
    // return to kRun at the next UpdateOwn.
    mode_ = record[0] == kLeaveCode ? kNext : kStart;
    return true;
}

int32_t MenuCtrl_EvEnding::UpdateOwn() {
    SetScreenFlags(messageWindowHandle_, kHidden);
    if (mode_ == kNext) {
        // OpenNext comes before OnLeave, and OnLeave runs even when nothing was opened.
        const bool opened = OpenNext();
        OnLeave();
        // The menu task commits what was opened; with nothing opened the event stays on top
        // in this state (a commit without an entry would end the menu task), except the last
        // event, whose commit ends the menu task so that the ending's mission goes on.
        return opened || EndsTheMenu() ? 3 : 2;
    }
    // Any other code: the script goes on.
    SetState(kRun);
    return 2;
}

int32_t MenuCtrl_EvEndingToEnding::ScriptFor(int32_t clubNumber) {
    // Script 7 is for clubs in the default first division, script 8 for all others.
    return sim_is_default_div1_club(clubNumber) ? 7 : 8;
}

void MenuCtrl_EvEndingToEnding::ChooseScript() {
    SelectScript(static_cast<uint32_t>(ScriptFor(sim_own_club_number())), 0);
}

bool MenuCtrl_EvEndingToEnding::OpenNext() {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    if (menu == nullptr) {
        return false;
    }
    const int32_t slot = menu->OpenMenuSlot("ENDING", 3 * 1024 * 1024, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    if (s == nullptr) {
        // When nothing opens, UpdateOwn leaves state and mode unchanged, so a further update tries
        // again; the mark limits the message to one line.
        if (!logged_) {
            logged_ = true;
            std::fprintf(stderr, "EV_ENDING: no menu slot for the ending\n");
        }
        return false;
    }
    MenuCtrl* next = CreateMenuCtrl("MenuCtrl_Ending", menu, nullptr, 0, &s->heap);
    // The push is tried only with a created controller. From here on a failure has to undo both
    // the controller and the slot.
    if (next == nullptr || !menu->PushScreenBgMode(next, 0, 13, slot)) {
        if (next != nullptr) {
            // The controller was created on the slot's heap, so it is destroyed under that heap
            // and before the slot is closed.
            HeapScope scope(&s->heap);
            MenuCtrl::Destroy(next);
        }
        menu->CloseMenuSlot(slot);
        return false;
    }
    return true;
}

void MenuCtrl_EvEndingToEnding::OnLeave() {
    if (gTaskManager == nullptr) {
        return;
    }
    TaskBase* task = gTaskManager->GetTask(kLoadingScreenRow);
    // A loading task already in this row is reused, and a new one is created only when the row is
    // empty.
    if (task == nullptr) {
        task = gTaskManager->CreateTask(kLoadingScreenRow, 0, nullptr);
    }
    if (auto* loading = dynamic_cast<TaskLoading*>(task)) {
        loading->SetKind(1, -1);
    }
}

void MenuCtrl_EvEndingAfter::OnLeave() {
    // The fade is skipped when no screen fade exists.
    if (gScreenFade != nullptr) {
        gScreenFade->StartFadeOut(0, 0.2f);
    }
}

void RegisterIntroEndingEvents() {
    // Each name must match the string by which the controller is requested, in the way OpenNext
    // asks for "MenuCtrl_Ending".
    RegisterMenuController<MenuCtrl_EvIntro>("MenuCtrl_EvIntro");
    RegisterMenuController<MenuCtrl_EvEndingToEnding>("MenuCtrl_EvEndingToEnding");
    RegisterMenuController<MenuCtrl_EvEndingAfter>("MenuCtrl_EvEndingAfter");
}
