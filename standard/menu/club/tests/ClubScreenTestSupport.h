#pragma once
// Shared set-up of the club screen tests on the resident-screen harness: the screen resource
// registry answers with the files already in memory (released by nobody), and the system texts
// (file 434) are loaded.
#include <gtest/gtest.h>

#include "standard/ui/ScreenResources.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"
#include "tools/stdfixtures/TextFixtures.h"

class ClubScreenTest : public ResidentScreenTest {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        ScreenResourceHooks hooks;
        hooks.acquirePack = [](TaskBase*, int32_t id, CHeap*, uint32_t) {
            return gFileManager->FindById(id);
        };
        hooks.acquireFile = hooks.acquirePack;
        hooks.release = [](TaskBase*, FileBase*) {};
        ScreenResourcesSetHooks(hooks);
        AddLoadedFile(434, stdfix::staticTextPack(), false);
    }
    void TearDown() override {
        ScreenResourcesSetHooks({});
        ResidentScreenTest::TearDown();
    }
};
