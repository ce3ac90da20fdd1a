/*
 * Runs one yes/no prompt and a message window as a small state machine. CreateScreens makes the
 * screens and requests the text file, and Update in kLoading reports when they are ready. Start
 * needs that file, because it packs the message table from it before opening the prompt and
 * entering kConfirm. A yes leads through kClosing and kWaitClosed to the final result 3, while a
 * no loops through kAskAgain back to kConfirm. The global set-up record gNewGameSetup is shared
 * with the rest of the program: the constructor may write its club id, and a yes may write its
 * names.
 */
#include "standard/menu/club/ClubEditConfirmCtrl.h"

#include <cstdio>
#include <string>

#include "platform/base/HostOptions.h"
#include "platform/base/SettingKeys.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionNewGame.h"
#include "standard/app/NewGameSetup.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskPanel.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/MenuCtrl_ClubEdit.h"
#include "standard/sim/sim_ids.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TopBar.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

const host::SettingKey kClubEditKey{"standard.club_edit"};

constexpr uint32_t kAllFlags = 0xFFFFFFFFu;
constexpr int32_t kDecideGuide = 2255;

enum State : int32_t {
    kLoading = 0,
    kClosing = 2,
    kWaitClosed = 3,
    kAskAgain = 4,
    kConfirm = 13,
};

// `text` into a field of `units`, cut to fit and terminated.
void StoreText(char16_t* out, int32_t units, const char16_t* text) {
    // The first loop stops one unit early, so a terminator always fits: with 16 units, a text of
    // 20 is stored as 15 units and a zero. The second loop clears the rest, so a null text leaves
    // the whole field zero.
    int32_t n = 0;
    for (; text != nullptr && n + 1 < units && text[n] != 0; ++n) {
        out[n] = text[n];
    }
    for (; n < units; ++n) {
        out[n] = 0;
    }
}

// A founded club that nobody named takes the names its master row has in the club name
// tables: the full name (table 2) and the short name as the chosen text (table 1).
void NameUnnamedClub(NewGameSetup& setup) {
    // One name is enough to count as named. A record with just one of the two fields filled is
    // left as it is.
    if (setup.clubName[0] != 0 || setup.longText[0] != 0) {
        return;
    }
    constexpr int32_t kUnits = sizeof setup.clubName / sizeof setup.clubName[0];
    StoreText(setup.clubName, kUnits, MessageTableGetTextOrBlank(SysMsgTable(2), kSimOwnClubAlias));
    StoreText(setup.longText, kUnits, MessageTableGetTextOrBlank(SysMsgTable(1), kSimOwnClubAlias));
}

}  // namespace

bool ClubEditFullEditor() {
    static bool logged = false;
    // The setting is read again at each call; only the warning is limited to once by the static
    // flag.
    const std::string value = host::setting(kClubEditKey.key, "0");
    if (value != "0" && value != "1" && !logged) {
        logged = true;
        std::fprintf(stderr, "CLUB_EDIT: standard.club_edit takes 0 or 1; the quick form opens\n");
    }
    return value == "1";
}

ClubEditConfirmCtrl::ClubEditConfirmCtrl(TaskBase* owner, CHeap* heap, bool reEdit)
    : MenuCtrl(owner, heap) {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    if (TopBar* bar = hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr) {
        bar->SetFlags(MenuScreen::kFlagHidden);
    }
    if (gTaskManager != nullptr) {
        // The cast gives null when task 13 is absent or of another type, and the panel step is
        // then skipped.
        if (auto* panel = dynamic_cast<TaskPanel*>(gTaskManager->GetTask(13))) {
            panel->SetVisible(true);
        }
    }
    const auto* mission = gMissionManager != nullptr
                              ? dynamic_cast<MissionNewGame*>(gMissionManager->GetCurrent())
                              : nullptr;
    if (reEdit && gNewGameSetup != nullptr) {
        // Without a running new-game mission the record's club becomes 0, so an earlier id does
        // not survive a re-edit.
        gNewGameSetup->clubId = mission != nullptr ? mission->clubId : 0;
    }
    // Only a first founding may fill in names. On a re-edit, blank names stay blank after the yes.
    namesFounded_ = !reEdit;
}

void ClubEditConfirmCtrl::CreateScreens() {
    AllocScreenHandles(10);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    textFile_ = AcquireMenuTextFile(*this, MenuCtrl_ClubEdit::kTextFile);
    CreateMessageWindow(Heap());
    state_ = kLoading;
}

void ClubEditConfirmCtrl::SetLayer(int32_t priority) {
    // The base priority is remembered because Start applies it again. The prompt and the message
    // window both sit two above it.
    layer_ = priority;
    SetScreenLayer(prompt_, priority + 2);
    SetScreenLayer(messageWindowHandle_, priority + 2);
}

void ClubEditConfirmCtrl::ReleaseScreens() {
    ReleaseMenuTextFile(*this, textFile_);
    ReleaseScreenHandles();
}

void ClubEditConfirmCtrl::Start() {
    SetScreenInput(prompt_, GetPadState());
    StartScreens();
    SetLayer(layer_);
    table_ = PackMessageTable(textFile_, MenuCtrl_ClubEdit::kMessageEntry);
    if (auto* prompt = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
        prompt->SetMessageText(
            MessageTable::GetText(&table_, MenuCtrl_ClubEdit::kConfirmMessage, nullptr));
    }
    OpenMessageWindow(0);
    // The guide message holds the address of table_, so both are members and outlive this call.
    // The table must be packed before the message is used.
    guide_ = MessageWindow::Message{&table_, kDecideGuide};
    SetMessage(&guide_, 0, 0);
    ClearScreenFlags(prompt_, kAllFlags);
    OpenScreen(prompt_);
    state_ = kConfirm;
}

int32_t ClubEditConfirmCtrl::Update() {
    switch (state_) {
        case kLoading:
            // 0 means still loading, 1 means files and screens are both ready. This state does not
            // advance by itself; Start moves it to kConfirm.
            return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
        case kConfirm:
            if (!IsScreenStatus(prompt_, 4)) {
                break;
            }
            // The prompt is closed for either answer. Both following states therefore wait for its
            // status 6 before they go on.
            CloseScreen(prompt_);
            if (GetScreenDecision(prompt_) == 0) {
                // The names are filled in before the event is opened, so the record is complete by
                // then.
                if (namesFounded_ && gNewGameSetup != nullptr) {
                    NameUnnamedClub(*gNewGameSetup);
                }
                // The club set-up event takes the background of the entry below.
                MenuCtrl_ClubEdit::OpenClubEvent(*this, false);
                state_ = kClosing;
            } else {
                state_ = kAskAgain;
            }
            break;
        case kAskAgain:
            // The prompt is reopened only after its closing has finished, with its flags cleared
            // just as in Start.
            if (IsScreenStatus(prompt_, 6)) {
                ClearScreenFlags(prompt_, kAllFlags);
                OpenScreen(prompt_);
                state_ = kConfirm;
            }
            break;
        case kClosing:
            // The message window stays visible until the prompt has closed; then it is hidden and
            // the remaining screens are closed.
            if (IsScreenStatus(prompt_, 6)) {
                SetScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
                CloseScreens();
                state_ = kWaitClosed;
            }
            break;
        case kWaitClosed:
            // The controller ends only when all its screens report status 6. Until then the switch
            // falls out to the result 2, which stands for still running.
            if (AreScreensStatus(6)) {
                return 3;
            }
            break;
        default:
            break;
    }
    return 2;
}
