#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit/CpkArchive.h"
#include "tools/tarndisc/TarnDisc.h"
#include "tools/tarnfont/TarnFontBuilder.h"

namespace fs = std::filesystem;

namespace {

// The sample disc written into `folder` of the test's scratch root, and its archive.
struct Disc {
    std::string bytes;
    kit::CpkArchive cpk;
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(bytes.data()); }
    // The unpacked file at `path` (empty when it is missing or does not unpack whole).
    std::vector<uint8_t> file(const std::string& path) const {
        const kit::CpkArchive::Entry* e = cpk.find(path);
        if (!e)
            return {};
        std::vector<uint8_t> out(e->unpackedSize);
        if (kit::CpkArchive::extract(*e, data(), bytes.size(), out.data(), out.size()) !=
            int64_t(out.size()))
            return {};
        return out;
    }
};

bool openDisc(const char* folder, Disc* d, const TarnDiscOptions& options = {}) {
    const fs::path root = fs::path(TEST_TMP_ROOT) / folder;
    fs::remove_all(root);
    if (!writeTarnDisc(root.string(), options))
        return false;
    std::ifstream in(root / "PSP_GAME/USRDIR/append/tarn/TARN.CPK", std::ios::binary);
    d->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return d->cpk.parse(d->data(), d->bytes.size());
}

}  // namespace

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
    Disc disc;
    ASSERT_TRUE(openDisc("disc-font", &disc));
    const std::vector<uint8_t> out = disc.file("data/resource/font/tarn_font_16.bf1");
    EXPECT_EQ(out, font);
}

TEST(TarnDisc, TheArchiveCarriesTheResidentTextPacks) {
    Disc disc;
    ASSERT_TRUE(openDisc("disc-mtpa", &disc));
    const kit::CpkArchive& cpk = disc.cpk;
    // The EXTRA menu's files, where its texture slots 165-167 look for them.
    for (const char* path : {"data/resource/if/mlx/if_mlx_slg_plural_cannon.mlx",
                             "data/resource/if/acd/tnif_ac_main_menu.hsp",
                             "data/resource/if/acd/tnif_ac_main_menu.htx"})
        EXPECT_NE(cpk.find(path), nullptr) << path;
    // The battle sprite model of the battle interface (its slot 48).
    EXPECT_NE(cpk.find("data/resource/if/mlx/if_mlx_slg.mlx"), nullptr);
    // The game-over screen's picture and the result screen's sheet and digits.
    for (const char* path : {"data/resource/if/end_battle/tnif_ba_gameover.hsp",
                             "data/resource/if/end_battle/tnif_ba_gameover.htx",
                             "data/resource/if/end_battle/tnif_result.hsp",
                             "data/resource/if/end_battle/tnif_result.htx",
                             "data/resource/if/common/tnif_num_1420.htx"})
        EXPECT_NE(cpk.find(path), nullptr) << path;
    // The battle's cards: the mission confirmation and the game complete picture.
    for (const char* path :
         {"data/resource/if/slg/tnif_mi_confirmation.hsp",
          "data/resource/if/slg/tnif_mi_confirmation.htx",
          "data/resource/if/common/tnif_num_1016.htx", "data/resource/if/slg/tnif_ba_gamecomp.hsp",
          "data/resource/if/slg/tnif_ba_gamecomp.htx"})
        EXPECT_NE(cpk.find(path), nullptr) << path;
    // The in-and-out frame of slot 1, which the card opens in, is a sprite set, not a layout.
    const std::vector<uint8_t> frame = disc.file("data/resource/if/common/tnif_in_out.hsp");
    ASSERT_GE(frame.size(), 4u);
    EXPECT_EQ(std::string(frame.begin(), frame.begin() + 4), "HSPR");
    // The text windows' model set and the common model, of the interface server's slots 0
    // and 2.
    for (const char* name : {"if_mlx_text.mlx", "if_mlx_common.mlx"}) {
        const std::vector<uint8_t> model = disc.file(std::string("data/resource/if/mlx/") + name);
        ASSERT_GE(model.size(), 4u) << name;
        EXPECT_EQ(std::string(model.begin(), model.begin() + 4), "YQCA") << name;
    }
    // The resident packs, and the battle's pack that BOOT loads.
    for (const char* name : {"mtpa_game.mtp", "mtpa_trial.mtp", "mtpa_slg.mtp"}) {
        const std::vector<uint8_t> out = disc.file(std::string("data/resource/mtpa/") + name);
        ASSERT_GE(out.size(), 4u) << name;
        EXPECT_EQ(std::string(out.begin(), out.begin() + 4), "MTPA") << name;
    }
}

