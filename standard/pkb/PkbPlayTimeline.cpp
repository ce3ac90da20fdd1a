/*
 * Keeps play records in two rings, the main one at index 0 and a side one at index 1, and
 * simulates the next record of the main ring. Init has to run first, since it makes the slots.
 * SimulateNext then has RunStep fill the slot at the cursor from the record before it, or from the
 * pending restart when the line was started afresh. Each slot carries a state: a simulated slot
 * blocks the writer until SetState marks it done, and RecycleOldest takes done records off the old
 * end. Serials rise by one per record and tie the lookups to the slots. The helpers after that
 * choose an option, give its roles players, track ball contacts and time the action's cues.
 */
#include "standard/pkb/PkbPlayTimeline.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlaySelector.h"
#include "standard/pkb/PkbReactionCues.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/core/PkbAppLink.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/effect/PkbEffectService.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/judge/PkbPlayTargets.h"
#include "standard/pkb/model/PkbKickKind.h"

namespace {

// The restart block as it is first filled: nine word pairs of the template, stoppage code 0.
PkbDeadBallRecord InitialRestartBlock() {
    PkbDeadBallRecord r = kPkbBallInPlay;
    // Code 0 lies in the range 0 to 13 that IsStopped and RunStep read as a stoppage; the other
    // fields stay those of the template.
    r.code = 0;
    return r;
}

// Reads the setup as nine 32-bit words by copying it, which avoids an aliasing cast. The assertion
// stops the build if the structure changes size, but a reordering of its fields would silently
// change what the word indexes in the callers mean. The index must be 0 to 8.
int32_t Word(const PkbRestartSetup& r, int32_t i) {
    int32_t w[9];
    static_assert(sizeof w == sizeof r);
    std::memcpy(w, &r, sizeof w);
    return w[i];
}

}  // namespace

// Makes the records and states of both rings through the allocator of component 0, then brings
// every restart field to its start value. Negative capacities count as 0. A ring that already has
// its arrays keeps them and is only reset.
void PkbPlayTimeline::Init(int32_t mainCapacity, int32_t sideCapacity) {
    auto* link = dynamic_cast<PkbAppLink*>(GetComponent(0));
    PkbAllocator* allocator = link != nullptr ? link->GetAllocator() : nullptr;
    const int32_t capacities[kRings] = {mainCapacity, sideCapacity};
    for (int32_t i = 0; i < kRings; ++i) {
        Ring& r = rings_[i];
        r.capacity = capacities[i] < 0 ? 0 : capacities[i];
        const size_t n = static_cast<size_t>(r.capacity);
        if (allocator != nullptr && n > 0) {
            if (r.records == nullptr) {
                void* block =
                    allocator->AllocAligned(n * sizeof(PkbPlayRecord), alignof(PkbPlayRecord));
                r.records = block != nullptr ? new (block) PkbPlayRecord[n] : nullptr;
            }
            if (r.states == nullptr) {
                void* block = allocator->AllocAligned(n * sizeof(int32_t), alignof(int32_t));
                r.states = block != nullptr ? new (block) int32_t[n] : nullptr;
            }
        }
        // ResetRing leaves the newest serial of ring 0 alone, so it is set here for both rings;
        // the first record simulated then gets serial 0.
        r.newest = -1;
        // Freshly made records are not the template yet: every slot is reset.
        wrapped_[i] = true;
        ResetRing(i);
    }
    // Only the main ring is reported. Init still completes, and SimulateNext answers 0 for as long
    // as the records or states are missing.
    if (rings_[0].capacity > 0 && (rings_[0].records == nullptr || rings_[0].states == nullptr))
        std::fprintf(stderr,
                     "[host] match: no memory for the play timeline (%s); no play is "
                     "simulated\n",
                     allocator == nullptr ? "no allocator" : "allocation failed");
    working_ = InitialRestartBlock();
    stored_ = InitialRestartBlock();
    pending_ = kPkbNoRestart;
    hint_ = {0xffff, -1};
    parity_ = 0;
    restartBytes_[0] = restartBytes_[1] = 0;
    fresh_ = 1;
    initialised_ = true;
}

// The arrays go back to the allocator of component 0, so that component has to be reachable while
// this runs. Emptying the rings afterwards makes the lookups answer null or -1, and lets a later
// Init allocate again.
void PkbPlayTimeline::Release() {
    auto* link = GetRegistry() != nullptr ? dynamic_cast<PkbAppLink*>(GetComponent(0)) : nullptr;
    PkbAllocator* allocator = link != nullptr ? link->GetAllocator() : nullptr;
    for (Ring& r : rings_) {
        if (allocator != nullptr) {
            allocator->Free(r.records);
            allocator->Free(r.states);
        }
        r = Ring{};
    }
    initialised_ = false;
}

