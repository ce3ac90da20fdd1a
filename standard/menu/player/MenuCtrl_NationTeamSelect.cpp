/*
 * Lists the countries of one area and hands the chosen one back through the opener's pointers.
 * Setup reads the area and the two pointers, then CreateScreens collects the countries and fills
 * the list screen with them. Start shows the guide message and enters state 2, where Update waits
 * for a decision. State 3 writes the result, and state 5 waits for the screens to close before the
 * menu ends.
 */
#include "standard/menu/player/MenuCtrl_NationTeamSelect.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/NationListScreen.h"
#include "standard/sim/sim_ids.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kCancel = 10000;
constexpr int32_t kLeadCountries[6] = {24, 25, 26, 27, 28, 29};

}  // namespace

void MenuCtrl_NationTeamSelect::Setup(const void* block, uint32_t size) {
    NationTeamSelectParams p{};
    if (block != nullptr && size >= sizeof p) {
        std::memcpy(&p, block, sizeof p);
    }
    area_ = p.area;
    done_ = p.done;
    result_ = p.result;
    messageFile_ = p.messageFile != 0 ? p.messageFile : 337;
    messageId_ = p.messageId;
    CreateScreens();
}

void MenuCtrl_NationTeamSelect::CollectCountries() {
    count_ = 0;
    std::memset(countries_, 0, sizeof countries_);
    // The lead countries go in before the group's own list, so in area 10 they take rows 0 to 5
    // and 44 places are left.
    if (area_ == kLeadArea) {
        for (int32_t c : kLeadCountries) {
            countries_[count_++] = c;
        }
    }
    int n = 0;
    int32_t* ids = nullptr;
    // The id array belongs to the season's country list, so it is read only between the begin and
    // end calls and its values are copied out.
    sim_country_list_begin();
    sim_country_list_of_group(&n, &ids, area_);
    int32_t dropped = 0;
    for (int i = 0; ids != nullptr && i < n; ++i) {
        // Only ids 1 to 125 count as countries; others are skipped and do not count as dropped.
        if (ids[i] <= 0 || ids[i] >= 126) {
            continue;
        }
        if (count_ < kMaxCountries) {
            countries_[count_++] = ids[i];
        } else {
            ++dropped;
        }
    }
    sim_country_list_end();
    if (dropped > 0) {
        // The static flag keeps this to one log line per run of the program, whichever area
        // overflows first.
        static bool logged = false;
        if (!logged) {
            std::fprintf(stderr,
                         "nation select: area %d has %d more countries than the list's %d\n", area_,
                         dropped, kMaxCountries);
            logged = true;
        }
    }
}

void MenuCtrl_NationTeamSelect::CreateScreens() {
    AllocScreenHandles(2);
    list_ = AddSystemScreen<NationListScreen>(*this);
    CreateMessageWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, messageFile_);
    CollectCountries();
    // The rows are handed over in the order of countries_, after CollectCountries has filled it.
    if (auto* list = static_cast<NationListScreen*>(GetScreen(list_))) {
        list->SetNations(countries_, count_);
    }
    state_ = 0;
}

void MenuCtrl_NationTeamSelect::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
}

void MenuCtrl_NationTeamSelect::Open() {
    OpenScreens();
    // A menu that had already ended starts again at state 1, which unhides and opens the list.
    if (state_ >= 4 && state_ <= 6) {
        state_ = 1;
    }
}

void MenuCtrl_NationTeamSelect::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    list_ = -1;
}

void MenuCtrl_NationTeamSelect::Start() {
    SetScreenInput(list_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    table_ = MenuTextFileTable(messages_);
    message_ = MessageWindow::Message{&table_, messageId_};
    SetMessage(&message_, 0, 0);
    OpenMessageWindow(0);
    state_ = 2;
}

int32_t MenuCtrl_NationTeamSelect::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            ClearScreenFlags(list_, MenuScreen::kFlagHidden);
            OpenScreen(list_);
            state_ = 2;
            break;
        case 2: {
            // A decision counts only while the list is in status 4; -1 stands for none yet.
            const int32_t d = IsScreenStatus(list_, 4) ? GetScreenDecision(list_) : -1;
            // Cancel must be tested before the row case, since 10000 would also pass as d >= 0.
            if (d == kCancel) {
                PopAndCloseScreens();
                state_ = 5;
            } else if (d >= 0) {
                row_ = d;
                state_ = 3;
            }
            break;
        }
        case 3:
            if (IsScreenStatus(list_, 4)) {
                // Input is shut off first, so no second row or cancel can come in while the result
                // is written and the screens close.
                SetScreenFlags(list_, MenuScreen::kFlagInputOff | MenuScreen::kFlagNoEnterCancel);
                auto* list = static_cast<NationListScreen*>(GetScreen(list_));
                if (result_ != nullptr && list != nullptr) {
                    *result_ = list->CountryAt(row_);
                }
                if (done_ != nullptr) {
                    *done_ = 1;
                }
                PopAndCloseScreens();
                state_ = 5;
            }
            break;
        case 4:
        case 6:
            return 3;
        case 5:
            // 3 is returned only when all screens have reached status 6; until then the menu keeps
            // running.
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
