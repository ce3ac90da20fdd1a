#pragma once
// Shared set-up of the tactics screen tests: the resident-screen harness whose resource registry
// answers with the files in memory, the system texts, pack 253 and a season start state whose
// own squad the screens edit through a work copy.
#include <gtest/gtest.h>

#include <array>

#include "platform/sdk/Md5.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"
#include "tools/stdfixtures/TextFixtures.h"
#include "tools/stdfixtures/TrainingFixtures.h"

class TacticsScreenTest : public ResidentScreenTest {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        ScreenResourceHooks hooks;
        hooks.acquirePack = [](TaskBase*, int32_t id, CHeap*, uint32_t) {
            return gFileManager->FindById(id);
        };
        hooks.acquireFile = hooks.acquirePack;
        hooks.release = [](TaskBase*, FileBase*) {};
        ScreenResourcesSetHooks(hooks);
        AddLoadedFile(434, stdfix::staticTextPack(), false);
        AddLoadedFile(253, stdfix::tacticsPack(), true);
        ASSERT_EQ(archive_.status, 0);
        BuildSeasonStartState();
        work_ = sim_state().own.squad;
    }
    void TearDown() override {
        ScreenResourcesSetHooks({});
        ResidentScreenTest::TearDown();
    }
    // One frame with these buttons pressed and repeating.
    void Repeat(MenuScreen& s, int32_t button) {
        pad_.pressed = pad_.held = pad_.repeat = 1u << button;
        pad_.consumed = 0;
        s.Tick();
        s.Draw(6);
    }
    static std::array<uint8_t, 16> SeasonDigest() {
        std::array<uint8_t, 16> d{};
        sceMd5Digest(&sim_state(), sizeof(SeasonState), d.data());
        return d;
    }
    LoadedArchive archive_;
    SquadRecord work_;
};
