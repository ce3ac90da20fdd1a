#include "standard/matchui/TaskMatch.h"

#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_match.h"
#include "standard/ui/ScreenFade.h"

namespace {

constexpr float kFadeSeconds = 0.2f;

}  // namespace

// The own fixture by the text match; the result flag names a match that decides the
// competition for the own side.
void TaskMatch::Play() {
    const OwnMatchEntry* entry = sim_own_match_current();
    const MatchResultBlock* result = sim_match_play_text();
    resultFlag_ = 0;
    if (entry != nullptr && result != nullptr) {
        const int ownSide = sim_is_own_club(entry->fixture->home) ? 0 : 1;
        resultFlag_ = sim_match_decides_competition(result) == ownSide ? 1 : 0;
    }
}

void TaskMatch::Update() {
    switch (state) {
        case Starting:
            state = WaitingToStart;
            break;
        case WaitingToStart:
            if (startAllowed != 0) {
                if (gScreenFade != nullptr) {
                    gScreenFade->StartFadeIn(0, kFadeSeconds);
                }
                state = Playing;
            }
            break;
        case Playing:
            Play();
            if (gScreenFade != nullptr) {
                gScreenFade->StartFadeOut(0, kFadeSeconds);
            }
            state = Ending;
            break;
        case Ending:
            if (gScreenFade == nullptr || gScreenFade->IsCovered()) {
                state = Finished;
            }
            break;
        default:
            break;
    }
}
