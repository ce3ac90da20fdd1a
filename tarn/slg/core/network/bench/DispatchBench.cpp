// Mixed offline dispatch: 200 packets of several kinds, a fifth of whose handlers send again;
// a batch must take under a hundredth of a frame at 30 frames a second (333 us).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/yq/YqLog.h"

namespace {

int g_handled = 0;

struct Packet {
    SlgNetCmdHeader header;
    int32_t words[6];
};

void plain(SlgNetCmdHeader*) {
    ++g_handled;
}

void resend(SlgNetCmdHeader*) {
    ++g_handled;
    Packet inner = {};
    NetworkPacket::Init(&inner.header, 2, 1, 32);
    NetworkSendPacket(&inner.header);
}

const NetworkHandlerRow kRows[] = {
    {2, 0, 16, &plain},  {2, 1, 16, &plain}, {2, 2, 16, &plain}, {2, 3, 16, &plain},
    {2, 4, 16, &resend}, {3, 0, 16, &plain}, {7, 5, 16, &plain}, {-1, 0, 0, nullptr},
};
const NetworkHandlerRow* const kList[] = {kRows, nullptr};

// The process, made once for every run of the benchmark.
NetworkProcess* makeProcess() {
    host::resetPlatform();
    kdtest::startSystemHeap();
    YqLogInit();
    YqLogSetOutputLevel(0);
    static auto* system = new TaskSystem();
    auto* process = new NetworkProcess(new Task(system));
    process->SetGameReceiveTables(kList, kList);
    return process;
}

void BM_MixedDispatch(benchmark::State& state) {
    [[maybe_unused]] static NetworkProcess* process = makeProcess();
    std::vector<Packet> packets(200);
    const uint8_t kinds[][2] = {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}};
    for (size_t i = 0; i < packets.size(); ++i) {
        NetworkPacket::Init(&packets[i].header, kinds[i % 5][0], kinds[i % 5][1], 32);
        NetworkPacket::SetRoute(&packets[i].header, i % 10 == 9 ? 2 : 0);
    }
    for (auto _ : state) {
        for (Packet& p : packets)
            NetworkSendPacket(&p.header);
        benchmark::DoNotOptimize(g_handled);
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_MixedDispatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
