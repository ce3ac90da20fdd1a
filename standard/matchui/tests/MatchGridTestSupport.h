#pragma once
// A started match of the fixture squads inside the program's frame, with the match layouts of
// the sample disc's match pack 167 loaded: for the tests of the in-match grid controls.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "standard/app/tests/AppRun.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/tests/MatchLayoutsSupport.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "tools/pkbfixtures/PkbFixtures.h"
#include "tools/stdfixtures/MatchPackFixtures.h"

// The match layouts of the sample disc with the match pack 167, and a started match of the
// fixture squads, inside the program's frame.
inline void RunWithLayoutsAndMatch(const std::function<void(AppSystem&, PkbMatchCore&)>& body) {
    FreshPlatform("4");
    const std::string disc = (AppRoot() / "disc").string();
    ASSERT_GT(stdfix::writeSampleDiscFiles(disc), 0);
    ASSERT_TRUE(stdfix::writeDiscFileById(disc, 167, stdfix::matchLayoutPack()));
    RunInApp([&](AppSystem& app) {
        ASSERT_TRUE(matchlayouts::Load(app));
        PkbResourceManager& m = PkbResourceManager::Get();
        {
            pkbfixtures::LoadedMatchWorld world;
            ASSERT_EQ(world.status(), 0);
            PkbSystem::InstallComponents();
            pkbfixtures::MatchData data;
            pkbfixtures::BuildMatchData(&data);
            PkbRandom random;
            PkbSystem system;
            uint8_t settings[20] = {1, 1, 1, 1, 1, 1, 1, 4, 4};
            ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
            PkbMatchSetup setup{
                &data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
            setup.viewSettings = settings;
            ASSERT_TRUE(system.SetupMatch(setup));
            body(app, *system.GetMatchCore());
            system.End();
            for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id) {
                PkbComponentRegistry::SetFactory(id, nullptr);
            }
        }
        m.ReleaseAll();
    });
}
