/*
 * Composes one supporter page from the season data and shows it until the player makes a decision.
 * BuildPage takes the figures, makes a speaker from them and the season seed, collects the
 * possible comment kinds, chooses a comment and then works out the speaker's line and picture.
 * CreateScreens hands the finished page to the screen, so Update has only loading, the decision
 * and the closing to wait for. The building methods are static and read the season state directly,
 * so they need no controller. The text file is held from CreateScreens to ReleaseScreens, while
 * the resource set is held from Init to Terminate.
 */
#include "standard/menu/info/MenuCtrl_SpVoice.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/info/ControllerResourceSet.h"
#include "standard/menu/info/SpVoiceSpeaker.h"
#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_tactics_views.h"
#include "standard/sim/sim_works.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr uint32_t kAllFlags = 31;
constexpr int32_t kGuideStyle = 1;
// The league of divisions 1 and 2.
constexpr int32_t kDivisionLeague[2] = {10, 11};
// Months count from 0, so this is the tenth month; before it SeasonKinds offers no table comment.
constexpr int32_t kFirstTableMonth = 9;
// An exclusive bound: SeasonKinds accepts plan ids 1 to 38.
constexpr int32_t kLastPlan = 39;
constexpr int32_t kPlanPick = 4;
// Speaker lines of file 436 table 3: at home a base and a width by kind.
constexpr int32_t kLineBase[4][2] = {{1000, 10}, {1100, 10}, {1200, 10}, {1300, 10}};
constexpr int32_t kAbroadLines = 4000;
constexpr int32_t kPrefectureList = 48;
constexpr int32_t kRegions = 6;
// Byte of a facility plan row: its value.
constexpr int32_t kPlanValue = 14;
// Special matches: the master row's kind word, the kind the comment takes, the codes.
constexpr int32_t kMatchKindAt = 4;
constexpr int32_t kMatchKind = 2;
constexpr int32_t kLastMatchCode = 64;
constexpr int32_t kCalendarPick = 7;
// Added to a match code from 1 to 64, which gives comment ids 601 to 664.
constexpr int32_t kCalendarComments = 600;

}  // namespace

MenuCtrl_SpVoice::~MenuCtrl_SpVoice() {
    MenuCtrl_SpVoice::ReleaseScreens();
}

SpVoiceFigures MenuCtrl_SpVoice::SeasonFigures() {
    const OwnClubBlock& own = sim_state().own;
    SpVoiceFigures f;
    f.supporters = own.supporter_figure;
    // Held to 0 to 10000: a stored -5 becomes 0 and 12345 becomes 10000.
    f.secondFigure = own.supporter_twentieth < 0       ? 0
                     : own.supporter_twentieth > 10000 ? 10000
                                                       : own.supporter_twentieth;
    f.town = own.hometown_figure;
    // The value of each finished plan of the stadium list: what its completion adds to the
    // town figure, in ten thousands.
    const WorksRecord& works = sim_works();
    for (const FacilitySlot& s : works.stadium) {
        f.facilityTotal += s.item_id != 0 && s.countdown == 0
                               ? sim_facility_plan_master(s.item_id)[kPlanValue]
                               : 0;
    }
    // The home town's prefecture (its map point, as the town's full name reads it) and the
    // prefectures of its region; none (0, the town itself) without a master row.
    static int32_t region[kPrefectureList];
    // The figures carry a pointer, not a copy, so the array is static and outlives the call. A
    // later call overwrites the same array, also for figures returned earlier.
    f.regionPrefectures = region;
    f.regionCount = 0;
    const TownMaster* town = sim_town_master(own.club_record.town_id);
    const int32_t home = town != nullptr ? town->map_point_id : 0;
    // A map point outside 1 to 47 counts as no prefecture, and the region search below is then
    // skipped.
    f.homePrefecture = home >= 1 && home <= 47 ? home : 0;
    // The search stops as soon as a region contains the home prefecture, before the next one can
    // overwrite the array. If none matches, regionCount stays 0 and the array's contents must not
    // be used.
    for (int32_t r = 1; f.homePrefecture != 0 && r <= kRegions && f.regionCount == 0; ++r) {
        const int n = sim_areas_of_region(region, r);
        for (int i = 0; i < n; ++i) {
            f.regionCount = region[i] == f.homePrefecture ? n : f.regionCount;
        }
    }
    return f;
}

