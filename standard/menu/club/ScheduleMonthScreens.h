#pragma once
// The schedule's two grid screens over pack 238: the month selector (twelve cells on one place,
// moved with L and R; the controller sets and reads its cursor month) and the month calendar
// (40 cells, step index x 5 + column, over the shown month's fixtures, promotion entries,
// competition marks and camps, with the small logo and emblem of each step's fixture and each
// camp panel's flag and partner emblem), with the selection modes of browsing, cancelling, picking
// a step for a friendly and picking a camp's start, and the competition-name panels. Module of the
// club management menus; it uses the grid screens, the calendar rules and the season data's month
// view.
#include <cstdint>

#include "standard/menu/club/ScheduleCalendar.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuGridScreen.h"

class FileBase;
class ImageSetTexture;
class QlvTextureSet;
class StatePart;
struct FixtureRecord;

class ScheduleMonthSelectScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 238;
    static constexpr int32_t kItem = 192;
    static constexpr int32_t kMonths = 12;

    using MenuGridScreen::MenuGridScreen;
    ~ScheduleMonthSelectScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t IsReady() override { return 1; }
    void SetCursor(int32_t index) override;
    // The month under the cursor, 0..11.
    int32_t Month() const;

  protected:
    void OnCursorMoved(int32_t cursor) override;

  private:
    void ShowMonth(int32_t month);

    FileBase* pack_ = nullptr;
    CommonPackLayout parts_;
    CommonPackLayout layout_;
    int32_t month_ = 0;
};

class ScheduleMonthScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 238;
    static constexpr int32_t kBackedOut = 100;
    static constexpr int32_t kSteps = ScheduleMonthView::kSteps;
    enum Mode : int32_t {
        kBrowse = 0,
        kCancelPick = 1,
        kStepPick = 2,
        kTwoWeekCampStart = 3,
        kThreeWeekCampStart = 4,
    };
    // Animations of the markers and panels.
    static constexpr int32_t kPromotionMarkFirst = 211;  // + the event's kind 0..3
    static constexpr int32_t kSideHome = 187;
    static constexpr int32_t kSideAway = 188;
    static constexpr int32_t kResultWin = 169;
    static constexpr int32_t kResultLoss = 170;
    static constexpr int32_t kResultDraw = 171;
    static constexpr int32_t kCampDomestic = 206;
    static constexpr int32_t kCampOverseas = 207;
    // The archives of the small club emblems and the small competition logos.
    static constexpr int32_t kSmallEmblems = 20;
    static constexpr int32_t kSmallLogos = 17;

    // What one step shows (-1: the marker hidden).
    struct StepShow {
        int32_t promotion[2] = {-1, -1};
        int32_t competition = 0;  // column 0's competition, 0 none
        int32_t opponent = 0;     // column 1's club, 0 none
        int32_t side = -1;
        int32_t result = -1;
        int32_t colour = -1;  // the own club's first kit colour index when tinted
        int32_t gauge = -1;
        int32_t digits[6] = {-1, -1, -1, -1, -1, -1};
        int32_t attendance = -1;
        int32_t logo = -1;    // column 0's small logo (0..23), -1 none
        int32_t emblem = -1;  // column 1's club for its small emblem, -1 none
        bool competitionPanel = false;
        const char16_t* fixtureText = nullptr;
        const char16_t* opponentText = nullptr;
    };
    // A camp panel: at the camp's first step, 0 camp when hidden.
    struct CampShow {
        int32_t camp = 0;
        int32_t step = -1;
        int32_t animation = -1;
        int32_t country = 0;
        int32_t partner = 0;
        int32_t flag = -1;  // the flag of the camp's kind (0..125)
    };

    static ScheduleCell DecodeCell(int32_t cell) { return ScheduleCalendar::DecodeCell(cell); }

    using MenuGridScreen::MenuGridScreen;
    ~ScheduleMonthScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetSortLayer(int32_t layer) override;
    int32_t IsReady() override { return 1; }

    // The season's current date and the month shown (clamped to 0..11).
    void SetDate(int32_t month, int32_t week, int32_t half, int32_t shownMonth);
    void SetShownMonth(int32_t month);
    int32_t ShownMonth() const { return shown_; }
    // Redraws the shown month; the promotion marker (week, half, entry) is drawn empty (-1:
    // none).
    void Refresh(int32_t skipWeek = -1, int32_t skipHalf = -1, int32_t skipEntry = -1);
    // The modes: browse keeps the cursor (moved out of camps and off camp columns); the others
    // put it on the first enabled cell and answer 1 when no cell is enabled, else 0.
    void SetBrowseMode(int32_t month);
    int32_t SetCancelMode();
    int32_t SetCancelModeHub();
    int32_t SetStepPickMode();
    int32_t SetCampStartMode(bool threeWeek);
    // The competition's name over its steps of the month; competition 0 hides every panel.
    void ShowCompetitionSteps(int32_t competition, int32_t month);

    int32_t GetMode() const { return mode_; }
    bool IsCellEnabled(int32_t cell) const;
    int32_t EnabledCount() const;
    const ScheduleMonthView& View() const { return view_; }
    const StepShow& Step(int32_t step) const {
        return steps_[step < 0 || step >= kSteps ? 0 : step];
    }
    const CampShow& Camp(int32_t i) const { return camps_[i == 1 ? 1 : 0]; }
    int32_t CompetitionShown() const { return competitionShown_; }
    const char16_t* CompetitionText(int32_t step) const;
    // The cell's fixture record of the shown month, null when the step has none.
    const FixtureRecord* FixtureAt(int32_t step) const;
    // The pictures as drawn: a step's small logo and emblem, a camp panel's flag and partner
    // emblem (loaded in the background), with the entry or club each was last filled with (-1
    // none); none before the screen has started.
    const ImageSetTexture* StepLogo(int32_t step) const;
    const ImageSetTexture* StepEmblem(int32_t step) const;
    const ImageSetTexture* CampFlag(int32_t k) const;
    const ImageSetTexture* CampEmblem(int32_t k) const;
    int32_t CampFlagLoaded(int32_t k) const;
    int32_t CampEmblemLoaded(int32_t k) const;

  protected:
    void OnCursorMoved(int32_t cursor) override;

  private:
    struct Parts;
    struct Pictures;
    // Applies the enabled cells; with `toFirst` the cursor goes to the first of them.
    int32_t Apply(const bool enabled[ScheduleCalendar::kCells], bool toFirst);
    void DrawSteps();
    void FreeParts();
    void UseFrameOf(int32_t cell);
    // Each column has its own cursor frame, drawn at the cursor cell after the calendar.
    void DrawColumnFrame();
    // A hidden marker of the item, drawn by the grid at the part.
    StatePart* AddMarker(const uint8_t* item, const QlvTextureSet* set, int32_t part);
    void BuildPictures();
    void ShowPictures();
    // Polls the camp panels' pictures and draws them at their camps' panels.
    void DrawCampPictures();

    FileBase* pack_ = nullptr;
    FileBase* emblemFile_ = nullptr;
    FileBase* logoFile_ = nullptr;
    CommonPackLayout parts_;
    CommonPackLayout layout_;
    CommonPackLayout emblemForm_;
    CommonPackLayout logoForm_;
    CommonPackLayout flagForm_;
    Parts* drawn_ = nullptr;
    Pictures* pictures_ = nullptr;
    ScheduleMonthView view_;
    const FixtureRecord* fixtures_[kSteps] = {};
    StepShow steps_[kSteps];
    CampShow camps_[2];
    bool enabled_[ScheduleCalendar::kCells] = {};
    int32_t mode_ = kBrowse;
    int32_t month_ = 0, week_ = 0, half_ = 0;
    int32_t shown_ = 0;
    int32_t competitionShown_ = 0;
    int32_t frameColumn_ = -1;
    bool built_ = false;
};
