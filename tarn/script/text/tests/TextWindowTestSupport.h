#pragma once
// The windows' tests: the interface server's shared model set (slot 0) as a small file and the
// fixture that loads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tarn/framework/tests/TestFolder.h"
#include "tarn/if/IfProductMaker.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/script/text/TextSystemWindow.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/MlxBuilder.h"

namespace texttest {

// "data/resource/if/mlx/if_mlx_text.mlx" under `root`: a set of one chunk, no textures; with a
// layout, a second chunk holds it (the set's screen layout 1).
inline void writeWindowModelSet(const std::filesystem::path& root,
                                const tarnfix::Bytes& layout = {}) {
    tarnfix::Chunk chunk;
    chunk.tag = "TKHS";
    tarnfix::appendU32(chunk.own, 3);
    std::vector<tarnfix::Chunk> chunks = {chunk};
    if (!layout.empty()) {
        tarnfix::Chunk second;
        second.tag = "TKHS";
        second.own = layout;
        chunks.push_back(second);
    }
    const tarnfix::Bytes image = tarnfix::build(tarnfix::mlxFile(chunks), false);
    std::filesystem::create_directories(root / "data/resource/if/mlx");
    std::ofstream(root / "data/resource/if/mlx/if_mlx_text.mlx", std::ios::binary)
        << std::string(image.begin(), image.end());
}

// The windows' fixture: the test's folder behind "root+", the windows' makers installed, and
// the model set loaded into the interface server's slot 0 on request.
class WindowTest : public iftest::IfTest {
  protected:
    void SetUp() override {
        iftest::IfTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        TextWindowsLink();
    }
    void TearDown() override {
        for (int32_t t : {2, 4, 5})
            IfSetProductMaker(t, nullptr);
        iftest::IfTest::TearDown();
        YqFsDestroyServer();
    }
    void step() {
        YqFsUpdate();
        frame();
    }
    void loadModelSet(const tarnfix::Bytes& layout = {}) {
        writeWindowModelSet(root_, layout);
        server_->LoadResources(0, 1);
        for (int i = 0; i < 20 && !server_->AreResourcesReady(0, 1); ++i)
            step();
        ASSERT_EQ(server_->AreResourcesReady(0, 1), 1);
    }
    std::filesystem::path root_;
};

}  // namespace texttest
