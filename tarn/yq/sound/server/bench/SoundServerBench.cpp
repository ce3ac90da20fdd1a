// Sound server frame cost: one frame of the layer and the server with 32 positioned effects
// (kept while silent, half of them beyond their far distance), the camera (and the listener with
// it) moving every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "platform/host/PlatformReset.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/server/tests/SoundServerRig.h"

namespace {

void BM_SoundServerFrame32Positioned(benchmark::State& state) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "tarn_sound_server_bench";
    soundrig::writeSoundFiles(root);
    host::resetPlatform();
    bool ok = true;
    host::startGuestThread("sound_bench", [&] {
        soundrig::Rig rig;
        ok = rig.start(root, 0);
        for (int i = 0; i < 60 && !(rig.server->IsReady() && BmSound::IsLoadDone(-1)); ++i)
            rig.frame();
        int started = 0;
        for (int i = 0; i < 32; ++i) {
            const float angle = float(i) * 0.19634954f;
            const float distance = i % 2 ? 300.0f : 1200.0f;
            const float at[3] = {std::sin(angle) * distance, 0.0f, std::cos(angle) * distance};
            started += BmSound::PlaySe3D(1 + i % 14, at, 1, i % 4, 1.0f, -1.0f) != 0;
        }
        ok = ok && started == 32;
        float x = 0.0f;
        for (auto _ : state) {
            x += 1.0f;
            rig.camera->SetPosition(x, 0.0f, 0.0f);
            rig.camera->SetTarget(x, 0.0f, 1.0f);
            rig.frame();
        }
        state.counters["active"] = double(rig.server->GetActiveCount());
        rig.stop();
        return 0;
    });
    host::runScheduler();
    if (!ok)
        state.SkipWithError("the sound server did not start its effects");
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_SoundServerFrame32Positioned)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
