#pragma once
// Behaviour units in a test: "BBHV" images kept in writable buffers, a manager, and an owner
// over a real entity and motion player with motions of a given length at 60 frames a second.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "tarn/framework/KdEntity.h"
#include "tarn/framework/KdMotionPlayer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tools/tarnfixtures/BhvBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace bhvtest {

using tarnfix::BhvDesc;
using tarnfix::BhvTrackDesc;

// A motion track of motion `motion` whose weight curve holds 1 over `ticks`.
inline BhvTrackDesc motionTrack(int16_t id, int16_t motion, float ticks = 30.0f) {
    BhvTrackDesc t;
    t.id = id;
    t.target = motion;
    t.kind = 2;
    t.keys = {{0.0f, 1.0f}, {ticks, 1.0f}};
    return t;
}

// A weight curve track from `from` to `to` over `ticks`.
inline BhvTrackDesc curveTrack(int16_t id, int16_t target, float from, float to, float ticks,
                               float leadIn = 0.0f) {
    BhvTrackDesc t;
    t.id = id;
    t.target = target;
    t.kind = 0;
    t.leadIn = leadIn;
    t.keys = {{0.0f, from}, {ticks, to}};
    return t;
}

class Owner : public CBmBhvOwner {
  public:
    KdMotionPlayer* GetBhvController() override { return player; }
    SvMotion* GetBhvMotion(int32_t n) override {
        auto it = motions.find(n);
        return it == motions.end() ? nullptr : it->second;
    }
    int IsPlayingMotion() override { return playing; }
    int32_t GetBhvMemberId() override { return 77; }
    int32_t GetBhvMoveSource(int32_t) override { return moveSource; }
    float GetBhvFrameStep() override { return frameStep; }
    const SvModel* GetBhvModel() override { return entity ? entity->GetModel() : nullptr; }
    SvMatrix* GetBhvNodeMatrix(int32_t i) override {
        return entity ? entity->GetNodeMatrix(i) : nullptr;
    }
    KdEntity* entity = nullptr;
    KdMotionPlayer* player = nullptr;
    std::map<int32_t, SvMotion*> motions;
    int playing = 1;
    int32_t moveSource = 0;
    float frameStep = 1.0f;
};

class BhvTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        SvScratchInit(scratch_.data(), uint32_t(scratch_.size()));
        rate_ = SvGetRefreshRate();
        SvSetRefreshRate(1.0f);
        system_ = new TaskSystem(0);
        manager = std::make_unique<CBmBhvManager>();
    }
    void TearDown() override {
        manager.reset();
        delete player_;
        delete system_;
        motions_.clear();
        models_.clear();
        SvObjectManager::Update();
        SvObjectManager::Destroy();
        SvScratchReset();
        SvSetRefreshRate(rate_);
        buffers_.clear();
        KdTestBase::TearDown();
    }
    // A writable copy of the image (the manager converts it in place).
    std::vector<uint8_t>& image(const BhvDesc& d) {
        images_.push_back(std::make_unique<std::vector<uint8_t>>(tarnfix::bhv(d)));
        return *images_.back();
    }
    CBmBhvMotUnit* create(std::vector<uint8_t>& img) {
        const int32_t id = manager->CreateUnit(img.data(), img.size());
        return manager->GetMotUnit(id);
    }
    SvChunkHeader* chunk(const tarnfix::Chunk& c) {
        buffers_.push_back(std::make_unique<tarnfix::GuestBuffer>(tarnfix::build(c, false)));
        return buffers_.back()->as<SvChunkHeader>();
    }
    // Motions 0..n-1 of `frames` frames at 60 a second on an entity with a player.
    void withMotions(int n, float frames = 30.0f) {
        tarnfix::LodSpec l;
        tarnfix::NodeSpec s;
        s.parent = -1;
        l.nodes.push_back(s);
        models_.push_back(std::make_unique<SvModel>(chunk(tarnfix::hmdl({l})), 0));
        entity_ = new KdEntity(new Task(system_));
        ASSERT_EQ(entity_->SetModel(models_.back().get()), 1);
        player_ = new KdMotionPlayer(entity_);
        owner.player = player_;
        owner.entity = entity_;
        for (int i = 0; i < n; ++i)
            addMotion(i, frames, 60.0f);
    }
    // Motion `number` of `frames` frames at `rate` a second; its root moves x from 0 to `number`.
    void addMotion(int number, float frames, float rate) {
        tarnfix::MotionSpec m;
        m.length = frames;
        m.rateA = rate;
        m.channels = {tarnfix::poseChannel(
            {{0.0f, {0, 0, 0, 0, 0, 0, 1}}, {frames, {float(number), 0, 0, 0, 0, 0, 1}}}, 0xE000)};
        motions_.push_back(std::make_unique<SvMotion>(chunk(tarnfix::hmot(m))));
        owner.motions[number] = motions_.back().get();
    }

    std::unique_ptr<CBmBhvManager> manager;
    Owner owner;
    KdEntity* entity_ = nullptr;

  private:
    std::vector<uint8_t> scratch_ = std::vector<uint8_t>(64 * 1024);
    float rate_ = 0.0f;
    TaskSystem* system_ = nullptr;
    KdMotionPlayer* player_ = nullptr;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> images_;
    std::vector<std::unique_ptr<tarnfix::GuestBuffer>> buffers_;
    std::vector<std::unique_ptr<SvMotion>> motions_;
    std::vector<std::unique_ptr<SvModel>> models_;
};

}  // namespace bhvtest
