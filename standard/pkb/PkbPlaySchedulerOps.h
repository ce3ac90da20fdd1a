/*
 * Puts the scheduler's match-level steps into effect: set-up and teardown, the begin and end of
 * the presentation, restart placement, stamina recovery, per-frame hooks and the test for the
 * match's end. Each step looks its components up afresh through Core() and Timeline() and leaves
 * out the work whose component it does not find, so no pointer is kept between calls. Set-up
 * initialises the timeline and teardown releases it. A restart passes from the timeline's pending
 * setup to the situation, then to the ball, and last to the position snapshot.
 */
#pragma once
// The play scheduler's operations, defined inline after the match core so that every library
// that includes the core (the game phases among them) has the scheduler's type information.
#include <cstring>

#include "standard/pkb/PkbBallMotion.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/core/PkbAppLink.h"
#include "standard/pkb/judge/PkbSkillSystem.h"

// The dynamic cast gives null for a null component as well as for one of another type, so a caller
// has to test the result before using it.
inline PkbMatchCore* PkbPlayScheduler::Core() {
    return dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
}

inline PkbPlayTimeline* PkbPlayScheduler::Timeline() {
    return dynamic_cast<PkbPlayTimeline*>(GetComponent(PkbPlayTimeline::kId));
}

inline void PkbPlayScheduler::SetupMatch() {
    PkbMatchCore* core = Core();
    if (core == nullptr) {
        return;
    }
    auto* link = static_cast<PkbAppLink*>(GetComponent(0));
    core->GetClock()->SetTiming(
        PkbMatchClock::MatchTiming(link != nullptr ? link->GetRandom() : nullptr));
    core->GetPitch()->SetDimensions(PkbPitch::kMatchDimensions);
    core->GetStatistics()->Reset();
    // The skill system is optional here: without it the players still get their names prepared and
    // are just not added to it.
    auto* skills = dynamic_cast<PkbSkillSystem*>(GetComponent(PkbSkillSystem::kId));
    for (int32_t s = 0; s < 2; ++s) {
        PkbTeam* team = core->GetTeam(s);
        if (team->IsBound()) {
            team->ClearSnapshot13();
            for (int32_t m = 0; m < PkbTeam::kMembers; ++m) {
                PkbPlayer& player = team->PlayerObject(m);
                if (player.IsBound() && player.GetMember() != nullptr) {
                    player.PrepareName();
                    if (skills != nullptr)
                        skills->AddPlayer(&player);
                }
            }
        }
        // Stands outside the IsBound test, so the state of a side without a bound team is started
        // too.
        core->GetTeamState(s)->StartHook();
    }
    // The elevens' begin: their bodies' start-of-match hooks.
    for (int32_t s = 0; s < 2; ++s) {
        for (int32_t i = 0; i < PkbStartingEleven::kSlots; ++i) {
            core->GetEleven(s)->GetBody(i)->StartHook();
        }
    }
    if (PkbPlayTimeline* timeline = Timeline()) {
        // Both arguments are the presentation list's size, 12, so a change of kEntries also
        // changes how the timeline is set up.
        timeline->Init(kEntries, kEntries);
    }
}

inline void PkbPlayScheduler::EndMatch() {
    if (PkbMatchCore* core = Core()) {
        core->GetPitch()->EndHook();
        for (int32_t s = 0; s < 2; ++s) {
            core->GetTeam(s)->EndHook();
            core->GetTeamState(s)->EndHook();
        }
        for (int32_t s = 0; s < 2; ++s) {
            core->GetEleven(s)->EndHook();
        }
    }
    // Stands outside the core test, so the timeline is released even when no core is found.
    if (PkbPlayTimeline* timeline = Timeline()) {
        timeline->Release();
    }
}

inline void PkbPlayScheduler::BeginPresentation() {
    PkbMatchCore* core = Core();
    if (core == nullptr) {
        return;
    }
    const int32_t kind = 0;
    core->GetSituation()->Begin(&kind);
    if (PkbSnapshotWriter* writer = core->Writer()) {
        writer->Begin(core->GetPositionSnapshot(), core->GetPitch());
        writer->Reset(core->GetPositionSnapshot(), core->SnapshotViews());
    }
}

inline void PkbPlayScheduler::EndPresentation() {
    PkbMatchCore* core = Core();
    if (core == nullptr) {
        return;
    }
    if (PkbSnapshotWriter* writer = core->Writer()) {
        writer->End(core->GetPositionSnapshot());
    }
    core->GetBall()->EndHook();
}

