// The gimmick-state server over a map database image: the state of each kind, the commands it
// sends (reaching the local handlers before the call returns), the starts by packet and by id,
// and the reactions of the sandbag, stronghold, breakable and build object states.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/framework/ErrorDialog.h"

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/MessageServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgGimmickState.h"
#include "tarn/slg/map/SlgGimmickStateBreakable.h"
#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tools/tarnfixtures/MapDbBuilder.h"

using tarnfix::Bytes;

namespace {

struct Sent {
    static inline std::vector<std::vector<uint8_t>> toOthers;
};
void sendToOthers(SlgNetCmdHeader* packet) {
    const auto* b = reinterpret_cast<const uint8_t*>(packet);
    Sent::toOthers.emplace_back(b, b + packet->size);
}

// Instance ids by kind: sandbags 10/11, strongholds 20/21/22 (21 and 22 a connected pair),
// breakables 30 (explodes)/31, build objects 40, a mine 52, scenery 60; 70..72 breakables in
// area 2.
struct Object {
    int32_t id;
    int32_t kind;
    int8_t area;
    size_t payload;
};
constexpr Object kObjects[] = {
    {10, 2, 0, 16}, {11, 2, 0, 16}, {20, 4, 1, 32}, {21, 4, 1, 32},  {22, 4, 3, 32},
    {30, 24, 0, 0}, {31, 6, 0, 0},  {40, 8, 0, 0},  {52, 52, 0, 48}, {60, 1, 0, 0},
    {70, 25, 2, 0}, {71, 25, 2, 0}, {72, 25, 2, 0},
};

Bytes strongholdPayload(int32_t type, int32_t strongholdId, int32_t partner, int8_t owner) {
    Bytes p(32, 0);
    std::memcpy(&p[0], &type, 4);
    std::memcpy(&p[4], &strongholdId, 4);
    std::memcpy(&p[12], &partner, 4);
    p[28] = static_cast<uint8_t>(owner);
    return p;
}

}  // namespace

class SlgGimmickStateServerTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        // 30 frames a second: two frame units a frame.
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        system_ = new TaskSystem(0);
        root_ = new Task(system_);
        new MessageServer(root_);
        network_ = new NetworkProcess(new Task(system_));
        RegisterBattlePacketTables();
        Sent::toOthers.clear();
        NetworkSetSendHooks(nullptr, &sendToOthers, nullptr);
        server_ = new SlgGimmickStateServer(root_);
        data_ = SlgMapDataServer::Create();
        tarnfix::MapDb db;
        for (const Object& o : kObjects) {
            tarnfix::MapDbRecord r;
            r.instanceId = o.id;
            r.area = o.area;
            r.position[0] = float(o.id);
            r.payload.assign(o.payload, 0);
            if (o.id == 20)
                r.payload = strongholdPayload(0, 1, -1, 0);
            if (o.id == 21)
                r.payload = strongholdPayload(2, 2, 3, 1);
            if (o.id == 22)
                r.payload = strongholdPayload(2, 3, 2, 1);
            if (o.id == 30)
                r.stateFlags = 0x20;
            if (o.id == 52)  // an empty contact list, kind 4 at 32
                for (size_t i = 0; i < 36; ++i)
                    r.payload[i] = i < 32 ? 0xFF : (i == 32 ? 4 : 0);
            db.records.push_back(r);
        }
        const Bytes image = tarnfix::mapDatabase(db);
        ASSERT_TRUE(data_->LoadDatabase(image.data(), uint32_t(image.size())));
        for (const Object& o : kObjects)
            data_->Find(o.id)->kind = o.kind;
        SlgScoutServer::Create();
    }
    void TearDown() override {
        SlgScoutServer::Destroy();
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        delete system_;
        SlgMapDataServer::Destroy();
        KdTestBase::TearDown();
    }
    void update() {
        server_->Update();
        system_->Cleanup();
    }
    SlgGimmickState* stateOf(int32_t id) const {
        for (SlgGimmickState* s = server_->GetHead(); s; s = s->GetNextState())
            if (s->GetInstanceId() == id)
                return s;
        return nullptr;
    }
    uint16_t flags(int32_t id) { return data_->Find(id)->flags; }
    bool busy(int32_t id) {
        return (data_->Find(id)->GetWorkWord() & SlgMapDataObject::kWorkBusy) != 0;
    }
    template <class T>
    T packet(int32_t id, int32_t word12) {
        T p;
        p.Init();
        p.instanceId = id;
        p.word12 = word12;
        return p;
    }
    static SlgNetCmdOccupy occupy(int32_t id, int8_t side) {
        SlgNetCmdOccupy p;
        p.Init();
        p.instanceId = id;
        p.side = side;
        return p;
    }

    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    NetworkProcess* network_ = nullptr;
    SlgGimmickStateServer* server_ = nullptr;
    SlgMapDataServer* data_ = nullptr;
};

