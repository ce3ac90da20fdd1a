#pragma once
// Component 4, the play scheduler: sets the match up and tears it down for the other
// components, begins and ends the presentation objects, and runs the line-up players' stamina
// recovery and per-frame hooks. The match core calls it at its places in the match flow. It
// decides how far ahead the play timeline simulates, and takes simulated plays into a
// presentation list of at most 12 entries that it hands back to the timeline once shown.
#include <cfloat>
#include <cstdint>

#include "standard/pkb/action/PkbPlayRecord.h"
#include "standard/pkb/core/PkbComponent.h"

class PkbBall;
class PkbMatchCore;
class PkbPlayTimeline;

// A play in the presentation list. States: 0 empty, 1 queued, 2 ready, 3 playing,
// 4 finishing, 5 done.
struct PkbPresentationEntry {
    int32_t state = 0;
    int32_t nextSerial = -1;  // -1 for a play that ends in a stoppage, else its own serial
    int32_t serial = -1;
    int32_t ring = -1;
    float start = 0.0f;
    int32_t spare = 0;
    float end = 0.0f;
    float previousStart = FLT_MIN;
    float previousEnd = FLT_MIN;
    uint8_t started = 0;
    uint8_t finished = 0;
    float extra = 0.0f;
    int16_t sceneId = -1;
    uint8_t category = 255;
};

class PkbPlayScheduler : public PkbComponent {
  public:
    static constexpr int32_t kId = 4;
    static constexpr int32_t kEntries = 12;
    // Twice this many frames of shown plays ahead count as a full buffer.
    static constexpr float kLookAhead = 10.0f;

    // The simulation target for a look-ahead window on a ring: done records are recycled
    // when the ring holds the window, and the target rises past the newest play while the
    // ring has room and the buffer of plays to show is short.
    void PlanAhead(int32_t window, int32_t ring);
    void SyncLimit() { SetLimit(target_); }
    void SetLimit(int32_t limit) { limit_ = limit < target_ ? limit : target_; }
    // Simulates until the newest play reaches the limit or the main ring stops; true when it
    // stopped.
    bool SimulateAhead();
    // Simulated plays of a ring, oldest first, into the list (set being presented); a play
    // that ends in a stoppage is the last taken.
    void Enqueue(int32_t ring);
    // Queued entries become ready; returns how many did.
    int32_t PrepareEntries(int32_t ring);
    // Once per simulated play: the individual instructions' timers of both teams run by the
    // seconds; an expired one leaves the active list and its effects end.
    void AdvanceTime(int32_t seconds, const PkbPlayRecord* record);
    // The situation's time counter grows by the frames shown; with the flag clear its
    // reference point becomes the current play's ball and the match time of the frame shown.
    void AddSituationTime(int32_t frames, int32_t taken);
    // At a safe point: the side's pending player instructions (state 1) become active, each
    // in the active slot of its player or the next one (at most 3), start their reactions
    // and count down at once unless the instruction cut-in plays (presentation switch 6).
    void ApplyInstructions(int32_t side);
    // Before simulating after a stoppage: the timeline's set-piece hint.
    void HintRestart();
    // The timeline resumes from the stored restart.
    void Restart(uint8_t formationFlags);
    // Removes shown plays from the front, keeping two before the first pending one (at least
    // one with the force flag); their records are set done in the timeline.
    void Consume(int32_t ring);
    void SetForce() { force_ = 1; }
    void ClearEntries();
    // The restart's clear: the situation's restart reset, then an empty list.
    void ClearForRestart();
    // Runs the entries' windows by f frames: ready entries start while the budget the earlier
    // ones leave allows, playing ones finish with their motion, finishing ones end with their
    // play's duration.
    void Advance(float frames);
    // Takes up to five unfinished entries straight to done and moves the later windows by the
    // match time they covered.
    void SkipEntries();
    // The largest end - previous end over the entries from ready on, whole frames, at least 0.
    int32_t GetStepFrames() const;
    // True when an entry with the serial is done or no entry has it.
    bool IsSerialDone(int32_t serial) const;
    int32_t GetFirstShownSerial() const;
    // Once the main ring has stopped and no pending entry's play is still held: the stopped
    // play's restart block, and true.
    bool GetStoppagePairs(PkbDeadBallRecord* out);

    int32_t GetEntryCount() const { return count_; }
    const PkbPresentationEntry* GetEntry(int32_t i) const {
        return (i >= 0 && i < kEntries) ? &entries_[i] : nullptr;
    }
    PkbPresentationEntry* EntryAt(int32_t i) {
        return (i >= 0 && i < kEntries) ? &entries_[i] : nullptr;
    }
    int32_t GetTarget() const { return target_; }
    int32_t GetLimit() const { return limit_; }
    // The last entry playing, finishing or done; the first queued, ready, playing or
    // finishing; null when none.
    const PkbPresentationEntry* GetCurrentEntry() const;
    const PkbPresentationEntry* GetFirstPendingEntry() const;
    int32_t GetCurrentSerial() const {
        const PkbPresentationEntry* e = GetCurrentEntry();
        return e != nullptr ? e->serial : -1;
    }

    // Clock and pitch constants, the teams', players' and team states' match begin, the
    // elevens' begin and the play timeline's rings.
    virtual void SetupMatch();
    // The matching end steps and the timeline's release.
    virtual void EndMatch();
    // The situation's begin and the position snapshot's begin and fill.
    virtual void BeginPresentation();
    virtual void EndPresentation();
    // Every line-up player's stamina rises by 10, 5 or 2 per cent of the full 9999 for kind 0,
    // 1 or 2, scaled by the player's recovery factor; other kinds change nothing.
    virtual void RecoverStamina(int32_t kind);
    // The kick-off or restart placement: the position snapshot's restart (the elevens' and the
    // ball's placement come with the line-up and ball motion).
    virtual void PlaceRestart();
    // The teams' and line-up players' per-frame hooks, then the ball's; returns the ball.
    virtual PkbBall* FrameHooks();
    // Whether the match ends at the situation's current stoppage (restart kinds 1, 12, 13 at
    // the end of a half, of extra time, or in a shoot-out that one side can no longer draw).
    bool TestSituation();

  private:
    static void Shift(PkbPresentationEntry& e, float x);
    PkbMatchCore* Core();
    PkbPlayTimeline* Timeline();
    bool BufferShort(int32_t ring);

    int32_t count_ = 0;
    PkbPresentationEntry entries_[kEntries];
    uint8_t force_ = 0;
    int32_t target_ = -1;
    int32_t limit_ = -1;
    int32_t cleared_ = 0;
};
