/*
 * Runs the club's record pages as a state machine over screens that are created together and
 * opened as needed. CreateScreens fills handles_, Update reports from state 0 when loading is
 * done, and Start sets up the screens and moves to state 4. From then on Update handles one state
 * per call. GoTo and GoBack change state_ through stack_ and raise changed_, which the end of
 * Update turns into entered_, so a page opens its screens on the call after the change.
 */
#include "standard/menu/info/MenuCtrl_ClubRecord.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SceneManager.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskClubNenpyouPhoto.h"
#include "standard/app/TaskLoading.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/event/DendouScreens.h"
#include "standard/menu/info/NenpyouScreens.h"
#include "standard/menu/info/RecordMenuScreens.h"
#include "standard/menu/info/RecordPageScreens.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kPhotoRow = 15;
constexpr int32_t kLoadingRow = 19;
constexpr int32_t kResidentRow = 2;
constexpr int32_t kCancel = 10000;
constexpr uint32_t kAllFlags = 0x3F;

// Start-up values of one screen: SetLayer adds layer to the menu's base layer, while Start applies
// startFlags and gives the pad to screens with input set.
struct ScreenRow {
    int32_t layer;
    uint32_t startFlags;
    bool input;
};
// Indexed by the Screen enum, so a screen added there needs its row at the same position here. The
// top menu alone starts without flags; ShowScreen clears the others' flags when their page is
// entered.
constexpr ScreenRow kRows[MenuCtrl_ClubRecord::kScreens] = {
    {0, 0, true},  {1, 1, true},  {2, 1, false}, {2, 1, true},  {3, 1, true},  {3, 1, true},
    {3, 1, true},  {3, 1, true},  {3, 1, false}, {5, 1, false}, {2, 1, false}, {3, 1, true},
    {3, 6, true},  {3, 6, true},  {3, 1, true},  {2, 1, true},  {1, 1, false}, {2, 1, true},
    {4, 1, true},  {4, 1, true},  {4, 1, true},  {3, 1, false}, {2, 1, true},  {4, 1, true},
    {5, 1, false}, {5, 1, false}, {5, 1, false}, {5, 1, false}, {3, 5, false},
};

// dynamic_cast passes null through, so one null test on the result covers both an absent screen
// and a screen of another type.
template <class T>
T* As(MenuScreen* s) {
    return dynamic_cast<T*>(s);
}

}  // namespace

MenuCtrl_ClubRecord::MenuCtrl_ClubRecord(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    // The member initializer leaves zeros, so -1 is written here to mark a screen not yet created.
    // Handle returns the same value for an index out of range.
    for (int32_t& h : handles_) {
        h = -1;
    }
    if (gSceneManager != nullptr) {
        gSceneManager->CreateScene(1);
    }
    musicId = ClubRecordMusic();
}

MenuCtrl_ClubRecord::~MenuCtrl_ClubRecord() {
    if (gSceneManager != nullptr) {
        gSceneManager->DestroyScene(1);
    }
}

