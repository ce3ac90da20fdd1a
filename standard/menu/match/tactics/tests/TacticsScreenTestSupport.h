#pragma once
// Shared set-up of the tactics screen tests: the club screens' resident harness (files in memory,
// the system texts) with pack 253 and a season
// start state whose own squad the screens edit through a work copy.
#include <gtest/gtest.h>

#include "standard/app/TaskBase.h"
#include "standard/menu/club/tests/ClubScreenTestSupport.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "tools/stdfixtures/TrainingFixtures.h"

class TacticsScreenTest : public ClubScreenTest {
  protected:
    void SetUp() override {
        ClubScreenTest::SetUp();
        AddLoadedFile(253, stdfix::tacticsPack(), true);
        ASSERT_EQ(archive_.status, 0);
        BuildSeasonStartState();
        work_ = sim_state().own.squad;
        HeapScope scope(heap_);
        task_ = new TaskBase(0, 0, 0, heap_, -1, 0);
    }
    void TearDown() override {
        {
            HeapScope scope(heap_);
            delete task_;
        }
        ClubScreenTest::TearDown();
    }
    // A screen of kind T on the test heap, owned by the test's task, created.
    template <class T>
    T* MakeOwned() {
        HeapScope scope(heap_);
        T* s = new T(task_, 1, heap_);
        s->Create();
        return s;
    }
    // Started and run until open; false when it does not open.
    bool Opened(MenuScreen& s) {
        Start(s);
        return Until(s, 3);
    }
    // One frame with these buttons pressed and repeating.
    void Repeat(MenuScreen& s, int32_t button) {
        pad_.pressed = pad_.held = pad_.repeat = 1u << button;
        pad_.consumed = 0;
        s.Tick();
        s.Draw(6);
    }
    LoadedArchive archive_;
    SquadRecord work_;
    TaskBase* task_ = nullptr;
};
