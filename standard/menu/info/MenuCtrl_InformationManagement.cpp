/*
 * Runs a popup with two branches over screens whose handles sit in handles_, indexed by Screen.
 * Init and Terminate hold the resource set, CreateScreens builds the screens and fills the history
 * lists, and Start fills the top figures and the sponsor grid before it enters state 1. In Update,
 * states 1 to 3 run the popup, 5 to 7 the tabs with their lists, 9 to 11 the sponsors, and 13
 * waits for the close; next_ carries the target across a wait. Both branches lead back to state 1.
 */
#include "standard/menu/info/MenuCtrl_InformationManagement.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/club/SponsorScreens.h"
#include "standard/menu/info/ControllerResourceSet.h"
#include "standard/menu/info/InfoPageStates.h"
#include "standard/menu/info/ManagementGraphListScreen.h"
#include "standard/menu/info/ManagementGraphScreen.h"
#include "standard/menu/info/ManagementTopScreen.h"
#include "standard/ui/MenuScreen.h"

namespace {

using Ctrl = MenuCtrl_InformationManagement;

constexpr uint32_t kAllFlags = 31;
constexpr uint32_t kHidden = MenuScreen::kFlagHidden;
constexpr uint32_t kOutOfPage = MenuScreen::kFlagNoDraw | MenuScreen::kFlagInputOff;
constexpr int32_t kTextHelp = 10;
// The sponsor grid's cells: 0 the main sponsor, 1 and 2 skipped, 3..8 the sub-sponsors.
constexpr int32_t kFirstSubCell = 3;

// The four list screens need consecutive Screen values from kFirstList on. The index is shared:
// tab i, kLists[i] and history block i belong together, so a new order has to be made in all three
// places.
constexpr Ctrl::Screen kLists[4] = {Ctrl::kFirstList, Ctrl::Screen(Ctrl::kFirstList + 1),
                                    Ctrl::Screen(Ctrl::kFirstList + 2),
                                    Ctrl::Screen(Ctrl::kFirstList + 3)};

// Gives null when GetScreen does or when the screen is of another type; the callers test for that
// and skip the screen.
template <class T>
T* ScreenAs(const MenuCtrl& ctrl, int32_t handle) {
    return dynamic_cast<T*>(ctrl.GetScreen(handle));
}

}  // namespace

MenuCtrl_InformationManagement::~MenuCtrl_InformationManagement() {
    MenuCtrl_InformationManagement::ReleaseScreens();
}

void MenuCtrl_InformationManagement::Init() {
    AcquireControllerResourceSet(
        *this, kResourceSet, {sponsorfiles::kPack, 260},
        {sponsorfiles::kTexts, sponsorfiles::kLogos, sponsorfiles::kIcons});
}

// Gives back the set taken in Init, so both have to name the same kResourceSet.
void MenuCtrl_InformationManagement::Terminate() {
    ReleaseControllerResourceSet(*this, kResourceSet);
}

void MenuCtrl_InformationManagement::Setup(const void* /*block*/, uint32_t /*size*/) {
    CreateScreens();
}

void MenuCtrl_InformationManagement::CreateScreens() {
    AllocScreenHandles(12);
    handles_[kPopup] = AddSystemScreen<CmnMenu02ManagementScreen>(*this);
    handles_[kTop] = AddSystemScreen<ManagementTopScreen>(*this);
    handles_[kTabs] = AddSystemScreen<ManagementGraphScreen>(*this);
    handles_[kLists[0]] = AddSystemScreen<ManagementGraphListScreenA>(*this);
    handles_[kLists[1]] = AddSystemScreen<ManagementGraphListScreenB>(*this);
    handles_[kLists[2]] = AddSystemScreen<ManagementGraphListScreenC>(*this);
    handles_[kLists[3]] = AddSystemScreen<ManagementGraphListScreenD>(*this);
    handles_[kSponsorGrid] = AddSystemScreen<SponsorGrid>(*this);
    handles_[kSponsorImage] = AddSystemScreen<SponsorPhotoView>(*this);
    handles_[kSponsorText] = AddSystemScreen<SponsorInfoView>(*this);
    // The sponsor screens in the layout of the information pages.
    if (auto* grid = ScreenAs<SponsorGrid>(*this, handles_[kSponsorGrid])) {
        grid->SetMode(1);
    }
    for (Screen s : {kSponsorImage, kSponsorText}) {
        if (auto* view = ScreenAs<SponsorViewBase>(*this, handles_[s])) {
            view->SetMode(1);
        }
    }
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    if (messageFile_ == nullptr) {
        messageFile_ = AcquireMenuTextFile(*this, kMessageFile);
    }
    // Comes after the screens are made, because the history goes straight into the list screens.
    FillHistory();
    state_ = 0;
}

void MenuCtrl_InformationManagement::ReleaseScreens() {
    ReleaseScreenHandles();
    for (int32_t& h : handles_) {
        h = -1;
    }
    ReleaseMenuTextFile(*this, messageFile_);
    // The table was taken from the message file, so it is emptied together with the file's
    // release.
    table_ = MessageTable();
}

