#pragma once
// The drawing tests' set-up: a running display with the texture layer, one current draw
// environment, the interface server under a task tree and a frame being recorded.
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdGraphicsTest.h"
#include "tarn/if/If.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/texture/SvTextureSystem.h"

namespace iftest {

// The vertex count of every packet in the battle batch's record.
inline std::vector<int> batchVertexRuns() {
    std::vector<int> runs;
    if (const SvBatchRecord* rec = SvPrimBatchGetRecord())
        for (const SvBatchPacket* b = rec->first; b; b = b->next)
            for (const SvDrawPacket* p = b->prim.first; p; p = p->next)
                runs.push_back(p->vertexCount);
    return runs;
}

class IfGraphicsTest : public KdGraphicsTest {
  protected:
    void SetUp() override {
        KdGraphicsTest::SetUp();
        if (HasFatalFailure())
            return;
        SvLinkTextureLayer();
        start();
        env_ = new SvEnv(256);
        SvSetCurrentEnv(env_);
        system_ = new TaskSystem(0);
        IfServer::GetOrCreate(new Task(system_));
        IfManager::SetSlgActive(0);
        SvBeginFrame();
    }
    void TearDown() override {
        SvPrimBatchEnd();
        SvEndFrame();
        delete system_;
        SvSetCurrentEnv(nullptr);
        env_->Release();
        IfManager::SetSlgActive(0);
        KdGraphicsTest::TearDown();
    }
    SvEnv* env_ = nullptr;
    TaskSystem* system_ = nullptr;
};

}  // namespace iftest