// Returns a ring to its empty state while keeping its memory. Records are reset only where they
// were written: with the cursor at 3 and no wrap, slots 0 to 2. The states are few and cheap, so
// all of them are freed.
void PkbPlayTimeline::ResetRing(int32_t ring) {
    if (!IsRing(ring))
        return;
    Ring& r = rings_[ring];
    // Only the slots written since the last reset can differ from the template.
    const int32_t written = wrapped_[ring] ? r.capacity : r.cursor;
    for (int32_t i = 0; r.records != nullptr && i < written; ++i)
        r.records[i] = PkbPlayRecord::Template();
    wrapped_[ring] = false;
    for (int32_t i = 0; r.states != nullptr && i < r.capacity; ++i)
        r.states[i] = kFree;
    r.cursor = 0;
    r.count = 0;
    // Ring 0 keeps its newest serial, so serials go on rising across resets and an old serial
    // cannot match a new record. Ring 1 starts again at 0.
    if (ring == 1)
        r.newest = -1;
}

void PkbPlayTimeline::ResetMainLine() {
    ResetRing(0);
    // Makes the next SimulateNext pass no previous record, so that play starts from the pending
    // restart.
    fresh_ = 1;
}

// Walks back from the newest record over the counted ones, so a recycled record is not found
// although its data is still in its slot. With capacity 4, cursor 1 and count 3 the slots visited
// are 0, 3 and 2. Returns -1 when the serial is not there.
int32_t PkbPlayTimeline::SlotOf(const Ring& r, int32_t serial) const {
    if (r.records == nullptr || r.capacity <= 0)
        return -1;
    const int32_t N = r.capacity;
    int32_t s = (r.cursor + N - 1) % N;
    for (int32_t k = 0; k < r.count; ++k) {
        if (r.records[s].serial == serial)
            return s;
        s = (s + N - 1) % N;
    }
    return -1;
}

// Accepts only a pointer into the ring's own array whose record is still counted. A copy of a
// record, or a pointer kept after its record was recycled, gives -1.
int32_t PkbPlayTimeline::SlotOfRecord(const Ring& r, const PkbPlayRecord* record) const {
    if (record == nullptr || r.records == nullptr || record < r.records ||
        record >= r.records + r.capacity)
        return -1;
    const int32_t s = static_cast<int32_t>(record - r.records);
    return SlotOf(r, record->serial) == s ? s : -1;
}

const PkbPlayRecord* PkbPlayTimeline::GetNewest(int32_t ring) const {
    if (!IsRing(ring))
        return nullptr;
    const Ring& r = rings_[ring];
    if (r.records == nullptr || r.count <= 0)
        return nullptr;
    // The cursor is the slot to be written next, so the newest record lies one before it; adding
    // the capacity first keeps the remainder from going negative at cursor 0.
    return &r.records[(r.cursor + r.capacity - 1) % r.capacity];
}

const PkbPlayRecord* PkbPlayTimeline::FindBySerial(int32_t serial, int32_t ring) const {
    if (!IsRing(ring))
        return nullptr;
    const int32_t s = SlotOf(rings_[ring], serial);
    return s >= 0 ? &rings_[ring].records[s] : nullptr;
}

// A null record starts the walk at the oldest one, so passing each result back in visits the ring
// from old to new until null comes back.
const PkbPlayRecord* PkbPlayTimeline::GetNext(const PkbPlayRecord* record, int32_t ring) const {
    if (!IsRing(ring))
        return nullptr;
    const Ring& r = rings_[ring];
    if (r.records == nullptr || r.count <= 0 || r.states == nullptr)
        return nullptr;
    const int32_t N = r.capacity;
    // The oldest record lies count slots behind the cursor: with capacity 4, cursor 1 and count 3
    // that is slot 2.
    if (record == nullptr)
        return &r.records[(r.cursor + N - r.count) % N];
    const int32_t s = SlotOfRecord(r, record);
    if (s < 0)
        return nullptr;
    const int32_t n = (s + 1) % N;
    // After the newest record comes the cursor slot, which is either free or holds an older
    // serial. The serial test ends the walk there in a full ring, and also in a ring of one, where
    // the next slot is the same slot.
    if (r.states[n] == kFree || r.records[n].serial <= record->serial)
        return nullptr;
    return &r.records[n];
}

const PkbPlayRecord* PkbPlayTimeline::GetPrevious(const PkbPlayRecord* record, int32_t ring) const {
    if (!IsRing(ring))
        return nullptr;
    const Ring& r = rings_[ring];
    if (r.records == nullptr || r.count <= 0 || r.states == nullptr)
        return nullptr;
    const int32_t N = r.capacity;
    if (record == nullptr)
        return &r.records[(r.cursor + N - r.count) % N];
    const int32_t s = SlotOfRecord(r, record);
    if (s < 0)
        return nullptr;
    const int32_t p = (s + N - 1) % N;
    // Before the oldest record lies a recycled slot or, in a full ring, the newest record. The
    // state test catches the first and the serial test the second.
    if (r.states[p] == kFree || r.records[p].serial >= record->serial)
        return nullptr;
    return &r.records[p];
}

