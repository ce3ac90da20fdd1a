#pragma once
// The scroll bar (kind 11): visible and total rows, thumb scene, the two track nodes, the
// track length and the thumb's step settings. Its drawing comes with the scroll parts.
#include <cstdint>

#include "tarn/if/IfParts.h"

class IfPartsScrollBar : public IfParts {
  public:
    IfPartsScrollBar(int16_t id, IfProduct* owner, SvSprite* sprite, SvTextureSurface* texture)
        : IfParts(id, owner, kIfKindScrollBar, sprite, texture) {}
    void SetVisible(int32_t n) { visible_ = n; }
    void SetTotal(int32_t n) { total_ = n; }
    void SetThumbScene(int32_t scene) { thumbScene_ = scene; }
    void SetTrackNodes(int32_t a, int32_t b) {
        track_[0] = a;
        track_[1] = b;
    }
    void SetLength(int32_t length) { length_ = length; }
    void SetStep(int32_t a, int32_t b, int32_t c) {
        step_[0] = a;
        step_[1] = b;
        step_[2] = c;
    }
    int32_t GetVisible() const { return visible_; }
    int32_t GetTotal() const { return total_; }
    int32_t GetThumbScene() const { return thumbScene_; }
    int32_t GetTrackNode(int i) const { return track_[i & 1]; }
    int32_t GetLength() const { return length_; }
    int32_t GetStep(int i) const { return i >= 0 && i < 3 ? step_[i] : 0; }

  private:
    int32_t visible_ = 0;
    int32_t total_ = 0;
    int32_t thumbScene_ = 0;
    int32_t track_[2] = {};
    int32_t length_ = 0;
    int32_t step_[3] = {};
};
