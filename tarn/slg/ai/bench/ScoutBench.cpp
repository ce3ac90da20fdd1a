// One frame of scouting with 20 units on each side in the shown battle area, every scout
// checking (a recheck on each), the collision rays answered by the next frame and the offline
// network applying every see and unsee at once; half the rays change their answer each frame,
// so packets flow. The frame must stay under a twentieth of a frame at 30 frames a second
// (1.67 ms); the counter "twentiethFrame" is the share of that budget the worst frame takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/ai/bench/AIBenchHost.h"
#include "tarn/slg/core/network/NetworkPacket.h"
#include "tarn/slg/core/network/NetworkProcess.h"

namespace {

constexpr int32_t kPerSide = 20;
constexpr int32_t kUnits = 2 * kPerSide;
constexpr double kTwentiethFrameNs = 1e9 / 30.0 / 20.0;

struct Unit {
    float x, z;
};
Unit g_units[kUnits];
int32_t g_frame = 0;
int32_t g_nextRay = 1;

bool known(int32_t id) {
    return id >= 0 && id < kUnits;
}

void send(SlgNetCmdHeader* p) {
    SlgScoutServer* s = SlgScoutServer::GetInstance();
    if (s && p->category == 4 && p->id == 2)
        s->HandleSeePacket(p);
    if (s && p->category == 4 && p->id == 3)
        s->HandleUnseePacket(p, 1);
}

struct Field {
    Field() {
        aibench::startHostOnce();
        // Units 0..19 on side 0 in a row, 20..39 on side 1 in a row 60 away.
        for (int32_t i = 0; i < kUnits; ++i)
            g_units[i] = {static_cast<float>(i % kPerSide) * 8.0f, i < kPerSide ? 0.0f : 60.0f};
        SlgScoutUnitHooks h;
        h.exists = [](int32_t id) { return known(id) ? 1 : 0; };
        h.getSide = [](int32_t id) { return id < kPerSide ? 0 : 1; };
        h.getArea = [](int32_t) { return 0; };
        h.getHp = [](int32_t) { return 100; };
        h.sideRelation = [](int32_t a, int32_t b) { return a != b ? 1 : 0; };
        h.forEachUnit = [](void (*fn)(int32_t, void*), void* user) {
            for (int32_t i = 0; i < kUnits; ++i)
                fn(i, user);
        };
        h.getPosition = [](int32_t id, float out[3]) {
            out[0] = g_units[id].x;
            out[1] = 0.0f;
            out[2] = g_units[id].z;
        };
        SlgScoutSetUnitHooks(&h);
        SlgScoutSightHooks s;
        s.range = [](int32_t, int) { return 100.0f; };
        s.isStaying = [](int32_t) { return 1; };
        s.requestVisibility = [](const float*, int32_t) { return g_nextRay++; };
        // Ready at once; the answer of a ray flips from frame to frame for half of them.
        s.getResult = [](int32_t request, int* visible) {
            *visible = ((request + g_frame) & 1) == 0;
            return 1;
        };
        s.releaseRequest = [](int32_t) {};
        SlgScoutSetSightHooks(&s);
        NetworkSetSendHooks(&send, &send, nullptr);
        server = SlgScoutServer::Create();
        for (int32_t i = 0; i < kUnits; ++i)
            server->EntryUnit(i);
    }
    ~Field() {
        SlgScoutServer::Destroy();
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        SlgScoutSetSightHooks(nullptr);
        SlgScoutSetUnitHooks(nullptr);
    }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;
    // One frame: every scout is marked, takes the rays of the last frame and checks.
    void frame() {
        for (int32_t side = 0; side < 2; ++side)
            for (SlgScoutInfluence::Link* l = server->GetInfluence(side)->links; l; l = l->next)
                l->scout->MarkRecheck(side);
        server->UpdateSight(0);
        ++g_frame;
    }
    SlgScoutServer* server = nullptr;
};

void BM_ScoutFrame20v20(benchmark::State& state) {
    Field field;
    for (int i = 0; i < 4; ++i)
        field.frame();
    double worst = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        field.frame();
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        worst = ns > worst ? ns : worst;
    }
    state.counters["twentiethFrame"] = worst / kTwentiethFrameNs;
}
BENCHMARK(BM_ScoutFrame20v20)->Unit(benchmark::kMicrosecond);

}  // namespace
