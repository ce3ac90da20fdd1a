#pragma once
// The list group (kind 6): its row step, the sprite node codes of its rows and its row count.
// Its rows come with the list parts.
#include <cstdint>

#include "tarn/if/IfParts.h"

class IfPartsListGroup : public IfParts {
  public:
    static constexpr int kMaxRows = 64;

    IfPartsListGroup(int16_t id, IfProduct* owner, SvSprite* sprite, SvTextureSurface* texture)
        : IfParts(id, owner, kIfKindListGroup, sprite, texture) {}
    void SetRowStep(int32_t step) { rowStep_ = step; }
    void SetRowKey(int32_t row, int32_t code) {
        if (row >= 0 && row < kMaxRows)
            rowKeys_[row] = code;
    }
    void SetRowCount(int32_t count) {
        rowCount_ = count < 0 ? 0 : count > kMaxRows ? kMaxRows : count;
    }
    int32_t GetRowStep() const { return rowStep_; }
    int32_t GetRowKey(int32_t row) const { return row >= 0 && row < kMaxRows ? rowKeys_[row] : 0; }
    int32_t GetRowCount() const { return rowCount_; }

  private:
    int32_t rowStep_ = 0;
    int32_t rowKeys_[kMaxRows] = {};
    int32_t rowCount_ = 0;
};
