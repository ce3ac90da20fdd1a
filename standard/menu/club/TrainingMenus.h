#pragma once
// The training office's menus: the top menu of six rows (continue, plan, practice, rest,
// analysis, next opponent; texts 80-86 of system message table 3), whose row values are its
// disabled flags, and the four popups of two entries each.
// Module of the club management menus; it uses the screen framework's common menus.
#include <cstdint>

#include "standard/ui/CmnMenuList.h"
#include "standard/ui/CmnMenuScreenBase.h"

class TrainingTopMenu : public CmnMenuScreen {
  public:
    static constexpr int32_t kRows = 6;
    static constexpr uint32_t kTutorialFlag = 1u << 2;
    TrainingTopMenu(TaskBase* owner, int32_t id, CHeap* heap) : CmnMenuScreen(owner, id, heap) {}

    // Row i's value: 1 when the row is disabled, else 0.
    void SetRows(const bool enabled[kRows]);
    // The list's tutorial flag, taken when the list is built.
    void SetTutorial(bool noTutorial) { tutorial_ = !noTutorial; }
    bool Tutorial() const { return tutorial_; }
    static int32_t RowText(int32_t row);
    static int32_t RowStyleOf(int32_t row);
    static bool EnabledByDefault(int32_t row);

  protected:
    int32_t HeaderTextId() override { return 80; }
    int32_t RowCount() override { return kRows; }
    int32_t RowTextId(int32_t row) override { return RowText(row); }
    int32_t RowStyle(int32_t row) override { return RowStyleOf(row); }
    uint32_t ListFlags() override { return 1u | (tutorial_ ? kTutorialFlag : 0u); }
    void AfterBuild() override;

  private:
    bool tutorial_ = false;
};

// A popup of the two entries of the text ids.
class TrainingPopupMenu : public CmnMenuList {
  public:
    TrainingPopupMenu(TaskBase* owner, int32_t id, CHeap* heap, int32_t first, int32_t second)
        : CmnMenuList(owner, id, heap) {
        AddEntry({first, 0});
        AddEntry({second, 0});
    }
};

class TrainingPlanMenu : public TrainingPopupMenu {
  public:
    TrainingPlanMenu(TaskBase* owner, int32_t id, CHeap* heap)
        : TrainingPopupMenu(owner, id, heap, 94, 95) {}
};

class TrainingPracticeMenu : public TrainingPopupMenu {
  public:
    TrainingPracticeMenu(TaskBase* owner, int32_t id, CHeap* heap)
        : TrainingPopupMenu(owner, id, heap, 87, 88) {}
};

class TrainingRestMenu : public TrainingPopupMenu {
  public:
    TrainingRestMenu(TaskBase* owner, int32_t id, CHeap* heap)
        : TrainingPopupMenu(owner, id, heap, 89, 90) {}
};

class TrainingAnalysisMenu : public TrainingPopupMenu {
  public:
    TrainingAnalysisMenu(TaskBase* owner, int32_t id, CHeap* heap)
        : TrainingPopupMenu(owner, id, heap, 92, 93) {}
};
