#pragma once
// Runs a test body on a guest thread over a scripted pad: the pad server and a pad manager
// routing slot 0, the script parsed and played; the body gets a function that steps the pad one
// vertical blank (and runs `frame` after it).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "tarn/framework/BmPad.h"
#include "tarn/yq/YqPad.h"

namespace kdtest {

inline void runWithPad(const char* padScript,
                       const std::function<void(const std::function<void()>&)>& body,
                       const std::function<void()>& frame = {}) {
    host::startDisplay();
    ASSERT_EQ(YqPadCreateServer(), 1);
    host::PadScript pad;
    std::string error;
    ASSERT_TRUE(pad.parse(padScript, error)) << error;
    host::setPadScript(pad);
    auto* pads = new BmPadManager();
    ASSERT_EQ(pads->Init(9), 1);
    pads->SetActiveSlot(0);
    pads->SetGameSlot(0);
    host::startGuestThread("main", [&] {
        body([&] {
            sceDisplayWaitVblankStart();
            YqPadUpdate();
            if (frame)
                frame();
        });
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    delete pads;
    YqPadDestroyServer();
}

}  // namespace kdtest
