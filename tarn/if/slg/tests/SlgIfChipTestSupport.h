#pragma once
// The map chips and the battle screens' parts in a test: the battle interface test (units of
// two influences, influence 0 the local player's), a map data server, and a sprite of many
// scenes (each with a few motions of 20 frames and the area and stronghold locators of its
// index) to draw the chips, cells and maps from.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tarn/framework/tests/TestFolder.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/tests/SlgIfTestSupport.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/LayoutBuilder.h"
#include "tools/tarnfixtures/MenuSpriteBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

namespace slgiftest {

constexpr float kMotionEnd = 20.0f;

// The model's sprite textures stand in as plain texture objects ("HTEX"), one per group.
inline SvObject* standInModelSurface(SvChunkHeader*) {
    return new SvObject(nullptr);
}
inline SvObject* standInModelTexture(int, SvObject* const*) {
    auto* t = new SvObject(nullptr);
    t->SetTag("HTEX");
    return t;
}
inline SvObject* noModelEntryTexture(SvChunkHeader*) {
    return nullptr;
}
inline const wj_multimodel::TextureMakers kStandInModelTextures = {
    &standInModelSurface, &standInModelTexture, &noModelEntryTexture};

// Scene s: nodes "AAAA" + s at (10 s, 4 s) and "ABAA" + (s - 8) / 2 at (3 s, 2 s) (the area
// and stronghold locators), `motions` motions of 20 frames.
inline tarnfix::SpriteDesc chipSpriteDesc(int scenes = 53, int motions = 18) {
    tarnfix::SpriteDesc d;
    for (int s = 0; s < scenes; ++s) {
        tarnfix::SpriteSceneDesc sc;
        tarnfix::SpriteNodeDesc2 area;
        area.id = 0x41414141u + uint32_t(s);
        area.tx = 10.0f * float(s);
        area.ty = 4.0f * float(s);
        area.hidden = 1;
        area.flags = 0x80 | (3u << 16);
        tarnfix::SpriteNodeDesc2 hold = area;
        hold.id = 0x41414241u + uint32_t(s >= 8 ? (s - 8) / 2 : 0);
        hold.tx = 3.0f * float(s);
        hold.ty = 2.0f * float(s);
        sc.nodes = {area, hold};
        for (int m = 0; m < motions; ++m) {
            tarnfix::SpriteMotionDesc md;
            md.start = 0;
            md.end = kMotionEnd;
            sc.motions.push_back(md);
        }
        d.scenes.push_back(sc);
    }
    return d;
}

// The chunk container of a layout written in `text`; a layout that does not parse fails the
// test.
inline tarnfix::Chunk layoutChunk(const std::string& text) {
    std::string error;
    const tarnfix::Bytes layout = tarnfix::layoutFile(tarnfix::parseLayout(text, &error));
    EXPECT_TRUE(error.empty()) << error;
    tarnfix::Chunk c;
    c.tag = "TKHS";
    c.own = layout;
    return c;
}

// A model of the given sprites holding `files` at their indices (empty chunk containers
// between them).
inline tarnfix::Bytes modelWithFiles(const std::vector<std::pair<int, tarnfix::Chunk>>& files,
                                     const std::vector<tarnfix::SpriteDesc>& sprites,
                                     const std::string& group) {
    tarnfix::Chunk empty;
    empty.tag = "TKHS";
    empty.own = {0, 0, 0, 0};
    std::vector<tarnfix::Chunk> all;
    for (const auto& [index, chunk] : files) {
        if (all.size() <= size_t(index))
            all.resize(size_t(index) + 1, empty);
        all[size_t(index)] = chunk;
    }
    return tarnfix::spritesMlx(sprites, group, all);
}

// A battle model of the given sprites whose chunk container `item` holds the layout written in
// `text` (the containers before it hold nothing).
inline tarnfix::Bytes battleModelWithLayout(int item, const std::string& text,
                                            const std::vector<tarnfix::SpriteDesc>& sprites) {
    return modelWithFiles({{item, layoutChunk(text)}}, sprites, "if_mlx_slg");
}

class ChipTest : public SlgIfTest {
  protected:
    void SetUp() override {
        SlgIfTest::SetUp();
        if (HasFatalFailure())
            return;
        slg_ = BmGetSlgGameInfo();
        for (int8_t i = 0; i < 2; ++i) {
            slg_->battleInfo.influences[i].bound = 1;
            slg_->players[i].Setup(i, i);
            slg_->SetPlayer(i, &slg_->players[i]);
            slg_->players[i].memberId = i;
        }
        // Influence 0 is the player's group; influence 1 the enemy.
        slg_->battleInfo.influences[0].phase[34] = 1;
        slg_->battleInfo.influences[1].phase[34] = 0;
        SlgSetLocalPlayer(&slg_->players[0], &slg_->battleInfo.influences[0].group);
        ASSERT_NE(SlgMapDataServer::Create(), nullptr);
        data_ = std::make_unique<tarnfix::GuestBuffer>(
            tarnfix::build(tarnfix::sprite(chipSpriteDesc()), false));
        sprite_ = new SvSprite(data_->as<SvChunkHeader>());
        ASSERT_TRUE(sprite_->IsCreated());
        texture_ = std::make_unique<SvObject>(SvObject::Unmanaged{});
    }
    void TearDown() override {
        if (sprite_)
            sprite_->Release();
        sprite_ = nullptr;
        SlgSetLocalPlayer(nullptr, nullptr);
        SlgIfTest::TearDown();
    }
    // A soldier of `influence` in `area` at world (x, z).
    SlgUnit* unitAt(int8_t influence, int8_t area, int32_t hp = 100, float x = 0.0f,
                    float z = 0.0f) {
        SlgUnit* u = unit(influence, hp);
        u->member->SetBattleAreaIndex(area);
        *u->GetPositionRef() = {x, 0.0f, z, 1.0f};
        return u;
    }
    // A map object with a record of `payload` words after the 64-byte header.
    SlgMapDataObject* object(int32_t id, uint8_t category, int8_t area,
                             std::vector<int32_t> payload = {}, int32_t kind = -1, float x = 0.0f,
                             float z = 0.0f) {
        std::vector<uint8_t> record(64 + 64, 0);
        for (size_t i = 0; i < payload.size() && i < 16; ++i)
            std::memcpy(record.data() + 64 + 4 * i, &payload[i], 4);
        std::memcpy(record.data() + 24, &x, 4);
        std::memcpy(record.data() + 32, &z, 4);
        SlgMapDataObject o;
        o.instanceId = id;
        o.category = category;
        o.area = area;
        o.kind = kind;
        o.record = record.data();
        o.recordSize = uint32_t(record.size());
        return SlgMapDataServer::GetInstance()->Add(o);
    }
    // A stronghold (category 2, kind 4) of state `state`, number `number` and `owner`.
    SlgMapDataObject* stronghold(int32_t id, int8_t area, int32_t state, int32_t number,
                                 int8_t owner) {
        SlgMapDataObject* o = object(id, 2, area, {state, id, 100 + number + 1}, 4);
        if (o)
            setOwner(o, owner);
        return o;
    }
    static void setOwner(SlgMapDataObject* o, int8_t owner) {
        o->GetPayload()[28] = uint8_t(owner);
    }
    static void setStateBit15(SlgMapDataObject* o, bool on) { o->SetStateWordBits(0x8000, on); }

