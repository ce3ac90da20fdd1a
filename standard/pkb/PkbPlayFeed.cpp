// The match core's share of the play feed: the hand-over of shown plays to the situation, the
// stoppage that ends them, and what the teams take from it.
#include <cstring>
#include <initializer_list>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlayTimeline.h"

namespace {

// The cast folds two tests into one: codes 0 to 13 are stoppages, while a negative code wraps to a
// huge value and counts as open play, so -1 becomes 4294967295, which is not below 14.
bool Stopped(const PkbPlayRecord& r) {
    return static_cast<uint32_t>(r.deadBall.code) < 14u;
}

PkbPeriodRecord ClockOf(const PkbDeadBallRecord& e) {
    return {e.period, e.counterA, e.counterB, e.time};
}

}  // namespace

// Turns the stoppage into one event and hands the same event to each team, whichever side the
// named players are on. The fouled player comes from the record's first pair and the fouler from
// its third.
void PkbMatchCore::ApplyStoppage(const PkbDeadBallRecord& stoppage) {
    PkbTeam::CardEvent event{};
    event.kind = stoppage.code;
    // Keeps the low byte as a signed value, so a sanction of 255 arrives as -1 and 3 stays 3.
    event.sanction = static_cast<int8_t>(stoppage.sanction & 0xff);
    event.periodKind = stoppage.period;
    event.fouled[0] = stoppage.first.side;
    event.fouled[1] = stoppage.first.slot;
    event.fouler[0] = stoppage.third.side;
    event.fouler[1] = stoppage.third.slot;
    for (PkbTeam& team : teams_)
        team.ApplyCardEvent(event);
}

// Only the time is filled in; the rest of the state stays zero.
void PkbMatchCore::ClosePlayingTimes(const PkbDeadBallRecord& stoppage) {
    PkbMatchStats::PlayState state{};
    state.time = {stoppage.period, stoppage.counterA, stoppage.counterB, stoppage.time};
    stats_.EndPeriod(state);
}

// Takes the ball from the oldest play of ring 0. The ball record keeps its old position when the
// timeline or that play is missing.
void PkbMatchCore::CopyBallPosition() {
    PkbPlayTimeline* timeline = Timeline();
    PkbBallRecord* ball = ball_.GetRecord();
    const PkbPlayRecord* oldest =
        timeline != nullptr ? timeline->FindBySerial(timeline->GetOldestSerial(0), 0) : nullptr;
    if (ball != nullptr && oldest != nullptr)
        std::memcpy(ball->position, oldest->positions.ballNow.position, sizeof ball->position);
}

// An explicit stop answers at once; otherwise ring 0 must have stopped and the scene side must be
// free to accept a scene. A hook that is not installed counts as free, so its absence cannot hold
// the play up.
int32_t PkbMatchCore::IsPlayConsumed() {
    if (playStopped != 0)
        return 1;
    PkbPlayTimeline* timeline = Timeline();
    if (timeline == nullptr || timeline->IsStopped(0) == 0)
        return 0;
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    const bool idle = gmsc.canAcceptScene == nullptr || gmsc.canAcceptScene(sceneContext_) != 0;
    return idle ? 1 : 0;
}

void PkbMatchCore::CheckUserPrompt(const PkbDeadBallRecord& stoppage) {
    // Cleared before the early returns, so a prompt from an earlier stoppage never outlives this
    // call.
    userPrompt = 0;
    if (presentationOff != 0 || (stoppage.code != 9 && stoppage.code != 10))
        return;
    const int32_t side = GetUserSide();
    PkbTeam* team = GetTeam(side);
    if (team == nullptr || !team->IsBound())
        return;
    // The stoppage names players by end of the pitch, so the user's side is first converted to the
    // end it has in that period.
    const int32_t half = clock_.GetEndOfSide(side, stoppage.period);
    // The fouled and the fouling player.
    for (const PkbPair& named : {stoppage.first, stoppage.third}) {
        if (!named.IsPlayer() || named.side != half)
            continue;
        const PkbPlayer* player = team->GetPlayerBySlot(named.slot);
        // One matching player is enough. This reads the state after ApplyStoppage has given the
        // teams their event.
        if (player != nullptr && player->GetMatchState() != 2)
            userPrompt = 1;
    }
}

