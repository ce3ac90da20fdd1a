/*
 * Builds one magazine issue and leads the reader from its cover to the index grid and on to the
 * article pages, which are child menus. CreateScreens composes the issue first, as the cover, the
 * grid and the choice of pages all draw on it. An article opens its page directly or through a
 * list of items, and when the page ends the grid opens again. The chosen article is passed on
 * through gMagazineCurrentArticle, which points either into issue_ or at derived_, a changed copy,
 * and must be set before RunPage.
 */
#include "standard/menu/info/MenuCtrl_Magazine.h"

#include <cstdio>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/menu/info/MagazinePages.h"
#include "standard/menu/info/MagazineScreens.h"
#include "standard/menu/match/InfoCompetitionScreen.h"
#include "standard/menu/match/InfoProfileScreen.h"
#include "standard/menu/match/InfoScreen.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kGuideFile = 335;
constexpr int32_t kCancel = 10000;
// The index grid has its own cancel answer; kCancel is the one the item list gives.
constexpr int32_t kIndexCancel = 11;

// Gives null when task row 2 does not hold a TaskMenuResident, so callers must test the result.
TaskMenuResident* Resident() {
    return dynamic_cast<TaskMenuResident*>(TaskRow(2));
}

}  // namespace

// The top bar priority and gMagazineOpen are changed for the lifetime of the object, and the
// destructor sets both back. It writes the fixed priority 56, not a saved value.
MenuCtrl_Magazine::MenuCtrl_Magazine(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    musicId = 8;
    if (TaskMenuResident* r = Resident()) {
        r->SetTopBarPriority(200);
    }
    gMagazineOpen = 1;
}

MenuCtrl_Magazine::~MenuCtrl_Magazine() {
    if (TaskMenuResident* r = Resident()) {
        r->SetTopBarPriority(56);
    }
    gMagazineOpen = 0;
    // The pointer may refer to issue_ or derived_, which are destroyed with this object, so it
    // must not outlive them.
    gMagazineCurrentArticle = nullptr;
}

// Maps an article kind to the index of its child page, or -1 if it has none. The indices follow
// the order of the CreateChild calls in CreateScreens: kind 13 gives 8, the league page. Kinds 0
// to 6 do not come through here, as they open the item list first. rebuild becomes the second
// argument of RunChild.
int32_t MenuCtrl_Magazine::PageOfKind(int32_t kind, bool* rebuild) {
    *rebuild = false;
    switch (kind) {
        case 7:
            *rebuild = true;
            return 0;
        case 8:
            return 7;
        case 10:
            return 5;
        case 11:
            return 3;
        case 12:
        case 14:
            return 4;
        case 13:
            return 8;
        case 16:
            return 13;
        case 17:
        case 23:
            *rebuild = true;
            return 2;
        case 18:
            *rebuild = true;
            return 4;
        case 20:
        case 28:
        case 25:
            *rebuild = true;
            return 12;
        case 24:
            return 11;
        default:
            return -1;
    }
}

