/*
 * Shows the detail page of one club, with an optional comment page over it and a player list that
 * can be pushed from it. Setup and SetParams reduce an invalid club to 0 before CreateScreens uses
 * it. In Update, state 1 waits on the detail, 4 on the comment, 3 leads to the pushed player list,
 * and 5 and 6 close and finish. Open turns 5 or 6 back into 1, which lets the page resume after
 * the list. The mode decides which windows are seen and whether leaving pops the menu.
 */
#include "standard/menu/info/MenuCtrl_TeamDetailOther.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/info/ClubCommentScreen.h"
#include "standard/menu/info/TeamDetailOtherScreen.h"
#include "standard/menu/player/MenuCtrl_PlayerListOtr.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr uint32_t kAllFlags = 31;
constexpr int32_t kPlayersHelp = 5;
// The most players handed to the list, even when the scratch buffer holds more.
constexpr int32_t kListRows = 23;

// Valid club ids run from 1 to 237; 0 stands for no club.
bool IsClub(int32_t club) {
    return club > 0 && club < 238;
}

}  // namespace

MenuCtrl_TeamDetailOther::~MenuCtrl_TeamDetailOther() {
    MenuCtrl_TeamDetailOther::ReleaseScreens();
}

void MenuCtrl_TeamDetailOther::Setup(const void* block, uint32_t size) {
    TeamDetailOtherParams p;
    if (block != nullptr && size > 0) {
        // A shorter block leaves the remaining parameters at their defaults, and a longer one is
        // cut to the structure's size.
        std::memcpy(&p, block, size < sizeof p ? size : sizeof p);
    }
    SetParams(p);
}

void MenuCtrl_TeamDetailOther::SetParams(const TeamDetailOtherParams& params) {
    params_ = params;
    if (!IsClub(params_.club)) {
        params_.club = 0;
    }
    // Comes last because CreateScreens reads the club and the guide file from params_.
    CreateScreens();
}

TeamDetailOtherScreen* MenuCtrl_TeamDetailOther::Detail() const {
    return dynamic_cast<TeamDetailOtherScreen*>(GetScreen(detail_));
}

ClubCommentScreen* MenuCtrl_TeamDetailOther::Comment() const {
    return dynamic_cast<ClubCommentScreen*>(GetScreen(comment_));
}

void MenuCtrl_TeamDetailOther::SetClub(int32_t club) {
    params_.club = IsClub(club) ? club : 0;
    if (TeamDetailOtherScreen* d = Detail()) {
        d->SetClub(params_.club);
    }
    // For a club without a comment the comment screen keeps its previous club; if it is open,
    // state 4 closes it.
    if (TeamDetailOtherScreen::HasComment(params_.club)) {
        if (ClubCommentScreen* c = Comment()) {
            c->SetClub(params_.club);
        }
    }
}

void MenuCtrl_TeamDetailOther::CreateScreens() {
    AllocScreenHandles(4);
    detail_ = AddSystemScreen<TeamDetailOtherScreen>(*this);
    if (TeamDetailOtherScreen* d = Detail()) {
        d->SetClub(params_.club);
    }
    comment_ = AddSystemScreen<ClubCommentScreen>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    if (params_.guideFile > 0 && guideFile_ == nullptr) {
        guideFile_ = AcquireMenuTextFile(*this, params_.guideFile);
    }
    state_ = 0;
}

void MenuCtrl_TeamDetailOther::ReleaseScreens() {
    ReleaseScreenHandles();
    detail_ = comment_ = -1;
    ReleaseMenuTextFile(*this, guideFile_);
    guides_ = MessageTable();
}

void MenuCtrl_TeamDetailOther::SetLayer(int32_t layer) {
    layer_ = layer;
    // Before Start the layer is only remembered; Start applies it once the state has moved on.
    if (state_ == 0) {
        return;
    }
    SetScreensLayer(layer);
    // Must follow the common layer, which would otherwise put the comment level with the detail it
    // covers.
    SetScreenLayer(comment_, layer + 1);
    SetWindowLayers();
}

