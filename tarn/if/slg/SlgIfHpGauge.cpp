/*
 * Keeps a unit's HP on view as a sprite frame and moves that frame when the HP changes.
 * SetUserValue() binds the unit and seeds the frame; UpdateTransform() looks the unit up again by
 * id on each call and either places the sprite or reports and leaves early. Draw() relies on the
 * placed_ result of the last UpdateTransform(), so it has to come after it.
 */
#include "tarn/if/slg/SlgIfHpGauge.h"

#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/slg/unit/SvProjectToScreen.h"

namespace {

constexpr float kScreenWidth = 480.0f;
constexpr float kScreenHeight = 272.0f;

float percentOf(float hp, int32_t maxHp) {
    // A maximum below 1 gives 0, which avoids the division; 45 of 60 gives 75.
    return maxHp >= 1 ? hp * 100.0f / float(maxHp) : 0.0f;
}

}  // namespace

void SlgIfHpGauge::restart(int32_t hp, int32_t maxHp) {
    // Works back from the frame on display, so a change in mid-move carries on from what is seen:
    // frame 75 with a maximum of 60 starts at 45, and new HP 30 makes the delta -15.
    start_ = int32_t(GetAnimationFrame() / 100.0f * float(maxHp));
    delta_ = hp - start_;
    timer_ = 0.0f;
}

void SlgIfHpGauge::SetUserValue(int32_t unitId) {
    // The id is kept even if the lookup fails, so reportDone() can still name the unit.
    unitId_ = unitId;
    SlgUnit* unit = unitId != -1 ? SlgFindUnit(unitId) : nullptr;
    if (!unit) {
        ClearFlag(kIfPlaying);
        return;
    }
    if (GetSprite()) {
        SetAnimation(kScene);
        // Must come before restart(), which reads this frame back as its start.
        SetAnimationFrame(percentOf(float(unit->GetHp()), unit->GetMaxHp()));
    }
    restart(unit->GetHp(), unit->GetMaxHp());
    SetFlag(kIfPlaying | kIfLoopState0);
}

void SlgIfHpGauge::reportDone() {
    // Message 93 for unit -1 asks the gauges' screen to remove every gauge.
    if (unitId_ == -1)
        return;
    if (SlgInterfaceManager* manager = SlgInterfaceManager::GetInstance()) {
        IfMessage m(93);
        m.words[0].i = unitId_;
        manager->OnMessage(this, &m);
    }
}

void SlgIfHpGauge::UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle) {
    placed_ = false;
    SlgUnit* unit = unitId_ != -1 ? SlgFindUnit(unitId_) : nullptr;
    const SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SvVector screen{0, 0, 0, 1};
    bool show = unit && GetSprite() && !(units && units->GetFocusUnitId() == unitId_);
    if (show) {
        const BmInfluenceInfo* influence = unit->GetInfluenceEntry();
        SvVector at;
        unit->GetAimPosition(&at);
        SvProjectToScreenMain(&screen, &at);
        show = influence && influence->number == BmGetPlayerInfluence() && screen.x >= 0.0f &&
               screen.x <= kScreenWidth && screen.y >= 0.0f && screen.y <= kScreenHeight;
    }
    if (!show) {
        reportDone();
        return;
    }
    SetPosition(screen.x, screen.y, 0.0f);
    placed_ = true;
    const int32_t hp = unit->GetHp(), maxHp = unit->GetMaxHp();
    // start_ + delta_ is the HP the current run aims at; any other HP starts a new run.
    if (start_ + delta_ != hp)
        restart(hp, maxHp);
    if (timer_ < kShowTime) {
        timer_ += IfFrameTime();
        const float shown =
            timer_ < kMoveTime ? float(start_) + float(delta_) * timer_ / kShowTime : float(hp);
        SetAnimationFrame(percentOf(shown, maxHp));
    }
    IfPartsSprite::UpdateTransform(parentWorldPosition, parentWorldAngle);
    if (timer_ >= kShowTime)
        reportDone();
}

void SlgIfHpGauge::Draw(const SvVector* colour, float alpha) {
    if (placed_)
        IfPartsSprite::Draw(colour, alpha);
}
