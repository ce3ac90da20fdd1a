/*
 * Runs the pick of an edited player as a state machine in Update: read the saved records, fetch
 * the downloaded ones, list both, confirm one and build its face. The saved and downloaded rows
 * share one numbering, so a row number is split against countA_ wherever the kind of the player
 * matters. A state that needs something closed or opened first stores its target in next_ and lets
 * a waiting state go there. Leave and the end of the face building both close the screens and rest
 * in state 25 until they are down. The face maker is a file-level pointer, which the destructor
 * also clears.
 */
#include "standard/menu/player/MenuCtrl_PlayerListEdit.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskDLData.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskSaveLoad.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/EditFaceMaker.h"
#include "standard/human3d/HumanServices.h"
#include "standard/menu/player/CardChildStep.h"
#include "standard/menu/player/CardPageScreen.h"
#include "standard/menu/player/PlayerCardCtrl.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/LoadingScreen.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// Task manager rows. The same number is used to create, look up and delete a task, so the three
// have to agree.
constexpr int32_t kSaveLoadRow = 9;
constexpr int32_t kDownloadRow = 22;
constexpr int32_t kCancel = 10000;
constexpr uint32_t kAllFlags = 31;
// Size of a full list of records. The copy of the loaded image and the search through it both run
// over this many bytes, however few records are in use.
constexpr uint32_t kListBytes = kEditListMaxRecords * sizeof(EditPlayerSaveRecord);

// Looked up anew on each call instead of kept as a pointer. The cast gives null when the row holds
// another kind of task, so callers treat null as "no task".
TaskSaveLoad* SaveLoad() {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskSaveLoad*>(gTaskManager->GetTask(kSaveLoadRow))
               : nullptr;
}

TaskDLData* Download() {
    return gTaskManager != nullptr ? dynamic_cast<TaskDLData*>(gTaskManager->GetTask(kDownloadRow))
                                   : nullptr;
}

// The face the taken player's photo is built from, between the take and the face manager.
EditFaceMaker* gListFaceMaker = nullptr;

}  // namespace

// Covers a controller destroyed while state 23 still waits for the face. The heap scope is the
// same as at the allocation in state 22.
MenuCtrl_PlayerListEdit::~MenuCtrl_PlayerListEdit() {
    if (gListFaceMaker != nullptr) {
        HeapScope scope(Heap());
        delete gListFaceMaker;
        gListFaceMaker = nullptr;
    }
}

// With 3 saved and 2 downloaded records, row 2 is saved_[2], row 4 is downloaded_[1] and row 5
// gives null. Callers passing a cursor or a decision rely on that null for rows out of range.
const EditPlayerSaveRecord* MenuCtrl_PlayerListEdit::Record(int32_t row) const {
    if (row < 0) {
        return nullptr;
    }
    return row < countA_             ? saved_[row]
           : row - countA_ < countB_ ? downloaded_[row - countA_]
                                     : nullptr;
}

void MenuCtrl_PlayerListEdit::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
    // The prompt keeps the fixed layer 201 whatever layer the controller gets. It is set last so
    // that the general call above does not override it.
    SetScreenLayer(handles_[kPrompt], 201);
}

void MenuCtrl_PlayerListEdit::CreateScreens() {
    // Six handles: the four screens below plus the message and help windows.
    AllocScreenHandles(6);
    handles_[kList] = AddSystemScreen<EditPlayerListScreen>(*this);
    handles_[kCard] = AddSystemScreen<PlayerStyleCard>(*this);
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    handles_[kLoading] = AddSystemScreen<LoadingScreen>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    {
        // Both buffers come from the controller's heap and live until ReleaseScreens. The first
        // holds the whole saved list, the second the one record on show.
        HeapScope scope(Heap());
        savedImage_ = static_cast<uint8_t*>(MemAllocAligned(kListBytes, 16));
        display_ =
            static_cast<EditPlayerSaveRecord*>(MemAllocAligned(sizeof(EditPlayerSaveRecord), 16));
    }
    if (savedImage_ != nullptr) {
        std::memset(savedImage_, 0, kListBytes);
    }
    if (display_ != nullptr) {
        std::memset(static_cast<void*>(display_), 0, sizeof(EditPlayerSaveRecord));
    }
    AllocChildren(2);
    CreatePlayerCard(0, 1, 1);
    // Forgets the row on show, so that the first ShowRow(0) is not taken for a repeat and skipped.
    shownRow_ = -1;
    state_ = 0;
}

