// The play scheduler's simulation planning and presentation list.
#include <algorithm>

#include "standard/core/FloatToInt.h"
#include "standard/pkb/PkbKickBuilder.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlaySchedulerOps.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/effect/PkbEffectService.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"

namespace {

// The unsigned compare tests both ends of the range at once: codes 0 to 13 count as a stop, while
// -1 becomes a huge value and does not.
bool Stopped(const PkbPlayRecord& r) {
    return static_cast<uint32_t>(r.deadBall.code) < 14u;
}

// The frames a play takes before the next one starts.
float StartTime(const PkbPlayRecord& r) {
    return r.stepTimes[0];
}

}  // namespace

// Leaves force_ alone; ClearForRestart resets that separately.
void PkbPlayScheduler::ClearEntries() {
    for (PkbPresentationEntry& e : entries_)
        e = PkbPresentationEntry{};
    count_ = 0;
    cleared_ = 0;
}

// Returns the last match, not the first: with states 5, 4, 3, 2 it is the third entry, the newest
// one that has started.
const PkbPresentationEntry* PkbPlayScheduler::GetCurrentEntry() const {
    const PkbPresentationEntry* found = nullptr;
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[i].state >= 3 && entries_[i].state <= 5)
            found = &entries_[i];
    return found;
}

// Takes the first entry that is not finished, so unlike GetCurrentEntry it also accepts entries
// still waiting to start. States 3 and 4 satisfy both.
const PkbPresentationEntry* PkbPlayScheduler::GetFirstPendingEntry() const {
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[i].state >= 1 && entries_[i].state <= 4)
            return &entries_[i];
    return nullptr;
}

// Tells PlanAhead whether the plays left to show are too few. A current entry whose play has left
// the timeline counts as short.
bool PkbPlayScheduler::BufferShort(int32_t ring) {
    PkbPlayTimeline* t = Timeline();
    if (t == nullptr)
        return false;
    const PkbPresentationEntry* current = GetCurrentEntry();
    if (current == nullptr) {
        const PkbPresentationEntry* pending = GetFirstPendingEntry();
        const PkbPlayRecord* r =
            pending != nullptr ? t->FindBySerial(pending->serial, pending->ring) : nullptr;
        // With nothing started yet, the buffer is long enough only if the first waiting play still
        // exists and begins from a restart of kind 0 to 6.
        return pending == nullptr || r == nullptr || static_cast<uint32_t>(r->restart.kind) >= 7u;
    }
    const PkbPlayRecord* r = t->FindBySerial(current->serial, current->ring);
    if (r == nullptr)
        return true;
    // Sums the frames still to show: the rest of the current play plus the whole plays after it,
    // leaving out the newest. With current serial 4 at end 30 of 90, newest serial 7, and plays 5
    // and 6 taking 50 and 40, ahead is 60 + 50 + 40 = 150.
    float ahead = StartTime(*r) - current->end;
    const int32_t newest = t->GetNewestSerial(ring);
    for (int32_t s = current->serial + 1; s < newest; ++s)
        if (const PkbPlayRecord* next = t->FindBySerial(s, ring))
            ahead += StartTime(*next);
    return ahead <= 2.0f * kLookAhead;
}

// Raises target_, the serial the ring should be filled to, and frees old plays once the ring holds
// a full window. It simulates nothing itself.
void PkbPlayScheduler::PlanAhead(int32_t window, int32_t ring) {
    PkbPlayTimeline* t = Timeline();
    if (t == nullptr)
        return;
    const int32_t capacity = t->GetCapacity(ring);
    window = std::min(window, capacity);
    if (t->GetCount(ring) >= window) {
        while (t->RecycleOldest(ring) != 0) {
        }
    }
    const int32_t newest = t->GetNewestSerial(ring);
    // An earlier target that is not reached yet stays in force. After a stop it cannot be reached,
    // so the target falls back to the newest serial.
    if (newest < target_ && t->IsStopped(ring) == 0)
        return;
    target_ = newest;
    for (;;) {
        if (t->IsStopped(ring) != 0)
            return;
        const int32_t held = t->GetCount(ring);
        const PkbPlayRecord* last = t->GetNewest(ring);
        // target_ + held - newest is the number of plays held once the target is reached. With
        // window 5, 3 held and newest serial 10, the target climbs from 10 to 12, where 12 + 3 -
        // 10 = 5 ends the loop, provided the capacity allows it.
        bool rise = target_ + held - newest < window;
        bool shortBuffer = false;
        // Applies only while the target has not been raised past the newest play, so a full window
        // gains at most one extra play per call.
        if (!rise && last != nullptr && last->serial >= target_) {
            shortBuffer = last->choice.roleFlags[0] == 0 || BufferShort(ring);
            rise = shortBuffer;
        }
        // The ring never has to hold its whole capacity ahead.
        if (!rise || target_ + 1 + held - newest >= capacity)
            return;
        ++target_;
        if (shortBuffer)
            return;
    }
}