TEST(TarnDisc, TheArchiveCarriesTheAiGridAndTheCommonScript) {
    Disc disc;
    ASSERT_TRUE(openDisc("disc-ai", &disc));
    // The grid: a 16-byte chunk header, then area 0's layer of 20 x 20 cells (big-endian).
    const std::vector<uint8_t> grid = disc.file("data/resource/ai/grid/ai_grid_001.grd");
    ASSERT_GE(grid.size(), 16u + 32u + 16u + 4u * 400u + 32u * 400u);
    const size_t layer = 16 + ((grid[28] << 24) | (grid[29] << 16) | (grid[30] << 8) | grid[31]);
    EXPECT_EQ(grid[layer + 9], 20);
    EXPECT_EQ(grid[layer + 11], 20);
    const std::vector<uint8_t> script = disc.file("data/resource/ai/default.nad");
    ASSERT_GE(script.size(), 28u);
    EXPECT_EQ(std::string(script.begin(), script.begin() + 4), "AIND");
}

TEST(TarnDisc, TheArchiveCarriesTheSampleSoldiersUnitFiles) {
    Disc disc;
    ASSERT_TRUE(openDisc("disc-unit", &disc));
    // Character 5 of class 2 with arms kind 16: its models, motion set and behaviour, and the
    // shared low model.
    const struct {
        const char* name;
        const char* tag;
    } files[] = {{"tnEcB01.mlx", "YQCA"},
                 {"tnAaH06.mlx", "YQCA"},
                 {"tnEaB01_mot.mlx", "YQCA"},
                 {"tnEaB01.bhv", "BBHV"},
                 {"tnCharSLow.mlx", "YQCA"}};
    for (const auto& f : files) {
        const std::vector<uint8_t> out = disc.file(std::string("data/resource/unit/") + f.name);
        ASSERT_GE(out.size(), 32u) << f.name;
        EXPECT_EQ(std::string(out.begin(), out.begin() + 4), f.tag) << f.name;
    }
}

TEST(TarnDisc, TheArchiveCarriesTheSoftEffectFile) {
    Disc disc;
    ASSERT_TRUE(openDisc("disc-effects", &disc));
    const std::vector<uint8_t> file = disc.file("data/resource/effect/soft_effect.mlx");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "YQCA");
    // The battle's designed-effect pair: native data and resource data, each with its
    // pointer list.
    for (const char* name : {"slg_battle.frd", "slg_battle.frr"}) {
        const std::vector<uint8_t> f = disc.file(std::string("data/resource/effect/") + name);
        ASSERT_GE(f.size(), 16u) << name;
        EXPECT_NE(std::search(f.begin(), f.end(), std::begin("POF0"), std::begin("POF0") + 4),
                  f.end())
            << name;
    }
}

TEST(TarnDisc, TheArchiveCarriesTheScoutLineTextures) {
    Disc disc;
    ASSERT_TRUE(openDisc("disc-scout-lines", &disc));
    std::vector<std::vector<uint8_t>> files;
    for (const char* name : {"canvas_s00.htx", "tnif_ba_commandline.htx"}) {
        files.push_back(disc.file(std::string("data/resource/if/slg/") + name));
        ASSERT_GE(files.back().size(), 32u) << name;
        EXPECT_EQ(std::string(files.back().begin(), files.back().begin() + 4), "HTEX") << name;
    }
    EXPECT_NE(files[0], files[1]) << "the ribbon fades across its rows, the line across columns";
}