void MenuCtrl_ClubRecord::CreateScreens() {
    AllocScreenHandles(30);
    // Each handle is stored under its enum value, and the rest of the class reaches a screen
    // through that value. Screens of a series must stay adjacent, because they are addressed as
    // first + offset, such as kCategory1 + d.
    handles_[kTop] = AddSystemScreen<RecordTopScreen>(*this);
    handles_[kNenpyouDef] = AddSystemScreen<NenpyouDefScreen>(*this);
    handles_[kRankingList] = AddSystemScreen<RankingListScreen>(*this);
    handles_[kRankingMenu] = AddSystemScreen<RankingMenuScreen>(*this);
    handles_[kCategory1] = AddSystemScreen<RankingCategoryListOf<1>>(*this);
    handles_[kCategory1 + 1] = AddSystemScreen<RankingCategoryListOf<2>>(*this);
    handles_[kCategory1 + 2] = AddSystemScreen<RankingCategoryListOf<3>>(*this);
    handles_[kCategory1 + 3] = AddSystemScreen<RankingCategoryListOf<4>>(*this);
    handles_[kRankingFrame] = AddSystemScreen<RankingFrameScreen>(*this);
    handles_[kCompeDetail] = AddSystemScreen<CompeDetailScreen>(*this);
    handles_[kCompeFrame] = AddSystemScreen<CompeFrameScreen>(*this);
    // The template argument of the competition lists counts from 0, that of the category lists
    // above from 1.
    handles_[kCompeList1] = AddSystemScreen<CompeListScreenOf<0>>(*this);
    handles_[kCompeList1 + 1] = AddSystemScreen<CompeListScreenOf<1>>(*this);
    handles_[kCompeList1 + 2] = AddSystemScreen<CompeListScreenOf<2>>(*this);
    handles_[kTotal] = AddSystemScreen<TotalScreen>(*this);
    handles_[kRecordMenu] = AddSystemScreen<RecordMenuScreen>(*this);
    handles_[kTotalFrame] = AddSystemScreen<TotalFrameScreen>(*this);
    handles_[kDendouList] = AddSystemScreen<DendouListScreen>(*this);
    handles_[kDendouProfile] = AddSystemScreen<DendouProfileScreen>(*this);
    handles_[kDendouComment] = AddSystemScreen<DendouCommentScreen>(*this);
    handles_[kDendouTitle] = AddSystemScreen<DendouTitleScreen>(*this);
    handles_[kDendouFrame] = AddSystemScreen<DendouFrameScreen>(*this);
    handles_[kNenpyouList] = AddSystemScreen<NenpyouListScreen>(*this);
    handles_[kNenpyouTab] = AddSystemScreen<NenpyouTabScreen>(*this);
    handles_[kNenpyouSeason] = AddSystemScreen<NenpyouSeasonScreen>(*this);
    handles_[kNenpyouSquad] = AddSystemScreen<NenpyouSquadScreen>(*this);
    handles_[kNenpyouResult] = AddSystemScreen<NenpyouResultScreen>(*this);
    handles_[kNenpyouClub] = AddSystemScreen<NenpyouClubScreen>(*this);
    handles_[kNenpyouFrame] = AddSystemScreen<NenpyouFrameScreen>(*this);
    records_ = AcquireMenuTextFile(*this, kRecordTextFile);
    CreateMessageWindow(Heap());
    // The photo task is created only when its row is empty; ReleaseScreens deletes it along with
    // the screens.
    if (gTaskManager != nullptr && gTaskManager->GetTask(kPhotoRow) == nullptr) {
        gTaskManager->CreateTask(kPhotoRow, 0, nullptr);
    }
    state_ = 0;
}

// Places all screens relative to one base: with layer 10, kTop goes to 10 and kCompeDetail to 15.
// The base is kept in layer_ because Start applies it again after starting the screens.
void MenuCtrl_ClubRecord::SetLayer(int32_t layer) {
    layer_ = layer;
    for (int32_t i = 0; i < kScreens; ++i) {
        SetScreenLayer(handles_[i], layer + kRows[i].layer);
    }
    SetScreenLayer(messageWindowHandle_, layer + 2);
}

void MenuCtrl_ClubRecord::Open() {
    OpenScreens();
}

void MenuCtrl_ClubRecord::ReleaseScreens() {
    ReleaseMenuTextFile(*this, records_);
    // The table was taken from the text file just released, so it is replaced by an empty one.
    table_ = MessageTable();
    if (gTaskManager != nullptr && gTaskManager->GetTask(kPhotoRow) != nullptr) {
        gTaskManager->DeleteTask(kPhotoRow, 0);
    }
    ReleaseScreenHandles();
    // Back to -1, so that no released handle stays in use.
    for (int32_t& h : handles_) {
        h = -1;
    }
}

