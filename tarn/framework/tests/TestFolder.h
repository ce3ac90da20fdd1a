#pragma once
// The running test's own host folder under the test root, emptied, mapped as "host0:" and
// reached through a new file server as "tst+" (the test destroys the server when done).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/Io.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace kdtest {

// Sets `root` to the folder; a failure is the test's fatal failure.
inline void openTestFolder(std::filesystem::path* root) {
    *root = std::filesystem::path(TEST_TMP_ROOT) /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(*root);
    std::filesystem::create_directories(*root);
    ASSERT_TRUE(host::mapDevice("host0:", root->string()));
    ASSERT_EQ(YqFsCreateServer(), 1);
    ASSERT_EQ(YqFsAssign("tst+", 9, "host0:/", 1), 1);
}

inline void writeTestFile(const std::filesystem::path& root, const std::string& name,
                          const tarnfix::Bytes& bytes) {
    std::ofstream(root / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace kdtest