// Looks at the oldest record alone: if its restart kind is not 0 to 6 the answer is null, even
// when a later record has one.
const PkbPlayRecord* PkbPlayTimeline::GetOldestWithEvent(int32_t ring) const {
    const PkbPlayRecord* oldest = FindBySerial(GetOldestSerial(ring), ring);
    return (oldest != nullptr && static_cast<uint32_t>(oldest->restart.kind) < 7u) ? oldest
                                                                                   : nullptr;
}

const PkbPlayRecord* PkbPlayTimeline::GetNewestStopped(int32_t ring) const {
    return IsStopped(ring) != 0 ? GetNewest(ring) : nullptr;
}

int32_t PkbPlayTimeline::IsStopped(int32_t ring) const {
    const PkbPlayRecord* newest = GetNewest(ring);
    // The unsigned cast turns a negative code into a large number, so one comparison tests the
    // whole range 0 to 13. An empty ring counts as not stopped.
    return (newest != nullptr && static_cast<uint32_t>(newest->deadBall.code) < 14u) ? 1 : 0;
}

// Counts the players of both sides who are beyond a line drawn a little behind the ball, seen in
// the direction in which the given side attacks. A side other than 0 or 1 gives two zeros.
void PkbPlayTimeline::CountPlayersAhead(const PkbPlayRecord& record, int32_t side, float length,
                                        float boxDepth, const uint8_t onPitch[2][11],
                                        int32_t* attacking, int32_t* other) {
    *attacking = *other = 0;
    if (side != 0 && side != 1)
        return;
    // Mirrors the pitch for side 1, so that for both sides a larger value means further forward.
    const float sign = side == 0 ? 1.0f : -1.0f;
    // The line stays between the halfway line and the front of the box. With length 105 and box
    // depth 16.5 the upper bound is 36: a ball at 30 gives 30 - 11.55 = 18.45, and one at 50 gives
    // 38.45, held to 36. The inner maximum keeps the upper bound from falling below 0, which
    // std::clamp requires.
    const float line = std::clamp(sign * record.positions.ballNow.position[2] - 0.7f * boxDepth,
                                  0.0f, std::max(length * 0.5f - boxDepth, 0.0f));
    for (int32_t s = 0; s < 2; ++s) {
        for (int32_t slot = 0; slot < 11; ++slot) {
            if (onPitch[s][slot] == 0 ||
                sign * record.positions.players[s][slot].now.position[2] <= line)
                continue;
            ++*(s == side ? attacking : other);
        }
    }
}

// Finds the slot by the record's serial, so a copy of the record serves as well. A slot that is
// already free cannot be given another state here; only SimulateNext takes it into use. Returns 1
// when the state was set.
int32_t PkbPlayTimeline::SetState(const PkbPlayRecord* record, int32_t state, int32_t ring) {
    if (!IsRing(ring) || record == nullptr)
        return 0;
    Ring& r = rings_[ring];
    const int32_t s = SlotOf(r, record->serial);
    if (s < 0 || r.states == nullptr || (r.states[s] == kFree && state != kFree))
        return 0;
    r.states[s] = state;
    return 1;
}

int32_t PkbPlayTimeline::GetState(int32_t serial, int32_t ring) const {
    if (!IsRing(ring))
        return 0;
    const Ring& r = rings_[ring];
    const int32_t s = SlotOf(r, serial);
    return (s >= 0 && r.states != nullptr) ? r.states[s] : 0;
}

int32_t PkbPlayTimeline::GetOldestSerial(int32_t ring) const {
    if (!IsRing(ring))
        return 0;
    // Serials in a ring are consecutive, so the oldest follows from the newest and the count:
    // newest 9 with count 4 gives 6. An emptied main ring gives newest + 1, a serial that no slot
    // holds.
    const int32_t oldest = rings_[ring].newest - rings_[ring].count + 1;
    return oldest < 0 ? 0 : oldest;
}

// Releases records strictly from the old end: when the oldest is not done, nothing is released,
// even if later ones are. This keeps the counted records contiguous, which SlotOf and
// GetOldestSerial rely on. The record's data stays in the slot until it is written again.
int32_t PkbPlayTimeline::RecycleOldest(int32_t ring) {
    if (!IsRing(ring))
        return 0;
    Ring& r = rings_[ring];
    const int32_t s = SlotOf(r, GetOldestSerial(ring));
    if (s < 0 || r.states == nullptr || r.states[s] != kDone)
        return 0;
    r.states[s] = kFree;
    r.count = r.count > 0 ? r.count - 1 : 0;
    return 1;
}