// Simulates ring 0 up to limit_ and returns true if the ring ended at a stop. The limit is soft:
// while the newest play has roleFlags[0] at zero, simulation carries on past it.
bool PkbPlayScheduler::SimulateAhead() {
    PkbPlayTimeline* t = Timeline();
    if (t == nullptr)
        return false;
    auto* logic = dynamic_cast<PkbMatchLogic*>(GetComponent(PkbMatchLogic::kId));
    for (;;) {
        const PkbPlayRecord* newest = t->GetNewest(0);
        if (t->IsStopped(0) != 0)
            return true;
        if (newest != nullptr && newest->serial >= limit_ && newest->choice.roleFlags[0] != 0)
            return false;
        // Both values are taken before SimulateNext, which makes another play the newest and may
        // change the fresh-start answer.
        const float before = newest != nullptr ? newest->period.time : 0.0f;
        const bool continues = newest != nullptr && !t->IsFreshStart();
        if (t->SimulateNext(1) == 0)
            return t->IsStopped(0) != 0;
        const PkbPlayRecord* made = t->GetNewest(0);
        // A fresh play has no play before it to take the time from.
        if (made != nullptr)
            AdvanceTime(continues ? TruncToInt32((made->period.time - before) / 30.0f) : 0, made);
        // Without the match logic the statistics are skipped but simulation goes on. Otherwise the
        // restart that opened the play is counted first, then the play, then the dead ball that
        // ended it.
        if (logic != nullptr && made != nullptr) {
            if (static_cast<uint32_t>(made->restart.kind) < 7u)
                logic->OnEventStats(made->restart);
            logic->OnPlayStats(*made);
            if (Stopped(*made))
                logic->OnRestartStats(made->deadBall, made->period);
        }
    }
}

// Turns simulated plays into presentation entries in serial order. An entry's state then goes from
// 1 (queued) to 2 (prepared), 3 (running), 4 (waiting for its play time to run out) and 5
// (finished).
void PkbPlayScheduler::Enqueue(int32_t ring) {
    PkbPlayTimeline* t = Timeline();
    if (t == nullptr)
        return;
    const int32_t newest = t->GetNewestSerial(ring);
    for (int32_t s = t->GetOldestSerial(ring); s <= newest; ++s) {
        const int32_t state = t->GetState(s, ring);
        const PkbPlayRecord* r = t->FindBySerial(s, ring);
        // A gap ends the scan, so a later play is never queued ahead of a missing one.
        if (state == 0 || state == PkbPlayTimeline::kFree || r == nullptr)
            return;
        if (state == PkbPlayTimeline::kSimulated) {
            // Plays that do not fit stay kSimulated, and a later call picks them up.
            if (count_ >= kEntries)
                return;
            PkbPresentationEntry& e = entries_[count_++];
            e = PkbPresentationEntry{};
            e.state = 1;
            e.serial = s;
            e.ring = ring;
            e.sceneId = static_cast<int16_t>(r->choice.motion);
            e.category = static_cast<uint8_t>(r->choice.tail.actionKind);
            // Marking the play as presenting keeps the next scan from queuing it twice.
            t->SetState(r, PkbPlayTimeline::kPresenting, ring);
        }
        // Nothing beyond a dead ball is queued, even when the stopped play already had its entry.
        if (Stopped(*r))
            return;
    }
}

