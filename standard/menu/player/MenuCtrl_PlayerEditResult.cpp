// The ability, determination and storing steps of the player edit.
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionPlayerEdit.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/player/AbilityPointsScreen.h"
#include "standard/menu/player/ColorGridScreen.h"
#include "standard/menu/player/MenuCtrl_PlayerEdit.h"
#include "standard/menu/player/PlayerEditDialScreen.h"
#include "standard/menu/player/PlayerEditPickScreens.h"
#include "standard/menu/player/PlayerEditRollPanels.h"
#include "standard/menu/player/PlayerEditSheetScreen.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kCancel = kEditCancel;
constexpr int32_t kTable1 = 1;
constexpr uint32_t kStrip = MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;
// Size asked for the save screen's own menu slot: 1920 * 1024 = 1,966,080 bytes.
constexpr int32_t kSaveSlotBytes = 1920 * 1024;

}  // namespace

// Prepares the rolls and waits for Enter. Stopping and Allotment also come back to state 19 for a
// new roll, so the entry pass resets the panels and the points and does not rely on a first visit.
void MenuCtrl_PlayerEdit::AbilityStart() {
    AbilityPointsScreen* points = Points();
    if (entered_ != 0) {
        if (points != nullptr) {
            points->ShowHint(0);
        }
        depth_ = 0;
        // The sheet's values go into the record before any ability is rolled.
        if (EditPlayerRecord* r = EditRecord(); r != nullptr && Sheet() != nullptr) {
            Sheet()->ApplyTo(*r);
        }
        PreviewSetDrawFlag(0);
        // This loop and the ones like it need the screen numbers from kAbilityPanel to kBanner to
        // be consecutive.
        for (int32_t s = kAbilityPanel; s <= kBanner; ++s) {
            OpenIt(s);
        }
        // Ends at kCommentPanel because the static_cast holds for roll panels alone. The banner is
        // opened above but is not one of them.
        for (int32_t s = kAbilityPanel; s <= kCommentPanel; ++s) {
            if (auto* panel = static_cast<PlayerEditRollPanelScreen*>(ScreenAt(s))) {
                panel->Open(2);
            }
        }
        if (points != nullptr) {
            points->SetBudgetPanel(2);
        }
        SetHelpLine(kTable1, 5100);
        if (points != nullptr) {
            points->ResetAll();
        }
        SetScreenFlags(handles_[kPoints], kStrip);
    }
    PadState* pad = GetPadState();
    if (pad != nullptr && pad->IsEnterPressed()) {
        GoTo(20);
    }
}

// Sets the panels and the points rolling together on entry, then leaves them running until Enter
// moves on to the stopping state.
void MenuCtrl_PlayerEdit::Spinning() {
    if (entered_ != 0) {
        depth_ = 0;
        for (int32_t s = kAbilityPanel; s <= kCommentPanel; ++s) {
            if (auto* panel = static_cast<PlayerEditRollPanelScreen*>(ScreenAt(s))) {
                panel->StartSpin();
            }
        }
        if (AbilityPointsScreen* points = Points()) {
            points->StartRoll();
        }
        SetHelpLine(kTable1, 5101);
    }
    PadState* pad = GetPadState();
    if (pad != nullptr && pad->IsEnterPressed()) {
        GoTo(21);
    }
}

