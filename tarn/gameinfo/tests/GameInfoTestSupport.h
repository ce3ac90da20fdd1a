#pragma once
// Shared set-up of the game-information tests: the framework's test base, the singleton on the
// program's save area, and packages built from record lists, loaded into guest memory and
// bound through a scene with the game types.
#include <memory>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdScene.h"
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
    }
    void TearDown() override {
        for (KdScene* s : scenes_)
            SceneServer::ReleaseScene(s);
        scenes_.clear();
        buffers_.clear();
        BmGameInfoTerm();
        BmGameInfoSetHooks(nullptr);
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
};

using R = tarnfix::QzeRecordBuilder;