int32_t PkbPlayScheduler::PrepareEntries(int32_t ring) {
    PkbPlayTimeline* t = Timeline();
    int32_t made = 0;
    for (int32_t i = 0; i < count_ && i < kEntries; ++i) {
        PkbPresentationEntry& e = entries_[i];
        if (e.state != 1)
            continue;
        const PkbPlayRecord* r = t != nullptr ? t->FindBySerial(e.serial, ring) : nullptr;
        e.state = 2;
        // Despite its name, nextSerial gets the entry's own serial, or -1 for a play that ends in
        // a stop. Advance tests that -1 to hold the entry back until earlier ones finish and to
        // start it in state 4.
        e.nextSerial = (r != nullptr && Stopped(*r)) ? -1 : e.serial;
        ++made;
    }
    return made;
}

void PkbPlayScheduler::HintRestart() {
    if (PkbPlayTimeline* t = Timeline())
        t->PlanRestartHint();
}

void PkbPlayScheduler::Restart(uint8_t formationFlags) {
    (void)formationFlags;
    if (PkbPlayTimeline* t = Timeline())
        t->ResumeFromRestart();
}

// Drops finished entries from the front while keeping two entries before the first that has not
// started. States 5, 5, 4, 2 give done 2 and pending 3, so n is min(2, 1) = 1 and one entry goes.
void PkbPlayScheduler::Consume(int32_t ring) {
    (void)ring;
    PkbPlayTimeline* t = Timeline();
    int32_t done = 0;
    while (done < count_ && entries_[done].state == 5)
        ++done;
    int32_t pending = count_;
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[i].state <= 2) {
            pending = i;
            break;
        }
    int32_t n = std::min(done, pending - 2);
    // A forced call handles at least one entry even if it is still running; it is marked finished
    // on the way out.
    if (force_ != 0)
        n = std::max(n, 1);
    if ((done > 0 && pending > 2) || force_ != 0) {
        int32_t k = 0;
        for (int32_t removed = 0; removed < n && k < count_; ++removed) {
            PkbPresentationEntry& e = entries_[k];
            e.state = 5;
            const PkbPlayRecord* r = t != nullptr ? t->FindBySerial(e.serial, e.ring) : nullptr;
            // An entry whose play is gone stays in the list as finished. It still uses up one of
            // the n removals, and k moves past it.
            if (r == nullptr) {
                ++k;
                continue;
            }
            t->SetState(r, PkbPlayTimeline::kDone, e.ring);
            for (int32_t j = k; j + 1 < count_; ++j)
                entries_[j] = entries_[j + 1];
            entries_[--count_] = PkbPresentationEntry{};
        }
    }
    // The force request lasts for one call, whether or not an entry was removed.
    force_ = 0;
}

void PkbPlayScheduler::ClearForRestart() {
    if (PkbMatchCore* core = Core())
        core->GetSituation()->ResetSlotPairs();
    ClearEntries();
    force_ = 0;
}

// Keeps the old start and end, so that GetStepFrames can tell how far the entry moved.
void PkbPlayScheduler::Shift(PkbPresentationEntry& e, float x) {
    e.previousStart = e.start;
    e.previousEnd = e.end;
    e.start += x;
    e.end += x;
}

