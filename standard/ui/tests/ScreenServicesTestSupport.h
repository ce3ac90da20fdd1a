#pragma once
// What the screen tests set up alike: the system font with the sample font data, the file and
// texture managers, the 2D draw context, a pad for the screens to read, and a screen started.
#include <gtest/gtest.h>

#include "standard/core/AppGlobals.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/tests/FontTestSupport.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/MenuScreen.h"
#include "tools/stdfixtures/LayoutFixtures.h"

class ScreenServicesTest : public FontTestBase {
  protected:
    void SetUp() override {
        FontTestBase::SetUp();
        LoadPack(stdfix::sampleFontData());
        HeapScope scope(MemRootHeap(kHeapInstance));
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        gDraw2DContext = new Draw2DContext;
    }
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            gFileManager->ReleaseAll();
            delete gFileManager;
            gFileManager = nullptr;
            delete gTextureManager;
            gTextureManager = nullptr;
            delete gDraw2DContext;
            gDraw2DContext = nullptr;
        }
        FontTestBase::TearDown();
    }
    // Ready and started, reading the test's pad.
    void Start(MenuScreen& screen) {
        screen.Input()->Attach(&pad_);
        screen.Tick();
        ASSERT_EQ(screen.state, MenuScreen::kReady);
        HeapScope scope(heap_);
        screen.Start();
    }
    PadState pad_{0};
};