// Fills one record in a fixed order: start of the snapshot, situation and plans, poses, the play
// candidates, and last the action with its cues. Each stage reads what the earlier ones wrote into
// the same record, so the order matters. The previous record must be a different object, because
// the output is cleared first.
void PkbPlayTimeline::RunStep(PkbPlayRecord* out, int32_t serial, const PkbPlayRecord* previous) {
    *out = PkbPlayRecord::Template();
    auto* actions = dynamic_cast<PkbActionSystem*>(GetComponent(PkbActionSystem::kId));
    auto* decision = dynamic_cast<PkbDecision*>(GetComponent(PkbDecision::kId));
    PkbSelectorBlock& sel = out->selector;
    PkbPlaySelector::FillAvailability(&sel.availability,
                                      previous != nullptr ? &previous->selector.roles : nullptr,
                                      previous != nullptr ? previous->stepTimes[0] : 0.0f);
    // Without the action system the record holds just its serial and the availability table, on
    // top of the template.
    if (actions == nullptr) {
        out->serial = serial;
        return;
    }
    FillTimings(out, previous);
    // The first record of a line is built from the pending restart, the kept score and the hint;
    // later ones continue from the previous record.
    if (previous == nullptr)
        actions->StartFirstSnapshot(out, serial, pending_, restartBytes_, &hint_);
    else
        actions->StartSnapshot(out, serial, previous, out->timings);
    NoteHolder(out, previous);
    if (decision != nullptr) {
        // The team plays and both sides' situation codes, the plans, then the defenders busy
        // with a task are kept out of the play.
        PkbDecisionRecord& rec = out->decision.record;
        decision->CollectTeamPlays(&rec.attack, &rec.defence, out);
        decision->ClassifySituation(&rec.attack.situation, &rec.defence.situation, out, previous);
        if (previous == nullptr)
            decision->BuildPlans(&rec, out, out->timings);
        else
            decision->UpdatePlans(&rec, out, out->timings, previous);
        decision->ExcludeBusyDefenders(out->timings, out, &rec);
    }
    actions->UpdateNowPoses(&out->positions, *out, out->decision.record, previous);
    PrepareClaims(out);
    // Codes outside 0 to 13 mean that the ball is in play.
    const bool open = static_cast<uint32_t>(out->deadBall.code) >= 14u;
    if (open) {
        PkbAvailabilityTable availability;
        // DecideOpenPlay marks the players it uses in the availability table. The copy taken
        // before the first try lets the second one start without those marks.
        std::memcpy(availability, out->selector.availability, sizeof availability);
        DecideOpenPlay(out, previous, false);
        PlanSubCandidates(out, previous);
        // A situation whose kind finds no players for its roles, or no plan for them, leaves
        // the player in possession his own play (kind 0): without a plan there is no action,
        // and a play without an action takes no time, so the match would stand still.
        if (out->plans.current != 0) {
            std::memcpy(out->selector.availability, availability, sizeof availability);
            if (DecideOpenPlay(out, previous, true))
                PlanSubCandidates(out, previous);
        }
    } else {
        // A stoppage: options only, without candidates or plans.
        auto* selector = dynamic_cast<PkbPlaySelector*>(GetComponent(PkbPlaySelector::kId));
        if (selector != nullptr) {
            const PkbSelectorView view = PkbPlaySelector::ViewOf(
                *out, previous, previous != nullptr ? &previous->selector.roles : nullptr,
                previous != nullptr ? &previous->selector.plays : nullptr);
            // In open play DecideOpenPlay resets the role table, so a stoppage has to do it here.
            PkbPlaySelector::ResetRoleTable(&out->selector.roles, view, out->selector.availability);
        }
    }
    DecideAction(out, previous);
    CollectReactionCues(out);
    if (open)
        DropSecondCue(out);
}

// Clears a second key cue of code 18 when the action's category has cue class 1 or 2. Category 11
// has class 2 and loses the cue, while category 5 has class 4 and keeps it.
void PkbPlayTimeline::DropSecondCue(PkbPlayRecord* r) {
    const CategoryRow* row = GetCategory(r->choice.tail.actionKind);
    if (r->keyCues[1].code == 18 && row != nullptr && (row->cueClass == 1 || row->cueClass == 2))
        r->keyCues[1] = {0, 255};
}

void PkbPlayTimeline::CollectReactionCues(PkbPlayRecord* out) {
    // Clearing comes before the check for the match core, so a record made without one has an
    // empty cue list.
    PkbReactionCues::Clear(&out->selector.cues);
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    if (core == nullptr)
        return;
    PkbReactionCues::Context c{
        out, {nullptr, nullptr}, {nullptr, nullptr}, core->GetClock(), nullptr};
    for (int32_t t = 0; t < 2; ++t) {
        // A team that is not bound is handed on as null, while its state is passed either way.
        c.teams[t] = core->GetTeam(t)->IsBound() ? core->GetTeam(t) : nullptr;
        c.states[t] = core->GetTeamState(t);
    }
    if (auto* link = static_cast<PkbAppLink*>(GetComponent(0)))
        c.random = link->GetRandom();
    PkbReactionCues::Collect(&out->selector.cues, c, core->GetStatistics(),
                             dynamic_cast<PkbEffectService*>(GetComponent(PkbEffectService::kId)));
}

