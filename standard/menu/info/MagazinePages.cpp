/*
 * Runs the magazine's pages that have screens of their own and computes the forecast league table.
 * A page is driven by its state: CreateScreens sets 0, Start hands over the data and hides the
 * screens, Open shows them, and Update closes them and reports the end. BuildLeagueForecast fills
 * the league page's table inside Start, from the season data and a stream seeded by year and
 * month. The competition page takes its competition and its tab screen from the current article.
 */
#include "standard/menu/info/MagazinePages.h"

#include <cstring>

#include "standard/app/MagazineGlobals.h"
#include "standard/app/TaskBase.h"
#include "standard/core/RandomStreams.h"
#include "standard/menu/info/ScopedStreamState.h"
#include "standard/menu/match/TaikaiInfoArticleScreen.h"
#include "standard/menu/match/TaikaiInfoTableScreens.h"
#include "standard/menu/player/RookieRecord.h"
#include "standard/menu/player/RookieScreens.h"
#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kStream = 5;

struct Delta {
    int32_t w, l, d, gf, ga;
};

// A whole season in the order wins, losses, draws, goals for, goals against. Each row adds up to
// 34 matches, and over the table wins equal losses (236) and goals for equal goals against (783);
// an edit has to keep these sums. The rows of kMonth7 add up to 16 matches and those of kSeven to
// 7.
constexpr Delta kTemplate[18] = {
    {18, 7, 9, 56, 30},  {18, 10, 6, 65, 42},  {17, 9, 8, 48, 35},  {16, 10, 8, 33, 24},
    {16, 11, 7, 50, 42}, {16, 11, 7, 50, 46},  {15, 11, 8, 50, 42}, {14, 12, 8, 46, 49},
    {13, 12, 9, 43, 32}, {12, 11, 11, 39, 38}, {13, 14, 7, 48, 45}, {12, 15, 7, 36, 45},
    {11, 14, 9, 32, 46}, {11, 15, 8, 37, 46},  {10, 16, 8, 36, 53}, {10, 17, 7, 40, 48},
    {7, 20, 7, 38, 50},  {7, 21, 6, 36, 70},
};
constexpr Delta kMonth7[18] = {
    {12, 2, 2, 24, 18}, {13, 2, 1, 32, 21}, {13, 2, 1, 28, 15}, {11, 3, 2, 26, 12},
    {10, 4, 2, 25, 21}, {9, 5, 2, 25, 23},  {8, 6, 2, 25, 21},  {7, 7, 2, 23, 25},
    {8, 7, 1, 21, 16},  {7, 8, 1, 19, 19},  {7, 7, 2, 24, 23},  {6, 8, 2, 18, 23},
    {5, 9, 2, 16, 23},  {4, 10, 2, 18, 23}, {3, 11, 2, 18, 27}, {2, 12, 2, 20, 24},
    {2, 13, 1, 19, 25}, {2, 14, 0, 18, 35},
};
constexpr Delta kSeven[18] = {
    {5, 1, 1, 15, 5},  {6, 1, 0, 14, 6},  {4, 1, 2, 12, 7},  {4, 1, 2, 12, 8},  {3, 2, 2, 12, 9},
    {3, 2, 2, 10, 10}, {3, 2, 2, 12, 10}, {3, 2, 2, 10, 12}, {3, 2, 2, 13, 10}, {2, 3, 2, 10, 13},
    {2, 3, 2, 12, 10}, {2, 3, 2, 10, 12}, {2, 3, 2, 10, 10}, {2, 3, 2, 9, 12},  {1, 4, 2, 8, 12},
    {1, 4, 2, 7, 12},  {1, 6, 0, 6, 14},  {1, 5, 1, 5, 15},
};

uint32_t Draw() {
    return RandomStreams::Next(kStream);
}

int32_t Points(const StandingsRow& r) {
    return 3 * r.wins + r.draws;
}

