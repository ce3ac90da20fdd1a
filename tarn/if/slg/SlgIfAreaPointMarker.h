#pragma once
// The marker of the special area-change point on the area screen: it shows on which of three
// stops the point stands, plays the move between stops, asks the area screen to follow the
// move (message 67) and tells the point's map objects where it now is. Once a move or a
// highlight has started, the marker (and every clone of it) refuses further moves,
// highlights and closes.
#include <cstdint>

#include "tarn/if/IfPartsSprite.h"

class SlgIfAreaPointMarker : public IfPartsSprite {
  public:
    static constexpr uint32_t kMoveStarted = 0x1;
    static constexpr uint32_t kHighlightStarted = 0x2;
    static constexpr uint32_t kClosed = 0x4;

    // With a template the fields and the template sprite's alpha are copied; without one the
    // marker starts hidden at alpha 0.
    SlgIfAreaPointMarker(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture,
                         SlgIfAreaPointMarker* from);
    IfParts* Clone(int16_t idOffset) override;

    int StartMove(int32_t stop);
    int Highlight();
    int Close();

    int32_t GetMarkerState() const { return state_; }
    uint32_t GetMarkerFlags() const { return flags_; }
    float GetMoveSpeed() const { return speed_; }
    int32_t GetPreviousStop() const { return previous_; }
    int32_t GetCurrentStop() const { return current_; }

  private:
    void follow(int32_t stop);

    int32_t state_ = 0;
    uint32_t flags_ = 0;
    float speed_ = 0.0f;
    int8_t previous_ = 0;
    int8_t current_ = 0;
};
