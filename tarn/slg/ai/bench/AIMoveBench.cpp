// The AI's work that is not time-sliced, on the largest grid layer (117 x 117 cells): a `Move`
// node choosing its goal (reach, threat marks and the type's evaluation over the cells within
// 10, 20 and 40 cells, then the best cell) and, with 40 units on the field, the threat marks,
// the occupancy marks and the object refresh. Each must stay under a quarter of a frame at 30
// frames a second (8.3 ms); the counter "quarterFrame" is the share of that budget the call
// takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "tarn/framework/Task.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/AIThinkTask.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/bench/AIBenchHost.h"
#include "tarn/sv/SvMath.h"
#include "tools/tarnfixtures/GrdBuilder.h"
#include "tools/tarnfixtures/NadBuilder.h"

namespace {

using namespace tarnfix;
constexpr int kSide = 117;
constexpr int kUnits = 40;
constexpr double kQuarterFrameNs = 1e9 / 30.0 / 4.0;

AISystemUnit g_units[kUnits];

// Unit 0 (the computer's) in the middle; the others of both influences on a spiral around it.
void placeUnits(float actionPoints) {
    for (int i = 0; i < kUnits; ++i) {
        AISystemUnit& u = g_units[i];
        u = AISystemUnit{};
        const float a = static_cast<float>(i) * 2.4f, r = 30.0f + 12.0f * static_cast<float>(i);
        u.influence = u.side = i == 0 ? 1 : i % 2;
        u.area = 0;
        u.hp = u.maxHp = 100;
        u.character = 1;
        u.x = 580.0f + (i ? r * std::cos(a) : 0.0f);
        u.z = 580.0f + (i ? r * std::sin(a) : 0.0f);
        u.actionPoints = actionPoints;
        u.weapons[0] = {1, 30, 1, 0, 150.0f, 0.0f, 0.0f, 50.0f, 0.0f};
    }
}

void installUnits() {
    AISystemUnitHooks h;
    h.forEachUnit = [](void (*fn)(int32_t, const SvVector*, void*), void* user) {
        for (int i = 0; i < kUnits; ++i) {
            const SvVector p{g_units[i].x, g_units[i].y, g_units[i].z, 1.0f};
            fn(i, &p, user);
        }
    };
    h.unitInfo = [](int32_t id, AISystemUnit* out) {
        if (id < 0 || id >= kUnits)
            return 0;
        *out = g_units[id];
        return 1;
    };
    h.relation = [](int32_t a, int32_t b) { return a != b ? 1 : 2; };
    AISystemSetUnitHooks(&h);
    FieldEvalSetUnitQuery([](int32_t id, FieldEvalUnit* out) {
        if (id < 0 || id >= kUnits)
            return 0;
        out->area = 0;
        out->x = g_units[id].x;
        out->y = g_units[id].y;
        out->z = g_units[id].z;
        return 1;
    });
}

// A battle field: the grid of 117 x 117 cells under the AI system, with a blocked cell every
// seventh cell for the line tests to meet.
struct Field {
    Field() {
        aibench::startHostOnce();
        installUnits();
        root = new Task(&system);
        ai = new AISystem(root);
        GrdLayer l = grdUniform(kSide, kSide, 10);
        GrdCell block;
        block.flags = kAICellBlocked;
        block.blockers[0] = 1;
        for (int y = 3; y < kSide; y += 7)
            for (int x = 3; x < kSide; x += 7)
                l.at[{x, y}] = block;
        GrdFile f;
        f.layers[0] = l;
        bytes = grdFile(f);
        ai->GetGrid()->TakeData(bytes.data(), uint32_t(bytes.size()));
        ai->GetGrid()->SetArea(0);
        ai->GetGrid()->Setup();
    }
    ~Field() {
        delete root;
        AISystemSetUnitHooks(nullptr);
        FieldEvalSetUnitQuery(nullptr);
    }
    TaskSystem system;
    Task* root = nullptr;
    AISystem* ai = nullptr;
    Bytes bytes;
};

template <typename F>
void timed(benchmark::State& state, F fn) {
    double worst = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        worst = ns > worst ? ns : worst;
    }
    state.counters["quarterFrame"] = worst / kQuarterFrameNs;
}

// A `Move` of the given type choosing its goal over range x 10 units: the node's first step,
// run through its think; the think is aborted and the route search stopped after it.
void BM_MoveGoal(benchmark::State& state) {
    Field field;
    const int32_t type = int32_t(state.range(0));
    const float range = 10.0f * float(state.range(1));
    // Range and second range are the action points left (10 are taken) at 100 %.
    placeUnits(range + 10.0f);
    const Bytes script = nadScript({"Move " + std::to_string(type) + " - - 100 100", "ThinkEnd"});
    auto* think = new AIThinkTask(field.root, 0, 0);
    think->SetScript(const_cast<uint8_t*>(script.data()), uint32_t(script.size()));
    timed(state, [&] {
        think->Start();
        think->Update();
        think->Abort();
        field.ai->GetGrid()->StopRoute();
    });
}
BENCHMARK(BM_MoveGoal)
    ->ArgsProduct({{1, 3}, {10, 20, 40}})
    ->ArgNames({"type", "cells"})
    ->Unit(benchmark::kMillisecond);

void BM_MarkThreats(benchmark::State& state) {
    Field field;
    placeUnits(100.0f);
    timed(state, [&] { field.ai->MarkThreats(0); });
}
BENCHMARK(BM_MarkThreats)->Unit(benchmark::kMillisecond);

void BM_RefreshOccupancy(benchmark::State& state) {
    Field field;
    placeUnits(100.0f);
    timed(state, [&] { field.ai->RefreshOccupancy(-1, 0); });
}
BENCHMARK(BM_RefreshOccupancy)->Unit(benchmark::kMillisecond);

void BM_RefreshObjects(benchmark::State& state) {
    Field field;
    placeUnits(100.0f);
    FieldEvalSetObjectQuery([](uint32_t, FieldEvalObject* out) {
        out->kind = 1;
        return 1;
    });
    timed(state, [&] { field.ai->GetGrid()->RefreshObjects(); });
    FieldEvalSetObjectQuery(nullptr);
}
BENCHMARK(BM_RefreshObjects)->Unit(benchmark::kMillisecond);

}  // namespace