inline void PkbPlayScheduler::PlaceRestart() {
    PkbMatchCore* core = Core();
    if (core == nullptr) {
        return;
    }
    // The situation takes the timeline's pending restart: play state 0.
    if (PkbPlayTimeline* timeline = Timeline()) {
        timeline->ResetSideLine();
        int32_t desc[9];
        // The situation takes the restart as nine 32-bit words, 36 bytes. The assertion stops the
        // build if PkbRestartSetup changes size, since the copy below would then drop fields or
        // read past the end.
        static_assert(sizeof desc == sizeof(PkbRestartSetup));
        std::memcpy(desc, &timeline->GetPendingRestart(), sizeof desc);
        core->GetSituation()->StartPlay(desc);
        const PkbRestartSetup& restart = timeline->GetPendingRestart();
        const PkbSituationRecord* s = core->GetSituation()->GetRecord();
        // The record is read after StartPlay, so the ball is placed with timeA as it stands once
        // the play has begun; without a record it is placed at time 0.
        PkbBallMotion::Place(*core->GetBall(), s != nullptr ? s->timeA : 0,
                             {restart.spot[0], restart.spot[1], restart.spot[2]});
    }
    // Comes after the ball's placement and does not depend on the timeline, so the snapshot is
    // reset even when there was no restart to take.
    if (PkbSnapshotWriter* writer = core->Writer()) {
        writer->Reset(core->GetPositionSnapshot(), core->SnapshotViews());
    }
}

inline void PkbPlayScheduler::RecoverStamina(int32_t kind) {
    PkbMatchCore* core = Core();
    if (core == nullptr || kind < 0 || kind > 2) {
        return;
    }
    for (int32_t s = 0; s < 2; ++s) {
        PkbTeam* team = core->GetTeam(s);
        if (!team->IsBound()) {
            continue;
        }
        for (int32_t slot = 0; slot < PkbStartingEleven::kSlots; ++slot) {
            if (PkbPlayer* player = team->GetPlayerBySlot(slot)) {
                // The value is added although its name says cost: the player gains it. A slot
                // without a player is passed over.
                player->AddStamina(player->GetStaminaCost(kind));
            }
        }
    }
}

inline PkbBall* PkbPlayScheduler::FrameHooks() {
    PkbMatchCore* core = Core();
    if (core == nullptr) {
        return nullptr;
    }
    for (int32_t s = 0; s < 2; ++s) {
        PkbTeam* team = core->GetTeam(s);
        // Runs before the bound test, so only the player hooks depend on the side having a bound
        // team.
        core->GetTeamState(s)->FrameHook();
        if (!team->IsBound()) {
            continue;
        }
        for (int32_t slot = 0; slot < PkbStartingEleven::kSlots; ++slot) {
            if (PkbPlayer* player = team->GetPlayerBySlot(slot)) {
                player->ActiveHookA();
            }
        }
    }
    PkbBall* ball = core->GetBall();
    ball->FrameHook();
    return ball;
}

inline bool PkbPlayScheduler::TestSituation() {
    PkbMatchCore* core = Core();
    const PkbSituationRecord* situation =
        core != nullptr ? core->GetSituation()->GetRecord() : nullptr;
    if (situation == nullptr) {
        return false;
    }
    const int32_t kind = situation->phaseData[0][0];
    if (kind != 1 && kind != 12 && kind != 13) {
        return false;
    }
    PkbMatchClock* clock = core->GetClock();
    PkbMatchStats* stats = core->GetStatistics();
    const bool decided = stats->DecideByScore() != -1;
    // DecideByScore gives -1 when the score names no winner. Period kind 1 then goes on if extra
    // time or a shoot-out is allowed and ends the match if neither is; period kind 3 asks about
    // the shoot-out alone.
    switch (situation->periodTime.kind) {
        case 1:
            return (clock->ExtraTimeAllowed() || clock->ShootoutAllowed()) ? decided : true;
        case 3:
            return !clock->ShootoutAllowed() || decided;
        case 4:
        case 5:
            for (int32_t s = 0; s < 2; ++s) {
                // The most goals this side can still reach in the shoot-out. With 2 goals and 1
                // kick left it reaches 3: against 4 the match ends, against 3 it goes on, because
                // the side can still draw level. Both sides are tested, as either may be the one
                // out of reach.
                const int32_t reach =
                    stats->GetShootoutGoals(s) + core->GetSituation()->GetShootoutKicksLeft(s);
                if (reach < stats->GetShootoutGoals(1 - s)) {
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}
