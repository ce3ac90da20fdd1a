#pragma once
// MenuCtrl_MonthendRanking ("MONTHEND_RANKING"): three pages about the own club's division,
// chosen by a three-entry page selector: the division's best eleven and two ten-player
// rankings by a season count (goals, assists). Moving the selector's cursor switches the page
// that is drawn; deciding a page reopens the selector; leaving the selector ends the
// controller (the menu entry pops itself; the magazine's variant only closes its screens and
// reports idle). Mode 0 (the month-end report) helps with 220 + cursor, mode 1 (the annual
// report) with 240 + cursor; the start always shows 220.
// Module of the event and report menus; it uses the best-eleven screen, the page selector,
// the season data's division rankings and the random streams.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/BestElevenScreen.h"
#include "standard/sim/sim_best_eleven.h"
#include "standard/sim/sim_month_finance.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/GridControl.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MenuGridScreen.h"

class FileBase;

// The magazine sets the flag while its controller exists: the tables then perturb their
// values by the month and sort them again.
void SetRankingMagazineFlag(bool on);
bool RankingMagazineFlag();

// Ten rows of a division's ranking on pack 95 ("layout", "parts"): the player's position icon,
// name, club and value; rows whose club or player id is invalid stay empty.
class RankingTableScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 95;
    static constexpr int32_t kRows = 10;
    ~RankingTableScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t IsReady() override;

    void SetDivision(int32_t division) { division_ = division; }
    void ClearEntries();
    const RankingEntry& Entry(int32_t row) const {
        return entries_[row < 0 || row >= kRows ? 0 : row];
    }
    // The row texts as filled: name, club and value (empty for an empty row).
    const char16_t* RowText(int32_t row, int32_t column) const;
    bool RowShown(int32_t row) const { return row >= 0 && row < kRows && shown_[row]; }

    // The perturbation and sort of the magazine (seeded by year index + month index).
    static void Perturb(RankingEntry* rows10, uint32_t seed);

  protected:
    struct Desc {
        int32_t nameFirst;  // name boxes at nameFirst + 7i / + 1; club +2/+3, value +4/+5
        int32_t iconFirst;  // icon parts at iconFirst + 7i
        int32_t mainItem;
        void (*load)(RankingEntry* list10, int league_kind);
    };
    RankingTableScreen(TaskBase* owner, int32_t id, CHeap* heap, const Desc& desc)
        : MenuGridScreen(owner, id, heap), desc_(desc) {}

  private:
    void AddRowBoxes();
    void FillRows();
    void LoadEntries();

    Desc desc_;
    ScreenLayoutPack pack_;
    CommonPackLayout iconLayout_;
    ListPart cells_[kRows];
    StatePart icons_[kRows];
    int32_t division_ = 1;
    RankingEntry entries_[kRows] = {};
    bool loaded_ = false;
    bool shown_[kRows] = {};
    char16_t texts_[kRows][3][24] = {};
};

class RankingTableScreen1 : public RankingTableScreen {
  public:
    RankingTableScreen1(TaskBase* owner, int32_t id, CHeap* heap);
};

class RankingTableScreen2 : public RankingTableScreen {
  public:
    RankingTableScreen2(TaskBase* owner, int32_t id, CHeap* heap);
};

class MenuCtrl_MonthendRanking : public MenuCtrl {
  public:
    enum Page : int32_t { kSelector = 0, kBestEleven, kRanking1, kRanking2, kPages };

    MenuCtrl_MonthendRanking(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_MonthendRanking() override;

    // The block is the ranking mode (one word).
    void Setup(const void* block, uint32_t size);
    void SetMode(const int32_t* mode);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    virtual void Leave() { PopAndCloseScreens(); }

    int32_t State() const { return state_; }
    int32_t MessageBase() const { return base_; }
    int32_t MessageShown() const { return shown_; }
    int32_t Handle(int32_t page) const { return page >= 0 && page < kPages ? handles_[page] : -1; }
    int32_t Layer() const { return layer_; }
    const BestElevenBlock& Block() const { return block_; }
    // The number of players handed to the best-eleven screen.
    int32_t ElevenCount() const { return elevenCount_; }

  protected:
    void ShowMessage(int32_t n);

    int32_t state_ = 0;

  private:
    int32_t next_ = 0;
    int32_t handles_[kPages] = {-1, -1, -1, -1};
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    int32_t shown_ = -1;
    int32_t base_ = 240;
    BestElevenBlock block_{};
    int32_t layer_ = 0;
    int32_t elevenCount_ = 0;
};

// The magazine's variant: leaving only closes the screens; idle once it is leaving.
class MenuCtrl_MonthendRankingMagazine : public MenuCtrl_MonthendRanking {
  public:
    using MenuCtrl_MonthendRanking::MenuCtrl_MonthendRanking;
    int32_t IsIdle() override { return state_ == 5 ? 1 : 0; }
    void Leave() override { CloseScreens(); }
};
