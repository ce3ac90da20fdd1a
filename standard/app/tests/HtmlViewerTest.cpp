/*
 * Steps the HTML viewer once per vertical blank in a guest thread, from Start until it reports
 * done, with a scripted pad giving the input. A stage observer logs each stage by name, and the
 * log is compared after the scheduler has stopped.
 */
#include "standard/app/HtmlViewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/MemoryBlocks.h"
#include "standard/core/MemoryManager.h"

namespace {

std::vector<std::string> gStages;
// At file scope because the ready hook, like the stage observer, is a lambda without captures.
bool gReady = false;

TEST(HtmlViewer, StartsOnceAfterTheReleaseWithCookiesAroundIt) {
    host::resetPlatform();
    host::startDisplay();
    GetMemoryManager().Init();
    gStages.clear();
    gReady = false;
    HtmlViewer::SetStageObserver([](const char* stage) { gStages.push_back(stage); });
    host::PadScript pad;
    std::string error;
    ASSERT_TRUE(pad.parse("40 CROSS\n42 -\n", error)) << error;
    host::setPadScript(pad);
    int steps = 0;
    host::startGuestThread("viewer", [&] {
        HtmlViewer* viewer = nullptr;
        void* memory = nullptr;
        {
            HeapScope scope(MemRootHeap(kHeapMode));
            viewer = new HtmlViewer;
            memory = MemAlloc(0x10000);
        }
        viewer->SetDialogReadyHook([] { return gReady; });
        viewer->Step();  // before a start: nothing
        EXPECT_EQ(viewer->GetStep(), 0);
        EXPECT_TRUE(gStages.empty());
        viewer->Start(memory, 0x10000, 2048);
        // The limit stops a viewer that never finishes. In that case steps reaches 300 and the
        // check after the run fails.
        for (int n = 0; n < 300 && !viewer->IsDone(); ++n) {
            // Five steps have run with the hook answering false, and the viewer must still be held
            // at step 2. From here on the hook answers true.
            if (n == 5) {
                EXPECT_EQ(viewer->GetStep(), 2);  // waiting for the volatile memory
                gReady = true;
            }
            viewer->Step();
            if (viewer->GetStep() == 3 &&
                sceUtilityHtmlViewerGetStatus() == PSP_UTILITY_DIALOG_VISIBLE) {
                viewer->GetDrawObject()->Draw();  // the scene draw of this frame
            }
            // Gives the rest of the system a frame to move on; without it the loop would use up
            // its 300 turns at once.
            sceDisplayWaitVblankStart();
            ++steps;
        }
        EXPECT_TRUE(viewer->IsDone());
        EXPECT_EQ(viewer->Params().memsize, 0x10000u);
        EXPECT_EQ(viewer->Params().unknown3, 2048u);
        EXPECT_EQ(viewer->Params().cookiemode, 3u);
        HeapScope scope(MemRootHeap(kHeapMode));
        MemFree(memory);
        delete viewer;
        return 0;
    });
    host::runScheduler();
    // The observer belongs to the class, not to the viewer, so it would outlast this test.
    HtmlViewer::SetStageObserver(nullptr);
    EXPECT_LT(steps, 300);
    EXPECT_EQ(gStages,
              (std::vector<std::string>{"libraries up", "cookies loaded", "viewer started",
                                        "viewer shut down", "cookies saved", "libraries down"}));
    GetMemoryManager().Term();
    host::resetPlatform();
}

}  // namespace
