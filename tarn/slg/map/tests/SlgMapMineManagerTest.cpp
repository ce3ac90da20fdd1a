// The mine manager over its own records (a map without a database) and over a map database
// image: slots by area and type, placement and removal decisions looped back through the 6/3
// receive table, requests from members, entities of the current area, and the task step.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tools/tarnfixtures/MapDbBuilder.h"

namespace {

// Every packet sent to all comes straight back to this machine (offline).
NetworkProcess* g_net = nullptr;
void loopBack(SlgNetCmdHeader* packet) {
    if (g_net)
        g_net->ReceiveAsMember(packet);
}

std::vector<std::pair<int32_t, int32_t>> g_spawned;  // instance id, variant
void recordSpawn(SlgMapMineManager*, int32_t id, int32_t variant) {
    g_spawned.emplace_back(id, variant);
}

constexpr float kAt[3] = {1.0f, 2.0f, 3.0f};

}  // namespace

class SlgMapMineManagerTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        system_ = new TaskSystem(0);
        root_ = new Task(system_);
        g_net = new NetworkProcess(new Task(system_));
        RegisterBattlePacketTables();
        NetworkSetSendHooks(&loopBack, nullptr, nullptr);
        g_spawned.clear();
        SlgMapSetMineEntityCreate(&recordSpawn);
        data_ = SlgMapDataServer::Create();
        entities_ = new SlgMapEntityServer();
        entities_->SetArea(0);
        mines_ = new SlgMapMineManager(root_);
    }
    void TearDown() override {
        SlgMapSetMineEntityCreate(nullptr);
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        delete system_;
        g_net = nullptr;
        delete entities_;
        SlgMapDataServer::Destroy();
        KdTestBase::TearDown();
    }
    uint16_t state(int32_t side, int32_t slot) const {
        return mines_->GetRecord(side, slot)->GetStateWord();
    }
    // A route-2 request as a member would send it, received on this (leader) machine.
    void request(int32_t action, int32_t side, int32_t slot, int32_t area = 0, int32_t type = 1) {
        SlgNetCmdMine p;
        p.Init(2);
        p.word8 = type;
        std::memcpy(p.position, kAt, sizeof kAt);
        p.mineField = int8_t(side);
        p.action = int8_t(action);
        p.byte30 = int8_t(area);
        p.mineIndex = int8_t(slot);
        g_net->ReceiveAsLeader(&p.header);
    }

    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    SlgMapDataServer* data_ = nullptr;
    SlgMapEntityServer* entities_ = nullptr;
    SlgMapMineManager* mines_ = nullptr;
};

TEST_F(SlgMapMineManagerTest, SlotsFillByAreaAndTypeGroup) {
    mines_->CreateMineObjects();
    // Instance ids 1..80 and 81..160, each side and slot in its payload.
    EXPECT_EQ(mines_->GetRecord(0, 0)->instanceId, 1);
    EXPECT_EQ(mines_->GetRecord(1, 79)->instanceId, 160);
    EXPECT_EQ(mines_->GetRecord(1, 5)->GetParamByte(), 15);
    EXPECT_EQ(mines_->GetRecord(1, 5)->GetPayload()[44], 1);
    EXPECT_EQ(mines_->GetRecord(1, 5)->GetPayload()[45], 5);

    // Type 4 in area 0 takes slot 8 first; type 2 in area 1 takes 16..23, then none is free.
    ASSERT_EQ(mines_->RequestPlaceMine(0, 4, 0, kAt, 0), 1);
    EXPECT_EQ(state(0, 8), 5);
    EXPECT_EQ(state(0, 0), 0);
    for (int32_t i = 0; i < 8; ++i)
        ASSERT_EQ(mines_->RequestPlaceMine(0, 2, 1, kAt, 0), 1) << i;
    for (int32_t slot = 16; slot < 24; ++slot) {
        EXPECT_EQ(state(0, slot), 5) << slot;
        EXPECT_EQ(mines_->GetRecord(0, slot)->area, 1);
    }
    EXPECT_EQ(mines_->RequestPlaceMine(0, 2, 1, kAt, 0), 0);
    EXPECT_EQ(state(0, 24), 0);
    EXPECT_EQ(mines_->CountLaid(0), 9);
    EXPECT_EQ(mines_->CountLaid(1), 0);
    // Bad sides are refused.
    EXPECT_EQ(mines_->RequestPlaceMine(2, 1, 0, kAt, 0), 0);
    EXPECT_EQ(mines_->RequestPlaceMine(-1, 1, 0, kAt, 0), 0);
}

