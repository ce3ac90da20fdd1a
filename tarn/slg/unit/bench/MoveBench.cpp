// One phase-2 step of the MOVE state for 44 soldiers steered by the pad over flat fixture ground,
// each tested against the other 43 bodies (the soldiers join the unit table only while this
// benchmark runs). The step must take under a tenth of a frame at 30 frames a second (3333 us).
#include <benchmark/benchmark.h>

#include <vector>

#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/SlgUnits.h"
#include "tarn/slg/unit/bench/BenchWorld.h"

namespace {

class Walker : public SlgBehaviour {
  public:
    Walker() { motion_ = 20; }
    void GetMotionVelocity(SvVector* out) const override { *out = {0.0f, 0.0f, 1.0f, 0.0f}; }
    int32_t GetPlayPhase() const override { return 3; }
};

class MoveUnit : public SlgUnit {
  public:
    MoveUnit(Task* parent, int32_t id) : SlgUnit(parent, nullptr), characterLink(this, 5, 0) {
        link = &characterLink;
        unitId = id;
    }
    BmUnitCharacterLink characterLink;
};

int flatGround(const SlgUnit*, const SvVector*, SlgUnitGroundPoint* out) {
    out->height = 0.0f;
    out->attributes = 3;
    return 1;
}
int camera(SvVector* eye, SvVector* look) {
    *eye = {0.0f, 0.0f, 10.0f, 1.0f};
    *look = {0.0f, 0.0f, 0.0f, 1.0f};
    return 1;
}
void stick(float* x, float* y, float) {
    *x = 0.3f;
    *y = -1.0f;
}
const SlgMoveInputSource kPad = {nullptr, &camera, nullptr, &stick};

struct Field {
    Field() {
        Task* root = unitbench::world().root;
        player.slot = 1;
        SlgSetLocalPlayer(&player, nullptr);
        SlgSetMoveInputSource(&kPad);
        SlgSetUnitGroundPointQuery(&flatGround);
        KdMessageRecord change = {};
        for (int32_t i = 0; i < 44; ++i) {
            auto* u = new MoveUnit(root, SlgMakeUnitId(0, 0, i + 1, 0x100 + i));
            u->behaviour = &walker;
            u->operatorPlayer = &player;
            start[i] = {static_cast<float>(i % 11) * 12.0f, 0.0f,
                        static_cast<float>(i / 11) * 12.0f, 1.0f};
            *u->GetPositionRef() = start[i];
            moving.push_back(u);
            states.push_back(new SlgUnitStateMove(u, &change));
        }
    }
    BmSlgArmyPlayer player;
    Walker walker;
    SvVector start[44];
    std::vector<SlgUnit*> moving;
    std::vector<SlgUnitStateMove*> states;
};

Field& field() {
    static Field f;
    return f;
}

void BM_MovePhase2For44Soldiers(benchmark::State& state) {
    Field& f = field();
    for (SlgUnit* u : f.moving)
        unitbench::world().units->AttachUnit(u);
    for (auto _ : state) {
        for (SlgUnitStateMove* s : f.states)
            s->UpdatePhase2();
        // Back to the start (44 stores), so every step walks the same ground.
        for (size_t i = 0; i < f.moving.size(); ++i) {
            *f.moving[i]->GetPositionRef() = f.start[i];
            f.moving[i]->GetRotationRef()->y = 0;
        }
    }
    for (SlgUnit* u : f.moving)
        unitbench::world().units->DetachUnit(u);
}
BENCHMARK(BM_MovePhase2For44Soldiers)->Unit(benchmark::kMicrosecond);

}  // namespace