SpVoiceKinds MenuCtrl_SpVoice::SeasonKinds(const SpVoiceSpeaker& speaker) {
    SpVoiceKinds k;
    const int32_t division = sim_own_club_division();
    // The division test also protects the table lookup below, which has entries for divisions 1
    // and 2 only.
    if (sim_state().date.month >= kFirstTableMonth && (division == 1 || division == 2)) {
        CompetitionResult r{};
        const int finished =
            sim_club_competition_result(&r, kDivisionLeague[division - 1], kSimOwnClubAlias);
        const int32_t p = r.place - 1;
        if (r.found != 0 && finished == 0) {
            if (division == 1) {
                // p counts from 0: in division 1 places 1 to 3 give 100, places 16 to 18 give 101,
                // and place 10 gives -1 for no comment.
                k.tablePosition = p < 3 ? 100 : p >= 15 && p <= 17 ? 101 : -1;
            } else {
                // The lower band sits two places further down than in division 1: places 18 to 20
                // give 103.
                k.tablePosition = p < 3 ? 102 : p >= 17 && p <= 19 ? 103 : -1;
            }
        }
    }
    int32_t plans[kSimFacilityListSlots];
    int32_t n = 0;
    for (const FacilitySlot& s : sim_works().stadium) {
        if (s.item_id > 0 && s.item_id < kLastPlan && s.countdown == 0) {
            plans[n++] = s.item_id;
        }
    }
    // Pick chooses among n entries, so an empty list is skipped and k.facility keeps its default.
    // With finished plans 3 and 12, a pick of 1 gives 512.
    if (n > 0) {
        k.facility = 500 + plans[speaker.Pick(kPlanPick, static_cast<uint32_t>(n))];
    }
    k.calendar = CalendarComment(speaker, k.calendarPerson);
    // The first words of the current season record's 24 competition result pairs.
    int32_t markers[24] = {};
    // Without a season record the markers stay 0.
    if (const SeasonHistoryRecord* record = sim_history_record_ago(0)) {
        for (int32_t m = 0; m < 24; ++m) {
            markers[m] = record->results[m][0];
        }
    }
    SpVoiceSpecialSources special;
    special.markers = markers;
    special.division = division;
    // Each flag is tested by itself, so the word holds just these two bits: both set give 0x11000.
    special.monthFlags = (sim_month_flag_test(0x10000u) ? 0x10000u : 0u) |
                         (sim_month_flag_test(0x1000u) ? 0x1000u : 0u);
    k.special = SpVoiceSpecialComment(special);
    return k;
}

// Weeks run from 0 to 3 and halves from 0 to 1. (3, 2, 1) gives (3, 2, 0), (3, 2, 0) gives (3, 1,
// 1) and (3, 0, 0) gives (2, 3, 1). On false, out is left unwritten.
bool MenuCtrl_SpVoice::PreviousStep(int32_t month, int32_t week, int32_t half, int32_t out[3]) {
    if (half == 1) {
        out[0] = month;
        out[1] = week;
        out[2] = 0;
    } else if (week > 0) {
        out[0] = month;
        out[1] = week - 1;
        out[2] = 1;
    } else if (month > 0) {
        out[0] = month - 1;
        out[1] = 3;
        out[2] = 1;
    } else {
        return false;
    }
    return true;
}

int32_t MenuCtrl_SpVoice::CalendarComment(const SpVoiceSpeaker& speaker, int32_t& person) {
    person = 0;
    const SeasonDate& d = sim_state().date;
    int32_t at[3];
    if (!PreviousStep(d.month, d.week, d.half, at)) {
        return -1;
    }
    const CalendarStep* step = sim_calendar_step_at(sim_step_code(at[0], at[1], at[2]));
    const CalendarScheduleEntry* matches[2];
    uint32_t n = 0;
    for (const CalendarScheduleEntry& e : step->schedule) {
        int32_t kind = 0;
        // The code is checked before the master row is read; an entry outside 1 to 64 keeps kind 0
        // and is passed over.
        if (e.item >= 1 && e.item <= kLastMatchCode) {
            // The row is raw bytes, so the word is copied out rather than read through a cast
            // pointer, which could be misaligned.
            std::memcpy(&kind, sim_master38_entry(e.item) + kMatchKindAt, 4);
        }
        if (kind == kMatchKind) {
            matches[n++] = &e;
        }
    }
    if (n == 0) {
        return -1;
    }
    const CalendarScheduleEntry& e = *matches[speaker.Pick(kCalendarPick, n)];
    const int32_t id = kCalendarComments + e.item;
    // The person is passed on only for comments that name one; otherwise the caller gets 0.
    person = SpVoiceComment::NamesKeptPerson(id) ? e.player_id : 0;
    return id;
}

int32_t MenuCtrl_SpVoice::SpeakerText(SpVoiceSpeaker& speaker) {
    if (speaker.Abroad()) {
        return kAbroadLines + 100 * speaker.Place() +
               50 * static_cast<int32_t>(speaker.Pick(0, 2)) +
               static_cast<int32_t>(speaker.Pick(0, 5));
    }
    const int32_t kind = speaker.Kind();
    const auto& line = kLineBase[kind < 0 || kind > 3 ? 0 : kind];
    return line[0] + static_cast<int32_t>(speaker.Pick(0, static_cast<uint32_t>(line[1])));
}

