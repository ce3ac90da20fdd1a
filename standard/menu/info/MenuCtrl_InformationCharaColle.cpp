/*
 * Shows a grid of characters and, for a collected one, a card with an animated person beside it.
 * States 1 to 3 open the grid, read the choice and act on it; 5 to 7 wait for the person, run the
 * card and take both down before returning to the grid; 9 waits for the screens to close on
 * leaving. The person is set up when a cell is chosen but the card opens only when it is ready.
 * Idle motions are drawn from streams_, captured when the screens are created.
 */
#include "standard/menu/info/MenuCtrl_InformationCharaColle.h"

#include "standard/app/SystemScreenAdd.h"
#include "standard/core/RandomStreams.h"
#include "standard/menu/info/ColleTitleScreen.h"
#include "standard/sim/sim_collection.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kFrontLayer = 48;
// The card sits over the closed grid.
constexpr int32_t kCardLayer = 49;
constexpr uint32_t kAllFlags = 31;
// 12 is 8 + 4, so it includes kCursorOff; clearing kCursorOff later leaves the bit of value 4 set.
constexpr uint32_t kGridOff = 12;
constexpr uint32_t kCursorOff = 8;
// The home town's prefecture placeholder.
constexpr int32_t kHomePrefecture = 9;

}  // namespace

MenuCtrl_InformationCharaColle::~MenuCtrl_InformationCharaColle() {
    MenuCtrl_InformationCharaColle::ReleaseScreens();
}

void MenuCtrl_InformationCharaColle::CellPerson(int32_t cell, int32_t& kind, int32_t& variant) {
    // Cell i holds character i + 1; any other cell shows the first secretary.
    if (!sim_character_person(cell + 1, kind, variant)) {
        sim_character_person(1, kind, variant);
    }
}

CharaColleGridScreen* MenuCtrl_InformationCharaColle::Grid() const {
    return dynamic_cast<CharaColleGridScreen*>(GetScreen(grid_));
}

CharaColleScreen* MenuCtrl_InformationCharaColle::Card() const {
    return dynamic_cast<CharaColleScreen*>(GetScreen(card_));
}

void MenuCtrl_InformationCharaColle::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // These two calls must come after SetScreensLayer, which sets the same screens to the common
    // layer. Grid and card keep fixed layers whatever value is passed in.
    SetScreenLayer(grid_, kFrontLayer);
    SetScreenLayer(card_, kCardLayer);
    SetWindowLayers();
}

void MenuCtrl_InformationCharaColle::CreateScreens() {
    AllocScreenHandles(5);
    title_ = AddSystemScreen<CharaColleTitleScreen>(*this);
    grid_ = AddSystemScreen<CharaColleGridScreen>(*this);
    card_ = AddSystemScreen<CharaColleScreen>(*this);
    CreateMessageWindow(Heap());
    help_.Acquire(*this, kHelpFile);
    // A snapshot with every element written by the loop: cell 0 takes the flag of character 1, and
    // so on. The grid is given it once per creation.
    bool met[CharaColleGridScreen::kPeople];
    for (int32_t i = 0; i < CharaColleGridScreen::kPeople; ++i) {
        met[i] = sim_character_flag_test(i + 1);
    }
    if (CharaColleGridScreen* g = Grid()) {
        g->SetCollected(met);
    }
    MessageArgC(ClubNameTable1(sim_state().own.club_record.club_id), 0);
    MessageArgE(MessagePlaceholder(kHomePrefecture), 0);
    streams_.Capture();
    state_ = 0;
}

void MenuCtrl_InformationCharaColle::ReleaseScreens() {
    ReleaseScreenHandles();
    title_ = grid_ = card_ = -1;
    help_.Release(*this);
}

// Maps a state reached while closing back to one that opens something: the grid from 4, 9 or 10,
// the card from 8. Any other state, such as the 1 set by Start, is kept.
void MenuCtrl_InformationCharaColle::Open() {
    OpenScreens();
    if (state_ == 4 || state_ == 9 || state_ == 10) {
        state_ = 1;
    } else if (state_ == 8) {
        state_ = 5;
    }
}