// Works only in play state 0 or 1 with a current entry. The result is the kick-off timing, and 0
// also stands for nothing done; ConsumePlays holds the steps back while it is not 0.
int32_t PkbMatchCore::ConsumeRestart() {
    PkbPlayScheduler* scheduler = Scheduler();
    auto* timeline = dynamic_cast<PkbPlayTimeline*>(GetComponent(PkbPlayTimeline::kId));
    const int32_t state = GetPlayState();
    if (scheduler == nullptr || timeline == nullptr || (state != 0 && state != 1) ||
        scheduler->GetCurrentEntry() == nullptr)
        return 0;
    // The phase changes before the logic is looked up, so it stands even when the function then
    // returns 0.
    situation_.SetPhase2();
    PkbMatchLogic* logic = Logic();
    const PkbSituationRecord* r = situation_.GetRecord();
    if (logic == nullptr || r == nullptr)
        return 0;
    PkbDeadBallRecord last{};
    // The phase data is copied as raw bytes into a stoppage record. The assertion guards the size
    // only, not the order of the fields.
    static_assert(sizeof last == sizeof r->phaseData);
    std::memcpy(&last, r->phaseData, sizeof last);
    const PkbRestartSetup& restart = timeline->GetPendingRestart();
    logic->OnRestartCommentary(
        restart.kind, last,
        {restart.period, restart.counterA, restart.counterB, restart.periodTime});
    const int32_t timing = logic->OnKickOffTiming(restart.kind, last.code);
    logic->OnRestartMarks(restart.kind);
    logic->OnWhistle(restart.kind);
    return timing;
}

// Walks the scheduler's entries and reacts to their started and finished flags; an entry whose
// play is no longer found is skipped. Quiet drops marks, effects and excitement but keeps the play
// commentary.
void PkbMatchCore::ConsumeSteps(bool presentation, bool quiet) {
    PkbPlayScheduler* scheduler = Scheduler();
    auto* timeline = dynamic_cast<PkbPlayTimeline*>(GetComponent(PkbPlayTimeline::kId));
    if (scheduler == nullptr || timeline == nullptr)
        return;
    for (int32_t i = 0; i < scheduler->GetEntryCount(); ++i) {
        const PkbPresentationEntry* e = scheduler->GetEntry(i);
        const PkbPlayRecord* r = timeline->FindBySerial(e->serial, e->ring);
        if (r == nullptr)
            continue;
        // A newly shown stopped play clears the stoppage's scene flag and makes its request
        // (presentation off); with presentation on that waits for the step's end.
        if (e->started != 0 && !presentation && Stopped(*r)) {
            restartScene = 0;
            if (PkbMatchLogic* logic = Logic()) {
                logic->OnDeadBall(r->deadBall.code);
                logic->OnCardScene(*r, 1);
            }
        }
        // A newly shown open play gets its commentary and, presented, its fouls.
        if (e->started != 0 && !Stopped(*r)) {
            if (PkbMatchLogic* logic = Logic()) {
                logic->OnPlayCommentary(r->period, *r, e->ring);
                if (presentation)
                    logic->OnFoul(*r, quiet ? 1 : 0);
            }
        }
        if (e->started != 0) {
            if (PkbMatchLogic* logic = Logic()) {
                logic->OnBallHolderMarks(*r);
                if (!quiet) {
                    logic->OnPossessionMarks(*r);
                    logic->UpdateExcitement(*r);
                }
            }
        }
        // Without presentation the pass marks are still made, whatever quiet says; the two ends
        // bound the stretch of the play covered since the last call.
        if (!presentation) {
            if (PkbMatchLogic* logic = Logic())
                logic->OnPassMarks(*r, e->end, e->previousEnd);
        }
        // The step's pass icons, kick effects and chance cut-in, once each as the window moves
        // over the kick.
        if (presentation && !quiet) {
            if (PkbMatchLogic* logic = Logic()) {
                logic->OnPassMarks(*r, e->end, e->previousEnd);
                logic->OnPassEffect(*r, e->end, e->previousEnd);
            }
            CheckChanceCutIn(*r, e->end, e->previousEnd);
        }
        // With presentation, a stopped play makes its requests here, at the end of the step,
        // rather than at its start as above.
        if (e->finished != 0 && presentation) {
            if (PkbMatchLogic* logic = Logic()) {
                if (Stopped(*r)) {
                    logic->OnDeadBall(r->deadBall.code);
                    logic->OnCardScene(*r, 1);
                    logic->OnEventCommentary(r->deadBall, ClockOf(r->deadBall));
                } else if (!quiet) {
                    logic->OnKeeperMarks(*r);
                }
            }
        }
    }
}

