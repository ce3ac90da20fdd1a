#pragma once
// The cell states of the six tactics sliders of a manager: for each tactic (0..5) and setting
// (0..4), tactic-major, 1 outside the manager's allowed range, 2 inside, 3 inside at his
// default, 4 outside at his default.
// Module of the application frame; it uses the season data's manager queries.
#include <cstdint>

struct ManagerMaster;
struct SquadRecord;

constexpr int32_t kTacticsSliderCells = 30;

// Fills `cells` from the manager's defaults (clamped into 0..4) and ranges; all 1 without a
// record.
void TacticsSliderCells(int32_t* cells30, const ManagerMaster* manager);
// The same marks for six current settings (each clamped into 0..4) in place of the defaults
// (the defaults when `settings6` is null); 0 only when `cells30` is null.
int32_t BuildTacticSliderMarks(int32_t* cells30, const ManagerMaster* manager,
                               const uint8_t* settings6);
// The marks for a squad's manager and the six slider levels of its active tactic; 0 (nothing
// written) without a squad or an output.
int32_t TacticSliderLevelStates(int32_t* cells30, const SquadRecord* squad);
