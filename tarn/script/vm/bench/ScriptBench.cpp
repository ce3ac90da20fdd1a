// A tight script loop of arithmetic, flags, jumps and one native call per turn: 11,507
// instructions per iteration, to compare with a frame (33.3 ms at 30 frames a second).
#include <benchmark/benchmark.h>

#include "platform/host/PlatformReset.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/script/vm/tests/ScriptRig.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

struct NativeInst : ScriptInstruction {
    void touch() { FinishInt(ArgInt(0) + 1); }
};
ScriptInstructionRow g_native[] = {
    {0x6000, 0, 1, ScriptHandlerOf<NativeInst>(&NativeInst::touch), "Touch", nullptr},
    {kScriptRowEnd, 0, 0, nullptr, nullptr, nullptr},
};
struct NativeSet : ScriptInstructionSet {
    ScriptInstructionRow* GetTable() override { return g_native; }
    ScriptInstruction* CreateInstruction() override { return new NativeInst; }
};

// 23 instructions per turn: w0 += 3, w1 = Touch(w1), count w2 and loop; 500 turns.
constexpr const char* kLoop = R"(
module main
  int 0
  int 2
  set.w
  drop
loop:
  int 0
  get.w
  int 3
  +
  int 0
  set.w
  drop
  int 1
  get.w
  word 0x6000
  int 1
  set.w
  drop
  int 2
  get.w
  int 1
  +
  int 2
  set.w
  int 500
  <
  label loop
  switch
  int 0
  get.w
  end
)";

void BM_ScriptLoop(benchmark::State& state) {
    host::resetPlatform();
    YqLogInit();
    kdtest::startSystemHeap();
    {
        ScriptRig rig;
        rig.system->RegisterInstructionSet(new NativeSet);
        const int32_t bin = rig.load(kLoop);
        int64_t instructions = 0;
        for (auto _ : state) {
            ScriptProcess* p = rig.start(bin);
            rig.system->RunProcess(p);
            benchmark::DoNotOptimize(p->returnValue.GetInt());
            rig.system->DeleteProcess(p->id);
            instructions += 4 + 500 * 23 + 3;
        }
        state.counters["instructions"] =
            benchmark::Counter(double(instructions), benchmark::Counter::kIsRate);
    }
    YqSetDefaultHeap(nullptr);
    KdSystemDestroyHeap();
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