void MenuCtrl_InformationManagement::FillHistory() {
    ManagementHistory h;
    FillManagementHistory(&h);
    const int32_t* blocks[4] = {h.first, h.second, h.third, h.fourth};
    for (int32_t i = 0; i < 4; ++i) {
        if (auto* list = ScreenAs<ManagementGraphListScreen>(*this, handles_[kLists[i]])) {
            list->SetRecords(blocks[i]);
        }
    }
}

void MenuCtrl_InformationManagement::FillTop() {
    if (auto* top = ScreenAs<ManagementTopScreen>(*this, handles_[kTop])) {
        top->SetFigures(BuildManagementFigures());
    }
}

void MenuCtrl_InformationManagement::FillSponsorGrid() {
    // ShowMainSponsor and ShowSubSponsor look the cursor up in this stored record, so the detail
    // views use the same sponsors the grid was given.
    sponsors_ = sim_sponsor_record();
    if (auto* grid = ScreenAs<SponsorGrid>(*this, handles_[kSponsorGrid])) {
        grid->SetContents(sponsors_.main, sponsors_.subs, SponsorTotal());
    }
}

void MenuCtrl_InformationManagement::ShowSponsor(int32_t id, bool main) {
    // State 10 calls this on each pass, so the details are built and sent to both views only when
    // the id changes.
    if (id == shown_) {
        return;
    }
    shown_ = id;
    const SponsorInfo info = BuildSponsorInfo(id, main);
    const SponsorShown s{info.id, info.value, info.amount, info.years, info.extra};
    for (Screen v : {kSponsorImage, kSponsorText}) {
        if (auto* view = ScreenAs<SponsorViewBase>(*this, handles_[v])) {
            view->SetSponsor(s);
        }
    }
}

void MenuCtrl_InformationManagement::ShowMainSponsor() {
    ShowSponsor(sponsors_.main, true);
}

void MenuCtrl_InformationManagement::ShowSubSponsor(int32_t i) {
    // An index outside 0 to 5 falls back to the first sub-sponsor. Grid cell 8 arrives as 5, the
    // last one; cell 1 would arrive as -2 and show index 0.
    ShowSponsor(sponsors_.subs[i < 0 || i >= 6 ? 0 : i], false);
}

