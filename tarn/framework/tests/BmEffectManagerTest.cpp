/*
 * Drives BmEffectManager through a real task system, with effect data built in memory, written to
 * a test folder and loaded back through the file and resource servers. The effects carry one probe
 * node class whose update and draw record, per effect instance, how often and with which screen
 * they ran, so a test runs frames and then reads g_seen. Two global hooks let a test act in the
 * middle of an update or a draw. The tests cover resource counting, handles, end and fade timing,
 * following a unit or its weapon, screens and depth write. The last one uses BmCoordinateEntity
 * alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "platform/io/Io.h"
#include "tarn/ferrolin/Fr.h"
#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrEntity.h"
#include "tarn/framework/BmCoordinateEntity.h"
#include "tarn/framework/BmEffectManager.h"
#include "tarn/framework/BmUnit.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/CollisionFixture.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/ResourceBuilder.h"

namespace fs = std::filesystem;
using namespace tarnfix;

namespace {

// The test node class: counts the updates and draws of each effect instance, notes the screens
// it was updated and drawn with, and calls the test's hooks.
struct Seen {
    int updates = 0;
    int draws = 0;
    // Both screens stay null until the matching callback has run, so a null here also means the
    // instance was not reached.
    const SvScreen* stepScreen = nullptr;
    const SvScreen* drawScreen = nullptr;
};
// Keyed by instance address. Looking up an instance that never ran inserts a zeroed entry, so a
// count of 0 can be read without testing for presence first.
std::map<const FrEffectInstance*, Seen> g_seen;
// Plain function pointers, so a hook cannot capture; what the update hook needs travels through
// g_stepUser. TearDown clears both hooks, but not the user pointer or the recorded entries.
void (*g_stepHook)(void* user) = nullptr;
void* g_stepUser = nullptr;
void (*g_drawHook)(const FrEffectInstance* effect) = nullptr;

class ProbeNode : public FrNode {
  public:
    ProbeNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrNode(c, e, b, d) {
        // The tests count draws as well as updates, so the node declares itself drawable as soon
        // as it is built.
        state |= kDrawable;
    }
    // The counts and the screen are stored before the hook is called, so a hook that creates
    // further instances finds this update already recorded.
    int32_t OnUpdate(SvMatrix*, float) override {
        Seen& s = g_seen[context->instance];
        ++s.updates;
        s.stepScreen = context->projection;
        if (g_stepHook)
            g_stepHook(g_stepUser);
        return 0;
    }
    int32_t OnDraw(const SvMatrix*, float) override {
        Seen& s = g_seen[context->instance];
        ++s.draws;
        s.drawScreen = context->projection;
        if (g_drawHook)
            g_drawHook(context->instance);
        return 0;
    }
};
// The same number stands first in the FxNode that probeEffect builds; that is how the effect data
// finds this class in the registry.
int32_t probeType() {
    return 1;
}

// An effect of one entity whose element carries the probe; repeats make it run until stopped.
FxEffect probeEffect(uint32_t number, float endTime, bool repeats) {
    FxElement el;
    // One layer with one node and no parameters is enough: the probe's callbacks then run once per
    // pass for each live element.
    el.layers = {{0, 0, {FxNode{1, 0, 0.0f, -1.0f, {}}}}};
    // A new element starts every 1 time unit and lives for 2, so a repeating effect goes on having
    // elements to update. Without repeats the element keeps the builder's default interval and
    // lifetime.
    if (repeats) {
        el.interval = 1.0f;
        el.lifetimeMin = 2.0f;
    }
    FxEntity en;
    en.elements = {el};
    FxEffect e;
    e.number = number;
    e.endTime = endTime;
    e.entities = {en};
    return e;
}

}  // namespace

class BmEffectManagerTest : public CollisionTest {
  protected:
    void SetUp() override {
        CollisionTest::SetUp();
        // Makes one frame advance effect time by exactly 1, which is what lets the tests give end
        // times, delays and fades as frame counts.
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        // A failed ASSERT inside a helper leaves only that helper, so the wrapper is needed to
        // stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        // Effect 7 ends at time 3; effect 9 repeats until stopped, then its elements live out
        // their 2; effect 11 ends at 100.
        write("fx.frd", buildNativeData({probeEffect(7, 3.0f, false), probeEffect(9, -1.0f, true),
                                         probeEffect(11, 100.0f, false)}));
        // The texture resource needs to exist for LoadResource but has no content the tests look
        // at.
        write("fx.frr", buildResourceData({{1, {}}}));
        // A new instance may get the address of one from an earlier test and would otherwise
        // inherit its counts.
        g_seen.clear();
        system_ = new TaskSystem(0);
        // The resource server is launched as a process of this task system and then fetched
        // through its singleton; the two resource ids can only be created once it exists.
        RcsvProcessCreate(new Task(system_), "ResourceServer", 0, 0);
        ResourceServer* s = ResourceServer::GetInstance();
        data_ = s->CreateResource(kRcsvTypeNativeData, "", "fx.frd");
        textures_ = s->CreateResource(kRcsvTypeResourceData, "", "fx.frr");
        // Owned by the task system through its parent task, so no test deletes it; TearDown checks
        // that deleting the system also clears the singleton.
        manager_ = new BmEffectManager(new Task(system_));
        ASSERT_EQ(BmEffectManager::GetInstance(), manager_);
        registry_ = new FrNodeRegistry();
        FrSetRegistry(registry_);
        // Create, destroy, type number and size are registered together, before an effect is
        // created in any test, since the instances build their probes through this entry.
        FrRegisterNodeClass(registry_, &FrNodeCreate<ProbeNode>, &FrNodeDestroy<ProbeNode>,
                            &probeType, uint32_t(sizeof(ProbeNode)));
    }
    void TearDown() override {
        // Cleared before anything is destroyed, because a hook may refer to locals of a test body
        // that has already ended.
        g_stepHook = nullptr;
        g_drawHook = nullptr;
        // The system goes first and takes the manager and its remaining instances with it, while
        // the node registry they were built from still exists. The resource and file servers are
        // shut down after that.
        delete system_;
        delete registry_;
        FrClearRegistry();
        EXPECT_EQ(BmEffectManager::GetInstance(), nullptr);
        ResourceServer::Destroy();
        YqFsDestroyServer();
        CollisionTest::TearDown();
    }
    void write(const std::string& name, const Bytes& bytes) {
        kdtest::writeTestFile(root_, name, bytes);
    }
    // One whole frame: pending file work, the task phases in ascending order, the draw, then the
    // cleanup of finished tasks. Updates therefore come before the draw of the same frame, and a
    // test that calls this once sees both.
    void frame() {
        YqFsUpdate();
        system_->RunPhase1();
        system_->RunPhase2();
        system_->RunPhase4();
        system_->RunDraw();
        system_->Cleanup();
    }
    // Loads the effect resource and runs frames until it is enabled.
    void load() {
        // The loading is asynchronous: the call only accepts the request, and the resource becomes
        // usable some frames later. The limit of 20 frames turns a load that never finishes into a
        // failure instead of a hang.
        ASSERT_EQ(manager_->LoadResource(data_, textures_, 0), 1);
        for (int i = 0; i < 20 && !manager_->CheckEnableResource(data_); ++i)
            frame();
        ASSERT_EQ(manager_->CheckEnableResource(data_), 1);
    }

    fs::path root_;
    TaskSystem* system_ = nullptr;
    BmEffectManager* manager_ = nullptr;
    uint64_t data_ = 0, textures_ = 0;
    FrNodeRegistry* registry_ = nullptr;
};

TEST_F(BmEffectManagerTest, ResourcesStayUntilTheLastReleaseIsFreed) {
    load();
    // A second load of the same data adds a use, not a second entry. The count of uses is now 2,
    // so the releases below return 1 and then 0.
    EXPECT_EQ(manager_->LoadResource(data_, textures_, 0), 1);
    EXPECT_EQ(manager_->GetResourceCount(), 1);
    // A data id of 0 is refused.
    EXPECT_EQ(manager_->LoadResource(0, textures_, 0), 0);
    const int32_t h = manager_->CreateEffectByParam(data_, 7, 0, 1);
    ASSERT_GE(h, 0);
    EXPECT_EQ(manager_->ReleaseResource(data_), 1);
    // One use is left, so this must free nothing.
    manager_->FreeReleasedResources();
    EXPECT_EQ(manager_->GetResourceCount(), 1);
    EXPECT_EQ(manager_->ReleaseResource(data_), 0);
    // The last release only marks the resource; it stays in the list until FreeReleasedResources
    // runs.
    EXPECT_EQ(manager_->GetResourceCount(), 1);
    std::string log = capture([&] { manager_->FreeReleasedResources(); });
    EXPECT_EQ(manager_->GetResourceCount(), 0);
    EXPECT_NE(log.find("[BmEffectManager] check: ReleaseResource [ ID = "), std::string::npos);
    // Its instances went with it.
    EXPECT_EQ(manager_->Find(h), nullptr);
    // Releasing an unknown id returns 0 just like a last release, so only the message tells the
    // two apart.
    log = capture([&] { EXPECT_EQ(manager_->ReleaseResource(data_), 0); });
    EXPECT_NE(log.find("is not found."), std::string::npos);
}

TEST_F(BmEffectManagerTest, InstancesByParameterWithUniqueHandles) {
    EXPECT_EQ(manager_->CreateEffectByParam(data_, 7, 0, 1), -1);  // not loaded
    load();
    std::string log =
        capture([&] { EXPECT_EQ(manager_->CreateEffectByParam(data_, 5, 0, 1), -1); });
    EXPECT_NE(log.find("[BmEffectManager] error: CreateEffectByParam [ param = 5 ]"),
              std::string::npos);
    EXPECT_EQ(manager_->CreateEffectByParam(data_, -2, 0, 1), -1);
    std::vector<int32_t> handles;
    for (int i = 0; i < 3; ++i)
        handles.push_back(manager_->CreateEffectByParam(data_, 9, 0, 1));
    EXPECT_EQ(handles, (std::vector<int32_t>{0, 1, 2}));
    // Killed without a fade, so handle 1 is gone by the next line. Its number is not handed out
    // again at once: the next instance gets 3, and a stale copy of handle 1 cannot reach it.
    manager_->Kill(1, 0, 0, 0);
    EXPECT_EQ(manager_->Find(1), nullptr);
    handles.push_back(manager_->CreateEffectByParam(data_, 9, 0, 1));
    EXPECT_EQ(handles.back(), 3);
    // Nothing is killed in this loop, so 40 more instances must get 40 different handles. The set
    // holds only these, not the ones made before.
    std::set<int32_t> live;
    for (int i = 0; i < 40; ++i) {
        const int32_t h = manager_->CreateEffectByParam(data_, 9, 0, 1);
        ASSERT_NE(h, -1);
        EXPECT_TRUE(live.insert(h).second);
    }
    EXPECT_FLOAT_EQ(manager_->GetLength(0), -1.0f);  // endless
    // Unknown handles do nothing.
    EXPECT_EQ(manager_->IsEffectEnd(-1), 1);
    EXPECT_EQ(manager_->SetParameter(12345, 1), 0);
    // With no resource left the numbers start again at 0.
    manager_->KillAll();
    // load was called once in this test, so one release brings the uses to 0 and the next call
    // empties the list.
    manager_->ReleaseResource(data_);
    manager_->FreeReleasedResources();
    load();
    EXPECT_EQ(manager_->CreateEffectByParam(data_, 7, 0, 1), 0);
}

TEST_F(BmEffectManagerTest, EndingLoopingAndAutoRelease) {
    load();
    // The last two arguments are auto release and start at once. All four instances play effect 7,
    // which ends at time 3, and differ only in these flags, the loop setting and the delay.
    const int32_t once = manager_->CreateEffectByParam(data_, 7, 0, 1);
    const int32_t loop = manager_->CreateEffectByParam(data_, 7, 0, 1);
    manager_->SetLoop(loop, 1);
    const int32_t gone = manager_->CreateEffectByParam(data_, 7, 1, 1);
    // Not started here; Play starts it with a delay of 2, so it runs two frames behind the others.
    const int32_t waits = manager_->CreateEffectByParam(data_, 7, 0, 0);
    manager_->Play(waits, 2.0f);
    // The effect time runs from the second update: 0, 1, 2, then 3 ends it.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(manager_->IsEffectEnd(once), 0);
    EXPECT_FLOAT_EQ(manager_->GetTime(once), 2.0f);
    EXPECT_FLOAT_EQ(manager_->GetTime(waits), 0.0f);  // waited two frames, then its first
    frame();
    // Ended but still found: without auto release the instance stays until someone kills it, while
    // the one created with auto release has left the manager in the same frame.
    EXPECT_EQ(manager_->IsEffectEnd(once), 1);
    ASSERT_NE(manager_->Find(once), nullptr);
    EXPECT_EQ(manager_->IsEffectEnd(loop), 0);
    EXPECT_EQ(manager_->Find(gone), nullptr);
    EXPECT_EQ(manager_->IsEffectEnd(gone), 1);
    for (int i = 0; i < 10; ++i)
        frame();
    // After 14 frames in all the looping instance has passed time 3 several times and still does
    // not count as ended, while the delayed one has long finished.
    EXPECT_EQ(manager_->IsEffectEnd(loop), 0);
    EXPECT_EQ(manager_->IsEffectEnd(waits), 1);
}

TEST_F(BmEffectManagerTest, TimedEndFadesAlphaToZero) {
    load();
    struct Case {
        // Alpha is the time left divided by the whole fade time. With 2.5 the first frame leaves
        // 1.5 / 2.5 = 0.6 and the second 0.5 / 2.5 = 0.2; the third uses up the rest although less
        // than a full step remained.
        float time;
        std::vector<float> alphas;  // after each frame while the instance lives
    } cases[] = {{4.0f, {0.75f, 0.5f, 0.25f}}, {2.5f, {0.6f, 0.2f}}};
    for (const Case& c : cases) {
        const int32_t h = manager_->CreateEffectByParam(data_, 11, 0, 1);
        // Effect 11 ends at 100, far beyond these fades, so its own end cannot be what removes the
        // instance.
        manager_->Kill(h, 1, c.time, 1);
        EXPECT_EQ(manager_->IsEffectEnd(h), 0);
        // Kept across frames to read the colour, which is valid only while the instance lives; the
        // ASSERT in the loop checks that before each read.
        FrEffectInstance* effect = manager_->Find(h)->effect;
        for (float alpha : c.alphas) {
            frame();
            ASSERT_NE(manager_->Find(h), nullptr);
            EXPECT_NEAR(effect->context.colour[3], alpha, 1e-6f);
        }
        // The frame that uses up the time brings alpha to 0 and releases the instance.
        frame();
        EXPECT_EQ(manager_->Find(h), nullptr);
    }
    // Without a fade the instance goes at once.
    const int32_t h = manager_->CreateEffectByParam(data_, 11, 0, 1);
    manager_->Kill(h, 0, 4.0f, 1);
    EXPECT_EQ(manager_->Find(h), nullptr);
}

TEST_F(BmEffectManagerTest, InstanceMadeDuringAnUpdateWaitsForTheNextPass) {
    load();
    const int32_t first = manager_->CreateEffectByParam(data_, 9, 0, 1);
    struct Made {
        BmEffectManager* manager;
        uint64_t id;
        int32_t handle = -1;
    } made{manager_, data_};
    // made is a local of this test, so the hook must be off before the body ends.
    g_stepUser = &made;
    g_stepHook = [](void* user) {
        auto* m = static_cast<Made*>(user);
        // Creates only once. Effect 9 is the one updated here as well, so without this check each
        // later update would add another instance.
        if (m->handle < 0)
            m->handle = m->manager->CreateEffectByParam(m->id, 9, 0, 1);
    };
    frame();
    g_stepHook = nullptr;
    ASSERT_GE(made.handle, 0);
    // The first instance was updated exactly once in the frame that created the second, and the
    // new one not at all: the running pass does not pick up what is added to it.
    EXPECT_EQ(g_seen[manager_->Find(first)->effect].updates, 1);
    EXPECT_EQ(g_seen[manager_->Find(made.handle)->effect].updates, 0);
    frame();
    EXPECT_EQ(g_seen[manager_->Find(made.handle)->effect].updates, 1);
}

TEST_F(BmEffectManagerTest, InstancesFollowTheirEntityAndItsNodes) {
    load();
    auto* unit = new KdEntity(new Task(system_));
    *unit->GetPositionRef() = {10, 0, 0, 1};
    // Writing through the position reference does not tell the entity that it moved; the matrix
    // has to be marked so it is rebuilt from the new position.
    unit->MarkMatrixDirty();
    ASSERT_EQ(unit->SetNodeCount(2), 1);
    const SvVector up{0, 5, 0, 1};
    // Node 1 is raised by 5 in its own matrix, used as both input and output. With the unit at x =
    // 10 the node then lies at (10, 5), and the root at (10, 0).
    SvMtxTranslate(unit->GetNodeMatrix(1), unit->GetNodeMatrix(1), &up);
    const int32_t h = manager_->CreateEffectByParam(data_, 9, 0, 1);
    ASSERT_EQ(manager_->SetCoordinateEntity(h, unit, 0, 0), 1);
    // Looks the instance up on each call and reads the translation from row 3 of its world matrix.
    auto at = [&](float x, float y) {
        const SvMatrix& m = manager_->Find(h)->effect->context.world;
        EXPECT_FLOAT_EQ(m.m[3][0], x);
        EXPECT_FLOAT_EQ(m.m[3][1], y);
    };
    frame();
    at(10, 0);
    manager_->SetFollowNode(h, 1, 0);
    frame();
    at(10, 5);
    // A node the entity lacks is reported and the entity's own placement is used.
    manager_->SetFollowNode(h, 7, 1);
    std::string log = capture([&] { frame(); });
    EXPECT_NE(log.find("[BmCoordinateEntity] error: Coordinate entity node No.7 is not found."),
              std::string::npos);
    at(10, 0);
    // Paused and hidden with the unit, shown again when resumed.
    manager_->SetFollowNode(h, 1, 1);
    frame();
    // Pausing goes by unit, not by handle: it stops the time of the instance that follows it and
    // sets its hidden flag.
    manager_->PauseUnitEffects(unit, 2);
    const float t = manager_->GetTime(h);
    frame();
    EXPECT_FLOAT_EQ(manager_->GetTime(h), t);
    EXPECT_TRUE(manager_->Find(h)->flags & BmEffectManager::kHidden);
    manager_->ResumeUnitEffects(unit);
    frame();
    // The paused frame is not made up for: only the one frame after the resume is added to t.
    EXPECT_FLOAT_EQ(manager_->GetTime(h), t + 1.0f);
    // Detached, the instance keeps its last place as its own.
    manager_->DetachUnit(unit);
    *unit->GetPositionRef() = {-50, 0, 0, 1};
    unit->MarkMatrixDirty();
    frame();
    // The unit has moved to x = -50, yet the instance still lies where node 1 was in its last
    // followed frame.
    at(10, 5);
    EXPECT_EQ(manager_->Find(h)->coordinate, nullptr);
}

namespace {
// The configuration table is made of 32 bit words, so a float goes in by its bit pattern, not by a
// converted value. The copy through memcpy avoids reading the float through a pointer of another
// type.
uint32_t floatBits(float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}
}  // namespace

TEST_F(BmEffectManagerTest, InstancesStepAndDrawOnTheirScreens) {
    // Four roots and the two screen pairs of the environment server.
    static uint32_t c[36] = {};
    // The table is static, so the address given to KdSystemSetConfigTable stays valid after this
    // test. It has to be complete before the EnvServer is created, which builds its roots and
    // screens from it.
    c[1] = 64;
    const uint32_t roots[12] = {16, 1, 1, 256, 1, 1, 64, 1, 1, 32, 1, 0};
    std::memcpy(&c[3], roots, sizeof roots);
    c[20] = floatBits(480), c[21] = floatBits(272), c[23] = floatBits(240), c[24] = floatBits(136);
    c[25] = c[26] = c[28] = c[33] = c[34] = floatBits(1);
    c[27] = 9102, c[29] = floatBits(30000);
    KdSystemSetConfigTable(c);
    auto* env = new EnvServer(new Task(system_));
    ASSERT_NE(env->screenA, nullptr);
    // Screen 0 is screenB. The current environment is given screenA below, so the two instances
    // run on different screens and a mix-up would show.
    ASSERT_EQ(env->GetScreen(0), env->screenB);
    KdEnv* current = env->GetRoot(3);
    current->screen = env->screenA;
    SvSetCurrentEnv(current);

    load();
    const int32_t plain = manager_->CreateEffectByParam(data_, 11, 0, 1);
    const int32_t placed = manager_->CreateEffectByParam(data_, 11, 0, 1);
    manager_->SetScreen(placed, 0);
    frame();
    // References into a std::map stay valid when entries are added, so a and b also show the
    // values of the second frame below.
    const Seen& a = g_seen[manager_->Find(plain)->effect];
    const Seen& b = g_seen[manager_->Find(placed)->effect];
    EXPECT_EQ(a.stepScreen, env->screenA);  // the current environment's
    EXPECT_EQ(a.drawScreen, env->screenA);
    EXPECT_EQ(b.stepScreen, env->screenB);  // screen 0 of the environment server
    EXPECT_EQ(b.drawScreen, env->screenB);
    ASSERT_GT(b.draws, 0);
    // The override holds for drawing only.
    manager_->SetScreenOverride(env->screenA);
    frame();
    // Only the draw changes over to screenA; the update goes on using the screen set for the
    // instance.
    EXPECT_EQ(b.stepScreen, env->screenB);
    EXPECT_EQ(b.drawScreen, env->screenA);
    manager_->SetScreenOverride(nullptr);
    // The current environment belongs to env, which goes with the task system in TearDown, so the
    // global is reset first.
    SvSetCurrentEnv(nullptr);
}

namespace {

// A unit whose weapon is a model object of a chain of nodes, each 1 above its parent.
class WeaponUnit : public BmUnit {
  public:
    explicit WeaponUnit(Task* parent) : BmUnit(parent) {}
    // The coordinate entity asks for the weapon through these virtual calls each time, so a test
    // changes what it sees by setting the fields. The unit only borrows both pointers.
    SvModelObject* GetWeaponModel() override { return weapon; }
    const SvMatrix* GetWeaponMatrix() override { return weaponMatrix; }
    // Returns the unit itself, a value the test can recognise when the coordinate entity passes it
    // on.
    const void* GetWeaponObject() override { return this; }
    int IsDrawn() override { return drawn; }
    SvModelObject* weapon = nullptr;
    const SvMatrix* weaponMatrix = nullptr;
    int drawn = 1;
};

// Ignores the report and returns 1. It is installed around a single call below, whose error code
// is then read back.
int keepReport(int32_t, const char*, uint32_t) {
    return 1;
}

}  // namespace

TEST_F(BmEffectManagerTest, WeaponModeFollowsTheUnitsWeaponNodes) {
    // Declared before the model and the weapon, so the scratch memory exists for as long as they
    // are used; SvScratchReset gives it up at the end of the test.
    std::vector<uint8_t> scratch(64 * 1024);
    SvScratchInit(scratch.data(), uint32_t(scratch.size()));
    LodSpec chain;
    for (int i = 0; i < 3; ++i) {
        NodeSpec n;
        // The first node gets parent -1 and is the root. Each adds 1 in y to its parent, so nodes
        // 0, 1 and 2 lie at heights 1, 2 and 3.
        n.parent = i - 1;
        n.t[1] = 1.0f;
        chain.nodes.push_back(n);
    }
    GuestBuffer modelData(build(hmdl({chain}), false));
    auto* model = new SvModel(modelData.as<SvChunkHeader>(), 0);
    auto* weapon = new SvModelObject(model);
    auto* unit = new WeaponUnit(new Task(system_));
    *unit->GetPositionRef() = {10, 0, 0, 1};
    unit->MarkMatrixDirty();
    unit->weapon = weapon;
    SvMatrix held;
    SvMtxIdentity(&held);
    // A shift of 20 along z only, an axis the unit does not use, so the results show which of the
    // two matrices placed the node.
    held.m[3][2] = 20.0f;

    BmCoordinateEntity c(unit, BmCoordinateEntity::kWeaponMode, 2);
    EXPECT_EQ(c.GetUnit(), unit);
    EXPECT_EQ(c.GetWeaponObject(), unit);
    EXPECT_EQ(c.GetNodeCount(), 3);
    // Node 2 lies 3 above the weapon's origin, placed by the weapon matrix, else the unit's own.
    const struct {
        const SvMatrix* weaponMatrix;
        float x, y, z;
    } places[] = {{&held, 0, 3, 20}, {nullptr, 10, 3, 0}};
    for (const auto& p : places) {
        unit->weaponMatrix = p.weaponMatrix;
        SvMatrix out;
        ASSERT_EQ(c.GetNodeWorldMatrix(&out, 2), 1);
        EXPECT_FLOAT_EQ(out.m[3][0], p.x);
        EXPECT_FLOAT_EQ(out.m[3][1], p.y);
        EXPECT_FLOAT_EQ(out.m[3][2], p.z);
    }
    // Transforming a node: its world matrix first, then the given one; a missing node leaves
    // the output alone.
    SvMatrix moved;
    SvMatrix out;
    SvMtxIdentity(&out);
    // The loop above ended with no weapon matrix, so node 2 lies at (10, 3, 0) from the unit, and
    // held then adds 20 in z.
    ASSERT_EQ(c.TransformNodeMatrix(&out, &held, 2), 1);
    EXPECT_FLOAT_EQ(out.m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(out.m[3][1], 3.0f);
    EXPECT_FLOAT_EQ(out.m[3][2], 20.0f);
    moved = out;
    // The capture keeps the expected message out of the test output. The memcmp below compares
    // against the copy taken before the call to prove that not one byte was written.
    capture([&] { EXPECT_EQ(c.TransformNodeMatrix(&out, &held, 3), 0); });
    EXPECT_EQ(std::memcmp(&out, &moved, sizeof out), 0);
    // A node past the weapon's: the message, or code 11100 with the debug system.
    std::string log = capture([&] { EXPECT_EQ(c.GetNodeWorldMatrix(&out, 3), 0); });
    EXPECT_NE(log.find("[BmCoordinateEntity] error: Coordinate weapon node No.3 is not found."),
              std::string::npos);
    ErrorDialogSetSink(keepReport);
    EXPECT_EQ(c.GetNodeWorldMatrix(&out, 3), 0);
    ErrorDialogSetSink(nullptr);
    EXPECT_EQ(ErrorDialogLastCode(), 11100);
    // Without a weapon model, or with an entity that is no unit.
    unit->weapon = nullptr;
    log = capture([&] { EXPECT_EQ(c.GetNodeWorldMatrix(&out, 0), 0); });
    EXPECT_NE(log.find("[BmCoordinateEntity] Weapon Object is not found, probably changed."),
              std::string::npos);
    // Having no weapon is not an error for the count; it is simply 0.
    EXPECT_EQ(c.GetNodeCount(), 0);
    auto* plain = new KdEntity(new Task(system_));
    BmCoordinateEntity none(plain, BmCoordinateEntity::kWeaponMode, 0);
    // A plain KdEntity has no weapon calls, so weapon mode cannot find a unit behind it and fails
    // even for node 0.
    log = capture([&] { EXPECT_EQ(none.GetNodeWorldMatrix(&out, 0), 0); });
    EXPECT_NE(log.find("[BmCoordinateEntity] error: unit is 'NULL'"), std::string::npos);

    // An instance following a unit that is not drawn is not drawn either.
    load();
    const int32_t h = manager_->CreateEffectByParam(data_, 11, 0, 1);
    ASSERT_EQ(manager_->SetCoordinateEntity(h, unit, 0, 0), 1);
    // Checked in the draw: the instance gets no draw in this frame and is drawn again as soon as
    // the unit is, without a restart.
    unit->drawn = 0;
    frame();
    EXPECT_EQ(g_seen[manager_->Find(h)->effect].draws, 0);
    unit->drawn = 1;
    frame();
    EXPECT_GT(g_seen[manager_->Find(h)->effect].draws, 0);
    EXPECT_EQ(manager_->Find(h)->effect->context.startValue, 0);  // started without a weapon

    // Played in the weapon mode, an instance starts with a start value naming the weapon
    // object: through it the effect library reaches the coordinate entity, its node matrices
    // and the weapon model as its entities' motion source.
    unit->weapon = weapon;
    unit->weaponMatrix = nullptr;
    // Created without starting, because the start value is chosen when the instance starts and the
    // unit and its weapon have to be attached by then.
    const int32_t w = manager_->CreateEffectByParam(data_, 11, 0, 0);
    ASSERT_EQ(manager_->SetCoordinateEntity(w, unit, BmCoordinateEntity::kWeaponMode, 2), 1);
    manager_->Play(w, 0.0f);
    frame();
    BmEffectInstance* wi = manager_->Find(w);
    const int32_t value = wi->effect->context.startValue;
    EXPECT_NE(value, 0);
    // The value acts as a handle: looking it up gives the instance's coordinate entity, so no
    // pointer has to fit into 32 bits.
    EXPECT_EQ(FrStartObjectHolder(value), wi->coordinate);
    EXPECT_EQ(FrStartObjectHolder(11), nullptr);  // a plain value names nothing
    FrEntity* entity = wi->effect->Slot(0);
    ASSERT_NE(entity, nullptr);
    SvMotionSource* source = entity->Block().motionSource;
    ASSERT_EQ(source, &wi->weaponSource);
    EXPECT_EQ(source->GetLocatorCount(), 3);
    ASSERT_EQ(source->GetNodeMatrix(&out, 2), 1);
    EXPECT_FLOAT_EQ(out.m[3][1], 3.0f);  // node 2 stands 3 above the weapon's origin
    // Once the instance lets go of the unit, its value names nothing and the source is empty.
    manager_->DetachUnit(unit);
    // The lookup fails instead of returning a stale coordinate entity, so the effect library may
    // go on holding the value.
    EXPECT_EQ(FrStartObjectHolder(value), nullptr);
    EXPECT_EQ(source->GetLocatorCount(), 0);
    // source is a member of the instance, so w is killed only after the last read through it.
    manager_->Kill(w, 0, 0.0f, 0);

    manager_->DetachUnit(unit);
    // The weapon is released before the model it was built from. The object manager's update
    // follows, and the scratch memory is given up last, while the buffers behind both still exist.
    weapon->Release();
    model->Release();
    SvObjectManager::Update();
    SvScratchReset();
}

namespace {
struct DepthSeen {
    const FrEffectInstance* node;
    uint8_t write[3];
};
std::vector<DepthSeen> g_depthSeen;
// Runs from inside the probe's draw and copies the attributes at that moment; reading them after
// the frame would only show the restored state.
void recordDepth(const FrEffectInstance* node) {
    const SvRenderAttr* a = SvGetCurrentEnv()->attr;
    g_depthSeen.push_back({node, {a->depthWrite[0], a->depthWrite[1], a->depthWrite[2]}});
}
}  // namespace

TEST_F(BmEffectManagerTest, DepthWriteOffClearsTheDepthAttributesForItsDrawOnly) {
    auto* env = new SvEnv(8);
    SvSetCurrentEnv(env);
    SvRenderAttr* attr = SvEnv::GetWritableAttr(env);
    ASSERT_NE(attr, nullptr);
    // All three start at 1, so a 0 seen during a draw can only come from the manager, and a 1
    // afterwards proves the restore.
    attr->depthWrite[0] = attr->depthWrite[1] = attr->depthWrite[2] = 1;
    load();
    const int32_t plain = manager_->CreateEffectByParam(data_, 11, 0, 1);
    const int32_t off = manager_->CreateEffectByParam(data_, 11, 0, 1);
    manager_->SetDepthWrite(off, 0);
    g_depthSeen.clear();
    g_drawHook = recordDepth;
    frame();
    g_drawHook = nullptr;
    // One probe per instance and one draw each in a single frame; a second draw would make the
    // lookup below ambiguous.
    ASSERT_EQ(g_depthSeen.size(), 2u);
    const struct {
        int32_t handle;
        uint8_t write;
    } kCases[] = {{plain, 1}, {off, 0}};
    for (const auto& c : kCases) {
        const FrEffectInstance* node = manager_->Find(c.handle)->effect;
        // Matched by instance and not by position, so the test does not depend on the order in
        // which the manager draws.
        auto seen = std::find_if(g_depthSeen.begin(), g_depthSeen.end(),
                                 [&](const DepthSeen& d) { return d.node == node; });
        ASSERT_NE(seen, g_depthSeen.end());
        for (uint8_t w : seen->write)
            EXPECT_EQ(w, c.write);
    }
    // Restored after the draw.
    const SvRenderAttr* after = SvGetCurrentEnv()->attr;
    EXPECT_EQ(after->depthWrite[0], 1);
    EXPECT_EQ(after->depthWrite[2], 1);
    // Reset before the release, so the global does not go on naming an environment the test has
    // given up.
    SvSetCurrentEnv(nullptr);
    env->Release();
}

TEST_F(BmEffectManagerTest, CoordinateEntitySharesTheFollowedInstanceOrMakesAndReleasesItsOwn) {
    auto* entity = new KdEntity(new Task(system_));
    SvModelObject* shared = entity->GetModelObject();
    ASSERT_NE(shared, nullptr);
    {
        // The inner scope ends the holder's life here, so its destructor is part of what is
        // tested.
        BmCoordinateEntity c(entity, 0, 0);
        EXPECT_EQ(c.GetInstance(), shared);
        EXPECT_EQ(c.OwnsInstance(), 0);
        // Frame and motion are the entity's; no motion ends at 0.
        c.SetFrame(4.0f);
        EXPECT_FLOAT_EQ(entity->GetFrame(), 4.0f);
        EXPECT_FLOAT_EQ(c.GetFrame(), 4.0f);
        EXPECT_EQ(c.GetMotion(), nullptr);
        EXPECT_FLOAT_EQ(c.GetLastFrame(), 0.0f);
        // Passing operations reach the shared instance.
        c.AddLightBits(0x6);
        c.RemoveLightBits(0x2);
        // 0x6 sets two bits and removing 0x2 leaves 0x4; the mask keeps other light bits out of
        // the comparison.
        EXPECT_EQ(shared->block.lightMask & 0x6u, 0x4u);
        // The exchange returns the word it replaces: 0 at first, then 77 when 5 is stored.
        EXPECT_EQ(c.ExchangeMaterialWord(8, 77u), 0u);
        EXPECT_EQ(shared->block.material[8], 77u);
        EXPECT_EQ(c.ExchangeMaterialWord(8, 5u), 77u);
        EXPECT_EQ(c.FindNodeIndex(1), -1);  // no model
    }
    // The shared instance outlives the holder.
    EXPECT_EQ(shared->refCount, 1);
    EXPECT_NE(std::memcmp(shared->tag, "DEAD", 4), 0);

    SvModelObject* own = nullptr;
    {
        // With no entity to share from, the holder makes an instance and owns it.
        BmCoordinateEntity c(nullptr, 0, 0);
        own = c.GetInstance();
        ASSERT_NE(own, nullptr);
        EXPECT_NE(own, shared);
        EXPECT_EQ(c.OwnsInstance(), 1);
        own->AddRef();  // kept past the holder to see it released once
        EXPECT_EQ(own->refCount, 2);
    }
    // The holder's reference and the test's made 2, and the destructor gives back exactly one.
    // Reading the count here is possible only because of the test's own reference.
    EXPECT_EQ(own->refCount, 1);
    own->Release();
}
