/*
 * Forwards each screen's request for an event to the matching EventSceneTable family and returns
 * that family's scene number. EventSceneId is the exception: an installed hook replaces the table
 * entirely until it is set back to null.
 */
#include "standard/human3d/EventHumanVariants.h"

#include "standard/human3d/EventSceneTable.h"

namespace {

// Null is caught here because the table methods take a reference.
int32_t Of(int32_t (*scene)(const SimEvent&), const SimEvent* event) {
    return event != nullptr ? scene(*event) : 0;
}

int32_t (*gSceneLookup)(const SimEvent*) = nullptr;

}  // namespace

int32_t EventHumanVariantTurnIn(const SimEvent* event) {
    return Of(EventSceneTable::TurnInScene, event);
}

int32_t EventHumanVariantTurnOut(const SimEvent* event) {
    return Of(EventSceneTable::TurnOutScene, event);
}

int32_t EventHumanVariantNext(const SimEvent* event) {
    return Of(EventSceneTable::NextScene, event);
}

int32_t EventHumanVariantGameBefore(const SimEvent* event) {
    return Of(EventSceneTable::GameBeforeScene, event);
}

int32_t EventHumanVariantLockerRoom(const SimEvent* event) {
    return Of(EventSceneTable::LockerRoomScene, event);
}

int32_t EventHumanVariantGameAfter(const SimEvent* event) {
    return Of(EventSceneTable::GameAfterScene, event);
}

int32_t EventSceneId(const SimEvent* event) {
    // The hook receives the pointer unchecked, so it must cope with null itself.
    return gSceneLookup != nullptr ? gSceneLookup(event) : Of(EventSceneTable::SpScene, event);
}

void SetEventSceneLookupHook(int32_t (*lookup)(const SimEvent* event)) {
    gSceneLookup = lookup;
}
