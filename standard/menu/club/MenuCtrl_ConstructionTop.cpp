/*
 * Lets the player choose between the stadium and the clubhouse side of construction and starts the
 * matching controller in a menu slot of its own. Update loads in state 0, reads the choice in
 * state 1, closes the screens in states 2 and 3, and waits for the background in state 4. The
 * grid's two cells, their decisions 0 and 1 and the class names passed to OpenSide have to stay in
 * the same order. cancelled_ records which way the screen was left and decides whether the
 * background is changed on the way out.
 */
#include "standard/menu/club/MenuCtrl_ConstructionTop.h"

#include <cstdio>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/ConstructionTexts.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kStartMessage = 100000;
constexpr int32_t kCellMessage = 100;
constexpr int32_t kTutorial = 22;
constexpr int32_t kTutorialCounter = 2;

}  // namespace

// Turns the part white while flag is set and leaves it untouched otherwise. Update sets the flag
// through the grid when a side is chosen.
void GridHighlightModifier::Apply(QlvPart* part) {
    if (flag != 0) {
        static constexpr float kWhite[4] = {255, 255, 255, 255};
        part->SetColourProperty(QlvPart::kColour, kWhite);
    }
}

StadiumOrClubhouseGrid::~StadiumOrClubhouseGrid() {
    // Named with its class, so the call is plainly not virtual during destruction.
    StadiumOrClubhouseGrid::ReleaseResources();
}

void StadiumOrClubhouseGrid::ReleaseResources() {
    // The control is built from items of the pack, so it goes before the pack does.
    control.Release();
    pack_.Release(*this);
}

void StadiumOrClubhouseGrid::OnStart() {
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    control.Create(pack_.ItemByName(kParts, "stadium_or_clubhouse"), pack_.Set(kParts), Input(),
                   128, 2, 0, 10000, 2, heap, 1);
    control.CreateCursorFrame(pack_.Item(kLayout, 0), pack_.Set(kLayout), 2);
    // Cells are allocated before they are added; their indices 0 and 1 are what Update receives as
    // decisions.
    control.AllocCells(2);
    control.AddCell(0, 2, nullptr, 2, 0);
    control.AddCell(1, 3, nullptr, 3, 0);
    if (const DrawObjectQlvBase* frame = control.CursorFrame()) {
        // The cast is needed because CursorFrame gives a const pointer. The frame is handed the
        // address of highlight, a member of this grid.
        const_cast<DrawObjectQlvBase*>(frame)->SetPartModifierByName("Cast_0000", &highlight);
    }
}

MenuCtrl_ConstructionTop::MenuCtrl_ConstructionTop(TaskBase* owner, CHeap* heap)
    : MenuCtrl(owner, heap) {
    musicId = 23;
    voiceId = 6;
}

MenuCtrl_ConstructionTop::~MenuCtrl_ConstructionTop() {
    ReleaseScreens();
}

void MenuCtrl_ConstructionTop::CreateScreens() {
    AllocScreenHandles(2);
    CreateMessageWindow(Heap());
    // Without an owner there is no node to add, and the handle stays -1.
    grid_ = Owner() != nullptr ? Owner()->AddNode<StadiumOrClubhouseGrid>(Heap()) : -1;
    AddScreenHandle(grid_);
    messages_.Acquire(*this, construction::kInfoFile);
    state_ = 0;
}

void MenuCtrl_ConstructionTop::ReleaseScreens() {
    messages_.Release(*this);
    ReleaseScreenHandles();
    grid_ = -1;
}

void MenuCtrl_ConstructionTop::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, layer + 1);
}

