/*
 * Runs the clubhouse facility screen, where the player browses what is built, expands the
 * clubhouse, orders facilities and removes them. Update runs one state per frame: 4 is the menu, 5
 * the browsing of the list, 6 to 8 the three jobs, 9 a notice, and 0, 2 and 3 wait for loading and
 * closing. The jobs share one pattern: pick a row, pass the checks, answer the prompt, then change
 * the simulation and return to the menu. State changes, prompts, notices and funds go through
 * ConstructionCtrlBase, whose enter_ and promptOpen_ the states read.
 */
#include "standard/menu/club/MenuCtrl_ClubFacility.h"

#include "standard/app/TaskMenu.h"
#include "standard/menu/club/ConstructionLists.h"
#include "standard/menu/club/FacilityInfoViews.h"
#include "standard/menu/club/FacilityListScreens.h"
#include "standard/menu/club/FacilityPictureScreen.h"
#include "standard/sim/sim_construction.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr uint32_t kAllFlags = 0xFFFFFFFFu;
constexpr int32_t kStartMessage = 1;
constexpr int32_t kMenuGuide = 10200;
constexpr int32_t kNoFundsForExpansion = 10600;
constexpr int32_t kExpansionUnderWay = 10700;
constexpr int32_t kNoExpansion = 10800;
constexpr int32_t kNothingToBuild = 10801;
constexpr int32_t kNothingToRemove = 10802;
constexpr int32_t kNoFunds = 602;
constexpr int32_t kNoSpaces = 603;
constexpr int32_t kAskExpansion = 6;
constexpr int32_t kAskOrder = 8;
constexpr int32_t kAskRemoval = 9;
constexpr int32_t kGuideEntry = 16;

template <class T>
T* As(MenuScreen* s) {
    return dynamic_cast<T*>(s);
}

}  // namespace

MenuCtrl_ClubFacility::MenuCtrl_ClubFacility(TaskBase* owner, CHeap* heap)
    : ConstructionCtrlBase(owner, heap) {
    // Must match the case in Update that waits for NoticeDone, as notices are shown in this state.
    noticeState_ = 9;
    textsEntry_ = 3;
    for (int32_t& h : screens_) {
        h = -1;
    }
}

MenuCtrl_ClubFacility::~MenuCtrl_ClubFacility() {
    ReleaseScreens();
}

void MenuCtrl_ClubFacility::Setup(const void*, uint32_t) {
    CreateScreens();
}

void MenuCtrl_ClubFacility::CreateScreens() {
    AllocScreenHandles(15);
    CreateMessageWindow(Heap());
    handleCount_ = 0;
    screens_[kList] = AddScreen<FacilityListScreen>();
    screens_[kMenu] = AddScreen<FacilityMenuScreen>();
    screens_[kBuilt] = AddScreen<BuiltFacilityView>();
    screens_[kLevel] = AddScreen<ClubhouseLevelView>();
    screens_[kExpansion] = AddScreen<ClubhouseExpansionView>();
    screens_[kType] = AddScreen<ClubhouseFacilityView>();
    screens_[kExpansionList] = AddScreen<ClubhouseExpansionList>();
    screens_[kBuildList] = AddScreen<ClubhouseFacilityBuildList>();
    screens_[kRemoveList] = AddScreen<ClubhouseFacilityRemoveList>();
    screens_[kPrompt] = AddScreen<YesNoPrompt>();
    screens_[kPicture] = AddScreen<FacilityPictureScreen>(0);
    screens_[kProgress] = AddScreen<ClubhouseExpansionProgressView>();
    screens_[kGuide] = AddScreen<HelpScreen>();
    // The base class works with prompt_, so the handle is stored there as well; ReleaseScreens
    // resets both.
    prompt_ = screens_[kPrompt];
    if (auto* p = As<YesNoPrompt>(GetScreen(prompt_))) {
        p->SetMessageText(u"ZoutikuSuru?");
    }
    AcquireFiles(true);
    state_ = 0;
}

