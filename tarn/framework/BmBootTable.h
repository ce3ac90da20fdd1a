#pragma once
// The game's boot process table (18 system processes of level 10, 17 game processes of level
// 100) and the registrations of the spine's processes. A boot process or game part that no
// module of this build registers gets a stand-in at start-up, the least its process must do:
// a boot process reports ready at once; a part reports ready and ends as described below.
#include <cstdint>

#include "tarn/framework/KdSystem.h"

extern const KdBootProcess kBmBootProcessTable[];
constexpr int kBmBootLevel10Count = 18;
constexpr int kBmBootLevel100Count = 17;

// Registers stand-ins for every boot table name and game part without a registration; returns
// how many were added. BmBootTableRemoveStandIns drops them again.
int BmBootTableInstallStandIns();
void BmBootTableRemoveStandIns();
// Whether `name` is served by a stand-in.
bool BmBootTableIsStandIn(const char* name);
