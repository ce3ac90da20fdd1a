// The screenshot hook and the web viewer step their utilities between the frame manager's
// foreign-draw calls: GE work finished, sprite batch closed, then reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/GeFrameManager.h"
#include "standard/app/HtmlViewer.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskDrawHook.h"
#include "standard/app/tests/NullGeFrameDevice.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/ui/SpriteBatch.h"

namespace {

std::string gCalls;

// A device that only notes the waits for the GE to finish its drawing.
class SyncRecorder : public NullGeFrameDevice {
  public:
    void SyncDraw() override { gCalls += "sync "; }
};

class ProbeTask : public TaskBase {
  public:
    ProbeTask() : TaskBase(17, 0, 0, nullptr, -1, 0) {}
    void OnSceneDraw() override {
        gCalls += SharedSpriteBatch().IsSuspended() ? "update(suspended) " : "update(open) ";
    }
};

void OpenBatch() {
    const SpriteVertex v[4] = {{0, 0, 0xFFFFFFFFu, 0, 0},
                               {0, 1, 0xFFFFFFFFu, 0, 1},
                               {1, 0, 0xFFFFFFFFu, 1, 0},
                               {1, 1, 0xFFFFFFFFu, 1, 1}};
    SharedSpriteBatch().Reset();
    SharedSpriteBatch().DrawQuad(nullptr, -1, v, 1, 1, 1, 0);
}

TEST(ForeignDraw, UtilityUpdatesRunWithTheGeIdleAndTheBatchClosed) {
    host::resetPlatform();
    GetMemoryManager().Init();  // no task manager: the probe task stays unregistered
    host::startGuestThread("main", [] {
        HeapScope scope(MemRootHeap(kHeapInstance));
        SyncRecorder dev;
        std::vector<uint8_t> lists(GeFrameManager::ListMemorySize());
        GeFrameManager ge;
        ge.Init(&dev, lists.data());
        gGeFrameManager = &ge;

        ProbeTask task;
        TaskDrawHook hook(13, &task);
        HtmlViewer* viewer = new HtmlViewer;
        struct Case {
            const char* name;
            SceneObject* object;
            const char* calls;
        } cases[] = {
            {"screenshot hook", &hook, "sync update(suspended) "},
            {"viewer", viewer->GetDrawObject(), "sync "},
        };
        for (const Case& c : cases) {
            OpenBatch();
            EXPECT_FALSE(SharedSpriteBatch().IsSuspended());
            gCalls.clear();
            c.object->Draw();
            EXPECT_EQ(gCalls, c.calls) << c.name;
            // Reset after the update: the next quad starts a batch of its own.
            EXPECT_TRUE(SharedSpriteBatch().IsSuspended()) << c.name;
        }
        delete viewer;
        gGeFrameManager = nullptr;
        SharedSpriteBatch().Reset();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    GetMemoryManager().Term();
    host::resetPlatform();
}

}  // namespace