void MenuCtrl_InformationManagement::ShowMessage(int32_t n) {
    if (n == lastMessage_) {
        return;
    }
    lastMessage_ = n;
    // The message is a member because its address is handed on, and it holds the address of table_
    // in turn.
    message_ = MessageWindow::Message{&table_, n};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_InformationManagement::SetFlags(std::initializer_list<Screen> screens, uint32_t flags,
                                              bool set) {
    for (Screen s : screens) {
        if (set) {
            SetScreenFlags(handles_[s], flags);
        } else {
            ClearScreenFlags(handles_[s], flags);
        }
    }
}

bool MenuCtrl_InformationManagement::AllStatus(std::initializer_list<Screen> screens,
                                               int32_t status) const {
    for (Screen s : screens) {
        if (!IsScreenStatus(handles_[s], status)) {
            // A single screen that lags behind is enough to keep the caller waiting.
            return false;
        }
    }
    return true;
}

void MenuCtrl_InformationManagement::SetLayer(int32_t layer) {
    layerBase_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
    // These calls come after SetScreensLayer and replace the common layer: with layer 20 the tabs
    // get 21, the lists 22, the sponsor grid and image 23 and the text 24.
    for (Screen s : kLists) {
        SetScreenLayer(handles_[s], layer + 2);
    }
    SetScreenLayer(handles_[kTabs], layer + 1);
    SetScreenLayer(handles_[kSponsorGrid], layer + 3);
    SetScreenLayer(handles_[kSponsorImage], layer + 3);
    SetScreenLayer(handles_[kSponsorText], layer + 4);
}

void MenuCtrl_InformationManagement::Start() {
    for (int32_t h : handles_) {
        SetScreenInput(h, GetPadState());
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    table_ = MenuTextFileTable(messageFile_);
    SetHelp(-1, -1);
    StartScreens();
    FillTop();
    FillSponsorGrid();
    for (int32_t h : handles_) {
        SetScreenFlags(h, kHidden);
    }
    SetFlags({kPopup, kTop}, kHidden, false);
    ShowMessage(110);
    OpenMessageWindow(0);
    state_ = 1;
}

void MenuCtrl_InformationManagement::Open() {
    OpenScreens();
    // 13 and 14 are the page's finished states.
    state_ = state_ == 13 || state_ == 14 ? 1 : InfoResumeState(state_);
}

int32_t MenuCtrl_InformationManagement::Update() {
    const int32_t popup = handles_[kPopup];
    const int32_t tabs = handles_[kTabs];
    const int32_t grid = handles_[kSponsorGrid];
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            // State 1 is also the way back from both branches, so it hides every screen before it
            // opens the popup and the top figures.
            for (int32_t h : handles_) {
                SetScreenFlags(h, kHidden);
            }
            ClearScreenFlags(popup, kAllFlags);
            OpenScreen(popup);
            ClearScreenFlags(handles_[kTop], kHidden);
            OpenScreen(handles_[kTop]);
            SetHelp(-1, -1);
            OpenScreen(helpWindowHandle_);
            state_ = 2;
            return 2;
        case 2: {
            const int32_t cursor = GetScreenCursor(popup);
            ShowMessage(110 + (cursor == 1 ? 1 : 0));
            if (!IsScreenStatus(popup, 4)) {
                return 2;
            }
            const int32_t d = GetScreenDecision(popup);
            // Entry 0 leads to the lists and 1 to the sponsors; any other value closes the page.
            next_ = d == 0 ? 5 : d == 1 ? 9 : 13;
            state_ = 3;
            return 2;
        }
        case 3:
            if (!IsScreenStatus(popup, 4)) {
                return 2;
            }
            CloseScreen(popup);
            CloseScreen(handles_[kTop]);
            SetScreenFlags(popup, MenuScreen::kFlagInputOff);
            if (next_ != 5 && next_ != 9) {
                // Only target 13 closes the whole page; the two branches keep it alive and come
                // back to the popup.
                PopAndCloseScreens();
            }
            state_ = next_;
            return 2;
        case 4:
        case 13:
            return AreScreensStatus(6) ? 3 : 2;
        case 5:
            for (Screen s : kLists) {
                // All four lists are opened at once, so state 6 can change tabs by flags alone,
                // without opening or closing a list.
                ClearScreenFlags(handles_[s], kHidden);
                OpenScreen(handles_[s]);
            }
            ClearScreenFlags(tabs, kAllFlags);
            OpenScreen(tabs);
            SetScreenCursor(tabs, 0);
            ClearScreenFlags(handles_[kLists[0]], kAllFlags);
            state_ = 6;
            return 2;
        case 6: {
            const int32_t cursor = GetScreenCursor(tabs);
            // A cursor outside 0 to 3 counts as tab 0. Tab 2 shows message 202 and uncovers the
            // third list.
            const int32_t t = cursor >= 0 && cursor < 4 ? cursor : 0;
            ShowMessage(200 + t);
            for (int32_t i = 0; i < 4; ++i) {
                if (i == t) {
                    ClearScreenFlags(handles_[kLists[i]], kOutOfPage);
                } else {
                    SetScreenFlags(handles_[kLists[i]], kOutOfPage);
                }
            }
            if (IsScreenStatus(tabs, 4)) {
                CloseScreen(tabs);
                for (Screen s : kLists) {
                    CloseScreen(handles_[s]);
                }
                next_ = 1;
                state_ = 7;
            }
            return 2;
        }
        case 7:
            // Hiding waits until the tabs and all four lists report status 6, so none of them
            // vanishes while it is still closing.
            if (AllStatus({kTabs, kLists[0], kLists[1], kLists[2], kLists[3]}, 6)) {
                SetFlags({kTabs, kLists[0], kLists[1], kLists[2], kLists[3]}, kHidden, true);
                state_ = next_;
            }
            return 2;
        case 9:
            SetFlags({kSponsorGrid, kSponsorImage, kSponsorText}, kAllFlags, false);
            for (Screen s : {kSponsorGrid, kSponsorImage, kSponsorText}) {
                OpenScreen(handles_[s]);
            }
            // The text starts hidden, and textView_ has to agree with that flag; if it were 1
            // here, the first help press would set it to 0 and change nothing on screen.
            SetScreenFlags(handles_[kSponsorText], kHidden);
            textView_ = 0;
            SetHelp(kTextHelp, -1);
            OpenScreen(helpWindowHandle_);
            state_ = 10;
            return 2;
        case 10: {
            // Tested first and left with a return, so the cursor and the help window are no longer
            // read once closing has begun.
            if (IsScreenStatus(grid, 4)) {
                for (Screen s : {kSponsorGrid, kSponsorImage, kSponsorText}) {
                    CloseScreen(handles_[s]);
                }
                next_ = 1;
                state_ = 11;
                return 2;
            }
            const int32_t cursor = GetScreenCursor(grid);
            if (cursor <= 0) {
                ShowMainSponsor();
            } else {
                ShowSubSponsor(cursor - kFirstSubCell);
            }
            if (IsScreenStatus(helpWindowHandle_, 4) &&
                GetScreenDecision(helpWindowHandle_) == kTextHelp) {
                // Each press flips the text view: 1 clears kHidden and 0 sets it. The help window
                // is then opened again so that it can take the next press.
                textView_ = textView_ != 0 ? 0 : 1;
                SetFlags({kSponsorText}, kHidden, textView_ == 0);
                OpenScreen(helpWindowHandle_);
            }
            return 2;
        }
        case 11:
            if (AllStatus({kSponsorGrid, kSponsorImage, kSponsorText}, 6)) {
                SetFlags({kSponsorGrid, kSponsorImage, kSponsorText}, kHidden, true);
                state_ = next_;
            }
            return 2;
        default:
            return 3;
    }
}
