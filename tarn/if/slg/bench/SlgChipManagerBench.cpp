// The chip manager's frame on the area map: 44 units and 100 map objects in the viewed area,
// every unit in sight (44 unit chips rebuilt from their units), 80 plain objects, 10 side
// objects of the local side and 10 strongholds. "frame_share" is one frame's update as a share
// of one frame at 30 frames a second; it must stay below 0.05. A frame that makes a record or a
// chip (the manager's only allocations) stops the benchmark with an error.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/KdScene.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/slg/SlgChipManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnits.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

namespace {

using R = tarnfix::QzeRecordBuilder;

class BenchSoldier : public SlgUnit {
  public:
    BenchSoldier(Task* parent, BmMember* m) : SlgUnit(parent, m), characterLink(this, 5, 0) {
        link = &characterLink;
    }
    BmUnitCharacterLink characterLink;
};

// A sprite of 53 scenes of one node and four motions of 20 frames.
tarnfix::SpriteDesc chipSprite() {
    tarnfix::SpriteDesc d;
    for (int s = 0; s < 53; ++s) {
        tarnfix::SpriteSceneDesc sc;
        tarnfix::SpriteNodeDesc2 n;
        n.id = 0x41414141u + uint32_t(s);
        n.width = 8;
        n.height = 8;
        n.cells = {tarnfix::SpriteCellDesc{}};
        sc.nodes = {n};
        for (int m = 0; m < 8; ++m) {
            tarnfix::SpriteMotionDesc md;
            md.end = 20;
            sc.motions.push_back(md);
        }
        d.scenes.push_back(sc);
    }
    return d;
}

struct World {
    TaskSystem* resources = nullptr;
    TaskSystem* system = nullptr;
    Task* root = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> package;
    KdScene* scene = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> spriteData;
    SvSprite* sprite = nullptr;
    std::unique_ptr<SvObject> texture;
    IfPartsGroup* groups[4] = {};
    SlgChipManager* chips = nullptr;