void MenuCtrl_ClubFacility::ReleaseScreens() {
    ReleaseFiles();
    ReleaseScreenHandles();
    for (int32_t& h : screens_) {
        h = -1;
    }
    handleCount_ = 0;
    prompt_ = -1;
}

void MenuCtrl_ClubFacility::SetLayer(int32_t layer) {
    layer_ = layer;
    // All screens get the base layer first, then the exceptions follow: pop-up lists and picture
    // at 2, facility list and message window at 3, guide at 4 and the prompt on top at 5.
    SetScreensLayer(layer);
    SetScreenLayer(screens_[kList], layer + 3);
    SetScreenLayer(messageWindowHandle_, layer + 3);
    for (Screen s : {kExpansionList, kBuildList, kRemoveList, kPicture}) {
        SetScreenLayer(screens_[s], layer + 2);
    }
    SetScreenLayer(screens_[kPrompt], layer + 5);
    SetScreenLayer(screens_[kGuide], layer + 4);
}

// Called by Start and again after an order or a removal, because either one changes what can be
// built, removed and browsed.
void MenuCtrl_ClubFacility::RefreshLists() {
    if (auto* l = As<FacilityListScreen>(ScreenOf(kList))) {
        l->Refresh();
    }
    if (auto* l = As<ConstructionChoiceList>(ScreenOf(kExpansionList))) {
        l->Refresh();
    }
    for (Screen s : {kBuildList, kRemoveList}) {
        if (auto* l = As<ConstructionItemList>(ScreenOf(s))) {
            l->Refresh();
        }
    }
}

void MenuCtrl_ClubFacility::Start() {
    StartScreens();
    ChangeState(4);
    for (Screen s : {kList, kMenu, kExpansionList, kBuildList, kRemoveList, kPrompt, kProgress}) {
        SetScreenInput(screens_[s], GetPadState());
    }
    // Everything is hidden first, then the menu, picture, guide and facility list are brought
    // back. The other screens stay hidden until a state shows them.
    for (int32_t s = 0; s < kScreens; ++s) {
        SetScreenFlags(screens_[s], MenuScreen::kFlagHidden);
    }
    for (Screen s : {kMenu, kPicture, kGuide}) {
        ClearScreenFlags(screens_[s], kAllFlags);
    }
    ClearScreenFlags(screens_[kList], kAllFlags);
    SetScreenFlags(screens_[kList], 28);
    RefreshLists();
    ShowGuideMessage(2, kStartMessage);
    OpenMessageWindow(0);
    SetScreenInput(messageWindowHandle_, GetPadState());
    if (auto* g = As<HelpScreen>(ScreenOf(kGuide))) {
        g->SetEntries(kGuideEntry, -1);
    }
}

