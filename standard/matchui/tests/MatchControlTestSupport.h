#pragma once
// A started match of the fixture squads with an input manager, for the tests of the in-match
// controls: the engine's core, and a pad state's buttons a test presses for one frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/PositionAssignControl.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/sys/InputManager.h"
#include "tools/pkbfixtures/PkbFixtures.h"

class MatchControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        PositionAssignControl::ResetSaidOnce();
        PkbResourceManager::ResetSaidOnce();
        GetMemoryManager().Init();
        MemPushHeap(MemRootHeap(kHeapMode));
        gInputManager = new InputManager;
        world_ = std::make_unique<pkbfixtures::LoadedMatchWorld>();
        ASSERT_EQ(world_->status(), 0);
        PkbSystem::InstallComponents();
        StartEngine();
    }
    // A fresh match of the fixture squads on the engine.
    void StartEngine() {
        if (system_.IsStarted()) {
            system_.End();
        }
        pkbfixtures::BuildMatchData(&data_);
        ASSERT_TRUE(system_.Start(0, nullptr, nullptr, &random_, 0, 0));
        PkbMatchSetup setup{
            &data_.info, {{0, 0, &data_.squads[0]}, {1, 1, &data_.squads[1]}}, 1, 0};
        setup.viewSettings = settings_;
        ASSERT_TRUE(system_.SetupMatch(setup));
        core_ = system_.GetMatchCore();
        ASSERT_NE(core_, nullptr);
    }
    void TearDown() override {
        DestroyControls();
        system_.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id) {
            PkbComponentRegistry::SetFactory(id, nullptr);
        }
        world_.reset();
        delete gInputManager;
        gInputManager = nullptr;
        MemPopHeap();
        GetMemoryManager().Term();
    }
    // The fixture's controls go before the engine and the heaps.
    virtual void DestroyControls() {}
    // The buttons of a pad state for its next read: `fresh` pressed, `held` repeating.
    static void Press(PadState* pad, const std::vector<int32_t>& fresh,
                      const std::vector<int32_t>& held = {}) {
        ASSERT_NE(pad, nullptr);
        pad->pressed = pad->repeat = pad->held = 0;
        pad->consumed = 0;
        for (int32_t b : fresh) {
            pad->pressed |= 1u << b;
            pad->held |= 1u << b;
        }
        for (int32_t b : held) {
            pad->repeat |= 1u << b;
            pad->held |= 1u << b;
        }
    }

    std::unique_ptr<pkbfixtures::LoadedMatchWorld> world_;
    pkbfixtures::MatchData data_;
    uint8_t settings_[20] = {1, 1, 1, 1, 1, 1, 1, 4, 4};
    PkbRandom random_;
    PkbSystem system_;
    PkbMatchCore* core_ = nullptr;
};
