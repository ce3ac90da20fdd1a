#pragma once
// A battle system with real units for the state tests: MOVE is current, the acting soldier
// records the state messages it gets, and a target soldier stands on the other side.
#include <cstring>
#include <set>
#include <vector>

#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgAim.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

namespace statetest {

using namespace unittest;

// A soldier that records the codes of the state messages it gets.
class Shooter : public Soldier {
  public:
    using Soldier::Soldier;
    void OnMessage(KdMessageRecord* m) override {
        if (m->id == kBmUnitMesPostStateMessage)
            codes.push_back(m->ints[7]);
        Soldier::OnMessage(m);
    }
    std::vector<int32_t> codes;
};

class StateTestBase : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        SlgAttackLink();
        manager_ = new SlgTrajectoryManager(root_);
        shooter_ = unit<Shooter>(0);
        target_ = unit<Soldier>(1);
        shooter_->behaviour = &behaviour_;
        shooter_->member->PutWeapon(0, 44);
        shooter_->member->SelectWeapon(0);
        entry_ = shooter_->GetWeapon(0x80);
        ASSERT_NE(entry_, nullptr);
        saved_ = entry_->record;
        std::memcpy(record_, saved_, sizeof(record_));
        entry_->record = record_;
        BmGetSlgGameInfo()->GetSlice()->actingUnitId = shooter_->GetUnitId();
        battle_ = new SlgSystem(root_, 0);
        SlgSysChangeStateMove move;
        move.Send();
    }
    void TearDown() override {
        entry_->record = saved_;
        SlgAttackUnlink();
        UnitTestBase::TearDown();
    }
    // Frames (the soldier's motions settling) until the aim takes the pad.
    void untilInputFree(SlgSysStateAttack* s) {
        for (int i = 0; i < 20 && (s->GetFlags() & 0x40); ++i) {
            behaviour_.Advance();
            frame();
        }
    }
    // A fresh battle system with MOVE current.
    void freshBattle() {
        battle_->Kill();
        frame();
        battle_ = new SlgSystem(root_, 0);
        SlgSysChangeStateMove move;
        move.Send();
    }
    void weaponType(int32_t type) { std::memcpy(record_ + 16, &type, 4); }
    void attack(int32_t target, int32_t mode = 0) {
        SlgSysStoreStateAttack request;
        request.SetInt(0, target);
        request.SetInt(2, mode);
        request.Send();
        frame();
    }
    SlgSysStateAttack* state() const {
        return dynamic_cast<SlgSysStateAttack*>(battle_->GetCurrentState());
    }
    // Frames until ATTACK is no longer current (at most `limit`); the sequencer's steps seen.
    std::set<int32_t> runOut(int limit = 60) {
        std::set<int32_t> steps;
        for (int i = 0; i < limit && state(); ++i) {
            steps.insert(state()->GetSequencerStep());
            behaviour_.Advance();
            frame();
        }
        return steps;
    }

    SlgTrajectoryManager* manager_ = nullptr;
    SlgSystem* battle_ = nullptr;
    Shooter* shooter_ = nullptr;
    Soldier* target_ = nullptr;
    StepBehaviour behaviour_;
    BmWeaponEntry* entry_ = nullptr;
    const uint8_t* saved_ = nullptr;
    alignas(4) uint8_t record_[128] = {};
};

}  // namespace statetest
