#pragma once
// The AI grid in the tests of its users: an AI system whose field grid is built from a map of the
// fixture builder, the same layer in every battle area.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tools/tarnfixtures/GrdBuilder.h"

namespace aitest {

// A layer of width x depth cells of 10 whose cell (i, j) covers x from x0 + 10 i and z from
// z0 + 10 j (its centre 5 further), at evaluation 100 and height 0.
inline tarnfix::GrdLayer gridLayer(int width, int depth, float x0 = 0.0f, float z0 = 0.0f) {
    tarnfix::GrdLayer l = tarnfix::grdUniform(width, depth, 100);
    l.originX = x0 + 5.0f;
    l.originZ = z0 + 5.0f;
    return l;
}

// Makes the AI system under `parent` with `layer` built in the areas of the mask (bit a: area
// a; all five by default), area 0 current.
inline AISystem* makeGridSystem(Task* parent, const tarnfix::GrdLayer& layer,
                                uint32_t areas = 0x1F) {
    tarnfix::GrdFile f;
    for (int a = 0; a < 5; ++a)
        if (areas & (1u << a))
            f.layers[a] = layer;
    static std::vector<uint8_t> bytes;
    bytes = tarnfix::grdFile(f);
    auto* ai = new AISystem(parent);
    FieldEval* grid = ai->GetGrid();
    EXPECT_TRUE(grid->TakeData(bytes.data(), uint32_t(bytes.size())));
    grid->SetArea(0);
    grid->Setup();
    EXPECT_TRUE(grid->GetState() & FieldEval::kBuilt);
    return ai;
}

// The cell (x, y) of the current area, to change in place.
inline AIGridCell* gridCell(int32_t x, int32_t y) {
    AIGridCell* c = SlgAiGridCellXY(x, y);
    EXPECT_NE(c, nullptr) << x << "," << y;
    return c;
}

// Sets the flags of cell (x, y) in every area that has it; the current area stays.
inline void setCellFlags(int32_t x, int32_t y, uint32_t flags) {
    const int32_t saved = SlgAiGridGetArea();
    for (int32_t a = 0; a < kFieldEvalLayers; ++a) {
        SlgAiGridSetArea(a);
        if (AIGridCell* c = SlgAiGridCellXY(x, y))
            c->flags = flags;
    }
    SlgAiGridSetArea(saved);
}

}  // namespace aitest