    bool start() {
        kdtest::startHost(0);
        if (SvObjectManager::Create(nullptr) != 1)
            return false;
        BmGameInfoInstall();
        if (BmGameInfoInit() != 1)
            return false;
        resources = new TaskSystem(0);
        RcsvProcessCreate(new Task(resources), "ResourceServer", 0, 0);
        const tarnfix::Bytes bytes = tarnfix::buildQze({
            R("BmQzCountryInfo", 8).i32(0, 0),
            R("BmQzJobInfo", 256).i32(0, 0).i32(4, 0).i16(228, -1).i16(230, 50).i16(232, 20),
            R("BmQzArmsKindInfo", 144).i32(0, 0).i32(4, 1).i32(20, 5).i16(56, 40),
            R("BmQzCharacterInfo", 64).i32(0, 5).i32(40, 0),
            R("BmQzWeaponTypeInfo", 24).i32(0, 0),
            R("BmQzWeaponInfo", 128).i32(16, 0).i16(82, 40).i8(121, 6).i8(122, 0x7F),
        });
        package = std::make_unique<tarnfix::GuestBuffer>(bytes);
        scene = SceneServer::CreateScene(package->data(), uint32_t(bytes.size()));
        if (!scene || scene->RegisterTypeTable(BmGetGameInfoTypeTable()) != 1)
            return false;
        scene->Build();
        system = new TaskSystem(0);
        root = new Task(system);
        if (!IfServer::GetOrCreate(root))
            return false;
        SlgUnitSystem::Create();
        BmSlgGameInfo* slg = BmGetSlgGameInfo();
        for (int8_t i = 0; i < 2; ++i) {
            slg->battleInfo.influences[i].number = i;
            slg->battleInfo.influences[i].side = i;
            slg->battleInfo.influences[i].bound = 1;
            slg->players[i].Setup(i, i);
            slg->SetPlayer(i, &slg->players[i]);
        }
        slg->battleInfo.influences[0].phase[34] = 1;
        SlgSetLocalPlayer(&slg->players[0], &slg->battleInfo.influences[0].group);
        for (int32_t k = 0; k < 44; ++k) {
            BmMember* m = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
            if (!m)
                return false;
            m->SetHp(100);
            m->SetBattleAreaIndex(0);
            auto* u = new BenchSoldier(root, m);
            const int8_t influence = int8_t(k % 2);
            u->influenceEntry = &slg->battleInfo.influences[influence];
            u->unitId = SlgMakeUnitId(0, influence, k + 1, m->GetMemberId());
            u->unitNumber = uint8_t(k % 12);
            *u->GetPositionRef() = {float(k * 13 % 600) - 300.0f, 0.0f,
                                    float(k * 29 % 600) - 300.0f, 1.0f};
            SlgUnitSystem::GetInstance()->AttachUnit(u);
        }
        SlgMapDataServer* map = SlgMapDataServer::Create();
        std::vector<uint8_t> record(128, 0);
        for (int32_t k = 0; k < 100; ++k) {
            std::memset(record.data(), 0, record.size());
            SlgMapDataObject o;
            o.instanceId = 1000 + k;
            o.area = 0;
            o.category = k < 10 ? 2 : k < 20 ? 15 : uint8_t(k % 2 ? 12 : 3);
            o.kind = k < 10 ? 4 : -1;
            const float x = float(k * 7 % 600) - 300.0f;
            std::memcpy(record.data() + 24, &x, 4);
            const int32_t state = 2, code = 100 + k + 1;
            std::memcpy(record.data() + 64, &state, 4);
            std::memcpy(record.data() + 72, &code, 4);
            record[64 + 28] = uint8_t(k % 2);
            record[64 + 44] = 0;
            o.record = record.data();
            o.recordSize = uint32_t(record.size());
            if (!map->Add(o))
                return false;
        }
        spriteData = std::make_unique<tarnfix::GuestBuffer>(
            tarnfix::build(tarnfix::sprite(chipSprite()), false));
        sprite = new SvSprite(spriteData->as<SvChunkHeader>());
        texture = std::make_unique<SvObject>(SvObject::Unmanaged{});
        for (auto& g : groups)
            g = new IfPartsGroup(0, nullptr, nullptr, nullptr);
        chips = new SlgChipManager(root);
        chips->SetResource(sprite, texture.get());
        chips->SetViewArea(0, groups[0], groups[1], groups[2], groups[3], nullptr);
        return groups[0]->GetEntryCount() == 44;
    }

    void stop() {
        for (auto& g : groups)
            delete g;
        SlgSetLocalPlayer(nullptr, nullptr);
        delete system;
        SlgUnitSystem::Destroy();
        SlgMapDataServer::Destroy();
        if (sprite)
            sprite->Release();
        if (scene)
            SceneServer::ReleaseScene(scene);
        BmGameInfoTerm();
        delete resources;
        SvObjectManager::Destroy();
    }
};

// The battle is made once for every run of the benchmark (the platform is reset only once)
// and ended after the last.
World* g_world = nullptr;
bool g_tried = false;

World* world() {
    if (!g_tried) {
        g_tried = true;
        g_world = new World;
        if (!g_world->start()) {
            g_world->stop();
            delete g_world;
            g_world = nullptr;
        }
    }
    return g_world;
}

void BM_ChipManagerFrame(benchmark::State& state) {
    World* w = world();
    if (!w) {
        state.SkipWithError("battle start-up failed");
        return;
    }
    // A steady frame makes no record and no chip (the manager's only allocations).
    auto made = [w] {
        return w->chips->GetUnitRecordCount() + w->groups[0]->GetEntryCount() +
               w->groups[1]->GetEntryCount() + w->groups[2]->GetEntryCount() +
               w->groups[3]->GetEntryCount();
    };
    const int32_t before = made();
    double seconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        w->chips->Update();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (made() != before) {
        state.SkipWithError("a steady frame made records or chips");
        return;
    }
    state.counters["frame_share"] = seconds / double(state.iterations()) * 30.0;
    state.counters["chips"] = double(w->groups[0]->GetEntryCount() + w->groups[1]->GetEntryCount() +
                                     w->groups[3]->GetEntryCount());
}
BENCHMARK(BM_ChipManagerFrame);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (g_world) {
        g_world->stop();
        delete g_world;
    }
    benchmark::Shutdown();
    return 0;
}
