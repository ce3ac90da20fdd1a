#pragma once
// ManagerDetailScreen: the manager panel of pack 204 (photo, name, position icon and radar
// chart), shown by the start-of-game manager choice in mode 0; ManagerDetailPanel is the same in
// photo slot 0 for the other staff screens (the employed manager); CandidateManagerPanel shows
// a candidate beside it, in mode 1 and photo slot 1.
// Module of the staff screens of the club management menus; it uses the staff panel base, the
// manager radar chart and the season data's manager masters.
#include <cstdint>

#include "standard/menu/club/RadarChartModifier.h"
#include "standard/menu/club/StaffDetailScreen.h"

class ManagerDetailScreen : public StaffDetailScreen {
  public:
    static constexpr int32_t kPack = 204;
    ManagerDetailScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t mode = 0);

    const RadarChartModifier& GetChart() const { return chart_; }

  protected:
    void CountSkills(const StaffEntry& entry, int32_t out[5]) override;
    void UpdateChart(const StaffEntry& entry) override { chart_.chart.Compute(&entry); }
    const char16_t* NameOf(int32_t id) override;
    CardPartModifier* Chart() override { return &chart_; }

  private:
    static const Layout kLayout;
    RadarChartModifier chart_;
};

class ManagerDetailPanel : public ManagerDetailScreen {
  public:
    ManagerDetailPanel(TaskBase* owner, int32_t id, CHeap* heap);
};

class CandidateManagerPanel : public ManagerDetailScreen {
  public:
    CandidateManagerPanel(TaskBase* owner, int32_t id, CHeap* heap);
};