void MenuCtrl_InformationCharaColle::Start() {
    for (int32_t h : {title_, grid_, card_, messageWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    help_.Start();
    // Everything is hidden first, then title and grid are uncovered. The card stays hidden until
    // state 5 clears its flags.
    for (int32_t h : {title_, grid_, card_}) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    ClearScreenFlags(title_, kAllFlags);
    ClearScreenFlags(grid_, kAllFlags);
    SetHelpMessage(kGridHelp);
    OpenMessageWindow(0);
    state_ = 1;
}

// Begins the person's set-up; state 5 then polls IsReady, so nothing may be shown straight after
// this call.
void MenuCtrl_InformationCharaColle::ShowPerson(int32_t cell) {
    int32_t kind = 0;
    int32_t variant = 0;
    CellPerson(cell, kind, variant);
    const int32_t descriptor[4] = {0, kind, variant, 0};
    person_.Setup(descriptor, TaskEventHuman::StartParams{0, 1, 1}, kPersonMode);
    ++setups_;
}

void MenuCtrl_InformationCharaColle::UpdateGesture() {
    // Counts down before testing, so from 60 the first 60 calls return and the next one, reaching
    // -1, changes the motion.
    if (--countdown_ >= 0) {
        return;
    }
    person_.StopMotion();
    // The cast can make the draw negative, and % keeps the sign: -7 % 6 is -1, which is turned
    // into 1 below. The result therefore lies in 0 to 5.
    const int32_t v = static_cast<int32_t>(streams_.Next(RandomStreams::kDefaultStream)) % 6;
    action_ = v < 0 ? -v : v;
    // 5 sets no new motion, so PlayMotion repeats the one already set.
    if (action_ != 5) {
        person_.SetMotion(action_);
    }
    person_.PlayMotion();
    countdown_ = kGestureFrames;
}

int32_t MenuCtrl_InformationCharaColle::Update() {
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            ClearScreenFlags(grid_, kAllFlags);
            OpenScreen(grid_);
            state_ = 2;
            return 2;
        case 2: {
            SetHelpMessage(kGridHelp);
            const int32_t d = GetScreenDecision(grid_);
            if (d < 0) {
                return 2;
            }
            CharaColleGridScreen* g = Grid();
            // Tested before Collected, so the cancel value is never looked up as a cell.
            if (d == CharaColleGridScreen::kCancel) {
                next_ = 9;
            } else if (g != nullptr && g->Collected(d)) {
                if (CharaColleScreen* card = Card()) {
                    card->SetCharacter(d);
                }
                ShowPerson(d);
                next_ = 5;
            } else {
                next_ = 1;
            }
            state_ = 3;
            return 2;
        }
        case 3:
            if (IsScreenStatus(grid_, 4)) {
                // Set for all three outcomes; when an uncollected cell was chosen, state 1 clears
                // the flags again and reopens the grid.
                SetScreenFlags(grid_, kGridOff);
                if (next_ == 5) {
                    CloseScreen(grid_);
                } else if (next_ == 9) {
                    ClearScreenFlags(grid_, kCursorOff);
                    PopAndCloseScreens();
                }
                state_ = next_;
            }
            return 2;
        case 4:
        case 9:
            return AreScreensStatus(6) ? 3 : 2;
        case 5:
            // Holding the card back until the person is ready lets both appear together.
            if (person_.IsReady()) {
                ClearScreenFlags(card_, kAllFlags);
                OpenScreen(card_);
                person_.SetParam3(0);
                person_.FadeIn();
                // Restarted for each card, so no count left from the previous person shortens the
                // first wait.
                countdown_ = kGestureFrames;
                state_ = 6;
            }
            return 2;
        case 6:
            SetHelpMessage(kCardHelp);
            UpdateGesture();
            // The card has no choices to tell apart: any decision closes it.
            if (GetScreenDecision(card_) >= 0) {
                CloseScreen(card_);
                person_.StopMotion();
                person_.FadeOut();
                next_ = 1;
                state_ = 7;
            }
            return 2;
        case 7:
            // The person is released after the card has reached status 6, not at the decision, so
            // it still exists while it fades out.
            if (IsScreenStatus(card_, 6)) {
                SetScreenFlags(card_, MenuScreen::kFlagHidden);
                person_.Release();
                state_ = next_;
            }
            return 2;
        default:
            return 3;
    }
}
