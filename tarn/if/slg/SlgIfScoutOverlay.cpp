/*
 * Passes each draw on to the scouting server, drawing nothing without one.
 */
#include "tarn/if/slg/SlgIfScoutOverlay.h"

#include "tarn/slg/ai/SlgScoutServer.h"

void SlgIfScoutOverlay::Draw(const SvVector*, float) {
    if (SlgScoutServer* scout = SlgScoutServer::GetInstance())
        scout->DrawLines();
}
