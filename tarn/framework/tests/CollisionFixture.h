#pragma once
// Framework test base with the game heaps (the collision heap among them) made.
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/sv/SvMath.h"

class CollisionTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        BmGameHeapsCreate();
        ASSERT_NE(BmGameHeapsGet(kBmHeapCollision), nullptr);
        ErrorDialogClear();
    }
    void TearDown() override {
        BmGameHeapsDestroy();
        KdTestBase::TearDown();
    }
};

inline SvVector vec(float x, float y, float z) {
    return {x, y, z, 1.0f};
}
