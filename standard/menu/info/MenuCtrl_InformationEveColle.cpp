/*
 * Shows a grid of series records and a help line that follows its cursor. CreateScreens takes the
 * records through BuildSeries, gives them to the grid and keeps the last seen steps in lastSeen_,
 * from which ShowHelp picks the message. Start enters state 1, and Update opens the grid, watches
 * it in state 2 and on a decision goes through 3 to 5, where it waits for the screens to close.
 */
#include "standard/menu/info/MenuCtrl_InformationEveColle.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/info/ColleTitleScreen.h"
#include "standard/sim/sim_collection.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kGridLayer = 48;
constexpr uint32_t kAllFlags = 31;
constexpr uint32_t kGridOff = 12;
constexpr uint32_t kCursorOff = 8;
// Step count of each series, by index. BuildSeries stores step j in word 1 + j, so a count above 8
// would run into word 10.
constexpr int32_t kSteps[EveColleGridScreen::kSeries] = {4, 4, 6, 4, 5, 4, 3, 5, 4,
                                                         4, 3, 4, 4, 4, 5, 7, 5, 6};

}  // namespace

MenuCtrl_InformationEveColle::~MenuCtrl_InformationEveColle() {
    MenuCtrl_InformationEveColle::ReleaseScreens();
}

// Fills one record per series: word 0 is the index, the words from 2 on are the steps seen, 10 is
// a closing step's flag, 11 the step count and 12 the ending step, written only for a series that
// is done. Word 2 is also set when the series has started, even if step 1 is not marked as seen.
void MenuCtrl_InformationEveColle::BuildSeries(EventSeriesRecord records[kSeries],
                                               int32_t lastSeen[kSeries]) {
    for (int32_t i = 0; i < kSeries; ++i) {
        EventSeriesRecord& r = records[i];
        r = EventSeriesRecord{};
        const int32_t n = kSteps[i];
        lastSeen[i] = 0;
        r.words[0] = i;
        r.words[11] = n;
        r.words[2] = sim_event_series_started(i) ? 1 : 0;
        for (int32_t j = 1; j <= n; ++j) {
            if (sim_event_series_step_seen(i, j)) {
                r.words[1 + j] = 1;
                lastSeen[i] = j;
            }
        }
        if (sim_event_series_done(i)) {
            for (int32_t j = 1; j <= n; ++j) {
                if (sim_event_series_end_bit(i, j)) {
                    r.words[12] = j;
                    // The ending replaces the last seen step, even by a lower one: with steps 1 to
                    // 3 seen and end bit 2, series 0 keeps 2 and shows help message 12. Of several
                    // end bits the highest wins.
                    lastSeen[i] = j;
                }
            }
        }
        // Word 10 repeats the last step's flag, which is word 5 for four steps. Series 16 has five
        // steps but takes word 4, the flag of step 3.
        r.words[10] = r.words[i == 16 ? 4 : 1 + n];
    }
}

EveColleGridScreen* MenuCtrl_InformationEveColle::Grid() const {
    return dynamic_cast<EveColleGridScreen*>(GetScreen(grid_));
}

void MenuCtrl_InformationEveColle::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // The grid keeps a fixed layer, set after SetScreensLayer so that the common layer does not
    // replace it.
    SetScreenLayer(grid_, kGridLayer);
    SetWindowLayers();
}

void MenuCtrl_InformationEveColle::CreateScreens() {
    AllocScreenHandles(3);
    title_ = AddSystemScreen<EveColleTitleScreen>(*this);
    grid_ = AddSystemScreen<EveColleGridScreen>(*this);
    EventSeriesRecord records[kSeries];
    BuildSeries(records, lastSeen_);
    if (EveColleGridScreen* g = Grid()) {
        g->SetSeries(records);
    }
    CreateMessageWindow(Heap());
    if (records_ == nullptr) {
        records_ = AcquireMenuTextFile(*this, kRecordFile);
    }
    help_.Acquire(*this, kHelpFile);
    state_ = 0;
}

void MenuCtrl_InformationEveColle::ReleaseScreens() {
    ReleaseScreenHandles();
    title_ = grid_ = -1;
    ReleaseMenuTextFile(*this, records_);
    help_.Release(*this);
}

void MenuCtrl_InformationEveColle::Open() {
    OpenScreens();
    if (state_ >= 4 && state_ <= 6) {
        state_ = 1;
    }
}

void MenuCtrl_InformationEveColle::Start() {
    for (int32_t h : {title_, grid_, messageWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    help_.Start();
    SetScreenFlags(title_, MenuScreen::kFlagHidden);
    SetScreenFlags(grid_, MenuScreen::kFlagHidden);
    ClearScreenFlags(title_, kAllFlags);
    ClearScreenFlags(grid_, kAllFlags);
    OpenMessageWindow(0);
    state_ = 1;
}

void MenuCtrl_InformationEveColle::ShowHelp() {
    const int32_t cursor = GetScreenCursor(grid_);
    const int32_t series = EveColleGridScreen::CellToSeries(cursor < 0 ? 0 : cursor);
    // A cell without a series gives a negative index, and no new message is shown for it.
    if (series >= 0) {
        help_.Show(*this, HelpMessage(series, lastSeen_[series]));
    }
}

int32_t MenuCtrl_InformationEveColle::Update() {
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            ClearScreenFlags(grid_, kAllFlags);
            OpenScreen(grid_);
            state_ = 2;
            return 2;
        case 2:
            ShowHelp();
            if (GetScreenDecision(grid_) >= 0) {
                next_ = 5;
                state_ = 3;
            }
            return 2;
        case 3:
            if (IsScreenStatus(grid_, 4)) {
                SetScreenFlags(grid_, kGridOff);
                if (next_ != 1) {
                    ClearScreenFlags(grid_, kCursorOff);
                    PopAndCloseScreens();
                }
                state_ = next_;
            }
            return 2;
        case 4:
        case 5:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            return 3;
    }
}
