#pragma once
// MenuCtrl_MatchResult: the first menu after a match ("MATCHRESULT"; mode 0 a season match,
// mode 1 a versus match). Over its frame it shows the best player and a four-row menu: leave,
// the match details (score sheet, match figures and both clubs' ratings, paged with a
// selector), the competition information (a child controller) and, after a league match, the
// league's three player rankings. Leaving after an own home match replaces it with the
// supporter report; otherwise it pops. The season data are only read.
// Module of the match menus; it uses the screen framework, the menu task and the season data.
#include <cstdint>

#include "standard/menu/system/MenuGuideFile.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_MatchResult : public MenuCtrl {
  public:
    static constexpr int32_t kResourceSet = 276;
    static constexpr int32_t kTextFile = 326;
    enum Handle : int32_t {
        kMenu = 0,
        kScore,
        kStats,
        kRating0,
        kRating1,
        kPageSelect,
        kMvp,
        kRanking1,
        kRanking2,
        kRanking3,
        kRankingSelect,
        kFrame,
        kHandles
    };

    MenuCtrl_MatchResult(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_MatchResult() override = default;

    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The factory's set-up: {0, mode}.
    void Setup(const void* block, uint32_t size);
    void SetParams(int32_t mode);

    int32_t State() const { return state_; }
    int32_t Mode() const { return mode_; }
    int32_t Competition() const { return competition_; }
    int32_t Handle(int32_t i) const { return handles_[i]; }
    int32_t RowUnavailable(int32_t row) const { return rowUnavailable_[row & 3]; }
    int32_t OwnSide() const { return ownSide_; }

  private:
    void ShowGuide(int32_t id, bool timed);
    void FillRankings();
    void Finish();

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[kHandles];
    MenuGuideFile text_;
    int32_t messageId_ = -1;
    int32_t rowUnavailable_[4] = {};
    int32_t clubs_[2] = {};
    int32_t ownSide_ = 0;
    int32_t otherSide_ = 1;
    int32_t competition_ = 0;
    SquadRecord squads_[2];
    int32_t mode_ = 0;
    int32_t layer_ = 0;
};
