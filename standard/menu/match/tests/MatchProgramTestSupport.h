#pragma once
// Shared set-up of the match menu controller tests that run inside the real application: the
// match menus registered, a fresh platform over the sample disc, the scenes the menus draw in,
// the menu task's top entry and a PNG of the frame shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/display/Display.h"
#include "standard/app/SceneManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/menu/match/MatchMenuControllers.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "tools/stdfixtures/StdFixtures.h"

class MatchProgramTest : public AppMenuTest {
  protected:
    void SetUp() override {
        RegisterMatchMenuControllers();
        RegisterMatchDayControllers();
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }
    // The first frame, then scenes 0 and 6.
    void OpenScenes(AppSystem& app) {
        app_ = &app;
        app.Frame();
        gSceneManager->CreateScene(0);
        gSceneManager->CreateScene(6);
    }
    MenuCtrl* Top() const {
        const MenuStackEntry* e = menu_ != nullptr ? menu_->Current() : nullptr;
        return e != nullptr ? e->controller : nullptr;
    }
    // The menu task left with an empty stack has ended.
    bool MenuEnded() const { return gTaskManager->GetTask(1) != menu_; }
    void SavePng(const char* name) {
        const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
        std::string error;
        EXPECT_TRUE(host::writePng((AppRoot() / name).string(), rgba.data(), 480, 272, &error))
            << error;
    }
    // Pixels of the shown frame in [x0, x1) x [y0, y1) whose colour (0xRRGGBB) is not `rgb`.
    static int CountPixelsOtherThan(int x0, int y0, int x1, int y1, uint32_t rgb) {
        const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint8_t* q = &rgba[static_cast<size_t>(4 * (480 * y + x))];
                n += (uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2]) != rgb ? 1 : 0;
            }
        }
        return n;
    }
};
