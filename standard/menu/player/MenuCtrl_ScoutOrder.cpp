/*
 * Edits working copies of three scouts' orders and writes them back together when the player
 * decides. Start copies the orders, SelectTab follows the tab bar and the row cursor, and a chosen
 * row opens the popup with the same index. ApplyPopup turns the popup's answer into a change of
 * the order and names the next state: back to the tab, on to the region chooser or on to the
 * keyword list. scout_ and row_ say which order and which condition all of this works on, so both
 * must be right before a popup is raised.
 */
#include "standard/menu/player/MenuCtrl_ScoutOrder.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/ConditionPopups.h"
#include "standard/menu/player/KeywordListStep.h"
#include "standard/menu/player/PackMessageTable.h"
#include "standard/menu/player/ScoutOrderRules.h"
#include "standard/menu/player/ScoutOrderScreens.h"
#include "standard/menu/player/SearchScreens.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr uint32_t kAllFlags = 0x1f;
// Shared with the other condition menus, so popups set aside by the common popup functions and by
// this class carry the same flags.
constexpr uint32_t kAside = kConditionPopupAside;
constexpr uint32_t kPopupOff = kConditionPopupOff;
constexpr uint32_t kTabOff = MenuScreen::kFlagNoDraw | MenuScreen::kFlagInputOff;

}  // namespace

// Closes its screens itself and then goes on in state 7, the same state OnDecide returns.
int32_t ScoutRegionChooser::OnCancel() {
    CloseScreens();
    return 7;
}

void MenuCtrl_ScoutOrder::Setup(const void* block, uint32_t size) {
    int32_t scout = 0;
    // A missing or short block leaves scout at 0. The copy avoids relying on the alignment of the
    // block.
    if (block != nullptr && size >= sizeof scout) {
        std::memcpy(&scout, block, sizeof scout);
    }
    SetParam(scout);
}

void MenuCtrl_ScoutOrder::SetParam(int32_t scout) {
    // Out-of-range values fall back to the first scout: -1 and 3 both give 0. The value indexes
    // tabs_ and orders_ without a further check.
    scout_ = scout >= 0 && scout < kScouts ? scout : 0;
    CreateScreens();
}

void MenuCtrl_ScoutOrder::CreateScreens() {
    AllocScreenHandles(13);
    tabs_[0] = AddSystemScreen<ScoutOrderScreenA>(*this);
    tabs_[1] = AddSystemScreen<ScoutOrderScreenB>(*this);
    tabs_[2] = AddSystemScreen<ScoutOrderScreenC>(*this);
    // The order of popups_ is the order of the rows: row_ indexes this array directly, so row 3
    // has to be the region popup and row 4 the keyword popup.
    popups_[0] = AddSystemScreen<SearchPositionPopup>(*this);
    popups_[1] = AddSystemScreen<SearchAgePopup>(*this);
    popups_[2] = AddSystemScreen<SearchAreaPopup>(*this);
    popups_[3] = AddSystemScreen<ScoutRegionPopup>(*this);
    popups_[4] = AddSystemScreen<SearchKeywordPopup>(*this);
    keywords_ = AddSystemScreen<KeywordListScreen>(*this);
    tabBar_ = AddSystemScreen<ScoutTabScreen>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    keywordTexts_ = AcquireMenuTextFile(*this, kKeywordFile);
    AllocChildren(2);
    // The order fixes the child numbers: 0 is the chooser without area 1, 1 the one with all
    // areas. States 8 and 9 pick between them by these numbers.
    CreateChild<ScoutRegionChooserAbroad>();
    CreateChild<ScoutRegionChooser>();
    state_ = 0;
}

ScoutRegionChooser* MenuCtrl_ScoutOrder::Chooser(int32_t i) const {
    return dynamic_cast<ScoutRegionChooser*>(GetChild(i));
}

void MenuCtrl_ScoutOrder::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    for (int32_t h : popups_) {
        // The fixed offsets keep each level apart. With layer 10 the tabs get 10, the popups and
        // the tab bar 12 and the keyword list 13, one above the popup that opens it.
        SetScreenLayer(h, layer + 2);
    }
    SetScreenLayer(tabBar_, layer + 2);
    SetScreenLayer(keywords_, layer + 3);
}

