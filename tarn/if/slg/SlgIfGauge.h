#pragma once
// The cell gauge of the command point screen: its cells are its children, in order, each at an
// anchor of the gauge's sprite; the fill is the number of filled cells, changed at once or with
// the cells' fill and consume animations.
#include <cstdint>

#include "tarn/if/IfParts.h"

class SlgIfGaugeCell;

class SlgIfGauge : public IfParts {
  public:
    static constexpr int32_t kAnchors = 20;

    SlgIfGauge(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindGauge, sprite, texture) {}

    void Draw(const SvVector* colour, float alpha) override { DrawSprite(colour, alpha); }
    // The fill, changed with animation (SetFillAnimated).
    void SetUserValue(int32_t fill) override { SetFillAnimated(fill); }
    int32_t GetUserValue() override { return fill_; }

    void SetFillAnimated(int32_t fill);
    void SetFill(int32_t fill);
    void AttachCell(SlgIfGaugeCell* cell);
    void SetFilledCellsState(int32_t state);
    int IsCellPlaying(int32_t state) const;

    // The attach key of anchor i (0 outside the table).
    void SetAnchorKey(int32_t i, int32_t key) {
        if (i >= 0 && i < kAnchors)
            anchors_[i] = key;
    }
    int32_t GetAnchorKey(int32_t i) const { return i >= 0 && i < kAnchors ? anchors_[i] : 0; }
    int32_t GetFill() const { return fill_; }
    // Cell i (the i-th child), or null.
    SlgIfGaugeCell* GetCell(int32_t i) const;

  private:
    void play(int32_t from, int32_t to, int32_t state);

    int32_t fill_ = 0;
    int32_t anchors_[kAnchors] = {};
};
