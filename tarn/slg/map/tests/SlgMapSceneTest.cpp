// The map scene and its scene units: the messages a status change sends, aborts, the random
// selection's stream and keep counts, the servers START makes and STOP ends.
#include <gtest/gtest.h>

#include <vector>

#include "tarn/framework/KdEntity.h"
#include "tarn/framework/MessageServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMapSceneInfo.h"
#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/slg/map/SlgMapPacketServer.h"
#include "tarn/slg/map/SlgMapScene.h"
#include "tarn/slg/map/SlgMapSceneServers.h"

namespace {

class Root : public Task {
  public:
    explicit Root(TaskSystem* s) : Task(s) {}
};

// Records which servers still exist when the map's collisions are destroyed.
struct Seen {
    bool collisions = false, entities = false, data = false;
};
// At file scope because the watched collision deletes itself and could not be asked afterwards.
Seen g_seen;

class WatchedCollision : public SlgMapCollision {
  public:
    // Takes its area from the data object with this id, so that object must have been added before
    // the collision is made.
    explicit WatchedCollision(int32_t id) {
        SetOwnerKind(1);
        Attach(id);
    }
    // The servers are looked up before the delete; after it no member may be touched. The object
    // must come from new, and the test keeps no pointer to it.
    void DestroyOwner() override {
        g_seen = {SlgMapCollisionServer::GetInstance() != nullptr,
                  SlgMapEntityServer::GetInstance() != nullptr,
                  SlgMapDataServer::GetInstance() != nullptr};
        delete this;
    }
};

class SlgMapSceneTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        system_ = new TaskSystem(0);
        root_ = new Root(system_);
        messages_ = new MessageServer(root_);
        ASSERT_NE(g_pMessageServer, nullptr);
    }
    // The tests delete none of the units they hang under root_. The task system goes before the
    // game info, so tasks that end with it do so while that information still exists.
    void TearDown() override {
        delete system_;
        BmGameInfoDestroy();
        KdTestBase::TearDown();
    }
    // A shorter frame than in the load test: no file update and no second phase. Phase 1 is enough
    // to run the messages queued in the units, and Cleanup finishes off what was killed.
    void frame() {
        system_->RunPhase1();
        system_->Cleanup();
    }
    // Lists the active messages before the waiting ones. Both lists are chained through queueNext,
    // so a message taken up but not finished still counts.
    static std::vector<int32_t> queued(const SlgMapSceneUnit* u) {
        std::vector<int32_t> ids;
        for (KdMessageRecord* m = u->GetActiveHead(); m; m = m->queueNext)
            ids.push_back(m->id);
        for (KdMessageRecord* m = u->GetQueueHead(); m; m = m->queueNext)
            ids.push_back(m->id);
        return ids;
    }

    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    MessageServer* messages_ = nullptr;
};

TEST_F(SlgMapSceneTest, StatusChangesSendTheStagesInOrder) {
    auto* u = new SlgMapSceneUnit(root_, 0x1234, 2, 0, 1, 1);
    EXPECT_TRUE(u->ChangeStatus(0xcc00));
    // The unit reports the new status as soon as the change is accepted, although none of its
    // messages has run yet.
    EXPECT_EQ(u->GetStatus(), 0xcc00u);
    EXPECT_EQ(queued(u), (std::vector<int32_t>{10000, 10005, 10007}));
    // Empties the queue but leaves the status at 0xcc00, so the next list shows only what the step
    // from 0xcc00 to 0x8800 sends.
    u->CancelAll();
    EXPECT_TRUE(u->ChangeStatus(0x8800));  // from 0xcc00: both unloads
    // The two values differ in 0x4400, two bits, and two messages are sent for them. START is not
    // sent again.
    EXPECT_EQ(queued(u), (std::vector<int32_t>{10006, 10008}));
    EXPECT_EQ(u->GetStatus(), 0x8800u);
    u->CancelAll();
    EXPECT_TRUE(u->ChangeStatus(0xcc00));
    u->CancelAll();
    EXPECT_TRUE(u->ChangeStatus(0));  // only STOP
    // Going to 0 from 0xcc00 sends no separate unloads, unlike the change to 0x8800 above.
    EXPECT_EQ(queued(u), (std::vector<int32_t>{10001}));
    EXPECT_EQ(u->GetStatus(), 0u);
    EXPECT_TRUE(u->ChangeStatus(0));  // the status already: nothing more
    // The queue was not cancelled in between, so the single entry is the one from the change
    // before.
    EXPECT_EQ(queued(u), (std::vector<int32_t>{10001}));
}