// Abroad, each place has two pictures: place 1 gives 22 or 23. At home, each group has six
// numbers: group 2, kind 3 gives 16.
int32_t MenuCtrl_SpVoice::SpeakerPicture(SpVoiceSpeaker& speaker) {
    if (speaker.Abroad()) {
        return 20 + 2 * speaker.Place() + static_cast<int32_t>(speaker.Pick(0, 2));
    }
    return 1 + 6 * speaker.Group() + speaker.Kind();
}

SpVoicePage MenuCtrl_SpVoice::BuildPage() {
    const SeasonState& state = sim_state();
    SpVoiceSpeaker speaker(SeasonFigures(), state.season_seed);
    SpVoicePage page;
    page.clubText = sim_schedule_plan();
    page.supporters = state.own.supporter_figure;
    page.change = sim_supporters_last_change();
    // Taken from SeasonFigures rather than the season state, so the page shows the clamped value.
    page.secondFigure = SeasonFigures().secondFigure;
    page.town = state.own.hometown_figure;
    page.homeTown = state.own.club_record.town_id;
    page.club = state.own.squad.club_id;
    sim_team_levels(page.teamLevels, state.own.squad);
    const SpVoiceKinds kinds = SeasonKinds(speaker);
    const int32_t division = sim_own_club_division();
    CompetitionResult r{};
    // The tests run left to right: the division is checked before it indexes the league table, and
    // r.found is read only after the query has returned 0.
    const bool live =
        (division == 1 || division == 2) &&
        sim_club_competition_result(&r, kDivisionLeague[division - 1], kSimOwnClubAlias) == 0 &&
        r.found != 0;
    page.comment = SpVoiceComment::Choose(speaker, kinds, false, live);
    // kinds can hold a calendar person even when another comment was chosen, so the chosen id
    // decides whether the person is kept.
    page.keptPerson = SpVoiceComment::NamesKeptPerson(page.comment) ? kinds.calendarPerson : 0;
    page.group = speaker.Group();
    page.kind = speaker.Kind();
    page.abroad = speaker.Abroad();
    page.place = speaker.Place();
    page.speakerText = SpeakerText(speaker);
    page.speakerPicture = SpeakerPicture(speaker);
    return page;
}

SpVoiceScreen* MenuCtrl_SpVoice::Screen() const {
    return dynamic_cast<SpVoiceScreen*>(GetScreen(screen_));
}

void MenuCtrl_SpVoice::Init() {
    AcquireControllerResourceSet(*this, kResourceSet, SpVoiceScreen::kPack,
                                 {SpVoiceScreen::kVoiceFile, SpVoiceScreen::kClubFile});
}

void MenuCtrl_SpVoice::Terminate() {
    ReleaseControllerResourceSet(*this, kResourceSet);
}

void MenuCtrl_SpVoice::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
}

void MenuCtrl_SpVoice::CreateScreens() {
    AllocScreenHandles(2);
    screen_ = AddSystemScreen<SpVoiceScreen>(*this);
    if (SpVoiceScreen* s = Screen()) {
        s->SetPage(BuildPage());
    }
    CreateMessageWindow(Heap());
    // The file is acquired only when none is held, so creating the screens again does not take it
    // twice.
    if (voiceFile_ == nullptr) {
        voiceFile_ = AcquireMenuTextFile(*this, SpVoiceScreen::kVoiceFile);
    }
    state_ = 0;
}

void MenuCtrl_SpVoice::ReleaseScreens() {
    ReleaseScreenHandles();
    screen_ = -1;
    ReleaseMenuTextFile(*this, voiceFile_);
    // The table was read from the voice file, so it is cleared together with it.
    guideTable_ = MessageTable();
}

void MenuCtrl_SpVoice::Open() {
    OpenScreens();
}

void MenuCtrl_SpVoice::Start() {
    for (int32_t h : {screen_, messageWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    ClearScreenFlags(screen_, kAllFlags);
    ResetGuide();
    guideTable_ = PackMessageTable(voiceFile_, kGuideTable);
    // guide_ holds the address of guideTable_, so both are members and remain in place after Start
    // returns.
    guide_ = MessageWindow::Message{&guideTable_, kGuideMessage};
    SetGuide(kGuideStyle, &guide_, 0);
    state_ = 1;
}

int32_t MenuCtrl_SpVoice::Update() {
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 0;
        case 1:
            if (GetScreenDecision(screen_) >= 0) {
                state_ = 2;
            }
            return 2;
        case 2:
            // The menu pops and every screen closes once the page has taken the decision.
            if (IsScreenStatus(screen_, 4)) {
                PopAndCloseScreens();
                state_ = 3;
            }
            return 2;
        case 3:
            // The end is reported only when the screens have all closed.
            if (AreScreensStatus(6)) {
                state_ = 4;
                return 3;
            }
            return 2;
        default:
            return 3;
    }
}
