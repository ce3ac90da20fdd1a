#pragma once
// The event-people set-up variant of a queued season event for each event screen of the week
// hub (turn-in, turn-out, next, before the game, locker room, after the game): the scene that
// the screen's family of the event scene table gives the event, 0 when the event's type is not
// on the screen's list or its scene is barred; and the scene of an event's special scene.
#include <cstdint>

struct SimEvent;

int32_t EventHumanVariantTurnIn(const SimEvent* event);
int32_t EventHumanVariantTurnOut(const SimEvent* event);
int32_t EventHumanVariantNext(const SimEvent* event);
int32_t EventHumanVariantGameBefore(const SimEvent* event);
int32_t EventHumanVariantLockerRoom(const SimEvent* event);
int32_t EventHumanVariantGameAfter(const SimEvent* event);
int32_t EventSceneId(const SimEvent* event);
// Installs a lookup EventSceneId answers with instead of the special-event family (null: the
// family again).
void SetEventSceneLookupHook(int32_t (*lookup)(const SimEvent* event));
