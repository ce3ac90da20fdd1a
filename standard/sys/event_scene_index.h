#pragma once
// The event layer's index of the events that have an event scene (0-17), by event code.
// Module of the system services; it uses nothing else.
#include <cstdint>

constexpr int32_t kEventSceneCount = 18;

// The event index 0-17 of an event code that has an event scene; -1 for every other code.
int32_t event_scene_index(int32_t code);