TEST_F(SlgMapSceneTest, AbortSkipsTheQueuedMessagesAndEndsIdle) {
    auto* u = new SlgMapSceneUnit(root_, 0x1234, 0, 0, 1, 1);
    ASSERT_TRUE(u->ChangeStatus(0xc800));  // START, ENTITY_RS_LOAD
    ASSERT_TRUE(u->Abort());
    EXPECT_EQ(u->GetBusyCount(), 1);
    // The queued messages are still taken out one by one during processing, and each reports that
    // it was skipped. The output is therefore captured around ProcessMessages and not around
    // Abort.
    const std::string log = capture([&] { u->ProcessMessages(); });
    EXPECT_EQ(count(log, "MESSAGE_ID_START. skip! ct=1"), 1) << log;
    EXPECT_EQ(count(log, "MESSAGE_ID_ENTITY_RS_LOAD. skip! ct=1"), 1) << log;
    EXPECT_EQ(count(log, "MESSAGE_ID_ABORT."), 1) << log;
    // find returns the first match, so this compares the first skipped message with the abort: the
    // older messages are passed over before the abort itself runs.
    EXPECT_LT(log.find("skip!"), log.find("MESSAGE_ID_ABORT."));
    EXPECT_EQ(u->GetBusyCount(), 0);
    EXPECT_FALSE(u->IsBusy());
    // The 0xc800 accepted above does not survive the abort; a caller has to ask for the status
    // again.
    EXPECT_EQ(u->GetStatus(), 0u);
}

TEST_F(SlgMapSceneTest, AStartWithoutSceneOrWithTooManyLayersFails) {
    // The second argument is the scene's resource id, and 0 stands for none. The failure shows
    // once the START message is processed.
    auto* none = new SlgMapSceneUnit(root_, 0, 0, 0, 1, 1);
    none->Start(1);
    none->ProcessMessages();
    EXPECT_TRUE(none->HasFailed());
    auto* wide = new SlgMapSceneUnit(root_, 0x55, 0, 0, 1, 1);
    wide->Start(8);
    wide->ProcessMessages();
    EXPECT_TRUE(wide->HasFailed());
    // A package that never loads (no resource server: failed) fails too, without hanging.
    auto* lost = new SlgMapSceneUnit(root_, 0x55, 0, 0, 1, 1);
    lost->Start(1);
    lost->ProcessMessages();
    EXPECT_TRUE(lost->HasFailed());
    // A failed unit must not stay busy, or whoever waits for it to become idle would wait forever.
    EXPECT_FALSE(lost->IsBusy());
}

TEST_F(SlgMapSceneTest, SeedsFillTheStreamByTheirRange) {
    struct Case {
        int32_t seed;
        uint32_t low, high;
    };
    // The cases sit on both edges of the repeated range, -32767 to 65535, and one step outside
    // each. Inside it the low 16 bits fill all four quarters; outside it the whole 32-bit seed
    // goes into both words, so -32768 gives 0xFFFF8000 twice.
    const Case cases[] = {
        {1, 0x00010001u, 0x00010001u},       // 0x0001000100010001
        {65535, 0xFFFFFFFFu, 0xFFFFFFFFu},   // low 16 bits in every quarter
        {-32767, 0x80018001u, 0x80018001u},  // 0x8001
        {0, 0, 0},                           // 0 is in the repeated range
        {65536, 0x10000u, 0x10000u},         // 32 bits in both words
        {-32768, 0xFFFF8000u, 0xFFFF8000u},
    };
    for (const Case& c : cases) {
        const SvRandom r = SlgMapScene::SeedStream(c.seed);
        EXPECT_EQ(r.low, c.low) << c.seed;
        EXPECT_EQ(r.high, c.high) << c.seed;
    }
}

