// 64 behaviour units, each blending five motion tracks on its own entity's motion player, and
// a state change every 30 updates (a graph with a transition motion). One update of all 64
// must take under a tenth of a frame at 30 frames a second (3333 us).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tarn/framework/KdEntity.h"
#include "tarn/framework/KdMotionPlayer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/bench/BenchHost.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tools/tarnfixtures/BhvBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

using namespace tarnfix;

// The two keys take the track's value from a at time 0 to b at `ticks`.
BhvTrackDesc track(int16_t id, int16_t motion, int16_t kind, float a, float b, float ticks) {
    BhvTrackDesc t;
    t.id = id;
    t.target = motion;
    t.kind = uint8_t(kind);
    t.keys = {{0.0f, a}, {ticks, b}};
    return t;
}

// What a behaviour unit asks for its player and motions. Both pointers are borrowed from the
// Scene, and a motion number outside the list gives null.
class Owner : public CBmBhvOwner {
  public:
    KdMotionPlayer* GetBhvController() override { return player; }
    SvMotion* GetBhvMotion(int32_t n) override {
        return n >= 0 && size_t(n) < motions->size() ? (*motions)[size_t(n)].get() : nullptr;
    }
    int IsPlayingMotion() override { return 1; }
    KdMotionPlayer* player = nullptr;
    std::vector<std::unique_ptr<SvMotion>>* motions = nullptr;
};

// The host, the object manager and the scratch memory are set up before the model, motions and
// units are built. The members hold what the units point to, so they must stay in place as long as
// the units are updated.
struct Scene {
    Scene() {
        battlebench::startHost();
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
        SvScratchInit(scratch.data(), uint32_t(scratch.size()));
        SvSetRefreshRate(1.0f);
        system = new TaskSystem(0);
        LodSpec l;
        l.nodes.push_back(NodeSpec{});
        l.nodes[0].parent = -1;
        model = std::make_unique<SvModel>(chunk(hmdl({l})), 0);
        for (int i = 0; i < 6; ++i) {
            MotionSpec m;
            m.length = 40.0f;
            m.rateA = 60.0f;
            m.channels = {poseChannel(
                {{0.0f, {0, 0, 0, 0, 0, 0, 1}}, {40.0f, {float(i), 0, 0, 0, 0, 0, 1}}}, 0xE000)};
            motions.push_back(std::make_unique<SvMotion>(chunk(hmot(m))));
        }
        BhvDesc d;
        d.states = {{1, {}, {}}, {2, {}, {}}};
        // State 1 gets motions 1, 2, 3, 4, 5 and state 2 gets 2, 3, 4, 5, 0. The tracks' end
        // values are 0, 0.2, 0.4, 0.6 and 0.8.
        for (int16_t s = 1; s <= 2; ++s) {
            BhvSetDesc set{s, 0, {}};
            for (int16_t i = 0; i < 5; ++i)
                set.tracks.push_back(
                    track(i, int16_t((i + s) % 6), 2, 1.0f, 0.2f * float(i), 39.0f));
            d.sets.push_back(set);
        }
        // One graph for each direction, as 3 - from turns 1 into 2 and 2 into 1. Over its 12 ticks
        // the first track falls from 1 to 0 while the second rises from 0 to 1, and the third
        // falls from 0.5.
        for (int16_t from = 1; from <= 2; ++from) {
            BhvGraphDesc g;
            g.fromId = from;
            g.toId = int16_t(3 - from);
            g.length = 12.0f;
            g.tracks = {track(0, from, 0, 1.0f, 0.0f, 12.0f),
                        track(1, g.toId, 0, 0.0f, 1.0f, 12.0f), track(2, 5, 2, 0.5f, 0.0f, 12.0f)};
            d.graphs.push_back(g);
        }
        image = bhv(d);
        manager = std::make_unique<CBmBhvManager>();
        for (int i = 0; i < 64; ++i) {
            auto* e = new KdEntity(new Task(system));
            e->SetModel(model.get());
            players.push_back(std::make_unique<KdMotionPlayer>(e));
            owners.emplace_back();
            owners.back().player = players.back().get();
            owners.back().motions = &motions;
        }
        // A second loop, because the first one grows `owners` and may move its elements; the
        // addresses bound here are taken once the vector has its final size.
        for (int i = 0; i < 64; ++i) {
            CBmBhvMotUnit* u = manager->GetMotUnit(manager->CreateUnit(image.data(), image.size()));
            u->BindOwner(&owners[size_t(i)]);
            u->initialId = 1;
            units.push_back(u);
        }
    }
    SvChunkHeader* chunk(const Chunk& c) {
        // Each buffer is held through its own pointer, so the chunk addresses given out stay valid
        // while the vector grows.
        buffers.push_back(std::make_unique<GuestBuffer>(build(c, false)));
        return buffers.back()->as<SvChunkHeader>();
    }
    std::vector<uint8_t> scratch = std::vector<uint8_t>(64 * 1024);
    TaskSystem* system;
    std::vector<std::unique_ptr<GuestBuffer>> buffers;
    std::unique_ptr<SvModel> model;
    std::vector<std::unique_ptr<SvMotion>> motions;
    Bytes image;
    std::unique_ptr<CBmBhvManager> manager;
    std::vector<std::unique_ptr<KdMotionPlayer>> players;
    std::vector<Owner> owners;
    std::vector<CBmBhvMotUnit*> units;
};

void BM_BehaviourUpdate64(benchmark::State& state) {
    // Static, so the scene is built once although the library may call this function several
    // times. The units keep their state between calls, while `frame` starts again at 0.
    static Scene scene;
    int64_t frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < scene.units.size(); ++i) {
            CBmBhvMotUnit* u = scene.units[i];
            // The unit's index shifts its turn, which spreads the state changes over the frames:
            // units 0, 30 and 60 change at frame 0, units 29 and 59 at frame 1. So two or three of
            // the 64 change in each update.
            if ((frame + int64_t(i)) % 30 == 0)
                u->RequestBehavior(u->GetCurrentStateId() == 1 ? 2 : 1);
            u->Update();
        }
        ++frame;
    }
    state.counters["active_slots"] = double(scene.units[0]->blend.active);
}
BENCHMARK(BM_BehaviourUpdate64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
