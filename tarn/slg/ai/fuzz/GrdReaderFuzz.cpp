// The AI grid reader over arbitrary bytes: every layer it accepts must build, and every cell,
// line test and route over it must stay inside the work.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/framework/Task.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/slg/ai/AIRouteTask.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/GrdBuilder.h"

using namespace tarnfix;

// The first seed fills layers 0 and 2 and leaves out 1, the second fills layer 1 only, so the
// reader meets a gap between layers as well as one before them.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    GrdFile a;
    a.layers[0] = grdUniform(6, 4, 60);
    a.layers[0]->rows[1] = "o..oo8";
    a.layers[2] = grdUniform(3, 3, 100);
    GrdFile b;
    GrdLayer l;
    GrdCell c;
    c.flags = kAICellBlocked | kAICellCostly;
    c.edges[4] = kAIEdgeClosed;
    l.legend['#'] = c;
    l.rows = {"o#o#", "oo#o", "1234"};
    b.layers[1] = l;
    return {grdFile(a), grdFile(b)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int started = kdtest::startHost(0);
    (void)started;
    // Declared before the task system and the root, the copy outlives the grid that is given a
    // pointer into it.
    std::vector<uint8_t> bytes(data, data + size);
    TaskSystem system;
    Task* root = new Task(&system);
    auto* grid = new FieldEval(root);
    if (grid->TakeData(bytes.data(), uint32_t(bytes.size()))) {
        for (int32_t a = 0; a < kFieldEvalLayers; ++a) {
            grid->SetArea(a);
            // The first layer with cells stays the current area for Setup; if none has cells, the
            // last area does.
            if (grid->GetLayer(a).cellCount)
                break;
        }
        grid->Setup();
        for (int32_t a = 0; a < kFieldEvalLayers; ++a) {
            grid->SetArea(a);
            const AIGridLayer& l = grid->GetLayer(a);
            if (!l.table)
                continue;
            // Both stay null when no lookup finds a cell, and the line tests and the route then
            // get null ends.
            AIGridCell* first = nullptr;
            AIGridCell* last = nullptr;
            for (int32_t y = 0; y < l.height; ++y)
                for (int32_t x = 0; x < l.width; ++x)
                    if (AIGridCell* cell = grid->GetCellXY(x, y)) {
                        last = cell;
                        if (!first)
                            first = cell;
                        grid->CanStandAt(cell, -1, 2, 1, 0);
                    }
            grid->RefreshObjects();
            for (int kind = 0; kind <= 4; ++kind)
                grid->TestLine(first, last, kind, 0, 0, 0);
            grid->StartRoute(first, last, 1);
            // Four frames at most, so TakeRoute may also be called while the search is still
            // unfinished.
            for (int f = 0; f < 4 && !grid->IsRouteDone(); ++f)
                system.RunPhase2();
            FieldEval::FreeRoute(grid->TakeRoute());
        }
    }
    // The grid was built under the root and has no delete of its own here; the root has to go
    // while the local task system still exists.
    delete root;
    return 0;
}
