#pragma once
// For classes driven alone: the graphics system with a draw environment, the node library over a
// heap in guest memory, parameter cells laid out by the cell builder, and the owner blocks a node
// reads.
#include <optional>
#include <vector>

#include "tarn/ferrolin/Fr.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/NodeCellBuilder.h"

using tarnfix::cellFloat;

class FrDrawRig : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        SvLinkObjectLayer();
        start();
        area_ = std::make_unique<tarnfix::GuestBuffer>(size_t(0x100000));
        cells_.emplace(guest::toGuest(area_->data()), 0x20000);
        heap_.emplace(area_->data() + 0x20000, 0xE0000, 16);
        FrInitialize(&*heap_);
        env_ = new SvEnv(16);
        SvSetCurrentEnv(env_);
        texture_ = makeTexture(2, 0xFFFFFFFFu);
        textures_[0] = textures_[1] = texture_;
        element_.textures = textures_;
        element_.textureCount = 1;
        for (float& c : element_.colour)
            c = 1.0f;
        for (float& c : element_.colour2)
            c = 1.0f;
        entity_.clock = 0.0f;
    }
    void TearDown() override {
        for (FrNode* n : nodes_)
            delete n;
        for (SvTexture* t : made_)
            t->Release();
        SvSetCurrentEnv(nullptr);
        env_->Release();
        FrShutdown();
        heap_.reset();
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
    }
    // A node of class T over these parameter cells; deleted by the rig.
    template <class T>
    T* make(const std::vector<uint32_t>& params, uint32_t defFlags = FrNode::kVisible) {
        const uint32_t def = cells_->Definition(defFlags, 0.0f, -1.0f, cells_->Cells(params));
        T* n = new T(&context_, &entity_, &element_, FrPtr<const FrNodeDef>(def));
        nodes_.push_back(n);
        return n;
    }
    // An "HTEX" texture of `entries` 16 x 16 surfaces of one colour (an ABGR word), released by
    // the rig.
    SvTexture* makeTexture(int entries, uint32_t colour, int width = 16, int height = 16) {
        tarnfix::GimImage g;
        g.format = 3;
        g.width = width;
        g.height = height;
        g.texels.assign(size_t(width * height), colour);
        std::vector<tarnfix::Chunk> surfaces;
        for (int i = 0; i < entries; ++i)
            surfaces.push_back(tarnfix::htsf(tarnfix::gim(g)));
        chunks_.push_back(
            std::make_unique<tarnfix::GuestBuffer>(tarnfix::build(tarnfix::htex(surfaces))));
        auto* t = new SvTexture(reinterpret_cast<const SvChunkHeader*>(chunks_.back()->data()));
        made_.push_back(t);
        return t;
    }
    uint32_t keys(const std::vector<std::vector<uint32_t>>& records) {
        return cells_->KeyList(records);
    }
    // One frame of the node as its element runs it: the clock moves, then the update pass.
    static void step(FrNode* n, SvMatrix* m, float dt) {
        n->time += dt;
        FrNodeTick(n, m, dt);
    }

    std::unique_ptr<tarnfix::GuestBuffer> area_;
    std::optional<tarnfix::NodeCellBuilder> cells_;
    std::optional<YqHeap> heap_;
    SvEnv* env_ = nullptr;
    SvTexture* texture_ = nullptr;
    SvTexture* textures_[2] = {};
    std::vector<SvTexture*> made_;
    std::vector<std::unique_ptr<tarnfix::GuestBuffer>> chunks_;
    FrEffectContext context_{};
    FrEntityBlock entity_{};
    FrElementBlock element_{};
    std::vector<FrNode*> nodes_;
};
