#pragma once
// Shared set-up of the scene resource tests: fresh memory with the mode heap current, a file
// and a texture manager, and the disc's part: handing queued loads their bytes.
#include <gtest/gtest.h>

#include "standard/gmsc/tests/SceneFileLoads.h"

class SceneFileTest : public ::testing::Test, protected SceneFiles {
  protected:
    void SetUp() override { StartFiles(); }
    void TearDown() override { StopFiles(); }
};
