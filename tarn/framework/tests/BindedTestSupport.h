#pragma once
// Set-up of the bound resource tests: the collision test base, the test's own folder behind
// "tst+", a task tree with the resource server's process under it, and the frames that step it.
#include <filesystem>
#include <string>

#include "tarn/framework/KdContainer.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/CollisionFixture.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

class BindedTestBase : public CollisionTest {
  protected:
    // The folder, the task tree and the resource server, after the test's own set-up.
    void startServer() {
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        system_ = new TaskSystem(0);
        root = new Task(system_);
        process_ = RcsvProcessCreate(root, "ResourceServer", 0, 0);
    }
    void stopServer() {
        ResourceServer::Destroy();
        delete system_;
        YqFsDestroyServer();
    }
    void write(const std::string& name, const tarnfix::Bytes& bytes) {
        kdtest::writeTestFile(root_, name, bytes);
    }
    void frame() {
        YqFsUpdate();
        system_->RunPhase2();
        system_->Cleanup();
    }
    // Frames until the resource is ready or failed (false when it is neither by then).
    bool runUntil(KdContainer* r, int frames = 60) {
        for (int i = 0; i < frames; ++i) {
            frame();
            if (r->flags & (KdContainer::kReady | KdContainer::kFailed))
                return true;
        }
        return false;
    }

    std::filesystem::path root_;
    TaskSystem* system_ = nullptr;
    Task* root = nullptr;
    Task* process_ = nullptr;
};
