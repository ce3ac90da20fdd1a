#pragma once
// The sample disc's league world for the new-game set-up: the default world with the staff
// candidates of the manager and scout steps (master tables 15, 16, 18 and 19) and the clubs'
// start contract lists (master table 17).
#include "tools/simtables/SimTables.h"

namespace stdfix {

simtables::World sampleWorld();
// The same world whose staff-candidate table (master table 94) names player 4 for manager 500
// after its four filler rows: a retiring player 4 can join the year end's staff candidates.
simtables::World staffCandidateWorld();
// The same world with a one-match club cup, competition 12 (a knockout of two clubs), its final
// on season step kCupFinalStep.
constexpr int kCupFinalStep = 90;
simtables::World cupFinalWorld();

}  // namespace stdfix
