#pragma once
// MenuCtrl_MatchCompeInfo: the state of one competition: the league table and a round's
// results, the four group tables and a round's fixtures, or the bracket and a round's ties,
// switched with a two-tab strip (L and R) and left with the strip's decision. It runs as a child
// of the match preview and the match result, as the base of the magazine's competition page,
// and as MenuCtrl_MatchCompeInfoMenu, the controller of "MATCH_COMPEINFO" the main menu opens.
// The season data are only read: copied into records for the screens, never sorted.
// Module of the match menus; it uses the screen framework, the menu task and the season data.
#include <cstdint>

#include "standard/menu/match/CompeInfoRecords.h"
#include "standard/menu/system/MenuGuideFile.h"
#include "standard/ui/MenuCtrl.h"

class TaskMenu;

class MenuCtrl_MatchCompeInfo : public MenuCtrl {
  public:
    static constexpr int32_t kBracketHalfSlots = 16;

    MenuCtrl_MatchCompeInfo(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_MatchCompeInfo() override = default;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == 5 ? 1 : 0; }

    virtual void OnExit() {}
    virtual void SelectCompetition() {}
    virtual int32_t CurrentRound();
    virtual int32_t CreateTabScreen();
    virtual int32_t IsDerived() { return 0; }

    // Stores mode and competition id, then creates the screens.
    void SetParams(const CompeInfoParams& params);
    // The factory's set-up: a CompeInfoParams block (a short one is read as far as it goes).
    void Setup(const void* block, uint32_t size);

    // The work copy of the competition from the season data (the buffer cleared first).
    static void BuildWork(CompeInfoWork& work, int32_t mode, int32_t competition);
    // The table and fixtures records of the work copy (each cleared first); `round` is the
    // match week whose fixtures are listed.
    static void FillTable(CompeInfoTable& table, const CompeInfoWork& work, int32_t mode,
                          int32_t competition);
    static void FillFixtures(CompeInfoFixtures& fixtures, const CompeInfoWork& work, int32_t mode,
                             int32_t competition, int32_t round);
    // The bracket size class of a draw: the first of 4, 8, 16, 32 clubs that holds it; 0 (and
    // one log line per controller run) for a larger draw.
    static int32_t BracketClass(int32_t clubs);

    int32_t State() const { return state_; }
    int32_t Mode() const { return mode_; }
    int32_t Competition() const { return competition_; }
    int32_t Kind() const { return kind_; }
    int32_t FirstHandle() const { return first_; }
    int32_t SecondHandle() const { return second_; }
    int32_t ThirdHandle() const { return third_; }
    int32_t TabHandle() const { return tab_; }
    int32_t TwoHalves() const { return twoHalves_; }
    int32_t BracketFocus() const { return focus_; }

  protected:
    static TaskMenu* MenuTask();
    // Handles the derived class registers beside the base's four.
    virtual int32_t ExtraHandles() { return 0; }
    void SwitchBracketHalf();

    int32_t state_ = 0;
    int32_t first_ = -1;
    int32_t second_ = -1;
    int32_t third_ = -1;
    int32_t tab_ = -1;
    int32_t mode_ = 1;
    int32_t competition_ = 0;
    int32_t twoHalves_ = 0;
    int32_t focus_ = 1;
    int32_t layer_ = 0;
    int32_t kind_ = 0;
};

// The controller of "MATCH_COMPEINFO": the base with the guide line of file 339 in its message
// window, popping its entry when it has closed.
class MenuCtrl_MatchCompeInfoMenu : public MenuCtrl_MatchCompeInfo {
  public:
    static constexpr int32_t kTextFile = 339;
    static constexpr int32_t kGuidePage = 4000;

    MenuCtrl_MatchCompeInfoMenu(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_MatchCompeInfoMenu() override = default;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void ReleaseScreens() override;
    void Start() override;
    void OnExit() override;

  protected:
    int32_t ExtraHandles() override { return 1; }

  private:
    MenuGuideFile text_;
};