// Orders rows by a key (highest first unless `ascending`); a later row moves ahead only when
// its key is strictly better, so equal keys keep their order.
template <class Key>
void StableOrder(StandingsRow* rows, int32_t* keys, int32_t n, Key better) {
    for (int32_t i = 1; i < n; ++i) {
        const StandingsRow r = rows[i];
        const int32_t k = keys[i];
        int32_t j = i;
        // The key travels with its row, so both arrays come out in the new order.
        while (j > 0 && better(k, keys[j - 1])) {
            rows[j] = rows[j - 1];
            keys[j] = keys[j - 1];
            --j;
        }
        rows[j] = r;
        keys[j] = k;
    }
}

void SortByPoints(StandingsRow* rows, int32_t n) {
    // Holds at most 20 rows. Only points count: clubs level on points stay in the order they came
    // in, whatever their goals.
    int32_t keys[20];
    for (int32_t i = 0; i < n; ++i) {
        keys[i] = Points(rows[i]);
    }
    StableOrder(rows, keys, n, [](int32_t a, int32_t b) { return a > b; });
}

void Add(StandingsRow& r, const Delta& d, int32_t sign = 1) {
    r.wins += sign * d.w;
    r.losses += sign * d.l;
    r.draws += sign * d.d;
    r.goals_for += sign * d.gf;
    r.goals_against += sign * d.ga;
}

int32_t RankingPosition(int32_t club) {
    const int32_t p = sim_club_order(club);
    // A negative position becomes 999, which puts the club behind the others. It also keeps the
    // divisors built from the position, such as p / 5 + 5, above zero.
    return p < 0 ? 999 : p;
}

}  // namespace

// --- one-screen page

void MenuCtrl_MagazinePage::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
}

void MenuCtrl_MagazinePage::CreateScreens() {
    AllocScreenHandles(1);
    screen_ = MakeScreen();
    state_ = 0;
}

void MenuCtrl_MagazinePage::Open() {
    ClearScreenFlags(screen_, MenuScreen::kFlagHidden);
    OpenScreens();
    state_ = 2;
}

void MenuCtrl_MagazinePage::ReleaseScreens() {
    ReleaseScreenHandles();
    screen_ = -1;
}

void MenuCtrl_MagazinePage::Start() {
    BeforeStart();
    // Data and input are set before the screens start, and the page then stays hidden in state 1
    // until Open.
    SetScreenInput(screen_, GetPadState());
    StartScreens();
    SetScreenFlags(screen_, MenuScreen::kFlagHidden);
    state_ = 1;
}

int32_t MenuCtrl_MagazinePage::Update() {
    // Returns 0 while loading, 1 when Start may be called, 2 while the page runs and 3 when it is
    // over. State 1 has no case and just gives 2. The step into state 4 still returns 2, so the 3
    // comes one call later.
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 2:
            // The page ends when its screen reaches status 4, or when the screen no longer exists;
            // in the second case there is nothing left to close.
            if (IsScreenStatus(screen_, 4) && GetScreen(screen_) != nullptr) {
                CloseScreens();
                state_ = 3;
            } else if (GetScreen(screen_) == nullptr) {
                state_ = 3;
            }
            break;
        case 3:
            if (AreScreensStatus(6)) {
                SetScreenFlags(screen_, MenuScreen::kFlagHidden);
                state_ = 4;
            }
            break;
        case 4:
            return 3;
        default:
            break;
    }
    return 2;
}

// --- rookies

int32_t MenuCtrl_MagazineRookiePage::MakeScreen() {
    return AddSystemScreen<RookieListScreen>(*this);
}

void MenuCtrl_MagazineRookiePage::BeforeStart() {
    // Start calls this before StartScreens, so the list has its records when it starts.
    count_ = rookie::BuildResults(records_);
    if (auto* list = dynamic_cast<RookieListScreen*>(GetScreen(screen_))) {
        list->SetRookies(records_, count_);
    }
}

// --- league table

