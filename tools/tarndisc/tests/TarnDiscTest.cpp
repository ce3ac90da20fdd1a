#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit/CpkArchive.h"
#include "tools/tarndisc/TarnDisc.h"
#include "tools/tarnfont/TarnFontBuilder.h"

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

TEST(TarnDisc, TheArchiveCarriesTheFontBinary) {
    std::string error;
    const tarnfont::Bytes font = tarnfont::sampleFontBinary(&error);
    if (font.empty())
        GTEST_SKIP() << error;
    const fs::path root = fs::path(TEST_TMP_ROOT) / "disc-font";
    fs::remove_all(root);
    ASSERT_TRUE(writeTarnDisc(root.string()));
    std::ifstream in(root / "PSP_GAME/USRDIR/append/tarn/TARN.CPK", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    kit::CpkArchive cpk;
    ASSERT_TRUE(cpk.parse(p, bytes.size()));
    const kit::CpkArchive::Entry* e = cpk.find("data/resource/font/tarn_font_16.bf1");
    ASSERT_NE(e, nullptr);
    std::vector<uint8_t> out(e->unpackedSize);
    ASSERT_EQ(kit::CpkArchive::extract(*e, p, bytes.size(), out.data(), out.size()),
              int64_t(font.size()));
    EXPECT_EQ(out, font);
}

TEST(TarnDisc, TheArchiveCarriesTheResidentTextPacks) {
    const fs::path root = fs::path(TEST_TMP_ROOT) / "disc-mtpa";
    fs::remove_all(root);
    ASSERT_TRUE(writeTarnDisc(root.string()));
    std::ifstream in(root / "PSP_GAME/USRDIR/append/tarn/TARN.CPK", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    kit::CpkArchive cpk;
    ASSERT_TRUE(cpk.parse(p, bytes.size()));
    // The EXTRA menu's files, where its texture slots 165-167 look for them.
    for (const char* path : {"data/resource/if/mlx/if_mlx_slg_plural_cannon.mlx",
                             "data/resource/if/acd/tnif_ac_main_menu.hsp",
                             "data/resource/if/acd/tnif_ac_main_menu.htx"})
        EXPECT_NE(cpk.find(path), nullptr) << path;
    // The battle sprite model of the battle interface (its slot 48).
    EXPECT_NE(cpk.find("data/resource/if/mlx/if_mlx_slg.mlx"), nullptr);
    // The game-over screen's picture.
    for (const char* path : {"data/resource/if/end_battle/tnif_ba_gameover.hsp",
                             "data/resource/if/end_battle/tnif_ba_gameover.htx"})
        EXPECT_NE(cpk.find(path), nullptr) << path;
    for (const char* name : {"mtpa_game.mtp", "mtpa_trial.mtp"}) {
        const kit::CpkArchive::Entry* e = cpk.find(std::string("data/resource/mtpa/") + name);
        ASSERT_NE(e, nullptr) << name;
        std::vector<uint8_t> out(e->unpackedSize);
        ASSERT_EQ(kit::CpkArchive::extract(*e, p, bytes.size(), out.data(), out.size()),
                  int64_t(out.size()));
        EXPECT_EQ(std::string(out.begin(), out.begin() + 4), "MTPA") << name;
    }
}
