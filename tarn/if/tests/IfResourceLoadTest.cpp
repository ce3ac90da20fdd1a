/*
 * Loads interface resources from real files in a test folder and checks when the server hands them
 * out. A load call only starts the work: step drives the file system and then one frame, and the
 * data can be fetched once the ready check answers 1. Fixed resources go by slot number, textures
 * loaded by name go by the id returned. On the way out the interface server ends first, as its
 * slots still hold files of the file server.
 */
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/io/Io.h"
#include "tarn/framework/KdContainerChunk.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/MlxBuilder.h"

using namespace iftest;
namespace fs = std::filesystem;

namespace {

// The interface's resources read through the resource server from a host folder.
class IfResourceLoadTest : public IfTest {
  protected:
    void SetUp() override {
        IfTest::SetUp();
        // The macro stops SetUp if the helper fails, because a fatal failure inside it would only
        // end the helper; root_ is set by then, and the folder can be mapped onto the root device.
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
    }
    void TearDown() override {
        IfTest::TearDown();  // the server releases its slots first
        YqFsDestroyServer();
    }
    void write(const std::string& dir, const std::string& name, const std::string& bytes) {
        fs::create_directories(root_ / dir);
        std::ofstream(root_ / dir / name, std::ios::binary) << bytes;
    }
    void step() {
        YqFsUpdate();
        frame();
    }
    fs::path root_;
};

TEST_F(IfResourceLoadTest, SlotsAreReadyOnceTheirFilesLoaded) {
    write("data/resource/if/acd", "tnif_ac_parts.htx", "texture bytes");
    write("data/resource/if/acd", "tnif_ac_main.htx", "main texture");
    // The end is excluded, so this loads slots 7 and 8 and leaves 9 null. No step has run yet,
    // hence the 0 below.
    server_->LoadResources(7, 9);
    EXPECT_EQ(server_->AreResourcesReady(7, 9), 0);
    // Capped at 20 steps, so a load that does not finish fails at the assert below instead of
    // hanging.
    for (int i = 0; i < 20 && !server_->AreResourcesReady(7, 9); ++i)
        step();
    ASSERT_EQ(server_->AreResourcesReady(7, 9), 1);
    ASSERT_NE(server_->GetTexture(7), nullptr);
    EXPECT_EQ(std::memcmp(server_->GetTexture(8), "main texture", 12), 0);
    EXPECT_EQ(server_->GetTexture(9), nullptr);  // not loaded
    // A texture loaded by name is served once loaded.
    write("data/resource/if/face", "tnif_ba_face0003.htx", "face");
    const uint64_t face = server_->LoadTexture("data/resource/if/face", "tnif_ba_face0003.htx");
    for (int i = 0; i < 20 && !server_->GetLoadedTexture(face); ++i)
        step();
    ASSERT_NE(server_->GetLoadedTexture(face), nullptr);
    EXPECT_EQ(std::memcmp(server_->GetLoadedTexture(face), "face", 4), 0);
    EXPECT_EQ(server_->GetLoadedTexture(0), nullptr);
}

TEST_F(IfResourceLoadTest, MlxSlotsLoadAsContainers) {
    tarnfix::Chunk chunk;
    chunk.tag = "TKHS";
    // One 32-bit word of own data, hence the body size of 4 below.
    tarnfix::appendU32(chunk.own, 3);
    const tarnfix::Bytes image = tarnfix::build(tarnfix::mlxFile({chunk}), false);
    write("data/resource/if/mlx", "if_mlx_text.mlx", std::string(image.begin(), image.end()));
    server_->LoadResources(0, 1);
    for (int i = 0; i < 20 && !server_->AreResourcesReady(0, 1); ++i)
        step();
    ASSERT_EQ(server_->AreResourcesReady(0, 1), 1);
    // For an mlx slot GetTexture returns the container, so this cast fits slot 0 but not a texture
    // slot.
    auto* mlx = static_cast<KdMlxResource*>(server_->GetTexture(0));
    ASSERT_NE(mlx, nullptr);
    EXPECT_EQ(std::memcmp(mlx->tag, "SCMX", 4), 0);
    ASSERT_NE(mlx->GetChunkContainer(0), nullptr);
    EXPECT_EQ(mlx->GetChunkContainer(0)->GetBodySize(), 4u);
    server_->ReleaseResources(0, 1);
    EXPECT_EQ(server_->GetTexture(0), nullptr);
    SvObjectManager::Update();
}

TEST_F(IfResourceLoadTest, AreaMapsFollowTheBattlesAreasAndVariant) {
    ASSERT_NE(BmGameInfo::Create(), nullptr);
    BmBattleInfo* info = BmGetBattleInfo();
    ASSERT_NE(info, nullptr);
    const uint8_t bound[4] = {1, 0, 0, 0};
    // A bound record makes an area count. Area i uses slot 50 + i and is numbered i + 1 in the
    // file name, so area 3 gives slot 53 and _04; area 1 is unbound and slot 51 stays empty.
    info->areas[0].record = bound;
    info->areas[3].record = bound;
    // Variant "c" from a detailed-info record whose variant flag is unset (-1).
    int32_t detailed[112] = {};
    detailed[4] = 2;
    detailed[5] = -1;
    // info now points at two locals, bound and detailed, so it must be destroyed before this
    // function returns.
    info->detailedInfo = reinterpret_cast<const uint8_t*>(detailed);
    server_->LoadAreaMaps(5, 0);
    EXPECT_STREQ(server_->GetResourceName(50), "tnif_ba_map05_01c.htx");
    EXPECT_STREQ(server_->GetResourceName(53), "tnif_ba_map05_04c.htx");
    EXPECT_NE(server_->GetTextureId(50), 0u);
    EXPECT_EQ(server_->GetTextureId(51), 0u);
    EXPECT_NE(server_->GetTextureId(53), 0u);
    EXPECT_EQ(server_->AreAreaMapsReady(1), 1);  // nothing loaded among the small maps
    server_->ReleaseAreaMaps(0);
    EXPECT_EQ(server_->GetTextureId(53), 0u);
    BmGameInfoDestroy();
}

}  // namespace