// Collects the candidates, sorts them, expands them into sub-candidates and resets the role table.
// With holdersOwn set it plays the situation as kind 0 instead. False means that nothing was
// decided: there is no selector, or the fallback does not apply.
bool PkbPlayTimeline::DecideOpenPlay(PkbPlayRecord* out, const PkbPlayRecord* previous,
                                     bool holdersOwn) {
    auto* selector = dynamic_cast<PkbPlaySelector*>(GetComponent(PkbPlaySelector::kId));
    if (selector == nullptr)
        return false;
    PkbSelectorBlock& sel = out->selector;
    PkbSelectorView view = PkbPlaySelector::ViewOf(
        *out, previous, previous != nullptr ? &previous->selector.roles : nullptr,
        previous != nullptr ? &previous->selector.plays : nullptr);
    if (holdersOwn) {
        // Kind 0 was already tried if the situation had it, and the holder's own play needs a
        // holder.
        if (view.playKind <= 0 || !view.possession.IsPlayer())
            return false;
        view.playKind = 0;
    }
    PkbPlayCandidateList& plays = sel.plays;
    selector->CollectCandidates(&plays, PkbPlayCandidateList::kCandidates, &sel.availability, view);
    plays.marked = -1;
    // Marks the last candidate with a valid kind, in the order of collection and not of priority.
    for (int32_t i = 0; i < plays.count; ++i)
        if (plays.items[i].kind >= 0 && plays.items[i].kind < PkbPlaySelector::kKinds)
            plays.marked = i;
    // Only the index list is sorted and the candidates stay in place, so the marked index remains
    // valid and can be compared with the sub-candidates' candidate index below.
    PkbPlaySelector::SortCandidates(plays.order, plays.items, plays.count);
    PkbSubCandidateList& subs = sel.subCandidates;
    selector->BuildSubCandidates(&subs, PkbSubCandidateList::kSubCandidates, plays,
                                 sel.availability, view);
    subs.marked = -1;
    for (int32_t i = 0; i < subs.count; ++i)
        if (subs.items[i].candidate == plays.marked)
            subs.marked = i;
    // Comes after the collection, so that the role table is reset against an availability table
    // that already has the chosen players' marks.
    PkbPlaySelector::ResetRoleTable(&sel.roles, view, sel.availability);
    return true;
}

// Makes one record at the cursor and moves on. Returns 0 without changing anything when the ring
// has no memory or the cursor slot is still in use. With keepRestart set, the result also updates
// what a later restart begins from.
int32_t PkbPlayTimeline::SimulateNext(uint8_t keepRestart) {
    Ring& r = rings_[0];
    if (r.records == nullptr || r.states == nullptr || r.capacity <= 0)
        return 0;
    const int32_t slot = r.cursor;
    // A record that was simulated but not yet marked done must not be overwritten, so simulation
    // can run at most one ring length ahead of its reader.
    if (r.states[slot] != kFree && r.states[slot] != kDone)
        return 0;
    // The record before this one stays in its slot after it was recycled, so a continuing play
    // always has it.
    const PkbPlayRecord* previous = nullptr;
    if (fresh_ == 0) {
        const PkbPlayRecord& last = r.records[(r.cursor + r.capacity - 1) % r.capacity];
        // The serial has to be the newest one given out; this rejects a slot that was reset or
        // holds something older.
        previous = last.serial == r.newest && r.newest >= 0 ? &last : nullptr;
    }
    const int32_t serial = r.newest + 1;
    r.newest = serial;
    if (previous == &r.records[slot]) {
        // A ring of one: the record before is the slot written.
        const PkbPlayRecord before = *previous;
        // RunStep clears its output before it reads the previous record, so with one shared slot
        // it needs this copy.
        RunStep(&r.records[slot], serial, &before);
    } else {
        RunStep(&r.records[slot], serial, previous);
    }
    fresh_ = 0;
    const PkbPlayRecord& made = r.records[slot];
    if (keepRestart != 0) {
        // The dead-ball record is kept only from a stoppage, so play that goes on does not replace
        // the last one stored. The score is taken from each record.
        if (static_cast<uint32_t>(made.deadBall.code) < 14u)
            stored_ = made.deadBall;
        restartBytes_[0] = made.score[0];
        restartBytes_[1] = made.score[1];
    }
    // The slot written is the one before the cursor, unless the ring was reset meanwhile: then
    // the next reset takes every slot.
    wrapped_[0] = wrapped_[0] || r.cursor != slot;
    // With capacity 4, writing slot 3 brings the cursor back to 0 and sets the wrapped flag, after
    // which a reset has to clear all the slots.
    r.cursor = (r.cursor + 1) % r.capacity;
    wrapped_[0] = wrapped_[0] || r.cursor == 0;
    // Writing over a done record that was not recycled leaves the count at the capacity, since the
    // oldest record is replaced by the newest.
    r.count = r.count + 1 < r.capacity ? r.count + 1 : r.capacity;
    r.states[slot] = kSimulated;
    return 1;
}

