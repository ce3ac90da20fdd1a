#pragma once
// Synthetic season data for match engine tests: a league world with 46 extra players (their
// extension grades and play styles), the play-style records, two squads of 23 built from them
// with an active line-up whose slot-to-member map is not the identity, and a match information
// record with tie-rule bytes. Host tool code.
#include <array>
#include <cstdint>
#include <vector>

#include "standard/pkb/model/PkbMatchRecords.h"
#include "standard/sim/sim_types.h"
#include "tools/simtables/SimTables.h"

namespace pkbfixtures {

constexpr int kFirstPlayerId = 12000;
constexpr int kStyleIds = 8;

int PlayerId(int side, int member);
// Extension bytes 12..24: the two master grades, two reserved bytes, grades 1..7, 10 and 11.
std::array<uint8_t, 13> EngineGrades(int side, int member);
// Play-style record of an id: word 0 = id, word 1 = id % 3, five codes from word 6.
std::array<int32_t, 5> StyleCodes(int style);
// The starter position k of each side holds member kStarters[k]; the bench entries follow.
extern const int32_t kStarters[11];
extern const int32_t kBench[12];
// Position codes of the active tactic's formation entries, and the entry of each starter.
extern const int32_t kEntryCodes[11];
extern const int32_t kPlaceMap[11];

simtables::World MatchWorld();

struct MatchData {
    SquadRecord squads[2];
    PkbMatchInfoRecord info;
};
// Both squads (members, parameters, styles, active line-up set 0 with three tactics) and the
// match information.
void BuildMatchData(MatchData* out);

// Clears the season data and loads MatchWorld() as the resident master archive.
class LoadedMatchWorld {
  public:
    LoadedMatchWorld();
    ~LoadedMatchWorld();
    LoadedMatchWorld(const LoadedMatchWorld&) = delete;
    LoadedMatchWorld& operator=(const LoadedMatchWorld&) = delete;
    int status() const { return status_; }

  private:
    std::vector<uint32_t> block_;
    int status_ = 0;
};

}  // namespace pkbfixtures
