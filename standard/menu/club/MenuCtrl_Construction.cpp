/*
 * Runs the stadium construction screen as a state machine: Update picks one handler per frame by
 * state_, and the handlers hand over to each other with ChangeState. The board (state 4) is the
 * hub; the four lists, the browsing and the detail view branch off it and return to it. A list
 * handler reads the row under the cursor, previews it, waits for a decision, asks the prompt and
 * then changes the simulation. The screens are made once in CreateScreens and reached through
 * their handles in screens_; the states show and close them. CreateScreens must therefore run
 * before Start, which enters state 4.
 */
#include "standard/menu/club/MenuCtrl_Construction.h"

#include <algorithm>

#include "standard/app/TaskMenu.h"
#include "standard/menu/club/ConstructionLists.h"
#include "standard/menu/club/FacilityPictureScreen.h"
#include "standard/menu/club/StadiumInfoViews.h"
#include "standard/sim/sim_construction.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// Mask that lowers all flags of a screen at once, so that a state can begin from a known set
// before raising its own.
constexpr uint32_t kAllFlags = 0xFFFFFFFFu;
constexpr int32_t kStartMessage = 100000;
// Base id: Board() adds the cursor row, so row 0 shows message 200 and row 3 shows 203.
constexpr int32_t kBoardGuide = 200;
constexpr int32_t kNewStadiumGuide = 400;
constexpr int32_t kRoofGuide = 2500;
constexpr int32_t kExpansionGuide = 2501;

// Gives null both for a null screen and for a screen of another type, so callers need a single
// test. The target may be a base class: kBuilt is created as BuiltStadiumFacilityView but read as
// StadiumFacilityView.
template <class T>
T* As(MenuScreen* s) {
    return dynamic_cast<T*>(s);
}

}  // namespace

MenuCtrl_Construction::MenuCtrl_Construction(TaskBase* owner, CHeap* heap)
    : ConstructionCtrlBase(owner, heap) {
    // Must equal the case in Update that waits on NoticeDone; the gauge refresh there compares
    // against it as well.
    noticeState_ = 10;
    textsEntry_ = 1;
    // Until CreateScreens runs, -1 marks a handle as having no screen; it replaces the zeros from
    // the header's initialiser.
    for (int32_t& h : screens_) {
        h = -1;
    }
}

// Inside a destructor the virtual call resolves to this class's own ReleaseScreens, even if a
// derived class overrides it.
MenuCtrl_Construction::~MenuCtrl_Construction() {
    ReleaseScreens();
}

void MenuCtrl_Construction::Setup(const void*, uint32_t) {
    CreateScreens();
}

void MenuCtrl_Construction::CreateScreens() {
    // Room for 25 handles against the 19 screens added below. A new entry in Screen also needs its
    // own AddScreen line here, or its handle stays -1.
    AllocScreenHandles(25);
    CreateMessageWindow(Heap());
    handleCount_ = 0;
    screens_[kOverview] = AddScreen<StadiumOverviewScreen>();
    screens_[kBoard] = AddScreen<ConstructionSelectBoard>();
    screens_[kBuilt] = AddScreen<BuiltStadiumFacilityView>();
    screens_[kDetail] = AddScreen<StadiumDetailView>();
    screens_[kCurrent] = AddScreen<StadiumView>();
    screens_[kCandidate] = AddScreen<StadiumCandidateView>();
    screens_[kType] = AddScreen<StadiumFacilityView>();
    screens_[kRoof] = AddScreen<RoofView>();
    screens_[kExpansion] = AddScreen<ExpansionView>();
    screens_[kNewList] = AddScreen<NewStadiumList>();
    screens_[kExpansionList] = AddScreen<StadiumExpansionList>();
    screens_[kBuildList] = AddScreen<StadiumFacilityBuildList>();
    screens_[kRemoveList] = AddScreen<StadiumFacilityRemoveList>();
    screens_[kPrompt] = AddScreen<YesNoPrompt>();
    screens_[kStadiumProgress] = AddScreen<StadiumProgressView>();
    screens_[kExpansionProgress] = AddScreen<ExpansionProgressView>();
    screens_[kRoofProgress] = AddScreen<RoofProgressView>();
    screens_[kHelp] = AddScreen<HelpScreen>();
    screens_[kPicture] = AddScreen<FacilityPictureScreen>(1);
    // The base class finds the yes/no prompt through prompt_, so this has to follow the creation
    // of kPrompt.
    prompt_ = screens_[kPrompt];
    AcquireFiles(false);
    state_ = 0;
}