// Starts the main line again from the last stoppage kept by SimulateNext. The stored block is
// turned into the pending setup, from which RunStep builds the next record.
void PkbPlayTimeline::ResumeFromRestart() {
    ResetRing(0);
    working_ = stored_;
    if (auto* actions = dynamic_cast<PkbActionSystem*>(GetComponent(PkbActionSystem::kId)))
        actions->SetupRestart(&pending_, working_);
    // Takes the low bit of the newest serial, which the reset above left in place: serial 41 gives
    // 1. PlanRestartHint compares this value with a team index.
    if ((Word(pending_, 1) == 4 || Word(pending_, 1) == 5) && Word(pending_, 2) > 6 &&
        Word(pending_, 3) == 0)
        parity_ = rings_[0].newest & 1;
    fresh_ = 1;
}

// Simulates a trial line from the pending restart up to its next stoppage, keeps the aim found
// there as the hint, and discards the records. It acts only when word 1 of the setup is 4 or 5.
// The serials used by the trial are not given back.
void PkbPlayTimeline::PlanRestartHint() {
    if (Word(pending_, 1) != 4 && Word(pending_, 1) != 5)
        return;
    hint_ = {0xffff, -1};
    hinting_ = true;
    // Ends at a stoppage or when no slot can be written. The argument 0 keeps the trial from
    // changing the stored stoppage and score.
    while (IsStopped(0) == 0 && SimulateNext(0) != 0) {
    }
    hinting_ = false;
    if (const PkbPlayRecord* stopped = GetNewestStopped(0)) {
        if (static_cast<uint32_t>(stopped->aim.aim) < 4u)
            hint_ = stopped->aim;
        if (stopped->period.counterA > 6) {
            const int32_t team =
                stopped->side == 0 || stopped->side == 1 ? stopped->teamOfSide[stopped->side] : -1;
            // Above a counter of 6 the parity overrules the simulated aim. If it equals the team
            // on the record's side, the aim becomes 0; otherwise an aim of 0 becomes 2 and other
            // aims stay. With parity 1 and team 1, aim 3 turns into 0.
            if (parity_ == team && hint_.aim != 0)
                hint_.aim = 0;
            else if (parity_ != team && hint_.aim == 0)
                hint_.aim = 2;
        }
    }
    // Drops the trial records, so the real line starts from the same pending restart, now with the
    // hint.
    ResetMainLine();
}

const PkbPlayTimeline::CategoryRow* PkbPlayTimeline::GetCategory(int32_t c) {
    // The table is built once, on the first call, and shared afterwards. A category outside 0 to
    // 36 gives null, which callers have to check.
    static const auto kRows = [] {
        struct Table {
            CategoryRow rows[37];
        } t{};
        for (int32_t i = 0; i < 37; ++i) {
            CategoryRow& r = t.rows[i];
            r.flag = (i == 7 || i == 10 || (i >= 13 && i <= 15) || (i >= 20 && i <= 23) || i == 32)
                         ? 1
                         : 0;
            r.blocking =
                (i == 4 || i == 11 || i == 12 || (i >= 13 && i <= 15) || (i >= 17 && i <= 22) ||
                 i == 24 || i == 26 || i == 28 || i == 29 || (i >= 31 && i <= 35))
                    ? 1
                    : 0;
            // 255 means no replacement, as RemapCategory accepts only values below 37.
            r.remap = (i == 13 || i == 14 || i == 20 || i == 21) ? 15 : (i == 18 ? 17 : 255);
            // Categories 19 and 31 have no first contact; the others take it on the attacking
            // side's first slot.
            r.contactSide = (i == 19 || i == 31) ? -1 : 0;
            // The value is a column of the actor slot table: 0 attacking, 1 other. With -1 no
            // column matches, so UpdateBallContact sets no first contact for that category.
            r.contactIndex = r.contactSide;
            // Categories 4, 12, 19, 31 and 36 match none of the branches and get 255, no cue
            // class.
            if (i == 0 || (i >= 13 && i <= 15) || i == 20 || i == 21)
                r.cueClass = 1;
            else if ((i >= 1 && i <= 3) || i == 11)
                r.cueClass = 2;
            else if ((i >= 16 && i <= 18) || (i >= 22 && i <= 27))
                r.cueClass = 3;
            else if (i >= 5 && i <= 7)
                r.cueClass = 4;
            else if (i >= 8 && i <= 10)
                r.cueClass = 5;
            else if ((i >= 28 && i <= 30) || (i >= 32 && i <= 35))
                r.cueClass = 6;
            else
                r.cueClass = 255;
        }
        return t;
    }();
    return (c >= 0 && c < 37) ? &kRows.rows[c] : nullptr;
}

// Replaces some categories once the attacking team has a score above 8, outside periods 4 and 5.
// At 9, category 18 becomes 17; at 8 it stays 18. The score is indexed by team and not by side,
// hence the lookup through teamOfSide. An unknown category gives 0.
int32_t PkbPlayTimeline::RemapCategory(int32_t category, const PkbPlayRecord& r) {
    const CategoryRow* row = GetCategory(category);
    if (row == nullptr)
        return 0;
    const int32_t team = (r.side == 0 || r.side == 1) ? r.teamOfSide[r.side] : -1;
    const bool strong = (team == 0 || team == 1) && r.score[team] > 8;
    if (r.period.period != 4 && r.period.period != 5 && strong && row->remap < 37)
        return row->remap;
    return category;
}