    BmSlgGameInfo* slg_ = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> data_;
    SvSprite* sprite_ = nullptr;
    std::unique_ptr<SvObject> texture_;
};

// The screens over the sample battle model (slot 48) and a mission map model of the chip
// sprite (slot 49), with a manager whose own messages (no sender) are recorded and the area
// selection screen open.
class PostedManager : public TestManager {
  public:
    using TestManager::TestManager;
    int OnMessage(IfParts* sender, IfMessage* message) override {
        if (!sender)
            posted.push_back(message->id);
        return TestManager::OnMessage(sender, message);
    }
    std::vector<int32_t> posted;
};

class ScreenTest : public ChipTest {
  protected:
    void SetUp() override {
        ChipTest::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::path root;
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        write(root / "data/resource/if/mlx/if_mlx_slg.mlx", battleModel());
        write(root / "data/resource/if/slg/mi_map/if_mlx_mi_map03.mlx",
              tarnfix::spriteMlx(chipSpriteDesc(), "mi_map"));
        beforeManager(root);
        SvLinkSpriteObjects();
        wj_multimodel::SetTextureMakers(&kStandInModelTextures);
        // Textures of their own (the area map pictures) go to a texture heap of 1 MiB.
        YqInstallGraphicsHooks();
        SvTextureSystemPreStart();
        textureArea_ = std::make_unique<tarnfix::GuestBuffer>(size_t(1) << 20);
        ASSERT_EQ(SvTextureSystemCreate(new (textureHeap_) YqHeap(
                      textureArea_->data(), uint32_t(textureArea_->size()), 64)),
                  1);
        slg_->GetSlice()->activePhase = 0;
        for (int32_t a = 0; a < 5; ++a)
            std::memset(areas_[a], 0, sizeof(areas_[a]));
        manager_ = new PostedManager(root_);
        for (int i = 0; i < 200 && !manager_->IsReady(); ++i)
            frame();
        ASSERT_TRUE(manager_->IsReady());
        server_->LoadMissionMap(3);
        for (int i = 0; i < 60 && !(SlgIfModelSprite(12) && SlgIfSlotSprite(49, 0)); ++i)
            frame();
        ASSERT_NE(SlgIfModelSprite(12), nullptr);
        ASSERT_NE(SlgIfSlotSprite(49, 0), nullptr);
        // Area 0 and the area map pictures of every area.
        area(0);
        for (int32_t a = 0; a < 5; ++a) {
            char name[64];
            std::snprintf(name, sizeof(name), "tnif_ba_map%02d_%02d%c.htx", int(BmGetMapNumber()),
                          int(a + 1), char('a' + slg_->battleInfo.GetMapVariant()));
            write(root / "data/resource/if/slg/op_map" / name,
                  tarnfix::menuTextureFile(0xFF204060u + uint32_t(a)));
        }
        beforeAreaSelect(root);
        manager_->OpenScreen(26);
        // The area selection loads its area map picture, then builds.
        for (int i = 0; i < 60 && !SlgInterfaceManager::IsAreaSelectBuilt(); ++i)
            frame();
        ASSERT_TRUE(SlgInterfaceManager::IsAreaSelectBuilt());
    }
    // Files a test adds before the manager loads the interface's resources.
    virtual void beforeManager(const std::filesystem::path&) {}
    // What a test sets up before the area selection screen opens.
    virtual void beforeAreaSelect(const std::filesystem::path&) {}
    // The battle model file of slot 48.
    virtual tarnfix::Bytes battleModel() { return tarnfix::battleSpriteMlx(); }
    void TearDown() override {
        for (auto& a : slg_->battleInfo.areas)
            a.record = nullptr;
        // The screens free their textures before the texture heap goes.
        delete system_;
        system_ = nullptr;
        SvObjectManager::Update();
        if (textureArea_) {
            SvTextureSystemDestroy();
            reinterpret_cast<YqHeap*>(textureHeap_)->~YqHeap();
        }
        ChipTest::TearDown();
        YqFsDestroyServer();
        wj_multimodel::SetTextureMakers(nullptr);
    }
    static void write(const std::filesystem::path& path, const tarnfix::Bytes& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Battle area a exists; the own side may deploy `limit` units there.
    void area(int32_t a, int8_t limit = 0) {
        areas_[a][40] = uint8_t(limit);
        slg_->battleInfo.areas[a].record = areas_[a];
    }
    template <class T>
    T* open(int32_t id) {
        manager_->OpenScreen(id);
        frame();
        return screen<T>(id);
    }
    template <class T>
    T* screen(int32_t id) {
        IfParts* root = manager_->FindChildById(id);
        return root ? static_cast<T*>(root->GetOwner()->GetController()) : nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    PostedManager* manager_ = nullptr;
    uint8_t areas_[5][256] = {};
    std::unique_ptr<tarnfix::GuestBuffer> textureArea_;
    alignas(16) unsigned char textureHeap_[sizeof(YqHeap)] = {};
};

}  // namespace slgiftest
