#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

#include "platform/host/GameAllocator.h"
#include "platform/host/PlatformReset.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace {

// The program's delete of a block in guest memory goes back to the heap that served it.
YqHeap* g_screenHeap = nullptr;
const host::GameAllocator kScreenHeapRelease{
    [](std::size_t, const void*, bool*) -> void* { return nullptr; },
    [](void* p, const void*) { g_screenHeap->Free(p); }, [] { return "screen"; }};

class SvSpriteObjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        YqLogInit();
        // The node data and states live in guest memory: a heap over a guest block.
        block_ = std::make_unique<tarnfix::GuestBuffer>(1u << 20);
        heap_ = new (storage_) YqHeap(block_->data(), 1u << 20, 16);
        YqSetDefaultHeap(heap_);
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        sprite_ = new SvSprite;
        ASSERT_EQ(sprite_->AddScene(1), 0);
        ASSERT_EQ(sprite_->AddScene(3), 1);
        ASSERT_EQ(sprite_->AddMotion(0, 0, 5), 0);
        ASSERT_EQ(sprite_->AddMotion(1, 4, 9), 0);
        ASSERT_EQ(sprite_->AddMotion(1, 12, 20), 1);
        ASSERT_EQ(sprite_->SetNode(1, 0, 0xA, -1, 10, 20, 4, 4, 0xFF0000FFu), 1);
        ASSERT_EQ(sprite_->SetNode(1, 1, 0xB, 0, 1, 2, 4, 4, 0x80FFFFFFu), 1);
        ASSERT_EQ(sprite_->SetNode(1, 2, 0xB, 0, 3, 3, 0, 0, 0xFFFFFFFFu), 1);
    }
    void TearDown() override {
        delete sprite_;
        SvObjectManager::Destroy();
        YqSetDefaultHeap(nullptr);
        heap_->~YqHeap();
    }
    std::unique_ptr<tarnfix::GuestBuffer> block_;
    alignas(16) unsigned char storage_[sizeof(YqHeap)];
    YqHeap* heap_ = nullptr;
    SvSprite* sprite_ = nullptr;
};

TEST_F(SvSpriteObjectTest, SceneAndMotionStartAtTheirFirstFrame) {
    SvSpriteObject o(sprite_, nullptr, 1);
    EXPECT_FLOAT_EQ(o.frame, 0.0f);
    o.SetScene(1);
    EXPECT_EQ(o.motion, 0);
    EXPECT_FLOAT_EQ(o.frame, 4.0f);
    o.SetSceneMotion(1, 1);
    EXPECT_FLOAT_EQ(o.frame, 12.0f);
    EXPECT_FLOAT_EQ(SvSprite::GetLastFrameOfMotion(sprite_, 1, 1), 20.0f);
    EXPECT_EQ(sprite_->FindNodeIndex(1, 0xB), 1);  // the first of two
    EXPECT_EQ(sprite_->FindNodeIndex(1, 0xC), -1);
    SvSpriteObject none(nullptr, nullptr, 1);
    none.SetFrame(3);
    EXPECT_FLOAT_EQ(none.frame, 0.0f);
}

TEST_F(SvSpriteObjectTest, NodeStatesInTheirOwnFormOnly) {
    SvSpriteObject full(sprite_, nullptr, 1);
    SvSpriteObject lite(sprite_, nullptr, 0);
    full.SetScene(1);
    lite.SetScene(1);
    EXPECT_NE(full.GetNodeState(1), nullptr);
    EXPECT_EQ(full.GetLiteNodeState(1), nullptr);
    EXPECT_NE(lite.GetLiteNodeState(1), nullptr);
    EXPECT_EQ(lite.GetNodeState(1), nullptr);
    EXPECT_EQ(full.GetNodeState(3), nullptr);  // out of range
    for (SvSpriteObject* o : {&full, &lite}) {
        SvVector t;
        ASSERT_EQ(o->GetNodeTranslation(1, &t), 1);
        EXPECT_FLOAT_EQ(t.x, 11.0f);  // its parent's (10, 20) and its own (1, 2)
        EXPECT_FLOAT_EQ(t.y, 22.0f);
        uint32_t colour;
        ASSERT_EQ(o->GetNodeColour(0, &colour), 1);
        EXPECT_EQ(colour, 0xFF0000FFu);
    }
    EXPECT_EQ(full.Update(), 0);  // not dirty: nothing evaluated
    full.alpha = 0.5f;
    full.changed = 1;
    EXPECT_EQ(full.Update(), 1);
    uint32_t colour;
    ASSERT_EQ(full.GetNodeColour(0, &colour), 1);
    EXPECT_EQ(colour >> 24, 0x7Fu);  // the instance's alpha multiplies the node's
}

TEST_F(SvSpriteObjectTest, InstancesAreGraphicsObjectsDeletedAfterTheirRelease) {
    auto* o = new SvSpriteObject(sprite_, nullptr, 1);
    EXPECT_EQ(std::memcmp(o->tag, "HOB2", 4), 0);
    EXPECT_TRUE(o->IsCreated());
    EXPECT_EQ(o->serial, 11u);  // the manager's first object (code-built data is unmanaged)
    EXPECT_EQ(o->countdown, 0);
    o->SetScene(1);
    ASSERT_NE(o->GetNodeState(0), nullptr);  // a state buffer to free
    o->Release();
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 1);
    EXPECT_EQ(SvObjectManager::Update(), 1);
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 0);
    EXPECT_EQ(SvObjectManager::GetObjectCount(), 0);
    // Without a manager the base fails: the instance takes no sprite and draws nothing.
    SvObjectManager::Destroy();
    {
        SvSpriteObject none(sprite_, nullptr, 1);
        EXPECT_TRUE(none.IsFailed());
        EXPECT_EQ(none.sprite, nullptr);
    }
    ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
}

TEST_F(SvSpriteObjectTest, ObjectsInAHeapThatEndsAreDeletedFirst) {
    tarnfix::GuestBuffer block(0x10000);
    alignas(16) unsigned char storage[sizeof(YqHeap)];
    auto* screenHeap = new (storage) YqHeap(block.data(), 0x10000, 16);
    g_screenHeap = screenHeap;
    host::setGameAllocator(&kScreenHeapRelease);
    // Released ones with a long countdown, and one its owner never released.
    auto* pending = new (screenHeap->AllocAlign(sizeof(SvSpriteObject), 16))
        SvSpriteObject(sprite_, nullptr, 1);
    pending->countdown = 5;
    pending->Release();
    auto* kept = new (screenHeap->AllocAlign(sizeof(SvSpriteObject), 16))
        SvSpriteObject(sprite_, nullptr, 1);
    EXPECT_NE(kept, nullptr);
    // One outside that heap keeps its countdown.
    auto* outside = new SvSpriteObject(sprite_, nullptr, 1);
    outside->countdown = 1;
    outside->Release();
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 2);
    EXPECT_EQ(SvObjectManager::GetObjectCount(), 1);
    screenHeap->~YqHeap();
    host::setGameAllocator(nullptr);
    std::memset(block.data(), 0xA5, 0x10000);  // whatever the heap held is gone
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 1);
    EXPECT_EQ(SvObjectManager::GetObjectCount(), 0);
    EXPECT_EQ(SvObjectManager::GetFirstObject(), nullptr);
    EXPECT_EQ(SvObjectManager::Update(), 1);  // countdown 1: survives one pass
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 1);
    EXPECT_EQ(SvObjectManager::Update(), 1);
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 0);
}

}  // namespace