// Carries the contact record forward: it starts as a copy of the previous one, and the chosen
// action's filled roles replace the first and second contact. The output must not be the same
// object as the previous record, which is still read after the output has changed.
void PkbPlayTimeline::UpdateBallContact(PkbBallContact* out, const PkbBallContact& previous,
                                        const PkbPair flight[8], int32_t category,
                                        const PkbActionChoice& c, const PkbPlayRecord& n) {
    *out = previous;
    out->flags[0] = out->flags[1] = 0;
    const CategoryRow* row = GetCategory(category);
    if (row != nullptr) {
        bool claimed[2] = {false, false};
        bool secondSet = false;
        for (int32_t slot = 0; slot < 8; ++slot) {
            const PkbPair p = c.roles[slot];
            if (c.roleFlags[slot] == 0 || !p.IsPlayer())
                continue;
            const PkbActorSlotProps& props = kPkbActorSlots[slot];
            // The first slot of each column claims it; the category's column names the first
            // contact.
            for (int32_t j = 0; j < 2; ++j) {
                const bool column = j == 0 ? props.attacking != 0 : props.other != 0;
                if (!column || claimed[j])
                    continue;
                // Only the first filled slot of a column counts. With players in slots 1 and 2,
                // slot 1 becomes the first contact and slot 2 is passed over.
                claimed[j] = true;
                if (props.inUse == 0 || j != row->contactIndex)
                    continue;
                // When the same player touches the ball again, the earlier predecessor is kept.
                // Otherwise the last toucher becomes the predecessor if he is on the same side,
                // and a change of side leaves none.
                if (p != previous.first)
                    out->previous = p.side == previous.first.side && previous.first.IsPlayer()
                                        ? previous.first
                                        : PkbPair{-1, -1};
                out->first = p;
            }
            // Slot 3 may belong to either side and is left out, so the second contact comes from
            // the first filled of slots 1, 2 and 7. The first contact is settled earlier in the
            // same pass, which lets the comparison below reuse its predecessor.
            if (row->flag != 0 && !secondSet && props.inUse != 0 && props.other == 0) {
                secondSet = true;
                out->second = p;
                if (p == out->first)
                    out->secondPrevious = out->previous;
                else if (p != previous.first)
                    out->secondPrevious = previous.first.IsPlayer() && previous.first.side == p.side
                                              ? previous.first
                                              : PkbPair{-1, -1};
            }
            // A teammate of the one who had the ball before, named in the flight that brought
            // it, gives the first flag.
            const bool sideColumn = (row->contactSide == 0 && props.attacking != 0) ||
                                    (row->contactSide == 1 && props.other != 0);
            // Of the actor slots only slot 2 is both looked up through the option and purely
            // attacking, so its player alone can raise this flag.
            if (props.inUse != 0 && props.fromOption != 0 && sideColumn &&
                previous.first.IsPlayer() && p != previous.first && p.side == previous.first.side &&
                props.other == 0 && flight != nullptr) {
                for (int32_t k = 0; k < 8; ++k)
                    if (flight[k] == previous.first)
                        out->flags[0] = 1;
            }
        }
    }
    // A predecessor of the second contact has to be on that player's side and must not be the one
    // in the side's role 6 slot. The check also covers a value carried over from the previous
    // record.
    PkbPair& d = out->secondPrevious;
    if (d.IsPlayer() && (d.side != out->second.side || d.slot == n.role6Slot[d.side]))
        d = {-1, -1};
    // The plan's first actor made the first contact of a category that does not block it.
    const PkbPlan* plan = n.plans.current == 0 ? n.plans.At(0) : nullptr;
    if (plan != nullptr && row != nullptr && row->blocking == 0) {
        const PkbRoleRef a = PkbActionSystem::GetPlanFirstParticipant(*plan);
        const PkbRoleRef b = PkbActionSystem::GetPlanSecondParticipant(*plan);
        if (a.role < 8 && a.pair.IsPlayer() && b.role < 8 && b.pair.IsPlayer() &&
            a.pair == out->first)
            out->flags[1] = 1;
    }
}

