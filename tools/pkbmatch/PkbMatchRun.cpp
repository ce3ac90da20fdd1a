/*
 * Plays one headless match from a MatchRun and gathers its course in a MatchOutcome. PlayMatch
 * seeds the random streams, builds squads and tie rules inside the outcome, and hands the engine
 * pointers to that same memory, so the outcome must live through the whole run. After each phase
 * step it picks up the plays the timeline has newly reported and hashes them, so that two runs can
 * be compared play by play.
 */
#include "tools/pkbmatch/PkbMatchRun.h"

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/PkbSystem.h"
#include "tools/pkbfixtures/PkbHostAllocator.h"

namespace pkbmatch {

namespace {

// Hashes in FNV-1a order, XOR before multiply, so the order of the Add calls matters. Values go in
// as raw bytes: 0.0f and -0.0f give different hashes.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    template <typename T>
    void Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof bytes);
        for (unsigned char b : bytes) {
            h ^= b;
            h *= 1099511628211ull;
        }
    }
};

// Headless, no scene controller plays the scenes the phases ask for: a scene control that
// counts each as played to its end at once.
class AnsweringSceneControl : public PkbSceneControl {
  public:
    void Update() override {
        PkbSceneControl::Update();
        if (auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId)))
            core->AnswerScenes();
    }
};

// Only the second leg writes the tie words: firstLeg {2, 1} gives tieWordB 2 and tieWordA 1.
void ApplyTieRule(const MatchRun& run, PkbMatchInfoRecord* info) {
    switch (run.tie) {
        case TieRule::kOneLeg:
            info->tieRules[3] = 0;
            info->tieFlag = 0;
            break;
        case TieRule::kFirstLeg:
            info->tieRules[3] = 1;
            info->tieFlag = 0;
            break;
        case TieRule::kSecondLeg:
            info->tieRules[3] = 1;
            info->tieFlag = 1;
            // The other leg's goals: side 0's in the second tie word, side 1's in the first.
            info->tieWordB = run.firstLeg[0];
            info->tieWordA = run.firstLeg[1];
            break;
    }
}

}  // namespace

// The pointer must be to a PkbPlayRecord. Fields are added one by one, which keeps the padding
// between them out of the hash.
uint64_t HashPlay(const void* record) {
    const auto& r = *static_cast<const PkbPlayRecord*>(record);
    Fnv f;
    f.Add(r.serial);
    f.Add(r.period.period);
    f.Add(r.period.time);
    f.Add(r.side);
    f.Add(r.outcome.type);
    f.Add(r.deadBall.code);
    f.Add(r.choice.motion);
    f.Add(r.choice.tail.variant);
    f.Add(r.choice.tail.actionKind);
    for (int32_t i = 0; i < 8; ++i) {
        f.Add(r.choice.roleFlags[i]);
        f.Add(r.choice.roles[i].side);
        f.Add(r.choice.roles[i].slot);
    }
    for (float v : r.stepTimes)
        f.Add(v);
    for (float v : r.ballEnd.position)
        f.Add(v);
    f.Add(r.score[0]);
    f.Add(r.score[1]);
    return f.h;
}

void PlayMatch(const MatchRun& run, MatchOutcome* out) {
    *out = MatchOutcome{};
    // Seed 1 gives stream 0 the value 7919 and stream 1 7920; seed 2 starts at 15838, so
    // neighbouring seeds share no stream value.
    for (int s = 0; s < RandomStreams::kStreams; ++s)
        RandomStreams::Seed(s, run.seed * 7919u + static_cast<uint32_t>(s));
    pkbfixtures::BuildMatchData(&out->data);
    ApplyTieRule(run, &out->data.info);
    if (run.presentation) {
        PkbSystem::InstallComponents();
        // Set after InstallComponents, so that this factory is the last one registered for the
        // scene control.
        if (run.answerScenes)
            PkbComponentRegistry::SetFactory(PkbSceneControl::kId, []() -> PkbComponent* {
                return new AnsweringSceneControl();
            });
    }
    // Declared before the system, so both outlive it.
    PkbHostAllocator allocator;
    PkbRandom random;
    PkbSystem system;
    if (!system.Start(0, &allocator, nullptr, &random, 0, 0))
        return;
    PkbMatchSetup setup{
        &out->data.info, {{0, 0, &out->data.squads[0]}, {1, 1, &out->data.squads[1]}},
        run.level,       run.presentation ? 0 : 1,
        &out->block,     run.viewSettings};
    if (system.SetupMatch(setup)) {
        PkbMatchCore* core = system.GetMatchCore();
        auto* timeline =
            dynamic_cast<PkbPlayTimeline*>(system.GetRegistry().GetComponent(PkbPlayTimeline::kId));
        int32_t seen = -1;
        while (out->steps < run.maxSteps && system.StepPhases()) {
            ++out->steps;
            system.FrameUpdate();
            system.FramePassSlot6();
            system.FramePassOther();
            if (run.afterStep && core != nullptr)
                run.afterStep(*core);
            if (timeline == nullptr || !timeline->IsInitialised())
                continue;
            const int32_t newest = timeline->GetNewestSerial(0);
            // One step may add several plays: with seen 4 and newest 6, serials 5 and 6 are
            // visited. A serial without a record is skipped for good, so playHashes can be shorter
            // than plays.
            for (int32_t s = seen + 1; s <= newest; ++s) {
                const PkbPlayRecord* r = timeline->FindBySerial(s, 0);
                if (r == nullptr)
                    continue;
                if (r->period.period > out->lastPeriod)
                    out->lastPeriod = r->period.period;
                if (run.hashPlays)
                    out->playHashes.push_back(HashPlay(r));
            }
            if (newest > seen)
                seen = newest;
        }
        // A run that uses up maxSteps counts as not ended. When set-up fails, these fields keep
        // their defaults.
        out->ended = out->steps < run.maxSteps;
        out->written = core != nullptr && core->IsResultWritten();
        out->plays = seen + 1;
    }
    system.End();
    // Counted after End, since it tells whether End removed every component.
    out->registryEmpty = system.GetRegistry().GetCreatedCount() == 0;
    if (run.presentation)
        PkbSystem::InstallComponents();
}

}  // namespace pkbmatch