// Moves the entries on by the given frames and starts waiting ones. x carries how far the first
// entry has run past its play time, less the play times of the entries after it; a waiting entry
// may start once x is not negative.
void PkbPlayScheduler::Advance(float frames) {
    PkbPlayTimeline* t = Timeline();
    float x = 0.0f;
    bool earlierRunning = false;
    for (int32_t i = 0; i < count_; ++i) {
        PkbPresentationEntry& e = entries_[i];
        e.started = 0;
        e.finished = 0;
        const PkbPlayRecord* r = t != nullptr ? t->FindBySerial(e.serial, e.ring) : nullptr;
        // The list is in play order, so an unprepared entry or a missing play blocks everything
        // behind it.
        if (e.state <= 1 || r == nullptr)
            return;
        if (e.state == 2) {
            if (x < 0.0f || (e.nextSerial == -1 && earlierRunning))
                return;
            // Shift adds the frames again below, so they come off first. If the previous play ends
            // at 62 of 60 in a 2-frame step, x is 2. With a lead stepTimes[1] of 10, start becomes
            // -10 and end 0, and the shift gives -8 and 2, so the 2-frame overrun is kept.
            x -= i > 0 ? frames : 1.0f;
            if (r->stepTimes[1] > 0.0f)
                x -= r->stepTimes[1];
            e.start = x;
            e.end = r->stepTimes[1] + x;
            e.state = e.nextSerial == -1 ? 4 : 3;
            e.started = 1;
            Shift(e, frames);
        } else if (e.state == 3 || e.state == 4) {
            Shift(e, frames);
            // One call changes the state at most once here: an entry that reaches 4 now can finish
            // on the next call at the earliest.
            if (e.state == 3 && !Stopped(*r) &&
                PkbOutcomeJudge::IsMotionFinished(r->choice.motion, r->choice.tail.variant,
                                                  static_cast<int32_t>(e.start))) {
                e.state = 4;
            } else if (e.state == 4 && e.end >= StartTime(*r)) {
                e.state = 5;
                e.finished = 1;
            }
        } else {
            // Finished entries keep moving, because the first entry's end still sets x for those
            // behind it.
            Shift(e, frames);
        }
        if (e.state >= 2 && e.state <= 4)
            earlierRunning = true;
        x = (i == 0 ? e.end : x) - StartTime(*r) - e.extra;
    }
}

// Finishes up to five entries at once. Queued entries in state 1 count towards the five but stay
// as they are.
void PkbPlayScheduler::SkipEntries() {
    PkbPlayTimeline* t = Timeline();
    const PkbPlayRecord* first = nullptr;
    const PkbPlayRecord* last = nullptr;
    bool firstMissing = false;
    int32_t taken = 0;
    int32_t i = 0;
    for (; i < count_ && taken < 5; ++i) {
        PkbPresentationEntry& e = entries_[i];
        if (e.state == 5)
            continue;
        ++taken;
        if (e.state <= 1)
            continue;
        const PkbPlayRecord* r = t != nullptr ? t->FindBySerial(e.serial, e.ring) : nullptr;
        if (first == nullptr && !firstMissing) {
            // If the first skipped play is missing there is no time to measure from. firstMissing
            // stops a later play from taking its place, and the shift below is left out.
            first = r;
            firstMissing = r == nullptr;
        }
        last = r;
        if (e.state == 2) {
            e.started = 1;
            e.start = e.end = 0.0f;
        }
        if (e.state == 2 || e.state == 3 || e.state == 4) {
            e.state = 5;
            e.finished = 1;
        }
    }
    if (first == nullptr || last == nullptr)
        return;
    // Match time runs in frames, so the clock's rate is one.
    const float shift = last->period.time - first->period.time;
    // Entries behind the skipped ones move on by the match time jumped over: with first at 300 and
    // last at 480 they shift by 180 frames.
    for (int32_t j = i; j < count_; ++j)
        if (entries_[j].state >= 2)
            Shift(entries_[j], shift);
}

// Gives the largest movement of the last shifts in whole frames, never negative: an end going from
// 10.0 to 11.5 counts as 1.
int32_t PkbPlayScheduler::GetStepFrames() const {
    float largest = 0.0f;
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[i].state >= 2)
            largest = std::max(largest, entries_[i].end - entries_[i].previousEnd);
    const int32_t whole = TruncToInt32(largest);
    return whole > 0 ? whole : 0;
}

// A serial without an entry counts as done. That covers plays Consume has removed, but also those
// not queued yet.
bool PkbPlayScheduler::IsSerialDone(int32_t serial) const {
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[i].serial == serial)
            return entries_[i].state == 5;
    return true;
}

int32_t PkbPlayScheduler::GetFirstShownSerial() const {
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[i].state >= 3 && entries_[i].state <= 5)
            return entries_[i].serial;
    return -1;
}

