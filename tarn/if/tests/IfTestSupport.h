#pragma once
// Shared set-up of the interface tests: the framework tests' start, the framework's frame step
// of 2.0 (30 frames a second), a task tree with the interface server under it, and small products
// and managers that record what reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/if/If.h"
#include "tarn/sv/object/SvObjectManager.h"

namespace iftest {

// A product that records every message it gets and answers `answer`.
class RecordingProduct : public IfController {
  public:
    RecordingProduct(Task* parent, IfProduct* owner, int16_t idCount, bool record = true)
        : IfController(parent, owner, idCount), record_(record) {}
    int OnMessage(IfParts* sender, IfMessage* message) override {
        if (record_) {
            ids.push_back(message->id);
            senders.push_back(sender);
            subs.push_back(message->sub);
            values.push_back(message->value.i);
        }
        if (message->id == 1)
            return updateAnswer;
        return IfController::OnMessage(sender, message);
    }
    int count(int32_t id) const {
        int n = 0;
        for (int32_t i : ids)
            n += i == id;
        return n;
    }
    std::vector<int32_t> ids;
    std::vector<IfParts*> senders;
    std::vector<int32_t> subs;
    std::vector<int32_t> values;
    int updateAnswer = 0;
    int updates() const { return count(1); }

  private:
    bool record_;
};

// A manager that runs its phase-2 update and draw, and makes recording products whose main
// part is their root (so Update reaches them as message 1).
class TestManager : public IfManager {
  public:
    TestManager(Task* parent, int32_t slot) : IfManager(parent, slot) {
        ClearFlags(kSkipPhase2 | kSkipDraw);
    }
    IfController* CreateProduct(int32_t productId, IfParts* sender) override {
        if (productId < 100)
            return IfManager::CreateProduct(productId, sender);
        if (FindChildById(productId))
            return nullptr;
        auto* p = new RecordingProduct(this, this, 0);
        if (p->GetRoot()) {
            p->SetMain(p->GetRoot());
            IfMessage open(15);
            p->GetRoot()->SetStateMotion(1, openTransition);
            OnMessage(p->GetRoot(), &open);
        }
        made.push_back(p);
        return p;
    }
    std::vector<RecordingProduct*> made;
    int32_t openTransition = 0;
};

class IfTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        if (HasFatalFailure())
            return;
        // Sprite instances of parts are graphics objects the manager deletes after release.
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        IfServer::SetHideLimit(3);
        IfManager::SetSlgActive(0);
        system_ = new TaskSystem(0);
        top_ = new Task(system_);
        RcsvProcessCreate(top_, "ResourceServer", 0, 0);
        server_ = IfServer::GetOrCreate(top_);
        ASSERT_NE(server_, nullptr);
        ASSERT_EQ(IfServer::GetInstance(), server_);
    }
    void TearDown() override {
        delete system_;
        EXPECT_EQ(IfServer::GetInstance(), nullptr);
        ResourceServer::Destroy();
        // Released sprite instances go before the heap that holds their state buffers.
        SvObjectManager::Destroy();
        KdTestBase::TearDown();
    }
    // One frame of the task walks (the server reaps in phase 1, managers update in phase 2).
    void frame() {
        system_->RunPhase1();
        system_->RunPhase2();
        system_->RunPhase4();
        system_->RunDraw();
        system_->Cleanup();
    }
    TaskSystem* system_ = nullptr;
    Task* top_ = nullptr;
    IfServer* server_ = nullptr;
};

}  // namespace iftest
