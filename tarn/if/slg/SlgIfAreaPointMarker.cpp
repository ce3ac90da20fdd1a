/*
 * Moves a marker between three stops, or highlights the one it stands on, by starting an animation
 * and sending a follow message through the interface manager. StartMove and Highlight each set a
 * flag that makes later calls of both, and of Close, return 0. Highlight reads the stop that the
 * last StartMove stored in current_.
 */
#include "tarn/if/slg/SlgIfAreaPointMarker.h"

#include <new>

#include "tarn/if/IfMessage.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/sv/sprite/SvSpriteObject.h"

namespace {

constexpr int32_t kMessageFollow = 67;
constexpr int32_t kPointObjectKind = 17;
// The move motions of scene 0, from stop d (rows; 2 for any other) to stop b.
constexpr int32_t kMoveMotions[3][3] = {{3, 14, 16}, {12, 7, 17}, {13, 15, 11}};

}  // namespace

SlgIfAreaPointMarker::SlgIfAreaPointMarker(int16_t id, IfProduct* owner, SvSprite* sprite,
                                           SvObject* texture, SlgIfAreaPointMarker* from)
    : IfPartsSprite(id, owner, sprite, texture) {
    float alpha = 0.0f;
    if (from) {
        state_ = from->state_;
        flags_ = from->flags_;
        speed_ = from->speed_;
        previous_ = from->previous_;
        current_ = from->current_;
        alpha = from->GetSprite() ? from->GetSprite()->alpha : 0.0f;
    }
    SetAlpha(alpha);
    // A template sprite at alpha 0.05 gives a marker that is not drawn, one at 0.5 a marker that
    // is.
    if (alpha >= 0.1f)
        ClearFlag(kIfNoDraw);
    else
        SetFlag(kIfNoDraw);
}

IfParts* SlgIfAreaPointMarker::Clone(int16_t idOffset) {
    SvSpriteObject* s = GetSprite();
    return new (std::nothrow)
        SlgIfAreaPointMarker(int16_t(GetId() + idOffset), GetOwner(), s ? s->sprite : nullptr,
                             s ? s->texture : nullptr, this);
}

void SlgIfAreaPointMarker::follow(int32_t stop) {
    SlgInterfaceManager* manager = SlgInterfaceManager::GetInstance();
    if (!manager)
        return;
    IfMessage m(kMessageFollow);
    m.words[4].i = stop;
    m.vector[0] = 0.0f;
    m.vector[1] = 0.0f;
    m.vector[2] = stop == 1 || stop == 2 ? 100.0f : stop == 0 ? -100.0f : 0.0f;
    m.vector[3] = 1.0f;
    manager->OnMessage(this, &m);
}

int SlgIfAreaPointMarker::StartMove(int32_t stop) {
    if (stop < 0 || stop > 2 || (flags_ & (kMoveStarted | kHighlightStarted)))
        return 0;
    flags_ |= kMoveStarted;
    state_ = 1;
    // The old stop is saved before current_ is overwritten because it picks both the motion row
    // and the speed. Going from stop 1 to stop 2 plays motion 17 at speed 20; staying on stop 1
    // plays motion 7 at speed 40.
    const int32_t from = current_;
    previous_ = current_;
    current_ = int8_t(stop);
    SetAnimation(0, kMoveMotions[from >= 0 && from <= 2 ? from : 2][stop]);
    SetAnimationFrame(0.0f);
    follow(stop);
    speed_ = stop == from ? 40.0f : 20.0f;
    // The first payload byte of each object found takes the new stop. Without a map server the
    // move still counts as started.
    if (SlgMapDataServer* server = SlgMapDataServer::GetInstance())
        for (SlgMapDataObject* o = server->GetNextObject(nullptr, -1, kPointObjectKind, false); o;
             o = server->GetNextObject(o, -1, kPointObjectKind, false))
            if (uint8_t* record = o->GetPayload())
                record[0] = uint8_t(stop);
    return 1;
}

int SlgIfAreaPointMarker::Highlight() {
    if (flags_ & (kMoveStarted | kHighlightStarted))
        return 0;
    follow(current_);
    flags_ |= kHighlightStarted;
    state_ = 3;
    // Animation state 2 (the area screen's busy answer, message 81), playing the stop's motion.
    SetState(2);
    SetAnimation(0, current_);
    SetAnimationFrame(0.0f);
    return 1;
}

int SlgIfAreaPointMarker::Close() {
    if (flags_ & (kMoveStarted | kHighlightStarted))
        return 0;
    flags_ |= kClosed;
    state_ = 6;
    return 1;
}
