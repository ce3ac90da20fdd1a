// The gimmick state base: binding and registration by instance id, the list and area counts of
// the server, Kill, and the default of every gimmick event (finish, then killed by the server).
#include <gtest/gtest.h>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/slg/map/SlgGimmickState.h"
#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapDataServer.h"

namespace {

// A mine: it handles contact and explosion itself and counts the messages it processed.
class Mine : public SlgGimmickState {
  public:
    explicit Mine(int32_t id) : SlgGimmickState(id) {}
    int StartGimmickOnContactUnit(int32_t) override { return 1; }
    int StartGimmickExplode() override { return 1; }
    void ProcessMessages() override { ++steps; }
    int steps = 0;
};

class SlgGimmickStateTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        system_ = new TaskSystem(0);
        top_ = new Task(system_);
        server_ = new SlgGimmickStateServer(top_);
        SlgMapDataServer* data = SlgMapDataServer::Create();
        for (int32_t i = 1; i <= 6; ++i) {
            SlgMapDataObject o;
            o.instanceId = 100 + i;
            o.area = int8_t(i - 1);  // area 5 for instance 106
            data->Add(o);
        }
    }
    void TearDown() override {
        delete system_;
        SlgMapDataServer::Destroy();
        KdTestBase::TearDown();
    }
    void frame() {
        server_->Update();
        system_->Cleanup();
    }
    TaskSystem* system_ = nullptr;
    Task* top_ = nullptr;
    SlgGimmickStateServer* server_ = nullptr;
};

TEST_F(SlgGimmickStateTest, InstanceZeroIsNeitherBoundNorRegistered) {
    auto* s = new Mine(0);
    EXPECT_EQ(s->GetMapObject(), nullptr);
    EXPECT_EQ(s->GetInstanceId(), 0);
    EXPECT_EQ(s->GetArea(), 0);
    EXPECT_EQ(server_->GetCount(), 0);
    EXPECT_EQ(server_->GetHead(), nullptr);
    // An id the map does not know registers unbound (area 0).
    auto* u = new Mine(999);
    EXPECT_EQ(u->GetInstanceId(), 0);
    EXPECT_EQ(server_->GetCount(), 1);
    EXPECT_EQ(server_->GetAreaCount(0), 1);
    EXPECT_EQ(*s->TagWord(), *u->TagWord());
}

TEST_F(SlgGimmickStateTest, StatesJoinAtTheEndAndKillRemovesThemOnce) {
    auto* a = new Mine(101);
    auto* b = new Mine(103);
    auto* c = new Mine(106);  // area 5: only the total counts it
    EXPECT_EQ(a->GetInstanceId(), 101);
    EXPECT_EQ(b->GetArea(), 2);
    EXPECT_EQ(server_->GetHead(), a);
    EXPECT_EQ(a->GetNextState(), b);
    EXPECT_EQ(b->GetNextState(), c);
    EXPECT_EQ(server_->GetCount(), 3);
    int areas = 0;
    for (int32_t i = 0; i < 5; ++i)
        areas += server_->GetAreaCount(i);
    EXPECT_EQ(areas, 2);
    EXPECT_EQ(server_->GetAreaCount(2), 1);
    b->Kill();
    b->Kill();
    EXPECT_EQ(server_->GetCount(), 2);
    EXPECT_EQ(server_->GetAreaCount(2), 0);
    EXPECT_EQ(a->GetNextState(), c);
    server_->RemoveState(b);  // no longer listed: nothing changes
    EXPECT_EQ(server_->GetCount(), 2);
    frame();
    EXPECT_EQ(server_->GetCount(), 2);
}

TEST_F(SlgGimmickStateTest, AnUnhandledEventFinishesTheStateAndTheServerKillsIt) {
    auto* mine = new Mine(102);
    auto* other = new Mine(104);
    EXPECT_EQ(mine->StartGimmickExplode(), 1);
    EXPECT_EQ(mine->GimmickIsDone(), 0);
    frame();
    EXPECT_EQ(mine->steps, 1);
    EXPECT_EQ(mine->StartGimmickOccupy(0), 1);
    EXPECT_EQ(mine->IsGimmickDone(), 1);
    EXPECT_EQ(mine->GetStatus() & 0x8000000u, 0x8000000u);
    EXPECT_EQ(mine->GetFlags() & Task::kKilled, 0u);
    server_->Update();
    EXPECT_EQ(mine->steps, 1);  // a finished state processes no messages
    EXPECT_NE(mine->GetFlags() & Task::kKilled, 0u);
    EXPECT_EQ(server_->GetHead(), other);
    EXPECT_EQ(server_->GetCount(), 1);
    EXPECT_EQ(other->steps, 2);
    system_->Cleanup();
    EXPECT_EQ(server_->GetCount(), 1);
}

}  // namespace
