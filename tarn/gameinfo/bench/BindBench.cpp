// Binding a package of 10,000 items through a scene with the game types: one such package must
// bind well within a frame at 30 frames a second.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/host/PlatformReset.h"
#include "tarn/framework/KdScene.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"

namespace {

// The image, the heap and the game information are made once, outside the loop. One pass is a
// whole cycle of create, register, build and release, so it also measures unbinding.
void BindPackageOf10000Items(benchmark::State& state) {
    host::resetPlatform();
    YqLogInit();
    YqLogSetOutputLevel(0);
    std::vector<tarnfix::QzeRecord> records;
    using R = tarnfix::QzeRecordBuilder;
    // Five kinds of record take turns, 2,000 of each. The remainders keep ids in a small range, so
    // ids repeat: the 2,000 character records share ids 1 to 247, and i = 0 gives character 1,
    // which the check in the loop looks up.
    for (int i = 0; i < 10000; ++i) {
        switch (i % 5) {
            case 0:
                records.push_back(R("BmQzCharacterInfo", 64).i32(0, 1 + i % 247));
                break;
            case 1:
                records.push_back(R("BmQzWeaponInfo", 128).i16(82, static_cast<int16_t>(i % 377)));
                break;
            case 2:
                records.push_back(R("BmQzPotentialInfo", 44).i32(0, i % 334));
                break;
            case 3:
                records.push_back(R("BmQzArmsKindInfo", 144).i32(0, i % 36).i32(12, i % 3));
                break;
            default:
                records.push_back(R("BmQzUnknownInfo", 16));
                break;
        }
    }
    const tarnfix::Bytes bytes = tarnfix::buildQze(records);
    tarnfix::GuestBuffer file(bytes);
    tarnfix::GuestBuffer arena(8u << 20);
    YqHeap heap(arena.data(), static_cast<uint32_t>(arena.size()), 16);
    // The heap is a local object, so the default pointer is set back to null at the end, before
    // the heap goes out of scope.
    YqSetDefaultHeap(&heap);
    BmGameInfoInstall();
    BmGameInfoInit();
    bool bound = false;
    for (auto _ : state) {
        KdScene* scene = SceneServer::CreateScene(file.data(), static_cast<uint32_t>(bytes.size()));
        scene->RegisterTypeTable(BmGetGameInfoTypeTable());
        scene->Build();
        // Read before the release, which clears the record pointer again.
        bound = g_pBmGameInfo->characters[1].record != nullptr;
        SceneServer::ReleaseScene(scene);
    }
    state.counters["bound"] = bound ? 1 : 0;
    state.counters["packages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    BmGameInfoTerm();
    BmGameInfoSetHooks(nullptr);
    YqSetDefaultHeap(nullptr);
}
BENCHMARK(BindPackageOf10000Items)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies the program's main; the army benchmarks only register themselves, and a second main in
// the same program would not link.
BENCHMARK_MAIN();