// Hands out the stored restart only when ring 0 has stopped and no unfinished entry still has a
// play to show. On false, out is not written.
bool PkbPlayScheduler::GetStoppagePairs(PkbDeadBallRecord* out) {
    PkbPlayTimeline* t = Timeline();
    if (t == nullptr || t->IsStopped(0) == 0)
        return false;
    for (int32_t i = 0; i < count_; ++i) {
        const PkbPresentationEntry& e = entries_[i];
        if (e.state >= 1 && e.state <= 4 && t->FindBySerial(e.serial, e.ring) != nullptr)
            return false;
    }
    *out = t->GetStoredRestart();
    return true;
}

// Moves a side's pending instructions into its active list, which holds at most three. Nothing
// happens, and the pending list is kept, unless the side has a record and plays at end 0 or 1.
void PkbPlayScheduler::ApplyInstructions(int32_t side) {
    PkbMatchCore* core = Core();
    PkbTeam* team = core != nullptr ? core->GetTeam(side) : nullptr;
    PkbTeamRecord* r = team != nullptr ? team->GetRecord() : nullptr;
    const int32_t half = r != nullptr ? core->GetSituation()->GetEndOfSide(side) : -1;
    if (r == nullptr || (half != 0 && half != 1))
        return;
    auto* effects = dynamic_cast<PkbEffectService*>(GetComponent(PkbEffectService::kId));
    const int32_t teams[2] = {core->GetSituation()->GetSideOfEnd(0),
                              core->GetSituation()->GetSideOfEnd(1)};
    // Entries: {order, state, catalogue id, duration, remaining, line-up position, elapsed}.
    PkbTeamRecord::ListEntry* pending = PkbTeam::PendingList(*r);
    PkbTeamRecord::ListEntry* active = r->lists[0];
    int32_t& pendingCount = PkbTeam::PendingCount(*r);
    const int32_t n = std::clamp(pendingCount, 0, 3);
    for (int32_t i = 0; i < n; ++i) {
        PkbTeamRecord::ListEntry& p = pending[i];
        if (p.words[1] != 1)
            continue;
        // An instruction for the same line-up position replaces the active one. Otherwise it is
        // appended, and with three already active the last one, slot 2, is overwritten.
        const int32_t count = std::clamp(r->listCount, 0, 3);
        int32_t slot = -1;
        for (int32_t k = 0; k < count && slot < 0; ++k)
            if (active[k].words[5] == p.words[5])
                slot = k;
        if (slot < 0) {
            slot = std::min(count, 2);
            r->listCount = std::min(count + 1, 3);
        }
        PkbTeamRecord::ListEntry& a = active[slot];
        a = p;
        a.words[1] = 2;
        p.words[1] = 0;
        const int32_t order = std::clamp(a.words[0], 0, 2);
        const PkbInstructionEntry& entry = instruction_entry(a.words[2]);
        // The reaction code is side * 3 + order, so side 1 with order 2 gives 5; AdvanceTime uses
        // the same code to take the effects away. Without a player in the slot the reactions are
        // skipped, but the instruction stays active.
        if (team->GetPlayerBySlot(a.words[5]) != nullptr && effects != nullptr) {
            for (int32_t k = 0; k < entry.reactionCount && k < 3; ++k)
                effects->ShowReaction(entry.reactions[k], side * 3 + order, half, teams,
                                      a.words[5]);
        }
        if (core->switches[6] == 0 || core->presentationOff != 0) {
            // No cut-in to wait for: the instruction counts down from now.
            a.words[4] = a.words[3];
            a.words[1] = 4;
        }
    }
    // This is a reference into the team record, so it empties the stored list, including entries
    // that were not in state 1.
    pendingCount = 0;
}

