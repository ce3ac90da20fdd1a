#pragma once
// AbilityPointsScreen: the player edit's list of the 55 parameters on which a rolled budget of
// bonus points is spent (pack 156). The budget spins like a slot machine until the controller
// stops it; then one row at a time is opened and raised or lowered with up and down, each point
// adding 3 to the parameter. Rows 28..40 (the position aptitudes) take points only when enabled.
// Decisions: a row 0..54, 999 for the done entry, 10000 on cancel.
// Module of the player management screens; it uses the list control, the edit texts and the
// season data's budget roll.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/player/PlayerEditKit.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/QlvPartModifiers.h"

class AbilityPointsScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 156;
    static constexpr int32_t kRows = 55;
    static constexpr int32_t kDone = 999;
    static constexpr int32_t kFirstAptitude = 28;
    static constexpr int32_t kAptitudes = 13;
    static constexpr int32_t kDisabledMark = 121;
    static constexpr int32_t kDigitBase = 111;

    AbilityPointsScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~AbilityPointsScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;

    void StartRoll();
    void StopRoll();
    // 0 (nothing changes) for a disabled row.
    int32_t BeginEditRow(int32_t row);
    void EndEditRow();
    void CancelEditRow();
    void ShowHint(int32_t flag);
    void ResetAll();
    void ResetAndClearGrades();
    void SetEnabledRows(const int32_t flags[kAptitudes]);
    void SetBudgetPanel(int32_t state);

    void SetBase(const uint8_t* base55) { base_ = base55; }
    const uint8_t* Added() const { return added_; }
    uint8_t* AddedPoints() { return added_; }
    int32_t Budget() const { return budget_; }
    int32_t RollState() const { return rollState_; }
    void SetRollState(int32_t s) { rollState_ = s; }
    int32_t EditedRow() const { return editedRow_; }
    int32_t EditState() const { return editState_; }
    int32_t BudgetPanelState() const { return panelState_; }
    int32_t CurrentHint() const { return hint_; }
    bool RowEnabled(int32_t row) const;
    int32_t Value(int32_t row) const;
    // What row r shows: its digit sub-parts (ones, tens, single; -1 removed) and its grade text
    // (an id of table 1, -1 empty).
    int32_t RowDigit(int32_t row, int32_t k) const { return digits_[row][k]; }
    int32_t RowGrade(int32_t row) const { return grades_[row]; }
    // The budget counter's animations (ones, tens, single; -1 hidden).
    int32_t BudgetDigit(int32_t k) const { return budgetDigits_[k]; }
    bool UpArrowOpaque() const { return upOpaque_; }
    bool DownArrowOpaque() const { return downOpaque_; }

    int32_t editMode = 0;

  private:
    void Roll();
    void ShowRowValue(int32_t row, int32_t n);
    void ShowBudget(int32_t n);
    void ShowGrade(int32_t row);
    void SetGrade(int32_t row, int32_t id);
    void Raise(int32_t delta);
    void ReopenList();

    ScreenLayoutPack pack_;
    EditTextFile texts_;
    ListPart rows_[kRows];
    ListPart digitParts_[3];
    ListPart panel_;
    ListPart hintA_;
    ListPart hintB_;
    bool built_ = false;
    QlvPartColorModifier upTint_;
    QlvPartColorModifier downTint_;
    DrawObjectQlvBase* marker_ = nullptr;

    const uint8_t* base_ = nullptr;
    uint8_t added_[kRows] = {};
    int32_t budget_ = 0;
    int32_t editBudget_ = 0;
    int32_t rollState_ = 0;
    int32_t stopCountdown_ = 0;
    int32_t rollTick_ = 0;
    int32_t editedRow_ = -1;
    int32_t editState_ = 3;
    int32_t repeatDelay_ = 0;
    int32_t markerAnim_ = -1;
    int32_t enabled_[kAptitudes] = {};
    int32_t panelState_ = 3;
    bool panelSkip_ = false;
    int32_t hint_ = -1;  // 1 hint A, 0 hint B
    bool hintSkip_ = false;
    int32_t digits_[kRows][3] = {};
    int32_t grades_[kRows] = {};
    int32_t budgetDigits_[3] = {-1, -1, -1};
    bool upOpaque_ = false;
    bool downOpaque_ = false;
};