TEST_F(SlgMapMineManagerTest, PlacedRecordHoldsPositionRotationAndPayload) {
    mines_->CreateMineObjects();
    ASSERT_EQ(mines_->RequestPlaceMine(1, 3, 2, kAt, 16384), 1);
    const SlgMapDataObject* o = mines_->GetRecord(1, 32);
    float p[3];
    int32_t r[3];
    o->GetPosition(p);
    o->GetRotation(r);
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_EQ(p[2], 3.0f);
    EXPECT_EQ(r[1], 16384);
    const uint8_t* payload = o->GetPayload();
    int32_t words[9];
    std::memcpy(words, payload, sizeof words);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(words[i], -1) << i;
    EXPECT_EQ(words[8], 3);
    EXPECT_EQ(payload[44], 1);
    EXPECT_EQ(payload[45], 32);
}

TEST_F(SlgMapMineManagerTest, RemovalNeedsAnArmedMineAndExplosionMarksIt) {
    mines_->CreateMineObjects();
    ASSERT_EQ(mines_->RequestPlaceMine(0, 1, 0, kAt, 0), 1);
    ASSERT_EQ(mines_->RequestPlaceMine(0, 1, 0, kAt, 0), 1);
    // Laid but not armed: nothing happens.
    mines_->GetRecord(0, 0)->SetStateWordBits(SlgMapMineManager::kArmed, false);
    ASSERT_EQ(mines_->RequestRemoveMine(1, true), 1);
    EXPECT_EQ(state(0, 0), 1);
    EXPECT_EQ(mines_->GetRecord(0, 0)->area, 0);

    // An explosion: exploded bit, low bits cleared, record out of every area.
    ASSERT_EQ(mines_->RequestRemoveMine(2, false), 1);
    EXPECT_EQ(state(0, 1), 0x100);
    EXPECT_EQ(mines_->GetRecord(0, 1)->record[17], 255);
    EXPECT_EQ(mines_->CountLaid(0), 1);
    // The slot is free again.
    EXPECT_EQ(mines_->FindFreeSlot(0, 0, 1), 1);
    // Not a mine: refused.
    EXPECT_EQ(mines_->RequestRemoveMine(999, true), 0);
}

TEST_F(SlgMapMineManagerTest, RequestsAndDecisionsOutsideTheSlotsChangeNothing) {
    mines_->CreateMineObjects();
    ASSERT_EQ(mines_->RequestPlaceMine(1, 1, 0, kAt, 0), 1);
    const struct {
        int32_t route;
        int32_t action;
        int32_t side;
        int32_t slot;
        int8_t sender;
    } cases[] = {
        {2, 1, 1, 255, 1}, {2, 2, 1, 255, 1}, {2, 1, 2, 0, 1}, {2, 1, -1, 0, 1}, {0, 1, 1, 255, 0},
        {0, 2, 2, 0, 0},   {0, 1, 1, 80, 0},  {0, 0, 2, 0, 0}, {0, 1, 1, 0, 1},
    };
    for (const auto& c : cases) {
        if (c.route == 2) {
            request(c.action, c.side, c.slot);
        } else {
            SlgNetCmdMine p;
            p.Init(0);
            p.mineField = int8_t(c.side);
            p.action = int8_t(c.action);
            p.byte30 = 0;
            p.mineIndex = int8_t(c.slot);
            // A decision from a member other than the leader (0) is not taken.
            p.header.sender = c.sender;
            g_net->ReceiveAsMember(&p.header);
        }
        EXPECT_EQ(state(1, 0), 5) << c.route << "/" << c.action << " " << c.side << ":" << c.slot;
        EXPECT_EQ(mines_->CountLaid(1), 1);
        EXPECT_EQ(mines_->CountLaid(0), 0);
    }
    // A valid request is served: place in area 3, then remove it.
    request(0, 0, 255, 3, 4);
    EXPECT_EQ(state(0, 56), 5);
    request(1, 0, 56);
    EXPECT_EQ(state(0, 56), 0);
}

