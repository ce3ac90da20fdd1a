#pragma once
// MenuCtrl_InformationEveColle ("INFORMATION_EVECOLLE"): the overview of the story series: a
// panel per series with its step icons and state, and the help line of the series under the
// cursor. For viewing only: any decision or cancel ends it; it writes nothing.
// Module of the information and records menus; it uses the season events' series queries and
// the collection screens.
#include <cstdint>

#include "standard/menu/info/ColleHelpLine.h"
#include "standard/menu/info/EveColleGridScreen.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_InformationEveColle : public MenuCtrl {
  public:
    static constexpr int32_t kRecordFile = 335;
    static constexpr int32_t kHelpFile = 388;
    static constexpr int32_t kSeries = EveColleGridScreen::kSeries;

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_InformationEveColle() override;

    // The records of the 18 series and the last seen step of each (the ending step of a
    // running series with steps reached).
    static void BuildSeries(EventSeriesRecord records[kSeries], int32_t lastSeen[kSeries]);
    // The help message of series i with its last seen step.
    static int32_t HelpMessage(int32_t series, int32_t lastSeen) {
        return 10 * (series + 1) + lastSeen;
    }

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t GridHandle() const { return grid_; }
    EveColleGridScreen* Grid() const;
    int32_t LastHelp() const { return help_.Last(); }
    int32_t LastSeen(int32_t i) const { return lastSeen_[i < 0 || i >= kSeries ? 0 : i]; }

  private:
    void ShowHelp();

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t layer_ = 0;
    int32_t title_ = -1;
    int32_t grid_ = -1;
    int32_t lastSeen_[kSeries] = {};
    FileBase* records_ = nullptr;
    ColleHelpLine help_;
};
