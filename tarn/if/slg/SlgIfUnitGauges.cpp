#include "tarn/if/slg/SlgIfUnitGauges.h"

#include <new>

#include "tarn/if/IfMessage.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/slg/unit/SvProjectToScreen.h"

namespace {

constexpr int32_t kGaugeSprite = 0;
constexpr float kScreenWidth = 480.0f;
constexpr float kScreenHeight = 272.0f;

}  // namespace

SlgIfUnitGauge::SlgIfUnitGauge(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
    : IfPartsSprite(id, owner, sprite, texture) {
    SetAnimation(kScene);
    // The unit moves and its body value changes: the gauge is placed again every frame (its
    // frame follows the value, not the clock).
    SetFlag(kIfPlaying);
}

void SlgIfUnitGauge::UpdateTransform(const SvVector* parentWorldPosition,
                                     int32_t parentWorldAngle) {
    SlgUnit* unit = unitId_ != -1 ? SlgFindUnit(unitId_) : nullptr;
    showing_ = false;
    if (unit && !unit->IsActingUnit() && unit->IsInCurrentBattleArea()) {
        SvVector at;
        unit->GetAimPosition(&at);
        SvVector screen;
        SvProjectToScreenMain(&screen, &at);
        if (screen.x >= 0.0f && screen.x <= kScreenWidth && screen.y >= 0.0f &&
            screen.y <= kScreenHeight) {
            SetPosition(screen.x, screen.y, 0.0f);
            showing_ = true;
        }
        const int32_t maxHp = unit->GetMaxHp();
        const float percent = maxHp > 0 ? float(unit->GetHp()) * 100.0f / float(maxHp) : 0.0f;
        if (percent != target_) {
            from_ = shown_ < 0.0f ? percent : shown_;
            target_ = percent;
            clock_ = shown_ < 0.0f ? kChangeTime : 0.0f;
        }
        if (clock_ < kChangeTime)
            clock_ += IfFrameTime();
        const float t = clock_ >= kChangeTime ? 1.0f : clock_ / kChangeTime;
        shown_ = from_ + (target_ - from_) * t;
        SetAnimationFrame(shown_);
    }
    IfPartsSprite::UpdateTransform(parentWorldPosition, parentWorldAngle);
}

void SlgIfUnitGauge::Draw(const SvVector* colour, float alpha) {
    if (showing_)
        IfPartsSprite::Draw(colour, alpha);
}

SlgIfUnitGauges::SlgIfUnitGauges(SlgInterfaceManager* manager) : SlgIfScreen(manager, 20, 0) {
    announce();
}

int SlgIfUnitGauges::add(int32_t unitId) {
    for (SlgIfUnitGauge* g : gauges_)
        if (g && g->GetUserValue() == unitId)
            return 0;
    for (int32_t slot = kSlots - 1; slot >= 0; --slot) {
        if (gauges_[slot])
            continue;
        auto* g =
            new (std::nothrow) SlgIfUnitGauge(int16_t(slot), this, SlgIfModelSprite(kGaugeSprite),
                                              SlgIfModelSpriteTexture(kGaugeSprite));
        if (!g)
            return 0;
        if (IfParts* root = GetRoot())
            g->Attach(root, 0, 0);
        g->SetUserValue(unitId);
        gauges_[slot] = g;
        return 1;
    }
    return 0;
}

int SlgIfUnitGauges::remove(int32_t unitId) {
    int removed = 0;
    for (SlgIfUnitGauge*& g : gauges_) {
        if (!g || (unitId != -1 && g->GetUserValue() != unitId))
            continue;
        g->SetFlag(kIfReleased);
        g = nullptr;
        removed = 1;
        if (unitId != -1)
            break;
    }
    return removed;
}

int SlgIfUnitGauges::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 92:
            return add(message->words[0].i);
        case 93:
            return remove(message->words[0].i);
        case 16:
            SetFlags(kSkipPhase2);
            return SlgIfScreen::OnMessage(sender, message);
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
