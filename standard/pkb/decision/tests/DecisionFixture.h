/*
 * Starts a system on the fixture squads for each test, looks up the components under test and
 * resets the frame, so that cases differ just in what they write themselves. SetUp has a fixed
 * order: components are installed before the system starts, the match is set up before the
 * registry is asked for them, and the keeper slots are read before the frame names them. The
 * random source is handed over at the start, so a test can fill its script at any later moment and
 * read back the draws.
 */
#pragma once
// The decision tests' match: the fixture squads set up, the decision and action components
// found, and an empty frame of side 0 in possession.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbTeam.h"
#include "tools/pkbfixtures/PkbFixtures.h"

// A random source that answers from a script (then from the plain source) and records every draw.
class ScriptedRandom : public PkbRandom {
  public:
    // A scripted value is returned as it stands and not reduced to n, so a case must script
    // numbers that fit the draw it expects.
    uint32_t RandA(int32_t n) override {
        asked.push_back(n);
        if (next < script.size())
            return script[next++];
        return PkbRandom::RandA(n);
    }
    float RandAFloat() override {
        asked.push_back(0);
        if (nextFloat < floats.size())
            return floats[nextFloat++];
        return PkbRandom::RandAFloat();
    }
    std::vector<uint32_t> script;
    std::vector<float> floats;
    std::vector<int32_t> asked;  // n of each integer draw, 0 for a float draw
    std::size_t next = 0;
    std::size_t nextFloat = 0;
};

class Decision : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        decision = dynamic_cast<PkbDecision*>(system.GetRegistry().GetComponent(PkbDecision::kId));
        actions =
            dynamic_cast<PkbActionSystem*>(system.GetRegistry().GetComponent(PkbActionSystem::kId));
        ASSERT_NE(decision, nullptr);
        ASSERT_NE(actions, nullptr);
        ASSERT_FLOAT_EQ(core->GetPitch()->GetLength(), 63.6f);
        keeper[0] = core->GetTeamState(0)->GetDefaultRoleSlot();
        keeper[1] = core->GetTeamState(1)->GetDefaultRoleSlot();
        frame = PkbSnapshot::Template();
        frame.serial = 3;
        frame.side = 0;
        frame.teamOfSide[0] = 0;
        frame.teamOfSide[1] = 1;
        frame.role6Slot[0] = keeper[0];
        frame.role6Slot[1] = keeper[1];
    }
    void TearDown() override {
        system.End();
        // Factories are set through a static call and so outlast this system. Clearing them, after
        // the system has ended, keeps one test's set from reaching the next.
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    PkbDecisionRecord& Record() { return frame.decision.record; }
    static void Activate(PkbSidePlan* plan, int32_t slot, float x, float z) {
        PkbPlanSlot& s = plan->slots[slot];
        s.active = 1;
        s.slot = slot;
        s.target[0] = x;
        s.target[1] = 0.0f;
        s.target[2] = z;
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    ScriptedRandom random;
    PkbSystem system;
    PkbMatchCore* core = nullptr;
    PkbDecision* decision = nullptr;
    PkbActionSystem* actions = nullptr;
    int32_t keeper[2] = {0, 0};
    PkbSnapshot frame{};
};
