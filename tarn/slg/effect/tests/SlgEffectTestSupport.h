/*
 * Builds a small running game loop for effect tests and records what the effects draw. SetUp
 * writes the data files, installs the replaceable hooks and creates the managers as tasks; a test
 * then calls load or loadWithFile, creates effects, and steps the loop with frame. A
 * RecordingBatch owned by the test takes the place of the quad batch, so drawing ends up in
 * vectors that the test can inspect. Counters and switches are static, shared by the tests of a
 * process, and SetUp resets them. TearDown deletes the task system before it takes away the
 * registry and hooks.
 */
#pragma once
// The effect tests' world: a task system with the resource server, the designed-effect player
// over a battle effect pair written by the effect data builder (effects 6 and 40 end at time 3,
// 9 repeats until stopped, 11 ends at 100, 78 is the cue), the effect manager under a battle task,
// and a test general kind table.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tarn/ferrolin/Fr.h"
#include "tarn/framework/BmEffectManager.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/CollisionFixture.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/effect/SlgSoftEffect.h"
#include "tarn/slg/effect/SlgSoftEffectSystem.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSynchBuffer.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/ResourceBuilder.h"
#include "tools/tarnfixtures/SoftEffectBuilder.h"

namespace efftest {

// A general kind of the tests: lives `life` ticks, one element on quad list `list`, optionally
// ends by itself when stopped; counts its resumes and draws.
struct TestEffect : SlgSoftEffect {
    // Static, so a test can set them before the maker constructs an effect it has no pointer to
    // yet. The constructor copies defaultLife and quadList; later changes do not reach effects
    // already alive.
    static inline int draws = 0;
    static inline float defaultLife = 10.0f;
    static inline int endsByItself = 0;
    static inline int32_t quadList = 0;
    int resumes = 0;
    int stopping = 0;
    TestEffect() {
        life = defaultLife;
        AllocElements(1);
        elements[0].list = quadList;
        elements[0].halfWidth = 1.0f;
        elements[0].halfHeight = 1.0f;
    }
    // Returns 0 on the tick that reaches the life, not the one after: with life 10 and steps of 1,
    // the tenth call returns 0.
    int Update(float dt) override {
        age += dt;
        return age < life ? 1 : 0;
    }
    void Draw() override { ++draws; }
    // With endsByItself set, a stop grants two more ticks from the present age: stopped at age 3,
    // the life becomes 5. Otherwise it returns 0 and changes nothing.
    int RequestStop() override {
        if (!endsByItself)
            return 0;
        stopping = 1;
        life = age + 2.0f;
        return 1;
    }
    int Resume() override {
        ++resumes;
        age = 0.0f;
        return 0;
    }
};
// The test builds kinds 30 (reusable) and 90.
inline SlgSoftEffect* makeKind(int32_t kind, int32_t) {
    return kind == 30 || kind == 90 ? new TestEffect() : nullptr;
}

// Records the effects' draw calls: every primitive added with the batch's kind, blend, texture
// and entry at that moment, the vertices or sprite records it drew, and the model draws.
struct RecordingBatch : SlgQuadBatch {
    // A copy of the batch state at the moment of drawing, so later Set calls do not alter it.
    // batch is the number of Begin calls so far, counted from the last clear; the matrix is the
    // identity while hasMatrix is false.
    struct Call {
        enum What { kBuffer, kVertices, kSprites } what;
        int batch, kind, blend, entry, filter;
        const SvObject* texture;
        int32_t first, count, per;
        int rotated;
        bool hasMatrix;
        SvMatrix matrix;
        std::vector<SlgQuadVertex> vertices;
        std::vector<SvBillboard> sprites;
    };
    struct ModelDraw {
        SvModelObject* model;
        SvMatrix matrix;
        float colour[4];
        int32_t blend;
    };
    int begins = 0, ends = 0;
    // The current state; -1 means not set since the last Begin.
    int kind = 0, blend = -1, entry = -1, filter = -1;
    const SvObject* texture = nullptr;
    std::vector<Call> calls;
    std::vector<ModelDraw> models;
    // Installs itself as the global quad batch, and its destructor sets that to null, so only one
    // should be alive at a time.
    RecordingBatch() { SlgSetQuadBatch(this); }
    ~RecordingBatch() override { SlgSetQuadBatch(nullptr); }
    // Forgets the recorded draws but keeps the current kind, blend, texture, entry and filter; the
    // batch numbers start again from zero.
    void clear() {
        begins = ends = 0;
        calls.clear();
        models.clear();
    }
    int Begin(int k) override {
        ++begins;
        kind = k;
        blend = entry = filter = -1;
        texture = nullptr;
        return 1;
    }
    // A negative mode leaves the blend as it was: 4 followed by -1 is still recorded as 4.
    void SetBlend(int32_t mode) override {
        if (mode >= 0)
            blend = mode;
    }
    void SetTexture(const SvObject* t, int32_t e) override {
        texture = t;
        entry = e;
    }
    void SetFilter(int32_t mode) override { filter = mode; }
    Call call(Call::What what, int32_t first, int32_t count, int32_t per) const {
        // Positional initialisation: the values must stay in the order in which Call declares its
        // members.
        Call c{what,  begins, kind, blend, entry, filter, texture, first,
               count, per,    0,    false, {},    {},     {}};
        SvMtxIdentity(&c.matrix);
        return c;
    }
    void AddVertexBuffer(SvVertexBuffer* buffer, int32_t first, int32_t count,
                         int32_t per) override {
        Call c = call(Call::kBuffer, first, count, per);
        // The vertices are copied at once, since the buffer's memory may be rewritten later. A
        // vertex takes 24 bytes, so first = 4 starts at byte 96. Without a buffer or a record the
        // call is still recorded with its count, but its vertices stay empty.
        if (buffer && buffer->record && count > 0) {
            c.vertices.resize(size_t(count));
            std::memcpy(c.vertices.data(), buffer->record->cpuData + size_t(first) * 24,
                        size_t(count) * 24);
        }
        calls.push_back(std::move(c));
    }
    void AddVertices(const SlgQuadVertex* v, int32_t count, int32_t per,
                     const SvMatrix* matrix) override {
        Call c = call(Call::kVertices, 0, count, per);
        c.vertices.assign(v, v + count);
        if (matrix) {
            c.hasMatrix = true;
            c.matrix = *matrix;
        }
        calls.push_back(std::move(c));
    }
    void AddSprites(const SvBillboard* records, int32_t count, int rotated) override {
        Call c = call(Call::kSprites, 0, count, 0);
        c.rotated = rotated;
        c.sprites.assign(records, records + count);
        calls.push_back(std::move(c));
    }
    void End() override { ++ends; }
    void DrawModel(SvModelObject* model, const SvMatrix* matrix, const float colour[4],
                   int32_t b) override {
        // The matrix is copied and must not be null; the model is kept as a bare pointer.
        ModelDraw d{model, *matrix, {colour[0], colour[1], colour[2], colour[3]}, b};
        models.push_back(d);
    }
    // The calls that drew with a texture entry.
    int countEntry(int32_t e) const {
        // Counts calls, not quads: one call that draws forty quads adds one.
        int n = 0;
        for (const Call& c : calls)
            n += c.entry == e ? 1 : 0;
        return n;
    }
};

inline std::map<std::string, int>& switches() {
    static std::map<std::string, int> s;
    return s;
}
// Ignores the first argument, so equal names under different ones share a value. A name that was
// not set reads as 0.
inline DebugValue readSwitch(const char*, const char* name) {
    auto it = switches().find(name);
    return DebugValue::Int(it == switches().end() ? 0 : it->second);
}

class ProbeNode : public FrNode {
  public:
    static inline int draws = 0;
    ProbeNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrNode(c, e, b, d) {
        state |= kDrawable;
    }
    int32_t OnDraw(const SvMatrix*, float) override {
        ++draws;
        return 0;
    }
};
inline int32_t probeType() {
    return 1;
}

// The smallest effect that plays: one entity with one element, one layer and one node. A repeating
// one also gets an interval of 1 and a minimum lifetime of 2; effect 9 pairs this with an end time
// of -1.
inline tarnfix::FxEffect probeEffect(uint32_t number, float endTime, bool repeats) {
    tarnfix::FxElement el;
    el.layers = {{0, 0, {tarnfix::FxNode{1, 0, 0.0f, -1.0f, {}}}}};
    if (repeats) {
        el.interval = 1.0f;
        el.lifetimeMin = 2.0f;
    }
    tarnfix::FxEntity en;
    en.elements = {el};
    tarnfix::FxEffect e;
    e.number = number;
    e.endTime = endTime;
    e.entities = {en};
    return e;
}

class EffectTest : public CollisionTest {
  protected:
    void SetUp() override {
        CollisionTest::SetUp();
        // Under this step the tests count one tick of soft effect age per frame.
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        // A fatal assertion inside a helper leaves only the helper; this wrapper makes SetUp stop
        // as well. TearDown still runs then, and the null pointers make its deletes do nothing.
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        std::filesystem::create_directories(root_ / "data/resource/effect");
        using tarnfix::buildNativeData;
        // Both files must be on disk before load asks the manager for its resources.
        write("data/resource/effect/slg_battle.frd",
              buildNativeData({probeEffect(6, 3.0f, false), probeEffect(40, 3.0f, false),
                               probeEffect(9, -1.0f, true), probeEffect(78, 3.0f, false),
                               probeEffect(11, 100.0f, false)}));
        write("data/resource/effect/slg_battle.frr", tarnfix::buildResourceData({{1, {}}}));
        switches().clear();
        SlgSetDebugReader(&readSwitch);
        TestEffect::draws = 0;
        TestEffect::defaultLife = 10.0f;
        TestEffect::endsByItself = 0;
        TestEffect::quadList = 0;
        ProbeNode::draws = 0;
        // Replaces the built-in kinds. A fixture that wants those sets the maker back to null
        // after this SetUp.
        SlgGeneralEffectList::SetMaker(&makeKind);
        system_ = new TaskSystem(0);
        RcsvProcessCreate(new Task(system_), "ResourceServer", 0, 0);
        // The player first: node classes live on its heap.
        bm_ = new BmEffectManager(new Task(system_));
        registry_ = new FrNodeRegistry();
        FrSetRegistry(registry_);
        FrRegisterNodeClass(registry_, &FrNodeCreate<ProbeNode>, &FrNodeDestroy<ProbeNode>,
                            &probeType, uint32_t(sizeof(ProbeNode)));
        battle_ = new Task(system_);
        manager_ = new SlgEffectManager(battle_);
    }
    void TearDown() override {
        // Goes first, while the registry, the graphics system and the hooks still exist for
        // whatever the tasks use as they are destroyed.
        delete system_;
        // Only loadWithFile starts the graphics system, so tests that used load alone skip its
        // shutdown.
        if (layers_) {
            SvObjectManager::Update();
            SvSystemTerm();
            SvProcessShutdown();
            SvSetObjectLayer(nullptr);
            SvSetTextureLayer(nullptr);
        }
        delete registry_;
        FrClearRegistry();
        SlgGeneralEffectList::SetMaker(nullptr);
        SlgSetDebugReader(nullptr);
        // A test may have installed a designed-effect player that lived on its own stack, so the
        // global must not outlast the test.
        SlgSetDesignedEffects(nullptr);
        ResourceServer::Destroy();
        YqFsDestroyServer();
        CollisionTest::TearDown();
    }
    void write(const std::string& name, const tarnfix::Bytes& bytes) {
        kdtest::writeTestFile(root_, name, bytes);
    }
    // File work goes first, so that the phases of the same frame can see its results; drawing
    // follows the phases and shows the state they left.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            YqFsUpdate();
            system_->RunPhase1();
            system_->RunPhase2();
            system_->RunPhase4();
            system_->RunDraw();
            system_->Cleanup();
        }
    }
    // The boot state's way: resources asked for, then frames until the manager is ready.
    void load() {
        manager_->LoadResources(0);
        // Loading takes several frames. The limit of 30 turns a load that never finishes into a
        // failed assertion instead of a hang.
        for (int i = 0; i < 30 && !manager_->IsReady(); ++i)
            frame();
        ASSERT_EQ(manager_->IsReady(), 1);
    }
    SlgSoftEffectSystem* soft() { return manager_->GetSoftEffects(); }
    // The sample soft effect file (eight models, a texture set of 20 entries), loaded in the
    // graphics system and bound to the lists.
    void loadWithFile() {
        // The graphics system over a guest block, its object and texture layers linked.
        YqInstallGraphicsHooks();
        scratch_ = std::make_unique<tarnfix::GuestBuffer>(scratchSize_);
        SvProcessStartup(&scratchSize_, scratch_->data());
        svtest::testConfig(config_, 3);
        // Both words must be set before SvSystemGetWorkSize reads the config, because the block is
        // sized from it.
        config_.word[7] = 0x20000;
        config_.word[8] = 0x40000;
        SvLinkObjectLayer();
        SvLinkTextureLayer();
        // Set before the first assertion below, so TearDown unlinks the layers even when a later
        // step fails.
        layers_ = true;
        block_ = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&config_));
        ASSERT_EQ(SvSystemInit(&config_, block_->data()), 1);
        // Written before load, which starts the reading.
        write("data/resource/effect/soft_effect.mlx", tarnfix::softEffectPackage());
        load();
        // A ready manager does not mean the soft effect file is bound; that state is awaited
        // separately, for up to 30 more frames.
        for (int i = 0; i < 30 && soft()->GetResourceState() != 2; ++i)
            frame();
        ASSERT_EQ(soft()->GetResourceState(), 2);
        // The cast gives null if the list holds another kind of object or none, which the next
        // assertion catches.
        const auto* set = dynamic_cast<const SvTexture*>(soft()->GetHitList().GetTexture());
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->count, 20);
    }

    std::filesystem::path root_;
    bool layers_ = false;
    SvSystemConfig config_ = {};
    // Freed with the fixture object, so after TearDown has shut down the graphics system that
    // works inside it.
    std::unique_ptr<tarnfix::GuestBuffer> block_;
    uint32_t scratchSize_ = 0x10000;
    std::unique_ptr<tarnfix::GuestBuffer> scratch_;
    TaskSystem* system_ = nullptr;
    FrNodeRegistry* registry_ = nullptr;
    // Borrowed, like battle_ and manager_: the fixture deletes only the task system and the
    // registry.
    BmEffectManager* bm_ = nullptr;
    Task* battle_ = nullptr;
    SlgEffectManager* manager_ = nullptr;
};

}  // namespace efftest