void MenuCtrl_Magazine::CreateScreens() {
    AllocScreenHandles(5);
    ComposeMagazineIssue(&issue_);
    // Must be set before the list is created below, since it picks the list class, and before
    // Start, which adds it to the guide number.
    gMagazineEdition = MagazineVariantFlag();
    CoverParams cover{};
    cover.editionFlag = issue_.editionFlag;
    cover.picture = issue_.coverPicture;
    cover.logo = 0;
    cover.feature = issue_.featureType;
    for (int32_t k = 0; k < 2; ++k) {
        for (int32_t c = 0; c < 4; ++c) {
            cover.colours[k][c] = issue_.colours[k][c];
        }
    }
    cover_ = AddSystemScreen<CoverScreen>(*this);
    if (auto* s = dynamic_cast<CoverScreen*>(GetScreen(cover_))) {
        s->SetParams(cover);
    }
    grid_ = AddSystemScreen<IndexGridScreen>(*this);
    if (auto* s = dynamic_cast<IndexGridScreen*>(GetScreen(grid_))) {
        s->SetParams(issue_.index);
    }
    list_ = gMagazineEdition == 0 ? AddSystemScreen<IndexListScreenOf<0>>(*this)
                                  : AddSystemScreen<IndexListScreenOf<1>>(*this);
    CreateMessageWindow(Heap());
    guideFile_ = AcquireMenuTextFile(*this, kGuideFile);
    // The order of these calls is the page numbering used by PageOfKind and by the fixed pages 1
    // and 12 in Update. A page inserted in the middle would shift all those after it.
    AllocChildren(kPages);
    CreateChild<MenuCtrl_MagazinePageOf<InfoProfileScreen>>();
    CreateChild<MenuCtrl_MagazinePageOf<InfoMatchScreen>>();
    CreateChild<MenuCtrl_MagazinePageOf<InfoChampionScreen>>();
    CreateChild<MenuCtrl_MagazinePageOf<InfoColumnScreen>>();
    CreateChild<MenuCtrl_MagazinePageOf<InfoCompetitionScreen>>();
    CreateChild<MenuCtrl_MagazinePageOf<InfoClubPairScreen>>();
    CreateChild<MenuCtrl_MagazinePageOf<InfoCompetitionScreen>>();
    CreateChild<MenuCtrl_MagazineRookiePage>();
    CreateChild<MenuCtrl_MagazineLeaguePage>();
    CreateChild<MenuCtrl_MagazinePageOf<InfoCompetitionScreen>>();
    CreateChild<MenuCtrl_MagazinePageOf<InfoCompetitionScreen>>();
    CreateChild<MenuCtrl_MagazinePageOf<InfoCompetitionScreen>>();
    const CompeInfoParams params{0, 1, 0};
    CreateChild<MenuCtrl_MagazineCompeInfoPage>(&params, sizeof params);
    // The ranking page comes last, as index 13, and exists only from month 9 on. Being last, its
    // absence moves no other index; a request for it in month 8 ends in the fallback of RunPage.
    if (sim_state().date.month >= 9) {
        const int32_t mode = 0;
        CreateChild<MenuCtrl_MagazineRankingPage>(&mode, sizeof mode);
    }
    state_ = 0;
}

void MenuCtrl_Magazine::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(list_, layer + 1);
    SetScreenLayer(messageWindowHandle_, layer + 10);
}

void MenuCtrl_Magazine::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, guideFile_);
    // The table was read from the guide file, so it is emptied when that file is released.
    table_ = MessageTable();
    cover_ = grid_ = list_ = -1;
}

void MenuCtrl_Magazine::Start() {
    for (int32_t h : {cover_, grid_, list_}) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    // The grid and the list wait hidden while the cover is shown; Update unhides each one just
    // before opening it.
    SetScreenFlags(grid_, MenuScreen::kFlagHidden);
    SetScreenFlags(list_, MenuScreen::kFlagHidden);
    // The table has to be in place before ShowGuide, whose message points to it.
    table_ = MenuTextFileTable(guideFile_);
    OpenMessageWindow(0);
    ShowGuide(800 + gMagazineEdition);
    derived_.feature = MagazineArticle::kRegular;
    derived_.featureType = MagazineArticle::kRegular;
    state_ = 1;
}

// Update calls this on every pass of state 3, so an unchanged number returns early and the message
// is not set again.
void MenuCtrl_Magazine::ShowGuide(int32_t id) {
    if (id == guide_) {
        return;
    }
    guide_ = id;
    message_ = MessageWindow::Message{&table_, id};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_Magazine::Leave() {
    PopAndCloseScreens();
    CloseMessageWindow();
    state_ = 7;
}

// Starts a child page and waits for it in state 6. An index that is negative, too high or without
// a child opens the grid again, so the reader is not left without a screen. The static flag limits
// the log line to the first such case in the whole run.
void MenuCtrl_Magazine::RunPage(int32_t child, bool rebuild) {
    if (child < 0 || child >= ChildCount() || GetChild(child) == nullptr) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "MenuCtrl_Magazine: no page %d\n", static_cast<int>(child));
        }
        ClearScreenFlags(grid_, MenuScreen::kFlagHidden);
        OpenScreen(grid_);
        state_ = 3;
        return;
    }
    RunChild(child, rebuild ? 1 : 0);
    state_ = 6;
}