namespace {

uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

float f32At(const std::vector<uint8_t>& b, size_t at) {
    const uint32_t u = u32At(b, at);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

bool holds(const std::vector<uint8_t>& b, const std::string& text) {
    return std::search(b.begin(), b.end(), text.begin(), text.end()) != b.end();
}

}  // namespace

TEST(TarnDisc, TheBeyondSightOptionPutsASecondComputerSoldierBehindASightBlockingHouse) {
    Disc plain, variant;
    ASSERT_TRUE(openDisc("disc-plain", &plain));
    TarnDiscOptions options;
    options.beyondSightSoldier = true;
    ASSERT_TRUE(openDisc("disc-beyond-sight", &variant, options));
    // The map database: records from byte 40 (the chunk's 24-byte header and 16-byte block
    // header), each a 64-byte header (payload size at 4) and its payload.
    const auto records = [](const std::vector<uint8_t>& db) {
        std::vector<size_t> at;
        for (size_t r = 40; r + 64 <= db.size(); r += 64 + (db[r + 4] | db[r + 5] << 8))
            at.push_back(r);
        return at;
    };
    const std::vector<uint8_t> plainDb = plain.file("data/resource/map/mission_001.tpm");
    const std::vector<uint8_t> db = variant.file("data/resource/map/mission_001.tpm");
    ASSERT_EQ(records(plainDb).size(), 7u);
    const std::vector<size_t> at = records(db);
    ASSERT_EQ(at.size(), 8u);
    // The first seven are the plain disc's; the eighth is an NPC point (type 41) at (56, 0, 40)
    // with placement id 4, fixed for influence 1.
    EXPECT_TRUE(std::equal(plainDb.begin() + 40, plainDb.end(), db.begin() + 40));
    const size_t r = at[7];
    EXPECT_EQ(u32At(db, r + 8), 108u);
    EXPECT_EQ(u32At(db, r + 60), 41u);
    EXPECT_EQ(f32At(db, r + 24), 56.0f);
    EXPECT_EQ(f32At(db, r + 28), 0.0f);
    EXPECT_EQ(f32At(db, r + 32), 40.0f);
    EXPECT_EQ(u32At(db, r + 64 + 12), 4u);
    EXPECT_EQ(db[r + 64 + 124], 1);
    EXPECT_EQ(db[r + 64 + 125], 1);
    // The house's box: a movement-only shape on the plain disc, one the sight rays test on the
    // variant; the rock stays as it is.
    const std::string house = "data/resource/qz/tmap_house.ccl";
    EXPECT_TRUE(holds(plain.file(house), "MPCM"));
    EXPECT_FALSE(holds(plain.file(house), "MPCR"));
    EXPECT_TRUE(holds(variant.file(house), "MPCR"));
    EXPECT_FALSE(holds(variant.file(house), "MPCM"));
    EXPECT_EQ(plain.file("data/resource/qz/tmap_rock.ccl"),
              variant.file("data/resource/qz/tmap_rock.ccl"));
    EXPECT_NE(plain.file("data/qz/tmap_ground_01a_01.qze"),
              variant.file("data/qz/tmap_ground_01a_01.qze"));
}

namespace {

// The entity id and scene code of a map database record (records from byte 40: a 64-byte
// header with the payload size at 4, instance id at 8, entity id at 12, scene code at 16).
std::pair<int32_t, int32_t> entityOf(const std::vector<uint8_t>& db, int32_t instanceId) {
    auto word = [&](size_t at) {
        int32_t v = 0;
        std::memcpy(&v, &db[at], 4);
        return v;
    };
    for (size_t at = 40; at + 64 <= db.size(); at += 64 + (db[at + 4] | db[at + 5] << 8))
        if (word(at + 8) == instanceId)
            return {word(at + 12), int32_t(int8_t(db[at + 16]))};
    return {-1, -1};
}

}  // namespace

TEST(TarnDisc, TheSceneryOptionGivesTheAreaASkyGlobeWaterAndAWatermill) {
    Disc plain, variant;
    ASSERT_TRUE(openDisc("disc-plain", &plain));
    TarnDiscOptions options;
    options.scenery = true;
    ASSERT_TRUE(openDisc("disc-scenery", &variant, options));
    const std::string package = "data/qz/tmap_ground_01a_01.qze";
    for (const char* type : {"EnMapSkyGlobe", "EnMapWater", "EnMapWatermill", "EnMapSkyPlane",
                             "EnMapSandbag", "EnMapGrass", "EnMapStronghold"}) {
        EXPECT_FALSE(holds(plain.file(package), type)) << type;
        EXPECT_TRUE(holds(variant.file(package), type)) << type;
    }
    for (const char* stem : {"tmap_sky_01a", "tmap_water_01a", "tmap_mill_01a", "tmap_grass_01a"})
        for (const char* ext : {".hmd", ".htx"}) {
            const std::string name = std::string("data/resource/qz/") + stem + ext;
            EXPECT_TRUE(plain.file(name).empty()) << name;
            EXPECT_GE(variant.file(name).size(), 32u) << name;
        }
    // The sandbag wall: its intact and broken models and collisions, and the map's wall (instance
    // 106) naming its entity (8) of the ground scene (10) on this disc only.
    for (const char* name : {"tmap_sandbag_01a.hmd", "tmap_sandbag_01a.htx", "tmap_sandbag_01a.ccl",
                             "tmap_sandbag_01a_b.hmd", "tmap_sandbag_01a_b.ccl"}) {
        EXPECT_TRUE(plain.file(std::string("data/resource/qz/") + name).empty()) << name;
        EXPECT_GE(variant.file(std::string("data/resource/qz/") + name).size(), 32u) << name;
    }
    const std::string map = "data/resource/map/mission_001.tpm";
    EXPECT_EQ(entityOf(plain.file(map), 106), (std::pair<int32_t, int32_t>{0, 1}));
    EXPECT_EQ(entityOf(variant.file(map), 106), (std::pair<int32_t, int32_t>{8, 10}));
    // The stronghold: its post, its flag with the flag's morph, the two sides' cloths and its zone;
    // the map's stronghold (instance 103) names its entity (10) of the ground scene, and the
    // battle has its record, on this disc only.
    for (const char* name :
         {"tmap_stronghold_01a_n.hmd", "tmap_stronghold_01a_n.htx", "tmap_stronghold_01a.hmd",
          "tmap_stronghold_01a.hmr", "tmap_stronghold_01a_a.htx", "tmap_stronghold_01a_b.htx",
          "tmap_stronghold_01a.ccl"}) {
        EXPECT_TRUE(plain.file(std::string("data/resource/qz/") + name).empty()) << name;
        EXPECT_GE(variant.file(std::string("data/resource/qz/") + name).size(), 32u) << name;
    }
    EXPECT_EQ(entityOf(plain.file(map), 103), (std::pair<int32_t, int32_t>{0, 1}));
    EXPECT_EQ(entityOf(variant.file(map), 103), (std::pair<int32_t, int32_t>{10, 10}));
    EXPECT_FALSE(holds(plain.file("data/qz/mission_001.qze"), "BmQzStrongholdInfo"));
    EXPECT_TRUE(holds(variant.file("data/qz/mission_001.qze"), "BmQzStrongholdInfo"));
    // The grass sways with its morph motion.
    EXPECT_TRUE(plain.file("data/resource/qz/tmap_grass_01a.hmr").empty());
    EXPECT_GE(variant.file("data/resource/qz/tmap_grass_01a.hmr").size(), 32u);
    // The sky plane's cloud layer is a texture only.
    EXPECT_TRUE(plain.file("data/resource/qz/tmap_cloud_01a.htx").empty());
    EXPECT_GE(variant.file("data/resource/qz/tmap_cloud_01a.htx").size(), 32u);
    // The rest of the area is the plain disc's.
    EXPECT_EQ(plain.file("data/resource/qz/tmap_house.hmd"),
              variant.file("data/resource/qz/tmap_house.hmd"));
}

TEST(TarnDisc, TheBriefingOptionAddsTheBriefingModelWithItsTwoLayouts) {
    Disc plain, variant;
    ASSERT_TRUE(openDisc("disc-plain", &plain));
    TarnDiscOptions options;
    options.briefing = true;
    ASSERT_TRUE(openDisc("disc-briefing", &variant, options));
    const std::string model = "data/resource/if/mlx/if_mlx_briefing.mlx";
    EXPECT_TRUE(plain.file(model).empty());
    const std::vector<uint8_t> file = variant.file(model);
    const std::string bytes(file.begin(), file.end());
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_NE(bytes.find("MLX0"), std::string::npos);
    // The two layouts' records are in it: the briefing's text "PLACEMENT" among them.
    EXPECT_NE(bytes.find("PLACEMENT"), std::string::npos);
    // The start question's texts are in the battle pack of both discs.
    for (const Disc* d : {&plain, &variant}) {
        const std::vector<uint8_t> pack = d->file("data/resource/mtpa/mtpa_slg.mtp");
        EXPECT_NE(std::string(pack.begin(), pack.end()).find("Start the battle?"),
                  std::string::npos);
    }
    // Only the variant's mission names its event script, which the variant holds as a script
    // binary (format word 2005020401 at the start of its data).
    const std::string script = "data/resource/event/script/mission_001.mscr";
    EXPECT_TRUE(plain.file(script).empty());
    const std::vector<uint8_t> booter = variant.file(script);
    ASSERT_GE(booter.size(), 36u);
    EXPECT_EQ(std::string(booter.begin(), booter.begin() + 4), "MSCR");
    uint32_t format = 0;
    std::memcpy(&format, booter.data() + 32, 4);
    EXPECT_EQ(format, 2005020401u);
    for (const auto& [disc, named] : {std::pair{&plain, false}, std::pair{&variant, true}}) {
        const std::vector<uint8_t> mission = disc->file("data/qz/mission_001.qze");
        EXPECT_EQ(std::string(mission.begin(), mission.end()).find("event\\mission_001.mscr") !=
                      std::string::npos,
                  named);
    }
}