// Stops the panels one after another. Entry stops just the first; a panel that reaches spin state
// 3 lets the next one be asked to stop, and the points roll comes last.
void MenuCtrl_PlayerEdit::Stopping() {
    auto panel = [&](int32_t s) { return static_cast<PlayerEditRollPanelScreen*>(ScreenAt(s)); };
    AbilityPointsScreen* points = Points();
    if (entered_ != 0) {
        depth_ = 0;
        if (panel(kAbilityPanel) != nullptr) {
            panel(kAbilityPanel)->StopNow();
        }
    }
    PadState* pad = GetPadState();
    if (pad != nullptr && pad->IsCancelPressed()) {
        // Roll everything again.
        for (int32_t s = kAbilityPanel; s <= kCommentPanel; ++s) {
            if (panel(s) != nullptr) {
                panel(s)->SetSpinState(0);
                panel(s)->Open(2);
            }
        }
        if (points != nullptr) {
            points->SetRollState(0);
            points->SetBudgetPanel(2);
        }
        MenuPlaySeOfBank(0, 2);
        GoTo(19);
        // Leaves before the chain below can look at panels that have just been reset.
        return;
    }
    // The bound leaves out kCommentPanel because the body reaches for panel s + 1. A panel may be
    // asked to stop in several passes, since its predecessor stays in state 3.
    for (int32_t s = kAbilityPanel; s < kCommentPanel; ++s) {
        if (panel(s) != nullptr && panel(s)->SpinState() == 3 && panel(s + 1) != nullptr) {
            panel(s + 1)->RequestStop();
        }
    }
    if (panel(kCommentPanel) != nullptr && panel(kCommentPanel)->SpinState() == 3 &&
        points != nullptr) {
        // Repeated in each pass after the last panel has stopped, until the roll state reaches 3
        // and the allotment can begin.
        points->StopRoll();
        if (points->RollState() == 3) {
            points->ShowHint(1);
            GoTo(22);
        }
    }
}

void MenuCtrl_PlayerEdit::Allotment() {
    AbilityPointsScreen* points = Points();
    if (points == nullptr) {
        return;
    }
    if (entered_ != 0) {
        depth_ = 0;
        points->editMode = 1;
        OpenIt(kPoints);
        SetHelpLine(kTable1, 5103);
    }
    const int32_t d = Decision(kPoints);
    // Decisions below kRows are rows to edit, while kDone and kCancel are separate values. A row
    // that BeginEditRow refuses shows message 6200 and enters this state again.
    if (d >= 0 && d < AbilityPointsScreen::kRows) {
        if (points->BeginEditRow(d) != 0) {
            GoTo(23);
        } else {
            ShowTimed(6200);
            GoTo(22);
        }
    } else if (d == AbilityPointsScreen::kDone) {
        GoTo(24);
    } else if (d == kCancel) {
        // The cancel decision stays in place while the question is open, so Ask is reached again
        // in each pass. Answer 0 discards the roll and goes back to state 19; answer 1 keeps the
        // allotment going.
        const int32_t a = Ask(5506);
        if (a == 0) {
            CloseAsk();
            GoTo(19);
        } else if (a == 1) {
            CloseAsk();
            SetState(22);
        }
    }
}

// Enter keeps the row's change and Cancel takes it back. Both return to the allotment.
void MenuCtrl_PlayerEdit::EditingRow() {
    AbilityPointsScreen* points = Points();
    if (entered_ != 0) {
        depth_ = 0;
    }
    PadState* pad = GetPadState();
    if (points != nullptr && pad != nullptr) {
        if (pad->IsEnterPressed()) {
            points->EndEditRow();
            GoTo(22);
        } else if (pad->IsCancelPressed()) {
            points->CancelEditRow();
            GoTo(22);
        }
    }
    // Placed after the pad handling, so a pass that ends or cancels the edit already previews the
    // outcome.
    if (auto* ability = static_cast<AbilityRollPanelScreen*>(ScreenAt(kAbilityPanel))) {
        ability->PreviewPoints();
    }
}

void MenuCtrl_PlayerEdit::AllotmentEnd() {
    if (entered_ != 0) {
        depth_ = 0;
    }
    // Answer 0 closes the points screen and lets the results be applied; answer 1 returns to the
    // allotment. Any other value means the question is still open.
    const int32_t a = Ask(5505);
    if (a == 0) {
        CloseIt(kPoints);
        CloseAsk();
        GoTo(25);
    } else if (a == 1) {
        CloseAsk();
        GoTo(22);
    }
}