TEST_F(SlgMapMineManagerTest, EntitiesComeWithTheirAreaScene) {
    mines_->CreateMineObjects();
    ASSERT_EQ(mines_->RequestPlaceMine(0, 4, 0, kAt, 0), 1);  // slot 8, current area
    ASSERT_EQ(mines_->RequestPlaceMine(1, 2, 1, kAt, 0), 1);  // slot 16, area 1
    ASSERT_EQ(g_spawned.size(), 1u);
    EXPECT_EQ(g_spawned[0], std::make_pair(9, 16));  // slot 8 % 8 + 16 for type 4
    // Area 1's record is filled; its entity comes when that area's scene starts.
    EXPECT_EQ(state(1, 16), 5);
    mines_->SpawnAreaMines(1);
    ASSERT_EQ(g_spawned.size(), 2u);
    EXPECT_EQ(g_spawned[1], std::make_pair(97, 0));
}

TEST_F(SlgMapMineManagerTest, OwnRecordsSurviveTheStepAndDatabaseRecordsBindOnce) {
    mines_->CreateMineObjects();
    ASSERT_EQ(mines_->RequestPlaceMine(0, 1, 0, kAt, 0), 1);
    for (int frame = 0; frame < 3; ++frame) {
        system_->RunPhase2();
        system_->Cleanup();
    }
    EXPECT_EQ(mines_->GetStep(), 3);
    ASSERT_NE(mines_->GetRecord(0, 0), nullptr);
    EXPECT_EQ(state(0, 0), 5);
    EXPECT_TRUE(mines_->GetFlags() & SlgMapMineManager::kReady);

    // A database's kind-52 records bind to the slot whose side, slot and id they name.
    mines_->DestroyMineObjects();
    EXPECT_EQ(mines_->GetRecord(0, 0), nullptr);
    EXPECT_FALSE(mines_->GetFlags() & SlgMapMineManager::kReady);
    tarnfix::MapDb db;
    const struct {
        int32_t id;
        uint8_t side, slot;
    } records[] = {{83, 1, 2}, {5, 0, 9}, {7, 3, 6}};
    for (const auto& r : records) {
        tarnfix::MapDbRecord rec;
        rec.instanceId = r.id;
        rec.payload.assign(48, 0);
        rec.payload[44] = r.side;
        rec.payload[45] = r.slot;
        db.records.push_back(rec);
    }
    const tarnfix::Bytes image = tarnfix::mapDatabase(db);
    ASSERT_TRUE(data_->LoadDatabase(image.data(), uint32_t(image.size())));
    for (const auto& r : records)
        data_->Find(r.id)->kind = 52;
    mines_->BindMineObjects();
    EXPECT_EQ(mines_->GetRecord(1, 2), data_->Find(83));
    EXPECT_EQ(mines_->GetRecord(0, 9), nullptr);  // id 5 is not slot 9's (10)
    EXPECT_EQ(mines_->GetRecord(0, 6), nullptr);
    EXPECT_TRUE(mines_->GetFlags() & SlgMapMineManager::kReady);
    EXPECT_EQ(mines_->RequestPlaceMine(1, 1, 0, kAt, 0), 1);
    EXPECT_EQ(state(1, 2), 5);
}

TEST_F(SlgMapMineManagerTest, TheGameInformationKeepsCountsUpToEightOfAKindZeroSide) {
    ASSERT_NE(BmGameInfo::Create(), nullptr);
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmInfluenceInfo* side1 = BmGetInfluenceInfo(1);
    ASSERT_NE(slg, nullptr);
    ASSERT_NE(side1, nullptr);
    side1->phase[4] = 3;  // an influence of another kind keeps no count
    mines_->CreateMineObjects();
    slg->laidMines[1] = 5;
    ASSERT_EQ(mines_->RequestPlaceMine(1, 1, 0, kAt, 0), 1);
    EXPECT_EQ(slg->laidMines[1], 5);

    for (int32_t i = 0; i < 8; ++i) {
        ASSERT_EQ(mines_->RequestPlaceMine(0, 1, i / 8, kAt, 0), 1);
        EXPECT_EQ(slg->laidMines[0], i + 1);
    }
    // The ninth mine keeps the stored eight; a removal brings the count back to eight.
    ASSERT_EQ(mines_->RequestPlaceMine(0, 1, 1, kAt, 0), 1);
    EXPECT_EQ(mines_->CountLaid(0), 9);
    EXPECT_EQ(slg->laidMines[0], 8);
    ASSERT_EQ(mines_->RequestRemoveMine(mines_->GetRecord(0, 0)->instanceId, true), 1);
    EXPECT_EQ(slg->laidMines[0], 8);
    ASSERT_EQ(mines_->RequestRemoveMine(mines_->GetRecord(0, 1)->instanceId, true), 1);
    EXPECT_EQ(slg->laidMines[0], 7);
    BmGameInfoDestroy();
}
