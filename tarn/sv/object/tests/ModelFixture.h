#pragma once
// Fixture of the model-object tests: the graphics system with its object layer, a default heap
// in guest memory (object containers and node buffers come from it), and chunks held in guest
// buffers for the test's life.
#include <memory>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvObjectLayer.h"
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
        SvLinkObjectLayer();
        start();
    }
    void TearDown() override {
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
        YqSetDefaultHeap(nullptr);
        heap_->~YqHeap();
    }
    SvChunkHeader* chunk(const tarnfix::Chunk& c) {
        buffers_.push_back(std::make_unique<tarnfix::GuestBuffer>(tarnfix::build(c, false)));
        return buffers_.back()->as<SvChunkHeader>();
    }

    std::unique_ptr<tarnfix::GuestBuffer> area_;
    alignas(YqHeap) unsigned char heapStorage_[sizeof(YqHeap)];
    YqHeap* heap_ = nullptr;
    std::vector<std::unique_ptr<tarnfix::GuestBuffer>> buffers_;
};

}  // namespace svtest