TEST_F(SlgMapSceneTest, RandomSelectionKeepsTheAreasCountsOfItsGroups) {
    ASSERT_NE(BmGameInfo::Create(), nullptr);
    BmBattleInfo* info = BmGetBattleInfo();
    ASSERT_NE(info, nullptr);
    uint8_t record[32] = {};
    // Area 1 reads its settings through this pointer. The loop changes only byte 20, the number of
    // objects to keep, before each new scene is made.
    info->areas[1].record = record;
    struct Case {
        int8_t keep;
        int32_t mode;
        int32_t disabled;
    };
    // Five candidates in each case. In mode 0 keeping 2 disables 3, keeping 0 disables all 5, and
    // a count of 9 is no more than keeping all 5. Modes 1 and 2 ignore the count: with 2 to keep
    // they disable all and none.
    const Case cases[] = {{2, 0, 3}, {0, 0, 5}, {5, 0, 0}, {9, 0, 0}, {2, 1, 5}, {2, 2, 0}};
    for (const Case& c : cases) {
        record[20] = uint8_t(c.keep);
        auto* scene = new SlgMapScene(root_, SlgMapSceneSetup{});
        ASSERT_TRUE(scene->Start());
        SlgMapDataServer* data = SlgMapDataServer::GetInstance();
        ASSERT_NE(data, nullptr);
        for (int32_t i = 0; i < 5; ++i) {
            SlgMapDataObject o;
            o.instanceId = 300 + i;
            o.kind = 2;
            o.area = 1;
            o.flags = SlgMapDataObject::kSynchronised;
            data->Add(o);
        }
        SlgMapDataObject other;  // not synchronised: never a candidate
        other.instanceId = 400;
        other.kind = 2;
        other.area = 1;
        data->Add(other);
        ASSERT_TRUE(scene->ResolveRandom(c.mode, 7));
        EXPECT_FALSE(scene->IsBusy());
        EXPECT_TRUE(scene->GetSceneFlags() & SlgMapScene::kResolved);
        // The first count includes the disabled objects and the second leaves them out, so the
        // difference is the number disabled. Object 400 is in both counts and cancels out.
        EXPECT_EQ(data->CountObjects(1, 2, true) - data->CountObjects(1, 2, false), c.disabled)
            << int(c.keep) << " mode " << c.mode;
        EXPECT_FALSE(data->Find(400)->IsDisabled());
        // A second resolve changes nothing.
        ASSERT_TRUE(scene->ResolveRandom(0, 0));
        // The repeat uses mode 0 and seed 0. In the mode 1 case a real second run would keep 2
        // objects and bring the count from 5 to 3, so the unchanged count shows that the first
        // result stands.
        EXPECT_EQ(data->CountObjects(1, 2, true) - data->CountObjects(1, 2, false), c.disabled);
        // The scene ends before the next case, which makes its own and adds the ids 300 to 304
        // again.
        scene->Kill();
        frame();
    }
}

TEST_F(SlgMapSceneTest, TheSameSeedKeepsTheSameObjects) {
    ASSERT_NE(BmGameInfo::Create(), nullptr);
    uint8_t record[32] = {};
    record[20] = 2;
    BmGetBattleInfo()->areas[0].record = record;
    std::vector<int32_t> kept[2];
    for (int run = 0; run < 2; ++run) {
        auto* scene = new SlgMapScene(root_, SlgMapSceneSetup{});
        scene->Start();
        SlgMapDataServer* data = SlgMapDataServer::GetInstance();
        for (int32_t i = 0; i < 8; ++i) {
            SlgMapDataObject o;
            o.instanceId = 500 + i;
            o.kind = 2;
            o.area = 0;
            o.flags = SlgMapDataObject::kSynchronised;
            data->Add(o);
        }
        scene->ResolveRandom(0, 12345);
        // The ids are gathered in rising order, so equal lists mean equal sets, whatever order the
        // selection worked in.
        for (int32_t i = 0; i < 8; ++i)
            if (!data->Find(500 + i)->IsDisabled())
                kept[run].push_back(500 + i);
        scene->Kill();
        frame();
    }
    // Fixes the size first: two empty lists would also compare equal below.
    EXPECT_EQ(kept[0].size(), 2u);
    EXPECT_EQ(kept[0], kept[1]);
}

TEST_F(SlgMapSceneTest, StartMakesTheServersAndStopEndsThemAfterTheCollisions) {
    auto* scene = new SlgMapScene(root_, SlgMapSceneSetup{});
    ASSERT_TRUE(scene->Start());
    EXPECT_NE(SlgMapDataServer::GetInstance(), nullptr);
    EXPECT_NE(SlgMapCollisionServer::GetInstance(), nullptr);
    EXPECT_NE(SlgMapEntityServer::GetInstance(), nullptr);
    EXPECT_NE(SlgMapPacketServer::GetInstance(), nullptr);
    EXPECT_NE(SlgGimmickStateServer::GetInstance(), nullptr);
    EXPECT_NE(BmMapSceneInfo::GetInstance(), nullptr);
    EXPECT_NE(SlgMapMultiDrawServer::GetInstance(), nullptr);
    EXPECT_NE(SlgMapMineManager::GetInstance(), nullptr);
    EXPECT_NE(SlgMapLightmap::GetInstance(), nullptr);
    // The scene information asks the scene for the current area.
    ASSERT_NE(BmMapSceneInfo::GetInstance()->areaIndex, nullptr);
    // No area has been started yet, so the callback answers -1. It must not be called without the
    // null check above.
    EXPECT_EQ(BmMapSceneInfo::GetInstance()->areaIndex(), -1);
    // A second START makes nothing new.
    SlgMapDataServer* data = SlgMapDataServer::GetInstance();
    // Servers that were made a second time would report it in the log; comparing the data server's
    // address as well shows that the first one is still in use.
    const std::string log = capture([&] { scene->Start(); });
    EXPECT_EQ(log.find("multi create"), std::string::npos) << log;
    EXPECT_EQ(SlgMapDataServer::GetInstance(), data);

    SlgMapDataObject o;
    o.instanceId = 700;
    o.area = 3;
    data->Add(o);
    new WatchedCollision(700);
    // The collision was given only the id 700. That it is counted in area 3 shows the area comes
    // from the data object.
    ASSERT_EQ(SlgMapCollisionServer::GetInstance()->CountCollisions(3, -1), 1);
    g_seen = {};
    ASSERT_TRUE(scene->Stop());
    // The collisions have to be destroyed while all three servers still exist, because their end
    // may need to look up data or entities. The pointers are null only after Stop has returned.
    EXPECT_TRUE(g_seen.collisions && g_seen.entities && g_seen.data);
    EXPECT_EQ(SlgMapCollisionServer::GetInstance(), nullptr);
    EXPECT_EQ(SlgMapEntityServer::GetInstance(), nullptr);
    EXPECT_EQ(SlgMapDataServer::GetInstance(), nullptr);
    EXPECT_EQ(SlgMapPacketServer::GetInstance(), nullptr);
    EXPECT_EQ(BmMapSceneInfo::GetInstance(), nullptr);
    EXPECT_EQ(SlgMapMultiDrawServer::GetInstance(), nullptr);
    EXPECT_EQ(SlgMapMineManager::GetInstance(), nullptr);
    EXPECT_EQ(SlgMapLightmap::GetInstance(), nullptr);
    // The gimmick state server is checked after this frame's cleanup and not straight after Stop
    // like the others.
    frame();
    EXPECT_EQ(SlgGimmickStateServer::GetInstance(), nullptr);
}

