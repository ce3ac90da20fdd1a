/*
 * Gathers a match's graphic and scene resources, line-ups and member ids and hands them to the
 * scene controller. MatchSceneSourceInstall registers Source, which requests everything from the
 * resource manager and fills the create parameters with pointers to file-scope records, so they
 * hold one match at a time. MatchSceneStepHeads then has to be called repeatedly until the heads
 * are loaded. The decompress hooks are installed separately and share no state with the rest.
 */
#include "standard/matchui/MatchSceneSource.h"

#include <cstdio>

#include "standard/app/DecompressWorker.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/gmsc_engine.h"
#include "standard/human3d/MatchHumanSet.h"
#include "standard/matchui/MatchTeamRecord.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_types.h"

namespace {

// The ids the controller reads for the match it was created for; rewritten for the next.
GmscTeamIds gTeamIds[2];
// The human models' line-ups of the match; the graphic resources keep pointers to them.
MatchLineup gLineups[2];
GmscGraphicDescription gDescription;
bool gHeadsIn = false;

bool Source(PkbSceneContext&, GmscCreateParams* params) {
    PkbResourceManager& m = PkbResourceManager::Get();
    m.RequestSceneResource();
    const int32_t set[3] = {m.GetCompetition(), m.GetClub(0), m.GetClub(1)};
    gDescription = GmscGraphicDescription{};
    for (int32_t side = 0; side < 2; ++side) {
        MatchSceneLineup(m.GetTeamRecord(side), &gLineups[side]);
        gDescription.lineup[side] = &gLineups[side];
        // The club's kits, as the club record keeps them (none for a club without a record).
        gDescription.appearance[side] =
            reinterpret_cast<const TeamAppearance*>(sim_club_extra_record(m.GetClub(side)));
    }
    // The description, with both line-ups already filled, is handed over before the graphics are
    // requested, so the request can find it.
    m.SetGraphicDescription(&gDescription);
    m.RequestGraphics(set);
    // The heads may load once the human models have their line-ups.
    m.SetHeadRequest(1);
    // Each match loads its own heads. Without this reset MatchSceneStepHeads would still answer 1
    // from the match before and never request them.
    gHeadsIn = false;
    m.RequestSceneFile();
    if (m.GetGraphicResource() == nullptr || m.GetSceneResource() == nullptr) {
        // The message is printed once per run of the program, while each failing call still
        // answers false. The requests above have been made by then.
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
    // Filling with -1 first means a missing record leaves the places empty instead of holding
    // stale ids. With a record, members 0-10 are the starters and 11-17 the bench.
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

void MatchSceneLineup(const MatchTeamRecord* record, MatchLineup* out) {
    *out = MatchLineup{};
    // Slot 0 is a real squad slot, so empty places need -1, set before the early return below.
    for (int32_t& m : out->member)
        m = -1;
    if (record == nullptr || record->squad == nullptr)
        return;
    const SquadRecord& squad = *record->squad;
    out->squad = &squad;
    out->club = record->club;
    // Any value but 1 selects line-up 0, so the index stays 0 or 1 whatever the record holds.
    const LineupSet& lineup = squad.lineups[squad.active_lineup == 1 ? 1 : 0];
    for (int32_t i = 0; i < MatchTeamRecord::kStarters; ++i)
        out->member[i] = MatchPlaceSlot(squad, lineup.starters[i]);
    for (int32_t i = 0; i < MatchTeamRecord::kBench; ++i)
        out->member[MatchTeamRecord::kStarters + i] = MatchPlaceSlot(squad, lineup.bench[i]);
    out->keeper = MatchPlaceSlot(squad, record->keeperSlot);
    out->captain = MatchPlaceSlot(squad, record->priorityPick);
}

int32_t MatchSceneStepHeads() {
    if (gHeadsIn)
        return 1;
    PkbResourceManager& m = PkbResourceManager::Get();
    // The heads are requested again on each call until RequestHeads answers non-zero, and not at
    // all without a graphic resource. From then on gHeadsIn gives the answer without asking the
    // manager, until Source clears it.
    if (m.GetGraphicResource() == nullptr || m.RequestHeads() == 0)
        return 0;
    gHeadsIn = true;
    std::fprintf(stderr, "match scenes: the players' heads are in\n");
    return 1;
}

void MatchSceneSourceInstall(bool watched) {
    gmsc_set_resource_source(watched ? Source : nullptr);
}

void MatchSceneInstallDecompress() {
    // The hooks read gDecompressWorker at each call, so they can be installed before the worker
    // exists. Without a worker, start and result answer 0 but isDone answers true, so a caller
    // waiting for the end is not held up.
    GmscDecompressHooks unpack;
    unpack.start = [](void* destination, uint32_t capacity, const void* source) {
        return gDecompressWorker != nullptr
                   ? gDecompressWorker->Submit(destination, capacity, source)
                   : 0;
    };
    unpack.isDone = [](int32_t t) {
        return gDecompressWorker == nullptr || gDecompressWorker->IsDone(t);
    };
    unpack.cancel = [](int32_t t) {
        if (gDecompressWorker != nullptr) {
            gDecompressWorker->Cancel(t);
        }
    };
    unpack.result = [](int32_t t) {
        return gDecompressWorker != nullptr ? gDecompressWorker->GetResult(t) : 0;
    };
    unpack.release = [](int32_t t) {
        if (gDecompressWorker != nullptr) {
            gDecompressWorker->Release(t);
        }
    };
    GmscSetDecompressHooks(unpack);
}
