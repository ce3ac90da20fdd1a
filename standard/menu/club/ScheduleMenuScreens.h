#pragma once
// The schedule's two command lists on the common pack: the command menu (title 277, rows
// 278..284 of system message table 3; six rows when opened from the main menu, seven from the
// month hub; a row whose enable flag is 0 shown disabled; with seven rows a cancel first jumps
// to the last row) and the camp kind list (title 285, rows 287 and 288). Also the schedule's
// argument block of the two openers.
// Module of the club management menus; it uses the screen framework's common menus.
#include <cstdint>

#include "standard/ui/CmnMenuScreenBase.h"

// The eight words of the schedule's argument block: mode, then the enable flags of entries 0..6
// (view, talk, promotion, friendly, camp, cancel, leave).
struct ScheduleArgs {
    static constexpr int32_t kEntries = 7;
    int32_t mode = 0;
    int32_t enabled[kEntries] = {};
};
static_assert(sizeof(ScheduleArgs) == 32);

// From the main menu (mode 0: friendly and camp disabled) or from the month hub (mode 1: both
// enabled in months 1 and 6 only); promotion is enabled once tutorial 4 has been reached.
ScheduleArgs ScheduleArgsFor(int32_t mode, int32_t month, bool promotionTutorialSeen);

class ScheduleMenuScreen : public CmnMenuScreen {
  public:
    static constexpr int32_t kRows = ScheduleArgs::kEntries;
    static constexpr int32_t kBackedOut = 8;

    // `mode` as the controller's, fixed before the screen is created.
    ScheduleMenuScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t mode)
        : CmnMenuScreen(owner, id, heap), mode_(mode) {}

    int32_t Mode() const { return mode_; }
    // The seven enable flags (all 1 until set); a disabled row stays choosable and is reported,
    // the controller reopens the menu.
    void SetEnabled(const int32_t enabled[kRows]);
    bool IsEnabled(int32_t row) const { return row >= 0 && row < kRows && enabled_[row] != 0; }
    // The row decided, 8 when the player backed out.
    int32_t GetDecidedIndex() override;

  protected:
    int32_t HeaderTextId() override { return 277; }
    int32_t RowCount() override { return mode_ == 0 ? kRows - 1 : kRows; }
    int32_t RowTextId(int32_t row) override { return 278 + row; }
    int32_t RowStyle(int32_t) override { return 1; }
    void AfterBuild() override;

  private:
    int32_t mode_;
    int32_t enabled_[kRows] = {1, 1, 1, 1, 1, 1, 1};
};

class ScheduleCampKindScreen : public CmnMenuScreen02 {
  public:
    static constexpr int32_t kBackedOut = 3;
    using CmnMenuScreen02::CmnMenuScreen02;
    // 0 two-week domestic, 1 three-week overseas, 3 when the player backed out.
    int32_t GetDecidedIndex() override;

  protected:
    int32_t HeaderTextId() override { return 285; }
    int32_t RowCount() override { return 2; }
    int32_t RowTextId(int32_t row) override { return row == 0 ? 287 : 288; }
    int32_t RowStyle(int32_t) override { return 1; }
};
