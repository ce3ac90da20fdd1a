#pragma once
// Framework test base inside a running graphics frame set-up: the graphics fixture, a log, the
// framework's system heap as the default heap and the object layer linked; the test starts the
// display (`start`) once it has linked what else it draws with.
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

class KdGraphicsTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        YqLogInit();
        ASSERT_EQ(kdtest::startSystemHeap(), 1);
        SvLinkObjectLayer();
    }
    void TearDown() override {
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
        SvSetTextureLayer(nullptr);
        wj_multimodel::SetTextureMakers(nullptr);  // linked with the texture layer
        KdSystemTermSettings();
        YqSetDefaultHeap(nullptr);
        KdSystemDestroyHeap();
    }
};