// Makes option n the record's choice. The choice is cleared first, so an index out of range leaves
// no roles, no flags and motion 0xffff, which stands for no action.
void PkbPlayTimeline::SelectOption(PkbPlayRecord* r, int32_t n) {
    if (r == nullptr)
        return;
    PkbActionChoice& c = r->choice;
    c.candidate = n;
    c.params = PkbActionParams{};
    c.params.ballActor = 255;
    for (int32_t i = 0; i < 8; ++i) {
        c.roleFlags[i] = 0;
        c.roles[i] = kPkbNoPair;
    }
    if (n < 0 || n >= r->candidateCount || n >= PkbPlayRecord::kCandidates) {
        c.motion = 0xffff;
        return;
    }
    // The option's motion and where its ball goes; the actor of a teammate option takes the
    // motion's first role.
    const PkbCandidate& option = r->candidates[n];
    const PkbMotionChoice m = PkbFromWords<PkbMotionChoice>(option.evaluation);
    c.motion = static_cast<uint16_t>(m.motion);
    for (int32_t k = 0; k < 3; ++k)
        c.params.target[k] = m.ballTarget[k];
    c.params.targetFacing = m.direction;
    c.params.maxBallSpeed = m.kickValue;
    const PkbTarget t = PkbFromWords<PkbTarget>(option.target);
    c.params.kickKind = PkbTargetCodeTable::KickKind(t.code);
    // The chosen plan's participants take their roles; the option's actor plays role 1.
    if (const PkbPlan* plan = r->plans.current == 0 ? r->plans.At(0) : nullptr)
        for (const PkbRoleRef& ref : plan->participants)
            if (ref.role < 8 && ref.pair.IsPlayer())
                c.roles[ref.role] = ref.pair;
    // Comes after the plan's participants, so the option's actor wins when both name a player for
    // role 1.
    if (option.actor.IsPlayer())
        c.roles[1] = option.actor;
    // The flags depend on both the motion and the roles, so they are set last.
    SetRoleFlags(&c);
}

// Flags the roles that take part in the motion. The ball, role 0, needs no player; a role from 1
// to 7 that the motion uses but nobody fills stays unflagged. A motion outside the table leaves
// all flags 0.
void PkbPlayTimeline::SetRoleFlags(PkbActionChoice* c) {
    // One plan of the motion gives every role's part (variant 1): the ball's, and each
    // player role's that has a player.
    uint8_t part[8] = {};
    if (c->motion < PkbActionSystem::kMotions)
        PkbOutcomeJudge::GetParticipation(part, c->motion, 1);
    c->roleFlags[0] = part[0] != 0 ? 1 : 0;
    for (int32_t i = 1; i < 8; ++i)
        c->roleFlags[i] = (c->roles[i].IsPlayer() && part[i] != 0) ? 1 : 0;
}

// Leaves the choice as it is when its motion is valid and each player role of that motion is
// filled. Otherwise the flags are rewritten from the motion, and every role taking part gets the
// pair {0, 0}, including slot 0 and roles that had a player.
void PkbPlayTimeline::ValidateActors(PkbActionChoice* c) {
    if (c == nullptr)
        return;
    // An id outside the table is read as motion 0; the block keeps its own id, so that no
    // action stays 0xffff.
    const bool replaced = c->motion < 0 || c->motion >= PkbActionSystem::kMotions;
    const int32_t motion = replaced ? 0 : c->motion;
    bool complete = !replaced;
    // One plan of the motion gives every slot's part (variant 1).
    uint8_t flags[8];
    PkbOutcomeJudge::GetParticipation(flags, motion, 1);
    for (int32_t i = 0; i < 8; ++i) {
        flags[i] = flags[i] != 0 ? 1 : 0;
        // Slot 0 is the ball; slots 1-7 need a player.
        if (i > 0 && flags[i] != 0 && !c->roles[i].IsPlayer())
            complete = false;
    }
    if (complete)
        return;
    for (int32_t i = 0; i < 8; ++i) {
        c->roleFlags[i] = flags[i];
        if (flags[i] != 0)
            c->roles[i] = {0, 0};
    }
}

// Gives the code of the cue whose time lies after c and not after b, or 255 for none. The ball's
// scheduled time is tested first and yields the kick kind's code; failing that, the motion's own
// cue for the row is tried. As the start is excluded and the end included, windows that follow
// each other report a time on their border once.
int32_t PkbPlayTimeline::ActionCueInWindow(const PkbPlayRecord& record, int32_t cueRow, float b,
                                           float c) {
    const PkbActionChoice& choice = record.choice;
    if (choice.motion >= 1148 || choice.roleFlags[0] == 0)
        return 255;
    // With c = 1.0 and b = 1.1, a time of 1.1 falls in this window and not in the one that starts
    // at 1.1.
    const float e = choice.schedule[0].second.time;
    const int32_t kind = choice.params.kickKind;
    if (c < e && e <= b && kind >= 0 && kind < PkbKickKind::kKinds)
        return PkbKickKind::GetCodeD(kind);
    const int32_t variant = choice.tail.variant;
    if (variant < 0 || variant >= 4)
        return 255;
    float offset = 0.0f;
    int32_t code = 255;
    PkbOutcomeJudge::GetAnimValue(&offset, &code, choice.motion, variant, cueRow);
    // An offset of 0 or less, which is also the starting value, means that there is no cue.
    if (offset <= 0.0f)
        return 255;
    // The offset counts from the record's third step time: 12.0 with an offset of 0.5 gives 12.5.
    const float at = record.stepTimes[2] + offset;
    return (c < at && at <= b) ? (code & 0xff) : 255;
}