void MenuCtrl_TeamDetailOther::Start() {
    for (int32_t h : {detail_, comment_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(kPlayersHelp, -1);
    StartScreens();
    // A child shows neither window. Of the other modes, only mode 1 keeps the help window, and
    // with it the way to the player list.
    if (params_.mode == kChildMode) {
        SetScreenFlags(messageWindowHandle_, kAllFlags);
        SetScreenFlags(helpWindowHandle_, kAllFlags);
    } else {
        if (params_.mode != 1) {
            SetScreenFlags(helpWindowHandle_, kAllFlags);
        }
        ResetGuide();
        if (guideFile_ != nullptr) {
            guides_ = MenuTextFileTable(guideFile_);
            guide_ = {&guides_, params_.guideMessage};
            OpenMessageWindow(1);
            SetGuide(params_.guideMessage, &guide_, 0);
        }
    }
    // The state has to change before SetLayer is called, because SetLayer returns early in state
    // 0.
    state_ = 1;
    SetLayer(layer_);
}

void MenuCtrl_TeamDetailOther::Open() {
    OpenScreens();
    // OpenScreens opens the comment along with the rest, so it is hidden again until the start
    // button asks for it.
    SetScreenFlags(comment_, MenuScreen::kFlagHidden);
    if (state_ == 5 || state_ == 6) {
        state_ = 1;
    }
}

bool MenuCtrl_TeamDetailOther::OpenPlayerList() {
    MemoryManager& mm = GetMemoryManager();
    auto* rows = static_cast<PlayerListEntry*>(mm.TakeScratchBuffer());
    if (rows == nullptr) {
        std::fprintf(stderr, "club detail: no scratch buffer for club %d's players\n",
                     static_cast<int>(params_.club));
        return false;
    }
    // Clears room for 50 entries, so fields the builder does not fill read as zero.
    std::memset(static_cast<void*>(rows), 0, sizeof(PlayerListEntry) * 50);
    OtherClubListParams p{};
    // The result goes to a member because the pushed list can outlast this call, unlike the local
    // parameters.
    p.result = &listResult_;
    p.clubId = params_.club;
    p.count = BuildOtherClubEntries(rows, params_.club);
    p.count = p.count > kListRows ? kListRows : p.count;
    p.messageFile = 335;
    p.messageId = 152;
    p.noDecision = 1;
    p.noCancel = 0;
    p.entries = rows;
    MenuPushRequest r{"PLAYERLIST_OTR", 0x480000u, "MenuCtrl_PlayerListOtr", &p, sizeof p, 39, 16};
    const bool pushed = MenuPushController(*this, "club detail", r);
    // The buffer is given back whether or not the push succeeded; the early return above has none
    // to give back.
    mm.ReturnScratchBuffer();
    return pushed;
}

int32_t MenuCtrl_TeamDetailOther::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1: {
            const bool comment = TeamDetailOtherScreen::HasComment(params_.club);
            const PadState* pad = GetPadState();
            if (IsScreenStatus(detail_, 4)) {
                // A child closes its screens without popping and finishes on the next update; the
                // other modes pop the menu and let state 5 wait for the closing.
                if (params_.mode == kChildMode) {
                    CloseScreens();
                    state_ = 6;
                } else {
                    PopAndCloseScreens();
                    state_ = 5;
                }
            } else if (comment && pad != nullptr && pad->IsPressed(kPadStart)) {
                // The detail stays visible under the comment but must not react to the same
                // buttons; state 4 gives its input back.
                SetScreenFlags(detail_, MenuScreen::kFlagInputOff);
                ClearScreenFlags(comment_, MenuScreen::kFlagHidden);
                OpenScreen(comment_);
                CloseScreen(helpWindowHandle_);
                if (ClubCommentScreen* c = Comment()) {
                    c->SetClub(params_.club);
                }
                state_ = 4;
            } else if (GetScreenDecision(helpWindowHandle_) == kPlayersHelp) {
                // A player list that cannot be opened leaves the detail where it is.
                if (OpenPlayerList()) {
                    state_ = 3;
                } else if (HelpScreen* h = GetHelpWindow()) {
                    // Without the reset the old decision would be read again on the next update
                    // and the push tried over and over.
                    h->ResetDecision();
                }
            }
            return 2;
        }
        case 3:
            // The list is already pushed; the help window has to reach this status before the
            // screens close and the controller finishes through 5 and 6.
            if (IsScreenStatus(helpWindowHandle_, 4)) {
                CloseScreens();
                state_ = 5;
            }
            return 2;
        case 4:
            // The second test covers SetClub changing to a club without a comment while the
            // comment is open.
            if (IsScreenStatus(comment_, 4) || !TeamDetailOtherScreen::HasComment(params_.club)) {
                ClearScreenFlags(detail_, MenuScreen::kFlagInputOff);
                CloseScreen(comment_);
                OpenScreen(helpWindowHandle_);
                state_ = 1;
            }
            return 2;
        case 5:
            if (AreScreensStatus(6)) {
                state_ = 6;
            }
            return 2;
        case 6:
            return 3;
        default:
            return 2;
    }
}
