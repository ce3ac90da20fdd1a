/*
 * Lets one side of a finished match choose what comes next and brings the other side to the same
 * choice. NetContinueMenu builds the four-row list; the controller reads its decision, sends the
 * row and waits for the list to close, while the other side polls the link for that word. Both
 * paths meet in state 4, where choice_ goes to the mission and Update returns 3.
 */
#include "standard/menu/system/MenuCtrl_NetContinue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "standard/app/MissionVersusMatch.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/system/NetVersusLinks.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kTitleText = 294;
constexpr int32_t kFirstRowText = 295;

}  // namespace

// May run more than once: built_ limits the release of the parts to those OnStart has created.
// They go before the layouts are closed, because they were created from the layouts' items and
// sets.
void NetContinueMenu::ReleaseResources() {
    if (built_) {
        title_.Release();
        for (ListPart& r : rows_) {
            r.Release();
        }
        built_ = false;
    }
    control.Release();
    layout_.Close();
    parts_.Close();
    cursor_.Close();
}

void NetContinueMenu::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kCommonPack, "cmn_menu_layout", heap);
    parts_.Open(kCommonPack, "cmn_menu_parts", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    control.Create(layout_.Item(0), layout_.Set(), Input(), 0, kRows, kRows, 1, kCancel, heap);
    control.SetCancelRow(kRows - 1);
    for (int32_t r = 0; r < kRows; ++r) {
        // The rows take 2 to 5, leaving 1 for the title part added below.
        control.AddRow(2 + r, 0, 0);
    }
    title_.Create(parts_.Item(0), parts_.Set(), heap);
    title_.AllocAttachSlots(1);
    title_.AllocTextBoxes(1);
    title_.AddTextBox(2, 3, SysMsgTable3Text(kTitleText), 0, 32, 0);
    control.AddFixedPart(1, &title_, 0, 0);
    for (int32_t r = 0; r < kRows; ++r) {
        ListPart& p = rows_[r];
        p.Create(parts_.Item(4), parts_.Set(), heap);
        p.SetCursorLayout(6, cursor_.ItemByName("select_board_cursor"), cursor_.Set());
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AddTextBox(7, 8, SysMsgTable3Text(kFirstRowText + r), 0, 32, 0);
        control.AttachRowPart(&p, 0);
    }
    built_ = true;
}

MenuCtrl_NetContinue::MenuCtrl_NetContinue(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    musicId = 8;
}

void MenuCtrl_NetContinue::SetLayer(int32_t priority) {
    layer_ = priority;
    SetScreensLayer(priority);
}

void MenuCtrl_NetContinue::CreateScreens() {
    AllocScreenHandles(2);
    menu_ = AddSystemScreen<NetContinueMenu>(*this);
    state_ = 0;
}

void MenuCtrl_NetContinue::Start() {
    SetScreenInput(menu_, GetPadState());
    StartScreens();
    // With no mission role_ stays 0 and this side waits for a choice.
    if (MissionVersusMatch* m = NetVersusMission()) {
        m->GetRegulation(&role_, reinterpret_cast<uint8_t*>(&opponent_));
    }
    SetScreensFlags(MenuScreen::kFlagHidden);
    if (role_ != 0) {
        ClearScreenFlags(menu_, MenuScreen::kFlagHidden);
        state_ = 1;
    } else {
        NetShowLoading(2, 4);
        state_ = 3;
    }
}

// Words beyond the ends move to the nearest row: 7 becomes 3 and -2 becomes 0.
int32_t MenuCtrl_NetContinue::ReceivedChoice(int32_t word) {
    return std::clamp(word, 0, 3);
}

int32_t MenuCtrl_NetContinue::Update() {
    CTaskAdhoc* link = CTaskAdhoc::Find();
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (IsScreenStatus(menu_, 4)) {
                // The row stays local until Send accepts it; on a refusal the state is kept, and
                // the decision is read and sent again on the next call.
                const int32_t row = GetScreenDecision(menu_);
                // The choice goes out once the kind's previous message has gone.
                if (link == nullptr || link->Send(kAdhocContinue, &row) != 0) {
                    break;
                }
                choice_ = row;
                CloseScreens();
                state_ = 2;
            }
            break;
        case 2:
            // The sender moves on to state 4 only after its list has closed.
            if (AreScreensStatus(6)) {
                state_ = 4;
            }
            break;
        case 3:
            if (link == nullptr) {
                break;
            }
            // The word is copied out before Release, and choice_ gets the clamped value, so the
            // mission is not given a received number outside 0 to 3.
            if (AdhocReceipt r = link->Take(1u << kAdhocContinue)) {
                int32_t word = 0;
                std::memcpy(&word, r.Message().data, 4);
                choice_ = ReceivedChoice(word);
                if (choice_ != word) {
                    std::fprintf(stderr, "NET_CONTINUE: received choice %d kept as %d\n",
                                 static_cast<int>(word), static_cast<int>(choice_));
                }
                r.Release();
                NetHideLoading();
                state_ = 4;
            }
            break;
        case 4:
            if (MissionVersusMatch* m = NetVersusMission()) {
                m->SetContinueChoice(choice_);
            }
            return 3;
        default:
            break;
    }
    return 2;
}