void BuildLeagueForecast(CompeInfoTable* t) {
    std::memset(t, 0, sizeof *t);
    t->competition = 1;
    t->kind = 2;
    t->round = 34;
    t->groupCount = 18;
    t->clubCount = 18;
    t->roundCount = 0;
    const ScopedStreamState keep;
    const SeasonDate& date = sim_state().date;
    // The seed changes with the month, not the week, so reopening the page within a month repeats
    // the same draws. Adding, removing or reordering a Draw call changes the forecast from that
    // point on.
    RandomStreams::Seed(kStream, static_cast<uint32_t>(date.year_index) + date.month);
    StandingsRow rows[18];
    if (date.month == 2) {
        for (int32_t j = 0; j < 18; ++j) {
            rows[j] = {0,
                       kTemplate[j].w,
                       kTemplate[j].l,
                       kTemplate[j].d,
                       kTemplate[j].gf,
                       kTemplate[j].ga};
        }
        // Pairs row j with row 17 - j, so each row is changed once. What one gains the other
        // loses, which keeps 34 matches a row and the table's totals. Remainders 17, 9 and 14 for
        // j = 0 give d = 3, g = 2, h = 3: the first row becomes 21 wins, 4 losses, goals 58 to 27,
        // the last 4 wins, 24 losses, goals 34 to 73.
        for (int32_t j = 0; j <= 8; ++j) {
            const uint32_t m = static_cast<uint32_t>(20 - j);
            const int32_t d = static_cast<int32_t>((Draw() % m) / 5);
            const int32_t g = static_cast<int32_t>((Draw() % m) / 4);
            const int32_t h = static_cast<int32_t>((Draw() % m) / 4);
            const Delta change{d, -d, 0, g, -h};
            Add(rows[j], change);
            Add(rows[17 - j], change, -1);
        }
        int32_t clubs[18];
        int32_t keys[18];
        for (int32_t k = 0; k < 18; ++k) {
            clubs[k] = sim_state().div1[k];
            const int32_t p = RankingPosition(clubs[k]);
            // The random part grows with the position, so leading clubs move less: position 10
            // gives a key of 10 to 16, position 50 one of 50 to 64.
            keys[k] = p + static_cast<int32_t>(Draw() % static_cast<uint32_t>(p / 5 + 5));
        }
        // The clubs by key, smallest first; equal keys keep their order.
        StandingsRow order[18];
        for (int32_t k = 0; k < 18; ++k) {
            order[k].club = clubs[k];
        }
        StableOrder(order, keys, 18, [](int32_t a, int32_t b) { return a < b; });
        for (int32_t k = 0; k < 18; ++k) {
            rows[k].club = order[k].club;
        }
        // The changes above can put a lower row ahead on points, so the table is sorted again once
        // the clubs are in.
        SortByPoints(rows, 18);
        std::memcpy(t->league.current, rows, sizeof rows);
        std::memcpy(t->league.previous, rows, sizeof rows);
        return;
    }
    LeagueTable live{};
    // When no table can be had this way, a copy of the one in the league block is taken.
    if (!sim_league_table_of(&live, 1)) {
        live = sim_league_block(1)->table;
    }
    // Counts from the season data are kept within what a season can hold.
    auto count = [](int32_t v) { return v < 0 ? 0 : v > 9999 ? 9999 : v; };
    for (int32_t k = 0; k < 18; ++k) {
        const StandingsRow& l = live.rows[k];
        rows[k] = {l.club,         count(l.wins),      count(l.losses),
                   count(l.draws), count(l.goals_for), count(l.goals_against)};
    }
    // The current table is the page's own record; the live block is only read.
    std::memcpy(t->league.previous, rows, sizeof rows);
    int32_t keys[18];
    for (int32_t k = 0; k < 18; ++k) {
        const int32_t p = RankingPosition(rows[k].club);
        // Form less a random penalty whose range grows with the position: 0 to 4 at position 5, 0
        // to 14 at position 100.
        keys[k] = rows[k].wins - rows[k].losses -
                  static_cast<int32_t>(Draw() % static_cast<uint32_t>(p / 10 + 5));
    }
    if (date.month == 7) {
        StandingsRow ordered[18];
        std::memcpy(ordered, rows, sizeof rows);
        // In month 7 the clubs are ranked by the key first, and the best takes the strongest row
        // of kMonth7. In the other months kSeven is dealt out in the order of the live table.
        StableOrder(ordered, keys, 18, [](int32_t a, int32_t b) { return a > b; });
        for (int32_t k = 0; k < 18; ++k) {
            Add(ordered[k], kMonth7[k]);
        }
        std::memcpy(rows, ordered, sizeof rows);
    } else {
        for (int32_t k = 0; k < 18; ++k) {
            Add(rows[k], kSeven[k]);
        }
    }
    SortByPoints(rows, 18);
    std::memcpy(t->league.current, rows, sizeof rows);
}

