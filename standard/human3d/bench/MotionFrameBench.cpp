// One match frame of animation: 23 human figures of 22 nodes, each sampled from a motion and a
// second motion blended over it, then walked into a 20-matrix palette. "x_30fps" is how many
// such frames fit in one 30 Hz frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/human3d/MotionPlayer.h"
#include "standard/human3d/bench/BenchModels.h"
#include "standard/wq/wqDrawObject.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace {

using benchmodels::kFigures;
using benchmodels::kIdentity;
using benchmodels::kMotions;
using benchmodels::Motion;
using benchmodels::Skeleton;

void BM_MatchFrameAnimation(benchmark::State& state) {
    host::resetPlatform();
    const WqObject* object = Skeleton();
    const WqMotion* run = Motion(kMotions, 0.0f);
    const WqMotion* kick = Motion(kMotions + 0x40000, 1.3f);
    static WqPose poses[kFigures][kSkeletonNodes], second[kFigures][kSkeletonNodes];
    static WqMatrix palettes[kFigures][20];
    WqMatrix stackBuf[32];
    wqMatrixStack stack;
    wqMatStackInit(&stack, stackBuf, 32);
    MotionPlayer players[kFigures];
    for (int f = 0; f < kFigures; ++f) {
        const MotionPlayerSetup s{object, poses[f], run, 1, second[f]};
        players[f].Setup(&s);
        players[f].SetSecondMotion(kick);
        players[f].SetBlending(1);
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f;
        for (int f = 0; f < kFigures; ++f) {
            MotionPlayer& p = players[f];
            p.SetBlend(t + static_cast<float>(f), t * 0.5f, 0.4f);
            p.Apply();
            p.Blend();
            WqMatrix root = kIdentity;
            root.m[12] = static_cast<float>(f);
            SkeletonPalette::Build(palettes[f], nullptr, object, poses[f], &root, &stack);
        }
        benchmark::DoNotOptimize(palettes);
    }
    state.counters["x_30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchFrameAnimation)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
