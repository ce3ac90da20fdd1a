#pragma once
// Framework test base with the game heaps (the collision heap among them) and the graphics
// object manager made.
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/object/SvObjectManager.h"

class CollisionTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        BmGameHeapsCreate();
        ASSERT_NE(BmGameHeapsGet(kBmHeapCollision), nullptr);
        ErrorDialogClear();
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    }
    void TearDown() override {
        SvObjectManager::Update();
        SvObjectManager::Destroy();
        BmGameHeapsDestroy();
        KdTestBase::TearDown();
    }
};

inline SvVector vec(float x, float y, float z) {
    return {x, y, z, 1.0f};
}