// Ends the loading display that Update put up in state 0, then starts the screens and gives them
// their layers, pad and flags. The guide texts become available here too, before the first
// ShowGuide.
void MenuCtrl_ClubRecord::Start() {
    if (gTaskManager != nullptr && gTaskManager->GetTask(kLoadingRow) != nullptr) {
        gTaskManager->DeleteTask(kLoadingRow, 0);
    }
    StartScreens();
    SetLayer(layer_);
    state_ = 4;
    for (int32_t i = 0; i < kScreens; ++i) {
        if (kRows[i].input) {
            SetScreenInput(handles_[i], GetPadState());
        }
        if (kRows[i].startFlags != 0) {
            SetScreenFlags(handles_[i], kRows[i].startFlags);
        }
    }
    table_ = MenuTextFileTable(records_);
    SetScreenLayer(messageWindowHandle_, layer_ + 2);
    OpenMessageWindow(0);
    auto* second = As<CompeListScreen>(ScreenAt(kCompeList1 + 1));
    auto* third = As<CompeListScreen>(ScreenAt(kCompeList1 + 2));
    // With the second and third lists both empty there is nothing to switch to. CompetitionFrame
    // ignores L and R under the same condition, so the sign is hidden to match.
    if (second != nullptr && third != nullptr && second->ShownRows() == 0 &&
        third->ShownRows() == 0) {
        if (auto* first = As<CompeListScreen>(ScreenAt(kCompeList1))) {
            first->HideSwitchSign();
        }
    }
    // The next Update only passes this on to entered_; the one after it opens the top menu.
    changed_ = 1;
}

// Gives a screen's answer only while its status is 4 or 5. Otherwise the result is -1, which the
// states in Update read as no answer yet.
int32_t MenuCtrl_ClubRecord::Decision(int32_t screen) const {
    const int32_t h = Handle(screen);
    if (!IsScreenStatus(h, 4) && !IsScreenStatus(h, 5)) {
        return -1;
    }
    return GetScreenDecision(h);
}

void MenuCtrl_ClubRecord::ShowScreen(int32_t screen) {
    // Flags set by Start would otherwise still be on the screen when it opens, so they are cleared
    // first.
    ClearScreenFlags(Handle(screen), kAllFlags);
    OpenScreen(Handle(screen));
}

// Takes effect on the next Update: the running call still finishes the old state's case, and
// entered_ is raised only at its end.
void MenuCtrl_ClubRecord::GoTo(int32_t state) {
    state_ = stack_.Go(state_, state);
    changed_ = 1;
}

void MenuCtrl_ClubRecord::GoBack() {
    state_ = stack_.Back(state_);
    changed_ = 1;
}

// Closes the given screens and returns to the page before. GoBack raises changed_, so that page
// runs its entering step again and shows its own screens.
void MenuCtrl_ClubRecord::CloseAndBack(std::initializer_list<int32_t> screens) {
    for (int32_t s : screens) {
        CloseScreen(Handle(s));
    }
    GoBack();
}

void MenuCtrl_ClubRecord::ShowGuide(int32_t id) {
    // States call this on every Update, so an unchanged id must not set the message again. guide_
    // starts at -1, which lets the first id through.
    if (id == guide_) {
        return;
    }
    guide_ = id;
    // SetMessage receives the address of message_, which in turn points to table_, so both are
    // members rather than locals.
    message_ = MessageWindow::Message{&table_, id};
    SetMessage(&message_, 0, 0);
}

