#pragma once
// The shirt number setting's screens (pack 223). NumberListScreen: the members with their
// position icon, name and number plate (the plate tinted with the kit colour), then an end row;
// cancel moves the cursor to the end row, and its decision is the member row or the end row's
// index. NumberGridScreen: the numbers 1..99 in five columns, the taken ones marked; its
// decision is the cell (number - 1), 10000 on cancel.
// Module of the player management menus; it uses the list control and the common pack's
// "position_icon" layout.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/QlvPartModifiers.h"

constexpr int32_t kNumberRows = 23;

// The list's block: 23 rows {player id, position line, number (below 0 none)}, the kit colour.
struct NumberListBlock {
    struct Row {
        int32_t playerId;
        int32_t line;
        int32_t number;
    } rows[kNumberRows];
    int32_t kitColour;
};
// The grid's block: 23 records {player id, number}, the kit colour.
struct NumberGridBlock {
    struct Row {
        int32_t playerId;
        int32_t number;
    } rows[kNumberRows];
    int32_t kitColour;
};

// Digit looks: a free digit d is 11 + d, a taken one 23 + d; 23 is an empty plate place.
constexpr int32_t kFreeDigit = 11;
constexpr int32_t kTakenDigit = 23;
constexpr int32_t kEmptyPlace = 23;

class NumberListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 223;
    static constexpr int32_t kVisibleRows = 7;
    static constexpr int32_t kCancelResult = 10000;

    NumberListScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~NumberListScreen() override { ReleaseResources(); }

    // The rows with a valid player id, and the tint.
    void SetRows(const NumberListBlock& block);
    // SetRows, then every row filled again; the cursor stays.
    void Refresh(const NumberListBlock& block);
    // count + 1: the end row's index.
    int32_t EndRow() const { return count_ + 1; }

    int32_t RowCount() const { return count_; }
    const NumberListBlock::Row& GetRow(int32_t i) const { return rows_[i]; }
    const ListPart& RowPart(int32_t i) const { return parts_[i]; }
    // The looks of a row's plate places (sub-parts 1..3) and whether its plate shows.
    int32_t PlaceLook(int32_t row, int32_t place) const { return looks_[row][place]; }
    bool PlateShown(int32_t row) const { return plate_[row]; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    void Fill(int32_t i);

    ScreenLayoutPack pack_;
    int32_t count_ = 0;
    NumberListBlock::Row rows_[kNumberRows] = {};
    int32_t looks_[kNumberRows][4] = {};
    bool plate_[kNumberRows] = {};
    DrawObjectQlvBase* plates_[kNumberRows] = {};
    QlvPartColorModifier tint_;
    ListPart parts_[kNumberRows];
    ListPart end_;
    int32_t made_ = 0;
    bool endMade_ = false;
};

class NumberGridScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 223;
    static constexpr int32_t kCells = 99;
    static constexpr int32_t kVisibleCells = 35;
    static constexpr int32_t kColumns = 5;
    static constexpr int32_t kCancelResult = 10000;

    struct Cell {
        int32_t playerId;
        int32_t number;
        int32_t taken;
    };

    NumberGridScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~NumberGridScreen() override { ReleaseResources(); }

    // Marks cell number - 1 taken for each valid member with a number in 1..99, and the tint.
    void SetTaken(const NumberGridBlock& block);
    // The cells cleared, marked again and all 99 filled again.
    void Refresh(const NumberGridBlock& block);

    const Cell& GetCell(int32_t i) const { return cells_[i]; }
    // The look of digit place 0..2 of a cell, and whether the place is shown.
    int32_t DigitLook(int32_t cell, int32_t place) const { return looks_[cell][place]; }
    bool DigitShown(int32_t cell, int32_t place) const { return shown_[cell][place]; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    void Make(int32_t i);
    void Fill(int32_t i);

    ScreenLayoutPack pack_;
    Cell cells_[kCells] = {};
    int32_t looks_[kCells][3] = {};
    bool shown_[kCells][3] = {};
    QlvPartColorModifier tint_;
    ListPart parts_[kCells];
    bool made_[kCells] = {};
};