void MenuCtrl_MagazineLeaguePage::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // Has to follow SetScreensLayer, which covers both screens; the table then sits one layer
    // higher than the article screen.
    SetScreenLayer(table_handle_, layer + 1);
}

void MenuCtrl_MagazineLeaguePage::CreateScreens() {
    AllocScreenHandles(2);
    table_handle_ = AddSystemScreen<TaikaiInfoLeagueScreen>(*this);
    view_ = AddSystemScreen<TaikaiInfoArticleScreen>(*this);
    state_ = 0;
}

void MenuCtrl_MagazineLeaguePage::Open() {
    ClearScreenFlags(table_handle_, MenuScreen::kFlagHidden);
    ClearScreenFlags(view_, MenuScreen::kFlagHidden);
    OpenScreens();
    state_ = 2;
}

void MenuCtrl_MagazineLeaguePage::ReleaseScreens() {
    ReleaseScreenHandles();
    table_handle_ = view_ = -1;
}

void MenuCtrl_MagazineLeaguePage::Start() {
    // The table is built anew at each start and given to its screen before the screens start.
    BuildLeagueForecast(&table_);
    if (auto* table = dynamic_cast<TaikaiInfoLeagueScreen*>(GetScreen(table_handle_))) {
        table->SetData(table_);
    }
    SetScreenInput(table_handle_, GetPadState());
    SetScreenInput(view_, GetPadState());
    StartScreens();
    SetScreenFlags(table_handle_, MenuScreen::kFlagHidden);
    SetScreenFlags(view_, MenuScreen::kFlagHidden);
    state_ = 1;
}

int32_t MenuCtrl_MagazineLeaguePage::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 2: {
            PadState* pad = GetPadState();
            // Unlike the one-screen page, this one reads the pad itself, and either key closes
            // both screens.
            if (pad != nullptr && (pad->IsPressed(kPadEnter) || pad->IsPressed(kPadCancel))) {
                CloseScreens();
                state_ = 3;
            }
            break;
        }
        case 3:
            if (AreScreensStatus(6)) {
                SetScreenFlags(table_handle_, MenuScreen::kFlagHidden);
                SetScreenFlags(view_, MenuScreen::kFlagHidden);
                state_ = 4;
            }
            break;
        case 4:
            return 3;
        default:
            break;
    }
    return 2;
}

// --- competition information

void MenuCtrl_MagazineCompeInfoPage::SelectCompetition() {
    if (gMagazineCurrentArticle != nullptr) {
        // The parameter is what FillFeature stored, for example 10 for feature 9 or 11 for feature
        // 15. Without a current article the competition stays as it was.
        competition_ = gMagazineCurrentArticle->parameter;
    }
}

int32_t MenuCtrl_MagazineCompeInfoPage::CreateTabScreen() {
    const MagazineArticle* a = gMagazineCurrentArticle;
    // These three features show the article screen in place of the usual tab; without an owner to
    // add it to, the handle is -1.
    if (a != nullptr && (a->feature == 9 || a->feature == 19 || a->feature == 22)) {
        return Owner() != nullptr ? Owner()->AddNode<TaikaiInfoArticleScreen>(Heap()) : -1;
    }
    return MenuCtrl_MatchCompeInfo::CreateTabScreen();
}