// Opens the chronicle's seven screens, puts the list cursor on the row chosen in kNenpyouDef and
// leaves one of the four pages drawn. State 5 passes no value on, so the choice is read from that
// screen again.
void MenuCtrl_ClubRecord::ChronicleEnter() {
    const int32_t b = GetScreenDecision(Handle(kNenpyouDef));
    auto* list = As<NenpyouListScreen>(ScreenAt(kNenpyouList));
    for (int32_t s : {kNenpyouFrame, kNenpyouList, kNenpyouTab, kNenpyouSeason, kNenpyouSquad,
                      kNenpyouResult, kNenpyouClub}) {
        ShowScreen(s);
    }
    const int32_t rows = list != nullptr ? list->RowCount() : 1;
    // Answer b starts at row 5b + 1, capped to the last row: with 20 rows, 2 gives row 11 and 4
    // gives 21, cut to 19. Answers up to 0 give row 0.
    int32_t row = b <= 0 ? 0 : 5 * b + 1;
    row = row >= rows ? rows - 1 : row;
    SetScreenCursor(Handle(kNenpyouList), row);
    // Row 0 belongs to the club page, index 3; other rows begin on the season page, index 0.
    tab_ = row == 0 ? 3 : 0;
    // Equal to neither a season offset nor the -1 used for row 0, so the first ChronicleFrame
    // fills the pages.
    season_ = -99;
    constexpr int32_t kPages[4] = {kNenpyouSeason, kNenpyouSquad, kNenpyouResult, kNenpyouClub};
    // The pages not chosen stay open and are merely not drawn, so changing tabs needs only flags.
    // This must follow ShowScreen, which clears them.
    for (int32_t t = 0; t < 4; ++t) {
        if (t != tab_) {
            SetScreenFlags(Handle(kPages[t]), MenuScreen::kFlagNoDraw);
        }
    }
    if (row == 0) {
        SetScreenFlags(Handle(kNenpyouTab),
                       MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
    }
}

// Brings the pages into line with the list and tab cursors. It runs on every Update of state 14
// and compares with tab_ and season_, so pages are filled again only after a change.
void MenuCtrl_ClubRecord::ChronicleFrame() {
    constexpr int32_t kPages[4] = {kNenpyouSeason, kNenpyouSquad, kNenpyouResult, kNenpyouClub};
    auto* list = As<NenpyouListScreen>(ScreenAt(kNenpyouList));
    auto* tabs = As<NenpyouTabScreen>(ScreenAt(kNenpyouTab));
    const int32_t cursor = GetScreenCursor(Handle(kNenpyouList));
    const int32_t rows = list != nullptr ? list->RowCount() : 1;
    auto showTab = [&](int32_t t) {
        for (int32_t k = 0; k < 4; ++k) {
            if (k == t) {
                ClearScreenFlags(Handle(kPages[k]), kAllFlags);
            } else {
                SetScreenFlags(Handle(kPages[k]), MenuScreen::kFlagNoDraw);
            }
        }
    };
    if (cursor >= 1) {
        int32_t t = GetScreenCursor(Handle(kNenpyouTab));
        // The tabs cover pages 0 to 2. Page 3 is chosen by row 0 alone, so after leaving that row
        // t differs from tab_ and the page is switched.
        t = t < 0 || t > 2 ? 0 : t;
        bool tabChanged = false;
        if (t != tab_) {
            // True only on arriving at the squad page, which makes the pages load again below even
            // when the season is the same.
            tabChanged = tab_ != 1 && t == 1;
            tab_ = t;
            showTab(t);
            if (auto* s = As<NenpyouSeasonScreen>(ScreenAt(kNenpyouSeason))) {
                s->RefreshPhoto();
            }
        }
        // Counts back from the end of the list: with 20 rows, cursor 19 gives 1 and cursor 1 gives
        // 19.
        const int32_t offset = rows - cursor;
        if (offset != season_ || tabChanged) {
            season_ = offset;
            if (auto* s = As<NenpyouSeasonScreen>(ScreenAt(kNenpyouSeason))) {
                s->ShowSeason(offset);
            }
            if (auto* s = As<NenpyouSquadScreen>(ScreenAt(kNenpyouSquad))) {
                s->ShowSeason(offset);
            }
            if (auto* s = As<NenpyouResultScreen>(ScreenAt(kNenpyouResult))) {
                s->ShowSeason(offset);
            }
            if (tabs != nullptr) {
                tabs->SetOverview(0);
            }
            // Row 0 turns the tabs' input off, so it is given back once a season is selected.
            ClearScreenFlags(Handle(kNenpyouTab),
                             MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
        }
    } else if (cursor == 0 && season_ != -1) {
        // Reached once per arrival at row 0, since season_ becomes -1 below. The pages get season
        // 0, a number no season row produces because their offsets start at 1.
        for (int32_t s : {kNenpyouSeason, kNenpyouSquad, kNenpyouResult}) {
            if (auto* p = As<NenpyouSeasonScreen>(ScreenAt(s))) {
                p->ShowSeason(0);
            } else if (auto* q = As<NenpyouSquadScreen>(ScreenAt(s))) {
                q->ShowSeason(0);
            } else if (auto* r = As<NenpyouResultScreen>(ScreenAt(s))) {
                r->ShowSeason(0);
            }
        }
        season_ = -1;
        tab_ = 3;
        showTab(3);
        if (tabs != nullptr) {
            tabs->SetOverview(1);
        }
        // The tabs go back to 0, so moving down from row 0 opens the season page first.
        SetScreenCursor(Handle(kNenpyouTab), 0);
        SetScreenFlags(Handle(kNenpyouTab),
                       MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
    }
}

// Switches between the three competition lists on L and R, then makes the detail screen follow the
// cursor of the list on show. The switch comes first, so the detail is taken from the new list in
// the same call.
void MenuCtrl_ClubRecord::CompetitionFrame() {
    auto list = [&](int32_t i) { return As<CompeListScreen>(ScreenAt(kCompeList1 + i)); };
    auto holds = [&](int32_t i) { return list(i) != nullptr && list(i)->ShownRows() > 0; };
    PadState* pad = GetPadState();
    if (pad != nullptr && (holds(1) || holds(2))) {
        const bool l = pad->IsPressed(kPadL) || pad->IsRepeat(kPadL);
        // L wins when both buttons are down.
        const bool r = !l && (pad->IsPressed(kPadR) || pad->IsRepeat(kPadR));
        if (l || r) {
            int32_t next = compeList_;
            // Adding 2 modulo 3 steps back by one. Empty lists are skipped, but list 0 is accepted
            // even when empty: from list 0 with list 1 empty and list 2 filled, R tries 1 and
            // stops at 2.
            for (int32_t n = 0; n < 3; ++n) {
                next = (next + (l ? 2 : 1)) % 3;
                if (next == 0 || holds(next)) {
                    break;
                }
            }
            if (next != compeList_) {
                compeList_ = next;
                for (int32_t i = 0; i < 3; ++i) {
                    if (i == next) {
                        ShowScreen(kCompeList1 + i);
                    } else {
                        SetScreenFlags(Handle(kCompeList1 + i), MenuScreen::kFlagHidden);
                    }
                }
                if (l) {
                    list(next)->SlideFromLeft();
                } else {
                    list(next)->SlideFromRight();
                }
            }
        }
    }
    if (auto* detail = As<CompeDetailScreen>(ScreenAt(kCompeDetail))) {
        if (CompeListScreen* current = list(compeList_)) {
            const CompetitionPair p = current->GetCursorEntry();
            // The detail is filled again only when the cursor has reached another competition, not
            // on every call.
            if (p.competition != detail->ShownCompetition()) {
                detail->ShowCompetition(p);
            }
        }
    }
}

// Opens the member page for the entry selected in the hall of fame list. Reasons 1 to 4 use the
// comment screen and other reasons the title screen; the profile and frame are shown with both.
void MenuCtrl_ClubRecord::MemberEnter() {
    auto* list = As<DendouListScreen>(ScreenAt(kDendouList));
    const HallOfFameEntry* e = list != nullptr ? list->GetSelectedEntry() : nullptr;
    if (e == nullptr) {
        return;
    }
    if (e->reason >= 1 && e->reason <= 4) {
        ShowScreen(kDendouComment);
        if (auto* c = As<DendouCommentScreen>(ScreenAt(kDendouComment))) {
            c->ShowEntry(*e);
        }
    } else {
        ShowScreen(kDendouTitle);
        if (auto* t = As<DendouTitleScreen>(ScreenAt(kDendouTitle))) {
            t->ShowEntry(*e);
        }
    }
    ShowScreen(kDendouProfile);
    if (auto* p = As<DendouProfileScreen>(ScreenAt(kDendouProfile))) {
        p->ShowEntry(*e);
        // An entry was found, which is possible only with a list, so the pointer needs no test
        // here.
        p->SetPhoto(list->GetSelectedPhoto());
    }
    ShowScreen(kDendouFrame);
}

// Returns 0 while loading, 1 when ready for Start, 2 while running and 3 once closed. States 2 and
// 3 close the menu, 4 is the top menu, 5 and 14 the chronicle, 6 and 7 the rankings, 9 to 11 the
// records, 12 and 13 the hall of fame.
int32_t MenuCtrl_ClubRecord::Update() {
    const bool entering = entered_ != 0;
    switch (state_) {
        case 0: {
            auto* resident = dynamic_cast<TaskMenuResident*>(TaskRow(kResidentRow));
            // The loading display waits for the resident task to be ready and is created once, as
            // its row is then occupied until Start deletes it.
            if (resident != nullptr && resident->IsReady() && gTaskManager != nullptr &&
                gTaskManager->GetTask(kLoadingRow) == nullptr) {
                if (auto* loading = dynamic_cast<TaskLoading*>(
                        gTaskManager->CreateTask(kLoadingRow, 0, nullptr))) {
                    loading->SetKind(1, -1);
                }
            }
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        }
        case 2:
            // Closing takes two states: this one starts it once, and state 3 waits until all
            // screens report status 6 before removing them.
            CloseMessageWindow();
            CloseScreens();
            state_ = 3;
            break;
        case 3:
            if (AreScreensStatus(6)) {
                PopAndCloseScreens();
                return 3;
            }
            break;
        case 4: {
            if (entering) {
                ShowScreen(kTop);
            }
            ShowGuide(500);
            const int32_t d = Decision(kTop);
            if (d == 0) {
                GoTo(5);
            } else if (d == 1) {
                GoTo(12);
            } else if (d == 2) {
                GoTo(9);
            } else if (d == 3) {
                GoTo(6);
            } else if (d == kCancel) {
                // Leaving bypasses the stack and changed_, because state 2 has no entering step.
                state_ = 2;
            } else if (d != -1) {
                // Any other answer enters the same page again, so the top menu is reopened and can
                // answer anew.
                changed_ = 1;
            }
            break;
        }
        case 5: {
            if (entering) {
                ShowScreen(kNenpyouDef);
            }
            ShowGuide(550);
            const int32_t d = Decision(kNenpyouDef);
            if (d == kCancel) {
                CloseAndBack({kNenpyouDef});
            } else if (d != -1) {
                GoTo(14);
            }
            break;
        }
        case 6: {
            if (entering) {
                ShowScreen(kRankingMenu);
                ShowScreen(kRankingFrame);
            }
            const int32_t c = GetScreenCursor(Handle(kRankingMenu));
            // Each row has its own guide text, 600 plus the cursor; a negative cursor falls back
            // to 600.
            ShowGuide(c < 0 ? 600 : 600 + c);
            const int32_t d = Decision(kRankingMenu);
            if (d >= 0 && d <= 3) {
                // Answers 0 to 3 pick one of the four category lists. popup_ remembers which for
                // state 7, and the list is anchored 14 units beyond the menu cursor in the second
                // coordinate.
                popup_ = kCategory1 + d;
                float at[2] = {0, 0};
                GetScreenCursorPos(Handle(kRankingMenu), at);
                at[1] += 14.0f;
                SetScreenAnchor(Handle(popup_), at);
                GoTo(7);
            } else if (d > 3) {
                // Answers above 3, kCancel among them, leave the rankings.
                CloseAndBack({kRankingMenu, kRankingFrame});
            }
            break;
        }
        case 7: {
            if (entering) {
                ShowScreen(popup_);
                ShowScreen(kRankingList);
            }
            int32_t c = GetScreenCursor(Handle(popup_));
            c = c < 0 ? 0 : c;
            if (auto* list = As<RankingListScreen>(ScreenAt(kRankingList))) {
                list->ShowCategory(c);
            }
            // Rows 0 to 12 have guides 610 to 622; a later row keeps the text already shown.
            if (c <= 12) {
                ShowGuide(610 + c);
            }
            if (Decision(popup_) != -1) {
                CloseAndBack({popup_, kRankingList});
                // The rankings menu answered before: it waits again.
                OpenScreen(Handle(kRankingMenu));
            }
            break;
        }
        case 9: {
            if (entering) {
                ShowScreen(kRecordMenu);
                ShowScreen(kTotalFrame);
            }
            const int32_t d = Decision(kRecordMenu);
            if (d == 0) {
                GoTo(10);
            } else if (d == 1) {
                GoTo(11);
            } else if (d != -1) {
                CloseAndBack({kRecordMenu, kTotalFrame});
            }
            break;
        }
        case 10:
            if (entering) {
                ShowScreen(kTotal);
            }
            if (Decision(kTotal) != -1) {
                CloseAndBack({kTotal});
                OpenScreen(Handle(kRecordMenu));
            }
            break;
        case 11:
            if (entering) {
                ShowScreen(kCompeFrame);
                ShowScreen(kCompeDetail);
                // compeList_ is not reset on leaving, so the list shown last comes back while the
                // other two are hidden.
                for (int32_t i = 0; i < 3; ++i) {
                    if (i == compeList_) {
                        ShowScreen(kCompeList1 + i);
                    } else {
                        SetScreenFlags(Handle(kCompeList1 + i), MenuScreen::kFlagHidden);
                    }
                }
            }
            CompetitionFrame();
            // CompetitionFrame may just have switched lists, so compeList_ has to be read after
            // it.
            if (Decision(kCompeList1 + compeList_) != -1) {
                CloseAndBack({kCompeList1 + compeList_, kCompeDetail, kCompeFrame});
                OpenScreen(Handle(kRecordMenu));
            }
            break;
        case 12: {
            if (entering) {
                ShowScreen(kDendouList);
            }
            const int32_t d = Decision(kDendouList);
            if (d == kCancel) {
                CloseAndBack({kDendouList});
            } else if (d != -1) {
                GoTo(13);
            }
            break;
        }
        case 13:
            if (entering) {
                MemberEnter();
            }
            if (Decision(kDendouProfile) != -1) {
                // The comment and title screens are both closed, because nothing records which one
                // MemberEnter opened.
                CloseAndBack({kDendouProfile, kDendouComment, kDendouTitle, kDendouFrame});
                OpenScreen(Handle(kDendouList));
            }
            break;
        case 14: {
            if (entering) {
                ChronicleEnter();
            }
            ShowGuide(550);
            ChronicleFrame();
            const int32_t d = Decision(kNenpyouList);
            if (d == kCancel) {
                CloseAndBack({kNenpyouFrame, kNenpyouList, kNenpyouTab, kNenpyouSeason,
                              kNenpyouSquad, kNenpyouResult, kNenpyouClub});
                OpenScreen(Handle(kNenpyouDef));
            } else if (d != -1) {
                // Choosing a row leads to no further page: the list is opened again and the state
                // stays.
                OpenScreen(Handle(kNenpyouList));
            }
            break;
        }
        default:
            break;
    }
    // A change made in this call counts as entering for exactly the next one. State 0 returns
    // before this point and leaves both flags alone.
    entered_ = changed_;
    changed_ = 0;
    // Screens that have finished closing are hidden here whichever state closed them; showing one
    // again goes through ShowScreen, which clears flags first.
    for (int32_t i = 0; i < kScreens; ++i) {
        if (IsScreenStatus(handles_[i], 6) && GetScreen(handles_[i]) != nullptr) {
            SetScreenFlags(handles_[i], MenuScreen::kFlagHidden);
        }
    }
    return 2;
}
