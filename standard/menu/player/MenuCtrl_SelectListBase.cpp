/*
 * Runs a menu in which an area is chosen from a list while a map shows the place of the area under
 * the cursor. CreateScreens decides which areas are listed and records each one's map position,
 * and Update uses both to keep the map in step with the list. What a decision, a refusal, a cancel
 * or a resume leads to is left to hooks, several of which return the next state. That state also
 * tells Open how to continue when the menu is opened again.
 */
#include "standard/menu/player/MenuCtrl_SelectListBase.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/AreaListScreen.h"
#include "standard/menu/player/AreaMapScreen.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr uint32_t kAllFlags = 31;

}  // namespace

int32_t MenuCtrl_SelectListBase::OnCancel() {
    PopAndCloseScreens();
    return 5;
}

// Before Start the layer is only remembered. Start sets state_ to 2 before calling this, as the
// guard would otherwise skip the screens. The list goes one above the map, and the message window
// keeps its own layer.
void MenuCtrl_SelectListBase::SetLayer(int32_t layer) {
    layer_ = layer;
    if (state_ != 0) {
        SetScreensLayer(layer);
        SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
        SetScreenLayer(list_, layer + 1);
    }
}

void MenuCtrl_SelectListBase::CreateScreens() {
    AllocScreenHandles(3);
    map_ = mapKind_ == 1 ? AddSystemScreen<AreaMapScreen14>(*this)
                         : AddSystemScreen<AreaMapScreen8>(*this);
    list_ = AddSystemScreen<AreaListScreen>(*this);
    CreateMessageWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, messageFile_);
    int32_t areas[15] = {};
    int32_t listed = 0;
    int32_t n = 0;
    auto* map = static_cast<AreaMapScreen*>(GetScreen(map_));
    for (int32_t j = 0; map != nullptr && j < map->AreaCount(); ++j) {
        const int32_t area = map->AreaAtPosition(j);
        if (area == 0) {
            continue;
        }
        // Positions count every area on the map, selectable or not, while the list takes only
        // selectable ones. If the map yields 0, 3, 0, 5 and area 3 is not selectable, the list
        // holds just 5, yet its position remains 1.
        positions_[area] = n++;
        if (IsSelectable(area) && listed < 15) {
            areas[listed++] = area;
        }
    }
    if (auto* list = static_cast<AreaListScreen*>(GetScreen(list_))) {
        list->SetAreas(areas);
    }
    state_ = 0;
}

void MenuCtrl_SelectListBase::Open() {
    if (state_ == 3) {
        state_ = OnResume();
    } else if (state_ == 5 || state_ == 6) {
        if (leaveOnResume_ != 0) {
            PopAndCloseScreens();
            state_ = 5;
        } else {
            state_ = 2;
        }
    } else if (state_ == 7) {
        ClearScreensFlags(MenuScreen::kFlagHidden);
        state_ = 2;
    }
    // State 5 means the menu is on its way out, so its screens stay closed and Update can report
    // the end.
    if (state_ != 5) {
        ClearScreenFlags(list_, MenuScreen::kFlagHidden);
        OpenScreens();
    }
}

void MenuCtrl_SelectListBase::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    list_ = -1;
    map_ = -1;
}

void MenuCtrl_SelectListBase::Start() {
    SetScreenInput(list_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    state_ = 2;
    SetLayer(layer_);
    table_ = MenuTextFileTable(messages_);
    message_ = MessageWindow::Message{&table_, messageId_};
    shown_ = messageId_;
    SetMessage(&message_, 0, 0);
    OpenMessageWindow(0);
}

int32_t MenuCtrl_SelectListBase::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            for (int32_t h : {map_, list_}) {
                ClearScreenFlags(h, kAllFlags);
                OpenScreen(h);
            }
            state_ = 2;
            break;
        case 2: {
            auto* list = static_cast<AreaListScreen*>(GetScreen(list_));
            const int32_t d = IsScreenStatus(list_, 4) ? GetScreenDecision(list_) : -1;
            const int32_t c = GetScreenCursor(list_);
            if (list != nullptr && list->AreaCount() > 0) {
                shownPosition_ = positions_[list->AreaAt(c)];
                if (auto* map = static_cast<AreaMapScreen*>(GetScreen(map_))) {
                    map->ShowPosition(shownPosition_);
                }
            }
            // Changing messageId_ is enough to change the text: the next update in this state
            // notices the difference and sets the new message.
            if (shown_ != messageId_) {
                shown_ = messageId_;
                message_ = MessageWindow::Message{&table_, messageId_};
                SetMessage(&message_, 0, 0);
            }
            if (d < 0) {
                if (WantsOwnStep()) {
                    state_ = 4;
                }
            } else if (d == kCancel) {
                decided_ = 0;
                state_ = OnCancel();
            } else {
                decided_ = list != nullptr ? list->AreaAt(d) : 0;
                if (IsRefused(decided_)) {
                    OnRefused();
                    // State 1 opens the map and list again after a refusal, then returns to state
                    // 2 for another choice.
                    state_ = 1;
                } else {
                    state_ = OnDecide();
                    CloseScreens();
                }
            }
            break;
        }
        case 3:
        case 5:
            if (AreScreensStatus(6)) {
                SetScreenFlags(list_, MenuScreen::kFlagHidden);
                return 3;
            }
            break;
        case 4:
            // Update does not leave state 4 by itself; it runs this step each time until state_ is
            // changed elsewhere.
            OwnStep();
            break;
        case 6:
            // Unlike states 3 and 5, this one waits for the list alone, so the other screens may
            // still be closing when 3 is returned.
            if (IsScreenStatus(list_, 6)) {
                SetScreenFlags(list_, MenuScreen::kFlagHidden);
                return 3;
            }
            break;
        case 7:
            if (AreScreensStatus(6)) {
                // Everything is hidden here, not just the list, which is why Open clears the flag
                // on all screens when it resumes from state 7.
                SetScreensFlags(MenuScreen::kFlagHidden);
                return 3;
            }
            break;
        default:
            break;
    }
    return 2;
}