TEST_F(SlgGimmickStateServerTest, EachKindMakesItsStateAndOtherKindsNone) {
    struct Case {
        int32_t id;
        const char* tag;
    };
    for (const Case& c : {Case{10, "GSBG"}, Case{20, "GSHG"}, Case{30, "EBKS"}, Case{31, "EBKS"},
                          Case{70, "EBKS"}, Case{40, "GBOG"}, Case{52, "GMIG"}}) {
        SCOPED_TRACE(c.id);
        SlgGimmickState* s = server_->CreateGimmickState(c.id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(std::memcmp(s->TagWord(), c.tag, 4), 0);
        EXPECT_EQ(s->GetInstanceId(), c.id);
        s->Kill();
    }
    EXPECT_EQ(server_->CreateGimmickState(60), nullptr);  // scenery
    EXPECT_EQ(server_->CreateGimmickState(99), nullptr);  // no object
    EXPECT_EQ(server_->CreateGimmickState(0), nullptr);
    data_->Find(10)->SetDisabled(true);
    EXPECT_EQ(server_->CreateGimmickState(10), nullptr);
    EXPECT_EQ(server_->GetCount(), 0);
}

TEST_F(SlgGimmickStateServerTest, ASentSandbagBreakBeginsBeforeTheCallReturnsAndGoesToTheOthers) {
    ASSERT_TRUE(server_->SendGimmickBreak(10));
    // The local member's break has begun: the wall is busy and its state listed.
    EXPECT_TRUE(busy(10));
    ASSERT_NE(stateOf(10), nullptr);
    EXPECT_EQ(flags(10) & 0x8000, 0);
    ASSERT_EQ(Sent::toOthers.size(), 1u);
    const std::vector<uint8_t>& p = Sent::toOthers[0];
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[4], 6);   // category
    EXPECT_EQ(p[5], 11);  // Break
    int32_t id;
    std::memcpy(&id, &p[8], 4);
    EXPECT_EQ(id, 10);
    EXPECT_FALSE(server_->SendGimmickBreak(0));
    EXPECT_EQ(Sent::toOthers.size(), 1u);
}

TEST_F(SlgGimmickStateServerTest, CommandsCarryTheirValuesAndCommand13ReachesNobody) {
    ASSERT_TRUE(server_->SendGimmickContact(52, 7));
    ASSERT_TRUE(server_->SendGimmickToggle(52, 1));
    ASSERT_TRUE(server_->SendGimmickExplode(52));
    ASSERT_EQ(Sent::toOthers.size(), 3u);
    const uint8_t ids[] = {14, 15, 12};
    const int32_t values[] = {7, 1, 0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Sent::toOthers[i][5], ids[i]);
        int32_t v;
        std::memcpy(&v, &Sent::toOthers[i][12], 4);
        EXPECT_EQ(v, values[i]);
    }
    // The mine finished at once each time: three states for the next update to kill.
    EXPECT_EQ(server_->GetCount(), 3);
    update();
    EXPECT_EQ(server_->GetCount(), 0);
    EXPECT_TRUE(server_->SendGimmickCommand13(52, 1));
    EXPECT_FALSE(server_->SendGimmickCommand13(0, 1));
    EXPECT_EQ(Sent::toOthers.size(), 3u);
    EXPECT_EQ(server_->GetCount(), 0);
}