void MenuCtrl_ScoutOrder::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    ReleaseMenuTextFile(*this, keywordTexts_);
    for (int32_t& h : tabs_) {
        h = -1;
    }
    for (int32_t& h : popups_) {
        h = -1;
    }
    keywords_ = tabBar_ = -1;
}

void MenuCtrl_ScoutOrder::Open() {
    OpenScreens();
}

void MenuCtrl_ScoutOrder::Start() {
    for (int32_t h : {tabs_[0], tabs_[1], tabs_[2], popups_[0], popups_[1], popups_[2], popups_[3],
                      popups_[4], keywords_, tabBar_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    // The bar only supplies its cursor; enter and cancel are left to the tab screen, whose
    // decision Update reads.
    SetScreenFlags(tabBar_, MenuScreen::kFlagNoEnterCancel);
    for (int32_t s = 0; s < kScouts; ++s) {
        // The flags go on after StartScreens, and only the tab of the starting scout is left drawn
        // and taking input.
        if (s != scout_) {
            SetScreenFlags(tabs_[s], kTabOff);
        }
    }
    for (int32_t h : popups_) {
        SetScreenFlags(h, kPopupOff);
    }
    SetScreenFlags(keywords_, MenuScreen::kFlagHidden);
    if (MenuScreen* bar = GetScreen(tabBar_)) {
        // SelectTab takes the scout from this cursor, so it must start on scout_; otherwise the
        // first pass would switch to another tab than the one asked for.
        bar->SetCursor(scout_);
    }
    // Both tables must be in place before ShowMessage, which looks its line up in them.
    table_ = MenuTextFileTable(messages_);
    explanations_ = PackMessageTable(keywordTexts_, 1);
    ShowMessage(kRowMessage);
    OpenMessageWindow(0);
    SetHelp(-1, -1);
    for (int32_t s = 0; s < kScouts; ++s) {
        // Edits go to these copies alone; the season data does not change until the decide cell is
        // chosen.
        orders_[s] = sim_scout_order(s);
    }
    ShowOrders();
    Preset();
    state_ = 1;
}

void MenuCtrl_ScoutOrder::ShowOrders() {
    for (int32_t s = 0; s < kScouts; ++s) {
        if (auto* tab = dynamic_cast<ScoutOrderScreen*>(GetScreen(tabs_[s]))) {
            tab->ShowOrder(orders_[s]);
        }
    }
}

void MenuCtrl_ScoutOrder::Preset() {
    // Sets the popups to what the order of the current scout holds. The popups are shared by all
    // three tabs, so this has to run again whenever scout_ changes or the order is cleared.
    const scout_order::Presets p = scout_order::PresetsOf(orders_[scout_]);
    if (auto* positions = dynamic_cast<SearchPositionPopup*>(GetScreen(popups_[0]))) {
        positions->SetMask(p.positionMask);
        positions->SetCursor(p.positionCursor);
    }
    if (MenuScreen* age = GetScreen(popups_[1])) {
        age->SetCursor(p.ageCursor);
    }
    if (MenuScreen* area = GetScreen(popups_[2])) {
        area->SetCursor(p.areaCursor);
    }
    if (auto* list = dynamic_cast<KeywordListScreen*>(GetScreen(keywords_))) {
        // The list takes its keyword counted from one: row 4 is handed over as 5.
        list->SetKeyword(p.keywordRow + 1);
    }
}

void MenuCtrl_ScoutOrder::ShowMessage(int32_t id) {
    ShowRowLine(*this, &table_, {&explanations_, &message_, &shownKeyword_, &shownRow_}, id);
}

// The tab bar's cursor chooses the scout; the tab screen's cursor the row and its popup.
void MenuCtrl_ScoutOrder::SelectTab() {
    const int32_t bar = GetScreenCursor(tabBar_);
    if (bar >= 0 && bar < kScouts) {
        for (int32_t s = 0; s < kScouts; ++s) {
            if (s == bar) {
                // The flags are set again on every pass, so the tab under the bar's cursor is
                // drawn and active and the other two are off, whatever a former step left on them.
                ClearScreenFlags(tabs_[s], kAllFlags);
            } else {
                SetScreenFlags(tabs_[s], kPopupOff);
            }
        }
        // Preset runs only on a real change of tab. On every pass it would keep putting the popup
        // cursors back.
        if (bar != scout_) {
            scout_ = bar;
            Preset();
        }
    }
    // The three tabs lay out their cells differently, so the cell number means a row only together
    // with the scout.
    const int32_t row = scout_order::RowOfCell(scout_, GetScreenCursor(tabs_[scout_]));
    ShowRowPopup(*this, popups_, kPopups, row);
    // Clear order and decide have a line but no popup.
    if (row >= 0) {
        row_ = row;
        ShowMessage(kRowMessage + row);
    }
}

void MenuCtrl_ScoutOrder::ApplyPopup(int32_t d, int32_t c) {
    auto* positions = dynamic_cast<SearchPositionPopup*>(GetScreen(popups_[0]));
    // The mask is fetched for every row but matters only where the position popup is the one being
    // answered.
    const int32_t mask = positions != nullptr ? positions->GetMask() : 0;
    switch (scout_order::ApplyPopup(orders_[scout_], row_, d, c, mask)) {
        case scout_order::Outcome::Stay:
            // The popup is not finished yet: state 5 stays and reads it again on the next call.
            break;
        case scout_order::Outcome::Close:
            state_ = 7;
            break;
        case scout_order::Outcome::OpenRegionMap:
            // The map needs the screens out of the way, so state 8 waits for them to close before
            // it starts the chooser.
            CloseScreens();
            state_ = 8;
            break;
        case scout_order::Outcome::OpenKeywordList:
            if (auto* list = dynamic_cast<KeywordListScreen*>(GetScreen(keywords_))) {
                const scout_order::Presets p = scout_order::PresetsOf(orders_[scout_]);
                list->SetKeyword(p.keywordRow + 1);
            }
            RaiseScreen(*this, keywords_);
            // The tab bar loses its input while the list is open, so the scout cannot change under
            // the edit; state 12 gives it back.
            SetScreenFlags(tabBar_, MenuScreen::kFlagInputOff);
            SetScreenFlags(popups_[4], kAside);
            state_ = 11;
            break;
    }
}

int32_t MenuCtrl_ScoutOrder::Update() {
    // Read before SelectTab can move scout_. That branch does not use it again, and the next call
    // picks up the new tab.
    const int32_t tab = tabs_[scout_];
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (IsScreenStatus(tab, 3)) {
                state_ = 2;
            }
            break;
        case 2: {
            const int32_t d = IsScreenStatus(tab, 4) ? GetScreenDecision(tab) : -1;
            auto* screen = dynamic_cast<ScoutOrderScreen*>(GetScreen(tab));
            if (d < 0) {
                // The only place where the scout can change: as long as a popup, the map or the
                // list is in use, scout_ stays put.
                SelectTab();
            } else if (screen != nullptr && d == screen->DecideCell()) {
                // All three orders are written, not just the one on view, since the player may
                // have edited several tabs before deciding.
                for (int32_t s = 0; s < kScouts; ++s) {
                    sim_scout_order_set(orders_[s], s);
                }
                for (int32_t h : popups_) {
                    SetScreenFlags(h, MenuScreen::kFlagHidden);
                }
                state_ = 15;
            } else {
                row_ = scout_order::RowOfCell(scout_, d);
                // Clear has no popup and is sorted out here, because state 4 uses row_ as an index
                // into popups_. A decision that belongs to no row goes back to state 1 and the tab
                // is opened again, so it does not leave the menu.
                state_ = row_ == scout_order::kRowClear ? 14 : row_ >= 0 ? 4 : 1;
                if (state_ == 1) {
                    OpenScreen(tab);
                }
            }
            break;
        }
        case 4:
            if (IsScreenStatus(tab, 4)) {
                SetScreenFlags(tab, MenuScreen::kFlagInputOff);
                SetScreenFlags(tabBar_, MenuScreen::kFlagInputOff);
                RaiseScreen(*this, popups_[row_]);
                state_ = 5;
            }
            break;
        case 5: {
            int32_t c = 0;
            const int32_t d = PopupDecision(*this, popups_[row_], &c);
            if (d >= 0) {
                ApplyPopup(d, c);
            }
            break;
        }
        case 7:
            if (IsScreenStatus(popups_[row_], 4)) {
                // The popup stays where it is but gives up its input before the tab and the bar
                // get theirs back, so only one side listens at a time.
                SetScreenFlags(popups_[row_], kAside);
                ClearScreenFlags(tab, MenuScreen::kFlagInputOff);
                ClearScreenFlags(tabBar_, MenuScreen::kFlagInputOff);
                OpenScreen(tab);
                // The tabs show the order as it was last handed to them, so the change just made
                // becomes visible only through this call.
                ShowOrders();
                state_ = 1;
            }
            break;
        case 8:
            if (AreScreensStatus(6)) {
                SetScreensFlags(MenuScreen::kFlagHidden);
                // Scout 1 gets child 0, which refuses area 1; the others get child 1. State 9
                // repeats the same test and so reads the answer from the chooser that ran.
                RunChild(scout_order::RegionRefusesArea1(scout_) ? 0 : 1, 0);
                state_ = 9;
            }
            break;
        case 9:
            if (GetActiveChild() == nullptr) {
                ClearScreensFlags(MenuScreen::kFlagHidden);
                // Lifting the hidden flag from all screens also uncovers the keyword list, which
                // must stay out of sight until it is asked for.
                SetScreenFlags(keywords_, MenuScreen::kFlagHidden);
                OpenScreens();
                const ScoutRegionChooser* chooser =
                    Chooser(scout_order::RegionRefusesArea1(scout_) ? 0 : 1);
                const int32_t area = chooser != nullptr ? chooser->DecidedArea() : 0;
                scout_order::ApplyRegion(orders_[scout_], area);
                ShowOrders();
                // Area 0 brings the region popup back for another choice; any other area ends the
                // edit through state 13.
                state_ = area == 0 ? 10 : 13;
            }
            break;
        case 10:
            RaiseScreen(*this, popups_[3]);
            state_ = 5;
            break;
        case 11: {
            const int32_t d = StepKeywordList(
                *this, keywords_, {&explanations_, &message_, &shownKeyword_, &shownRow_});
            if (d >= 0) {
                // Cancel closes the list and leaves the order's keyword as it was.
                if (d != KeywordListScreen::kCancel) {
                    scout_order::ApplyKeywordRow(orders_[scout_], d);
                }
                CloseScreen(keywords_);
                state_ = 12;
            }
            break;
        }
        case 12:
            if (IsScreenStatus(keywords_, 6)) {
                SetScreenFlags(keywords_, MenuScreen::kFlagHidden);
                ClearScreenFlags(tabBar_, MenuScreen::kFlagInputOff);
                // The list used the message window for its own explanations. Forgetting the ids
                // makes the next ShowMessage set the row's line anew.
                shownRow_ = shownKeyword_ = -1;
                state_ = 7;
            }
            break;
        case 13:
            ClearScreenFlags(tab, MenuScreen::kFlagInputOff);
            ClearScreenFlags(tabBar_, MenuScreen::kFlagInputOff);
            SetScreenFlags(popups_[3], kAside);
            ShowOrders();
            state_ = 1;
            break;
        case 14:
            // Only the order of the scout on view is emptied, and only in the working copy. Preset
            // must follow, or the popups would still offer the old conditions.
            orders_[scout_] = ScoutOrder{};
            ShowOrders();
            Preset();
            OpenScreen(tab);
            state_ = 1;
            break;
        case 15:
            if (IsScreenStatus(tab, 4)) {
                // The pop waits until the tab has settled after its decision; the three orders are
                // already stored by then.
                PopAndCloseScreens();
                state_ = 17;
            }
            break;
        case 17:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