void MenuCtrl_PlayerListEdit::Start() {
    for (int32_t h :
         {handles_[kList], handles_[kPrompt], messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(1, -1);
    StartScreens();
    // Everything is hidden first and the loading screen is then shown again, so the order of these
    // two calls matters. The other screens stay hidden until state 1 knows whether there is
    // anything to list.
    SetScreensFlags(MenuScreen::kFlagHidden);
    ClearScreenFlags(handles_[kLoading], kAllFlags);
    table_ = MenuTextFileTable(messages_);
    state_ = 2;
}

void MenuCtrl_PlayerListEdit::Open() {
    OpenScreens();
    // A controller opened again after it had closed goes back to the list with the records it
    // already holds, without another read.
    if (state_ == 25) {
        state_ = 10;
    }
}

// The download task is kept until here, long after its players were collected in state 7, because
// the list goes on using downloaded_. Zeroing the counts makes Record answer null for every row
// once the buffers are gone.
void MenuCtrl_PlayerListEdit::ReleaseScreens() {
    if (gTaskManager != nullptr) {
        gTaskManager->DeleteTask(kDownloadRow, 0);
    }
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    MemFree(savedImage_);
    MemFree(display_);
    savedImage_ = nullptr;
    display_ = nullptr;
    countA_ = countB_ = 0;
}

// Repeating the current id does nothing. The message is a member because SetMessage is given its
// address.
void MenuCtrl_PlayerListEdit::Say(int32_t id) {
    if (id == messageId_) {
        return;
    }
    messageId_ = id;
    message_ = MessageWindow::Message{&table_, id};
    SetMessage(&message_, 0, 0);
}

// Unlike Say this has no check for a repeat, so refusing the same row twice shows the notice
// twice.
void MenuCtrl_PlayerListEdit::ShowTimed(int32_t id) {
    timedId_ = id;
    timed_ = MessageWindow::Message{&table_, id};
    ShowTimedMessage(&timed_, 0, 0);
}

// Starts the closing only; state 25 then waits for the screens before Update reports the end.
void MenuCtrl_PlayerListEdit::Leave() {
    PopAndCloseScreens();
    state_ = 25;
}

void MenuCtrl_PlayerListEdit::FillList() {
    // The rows are built on the controller's heap (100 rows do not fit the scratch buffer).
    EditPlayerRow* rows = nullptr;
    {
        HeapScope scope(Heap());
        rows = static_cast<EditPlayerRow*>(
            MemAlloc(sizeof(EditPlayerRow) * EditPlayerListScreen::kMaxRows));
    }
    if (rows == nullptr) {
        std::fprintf(stderr, "PLAYERLIST_EDIT: no room for the rows\n");
        return;
    }
    rows_ = 0;
    // Records beyond kMaxRows are left out, and since saved ones come first it is the last
    // downloaded ones that drop off.
    for (int32_t i = 0; i < countA_ + countB_ && rows_ < EditPlayerListScreen::kMaxRows; ++i) {
        const EditPlayerSaveRecord* r = Record(i);
        EditPlayerRow& row = rows[rows_++];
        std::memset(&row, 0, sizeof row);
        // Stops one unit short of the full name length; the cleared row supplies the ending zero.
        for (int32_t u = 0; u < kSimEditNameUnits - 1 && r->record.name[u] != 0; ++u) {
            row.name[u] = static_cast<char16_t>(r->record.name[u]);
        }
        row.playerId = r->member.player_id;
        row.line = sim_position_line(r->member.position);
        row.age = r->member.age;
        row.nation = r->record.country_id;
        // Availability goes by kind, not by player: once the club's place for saved players is
        // taken, all saved rows are marked, and likewise for the downloaded ones.
        row.unavailable =
            i < countA_ ? (sim_has_edit_player_a() ? 1 : 0) : (sim_has_edit_player_b() ? 1 : 0);
    }
    if (auto* list = static_cast<EditPlayerListScreen*>(GetScreen(handles_[kList]))) {
        list->Reload(rows, rows_);
        SetScreenLayer(handles_[kList], layer_);
    }
    MemFree(rows);
}

void MenuCtrl_PlayerListEdit::ShowRow(int32_t row) {
    // State 11 calls this on every update with the cursor's row, so an unchanged row has to return
    // early.
    if (row == shownRow_ || display_ == nullptr) {
        return;
    }
    const EditPlayerSaveRecord* r = Record(row);
    if (r == nullptr) {
        return;
    }
    shownRow_ = row;
    // The card screen and the card child are both fed from this one copy, so they show the same
    // player and display_ has to outlive them.
    std::memcpy(static_cast<void*>(display_), r, sizeof(EditPlayerSaveRecord));
    if (auto* card = static_cast<PlayerCard*>(GetScreen(handles_[kCard]))) {
        card->SetEditPlayer(display_->record, display_->photo);
    }
    if (auto* child = dynamic_cast<PlayerCardCtrl*>(GetChild(0))) {
        const CardEditPlayer player{&display_->member, &display_->record, display_->photo};
        child->SetEditPlayer(&player, 0, 0);
    }
}

void MenuCtrl_PlayerListEdit::Take() {
    const EditPlayerSaveRecord* r = Record(decided_);
    if (r == nullptr) {
        return;
    }
    // Saved rows fill place a and downloaded rows place b. A downloaded record is read as the
    // start of an EditPlayerPackage, which also carries the face; doing that with a saved row
    // would read beyond its record.
    if (decided_ < countA_) {
        sim_take_edit_player_a(r->member, r->record);
    } else {
        const auto* package = reinterpret_cast<const EditPlayerPackage*>(r);
        sim_take_edit_player_b(r->member, r->record, package->face);
    }
}

int32_t MenuCtrl_PlayerListEdit::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 2: {
            TaskSaveLoad* task = gTaskManager != nullptr
                                     ? dynamic_cast<TaskSaveLoad*>(
                                           gTaskManager->CreateTask(kSaveLoadRow, 0, nullptr))
                                     : nullptr;
            if (task == nullptr) {
                std::fprintf(stderr, "PLAYERLIST_EDIT: no save-load task, the list not read\n");
                Leave();
                break;
            }
            task->Start(false, TaskSaveLoad::kLoad, TaskSaveLoad::kTypeEditPlayers, nullptr, false);
            state_ = 3;
            break;
        }
        case 3: {
            TaskSaveLoad* task = SaveLoad();
            if (task == nullptr || task->HasFailed()) {
                Leave();
                break;
            }
            // The task is never given a choice. Once it stops to ask for one its image is there,
            // and that is all this controller wants from it.
            if (!task->IsWaitingForChoice()) {
                break;
            }
            const void* image = task->GetImage();
            if (image == nullptr) {
                Leave();
                break;
            }
            // The image is copied before Cancel, since the task is deleted in the next state while
            // the rows are needed for as long as the list is open.
            std::memcpy(savedImage_, image, kListBytes);
            countA_ = CollectSavedEditPlayers(savedImage_, kListBytes, saved_);
            task->Cancel();
            state_ = 4;
            break;
        }
        case 4:
            // The cancelled task has to finish before its row is deleted; a task that is already
            // gone counts as finished.
            if (SaveLoad() == nullptr || SaveLoad()->IsFinished()) {
                if (gTaskManager != nullptr) {
                    gTaskManager->DeleteTask(kSaveLoadRow, 0);
                }
                state_ = 6;
            }
            break;
        case 6:
            // A download task already in the row is used as it is.
            if (gTaskManager != nullptr && Download() == nullptr) {
                gTaskManager->CreateTask(kDownloadRow, 0, nullptr);
            }
            state_ = 7;
            break;
        case 7: {
            TaskDLData* task = Download();
            // Without a task there is no wait: countB_ stays as it was and the list goes on with
            // the saved players.
            if (task != nullptr && !task->IsReady()) {
                break;
            }
            if (task != nullptr) {
                const uint8_t* buffer = nullptr;
                const int32_t n = task->GetPlayers(&buffer);
                countB_ = CollectDownloadedEditPlayers(const_cast<uint8_t*>(buffer),
                                                       task->BufferBytes(), n, downloaded_);
            }
            SetScreenFlags(handles_[kLoading], MenuScreen::kFlagHidden);
            state_ = 8;
            break;
        }
        case 8:
            if (IsScreenStatus(handles_[kLoading], 6)) {
                state_ = 1;
            }
            break;
        case 1:
            if (countA_ + countB_ == 0) {
                ClearScreenFlags(messageWindowHandle_, kAllFlags);
                OpenMessageWindow(0);
                ShowTimed(10102);
                // faceWait_ serves two waits: here it counts the updates of the empty-list notice,
                // in state 23 those spent waiting for the face.
                faceWait_ = 0;
                state_ = 27;
                break;
            }
            FillList();
            ClearScreensFlags(kAllFlags);
            SetScreenFlags(handles_[kPrompt], MenuScreen::kFlagHidden);
            SetScreenFlags(handles_[kLoading], MenuScreen::kFlagHidden);
            Say(1500);
            OpenMessageWindow(0);
            if (auto* prompt = static_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]))) {
                prompt->SetMessageId(2);
            }
            ShowRow(0);
            state_ = 10;
            break;
        case 10:
            ClearScreenFlags(handles_[kList], kAllFlags);
            OpenScreen(handles_[kList]);
            SetHelp(1, -1);
            OpenScreen(helpWindowHandle_);
            state_ = 11;
            break;
        case 11: {
            const int32_t cursor = GetScreenCursor(handles_[kList]);
            ShowRow(cursor < 0 ? 0 : cursor);
            // A decision is read only in status 4 or 5; otherwise -1 stands for "nothing decided
            // yet".
            const int32_t d =
                IsScreenStatus(handles_[kList], 4) || IsScreenStatus(handles_[kList], 5)
                    ? GetScreenDecision(handles_[kList])
                    : -1;
            if (d < 0) {
                if (GetScreenDecision(helpWindowHandle_) == 1) {
                    next_ = 14;
                    state_ = 12;
                }
                break;
            }
            // Has to come before the value is used as a row, because 10000 would otherwise pass
            // for a downloaded one.
            if (d == kCancel) {
                Leave();
                break;
            }
            decided_ = d;
            // With 3 saved records, row 1 is refused with 10103 if place a is taken, and row 4
            // with 10104 if place b is. A refusal passes through state 12 back to 10, which opens
            // the list again.
            if (d < countA_ && sim_has_edit_player_a()) {
                ShowTimed(10103);
                next_ = 10;
            } else if (d >= countA_ && sim_has_edit_player_b()) {
                ShowTimed(10104);
                next_ = 10;
            } else {
                next_ = 18;
            }
            state_ = 12;
            break;
        }
        case 12:
            SetScreenFlags(handles_[kList], MenuScreen::kFlagNoEnterCancel);
            if (next_ == 14) {
                RunCardChild(*this, layer_ + 8);
                state_ = 14;
            } else if (next_ == 18) {
                SetScreenFlags(handles_[kList], MenuScreen::kFlagInputOff);
                SetHelp(-1, -1);
                auto* prompt = static_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]));
                int32_t flagA = 0;
                int32_t flagB = 0;
                // A negotiation already set decides the prompt first, so the limit is not looked
                // at then. Otherwise 2 is the plain question, and over the limit it is 31 if
                // either flag came back set, else 30.
                if (sim_negotiation_a_is_set() || sim_negotiation_b_is_set()) {
                    promptId_ = 32;
                } else if (sim_incoming_over_limit(&flagA, &flagB, nullptr) == 0) {
                    promptId_ = 2;
                } else {
                    promptId_ = flagA != 0 || flagB != 0 ? 31 : 30;
                }
                if (prompt != nullptr) {
                    prompt->SetMessageId(promptId_);
                }
                ClearScreenFlags(handles_[kPrompt], kAllFlags);
                OpenScreen(handles_[kPrompt]);
                state_ = 19;
            } else {
                state_ = next_;
            }
            break;
        case 14:
            if (IsScreenStatus(helpWindowHandle_, 4)) {
                state_ = 15;
            }
            break;
        case 15: {
            // The card follows the list's cursor while it shows a card page.
            const CardChildStep step = StepCardChild(*this, handles_[kList]);
            if (step == CardChildStep::kFinished) {
                state_ = 16;
            } else if (step == CardChildStep::kFollowing) {
                const int32_t cursor = GetScreenCursor(handles_[kList]);
                ShowRow(cursor < 0 ? 0 : cursor);
            }
            break;
        }
        case 16:
            state_ = 10;
            break;
        case 19: {
            const int32_t a =
                IsScreenStatus(handles_[kPrompt], 4) || IsScreenStatus(handles_[kPrompt], 5)
                    ? GetScreenDecision(handles_[kPrompt])
                    : -1;
            if (a < 0) {
                break;
            }
            // Answer 0 takes the player at once, before the prompt has closed. Any other answer
            // leads back to the list.
            if (a == 0) {
                Take();
                next_ = 22;
            } else {
                next_ = 10;
            }
            CloseScreen(handles_[kPrompt]);
            state_ = 20;
            break;
        }
        case 20:
            if (IsScreenStatus(handles_[kPrompt], 6)) {
                if (next_ == 22) {
                    state_ = 22;
                } else {
                    // Hidden again only on the way back to the list; after a taken player all the
                    // screens close anyway.
                    SetScreenFlags(handles_[kPrompt], MenuScreen::kFlagHidden);
                    state_ = next_;
                }
            }
            break;
        case 22: {
            HeapScope scope(Heap());
            gListFaceMaker = new EditFaceMaker();
            if (gListFaceMaker != nullptr) {
                gListFaceMaker->Init(Heap(), 1);
                // The face settings come from the season data and not from the listed record, so
                // this state may only follow Take.
                gListFaceMaker->SetFaceParams(sim_state().own.edit_player.face_settings);
            }
            faceWait_ = 0;
            state_ = 23;
            break;
        }
        case 23:
            // The counter moves only while the maker is not ready, and the 601st such update ends
            // the wait, so a face that never gets ready cannot hold the menu open.
            if (gListFaceMaker == nullptr || gListFaceMaker->IsReady() || ++faceWait_ > 600) {
                if (gListFaceMaker != nullptr && gEditFaceManager != nullptr) {
                    gEditFaceManager->SetFaceImage(0, gListFaceMaker->BuildFaceImage());
                    gEditFaceManager->SetFaceData(0, gListFaceMaker->FaceTextureImage());
                }
                HeapScope scope(Heap());
                delete gListFaceMaker;
                gListFaceMaker = nullptr;
                PopAndCloseScreens();
                state_ = 25;
            }
            break;
        case 25:
            // 3 reports that all screens are down; 2 keeps the controller running.
            return AreScreensStatus(6) ? 3 : 2;
        case 27:
            // The notice shows for its 60 frames.
            if (++faceWait_ >= 60) {
                Leave();
            }
            break;
        default:
            break;
    }
    return 2;
}
