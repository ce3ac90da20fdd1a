#pragma once
// A match of the fixture squads started and set up through the engine's root, for the tests of
// the match core's and the match logic's presentation operations.
#include <gtest/gtest.h>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "tools/pkbfixtures/PkbFixtures.h"

// Starts the engine and sets the fixture squads' match up with the view settings; the core,
// or null.
inline PkbMatchCore* StartFixtureMatch(PkbSystem& system, pkbfixtures::MatchData& data,
                                       PkbRandom& random, uint8_t* settings, PkbMatchSetup& setup) {
    if (!system.Start(0, nullptr, nullptr, &random, 0, 0))
        return nullptr;
    setup = {&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 0, 0};
    setup.viewSettings = settings;
    if (!system.SetupMatch(setup))
        return nullptr;
    return system.GetMatchCore();
}

class StartedMatch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
    }
    void TearDown() override {
        system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // Starts the engine with the view settings and sets the match up; the core, or null.
    PkbMatchCore* StartMatch() { return StartFixtureMatch(system, data, random, settings, setup); }
    PkbSceneControl* Control() {
        return dynamic_cast<PkbSceneControl*>(system.GetComponent(PkbSceneControl::kId));
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbMatchSetup setup{};
    // Switches 0-6 on, crowd and effect levels 7, situation level 0.
    uint8_t settings[20] = {1, 1, 1, 1, 1, 1, 1, 7, 7};
    PkbRandom random;
    PkbSystem system;
};