void PkbPlayScheduler::AddSituationTime(int32_t frames, int32_t taken) {
    PkbMatchCore* core = Core();
    PkbSituationRecord* r = core != nullptr ? core->GetSituation()->GetRecord() : nullptr;
    if (r == nullptr)
        return;
    // The play clock: the frames of play shown, which the motion entries are stamped against.
    r->timeA += frames;
    if (taken != 0)
        return;
    const PkbPresentationEntry* e = GetCurrentEntry();
    PkbPlayTimeline* t = Timeline();
    const PkbPlayRecord* play =
        e != nullptr && t != nullptr ? t->FindBySerial(e->serial, 0) : nullptr;
    if (play == nullptr)
        return;
    const PkbClockRecord* clock = core->GetClock()->GetRecord();
    // Without a clock record the rate is 0, and the reference time stays at the play's own time.
    const float rate = clock != nullptr ? clock->timeScale : 0.0f;
    // Time shown is held within the play: at time 900 and rate 1, an end of 45 in a play of 30
    // frames gives 930, not 945. The inner max keeps the upper bound from falling below the lower
    // one, which std::clamp requires.
    const float shown = std::clamp(e->end, 0.0f, std::max(play->stepTimes[0], 0.0f));
    for (int32_t k = 0; k < 3; ++k)
        r->reference[k] = play->positions.ballNow.position[k];
    r->reference[3] = std::max(play->period.time + shown * rate, 0.0f);
}

void PkbPlayScheduler::AdvanceTime(int32_t seconds, const PkbPlayRecord* record) {
    (void)record;
    PkbMatchCore* core = Core();
    if (core == nullptr)
        return;
    // Counted once per call, even when no time passes.
    if (PkbSituationRecord* situation = core->GetSituation()->GetRecord())
        ++situation->playCounter;
    auto* effects = dynamic_cast<PkbEffectService*>(GetComponent(PkbEffectService::kId));
    const int32_t sides[2] = {core->GetSituation()->GetSideOfEnd(0),
                              core->GetSituation()->GetSideOfEnd(1)};
    const int32_t frames = seconds * 30;
    for (int32_t s = 0; s < 2; ++s) {
        PkbTeamRecord* r = core->GetTeam(s)->GetRecord();
        if (r == nullptr)
            continue;
        // The team instruction counts down once shown; when it runs out its effects go.
        PkbTeamRecord::TimedOrder& order = r->timedOrder;
        if (order.state == 4) {
            order.remaining -= static_cast<float>(frames);
            if (order.remaining <= 0.0f) {
                order = {0, 0, 0.0f, 0.0f};
                // Codes 6 and 7 are the team instructions of sides 0 and 1; 0 to 5 belong to the
                // players' instructions below.
                if (effects != nullptr)
                    effects->ResetInstructionEffects(s == 0 ? 6 : 7, sides);
            }
        }
        // Entries: {order, state, catalogue id, duration, remaining, line-up position, elapsed}.
        PkbTeamRecord::ListEntry* list = r->lists[0];
        int32_t count = std::clamp(r->listCount, 0, 3);
        for (int32_t i = 0; i < count;) {
            int32_t* w = list[i].words;
            if (w[1] >= 1 && w[1] <= 3) {
                w[6] += frames;
            } else if (w[1] == 4) {
                // Frames spent in states 1 to 3 are collected in w[6] and charged once countdown
                // begins. With 300 remaining, 90 waited and a step of 60, 150 are left.
                w[4] -= frames + w[6];
                w[6] = 0;
                if (w[4] <= 0) {
                    // Taken before the entries move down, because w points into the slot about to
                    // be overwritten.
                    const int32_t code = s * 3 + std::min(w[0], 2);
                    for (int32_t j = i; j + 1 < count; ++j)
                        list[j] = list[j + 1];
                    list[--count] = PkbTeamRecord::ListEntry{{-1, 0, 0, 0, 0, -1, 0}};
                    r->listCount = count;
                    if (effects != nullptr)
                        effects->ResetInstructionEffects(code, sides);
                    // The next entry has moved into slot i, so i must not advance or that entry
                    // would miss its countdown.
                    continue;
                }
            }
            ++i;
        }
        // Status timers: a player's state runs out after its frames.
        PkbTeam* team = core->GetTeam(s);
        // With zero frames the loop is skipped, so a fresh play leaves the status timers alone. A
        // negative status means there is nothing to run out.
        for (int32_t slot = 0; slot < 11 && frames > 0; ++slot) {
            PkbPlayer* p = team->GetPlayerBySlot(slot);
            if (p == nullptr || p->GetStatus().status < 0)
                continue;
            const float left = p->GetStatus().statusEnd - static_cast<float>(frames);
            if (left <= 0.0f)
                p->ClearStatus();
            else
                p->SetStatusTime(left);
        }
    }
}