// Drops the files and screens, then resets the handles, so that a later call from the destructor
// finds no stale handle in screens_.
void MenuCtrl_Construction::ReleaseScreens() {
    ReleaseFiles();
    ReleaseScreenHandles();
    for (int32_t& h : screens_) {
        h = -1;
    }
    handleCount_ = 0;
    prompt_ = -1;
}

void MenuCtrl_Construction::SetLayer(int32_t layer) {
    layer_ = layer;
    // The blanket layer goes first; the calls after it raise single screens, and the opposite
    // order would flatten them again. From bottom to top: the plain views at layer, the lists at
    // +2, the overview and message window at +3, the help at +4 and the prompt at +5.
    SetScreensLayer(layer);
    SetScreenLayer(screens_[kOverview], layer + 3);
    SetScreenLayer(messageWindowHandle_, layer + 3);
    for (Screen s : {kNewList, kExpansionList, kBuildList, kRemoveList}) {
        SetScreenLayer(screens_[s], layer + 2);
    }
    SetScreenLayer(screens_[kPrompt], layer + 5);
    SetScreenLayer(screens_[kHelp], layer + 4);
}

void MenuCtrl_Construction::Start() {
    StartScreens();
    ChangeState(4);
    // Just the screens that take decisions or a cursor get the pad; the remaining views are
    // display only.
    for (Screen s :
         {kOverview, kBoard, kNewList, kExpansionList, kBuildList, kRemoveList, kPrompt}) {
        SetScreenInput(screens_[s], GetPadState());
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    // Hides all screens first, then uncovers the board, picture, help and overview. The others
    // stay hidden until a state shows them.
    for (int32_t s = 0; s < kScreens; ++s) {
        SetScreenFlags(screens_[s], MenuScreen::kFlagHidden);
    }
    for (Screen s : {kBoard, kPicture, kHelp}) {
        ClearScreenFlags(screens_[s], kAllFlags);
    }
    ClearScreenFlags(screens_[kOverview], kAllFlags);
    SetScreenFlags(screens_[kOverview], 28);
    ShowGuideMessage(1, kStartMessage);
    OpenMessageWindow(0);
    // Fills the lists before the first Board() call, which relies on their row counts to decide
    // whether a list may open.
    RefreshLists();
}

// Returns true when nothing is being built, which is the reverse of how the name reads. Otherwise
// it shows the progress view of the first work found (roof, then expansion, then new stadium),
// raises a notice and returns false. The view stays up until state 10 in Update closes it.
bool MenuCtrl_Construction::CheckWorkInProgress() {
    if (sim_stadium_roof_in_progress()) {
        ShowScreen(screens_[kRoofProgress]);
        ShowNotice(701);
        return false;
    }
    if (sim_stadium_expansion_in_progress()) {
        ShowScreen(screens_[kExpansionProgress]);
        ShowNotice(701);
        return false;
    }
    if (sim_new_stadium_in_progress()) {
        ShowScreen(screens_[kStadiumProgress]);
        ShowNotice(700);
        return false;
    }
    return true;
}

// Brings the overview and the four lists in line with the simulation; called at the start and
// after each order or removal. The overview is rebuilt first because its entry count decides the
// help entries below.
void MenuCtrl_Construction::RefreshLists() {
    auto* overview = As<StadiumOverviewScreen>(ScreenOf(kOverview));
    if (overview != nullptr) {
        overview->Rebuild();
    }
    for (Screen s : {kExpansionList, kNewList}) {
        if (auto* l = As<ConstructionChoiceList>(ScreenOf(s))) {
            l->Refresh();
        }
    }
    for (Screen s : {kBuildList, kRemoveList}) {
        if (auto* l = As<ConstructionItemList>(ScreenOf(s))) {
            l->Refresh();
        }
    }
    if (auto* h = As<HelpScreen>(ScreenOf(kHelp))) {
        // The first help entry is 16 only while the overview has entries, the same condition under
        // which Board() accepts square; otherwise it is -1.
        h->SetEntries(overview != nullptr && overview->EntryCount() > 0 ? 16 : -1, 19);
    }
}

// Closes the board's own screens; state 2 in Update then waits for the message window to finish
// before closing the rest.
void MenuCtrl_Construction::LeaveMenu() {
    CloseScreen(screens_[kHelp]);
    CloseMessageWindow();
    CloseScreen(screens_[kBoard]);
    CloseScreen(screens_[kOverview]);
}

// Places a list 14 units past the board cursor in y: a cursor at y 200 puts the anchor at 214.
// Called before ChangeState, while the board cursor is still on the chosen row.
void MenuCtrl_Construction::Anchor(Screen list) {
    float pos[2] = {0, 0};
    GetScreenCursorPos(screens_[kBoard], pos);
    pos[1] += 14.0f;
    SetScreenAnchor(screens_[list], pos);
}

void MenuCtrl_Construction::Board() {
    const int32_t board = screens_[kBoard];
    auto* overview = As<StadiumOverviewScreen>(ScreenOf(kOverview));
    if (Entering() != 0) {
        // Clears the preview that a list state may have left on the gauges.
        if (overview != nullptr) {
            overview->SetPreview(0, 0, 0);
        }
        OpenScreen(board);
        ClearScreenFlags(board, kAllFlags);
    }
    const int32_t d = Decision(board);
    PadState* pad = GetPadState();
    // No decision this frame, so the browse and detail buttons are looked at. Square is ignored
    // when there is nothing built to browse, which keeps Browse() from reading an entry of an
    // empty overview.
    if (d < 0) {
        if (pad != nullptr && pad->IsPressed(kPadSquare) && overview != nullptr &&
            overview->EntryCount() > 0) {
            MenuPlaySe(0);
            ChangeState(5);
            SetScreenFlags(board, 24);
            ClearScreenFlags(screens_[kOverview], kAllFlags);
        } else if (pad != nullptr && pad->IsPressed(kPadTriangle)) {
            MenuPlaySe(0);
            ChangeState(11);
            SetScreenFlags(board, 24);
        }
    } else if (d == 0) {
        auto* l = As<ConstructionChoiceList>(ScreenOf(kNewList));
        // Work in progress is checked before the row count, so its notice wins over the one for an
        // empty list. New stadiums and expansions are both barred by any of the three works;
        // building and removing facilities (rows 2 and 3) are not checked against them.
        if (CheckWorkInProgress()) {
            if (l != nullptr && l->RowCount() > 0) {
                Anchor(kNewList);
                ChangeState(6);
            } else {
                ShowNotice(800);
            }
        }
    } else if (d == 1) {
        auto* l = As<ConstructionChoiceList>(ScreenOf(kExpansionList));
        if (CheckWorkInProgress()) {
            if (l != nullptr && l->RowCount() > 0) {
                Anchor(kExpansionList);
                ChangeState(9);
            } else {
                ShowNotice(804);
            }
        }
    } else if (d == 2 || d == 3) {
        auto* l = As<ConstructionItemList>(ScreenOf(d == 2 ? kBuildList : kRemoveList));
        if (l != nullptr && l->RowCount() > 0) {
            ChangeState(d == 2 ? 7 : 8);
        } else {
            ShowNotice(d == 2 ? 808 : 812);
        }
    } else if (d == kCancel) {
        LeaveMenu();
        ChangeState(2);
    }
    const int32_t cursor = GetScreenCursor(board);
    // A negative cursor counts as row 0, so the id never falls below 200.
    ShowGuideMessage(1, kBoardGuide + std::max(cursor, 0));
}

void MenuCtrl_Construction::Browse() {
    const int32_t overviewHandle = screens_[kOverview];
    auto* overview = As<StadiumOverviewScreen>(ScreenOf(kOverview));
    if (Entering() != 0) {
        SetScreenCursor(overviewHandle, 0);
        ClearScreenFlags(overviewHandle, kAllFlags);
        // Enter and cancel are switched off on the overview, so the way back is read straight from
        // the pad further down.
        SetScreenFlags(overviewHandle, MenuScreen::kFlagNoEnterCancel);
        ShowScreen(screens_[kBuilt]);
        CloseScreen(screens_[kHelp]);
        SetScreenFlags(screens_[kBoard], MenuScreen::kFlagInputOff);
    }
    if (overview != nullptr) {
        const FacilitySlot& e = overview->GetCurrentEntry();
        if (auto* v = As<StadiumFacilityView>(ScreenOf(kBuilt))) {
            // Runs each frame, so the view and the guide message follow the overview cursor.
            v->ShowEntry(e);
        }
        ShowGuideMessage(2, e.item_id);
    }
    // Undoes the entry steps: the board takes input again, the built view closes and the help
    // returns. A new step on entry needs its counterpart here.
    if (GetPadState() != nullptr && GetPadState()->IsPressed(kPadCancel)) {
        ChangeState(4);
        ClearScreenFlags(screens_[kBoard], MenuScreen::kFlagInputOff);
        SetScreenFlags(overviewHandle, 12);
        CloseScreen(screens_[kBuilt]);
        ShowScreen(screens_[kHelp]);
        MenuPlaySe(2);
    }
}

// Shows the detail view with the board's input off until cancel is pressed; there is nothing to
// choose, so no Decision is read.
void MenuCtrl_Construction::Detail() {
    if (Entering() != 0) {
        SetScreenFlags(screens_[kBoard], MenuScreen::kFlagInputOff);
        ShowScreen(screens_[kDetail]);
        CloseScreen(screens_[kHelp]);
    }
    if (GetPadState() != nullptr && GetPadState()->IsPressed(kPadCancel)) {
        ChangeState(4);
        ClearScreenFlags(screens_[kBoard], MenuScreen::kFlagInputOff);
        CloseScreen(screens_[kDetail]);
        ShowScreen(screens_[kHelp]);
        MenuPlaySe(2);
    }
}

// Offers the stadiums of the new stadium list, with the current one and the candidate shown
// together. The candidate is read anew each frame from the cursor row, so the view and the cost
// always concern the same stadium.
void MenuCtrl_Construction::NewStadium() {
    const int32_t listHandle = screens_[kNewList];
    auto* list = As<ConstructionChoiceList>(ScreenOf(kNewList));
    if (Entering() != 0) {
        ShowScreen(listHandle);
        ResetCursor(listHandle);
        ShowScreen(screens_[kCurrent]);
        ShowScreen(screens_[kCandidate]);
    }
    const int32_t candidate = list != nullptr ? list->FirstValue(list->CurrentRow()) : 0;
    if (auto* v = As<StadiumView>(ScreenOf(kCandidate))) {
        v->SetStadium(candidate);
    }
    const int32_t d = Decision(listHandle);
    // Cancel is tested ahead of d >= 0 so that it cannot be taken for a chosen row, whatever its
    // value. Below -1 the list is reopened, and -1 itself means nothing was decided yet.
    if (d == kCancel) {
        ChangeState(4);
    } else if (d < -1) {
        OpenScreen(listHandle);
    } else if (d >= 0) {
        // The record byte counts units of 10000: a byte of 12 gives 120000 before the discount.
        const int32_t cost =
            sim_building_work_discounted_cost(sim_stadium_master(candidate)[4] * 10000);
        // Funds are compared only before the prompt opens, since this branch runs again while the
        // question is up. The return also skips the closing block at the end, leaving the list and
        // views on screen.
        if (promptOpen_ == 0 && sim_state().own.funds < cost) {
            ShowNotice(600);
            return;
        }
        // Answer 0 carries out the order and -1 means still waiting; anything else goes back to
        // the list.
        const int32_t answer = Ask(5);
        if (answer == 0) {
            sim_new_stadium_start(candidate);
            pendingSound_ = 0;
            AddFunds(14, -cost);
            ShowFundsOnTopBar(1, 1);
            if (list != nullptr) {
                list->Refresh();
            }
            SetScreenLayer(listHandle, layer_ + 2);
            ChangeState(4);
            RefreshLists();
        } else if (answer > 0 || answer < -1) {
            OpenScreen(listHandle);
        }
    }
    // enter_ set at this point means that a ChangeState above is leaving this state, so its
    // screens are closed here once for every way out.
    if (enter_ != 0) {
        CloseScreen(listHandle);
        CloseScreen(screens_[kCurrent]);
        CloseScreen(screens_[kCandidate]);
    }
    ShowGuideMessage(1, kNewStadiumGuide);
}

// Handles expansion and roof in one list: a row whose first value is 1 is a roof, and its second
// value is the level to show. The two views are both opened on entry and swapped by their no-draw
// flag as the cursor moves.
void MenuCtrl_Construction::Expansion() {
    const int32_t listHandle = screens_[kExpansionList];
    auto* list = As<ConstructionChoiceList>(ScreenOf(kExpansionList));
    auto* overview = As<StadiumOverviewScreen>(ScreenOf(kOverview));
    if (Entering() != 0) {
        ShowScreen(screens_[kRoof]);
        ShowScreen(screens_[kExpansion]);
        ShowScreen(listHandle);
        ResetCursor(listHandle);
        ShowScreen(screens_[kCurrent]);
    }
    const int32_t row = list != nullptr ? list->CurrentRow() : 0;
    const bool roof = list != nullptr && list->FirstValue(row) == 1;
    const int32_t level = list != nullptr ? list->SecondValue(row) : 0;
    const uint8_t* rec = sim_stadium_master(sim_current_stadium());
    // Keeps the level within 0 to 3, because it indexes groups of four bytes in the stadium
    // record.
    const int32_t current = std::clamp(sim_stadium_level(), 0, 3);
    if (roof) {
        ClearScreenFlags(screens_[kRoof], MenuScreen::kFlagNoDraw);
        SetScreenFlags(screens_[kExpansion], MenuScreen::kFlagNoDraw);
        if (auto* v = As<RoofView>(ScreenOf(kRoof))) {
            v->SetLevel(level);
        }
        if (overview != nullptr) {
            overview->SetPreview(rec[36 + current], 0, 0);
        }
        ShowGuideMessage(1, kRoofGuide);
    } else {
        ClearScreenFlags(screens_[kExpansion], MenuScreen::kFlagNoDraw);
        SetScreenFlags(screens_[kRoof], MenuScreen::kFlagNoDraw);
        // SetLevel is called only when the level differs from the one shown, so an unmoved cursor
        // does not set it again every frame.
        if (auto* v = As<ExpansionView>(ScreenOf(kExpansion));
            v != nullptr && v->Shown() != level) {
            v->SetLevel(level);
        }
        // An expansion takes a standing roof down with it.
        if (overview != nullptr) {
            overview->SetPreview(sim_stadium_has_roof() ? -rec[36 + current] : 0, 0, 0);
        }
        ShowGuideMessage(1, kExpansionGuide);
    }
    const int32_t d = Decision(listHandle);
    if (d == kCancel) {
        ChangeState(4);
    } else if (d < -1) {
        OpenScreen(listHandle);
    } else if (d >= 0) {
        // Roof costs sit at bytes 28 to 31 by level, expansion costs at 25 to 27. Capping the
        // level at 2 keeps an expansion from reading byte 28, a roof cost. A byte of 40 makes
        // 40000 before the discount.
        const int32_t cost = sim_building_work_discounted_cost(
            (roof ? rec[28 + current] : rec[25 + std::min(current, 2)]) * 1000);
        if (promptOpen_ == 0 && sim_state().own.funds < cost) {
            ShowNotice(601);
            return;
        }
        const int32_t answer = Ask(7);
        if (answer == 0) {
            if (roof) {
                sim_stadium_roof_start();
            } else {
                sim_stadium_expansion_start();
            }
            pendingSound_ = 0;
            AddFunds(14, -cost);
            ShowFundsOnTopBar(1, 1);
            // Lists are refreshed after the work has started, so that they reflect the new state
            // when the board comes back.
            RefreshLists();
            ChangeState(4);
        } else if (answer > 0 || answer < -1) {
            OpenScreen(listHandle);
        }
    }
    if (enter_ != 0) {
        CloseScreen(listHandle);
        CloseScreen(screens_[kRoof]);
        CloseScreen(screens_[kExpansion]);
        CloseScreen(screens_[kCurrent]);
    }
}

// Orders a stadium facility. The list's current item is the facility type itself, unlike in
// Remove(), where it is a position in the built list.
void MenuCtrl_Construction::Build() {
    const int32_t listHandle = screens_[kBuildList];
    auto* list = As<ConstructionItemList>(ScreenOf(kBuildList));
    auto* overview = As<StadiumOverviewScreen>(ScreenOf(kOverview));
    if (Entering() != 0) {
        ShowScreen(screens_[kType]);
        ResetCursor(listHandle);
        ShowScreen(listHandle);
    }
    const int32_t type = list != nullptr ? list->GetCurrentItem() : 0;
    const uint8_t* rec = sim_stadium_facility_master(type);
    if (auto* v = As<StadiumFacilityView>(ScreenOf(kType))) {
        v->ShowType(type);
    }
    if (overview != nullptr) {
        // Bytes 13 and 12 are passed in swapped order on purpose of the parameter order; Remove()
        // negates the same three in the same order, so the two must change together.
        overview->SetPreview(rec[11], rec[13], rec[12]);
    }
    ShowGuideMessage(2, type);
    const int32_t d = Decision(listHandle);
    if (d == kCancel) {
        ChangeState(4);
    } else if (d < -1) {
        OpenScreen(listHandle);
    } else if (d >= 0) {
        // Asked once, before the prompt opens: status 1 and 2 refuse the order with a notice, and
        // any other status goes on to the question.
        if (promptOpen_ == 0) {
            const int32_t status = sim_stadium_facility_order_status(type);
            if (status == 1 || status == 2) {
                ShowNotice(status == 1 ? 603 : 602);
                return;
            }
        }
        const int32_t answer = Ask(8);
        if (answer == 0) {
            pendingSound_ = 0;
            // The cost is worked out before the order is placed, so the order cannot influence the
            // discount used for it.
            const int32_t cost = sim_stadium_facility_discounted_cost(type, rec[8] * 1000);
            sim_stadium_facility_order(type, 0);
            AddFunds(15, -cost);
            ShowFundsOnTopBar(1, 1);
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

void MenuCtrl_Construction::Remove() {
    const int32_t listHandle = screens_[kRemoveList];
    auto* list = As<ConstructionItemList>(ScreenOf(kRemoveList));
    auto* overview = As<StadiumOverviewScreen>(ScreenOf(kOverview));
    if (Entering() != 0) {
        ShowScreen(screens_[kType]);
        ResetCursor(listHandle);
        ShowScreen(listHandle);
    }
    // The item is an index into the facility list; the type needed for the master record and the
    // removal comes from that slot.
    const FacilitySlot& slot =
        sim_stadium_facility_list()[list != nullptr ? list->GetCurrentItem() : 0];
    const int32_t type = slot.item_id;
    const uint8_t* rec = sim_stadium_facility_master(type);
    if (auto* v = As<StadiumFacilityView>(ScreenOf(kType))) {
        v->ShowEntry(slot);
    }
    if (overview != nullptr) {
        // A slot with its countdown still running previews no change; a finished one previews the
        // loss, so a byte of 5 appears as -5.
        if (slot.countdown != 0) {
            overview->SetPreview(0, 0, 0);
        } else {
            overview->SetPreview(-rec[11], -rec[13], -rec[12]);
        }
    }
    ShowGuideMessage(2, type);
    const int32_t d = Decision(listHandle);
    if (d == kCancel) {
        ChangeState(4);
    } else if (d < -1) {
        OpenScreen(listHandle);
    } else if (d >= 0) {
        const int32_t answer = Ask(9);
        if (answer == 0) {
            pendingSound_ = 1;
            // Removal moves no funds, so there is no cost check and no top bar update here.
            sim_stadium_facility_remove(type);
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

// Returns 0 while loading, 1 once ready, 2 while running and 3 when the menu has been popped.
// States 0 and 3 return early and so skip the shared end-of-frame work below.
int32_t MenuCtrl_Construction::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 2:
            // Status 6 is what a closed screen reaches; the window is hidden and the remaining
            // screens are closed only after that.
            if (IsScreenStatus(messageWindowHandle_, 6)) {
                SetScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
                CloseScreens();
                state_ = 3;
            }
            break;
        case 3:
            if (!AreScreensStatus(6)) {
                return 2;
            }
            if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                menu->PopScreen();
            }
            return 3;
        case 4:
            Board();
            break;
        case 5:
            Browse();
            break;
        case 6:
            NewStadium();
            break;
        case 7:
            Build();
            break;
        case 8:
            Remove();
            break;
        case 9:
            Expansion();
            break;
        case 10:
            if (NoticeDone()) {
                // At most one of these was opened by CheckWorkInProgress; closing all three saves
                // remembering which.
                CloseScreen(screens_[kStadiumProgress]);
                CloseScreen(screens_[kExpansionProgress]);
                CloseScreen(screens_[kRoofProgress]);
            }
            break;
        case 11:
            Detail();
            break;
        default:
            break;
    }
    EndFrame();
    // Tests the state as the handler left it, so the frame that leaves for a notice already skips
    // the gauges.
    if (state_ != noticeState_) {
        if (auto* overview = As<StadiumOverviewScreen>(ScreenOf(kOverview))) {
            overview->UpdateGauges();
        }
    }
    // The help belongs to the board: it is shown again once fully closed, and closed in any other
    // state if still open.
    if (state_ == 4) {
        if (IsScreenStatus(screens_[kHelp], 6)) {
            ShowScreen(screens_[kHelp]);
        }
    } else if (GetScreen(screens_[kHelp]) != nullptr && IsScreenStatus(screens_[kHelp], 3)) {
        CloseScreen(screens_[kHelp]);
    }
    PlayPendingSound();
    return 2;
}
