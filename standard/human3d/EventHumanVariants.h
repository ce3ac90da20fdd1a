#pragma once
// The event-people set-up variant of a queued season event for each event screen of the week
// hub (turn-in, turn-out, next, before the game, locker room, after the game); 0 when the
// event's type is not on the screen's list; and the scene file id of an event's special scene.
// The screens' type lists and the special scenes are not built yet: no event has either.
#include <cstdint>

struct SimEvent;

int32_t EventHumanVariantTurnIn(const SimEvent* event);
int32_t EventHumanVariantTurnOut(const SimEvent* event);
int32_t EventHumanVariantNext(const SimEvent* event);
int32_t EventHumanVariantGameBefore(const SimEvent* event);
int32_t EventHumanVariantLockerRoom(const SimEvent* event);
int32_t EventHumanVariantGameAfter(const SimEvent* event);
int32_t EventSceneId(const SimEvent* event);
// Installs the lookup EventSceneId answers with until the scene table is built (null: every
// event answers 0).
void SetEventSceneLookupHook(int32_t (*lookup)(const SimEvent* event));
