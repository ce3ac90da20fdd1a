#pragma once
// The cell states of the six tactics sliders of a manager: for each tactic (0..5) and setting
// (0..4), tactic-major, 1 outside the manager's allowed range, 2 inside, 3 inside at his
// default, 4 outside at his default.
// Module of the application frame; it uses the season data's manager queries.
#include <cstdint>

struct ManagerMaster;

constexpr int32_t kTacticsSliderCells = 30;

// Fills `cells` from the manager's defaults (clamped into 0..4) and ranges; all 1 without a
// record.
void TacticsSliderCells(int32_t* cells30, const ManagerMaster* manager);
