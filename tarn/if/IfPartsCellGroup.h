#pragma once
// The group parts with a table of 32 cells (value, second and third word; a new cell is
// (0, 0, -1)) and per-cell values set and read by index; an index outside the table changes
// nothing and reads 0.
#include <cstdint>

#include "tarn/if/IfPartsGroup.h"

struct IfPartsCell {
    int32_t value = 0;
    int32_t second = 0;
    int32_t third = -1;
};

class IfPartsCellGroup : public IfPartsGroup {
  public:
    static constexpr int32_t kCells = 32;
    using IfPartsGroup::IfPartsGroup;

    void SetCellValue(int32_t i, int32_t value) {
        if (i >= 0 && i < kCells)
            cells_[i].value = value;
    }
    int32_t GetCellValue(int32_t i) const { return i >= 0 && i < kCells ? cells_[i].value : 0; }
    const IfPartsCell* GetCell(int32_t i) const {
        return i >= 0 && i < kCells ? &cells_[i] : nullptr;
    }
    // The layout parameter of the group.
    void SetLayoutParameter(float v) { layout_ = v; }
    float GetLayoutParameter() const { return layout_; }

  private:
    IfPartsCell cells_[kCells];
    float layout_ = 0.0f;
};

// The cell group with four more words.
class IfPartsCellGroupEx : public IfPartsCellGroup {
  public:
    using IfPartsCellGroup::IfPartsCellGroup;
    int32_t extra[4] = {};
};