TEST_F(SlgGimmickStateServerTest, AMineContactArmsAndListsTheUnitAndAnExplosionRemovesIt) {
    SlgMapDataObject* mine = data_->Find(52);
    auto entry = [&](int i) {
        int32_t v;
        std::memcpy(&v, mine->GetPayload() + 4 * i, 4);
        return v;
    };
    // Each contact (6/14) arms the mine (state bits 1 and 3) and takes the first free entry.
    for (int32_t unit = 100; unit < 108; ++unit)
        ASSERT_TRUE(server_->SendGimmickContact(52, unit));
    EXPECT_EQ(mine->GetStateWord() & 0xF, 0xA);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(entry(i), 100 + i);
    // A full list records nothing more; the contact still finishes.
    ASSERT_TRUE(server_->SendGimmickContact(52, 200));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(entry(i), 100 + i);
    EXPECT_EQ(Sent::toOthers.back()[5], 14);
    update();
    EXPECT_EQ(server_->GetCount(), 0);

    mine->SetStateWordBits(0x1, true);
    ASSERT_TRUE(server_->SendGimmickExplode(52));
    EXPECT_EQ(mine->GetStateWord() & 0xF, 0x8);
    EXPECT_EQ(uint8_t(mine->area), 255);
    update();
    EXPECT_EQ(server_->GetCount(), 0);
}

TEST_F(SlgGimmickStateServerTest, AStrongholdBreakFinishesAtOnceAndTheNextUpdateKillsIt) {
    auto p = packet<SlgNetCmdGimmickBreak>(20, 0);
    EXPECT_EQ(server_->StartGimmickBreak(&p.header), 1);
    SlgGimmickState* s = stateOf(20);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->IsGimmickDone(), 1);
    EXPECT_EQ(server_->GetCount(), 1);
    update();
    EXPECT_EQ(server_->GetCount(), 0);
    EXPECT_EQ(server_->GetAreaCount(1), 0);
    // Received as a datagram from another member: the same.
    auto q = packet<SlgNetCmdGimmickBreak>(20, 0);
    ASSERT_EQ(NetworkTransportReceive(reinterpret_cast<uint8_t*>(&q), 16, 1), 1);
    EXPECT_EQ(server_->GetCount(), 1);
    // No state for scenery, none for an unknown id.
    auto r = packet<SlgNetCmdGimmickBreak>(60, 0);
    EXPECT_EQ(server_->StartGimmickBreak(&r.header), 0);
    r.instanceId = 99;
    EXPECT_EQ(server_->StartGimmickBreak(&r.header), 0);
}

TEST_F(SlgGimmickStateServerTest, AreaCountsFollowTheRunningStates) {
    for (int32_t id : {70, 71, 72})
        ASSERT_TRUE(server_->SendGimmickBreak(id));
    EXPECT_EQ(server_->GetCount(), 3);
    EXPECT_EQ(server_->GetAreaCount(2), 3);
    EXPECT_EQ(server_->GetAreaCount(0), 0);
    // Moved to another area while running: the count it joined with is the one it leaves.
    data_->MoveObjectToArea(71, 4);
    stateOf(71)->Kill();
    EXPECT_EQ(server_->GetAreaCount(2), 2);
    EXPECT_EQ(server_->GetAreaCount(4), 0);
    EXPECT_EQ(server_->GetCount(), 2);
}

TEST_F(SlgGimmickStateServerTest, OccupyReadsTheSideAt44OnlyFromAWholePacket) {
    SlgNetCmdOccupy p = occupy(20, 1);
    // Cut short before the side word: nothing happens.
    for (uint32_t size : {16u, 44u, 47u}) {
        p.header.size = size;
        EXPECT_EQ(server_->StartGimmickOccupy(&p.header), 0) << size;
    }
    EXPECT_EQ(server_->GetCount(), 0);
    EXPECT_EQ(data_->Find(20)->GetStrongholdOwnerSide(), 0);
    p.header.size = 48;
    EXPECT_EQ(server_->StartGimmickOccupy(&p.header), 1);
    EXPECT_EQ(data_->Find(20)->GetStrongholdOwnerSide(), 1);
    EXPECT_EQ(data_->Find(20)->ownerSide, 1);
    const SlgScoutPoint* point = SlgScoutServer::GetInstance()->FindScoutPoint(20);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->side, 1);
    EXPECT_EQ(point->area, 1);
    EXPECT_EQ(point->position[0], 20.0f);
    EXPECT_EQ(point->position[3], 0.0f);
    EXPECT_EQ(stateOf(20)->IsGimmickDone(), 1);
}