int32_t MenuCtrl_Magazine::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (IsScreenStatus(cover_, 4)) {
                // The answer is kept before the cover closes, and state 2 acts on it once the
                // cover has reached status 6.
                coverAnswer_ = GetScreenDecision(cover_);
                CloseScreen(cover_);
                state_ = 2;
            }
            break;
        case 2:
            if (IsScreenStatus(cover_, 6)) {
                if (coverAnswer_ != 0) {
                    Leave();
                } else {
                    SetScreenFlags(cover_, MenuScreen::kFlagHidden);
                    ClearScreenFlags(grid_, MenuScreen::kFlagHidden);
                    OpenScreen(grid_);
                    state_ = 3;
                }
            }
            break;
        case 3: {
            const int32_t c = GetScreenCursor(grid_);
            // Entry 0 is the feature and uses the 900 range; the others use 1000 plus their
            // regularType, so a type of 7 shows guide 1007. A cursor outside the issue leaves the
            // last guide standing.
            if (c > 0 && c < issue_.count) {
                ShowGuide(1000 + issue_.entries[c].regularType);
            } else if (c == 0) {
                ShowGuide(900 + issue_.featureType);
            }
            if (!IsScreenStatus(grid_, 4) || GetScreen(grid_) == nullptr) {
                break;
            }
            const int32_t a = GetScreenDecision(grid_);
            if (a == kIndexCancel) {
                Leave();
                break;
            }
            // An answer outside the issue falls back to entry 0, which keeps the array access
            // below in range.
            selected_ = a < 0 || a >= issue_.count ? 0 : a;
            const MagazineArticle& article = issue_.entries[selected_];
            gMagazineCurrentArticle = &article;
            // Kinds 0 to 6 need a second choice. The items are kept in items_ because the list
            // answers with a row number, which state 5 turns back into an item.
            if (article.kind >= 0 && article.kind <= 6) {
                itemCount_ = MagazineSubIndexItems(article.kind, items_);
                if (auto* list = dynamic_cast<IndexListScreen*>(GetScreen(list_))) {
                    list->SetItems(items_, itemCount_);
                }
                ClearScreenFlags(list_, MenuScreen::kFlagHidden);
                OpenScreen(list_);
                state_ = 4;
            } else {
                bool rebuild = false;
                const int32_t page = PageOfKind(article.kind, &rebuild);
                // Kind 25 shares page 12 but needs the parameter 12. The change is made in
                // derived_, so the entry in issue_ stays as composed and can be opened again.
                if (article.kind == 25) {
                    derived_ = article;
                    derived_.feature = derived_.featureType = MagazineArticle::kRegular;
                    derived_.parameter = 12;
                    gMagazineCurrentArticle = &derived_;
                }
                RunPage(page, rebuild);
            }
            break;
        }
        case 4:
            if (IsScreenStatus(list_, 4) && GetScreen(list_) != nullptr) {
                chosen_ = GetScreenDecision(list_);
                CloseScreen(list_);
                // A cancel opens the grid at once, while a choice first waits in state 5 for the
                // list to finish closing.
                if (chosen_ == kCancel) {
                    OpenScreen(grid_);
                    state_ = 3;
                } else {
                    state_ = 5;
                }
            }
            break;
        case 5:
            if (IsScreenStatus(list_, 6)) {
                SetScreenFlags(list_, MenuScreen::kFlagHidden);
                const MagazineArticle& article = issue_.entries[selected_];
                // A row outside the list gives item 0.
                const int32_t item = chosen_ >= 0 && chosen_ < itemCount_ ? items_[chosen_] : 0;
                derived_ = article;
                derived_.feature = derived_.featureType = MagazineArticle::kRegular;
                derived_.regularType = article.regularType;
                // The pointer can be set before the copy is complete, because fixture or parameter
                // is filled in below before the page runs.
                gMagazineCurrentArticle = &derived_;
                // For kinds 0 and 2 the item selects a recent fixture for the match page, 1. For
                // the other kinds it is the parameter of page 12. Both ask for a rebuild, since
                // one child serves many items.
                if (article.kind == 0 || article.kind == 2) {
                    derived_.fixture = MagazineRecentFixture(item, issue_.seed);
                    RunPage(1, true);
                } else {
                    derived_.parameter = item;
                    RunPage(12, true);
                }
            }
            break;
        case 6:
            // No active child means that the page has ended, and the reader returns to the index.
            if (GetActiveChild() == nullptr) {
                ClearScreenFlags(grid_, MenuScreen::kFlagHidden);
                OpenScreen(grid_);
                state_ = 3;
            }
            break;
        case 7:
            // Leave has already asked the screens to close; 3 is returned only when all of them
            // have reached status 6.
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
