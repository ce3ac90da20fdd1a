#pragma once
// One whole match of the fixture squads (presentation off unless asked for), through the engine's
// own phases: start, set-up, the phase steps until they end, then the end. Host tool code, shared
// by the pkbmatch program, the match tests and the whole-match benchmark.
#include <cstdint>
#include <functional>
#include <vector>

#include "standard/sim/sim_match_result.h"
#include "tools/pkbfixtures/PkbFixtures.h"

class PkbMatchCore;

namespace pkbmatch {

// The match information's tie rules.
enum class TieRule : int32_t {
    kOneLeg,     // one match; extra time and a shoot-out when level
    kFirstLeg,   // the first of two legs: it may end level
    kSecondLeg,  // the second leg, with the first leg's score
};

struct MatchRun {
    uint32_t seed = 1;
    TieRule tie = TieRule::kOneLeg;
    int32_t firstLeg[2] = {0, 0};  // the first leg's goals of side 0 and side 1 (second leg)
    // The phase steps after which a match that has not ended counts as stuck.
    int64_t maxSteps = 200000;
    bool hashPlays = true;
    // With presentation on the match plays its motion entries back at the level of `level`
    // (0-2), every scene counting as played at once; the default runs it without
    // presentation, at level 2.
    bool presentation = false;
    int32_t level = 2;
    // With presentation on, a stand-in scene control counts every scene as played at once;
    // false leaves the scenes to the scene controller the caller installed.
    bool answerScenes = true;
    uint8_t* viewSettings = nullptr;  // the 20 view setting bytes, or null
    // Called after every phase step with the match core.
    std::function<void(PkbMatchCore&)> afterStep;
};

struct MatchOutcome {
    bool ended = false;          // the phases ran out
    bool written = false;        // the result block was written
    bool registryEmpty = false;  // End left no component behind
    int64_t steps = 0;
    int32_t plays = 0;        // plays simulated (the newest serial + 1)
    int32_t lastPeriod = -1;  // the latest period a play was simulated in (0-5)
    MatchResultBlock block{};
    // One hash per play, in serial order, as it was first seen simulated.
    std::vector<uint64_t> playHashes;
    // The season squads after the match (match states, bookings and injuries).
    pkbfixtures::MatchData data;
};

// Seeds the program's random streams from the seed and plays the match. The season world of
// the fixtures must be loaded (pkbfixtures::LoadedMatchWorld).
void PlayMatch(const MatchRun& run, MatchOutcome* out);

// The hash of a play record's course: serial, clock, chosen play, its actors and the ball.
uint64_t HashPlay(const void* record);

}  // namespace pkbmatch