void MenuCtrl_ClubFacility::MenuState() {
    const int32_t menu = screens_[kMenu];
    if (Entering() != 0) {
        OpenScreen(menu);
        ClearScreenFlags(menu, kAllFlags);
    }
    const int32_t d = Decision(menu);
    auto* list = As<FacilityListScreen>(ScreenOf(kList));
    const int32_t entries = list != nullptr ? list->EntryCount() : 0;
    if (d < 0) {
        // Browsing needs at least one entry, since BrowseState reads the current entry without
        // checking for an empty list. The menu stays on view with its cursor inactive.
        if (GetPadState() != nullptr && GetPadState()->IsPressed(kPadSquare) && entries > 0) {
            MenuPlaySe(0);
            ChangeState(5);
            SetScreenFlags(menu, MenuScreen::kFlagCursorInactive | MenuScreen::kFlagNoEnterCancel);
            ClearScreenFlags(screens_[kList], kAllFlags);
        }
    } else if (d == 10) {
        CloseScreen(screens_[kGuide]);
        CloseMessageWindow();
        CloseScreen(menu);
        CloseScreen(screens_[kList]);
        // State 2 waits for the message window closed above to reach status 6 before it closes the
        // remaining screens.
        ChangeState(2);
    } else if (d == 0) {
        // Work in progress is tested before the list, so the player gets the progress view with
        // its notice rather than a choice. Update closes that view once the notice is done.
        if (sim_clubhouse_expansion_in_progress()) {
            ShowScreen(screens_[kProgress]);
            ShowNotice(kExpansionUnderWay);
        } else if (auto* l = As<ConstructionChoiceList>(ScreenOf(kExpansionList));
                   l != nullptr && l->RowCount() > 0) {
            float pos[2] = {0, 0};
            GetScreenCursorPos(menu, pos);
            // Places the expansion list 14 units further along y than the menu cursor: a cursor at
            // y 100 puts it at 114.
            pos[1] += 14.0f;
            SetScreenAnchor(screens_[kExpansionList], pos);
            ChangeState(6);
        } else {
            ShowNotice(kNoExpansion);
        }
    } else if (d == 1) {
        auto* l = As<ConstructionItemList>(ScreenOf(kBuildList));
        if (l != nullptr && l->RowCount() > 0) {
            ChangeState(7);
        } else {
            ShowNotice(kNothingToBuild);
        }
    } else if (d == 2) {
        auto* l = As<ConstructionItemList>(ScreenOf(kRemoveList));
        if (l != nullptr && l->RowCount() > 0) {
            ChangeState(8);
        } else {
            ShowNotice(kNothingToRemove);
        }
    }
    const int32_t cursor = GetScreenCursor(menu);
    // A negative cursor counts as row 0, so the message number stays at 10200 or above.
    ShowGuideMessage(1, kMenuGuide + (cursor < 0 ? 0 : cursor));
}