// Returns false with nothing changed unless the play state is 2 and the scheduler yields a
// stoppage. The order matters: phase 3, the teams' event, the playing times, the sync, then the
// test for phase 4.
bool PkbMatchCore::ConsumeStoppage(bool presentation, bool quiet) {
    PkbPlayScheduler* scheduler = Scheduler();
    PkbDeadBallRecord stoppage{};
    if (scheduler == nullptr || GetPlayState() != 2 || !scheduler->GetStoppagePairs(&stoppage))
        return false;
    int32_t pairs[9][2];
    // Nine pairs of 32-bit words make 72 bytes, which the record must match exactly for the copy.
    static_assert(sizeof pairs == sizeof stoppage);
    std::memcpy(pairs, &stoppage, sizeof pairs);
    situation_.SetPhase3(pairs);
    ApplyStoppage(stoppage);
    // A period ends: whoever is on the pitch played to its end.
    if (stoppage.code == 1)
        ClosePlayingTimes(stoppage);
    // Runs after ClosePlayingTimes, which writes to the same statistics.
    situation_.SyncFromStats();
    // Must precede the whistle below, which reads the play state again: if it has become 4, code 1
    // plays effect 13 instead of 12.
    if (scheduler->TestSituation())
        situation_.SetPhase4(pairs);
    CheckUserPrompt(stoppage);
    PkbMatchLogic* logic = Logic();
    if (logic != nullptr) {
        // The whistle of a period's end, a goal in the shoot-out or a miss there; the match's
        // last whistle when this stoppage decides it.
        const bool decided = GetPlayState() == 4;
        switch (stoppage.code) {
            case 1:
                logic->PlayEffect(2, decided ? 13 : 12);
                break;
            case 12:
                logic->PlayEffect(2, decided ? 13 : 10);
                break;
            case 13:
                logic->PlayEffect(2, decided ? 13 : 9);
                break;
            default:
                break;
        }
        if (presentation && !quiet) {
            logic->OnRestartTaken(stoppage);
            logic->OnEventSound(stoppage.code);
        } else if (!presentation) {
            // Commentary is made here only without presentation; with it, ConsumeSteps makes it
            // when the stopped step finishes.
            logic->OnEventCommentary(stoppage, ClockOf(stoppage));
            logic->OnEventSound(stoppage.code);
        }
    }
    restartScene = 0;
    return true;
}

// The timing is ignored, so the steps run even when a restart asks for a delay. The stoppage has
// its own call, ConsumeStoppageOff.
void PkbMatchCore::ConsumePlaysOff() {
    ConsumeRestart();
    ConsumeSteps(false, false);
}

void PkbMatchCore::ConsumeStoppageOff() {
    ConsumeStoppage(false, false);
}

// A timing other than 0 postpones only the steps; the stoppage is consumed either way, and before
// them.
int32_t PkbMatchCore::ConsumePlays(int32_t quiet) {
    const int32_t timing = ConsumeRestart();
    ConsumeStoppage(true, quiet != 0);
    if (timing == 0)
        ConsumeSteps(true, quiet != 0);
    return timing;
}
