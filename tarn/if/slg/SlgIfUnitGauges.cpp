/*
 * Keeps a fixed table of gauges, where a gauge's user value holds the id of its unit. Messages 92
 * and 93 carry that id in words[0] to add and remove; other messages go on to the base screen.
 */
#include "tarn/if/slg/SlgIfUnitGauges.h"

#include <new>

#include "tarn/if/IfMessage.h"
#include "tarn/if/slg/SlgIfModel.h"

namespace {

constexpr int32_t kGaugeSprite = 0;

}  // namespace

SlgIfUnitGauges::SlgIfUnitGauges(SlgInterfaceManager* manager) : SlgIfScreen(manager, 20, 0) {
    announce();
}

int SlgIfUnitGauges::add(int32_t unitId) {
    for (SlgIfHpGauge* g : gauges_)
        if (g && g->GetUserValue() == unitId)
            return 0;
    // Slots fill from 15 down to 0, and the slot number is passed to the gauge as its id; a full
    // table returns 0.
    for (int32_t slot = kSlots - 1; slot >= 0; --slot) {
        if (gauges_[slot])
            continue;
        auto* g =
            new (std::nothrow) SlgIfHpGauge(int16_t(slot), this, SlgIfModelSprite(kGaugeSprite),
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
    for (SlgIfHpGauge*& g : gauges_) {
        if (!g || (unitId != -1 && g->GetUserValue() != unitId))
            continue;
        // The gauge is flagged for release, not deleted here. Since g refers to the table entry,
        // clearing it frees the slot.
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