// Screens 48 to 52 are the roll panels, each cast to its own type to reach its Apply. A panel that
// does not exist is skipped.
void MenuCtrl_PlayerEdit::ApplyResults() {
    if (auto* p = static_cast<AbilityRollPanelScreen*>(ScreenAt(48))) {
        p->Apply();
    }
    if (auto* p = static_cast<GridCellRollPanelScreen*>(ScreenAt(49))) {
        p->Apply();
    }
    if (auto* p = static_cast<GrowthTypeRollPanelScreen*>(ScreenAt(50))) {
        p->Apply();
    }
    if (auto* p = static_cast<FeatureRollPanelScreen*>(ScreenAt(51))) {
        p->Apply();
    }
    if (auto* p = static_cast<PlayStyleRollPanelScreen*>(ScreenAt(52))) {
        p->Apply();
    }
    EditPlayerRecord* r = EditRecord();
    SquadMember* m = EditMember();
    if (r != nullptr && m != nullptr) {
        // Runs after the five Apply calls, so their results are in place before the defaults are
        // worked out. The face settings are then read back from the preview into the record.
        sim_edit_player_defaults(*m, *r);
        PreviewGetFaceParams(r->face_settings);
    }
    GoTo(28);
}

// With again set, the panels are reopened and the preview is filled anew with face, height, build
// and colour. Otherwise the preview still holds them and just has to be drawn.
void MenuCtrl_PlayerEdit::Confirmation(bool again) {
    PlayerEditSheetScreen* sheet = Sheet();
    if (entered_ != 0) {
        depth_ = 0;
        if (again) {
            for (int32_t s = kAbilityPanel; s <= kCommentPanel; ++s) {
                OpenIt(s);
            }
            OpenIt(kBanner);
            PreviewSetDrawFlag(1);
            PreviewSetFaceParams(faceCopy_);
            if (auto* height = static_cast<PlayerEditDialScreen*>(ScreenAt(kHeightDial))) {
                PreviewSetHeight(height->confirmed);
            }
            PreviewSetBuild(ChoiceListScreen::RowValue(buildRow_));
            if (auto* colours = static_cast<ColorGridScreen*>(ScreenAt(kModelColor))) {
                colours->ApplyCommitted();
            }
            // Comes after all the preview's values are set, so the render uses the restored
            // player.
            PreviewRender();
        } else {
            PreviewSetDrawFlag(1);
        }
        PreviewSetMode(0);
        OpenIt(kSheet);
        if (sheet != nullptr) {
            sheet->UseResultLayout();
            if (EditMember() != nullptr) {
                sheet->ShowAptitudes(*EditMember());
            }
        }
        ShowGrowthHelp();
        promptShown_ = 0;
        return;
    }
    PadState* pad = GetPadState();
    // Until the question is shown, the step waits for the sheet to reach status 3 and then reads
    // the pad: Enter asks, Cancel goes back to the allotment.
    if (promptShown_ == 0) {
        if (Status(kSheet) != 3 || pad == nullptr) {
            return;
        }
        if (pad->IsEnterPressed()) {
            Ask(5508, true);
            promptShown_ = 1;
        } else if (pad->IsCancelPressed()) {
            PreviewSetDrawFlag(0);
            CloseIt(kSheet);
            GoTo(22);
        }
        return;
    }
    const int32_t a = Ask(5508, true);
    if (a == 0) {
        // The first confirmation saves the face for a possible repeat. On a repeat the preview was
        // itself loaded from faceCopy_, so there is nothing new to save.
        if (!again) {
            PreviewGetFaceParams(faceCopy_);
        }
        PreviewSetDrawFlag(0);
        CloseAll();
        // CloseAll is used here in place of CloseAsk, so the asking flag has to be cleared by
        // hand.
        asking_ = false;
        GoTo(29);
    } else if (a == 1) {
        PreviewSetDrawFlag(0);
        CloseAsk();
        GoTo(28);
    }
}

