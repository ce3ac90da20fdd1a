#include "standard/matchui/MatchSceneSource.h"

#include <cstdio>

#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/gmsc/gmsc_engine.h"
#include "standard/matchui/MatchTeamRecord.h"
#include "standard/matchui/PkbResourceManager.h"

namespace {

// The ids the controller reads for the match it was created for; rewritten for the next.
GmscTeamIds gTeamIds[2];

bool Source(PkbSceneContext&, GmscCreateParams* params) {
    PkbResourceManager& m = PkbResourceManager::Get();
    m.RequestSceneResource();
    const int32_t set[3] = {m.GetCompetition(), m.GetClub(0), m.GetClub(1)};
    m.RequestGraphics(set);
    m.RequestSceneFile();
    if (m.GetGraphicResource() == nullptr || m.GetSceneResource() == nullptr) {
        static bool said = false;
        if (!said) {
            said = true;
            std::fprintf(stderr,
                         "match scenes: the match resources hold no graphic or scene resources "
                         "(their heaps are not open)\n");
        }
        return false;
    }
    for (int32_t side = 0; side < 2; ++side)
        MatchSceneTeamIds(m.GetTeamRecord(side), &gTeamIds[side]);
    params->graphicResource = m.GetGraphicResource();
    params->sceneResource = m.GetSceneResource();
    params->humanFile = m.GetSceneFile();
    params->teams[0] = &gTeamIds[0];
    params->teams[1] = &gTeamIds[1];
    params->teamBlock = &m.GetSceneTeamBlock();
    params->framesPerTick = gTaskManager != nullptr ? gTaskManager->GetFramesPerTick() : 2;
    std::fprintf(stderr, "match scenes: the scene controller takes the match's resources\n");
    return true;
}

}  // namespace

void MatchSceneTeamIds(const MatchTeamRecord* record, GmscTeamIds* out) {
    for (int32_t i = 0; i < gmsc_main::kMembers; ++i)
        out->members[i] = -1;
    for (int32_t i = 0; i < gmsc_main::kLineup; ++i)
        out->lineup[i] = -1;
    if (record == nullptr)
        return;
    for (int32_t i = 0; i < MatchTeamRecord::kStarters; ++i) {
        out->members[i] = record->starters[i];
        out->lineup[i] = record->kickOff[i];
    }
    for (int32_t i = 0; i < MatchTeamRecord::kBench; ++i)
        out->members[MatchTeamRecord::kStarters + i] = record->bench[i];
}

void MatchSceneSourceInstall(bool watched) {
    gmsc_set_resource_source(watched ? Source : nullptr);
}
