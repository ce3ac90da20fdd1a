#pragma once
// RestScheduleScreen: the coming four weeks as eight half-week cells from the current week, each
// with the club's fixture there (opponent and competition); the player marks rest for the whole
// squad (mode 0) or one member (mode 1). Passed half-weeks and those past the season data are
// locked (1); half-weeks the calendar fixes report lock 2. Marks go to the season data's rest
// table. Pack 256, "rest_layout" and "rest_parts"; the opponents' small emblems (file 20) and the
// competitions' small logos (file 17) in the common pack's "team_emblem_form" and
// "competition_logo_s" frames, loaded unless in tutorial mode.
// Module of the club management menus; it uses the season data and the grid screen.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/GridControl.h"
#include "standard/ui/MenuGridScreen.h"

class FileBase;

class RestScheduleScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 256;
    static constexpr int32_t kCells = 8;
    static constexpr int32_t kLeave = 10000;
    static constexpr int32_t kSmallEmblems = 20;
    static constexpr int32_t kSmallLogos = 17;
    enum Lock : int32_t { kEditable = 0, kPassed = 1, kFixed = 2 };

    RestScheduleScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuGridScreen(owner, id, heap) {}
    ~RestScheduleScreen() override;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    // Also while hidden: the archives' texts and pictures are ready when the screen opens.
    int32_t AfterUpdate() override;
    void UpdatePaused() override { AfterUpdate(); }
    void ReleaseResources() override;
    void OnStart() override;
    void ResetDecision() override;
    int32_t AcceptSelection(int32_t cell) override { return Decide(cell); }

    void SetDate(const SeasonDate& date);
    void SetSquad(const SquadRecord* squad) { squad_ = squad; }
    // The 23 x 8 rest bytes (own slot, week offset x 2 + half-week).
    void SetRestTable(const uint8_t (*table)[8]) { rest_ = table; }
    void SetTarget(int32_t mode, int32_t slot);
    // Leaving tutorial mode on an open screen starts loading the pictures.
    void SetTutorial(bool on);
    int32_t GetLockState() const { return reported_; }
    // The decision hook: toggles the cell's rest (cell 10000 leaves); returns 1.
    int32_t Decide(int32_t cell);
    void RefreshCells();

    int32_t Mode() const { return mode_; }
    int32_t Member() const { return member_; }
    bool NextMonthAvailable() const { return date_.month <= 10; }
    int32_t CellLock(int32_t c) const { return lock_[Clamp(c)]; }
    bool CellMarked(int32_t c) const { return mark_[Clamp(c)]; }
    // The week and month label animations of header i (0..3).
    int32_t HeaderWeekAnimation(int32_t i) const;
    int32_t HeaderMonthAnimation(int32_t i) const;
    // The cell's fixture texts: 0 opponent, 1 competition, 2 matchday.
    const char16_t* CellText(int32_t c, int32_t k) const;
    // The cell's opponent frame as shown: its animation (107 the own club at home, 108 away; 0
    // hidden), the club whose emblem and the logo index it holds (-1 none); whether the texts
    // and pictures were filled from the loaded archives.
    int32_t CellFormAnimation(int32_t c) const { return form_[Clamp(c)]; }
    int32_t CellEmblemClub(int32_t c) const { return emblemClub_[Clamp(c)]; }
    int32_t CellLogo(int32_t c) const { return logo_[Clamp(c)]; }
    bool PicturesFilled() const { return filled_; }
    // The matchday of a fixture of a competition: its index (from 0) and the competition's
    // count, from the live block of a league, cup groups or knockout; false for other kinds or
    // a fixture outside the blocks.
    static bool Matchday(const FixtureRecord* f, int32_t competition, int32_t* index,
                         int32_t* total);
    // "%d/%d" of the matchday (from 1) and the count; empty when there is none.
    static void MatchdayText(const FixtureRecord* f, int32_t competition, char16_t* out,
                             int32_t capacity);

  private:
    static int32_t Clamp(int32_t c) { return c < 0 ? 0 : (c >= kCells ? kCells - 1 : c); }
    // Calendar month and week of a cell's half-week; false when it lies past the data.
    bool CellWeek(int32_t c, int32_t* month, int32_t* week) const;
    bool Rests(int32_t slot, int32_t c) const;
    void FillTexts();
    void ShowFixtureMarks();
    void BuildPictures();
    void StartLoading();
    const FixtureRecord* CellFixture(int32_t c, int32_t* competition) const;

    struct Pictures;
    ScreenLayoutPack pack_;
    CommonPackLayout emblemForm_;
    CommonPackLayout logoForm_;
    FileBase* emblemFile_ = nullptr;
    FileBase* logoFile_ = nullptr;
    Pictures* pictures_ = nullptr;
    bool filled_ = false;
    bool loadFailed_ = false;
    int32_t form_[kCells] = {};
    int32_t emblemClub_[kCells] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t logo_[kCells] = {-1, -1, -1, -1, -1, -1, -1, -1};
    SeasonDate date_ = {};
    const SquadRecord* squad_ = nullptr;
    const uint8_t (*rest_)[8] = nullptr;
    int32_t mode_ = 0;
    int32_t member_ = -1;
    bool tutorial_ = false;
    int32_t reported_ = 0;
    int32_t lock_[kCells] = {};
    bool mark_[kCells] = {};
    int32_t competitions_[2][8] = {};
    const FixtureRecord* fixtures_[2][8] = {};
    bool fixed_[2][8] = {};
    static constexpr int32_t kMatchdayChars = 12;
    const char16_t* texts_[kCells][2] = {};
    char16_t matchday_[kCells][kMatchdayChars] = {};
    StatePart* marks_[kCells] = {};
    StatePart* headers_[8] = {};
    bool built_ = false;
};