void MenuCtrl_ClubFacility::BrowseState() {
    const int32_t list = screens_[kList];
    auto* l = As<FacilityListScreen>(ScreenOf(kList));
    if (Entering() != 0) {
        // An entry value of 2 keeps the cursor where it was; other entries start at the first
        // facility.
        if (Entering() != 2) {
            SetScreenCursor(list, 0);
        }
        ClearScreenFlags(list, kAllFlags);
        SetScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
        ShowScreen(screens_[kBuilt]);
        CloseScreen(screens_[kGuide]);
        SetScreenFlags(screens_[kMenu], MenuScreen::kFlagInputOff);
    }
    if (l != nullptr) {
        const FacilitySlot& e = l->GetCurrentEntry();
        // The screen was created as a BuiltFacilityView, so this cast finds it only if that class
        // derives from ClubhouseFacilityView.
        if (auto* v = As<ClubhouseFacilityView>(ScreenOf(kBuilt))) {
            v->ShowEntry(e, l->GetUpgradeState());
        }
        ShowGuideMessage(2, e.item_id);
    }
    if (GetPadState() != nullptr && GetPadState()->IsPressed(kPadCancel)) {
        ChangeState(4);
        SetScreenFlags(list, MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
        CloseScreen(screens_[kBuilt]);
        ShowScreen(screens_[kGuide]);
        // Undoes the block set on entry. Without it the menu would take no input when the player
        // returns to it.
        ClearScreenFlags(screens_[kMenu], MenuScreen::kFlagInputOff);
        MenuPlaySe(2);
    }
}

void MenuCtrl_ClubFacility::ExpansionState() {
    const int32_t listHandle = screens_[kExpansionList];
    auto* list = As<ConstructionChoiceList>(ScreenOf(kExpansionList));
    if (Entering() != 0) {
        ShowScreen(listHandle);
        ResetCursor(listHandle);
        ShowScreen(screens_[kLevel]);
        ShowScreen(screens_[kExpansion]);
    }
    const int32_t target = list != nullptr ? list->SecondValue(list->CurrentRow()) : 0;
    // The level is set only when the row's target differs from the one shown. The cast relies on
    // ClubhouseExpansionView deriving from ClubhouseLevelView.
    if (auto* v = As<ClubhouseLevelView>(ScreenOf(kExpansion));
        v != nullptr && v->Level() != target) {
        v->SetLevel(target);
    }
    const uint8_t* rec = sim_clubhouse_level_master(target);
    const int32_t d = Decision(listHandle);
    if (d == kCancel) {
        ChangeState(4);
    } else if (d < -1) {
        OpenScreen(listHandle);
    } else if (d >= 0) {
        // The record holds the price in units of 10000: a byte of 50 means 500000 before the
        // discount.
        const int32_t cost = sim_building_work_discounted_cost(rec[0] * 10000);
        // Funds are checked before the question opens and not again while it is open. The return
        // skips the closing block at the end, so the list and both views stay up under the notice.
        if (promptOpen_ == 0 && sim_state().own.funds < cost) {
            ShowNotice(kNoFundsForExpansion);
            return;
        }
        const int32_t answer = Ask(kAskExpansion);
        // 0 is yes and -1 means still waiting, so on -1 neither branch runs. Any other answer
        // opens the list again for a new choice.
        if (answer == 0) {
            sim_clubhouse_expansion_start();
            pendingSound_ = 0;
            AddFunds(14, -cost);
            ShowFundsOnTopBar(1, 1);
            if (list != nullptr) {
                list->Refresh();
            }
            SetScreenLayer(listHandle, layer_ + 2);
            ChangeState(4);
        } else if (answer > 0 || answer < -1) {
            OpenScreen(listHandle);
        }
    }
    // The common way out: after a change back to the menu, enter_ is set and the screens this
    // state opened are closed in one place.
    if (enter_ != 0) {
        CloseScreen(listHandle);
        CloseScreen(screens_[kLevel]);
        CloseScreen(screens_[kExpansion]);
    }
    ShowGuideMessage(1, kMenuGuide);
}

void MenuCtrl_ClubFacility::OrderState() {
    const int32_t listHandle = screens_[kBuildList];
    auto* list = As<ConstructionItemList>(ScreenOf(kBuildList));
    if (Entering() != 0) {
        ShowScreen(screens_[kType]);
        ResetCursor(listHandle);
        ShowScreen(listHandle);
    }
    const int32_t type = list != nullptr ? list->GetCurrentItem() : 0;
    if (auto* v = As<ClubhouseFacilityView>(ScreenOf(kType))) {
        v->ShowType(type, -1);
    }
    const uint8_t* rec = sim_clubhouse_facility_master(type);
    const int32_t d = Decision(listHandle);
    if (d == kCancel) {
        ChangeState(4);
    } else if (d < -1) {
        OpenScreen(listHandle);
    } else if (d >= 0) {
        // The order status is asked for only before the prompt opens: 1 reports missing space, 2
        // missing funds. As in ExpansionState, the return leaves the list and the view open under
        // the notice.
        if (promptOpen_ == 0) {
            const int32_t status = sim_clubhouse_facility_order_status(type);
            if (status == 1 || status == 2) {
                ShowNotice(status == 1 ? kNoSpaces : kNoFunds);
                return;
            }
        }
        const int32_t answer = Ask(kAskOrder);
        if (answer == 0) {
            pendingSound_ = 0;
            // The discount depends on the facility type as well as on the price; the record's byte
            // 8 is again in units of 10000.
            const int32_t cost = sim_construction_discounted_cost(type, rec[8] * 10000);
            sim_clubhouse_facility_order(type, 0);
            AddFunds(17, -cost);
            ShowFundsOnTopBar(1, 1);
            RefreshLists();
            ChangeState(4);
        } else if (answer > 0 || answer < -1) {
            OpenScreen(listHandle);
        }
    }
    ShowGuideMessage(2, type);
    if (enter_ != 0) {
        CloseScreen(listHandle);
        CloseScreen(screens_[kType]);
    }
}

void MenuCtrl_ClubFacility::RemoveState() {
    const int32_t listHandle = screens_[kRemoveList];
    auto* list = As<ConstructionItemList>(ScreenOf(kRemoveList));
    if (Entering() != 0) {
        ShowScreen(screens_[kType]);
        ResetCursor(listHandle);
        ShowScreen(listHandle);
    }
    // Here the list's item is a slot number in the facility list, not a type as in OrderState.
    const int32_t slot = list != nullptr ? list->GetCurrentItem() : 0;
    const FacilitySlot& entry = sim_clubhouse_facility_list()[slot];
    // type is a copy, so it still names the chosen facility after the removal calls, while entry
    // refers into the list those calls work on.
    const int32_t type = entry.item_id;
    if (auto* v = As<ClubhouseFacilityView>(ScreenOf(kType))) {
        v->ShowSlot(entry);
    }
    ShowGuideMessage(2, type);
    const int32_t d = Decision(listHandle);
    if (d == kCancel) {
        ChangeState(4);
    } else if (d < -1) {
        OpenScreen(listHandle);
    } else if (d >= 0) {
        const int32_t answer = Ask(kAskRemoval);
        if (answer == 0) {
            pendingSound_ = 1;
            sim_clubhouse_facility_remove(type);
            // Facility 23 goes along with 22, and 25 with 24, if the simulation still allows it
            // once the first one is gone. It doesn't work the other way round: removing 23 leaves
            // 22 standing. A removal doesn't touch the funds.
            if (type == 22 && sim_clubhouse_facility_is_removable(23)) {
                sim_clubhouse_facility_remove(23);
            }
            if (type == 24 && sim_clubhouse_facility_is_removable(25)) {
                sim_clubhouse_facility_remove(25);
            }
            RefreshLists();
            ChangeState(4);
        } else if (answer > 0 || answer < -1) {
            OpenScreen(listHandle);
        }
    }
    if (enter_ != 0) {
        CloseScreen(listHandle);
        CloseScreen(screens_[kType]);
    }
}

int32_t MenuCtrl_ClubFacility::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 3:
            // The owner's screen is popped only when all screens have reached status 6; until then
            // the controller reports 2, still running.
            if (!AreScreensStatus(6)) {
                return 2;
            }
            if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                menu->PopScreen();
            }
            return 3;
        case 2:
            if (IsScreenStatus(messageWindowHandle_, 6)) {
                SetScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
                CloseScreens();
                state_ = 3;
            }
            break;
        case 4:
            MenuState();
            break;
        case 5:
            BrowseState();
            break;
        case 6:
            ExpansionState();
            break;
        case 7:
            OrderState();
            break;
        case 8:
            RemoveState();
            break;
        case 9:
            if (NoticeDone()) {
                CloseScreen(screens_[kProgress]);
            }
            break;
        default:
            break;
    }
    EndFrame();
    auto* list = As<FacilityListScreen>(ScreenOf(kList));
    // The guide is up only while the menu is active and there is something to browse. state_ is
    // read after the step, so a change made in this frame counts at once. The guide is shown again
    // only from status 6 and closed only from status 3, so a transition under way isn't cut short.
    if (state_ == 4 && list != nullptr && list->EntryCount() > 0) {
        if (IsScreenStatus(screens_[kGuide], 6)) {
            ShowScreen(screens_[kGuide]);
        }
    } else if (GetScreen(screens_[kGuide]) != nullptr && IsScreenStatus(screens_[kGuide], 3)) {
        CloseScreen(screens_[kGuide]);
    }
    if (list != nullptr) {
        list->UpdateRatings();
    }
    // The states only store a sound in pendingSound_, 0 for an order or expansion and 1 for a
    // removal; it is played here, after the frame's work.
    PlayPendingSound();
    return 2;
}
