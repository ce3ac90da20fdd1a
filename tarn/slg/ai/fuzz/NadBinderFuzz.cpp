// The AI script binder over arbitrary bytes: a script it accepts must run its main and score
// tables without reading or writing outside the image, the variables or the arguments.
#include <cstdint>
#include <vector>

#include "tarn/framework/Task.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/slg/ai/AIThinkTask.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/NadBuilder.h"

using namespace tarnfix;

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {nadScript({"CalcSet v0 -7", "CalcDiv v0 2", "If v0 3 2 4 6", "SubModule 1 v0 q2000",
                       "CalcAdd v1 a2", "SubModuleEnd", "CalcMod v2 v0", "ThinkEnd"},
                      {"ScoreAdd v0", "ScoreSub 3", "If 1 1 0 -1 3", "ScoreAdd a1"}),
            nadScript({"If 0 1 0 0 0", "SetFlag 3 4", "GetFlag v5 3", "EndRequest"})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int started = kdtest::startHost(0);
    (void)started;
    std::vector<uint8_t> bytes(data, data + size);
    TaskSystem system;
    Task* root = new Task(&system);
    auto* think = new AIThinkTask(root, 1, 0);
    think->SetScript(bytes.data(), uint32_t(bytes.size()));
    think->Start();
    for (int f = 0; f < 3; ++f)
        system.RunPhase2();
    think->RunScore();
    delete root;
    return 0;
}
