#pragma once
// MenuCtrl_Monthend ("MONTHEND", menu 37): the month-end report. The secretary speaks the
// opening message as the event person, then the first page and the report menu show; from the
// menu the player opens the income and expense summary with its breakdown pages, the club's
// competition results or the month's rankings ("MONTHEND_RANKING", pushed in a slot of its
// own), or closes the report. MenuCtrl_NenkanHoukoku ("NENKANHOUKOKU", menu 38), the annual
// report, keeps all of it and only takes its figures from the season totals and the current
// month record, with its own menu, club result page, message file and numbers.
// Module of the event and report menus; it uses the report pages, the event person, the
// menu task and the season data's month figures.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/event/ReportScreens.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_Monthend : public MenuCtrl {
  public:
    enum Page : int32_t {
        kMenu = 0,
        kTop,
        kSummary,
        kDetail1,
        kDetail6 = kDetail1 + 5,
        kClubResult,
        kPages
    };
    static constexpr uint32_t kRankingHeap = 2097152;

    MenuCtrl_Monthend(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_Monthend() override;

    // The menu task's creator: the block is ignored.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    virtual void FillTop();
    virtual void FillSyushiSummary();
    virtual void FillSyushiDetail();
    virtual void FillClubResult();
    virtual int32_t GetRankingMode() { return 0; }
    virtual int32_t GetIntroMessage() { return 200; }
    virtual int32_t GetRowHelpBase() { return 210; }
    virtual int32_t GetDisabledRowHelpBase() { return 230; }

    int32_t State() const { return state_; }
    int32_t Handle(int32_t page) const { return page >= 0 && page < kPages ? handles_[page] : -1; }
    int32_t MessageShown() const { return shown_; }
    int32_t SelectedPage() const { return selected_; }
    bool ClubResultsEmpty() const { return clubResultsEmpty_; }
    bool RankingUnavailable() const { return rankingUnavailable_; }
    int32_t Layer() const { return layer_; }
    // The number of messages sent to the window (each change of message).
    int32_t MessagesSent() const { return sent_; }
    bool RankingOpened() const { return rankingOpened_; }

  protected:
    // The screens of the month (the annual report's own differ) and the report message file.
    virtual void CreatePages();
    virtual int32_t MessageFile() { return 339; }
    void ShowMessage(int32_t n);
    void OpenRanking();
    // The summary's and the six pages' records of a finance breakdown.
    void PassSummary(const FinanceDetail& detail, int32_t balance);
    void PassDetail(const FinanceDetail& detail);

    // The month's pages with the given menu and club result classes.
    template <class Menu, class ClubResult>
    void AddPages(int32_t variant);

    bool clubResultsEmpty_ = false;
    bool rankingUnavailable_ = false;
    int32_t handles_[kPages] = {};

  private:
    void SetBackdrop(int32_t layer, int32_t topBar);
    void StepMenu();

    int32_t state_ = 0;
    int32_t next_ = 0;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    int32_t shown_ = -1;
    int32_t layer_ = 0;
    int32_t selected_ = 0;
    int32_t cursor_ = -1;
    int32_t sent_ = 0;
    bool motion_ = false;
    bool rankingOpened_ = false;
    MenuPerson person_;
};

class MenuCtrl_NenkanHoukoku : public MenuCtrl_Monthend {
  public:
    MenuCtrl_NenkanHoukoku(TaskBase* owner, CHeap* heap) : MenuCtrl_Monthend(owner, heap) {}
    ~MenuCtrl_NenkanHoukoku() override;

    // Only the screens: no music of its own, no row flags.
    void Setup(const void* block, uint32_t size);

    void FillTop() override;
    void FillSyushiSummary() override;
    void FillSyushiDetail() override;
    void FillClubResult() override;
    int32_t GetRankingMode() override { return 1; }
    int32_t GetDisabledRowHelpBase() override { return 210; }

    // The competitions listed on the year club result page.
    const ClubResultYearEntry* YearEntries() const { return entries_; }

  protected:
    void CreatePages() override;
    int32_t MessageFile() override { return 441; }

  private:
    ClubResultYearEntry entries_[24] = {};
};
