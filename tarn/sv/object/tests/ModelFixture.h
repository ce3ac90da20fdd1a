#pragma once
// Fixture of the model-object tests: the graphics system with its object layer, a default heap
// in guest memory (object containers and node buffers come from it), chunks held in guest
// buffers for the test's life, and on request a scene to draw in.
#include <cmath>
#include <memory>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace svtest {

class ModelFixture : public GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        area_ = std::make_unique<tarnfix::GuestBuffer>(size_t(2) << 20);
        heap_ = new (heapStorage_) YqHeap(area_->data(), uint32_t(area_->size()), 16);
        YqSetDefaultHeap(heap_);
        startSystem();
    }
    // The graphics system with the object layer; a fixture that needs more layers starts them.
    virtual void startSystem() {
        SvLinkObjectLayer();
        start();
    }
    void TearDown() override {
        if (env_) {
            SvSetCurrentEnv(nullptr);
            env_->camera = nullptr;
            env_->screen = nullptr;
            for (SvObject* x : {static_cast<SvObject*>(env_), static_cast<SvObject*>(camera_),
                                static_cast<SvObject*>(screen_), static_cast<SvObject*>(ambient_)})
                x->Release();
        }
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
        YqSetDefaultHeap(nullptr);
        heap_->~YqHeap();
    }
    SvChunkHeader* chunk(const tarnfix::Chunk& c) {
        buffers_.push_back(std::make_unique<tarnfix::GuestBuffer>(tarnfix::build(c, false)));
        return buffers_.back()->as<SvChunkHeader>();
    }

    // The current env, seen by a camera at (0, 0, 10) on a screen; with `ambient` under a white
    // ambient light. Released at the end of the test.
    SvEnv* scene(bool ambient) {
        env_ = new SvEnv(8);
        camera_ = new SvCamera;
        screen_ = new SvScreen;
        camera_->SetPosition(0, 0, 10);
        env_->camera = camera_;
        env_->screen = screen_;
        ambient_ = new SvLight;
        if (ambient) {
            const float white[4] = {1, 1, 1, 1};
            ambient_->SetAmbient(white);
            SvLightSet::SetMainLight(SvEnv::GetWritableLightSet(env_), ambient_);
        }
        SvSetCurrentEnv(env_);
        return env_;
    }
    // The screen's focal length in pixels.
    float focal() const {
        return 136.0f /
               std::tan(float(int(screen_->projection.fov * 10430.378f) / 2) * 9.58738e-5f);
    }

    SvEnv* env_ = nullptr;
    SvCamera* camera_ = nullptr;
    SvScreen* screen_ = nullptr;
    SvLight* ambient_ = nullptr;  // the scene's ambient light, when asked for
    std::unique_ptr<tarnfix::GuestBuffer> area_;
    alignas(YqHeap) unsigned char heapStorage_[sizeof(YqHeap)];
    YqHeap* heap_ = nullptr;
    std::vector<std::unique_ptr<tarnfix::GuestBuffer>> buffers_;
};

}  // namespace svtest
