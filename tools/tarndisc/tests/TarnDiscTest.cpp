#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/tarndisc/TarnDisc.h"

namespace fs = std::filesystem;

TEST(TarnDisc, WritesTheFontModuleAndTheArchive) {
    const fs::path root = fs::path(TEST_TMP_ROOT) / "disc";
    fs::remove_all(root);
    ASSERT_TRUE(writeTarnDisc(root.string()));
    const fs::path data = root / "PSP_GAME/USRDIR/append/tarn";
    EXPECT_TRUE(fs::is_regular_file(data / "libfont.prx"));
    std::ifstream in(data / "TARN.CPK", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 2048u);
    EXPECT_EQ(bytes.substr(0, 4), "CPK ");
    // A file where the folder should go cannot be overwritten into a folder.
    const fs::path blocked = fs::path(TEST_TMP_ROOT) / "blocked";
    fs::remove_all(blocked);
    fs::create_directories(TEST_TMP_ROOT);
    std::ofstream(blocked) << "x";
    EXPECT_FALSE(writeTarnDisc(blocked.string()));
}
