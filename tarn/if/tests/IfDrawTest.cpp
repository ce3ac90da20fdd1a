#include <gtest/gtest.h>

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/if/If.h"
#include "tarn/if/IfDrawPass.h"
#include "tarn/if/IfDrawScope.h"
#include "tarn/if/IfPartsVertexSprite.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

class IfDrawTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        YqLogInit();
        uint32_t config[36] = {};
        config[1] = 64;
        KdSystemSetConfigTable(config);
        ASSERT_EQ(KdSystemCreateHeap(), 1);
        YqSetDefaultHeap(KdSystemGetHeap());
        SvLinkObjectLayer();
        start();
        env_ = new SvEnv(256);
        SvSetCurrentEnv(env_);
        system_ = new TaskSystem(0);
        IfServer::GetOrCreate(new Task(system_));
        IfManager::SetSlgActive(0);
        SvBeginFrame();
    }
    void TearDown() override {
        SvPrimBatchEnd();
        SvEndFrame();
        delete system_;
        SvSetCurrentEnv(nullptr);
        env_->Release();
        IfManager::SetSlgActive(0);
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
        KdSystemTermSettings();
        YqSetDefaultHeap(nullptr);
        KdSystemDestroyHeap();
    }
    SvEnv* env_ = nullptr;
    TaskSystem* system_ = nullptr;
};

TEST_F(IfDrawTest, RectanglesAndSpritesQueueInTheEnvironment) {
    auto* top = new IfParts(0, nullptr, 13);
    top->ClearFlag(kIfHidden);
    auto* rect = new IfPartsVertexSprite(1, nullptr, nullptr, nullptr);
    rect->SetWidth(20);
    rect->SetHeight(10);
    rect->SetColour(0x80FF0000u);
    rect->SetPosition(5, 6, 0);
    rect->Attach(top, 0, 0);
    SvSprite sprite;
    ASSERT_EQ(sprite.AddScene(2), 0);
    ASSERT_EQ(sprite.SetNode(0, 0, 1, -1, 0, 0, 8, 8, 0xFFFFFFFFu), 1);
    ASSERT_EQ(sprite.SetNode(0, 1, 2, -1, 4, 0, 0, 0, 0xFFFFFFFFu), 1);  // no size: not drawn
    auto* sprited = new IfPartsVertexSprite(2, nullptr, &sprite, nullptr);
    sprited->Attach(top, 0, 0);
    auto* hidden = new IfPartsVertexSprite(3, nullptr, nullptr, nullptr);
    hidden->SetWidth(5);
    hidden->SetHeight(5);
    hidden->SetFlag(kIfNoDraw);
    hidden->Attach(top, 0, 0);
    IfTransformPass place({0, 0, 0, 1}, 0);
    top->Accept(&place);
    const int before = env_->entryCount;
    IfDrawPass draw;
    top->Accept(&draw);
    EXPECT_EQ(env_->entryCount - before, 2);  // the rectangle and the sprite's sized node
    EXPECT_FLOAT_EQ(SvEnv::GetMatrix(env_)->m[3][0], 0.0f);  // the sprite drew last, at 0
    delete top;
}

TEST_F(IfDrawTest, BattleDrawGoesThroughTheBatch) {
    auto* top = new IfParts(0, nullptr, 13);
    top->ClearFlag(kIfHidden);
    auto* rect = new IfPartsVertexSprite(1, nullptr, nullptr, nullptr);
    rect->SetWidth(20);
    rect->SetHeight(10);
    rect->SetColour(0xFF00FF00u);
    rect->SetPosition(30, 40, 0);
    rect->Attach(top, 0, 0);
    auto* skipped = new IfPartsVertexSprite(2, nullptr, nullptr, nullptr);
    skipped->SetWidth(20);
    skipped->SetHeight(10);
    skipped->SetFlag(kIfScopeSkip);
    skipped->Attach(top, 0, 0);
    IfTransformPass place({0, 0, 0, 1}, 0);
    top->Accept(&place);
    IfManager::SetSlgActive(1);
    const uint16_t priority = SvEnv::GetWritableAttr(env_)->sortWord;
    {
        IfDrawScope scope(env_);
        EXPECT_EQ(SvEnv::GetWritableAttr(env_)->sortWord, uint16_t(priority - 20));
        ASSERT_EQ(SvPrimBatchIsOpen(), 1);
        top->Accept(&scope);
        const SvBatchRecord* rec = SvPrimBatchGetRecord();
        ASSERT_NE(rec, nullptr);
        int packets = 0, vertices = 0;
        const SvDrawPacket* last = nullptr;
        for (const SvBatchPacket* b = rec->first; b; b = b->next)
            for (const SvDrawPacket* p = b->prim.first; p; p = p->next) {
                ++packets;
                vertices += p->vertexCount;
                last = p;
            }
        EXPECT_EQ(vertices, 4);  // one rectangle; the scope skips the other
        ASSERT_NE(last, nullptr);
        EXPECT_FLOAT_EQ(last->matrix.m[3][0], 30.0f);
        EXPECT_FLOAT_EQ(last->matrix.m[3][1], 40.0f);
        EXPECT_GE(packets, 1);
    }
    EXPECT_EQ(SvPrimBatchIsOpen(), 0);
    EXPECT_EQ(SvEnv::GetWritableAttr(env_)->sortWord, priority);
    delete top;
}

// A rectangle that notes the draw priority and the battle draw mode it is drawn under.
class PriorityPart : public IfPartsVertexSprite {
  public:
    PriorityPart(IfProduct* owner, std::vector<int>* seen)
        : IfPartsVertexSprite(0, owner, nullptr, nullptr), seen_(seen) {}
    void Draw(const SvVector* colour, float alpha) override {
        seen_->push_back(SvEnv::GetWritableAttr(SvGetCurrentEnv())->sortWord);
        IfPartsVertexSprite::Draw(colour, alpha);
    }

  private:
    std::vector<int>* seen_;
};

TEST_F(IfDrawTest, WindowsThatDrawTheirOwnChildrenGetASecondBattlePass) {
    auto* manager = new iftest::TestManager(system_->GetRoot(), 0);
    manager->GetRoot()->ClearFlag(kIfHidden);
    std::vector<int> seen;
    for (int32_t id : {4, 9}) {
        IfMessage open(14);
        open.arg = id;
        ASSERT_EQ(manager->OnMessage(nullptr, &open), 1);
        IfParts* root = manager->FindChildById(id);
        ASSERT_NE(root, nullptr);
        auto* rect = new PriorityPart(root->GetOwner(), &seen);
        rect->SetWidth(4);
        rect->SetHeight(4);
        rect->Attach(root, 0, 0);
        root->SetFlag(kIfOwnChildren);
    }
    IfTransformPass place({0, 0, 0, 1}, 0);
    manager->GetRoot()->Accept(&place);
    const int base = SvEnv::GetWritableAttr(env_)->sortWord;
    IfManager::SetSlgActive(1);
    manager->DrawBegin();
    // Only window 4 (ids 2-6) is drawn again, 30 up, inside its own scope (20 down).
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], base + 10);
    EXPECT_TRUE(manager->FindChildById(4)->HasFlag(kIfOwnChildren));  // set again
    EXPECT_EQ(SvEnv::GetWritableAttr(env_)->sortWord, base);
    IfManager::SetSlgActive(0);
    seen.clear();
    manager->SetDrawOff(1);
    manager->DrawBegin();
    EXPECT_TRUE(seen.empty());
    EXPECT_NE(manager->GetFlags() & Task::kNoDescendDraw, 0u);
}

}  // namespace
