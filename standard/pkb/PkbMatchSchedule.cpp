/*
 * Connects the match to the presentation schedule, which decides what the ball and the players are
 * to show, and to the motion components that play it. The core starts a scheduling step with the
 * scheduler's step frames as lead; a Scope then gathers the situation, the scheduler entries, the
 * plays and the active slots into one context. The schedule works out the slot pairs first, then
 * the ball and the players, and posts its entries through the sink into the core's ball and
 * bodies. The finished pairs go back into the situation record for the next step. Separately, the
 * frame step moves both elevens and the ball to the current play clock.
 */
#include <cstring>

#include "standard/pkb/PkbBallMotion.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/PkbPlayerMotion.h"
#include "standard/pkb/PkbPresentationSchedule.h"

namespace {

// Binds the timeline to one line, so the schedule can look up plays without knowing which line is
// in use. A missing timeline behaves like an empty one, and a negative serial finds nothing. The
// timeline is borrowed, not owned.
class LinePlays : public PkbPlaySource {
  public:
    LinePlays(const PkbPlayTimeline* timeline, int32_t line) : timeline_(timeline), line_(line) {}
    const PkbPlayRecord* Find(int32_t serial) const override {
        return timeline_ != nullptr && serial >= 0 ? timeline_->FindBySerial(serial, line_)
                                                   : nullptr;
    }
    const PkbPlayRecord* Next(const PkbPlayRecord* record) const override {
        return timeline_ != nullptr ? timeline_->GetNext(record, line_) : nullptr;
    }

  private:
    const PkbPlayTimeline* timeline_;
    int32_t line_;
};

// Posts into the core's ball and the elevens' bodies.
class CoreSink : public PkbScheduleSink {
  public:
    explicit CoreSink(PkbMatchCore* core) : core_(core) {}
    // Uses the core without a null check; Scope passes the sink on only once it has found a core.
    void Ball(const PkbBallEntry& entry) override {
        PkbBallMotion::PostEntry(*core_->GetBall(), entry);
    }
    void Player(int32_t side, int32_t slot, const PkbPlayerEntry& entry) override {
        if (PkbStartingEleven* eleven = core_->GetEleven(side))
            PkbPlayerMotion::PostEntry(*eleven->GetBody(slot), entry);
    }
    // Writes the position straight into the body record instead of posting an entry. A missing
    // eleven or record drops the move.
    void MovePlayer(int32_t side, int32_t slot, const PkbVec3& p) override {
        PkbStartingEleven* eleven = core_->GetEleven(side);
        PkbBodyRecord* r = eleven != nullptr ? eleven->GetBody(slot)->GetRecord() : nullptr;
        if (r == nullptr)
            return;
        r->position2[0] = p.x;
        r->position2[1] = p.y;
        r->position2[2] = p.z;
    }

  private:
    PkbMatchCore* core_;
};

// One scheduling call's view of the match.
struct Scope {
    // The order of these members matters: plays and sink are initialised from core, so core has to
    // be declared before them.
    PkbMatchCore* core = nullptr;
    PkbPlayScheduler* scheduler = nullptr;
    LinePlays plays{nullptr, 0};
    CoreSink sink{nullptr};
    // Holds pointers to plays and sink in this same Scope, so the Scope must outlive any schedule
    // built from the context and must not be copied.
    PkbPresentationSchedule::Context context;
    // Stays false when the core, its situation record or the scheduler is missing. The context is
    // then not filled in and must not be used.
    bool ready = false;

    Scope(const PkbComponent& logic, int32_t lead)
        : core(dynamic_cast<PkbMatchCore*>(logic.GetComponent(PkbMatchCore::kId))),
          scheduler(dynamic_cast<PkbPlayScheduler*>(logic.GetComponent(PkbPlayScheduler::kId))),
          plays(dynamic_cast<const PkbPlayTimeline*>(logic.GetComponent(PkbPlayTimeline::kId)),
                core != nullptr && core->levelMode == 1 ? 1 : 0),
          sink(core) {
        const PkbSituationRecord* s = core != nullptr ? core->GetSituation()->GetRecord() : nullptr;
        if (s == nullptr || scheduler == nullptr)
            return;
        context.entries = scheduler->GetEntry(0);
        context.entryCount = scheduler->GetEntryCount();
        context.plays = &plays;
        // These are the pairs of the previous step; ScheduleObjects replaces them only after all
        // its passes are done.
        context.situationPairs = s->slotPairs;
        context.playClock = s->timeA;
        context.agreedFrame = s->timeB;
        context.lead = lead;
        context.line = core->levelMode == 1 ? 1 : 0;
        context.motion =
            dynamic_cast<const PkbPlayerMotion*>(logic.GetComponent(PkbPlayerMotion::kId));
        context.sink = &sink;
        // A slot is active only if its eleven exists, is bound and has a nonzero flag for it; a
        // missing eleven makes all its slots inactive.
        for (int32_t side = 0; side < 2; ++side) {
            PkbStartingEleven* eleven = core->GetEleven(side);
            for (int32_t slot = 0; slot < PkbStartingEleven::kSlots; ++slot) {
                context.active[side][slot] =
                    eleven != nullptr && eleven->IsBound() && eleven->GetSlotFlag(slot) != 0 ? 1
                                                                                             : 0;
            }
        }
        ready = true;
    }
};

}  // namespace

