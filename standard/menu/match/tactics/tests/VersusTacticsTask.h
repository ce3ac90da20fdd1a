#pragma once
// The tactics task (row 3) of the running program in the versus club's mode, over a copy of the
// season-start squad whose every pair of members is at the top level (all 55 pair lines draw).
// Shared by the program test and the board's frame benchmark.
#include <cstdint>
#include <cstring>
#include <vector>

#include "standard/app/AppSystem.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"

// Null when the task did not start within 600 frames. The task reads `versus` (the squad after
// a 64-byte header) while it runs.
inline TaskMenuTactics* StartVersusTacticsTask(AppSystem& app, std::vector<uint8_t>& versus) {
    BuildSeasonStartState();
    SquadRecord squad = sim_state().own.squad;
    for (auto& row : squad.pair_familiarity) {
        for (int32_t& v : row) {
            v = 60000;
        }
    }
    versus.assign(64 + sizeof(SquadRecord), 0);
    std::memcpy(versus.data() + 64, &squad, sizeof(SquadRecord));
    auto* task = dynamic_cast<TaskMenuTactics*>(gTaskManager->CreateTask(3, 0, nullptr));
    if (task == nullptr) {
        return nullptr;
    }
    task->SetVersusData(versus.data());
    task->SetMode(3);
    for (int n = 0; n < 600 && !task->IsStarted(); ++n) {
        app.Frame();
    }
    return task->IsStarted() ? task : nullptr;
}
