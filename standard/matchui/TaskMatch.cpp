#include "standard/matchui/TaskMatch.h"

#include <cstring>

#include "standard/core/AppGlobals.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/ScreenFade.h"

namespace {

constexpr float kFadeSeconds = 0.2f;

}  // namespace

// The match the mission handed to the resource manager, by the text match on the two match
// squads: the own fixture as the season data prepared it (its result flag names a match that
// decides the competition for the own side), or any other set-up's clubs (no result flag).
void TaskMatch::Play() {
    resultFlag_ = 0;
    const MatchDayHeader* setup = PkbResourceManager::Get().GetSetup();
    const OwnMatchEntry* entry = sim_own_match_current();
    if (setup != nullptr && setup == sim_match_setup_record() && entry != nullptr) {
        const MatchResultBlock* result = sim_match_play_text();
        if (result != nullptr) {
            const int ownSide = sim_is_own_club(entry->fixture->home) ? 0 : 1;
            resultFlag_ = sim_match_decides_competition(result) == ownSide ? 1 : 0;
        }
        return;
    }
    if (setup == nullptr) {
        return;
    }
    SquadRecord* squads = sim_match_squads();
    auto* result = reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
    const int32_t firstLeg[2] = {0, 0};
    sim_run_text_match(result, &squads[0], &squads[1], setup->rules, 0, firstLeg);
    result->competition = setup->competition;
}

// The own side's active line-up of the versus block's own side, as the exchange's data.
bool TaskMatch::StartExchange() {
    const VersusBlock* block = sim_vsmatch_block();
    if (block == nullptr || exchanges_ != 0 || block->own_side < 0 || block->own_side > 1) {
        return false;
    }
    const SquadRecord& own = sim_match_squads()[block->own_side];
    const int32_t active = own.active_lineup == 1 ? 1 : 0;
    std::memset(exchange_, 0, sizeof exchange_);
    static_assert(sizeof(LineupSet) <= kExchangeSize);
    std::memcpy(exchange_, &own.lineups[active], sizeof(LineupSet));
    exchangeValue_ = active;
    wantsExchange_ = true;
    state = AwaitingPeer;
    return true;
}

void TaskMatch::SetPeerExchangeData(const uint8_t* data) {
    const VersusBlock* block = sim_vsmatch_block();
    if (data == nullptr || block == nullptr || state != AwaitingPeer) {
        return;
    }
    SquadRecord& peer = sim_match_squads()[block->own_side == 0 ? 1 : 0];
    const int32_t active = peer.active_lineup == 1 ? 1 : 0;
    std::memcpy(&peer.lineups[active], data, sizeof(LineupSet));
    // The peer's entries index our copy of its squad: out-of-range ones are cleared.
    sim_squad_validate(peer);
}

void TaskMatch::SetPaused(int32_t paused) {
    if (paused == 0 && state == AwaitingPeer) {
        exchanges_ = 1;
        wantsExchange_ = false;
        state = Playing;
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
            if (StartExchange()) {
                break;
            }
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