// With presentationOff set nothing runs. A scene or stopped play holds back only the motion
// update, while sound goes on.
void PkbMatchLogic::FrameStep() {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    if (core == nullptr || core->presentationOff != 0)
        return;
    // While a scene plays the plays come from the side line, which the scenes drive.
    if (core->levelMode != 1 && core->playStopped == 0)
        UpdatePresentation();
    UpdateSound();
}

void PkbMatchLogic::UpdatePresentation() {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    const PkbSituationRecord* s = core != nullptr ? core->GetSituation()->GetRecord() : nullptr;
    if (s == nullptr)
        return;
    const int32_t viewMode = core->levelMode == 1 ? 1 : 0;
    // One clock value serves both elevens and the ball, so they are shown at the same moment.
    const int32_t now = s->timeA;
    if (auto* elevens = dynamic_cast<PkbElevenMotion*>(GetComponent(PkbElevenMotion::kId))) {
        for (int32_t side = 0; side < 2; ++side)
            elevens->Update(*core->GetEleven(side), side, viewMode, now);
    }
    if (auto* ball = dynamic_cast<PkbBallMotion*>(GetComponent(PkbBallMotion::kId)))
        ball->Update(viewMode, now);
}

void PkbMatchCore::UpdatePresentationPairs() {
    PkbPlayScheduler* scheduler = Scheduler();
    if (PkbMatchLogic* logic = Logic(); logic != nullptr && scheduler != nullptr)
        logic->ScheduleObjects(scheduler->GetStepFrames(), 1);
}

// Same step as UpdatePresentationPairs, but with live 0, which picks the from-step passes for ball
// and players.
void PkbMatchCore::UpdatePresentationPairsOff() {
    PkbPlayScheduler* scheduler = Scheduler();
    if (PkbMatchLogic* logic = Logic(); logic != nullptr && scheduler != nullptr)
        logic->ScheduleObjects(scheduler->GetStepFrames(), 0);
}

// Runs a whole scheduling step. The special actions come first because they fill the local pairs,
// which start uninitialised and are read by the ball and player passes.
void PkbMatchLogic::ScheduleObjects(int32_t lead, int32_t live) {
    Scope scope(*this, lead);
    if (!scope.ready)
        return;
    PkbPresentationSchedule schedule(scope.context);
    Pairs pairs;
    schedule.ScheduleSpecialActions(pairs, live);
    if (live != 0) {
        schedule.ScheduleBallLive(pairs);
        schedule.SchedulePlayersLive(pairs);
    } else {
        schedule.ScheduleBallFromStep(pairs);
        schedule.SchedulePlayersFromStep(pairs);
    }
    // The record can't be null here, since a ready Scope has already found it.
    PkbSituationRecord* s = scope.core->GetSituation()->GetRecord();
    std::memcpy(s->slotPairs, pairs, sizeof pairs);
}

// This and the methods below run a single pass, each with a fresh Scope. The caller owns the pairs
// and passes them from one call to the next; unlike ScheduleObjects, none of them copies the pairs
// into the situation record.
void PkbMatchLogic::ScheduleSpecialActions(Pairs pairs, int32_t lead, int32_t live) {
    Scope scope(*this, lead);
    if (scope.ready)
        PkbPresentationSchedule(scope.context).ScheduleSpecialActions(pairs, live);
}

void PkbMatchLogic::ScheduleBallLive(const Pairs pairs, int32_t lead) {
    Scope scope(*this, lead);
    if (scope.ready)
        PkbPresentationSchedule(scope.context).ScheduleBallLive(pairs);
}

void PkbMatchLogic::ScheduleBallFromStep(const Pairs pairs, int32_t lead) {
    Scope scope(*this, lead);
    if (scope.ready)
        PkbPresentationSchedule(scope.context).ScheduleBallFromStep(pairs);
}

void PkbMatchLogic::SchedulePlayersLive(const Pairs pairs, int32_t lead) {
    Scope scope(*this, lead);
    if (scope.ready)
        PkbPresentationSchedule(scope.context).SchedulePlayersLive(pairs);
}

void PkbMatchLogic::SchedulePlayersFromStep(const Pairs pairs, int32_t lead) {
    Scope scope(*this, lead);
    if (scope.ready)
        PkbPresentationSchedule(scope.context).SchedulePlayersFromStep(pairs);
}
