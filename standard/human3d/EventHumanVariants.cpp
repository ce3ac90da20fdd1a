#include "standard/human3d/EventHumanVariants.h"

int32_t EventHumanVariantTurnIn(const SimEvent*) {
    return 0;
}

int32_t EventHumanVariantTurnOut(const SimEvent*) {
    return 0;
}

int32_t EventHumanVariantNext(const SimEvent*) {
    return 0;
}

int32_t EventHumanVariantGameBefore(const SimEvent*) {
    return 0;
}

int32_t EventHumanVariantLockerRoom(const SimEvent*) {
    return 0;
}

int32_t EventHumanVariantGameAfter(const SimEvent*) {
    return 0;
}

namespace {

int32_t (*gSceneLookup)(const SimEvent*) = nullptr;

}  // namespace

int32_t EventSceneId(const SimEvent* event) {
    return gSceneLookup != nullptr ? gSceneLookup(event) : 0;
}

void SetEventSceneLookupHook(int32_t (*lookup)(const SimEvent* event)) {
    gSceneLookup = lookup;
}
