#pragma once
// Shared rig of the AI tests: a fresh host with warnings shown, the throwing error trap, a task
// tree with the grid under its root, and grids built from the fixture builder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/Task.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/slg/ai/AIRouteTask.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/yq/tests/YqTestSupport.h"
#include "tools/tarnfixtures/GrdBuilder.h"

namespace aitest {

class AiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kdtest::startHost(3);
        previousTrap_ = YqSetErrorTrapHook(throwingTrap);
        ErrorDialogClear();
        system_ = std::make_unique<TaskSystem>();
        root_ = new Task(system_.get());
        grid_ = new FieldEval(root_);
    }
    void TearDown() override {
        FieldEvalSetObjectQuery(nullptr);
        FieldEvalSetUnitQuery(nullptr);
        FieldEvalSetAreaQuery(nullptr);
        FieldEvalSetNoGridQuery(nullptr);
        delete root_;
        system_.reset();
        YqSetDefaultHeap(nullptr);
        KdSystemDestroyHeap();
        YqSetErrorTrapHook(previousTrap_);
    }

    // Takes the file and builds every layer with `area` current (its layer must have cells).
    void build(const tarnfix::GrdFile& file) { buildBytes(tarnfix::grdFile(file)); }
    void buildBytes(tarnfix::Bytes bytes, int32_t area = 0) {
        bytes_ = std::move(bytes);
        ASSERT_TRUE(grid_->TakeData(bytes_.data(), uint32_t(bytes_.size())));
        grid_->SetArea(area);
        grid_->Setup();
    }
    void buildLayer(const tarnfix::GrdLayer& layer) {
        tarnfix::GrdFile f;
        f.layers[0] = layer;
        build(f);
    }
    // Runs route frames until the search is done (at most `frames`); the frames run.
    int32_t runRoute(int32_t frames = 400) {
        int32_t n = 0;
        while (!grid_->IsRouteDone() && n < frames) {
            system_->RunPhase2();
            ++n;
        }
        return n;
    }

    std::unique_ptr<TaskSystem> system_;
    Task* root_ = nullptr;
    FieldEval* grid_ = nullptr;
    tarnfix::Bytes bytes_;

  private:
    YqErrorTrapHook previousTrap_ = nullptr;
};

}  // namespace aitest