void MenuCtrl_PlayerEdit::Photo() {
    const SquadMember* m = EditMember();
    // Without a member the photo is requested with id 0xffff.
    EditPhotoRequest(0, m != nullptr ? m->player_id : 0xffff);
    // Makes Store wait for this request and publish its photo, rather than take that part as done.
    photoWait_ = 0;
    GoTo(30);
}

const uint8_t* MenuCtrl_PlayerEdit::PublishedPhoto() const {
    return gPlayerEditPhoto;
}

void MenuCtrl_PlayerEdit::PublishPhoto() {
    if (gPlayerEditPhoto == nullptr) {
        return;
    }
    // The slot holds 16,416 bytes; the rest of the stored photo block stays zero.
    std::memset(gPlayerEditPhoto, 0, kPhotoBytes);
    // With no image the whole block stays zero, so an earlier photo cannot be stored with this
    // player.
    if (const uint8_t* image = EditPhotoImage(0)) {
        std::memcpy(gPlayerEditPhoto, image, kEditPhotoSlotBytes);
    }
}

// Runs over several passes: wait for the photo, publish it once, wait for the screens to close,
// then remove the preview and push the save screen. photoWait_ keeps later passes from publishing
// again.
void MenuCtrl_PlayerEdit::Store() {
    if (photoWait_ == 0) {
        if (!EditPhotoReady(0)) {
            return;
        }
        PublishPhoto();
        photoWait_ = 1;
    }
    if (!AllClosed()) {
        return;
    }
    DeleteFacePreview();
    OpenSaveScreen(2, 0);
    finished_ = 1;
    GoTo(31);
}

void MenuCtrl_PlayerEdit::AfterStore() {
    CreateFacePreview();
    // OpenSaveScreen zeroes storeResult_ before the save screen gets its address. A non-zero
    // result goes to state 32 with the record kept; zero clears the player and goes to state 4.
    if (storeResult_ != 0) {
        GoTo(32);
        return;
    }
    if (EditRecord() != nullptr && EditMember() != nullptr) {
        sim_edit_player_clear(*EditMember(), *EditRecord());
    }
    GoTo(4);
}

void MenuCtrl_PlayerEdit::StoredPlayers() {
    if (!AllClosed()) {
        return;
    }
    DeleteFacePreview();
    OpenSaveScreen(3, 1);
    finished_ = 1;
    // CreateScreens and Start run again when the save screen pops.
}

// Builds the parameter block in the shared scratch buffer, creates the save controller on its own
// slot's heap and pushes it. A failure is undone here and reported as false.
bool MenuCtrl_PlayerEdit::OpenSaveScreen(int32_t kind, uint32_t flags) {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    if (menu == nullptr) {
        return false;
    }
    auto* block = static_cast<int32_t*>(GetMemoryManager().TakeScratchBuffer());
    if (block == nullptr) {
        return false;
    }
    // The block is 20 bytes, or five 32-bit words: word 1 is the kind and word 4 the guest address
    // for the result. Only kind 2 passes an address; other kinds leave it 0.
    std::memset(block, 0, 20);
    block[1] = kind;
    storeResult_ = 0;
    block[4] = kind == 2 ? static_cast<int32_t>(guest::toGuest(&storeResult_)) : 0;
    const int32_t slot = menu->OpenMenuSlot("SETSAVE", kSaveSlotBytes, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    MenuCtrl* save =
        s != nullptr ? CreateMenuCtrl("MenuCtrl_SettingSave", menu, block, 20, &s->heap) : nullptr;
    // Returned on success and failure alike, before the push. The block must not be read after
    // this point.
    GetMemoryManager().ReturnScratchBuffer();
    if (save == nullptr || !menu->PushScreen(save, 0, flags, slot)) {
        if (save != nullptr) {
            // The controller lives on the slot's heap, so it is destroyed with that heap in scope
            // and before the slot is closed. A negative slot was never opened and needs no
            // closing.
            HeapScope scope(&s->heap);
            MenuCtrl::Destroy(save);
        }
        if (slot >= 0) {
            menu->CloseMenuSlot(slot);
        }
        return false;
    }
    return true;
}