TEST_F(SlgMapSceneTest, AreasMakeTheirUnitsAndAbortsClearOnceIdle) {
    SlgMapSceneSetup setup;
    setup.constantScene[2] = 0x77;
    setup.variableScene[2] = 0x78;
    setup.variableTestRoot[2] = 1;
    auto* scene = new SlgMapScene(root_, setup);
    ASSERT_TRUE(scene->Start());
    // Only the variable scene of area 2 is marked as a test root, and it shows up as bit 8, not as
    // bit 2: the mask is not indexed by the area number.
    EXPECT_EQ(scene->GetTestRootMask(), 1u << 8);
    const std::string log = capture([&] { ASSERT_TRUE(scene->StartArea(2, 1, 0)); });
    EXPECT_FALSE(scene->IsBusy());
    ASSERT_NE(scene->GetConstantUnit(2), nullptr);
    ASSERT_NE(scene->GetVariableUnit(2), nullptr);
    // Area 3 has no scene in the setup and was not started, so a caller must expect a null unit.
    EXPECT_EQ(scene->GetConstantUnit(3), nullptr);
    // Not started: the units hold the layer and nothing else.
    EXPECT_EQ(scene->GetConstantUnit(2)->GetLayer(), 1u);
    EXPECT_EQ(scene->GetConstantUnit(2)->GetStatus(), 0u);
    EXPECT_TRUE(scene->GetVariableUnit(2)->GetUnitFlags() & SlgMapSceneUnit::kTestRoot);
    EXPECT_FALSE(scene->GetConstantUnit(2)->GetUnitFlags() & SlgMapSceneUnit::kTestRoot);
    EXPECT_EQ(count(log, "[MAP] constant area-scene load start. area=2, scene=12, layer=1"), 1)
        << log;
    EXPECT_EQ(count(log, "[MAP] variable area-scene load end. area=2, scene=22, layer=1"), 1);
    EXPECT_EQ(scene->GetCurrentArea(), 2);
    // The code belongs to the variable scene, logged as 22, and not to the constant one, logged as
    // 12.
    EXPECT_EQ(scene->GetSceneCode(), 22);

    // An area outside 0..4 fails the scene; AbortArea refuses it.
    EXPECT_FALSE(scene->AbortArea(5));
    EXPECT_TRUE(scene->AbortArea(2));
    // The units' aborts are still queued: the area keeps its mark until they ran.
    EXPECT_TRUE(scene->GetAbortedMask() & (1u << 2));
    frame();
    EXPECT_EQ(scene->GetConstantUnit(2)->GetBusyCount(), 0);
    EXPECT_EQ(scene->GetVariableUnit(2)->GetBusyCount(), 0);
    // The units are idle after the frame, yet the mark is still set: idle units alone do not mean
    // that the scene has dropped it.
    EXPECT_TRUE(scene->GetAbortedMask() & (1u << 2));
    // A status change that cannot load (no resource server) leaves the unit failed and idle.
    ASSERT_TRUE(scene->ChangeAreaStatus(2, 0xcc00));
    EXPECT_FALSE(scene->IsBusy());
    EXPECT_TRUE(scene->HasFailed());
    EXPECT_TRUE(scene->GetConstantUnit(2)->HasFailed());
}

}  // namespace
