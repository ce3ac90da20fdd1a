#pragma once
// ScoutDetailScreen: the scout panel of pack 239 (photo, name, position icon and radar chart),
// shown by the start-of-game scout choice in mode 0; ScoutDetailPanel is the same in photo slot 0
// for the other staff screens (the employed scout); CandidateScoutPanel shows a candidate beside
// it, in mode 1 and photo slot 1.
// Module of the staff screens of the club management menus; it uses the staff panel base, the
// scout radar chart and the season data's scout masters.
#include <cstdint>

#include "standard/menu/club/ScoutRadarChartModifier.h"
#include "standard/menu/club/StaffDetailScreen.h"

class ScoutDetailScreen : public StaffDetailScreen {
  public:
    static constexpr int32_t kPack = 239;
    ScoutDetailScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t mode = 0);

    const ScoutRadarChartModifier& GetChart() const { return chart_; }

  protected:
    void CountSkills(const StaffEntry& entry, int32_t out[5]) override;
    void UpdateChart(const StaffEntry& entry) override { chart_.chart.Compute(&entry); }
    const char16_t* NameOf(int32_t id) override;
    CardPartModifier* Chart() override { return &chart_; }

  private:
    static const Layout kLayout;
    ScoutRadarChartModifier chart_;
};

class ScoutDetailPanel : public ScoutDetailScreen {
  public:
    ScoutDetailPanel(TaskBase* owner, int32_t id, CHeap* heap);
};

class CandidateScoutPanel : public ScoutDetailScreen {
  public:
    CandidateScoutPanel(TaskBase* owner, int32_t id, CHeap* heap);
};