TEST_F(SlgGimmickStateServerTest, OccupationChangesOwnersAndScoutingPoints) {
    SlgScoutServer* scout = SlgScoutServer::GetInstance();
    // The owner itself: nothing changes, but the state finishes with 1.
    SlgNetCmdOccupy same = occupy(20, 0);
    EXPECT_EQ(server_->StartGimmickOccupy(&same.header), 1);
    EXPECT_EQ(scout->FindScoutPoint(20), nullptr);
    EXPECT_EQ(stateOf(20)->IsGimmickDone(), 1);
    update();
    // Nobody: the scouting point goes.
    SlgNetCmdOccupy mine = occupy(20, 1);
    server_->StartGimmickOccupy(&mine.header);
    ASSERT_NE(scout->FindScoutPoint(20), nullptr);
    SlgNetCmdOccupy nobody = occupy(20, -1);
    EXPECT_EQ(server_->StartGimmickOccupy(&nobody.header), 1);
    EXPECT_EQ(data_->Find(20)->GetStrongholdOwnerSide(), -1);
    EXPECT_EQ(scout->FindScoutPoint(20), nullptr);
    // A connection point takes its partner along; the partner's scouting point stays as it was.
    SlgNetCmdOccupy pair = occupy(22, 0);
    EXPECT_EQ(server_->StartGimmickOccupy(&pair.header), 1);
    EXPECT_EQ(data_->Find(22)->GetStrongholdOwnerSide(), 0);
    EXPECT_EQ(data_->Find(21)->GetStrongholdOwnerSide(), 0);
    EXPECT_EQ(data_->Find(21)->ownerSide, 0);
    EXPECT_NE(scout->FindScoutPoint(22), nullptr);
    EXPECT_EQ(scout->FindScoutPoint(21), nullptr);
    EXPECT_EQ(data_->Find(20)->GetStrongholdOwnerSide(), -1);
    // A stronghold without its payload cannot be occupied: the state is killed at once.
    SlgMapDataObject bare;
    bare.instanceId = 23;
    bare.area = 1;
    data_->Add(bare)->kind = 4;
    SlgNetCmdOccupy none = occupy(23, 1);
    EXPECT_EQ(server_->StartGimmickOccupy(&none.header), 0);
    EXPECT_EQ(stateOf(23), nullptr);
}

TEST_F(SlgGimmickStateServerTest, ASandbagBreaksAfterTwelveFrameUnitsAndRepairsAtOnce) {
    ASSERT_TRUE(server_->SendGimmickBreak(10));
    // A second break of the busy wall waits behind the first.
    auto again = packet<SlgNetCmdGimmickBreak>(10, 0);
    EXPECT_EQ(server_->StartGimmickBreak(&again.header), 1);
    EXPECT_EQ(server_->GetCount(), 2);
    // Two frame units went by in the start; the change comes once twelve have.
    int32_t updates = 0;
    while (!(flags(10) & 0x8000) && updates < 40) {
        update();
        ++updates;
    }
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(flags(10) & 0x8100, 0x8100);  // broken and repairable
    update();  // the waiting break finds the wall broken and only finishes
    update();
    EXPECT_EQ(server_->GetCount(), 0);
    EXPECT_FALSE(busy(10));
    EXPECT_EQ(flags(10) & 0x8100, 0x8100);
    EXPECT_EQ(server_->StartGimmickRepair(10), 1);
    EXPECT_EQ(flags(10) & 0x8100, 0);
    EXPECT_FALSE(busy(10));
    // Repairing an intact wall changes nothing and finishes.
    EXPECT_EQ(server_->StartGimmickRepair(10), 1);
    EXPECT_EQ(flags(10) & 0x8100, 0);
    // A climb over the wall changes nothing and finishes.
    EXPECT_EQ(server_->StartGimmickClimb(10), 1);
    EXPECT_EQ(stateOf(10)->IsGimmickDone(), 1);
    update();
    EXPECT_EQ(server_->GetCount(), 0);
    EXPECT_EQ(flags(10) & 0x8100, 0);
    // By id without a state of its own: 1.
    EXPECT_EQ(server_->StartGimmickRepair(60), 1);
    EXPECT_EQ(server_->StartGimmickClimb(60), 1);
    EXPECT_EQ(server_->StartGimmickConstruct(99), 1);
}