void MenuCtrl_ConstructionTop::Start() {
    // The messages must be read before Guide can use them a few lines below.
    messages_.Read();
    StartScreens();
    SetScreenInput(grid_, GetPadState());
    OpenScreen(grid_);
    messages_.Guide(*this, kStartMessage);
    guideId_ = kStartMessage;
    OpenMessageWindow(0);
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    if (menu != nullptr) {
        menu->SetBackground(2, 4);
    }
    // Puts the cursor back on the second cell if that was the last choice; after 0 or -1 it is
    // left where it starts.
    if (lastDecision_ > 0) {
        SetScreenCursor(grid_, lastDecision_);
    }
    state_ = 1;
    if (gTutorialTrigger != nullptr && gTutorialTrigger->IsDue(kTutorialCounter, 0)) {
        if (menu != nullptr) {
            menu->OpenEvTutorial(kTutorial, 0);
        }
        // Counted whether or not an owner menu was there to open the tutorial.
        gTutorialTrigger->Count(kTutorialCounter);
    }
}

// Opens a slot, builds the named controller on the slot's heap and pushes it. Returns false, with
// nothing left open, if any step fails.
bool MenuCtrl_ConstructionTop::OpenSide(const char* className) {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    if (menu == nullptr) {
        return false;
    }
    const int32_t slot = menu->OpenMenuSlot("CONSTRUCTION", kSideSlotBytes, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    if (s == nullptr) {
        std::fprintf(stderr, "construction: no menu slot of %u bytes for %s\n", kSideSlotBytes,
                     className);
        return false;
    }
    MenuCtrl* ctrl = CreateMenuCtrl(className, menu, nullptr, 0, &s->heap);
    if (ctrl == nullptr || !menu->PushScreen(ctrl, 0, 1, slot)) {
        if (ctrl != nullptr) {
            // The controller lives on the slot's heap, so it is destroyed before the slot is
            // closed.
            MenuCtrl::Destroy(ctrl);
        }
        menu->CloseMenuSlot(slot);
        return false;
    }
    return true;
}

int32_t MenuCtrl_ConstructionTop::Update() {
    auto* grid = dynamic_cast<StadiumOrClubhouseGrid*>(GetScreen(grid_));
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1: {
            const int32_t cursor = GetScreenCursor(grid_);
            // The guide follows the cursor: cell 1 gives 101, and a negative cursor counts as cell
            // 0.
            guideId_ = kCellMessage + (cursor < 0 ? 0 : cursor);
            messages_.Guide(*this, guideId_);
            // The grid's decision is read only in status 4 or 5; in any other it counts as -1, no
            // choice.
            const int32_t d = IsScreenStatus(grid_, 4) || IsScreenStatus(grid_, 5)
                                  ? GetScreenDecision(grid_)
                                  : -1;
            lastDecision_ = d;
            if (d == 0 || d == 1) {
                OpenSide(d == 0 ? "MenuCtrl_Construction" : "MenuCtrl_ClubFacility");
                state_ = 2;
                cancelled_ = 0;
                if (grid != nullptr) {
                    grid->highlight.flag = 1;
                }
            } else if (d == kCancel) {
                if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                    menu->PopScreen();
                }
                state_ = 2;
                cancelled_ = 1;
                if (grid != nullptr) {
                    grid->highlight.flag = 0;
                }
            }
            return 2;
        }
        case 2:
            if (IsScreenStatus(grid_, 4) || IsScreenStatus(grid_, 5)) {
                CloseScreens();
                state_ = 3;
            }
            return 2;
        case 3:
            if (AreScreensStatus(6)) {
                // Only a chosen side switches the background; a cancel leaves it alone, which is
                // why state 4 does not wait in that case.
                if (cancelled_ == 0) {
                    if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                        menu->SetBackground(0, 4);
                    }
                }
                state_ = 4;
            }
            return 2;
        case 4: {
            if (cancelled_ != 0) {
                return 3;
            }
            TaskMenuResident* resident = GetMenuResidentTask();
            // Holds the screen until the background change has settled; with no resident task
            // there is nothing to wait for.
            return resident == nullptr || resident->IsBackgroundSettled() ? 3 : 2;
        }
        default:
            return 2;
    }
}
