#pragma once
// Shared set-up of the game-information tests: the framework's test base, the singleton on the
// program's save area, the resource server, and packages built from record lists, loaded into guest
// memory and bound through a scene with the game types.
#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tools/tarnfixtures/QzeBuilder.h"

class GameInfoTestBase : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        BmGameInfoInstall();
        ASSERT_EQ(BmGameInfoInit(), 1);
        ASSERT_NE(g_pBmGameInfo, nullptr);
        gi_ = g_pBmGameInfo;
        ErrorDialogClear();
        // The resource server the packages are requested from, in a task tree of its own.
        resourceSystem_ = new TaskSystem(0);
        RcsvProcessCreate(new Task(resourceSystem_), "ResourceServer", 0, 0);
    }
    void TearDown() override {
        for (KdScene* s : scenes_)
            SceneServer::ReleaseScene(s);
        scenes_.clear();
        buffers_.clear();
        BmGameInfoTerm();
        BmGameInfoSetHooks(nullptr);
        delete resourceSystem_;
        resourceSystem_ = nullptr;
        KdTestBase::TearDown();
    }
    // Builds, loads and binds a package; the scene stays until `unload` or the end of the test.
    KdScene* load(const std::vector<tarnfix::QzeRecord>& records,
                  const KdSceneTypeRow* table = BmGetGameInfoTypeTable()) {
        const tarnfix::Bytes bytes = tarnfix::buildQze(records);
        buffers_.push_back(std::make_unique<tarnfix::GuestBuffer>(bytes));
        KdScene* scene =
            SceneServer::CreateScene(buffers_.back()->data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return nullptr;
        EXPECT_EQ(scene->RegisterTypeTable(table), 1);
        scene->Build();
        scenes_.push_back(scene);
        return scene;
    }
    void unload(KdScene* scene) {
        std::erase(scenes_, scene);
        SceneServer::ReleaseScene(scene);
    }

    BmGameInfo* gi_ = nullptr;
    std::vector<std::unique_ptr<tarnfix::GuestBuffer>> buffers_;
    std::vector<KdScene*> scenes_;
    TaskSystem* resourceSystem_ = nullptr;
};

using R = tarnfix::QzeRecordBuilder;

// A valid placed unit whose placement bytes start with `firstValue` (the battle's placement
// arrays are made when there are none yet).
inline BmPlacedUnit* placeUnit(int32_t firstValue) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if (!slg->placedUnits)
        slg->StartBattle();
    BmPlacedUnit* u = slg->AddPlacedUnit();
    if (u) {
        std::memcpy(u->data, &firstValue, 4);
        u->flags = 1;
    }
    return u;
}

// A vehicle record with initial weapon `weapon0` only, speed factor 1 and body value 500.
inline tarnfix::QzeRecord vehicleRecord(int32_t id, int16_t weapon0) {
    return R("BmQzVehicleInfo", 124)
        .i32(0, id)
        .i16(84, weapon0)
        .i16(86, -1)
        .i16(88, -1)
        .i16(90, -1)
        .i16(92, -1)
        .f32(44, 1.0f)
        .i16(104, 500);
}

// A soldier's world: country 0 with job 0 (clothes type 0 and default clothes `jobClothes`) and
// arms kind 0 (character 5, default weapon 40), character 5, and weapon 40 of type 0.
inline std::vector<tarnfix::QzeRecord> soldierRecords(int16_t jobClothes) {
    return {
        R("BmQzCountryInfo", 8).i32(0, 0),
        R("BmQzJobInfo", 256)
            .i32(0, 0)
            .i32(4, 0)
            .i32(224, 0)
            .i16(228, jobClothes)
            .i16(230, 50)
            .i16(232, 20),
        R("BmQzArmsKindInfo", 144)
            .i32(0, 0)
            .i32(4, 1)
            .i32(12, 0)
            .i32(16, 0)
            .i32(20, 5)
            .f32(32, 1.0f)
            .f32(36, 2.0f)
            .f32(40, 1.0f)
            .f32(44, 1.0f)
            .f32(52, 300.0f)
            .i16(56, 40)
            .i16(58, -1)
            .i16(60, -1)
            .i16(62, -1)
            .i16(64, -1),
        R("BmQzCharacterInfo", 64).i32(0, 5).i32(40, 0),
        R("BmQzWeaponTypeInfo", 24).i32(0, 0),
        R("BmQzWeaponInfo", 128).i32(16, 0).i16(82, 40).i16(96, 100).i8(121, 6).i8(122, 0x7F),
    };
}