TEST_F(SlgGimmickStateServerTest, ABreakableBreaksOnceAndIsBusyMeanwhile) {
    ASSERT_TRUE(server_->SendGimmickBreak(31));
    // Nothing to wait for: broken, done and killed by the next update.
    EXPECT_EQ(flags(31) & 0x8000, 0x8000);
    EXPECT_FALSE(busy(31));
    EXPECT_EQ(stateOf(31)->IsGimmickDone(), 1);
    update();
    EXPECT_EQ(server_->GetCount(), 0);
    // A busy object's break waits in its first step.
    data_->Find(30)->SetWorkBits(SlgMapDataObject::kWorkBusy, true);
    ASSERT_TRUE(server_->SendGimmickBreak(30));
    update();
    EXPECT_EQ(flags(30) & 0x8000, 0);
    EXPECT_EQ(server_->GetCount(), 1);
    data_->Find(30)->SetWorkBits(SlgMapDataObject::kWorkBusy, false);
    update();
    EXPECT_EQ(flags(30) & 0x8000, 0x8000);
    update();
    EXPECT_EQ(server_->GetCount(), 0);
}

TEST_F(SlgGimmickStateServerTest, ABuildObjectIsBuiltOnce) {
    EXPECT_EQ(server_->StartGimmickConstruct(40), 1);
    EXPECT_EQ(data_->Find(40)->GetStateWord() & SlgMapDataObject::kStateBuilt, 1);
    EXPECT_EQ(server_->StartGimmickConstruct(40), 1);
    EXPECT_EQ(data_->Find(40)->GetStateWord(), 1);
    update();
    EXPECT_EQ(server_->GetCount(), 0);
}

TEST_F(SlgGimmickStateServerTest, ReceivedCommandsFailingTheirCheckAreDropped) {
    auto zero = packet<SlgNetCmdGimmickBreak>(0, 0);
    ASSERT_EQ(NetworkTransportReceive(reinterpret_cast<uint8_t*>(&zero), 16, 1), 1);
    auto routed = packet<SlgNetCmdGimmickBreak>(31, 0);
    routed.header.size = 12;  // shorter than its kind: the table refuses it
    ASSERT_EQ(NetworkTransportReceive(reinterpret_cast<uint8_t*>(&routed), 16, 1), 1);
    SlgNetCmdGimmickNotify notify;
    notify.Init();
    notify.instanceId = 31;
    notify.value = 1;
    ASSERT_EQ(NetworkTransportReceive(reinterpret_cast<uint8_t*>(&notify), 16, 1), 1);
    EXPECT_EQ(server_->GetCount(), 0);
    EXPECT_EQ(flags(31) & 0x8000, 0);
}

TEST_F(SlgGimmickStateServerTest, ABrokenObjectWithItsFlagExplodesOnTheLeader) {
    auto* attacks = new SlgAttackServer(root_);
    // No explosive record: the break goes on without an attack.
    ASSERT_TRUE(server_->SendGimmickBreak(30));
    EXPECT_EQ(flags(30) & 0x8000, 0x8000);
    EXPECT_EQ(attacks->GetHead(), nullptr);
    ASSERT_EQ(BmGameInfoCreate(), 1);
    uint8_t explosive[16] = {};
    explosive[6] = 2;     // weapon id 2 << 11 ...
    explosive[4] = 0x05;  // ... | 0x705 & 0x7FF
    explosive[5] = 0x07;
    g_pBmGameInfo->explosives[0].record = explosive;
    const float place[3] = {30.0f, 2.0f, -1.0f};
    SlgAttack* a = SlgBreakableExplode(place, 0, 30);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(attacks->GetHead(), a);
    EXPECT_EQ(a->weaponWord, (2 << 11) | 0x705);
    EXPECT_EQ(a->attackerId, 30);
    EXPECT_EQ(a->area, 0);
    g_pBmGameInfo->explosives[0].record = nullptr;
    attacks->DestroyAll();
    BmGameInfoDestroy();
}

TEST_F(SlgGimmickStateServerTest, AFailedGimmickCommandOfflineIsReportedOnceByName) {
    // No gimmick has instance 999: the break fails, and without a match nothing holds it.
    ErrorDialogClear();
    SlgNetCmdGimmickBreak brk = packet<SlgNetCmdGimmickBreak>(999, 0);
    NetworkDispatchPacket(&brk.header);
    EXPECT_EQ(ErrorDialogLastCode(), 6070);
    EXPECT_STREQ(ErrorDialogLastText(), "Break");
    EXPECT_EQ(ErrorDialogReportCount(), 1);
    EXPECT_EQ(server_->GetCount(), 0);
}
