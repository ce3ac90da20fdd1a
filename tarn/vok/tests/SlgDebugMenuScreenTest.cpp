// The battle's debug menu on the screen: the debug walks run frame by frame over a pad script
// (move, enter a page, move, change a switch) and the printed menu is written as PNGs.
#include <gtest/gtest.h>

#include <string>

#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "tarn/framework/BmModule.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdGraphicsTest.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/vok/SlgDebugMenu.h"
#include "tarn/yq/YqPad.h"

namespace {

class SlgDebugMenuScreenTest : public KdGraphicsTest {
  protected:
    // Pixels of the shown frame in [x0, x1) x [y0, y1) that are not black.
    int lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (shown(x, y) & 0xFFFFFFu) != 0;
        return n;
    }
};

TEST_F(SlgDebugMenuScreenTest, APadScriptOpensAPageMovesAndSwitches) {
    KdSystemInitSettings();
    start();
    host::startDisplay();
    ASSERT_EQ(YqPadCreateServer(), 1);
    host::PadScript script;
    std::string error;
    ASSERT_TRUE(
        script.parse("10 DOWN\n12 -\n16 CIRCLE\n18 -\n22 DOWN\n24 -\n28 RIGHT\n30 -\n", error))
        << error;
    host::setPadScript(script);
    auto* env = new SvEnv(64);
    SvSetCurrentEnv(env);
    auto* tasks = new TaskSystem();
    auto* menu = new SlgDebugMenu(new Task(tasks));
    ASSERT_EQ(SlgDebugMenu::GetInstance(), menu);
    struct Shot {
        int lastFrame;
        const char* name;
        int cursorRow;  // the cursor row's line on the screen (0 = the page's label)
    };
    // Root: cursor on "Debug Package"; "Unit Param" entered: cursor on "Infinity Move", then
    // that switch ON.
    const Shot shots[] = {
        {8, "slg_debug_root", 2}, {26, "slg_debug_unit_param", 3}, {34, "slg_debug_switch_on", 3}};
    int counts[3][3] = {};
    host::startGuestThread("menu", [&] {
        EXPECT_EQ(BmPadManagerInit(), 1);
        g_pBmPadManager->SetActiveSlot(3);  // the focus on "BATTLE"
        int shot = 0;
        for (int i = 1; i <= 34; ++i) {
            sceDisplayWaitVblankStart();
            YqPadUpdate();
            tasks->RunDebugUpdate();
            tasks->Cleanup();
            if (shot < 3 && i == shots[shot].lastFrame) {
                frame([&] {
                    tasks->RunDebugDraw();
                    env->Render(0xFFFFFFFFu, 0);
                });
                EXPECT_TRUE(saveShown(shots[shot].name));
                // The cursor's ">" at the left edge, on its row and not on the next.
                const int y = 5 + 12 * shots[shot].cursorRow;
                counts[shot][0] = lit(5, y, 17, y + 12);
                counts[shot][1] = lit(5, y + 12, 17, y + 24);
                // The third character of the cursor entry's value ("OFF"; "ON" has two): the
                // value column is the longest label ("Unit Draw Control") + 2 characters from
                // the entries' indent of two characters.
                const int third = 5 + 24 + 19 * 12 + 24;
                counts[shot][2] = lit(third, y, third + 12, y + 12);
                ++shot;
            }
        }
        // Away from "BATTLE" the menu is neither driven nor drawn.
        g_pBmPadManager->SetActiveSlot(0);
        tasks->RunDebugUpdate();
        frame([&] {
            tasks->RunDebugDraw();
            env->Render(0xFFFFFFFFu, 0);
        });
        counts[0][1] += lit(0, 0, 480, 272);
        BmPadManagerTerm();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    for (int s = 0; s < 3; ++s) {
        EXPECT_GT(counts[s][0], 10) << shots[s].name;
        EXPECT_EQ(counts[s][1], 0) << shots[s].name;
    }
    EXPECT_GT(counts[1][2], 0);  // "OFF"
    EXPECT_EQ(counts[2][2], 0);  // "ON"
    EXPECT_EQ(SlgDebugMenu::GetInt(2), 1);
    EXPECT_EQ(SlgDebugMenu::GetInt(1), 0);
    SvSetCurrentEnv(nullptr);
    delete tasks;
    env->Release();
    YqPadDestroyServer();
}

}  // namespace
