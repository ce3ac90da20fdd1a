/*
 * Lets a phase test count which calls a phase makes on the match core, match logic, head-up
 * display and presenter. Those four components are replaced by subclasses that append a line to a
 * log shared through g_log, while the phase manager, application link and tactics service are the
 * real ones. SetUp fills the static factory table, creates the components from it, takes a slot
 * and turns logging on as its last step. A test then opens a phase through the manager and
 * compares log entries.
 */
#pragma once
// Recording stand-ins of the match core, head-up display and presenter for the phase tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbPhases.h"
#include "standard/pkb/core/PkbAppLink.h"
#include "standard/pkb/core/PkbPhaseManager.h"
#include "standard/pkb/effect/PkbTacticsService.h"

namespace phasetest {

// Null unless a PhaseTest is between the end of SetUp and TearDown; Log drops its entry while it
// is null. It points at the fixture's own vector, so it must be cleared before the fixture goes.
inline std::vector<std::string>* g_log = nullptr;
inline void Log(const std::string& entry) {
    if (g_log != nullptr)
        g_log->push_back(entry);
}

class RecPlayer : public PkbPlayer {
  public:
    explicit RecPlayer(std::string name) : name_(std::move(name)) {}
    void ClearCounter() override { Log("clear " + name_); }

  private:
    std::string name_;
};

// Plays slot 3 and bench entry 0; nobody elsewhere.
class RecTeam : public PkbTeam {
  public:
    PkbPlayer* GetPlayerBySlot(int32_t slot) override { return slot == 3 ? &off_ : nullptr; }
    PkbPlayer* GetBenchPlayer(int32_t entry) override { return entry == 0 ? &on_ : nullptr; }

  private:
    RecPlayer off_{"off"};
    RecPlayer on_{"on"};
};

class RecTeamState : public PkbTeamState {
  public:
    std::vector<PkbSubstitutionRecord> requested;
    // Writes all kMaxSubstitutions places, padding with default records so the caller never reads
    // stale ones. The return value is the full size of requested, so a test must keep that within
    // kMaxSubstitutions.
    int32_t ListRequested(PkbSubstitutionRecord out[kMaxSubstitutions]) override {
        for (int32_t i = 0; i < kMaxSubstitutions; ++i) {
            out[i] =
                i < static_cast<int32_t>(requested.size()) ? requested[i] : PkbSubstitutionRecord();
        }
        return static_cast<int32_t>(requested.size());
    }
    // Reports success but leaves requested as it is, so the same record is listed again until the
    // test removes it.
    bool MarkCarriedOut(int32_t number) override {
        Log("carried " + std::to_string(number));
        return true;
    }
    void CancelSubstitution(int32_t slot, int32_t entry) override {
        Log("cancel " + std::to_string(slot) + " " + std::to_string(entry));
    }
};

class RecCore : public PkbMatchCore {
  public:
    RecTeam teams[2];
    RecTeamState states[2];
    bool stoppageSceneStarts = false;

    PkbTeam* GetTeam(int32_t i) override { return (i == 0 || i == 1) ? &teams[i] : nullptr; }
    PkbTeamState* GetTeamState(int32_t i) override {
        return (i == 0 || i == 1) ? &states[i] : nullptr;
    }
    void DropPlayerEntry(int32_t side, int32_t slot) override {
        Log("drop " + std::to_string(side) + " " + std::to_string(slot));
    }
    // Logs first and then runs the real reset, so this entry precedes anything the base logs.
    // WriteResult works the same way; the other logging overrides here replace the base behaviour.
    void ResetMatch() override {
        Log("ResetMatch");
        PkbMatchCore::ResetMatch();
    }
    void ApplyActions() override { Log("ApplyActions"); }
    void PlanPlayers() override { Log("PlanPlayers"); }
    void SyncSceneWait() override { Log("SyncSceneWait"); }
    void StepSceneHeld() override { Log("StepSceneHeld"); }
    void StepEventsHeld() override { Log("StepEventsHeld"); }
    bool RunStoppageScene() override { return stoppageSceneStarts; }
    void WriteResult() override {
        Log("WriteResult");
        PkbMatchCore::WriteResult();
    }
};

class RecHud : public PkbMatchHud {
  public:
    void Update(int32_t flag) override { Log("hud.Update" + std::to_string(flag)); }
};

class RecPresenter : public PkbMatchPresenter {
  public:
    void DrawMain(int32_t flag) override { Log("presenter.DrawMain" + std::to_string(flag)); }
};

class RecStep : public PkbMatchLogic {
  public:
    void MatchEnd() override { Log("MatchEnd"); }
};

// Each instantiation is an ordinary function, so its address can serve as a factory pointer. T
// needs a default constructor.
template <typename T>
PkbComponent* Make() {
    return new T();
}

// A registry with the phase manager and the recording stand-ins; one slot taken.
class PhaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The factory table is static and shared by every test in the process, so entries left by
        // another test are wiped first. Install must follow this loop, or its entry would be wiped
        // too.
        for (int32_t id = 0; id < 27; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
        PkbComponentRegistry::SetFactory(0, &Make<PkbAppLink>);
        PkbPhaseManager::Install();
        PkbPhaseManager::SetPhaseFactory(&PkbCreatePhase);
        PkbComponentRegistry::SetFactory(3, &Make<RecCore>);
        PkbComponentRegistry::SetFactory(5, &Make<RecStep>);
        PkbComponentRegistry::SetFactory(23, &Make<RecHud>);
        PkbComponentRegistry::SetFactory(24, &Make<PkbTacticsService>);
        PkbComponentRegistry::SetFactory(25, &Make<RecPresenter>);
        registry.CreateAll(1);
        manager = static_cast<PkbPhaseManager*>(registry.GetComponent(2));
        core = static_cast<RecCore*>(registry.GetComponent(3));
        // Only the first of the five records is bound, so a test changes the situation by writing
        // to the fixture's own member.
        core->GetSituation()->Bind({&situation, nullptr, nullptr, nullptr, nullptr});
        slot = manager->AllocSlot(0);
        // Set last, so calls made while creating components or taking the slot are not counted.
        g_log = &log;
    }
    void TearDown() override {
        // Components go while the log still exists. Members are destroyed in reverse order, so log
        // would otherwise die before registry.
        registry.ReleaseAll();
        for (int32_t id = 0; id < 27; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
        g_log = nullptr;
    }
    // Opens a phase of the kind in the slot (Enter and its first Update run).
    void Open(int32_t kind) {
        manager->RequestChange(slot, kind, 0);
        manager->Step();
    }
    PkbPhase* Phase() const { return manager->GetSlot(slot)->phase; }
    // Compares whole entries, flag included: after Update(1), "hud.Update1" counts one and
    // "hud.Update" counts none.
    int32_t Count(const std::string& entry) const {
        int32_t n = 0;
        for (const std::string& e : log)
            n += e == entry ? 1 : 0;
        return n;
    }

    PkbComponentRegistry registry;
    PkbPhaseManager* manager = nullptr;
    RecCore* core = nullptr;
    // The situation record the core's situation view reads.
    PkbSituationRecord situation{};
    int32_t slot = 0;
    std::vector<std::string> log;
};

}  // namespace phasetest
