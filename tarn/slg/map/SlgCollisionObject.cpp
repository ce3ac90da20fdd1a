/*
 * Supplies the shared behaviour of objects in battle collision: cleaning up on kill, looking up
 * the influence entry, and tracking visibility. Hiding and concealing are separate bits, and
 * IsVisible needs both clear. Two free functions at the end ask the collision server for ground
 * height and normal.
 */
#include "tarn/slg/map/SlgCollisionObject.h"

#include "tarn/framework/BmEffectManager.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/slg/battle/SlgDamageManager.h"
#include "tarn/yq/YqTag.h"

SlgCollisionObject::SlgCollisionObject(Task* parent) : BmUnit(parent) {
    SetTag(YqMakeTag("SCOL"));
    // The object starts with these phases and drawing switched off; SetVisible(true) turns only
    // drawing back on.
    SetFlags(kSkipPhase1 | kSkipPhase2 | kSkipPhase4 | kSkipDraw | kSkipDerivedA | kSkipDerivedB);
}

void SlgCollisionObject::Kill() {
    if (!(GetFlags() & kKilled) && GetUnitId() >= 0)
        if (SlgDamageManager* damage = SlgDamageManager::GetInstance())
            damage->RemoveMessagesFor(GetUnitId());
    BmUnit::Kill();
}

BmInfluenceInfo* SlgCollisionObject::GetInfluenceInfo() const {
    const int32_t influence = GetInfluence();
    // The range is tested before the narrowing cast, since a value such as 256 would otherwise
    // become 0.
    if (influence < 0 || influence > 1)
        return nullptr;
    return BmGetInfluenceInfo(static_cast<int8_t>(influence));
}

void SlgCollisionObject::GetPosition(SvVector* out) {
    if (out)
        *out = *GetPositionRef();
}

void SlgCollisionObject::SetVisible(bool shown) {
    BmEffectManager* effects = BmEffectManager::GetInstance();
    if (shown) {
        // Only the hidden bit is cleared, so an object that is also concealed still reports itself
        // as not visible.
        hidden_ &= ~kHidden;
        if (effects)
            effects->ResumeUnitEffects(this);
        ClearFlags(kSkipDraw);
    } else {
        hidden_ |= kHidden;
        if (effects)
            effects->PauseUnitEffects(this, 2);
        SetFlags(kSkipDraw);
    }
}

int SlgCollisionObject::IsVisible() const {
    return (hidden_ & (kHidden | kConcealed)) == 0 && (flags & kNoDraw) == 0;
}

void SlgCollisionObject::Reveal() {
    if (hidden_ & kConcealed)
        hidden_ &= ~kConcealed;
}

void SlgCollisionObject::Conceal() {
    if (!(hidden_ & kConcealed))
        hidden_ |= kConcealed;
}

int32_t SlgCollisionObject::GetHeading() {
    return GetRotationRef()->y;
}

int32_t SlgPutOnGround(int32_t area, SvVector* out, SvVector* outVector, const SvVector* source) {
    if (!source)
        source = out;
    if (!source || !out)
        return 0;
    // The source may be the same vector as the output, so it is copied before the output is
    // written.
    const SvVector from = *source;
    // Without a collision server the source's own height is kept: (3, 5, 7) gives (3, 5, 7, 1).
    float height = from.y;
    if (KdCollisionServer* server = KdCollisionServer::GetInstance())
        height = server->GetGroundHeight(static_cast<int8_t>(area), &from, outVector, nullptr);
    *out = SvVector{from.x, height, from.z, 1.0f};
    return 0;
}

bool SlgGetGroundNormal(int32_t area, const SvVector* at, SvVector* normal) {
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    // The area is checked against the group count before it is used as an index. On failure the
    // normal is left untouched.
    if (!server || !at || !normal || area < 0 || area >= server->GetGroupCount() ||
        !server->GetGroupField(area))
        return false;
    // The returned height is dropped; the call is made for the normal it writes.
    server->GetGroundHeight(area, at, normal, nullptr);
    return true;
}
