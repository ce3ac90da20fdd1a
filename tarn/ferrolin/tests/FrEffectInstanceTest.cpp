/*
 * Runs effect instances over definitions built in memory and checks timing, culling, attachment
 * and ownership after each step. The fixture turns a list of definitions into a library, starts an
 * instance on it, and each test then steps frames and reads slots, roots and matrices. Test node
 * classes, an event callback and a model holder report back through file-level globals, which
 * outlive a test and are therefore reset in SetUp. An instance depends on its library, so it is
 * deleted first. Tests that start more than once clean up between runs, and teardown checks that
 * no node, element or entity is left alive.
 */
#include <string>
#include <vector>

#include "tarn/ferrolin/tests/FrRig.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"

using namespace tarnfix;

namespace {

// Definitions name their node class by this number: countingElement writes it into the data and
// countType reports it at registration, so both must agree.
constexpr int32_t kCountType = 5;
constexpr int32_t kBattleType = 10021;

// Test node classes: one counts its updates and logs its clock and element position; the other
// stands in for the battle layer's class.
int g_updates = 0;
// An update appends two floats, clock then x, and a draw appends one, so comparing two logs checks
// the order of calls as well as the values.
std::vector<float> g_log;
class CountNode : public FrNode {
  public:
    CountNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrNode(c, e, b, d) {
        // Or-ed in so that whatever state the base constructor set is kept.
        state |= kDrawable;
    }
    // Writes to the matrix in place, so the logged x already includes this frame's step. The
    // counter is shared by all nodes of the class, which makes g_updates a total over elements and
    // entities.
    int32_t OnUpdate(SvMatrix* m, float dt) override {
        ++g_updates;
        // Drifts its element by the frame time along x.
        m->m[3][0] += dt;
        g_log.push_back(time);
        g_log.push_back(m->m[3][0]);
        return 0;
    }
    int32_t OnDraw(const SvMatrix* m, float) override {
        g_log.push_back(m->m[3][0]);
        return 0;
    }
};
// Does not override the update, so its nodes touch neither g_updates nor g_log; a test can mix it
// with CountNode and still count exactly.
class BattleNode : public FrNode {
  public:
    using FrNode::FrNode;
    // Makes the class size differ from CountNode's, so the size given at registration matters when
    // node memory is laid out.
    uint8_t data[160] = {};
};
int32_t countType() {
    return kCountType;
}
// Teardown passes this function's address, not the number it returns, to take the class out of the
// registry again.
int32_t battleType() {
    return kBattleType;
}

struct Event {
    int32_t kind, a, b;
    float time;
};
std::vector<Event> g_events;
// Copies the first four arguments into g_events in call order; the last float is dropped.
void onEvent(int32_t kind, int32_t a, int32_t b, float time, float) {
    g_events.push_back({kind, a, b, time});
}

// Builds one layer with id 0 that holds a single node of the given type. Passing a number with no
// registered class is allowed and is how the broken-element case is made.
FxElement countingElement(int32_t type = kCountType) {
    FxElement el;
    el.layers = {{0, 0, {FxNode{type, 0, 0.0f, -1.0f, {}}}}};
    return el;
}

// Keeps the default entity flags, under which the entity is created at start. Tests that build
// elements by hand set the flags to 0 instead.
FxEffect oneEntity(FxElement el) {
    FxEntity en;
    en.elements = {el};
    FxEffect e;
    e.entities = {en};
    return e;
}

// A host model holder that records what its element asks of it. Node 3 (id 77) of its model
// is scaled by 2 and placed at (1, 2, 3).
struct HolderLog {
    // The index into draws matches the definition's drawVariant: 0 for Draw, 1 for DrawWith, 2 for
    // DrawInGroup6 and 3 for DrawInGroup10. hookArgs holds just the latest hook call, since each
    // call overwrites it.
    int draws[4];
    int destroyed;
    int32_t hookArgs[3];
};
// One log for all probe holders, so draws and destructions add up across elements.
HolderLog g_holder;
class ProbeHolder : public FrModelHolder {
  public:
    // Also runs for holders on a test's stack, so the count has to be read before such a holder
    // goes out of scope.
    ~ProbeHolder() override { ++g_holder.destroyed; }
    int Draw() override { return ++g_holder.draws[0]; }
    int DrawWith(int32_t, int32_t) override { return ++g_holder.draws[1]; }
    int DrawInGroup6() override { return ++g_holder.draws[2]; }
    int DrawInGroup10() override { return ++g_holder.draws[3]; }
    // The -1 for an unknown id carries on into CopyNodeMatrix, which refuses it like any index
    // other than 3.
    int FindNodeIndex(uint32_t id) override { return id == 77 ? 3 : -1; }
    // Returns 0 and leaves out untouched when there is no such node, so the caller must check the
    // result before using the matrix.
    int CopyNodeMatrix(SvMatrix* out, int i) override {
        if (i != 3)
            return 0;
        *out = {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}}};
        return 1;
    }
    // Applies the node matrix first and m second. With m a move of (10, 0, 0), the node's origin
    // (1, 2, 3) ends at (11, 2, 3); the other order would scale the 10 as well and give x = 21.
    int TransformNodeMatrix(SvMatrix* out, const SvMatrix* m, int i) override {
        SvMatrix n;
        if (!CopyNodeMatrix(&n, i))
            return 0;
        SvMtxMultiply(out, &n, m);
        return 1;
    }
};
// Installed as the host's model hook. The holder it returns belongs to the element that asked for
// it, which deletes it; the arguments are kept so a test can see what was passed.
FrModelHolder* makeProbe(int32_t a, int32_t b, int32_t c) {
    g_holder.hookArgs[0] = a;
    g_holder.hookArgs[1] = b;
    g_holder.hookArgs[2] = c;
    return new ProbeHolder();
}

// Matrices here act on row vectors, so the offset sits in the last row, m[3].
SvMatrix translation(float x, float y, float z) {
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}}};
}

class FrEffectInstanceTest : public FrRig {
  protected:
    // The base set-up comes first because registration needs registry_.
    void SetUp() override {
        FrRig::SetUp();
        g_updates = 0;
        g_log.clear();
        g_events.clear();
        g_holder = {};
        FrRegisterNodeClass(registry_, &FrNodeCreate<CountNode>, &FrNodeDestroy<CountNode>,
                            &countType, uint32_t(sizeof(CountNode)));
        FrRegisterNodeClass(registry_, &FrNodeCreate<BattleNode>, &FrNodeDestroy<BattleNode>,
                            &battleType, uint32_t(sizeof(BattleNode)));
    }
    // Order matters: the instance goes before the library it was started on, and the live counts
    // are read after both are gone. Deleting null is harmless, so tests that already cleaned up
    // just leave null pointers behind. Elements a test makes itself must be deleted by then, or
    // the counts fail.
    void TearDown() override {
        delete instance_;
        delete library_;
        FrUnregisterNodeClass(registry_, &battleType);
        EXPECT_EQ(FrGetLiveCount(FrLive::Node), 0);
        EXPECT_EQ(FrGetLiveCount(FrLive::Element), 0);
        EXPECT_EQ(FrGetLiveCount(FrLive::Entity), 0);
        FrRig::TearDown();
    }
    // Overwrites library_ and instance_ without deleting them, so a test that calls it again must
    // delete both first. The flag big selects the byte order of the built data. A failed Start is
    // reported but does not stop the test, and the instance is still returned.
    FrEffectInstance* start(const std::vector<FxEffect>& effects, bool big = false) {
        const Bytes b = buildNativeData(effects, big);
        library_ = new FrLibrary(place(b), uint32_t(b.size()));
        instance_ = new FrEffectInstance(1.0f);
        instance_->SetEventCallback(&onEvent);
        EXPECT_EQ(instance_->Start(library_, 0, 0, nullptr), 1);
        return instance_;
    }
    // One call is one frame of length step. The camera is null unless a test has set camera_.
    void update(float step = 1.0f) { instance_->Update(nullptr, camera_, nullptr, 0, step); }

    FrLibrary* library_ = nullptr;
    FrEffectInstance* instance_ = nullptr;
    // Not touched by teardown; a test that creates a camera releases it itself.
    SvCamera* camera_ = nullptr;
};

TEST_F(FrEffectInstanceTest, StartDelayOrdersEntityUpdatesAndEffectTime) {
    struct Case {
        float delay;
        int firstUpdating;  // the update in which the entities first update
    };
    // Effect time is 0 in the first update and grows by 1 in each later one, so a delay of 2 is
    // reached in update 3.
    for (const Case& c : {Case{0.0f, 1}, Case{2.0f, 3}}) {
        FxEffect e = oneEntity(countingElement());
        e.startDelay = c.delay;
        start({e});
        for (int u = 1; u <= 4; ++u) {
            update();
            // The counter is not reset between these updates, so a value above 0 means that
            // updating has begun, now or earlier.
            EXPECT_EQ(g_updates > 0, u >= c.firstUpdating)
                << "delay " << c.delay << " update " << u;
        }
        // A second instance on the same library shows that the first update leaves effect time at
        // 0 rather than advancing it by the step.
        if (c.delay == 0.0f) {
            delete instance_;
            instance_ = nullptr;
            instance_ = new FrEffectInstance(1.0f);
            ASSERT_EQ(instance_->Start(library_, 0, 0, nullptr), 1);
            update();
            EXPECT_FLOAT_EQ(instance_->EffectTime(), 0.0f);
            update();
            EXPECT_FLOAT_EQ(instance_->EffectTime(), 1.0f);
        }
        delete instance_;
        delete library_;
        // Set to null so that teardown does not delete the same objects again after the last case.
        instance_ = nullptr;
        library_ = nullptr;
        g_updates = 0;
    }
}

TEST_F(FrEffectInstanceTest, EventsOfOneTimeFireInOneUpdateInTableOrder) {
    FxEffect e = oneEntity(countingElement());
    // With a step of 1, update 1 runs at time 0 and fires nothing, update 2 at time 1 fires the
    // first two together, and update 3 at time 2 fires the last.
    e.events = {{1.0f, 1, 10}, {1.0f, 2, 20}, {2.0f, 3, 30}};
    start({e});
    update();
    EXPECT_TRUE(g_events.empty());
    update();
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].a, 1);
    EXPECT_EQ(g_events[1].a, 2);
    EXPECT_EQ(g_events[1].b, 20);
    update();
    ASSERT_EQ(g_events.size(), 3u);
    EXPECT_EQ(g_events[2].a, 3);
}

TEST_F(FrEffectInstanceTest, DistanceLimitIsASquaredDistance) {
    camera_ = new SvCamera();
    camera_->SetPosition(0.0f, 0.0f, 0.0f);
    camera_->SetTarget(0.0f, 0.0f, -1.0f);
    camera_->GetViewMatrix();
    struct Case {
        float x;
        bool culled;
    };
    // The limit of 25 is compared with the squared distance: 4.9 gives 24.01 and stays, 5.1 gives
    // 26.01 and is culled. The 24 separates the two readings, since as a plain distance it would
    // be under 25, but its square is 576.
    for (const Case& c : {Case{4.9f, false}, Case{5.1f, true}, Case{24.0f, true}}) {
        FxEffect e = oneEntity(countingElement());
        e.flags = 0x8;  // skip updates while distance-culled
        e.distanceLimit = 25.0f;
        start({e});
        // The camera is at the origin, so the x offset is the whole distance.
        SvMatrix m = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {c.x, 0, 0, 1}}};
        instance_->SetMatrix(m);
        update();
        EXPECT_EQ(instance_->DistanceCulled(), c.culled ? 1 : 0) << c.x;
        EXPECT_EQ(g_updates, c.culled ? 0 : 1) << c.x;
        delete instance_;
        delete library_;
        instance_ = nullptr;
        library_ = nullptr;
        g_updates = 0;
    }
    camera_->Release();
}

TEST_F(FrEffectInstanceTest, EndlessEffectFinishesWithItsEntities) {
    FxElement el = countingElement();
    // Equal minimum and maximum fix the lifetime at exactly 2.
    el.lifetimeMin = 2.0f;
    el.lifetimeMax = 2.0f;
    start({oneEntity(el)});
    EXPECT_EQ(instance_->IsFinished(), 0);
    int frames = 0;
    // The limit of 10 keeps the test from hanging if the effect never finishes; the frame count
    // below then fails instead.
    while (!instance_->IsFinished() && frames < 10) {
        update();
        ++frames;
    }
    // Spawned in update 1; its clock reaches 2 in the advance of update 3, which removes it.
    EXPECT_EQ(frames, 3);
    // The node updates at clock 0 and clock 1; in update 3 its element is removed before the node
    // runs again.
    EXPECT_EQ(g_updates, 2);
}

TEST_F(FrEffectInstanceTest, RestartGroupFillsEmptySlotsOrRecreatesAll) {
    FxEffect e = oneEntity(countingElement());
    FxEntity later;
    later.flags = 0;  // not created at start
    later.group = 4;
    later.elements = {countingElement()};
    e.entities.push_back(later);
    start({e});
    update();
    update();
    ASSERT_NE(instance_->Slot(0), nullptr);
    EXPECT_EQ(instance_->Slot(1), nullptr);
    const float clock0 = instance_->Slot(0)->Block().clock;
    EXPECT_GT(clock0, 0.0f);
    // Group -1 covers every group, so the entity of group 4 is included. A second argument of 0
    // creates entities just for empty slots, leaving slot 0 running with its clock.
    EXPECT_EQ(instance_->RestartGroup(-1, 0), 1);
    ASSERT_NE(instance_->Slot(1), nullptr);
    EXPECT_FLOAT_EQ(instance_->Slot(0)->Block().clock, clock0);  // kept
    update();
    // A second argument of 1 replaces entities that are still running. Slot 0 had a clock above 0,
    // so reading 0 shows a new entity; the slot is asked again each time because an old pointer
    // would be stale.
    EXPECT_EQ(instance_->RestartGroup(-1, 1), 1);
    EXPECT_FLOAT_EQ(instance_->Slot(0)->Block().clock, 0.0f);
    EXPECT_FLOAT_EQ(instance_->Slot(1)->Block().clock, 0.0f);
    // No entity has group 99, and the call reports that with 0.
    EXPECT_EQ(instance_->RestartGroup(99, 1), 0);
    EXPECT_EQ(instance_->SuspendGroup(4), 1);
}

TEST_F(FrEffectInstanceTest, NodeTypeWithoutAClassBreaksOnlyItsElement) {
    // Three elements in one entity: a type with no class, then the battle class, then the counting
    // class. Roots come out in the same order.
    FxEffect e = oneEntity(countingElement(999));
    e.entities[0].elements.push_back(countingElement(kBattleType));
    e.entities[0].elements.push_back(countingElement());
    start({e});
    update();
    FrEntity* entity = instance_->Slot(0);
    ASSERT_NE(entity, nullptr);
    ASSERT_NE(entity->Root(0), nullptr);
    EXPECT_TRUE(entity->Root(0)->IsBroken());
    EXPECT_EQ(entity->Root(0)->nodes, nullptr);
    ASSERT_NE(entity->Root(1), nullptr);
    EXPECT_FALSE(entity->Root(1)->IsBroken());
    ASSERT_NE(entity->Root(1)->nodes, nullptr);
    EXPECT_EQ(entity->Root(1)->nodes->def->type, kBattleType);
    // Comes from the third element alone, which shows that the broken first one did not stop its
    // siblings.
    EXPECT_EQ(g_updates, 1);
    EXPECT_EQ(instance_->context.errorWord, 1);
    // Nodes sit in one block, each at its class size rounded up to 16.
    FrElement* third = entity->Root(2);
    ASSERT_NE(third, nullptr);
    // The first node starts exactly at the beginning of the element's block.
    EXPECT_EQ(static_cast<void*>(third->nodes), third->nodeBlock);
}

TEST_F(FrEffectInstanceTest, RepeatSpawnsAndTwoRunsMatch) {
    FxElement el = countingElement();
    el.interval = 0.5f;
    el.duration = 1.0f;
    // Longer than the 4 time units the run covers, so no root dies and the counts can only stay or
    // rise.
    el.lifetimeMin = 10.0f;
    // Returns the root count after each update and a copy of the log. The copy is needed because
    // the next run clears g_log.
    auto run = [&](bool big) {
        g_log.clear();
        start({oneEntity(el)}, big);
        std::vector<int> roots;
        for (int u = 0; u < 8; ++u) {
            update(0.5f);
            instance_->Draw();
            int n = 0;
            // Repeated spawns of one element are chained as siblings from its root slot, so
            // walking the chain counts them.
            for (FrElement* r = instance_->Slot(0)->Root(0); r; r = r->nextSibling)
                ++n;
            roots.push_back(n);
        }
        delete instance_;
        delete library_;
        instance_ = nullptr;
        library_ = nullptr;
        return std::make_pair(roots, g_log);
    };
    const auto first = run(false);
    // A spawn at 0, then at 0.5 (the accumulated repeat reaches 0.5 before 1.0 has passed);
    // none at 1.0 or later: the repeat duration is over.
    const std::vector<int> want = {1, 2, 2, 2, 2, 2, 2, 2};
    EXPECT_EQ(first.first, want);
    // The second run reads the same definitions in the other byte order. The logs are compared
    // exactly, so a field swapped wrongly that changes a clock or position shows up here.
    const auto second = run(true);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

}  // namespace

namespace {

TEST_F(FrEffectInstanceTest, ManyEntitiesKeepTheirSlots) {
    FxEffect e;
    // Flag 1 creates the entity at start, and the group equals the index, so each slot can be
    // matched to its definition below.
    for (int i = 0; i < 40; ++i)
        e.entities.push_back(FxEntity{1, i, 0, 0, 0, -1.0f, {}, {countingElement()}});
    start({e});
    for (int u = 0; u < 3; ++u)
        update();
    ASSERT_EQ(instance_->EntityCount(), 40u);
    for (uint32_t i = 0; i < 40; ++i) {
        ASSERT_NE(instance_->Slot(i), nullptr) << i;
        // Three updates give a clock of 2 because the first one leaves it at 0.
        EXPECT_FLOAT_EQ(instance_->Slot(i)->Block().clock, 2.0f) << i;
        EXPECT_EQ(instance_->Slot(i)->Block().def->groupId, int32_t(i));
    }
    // 40 entities with one counting node each, over 3 updates.
    EXPECT_EQ(g_updates, 120);
    EXPECT_EQ(instance_->StopEmission(7), 1);
    EXPECT_EQ(instance_->StopEmission(99), 0);
}

}  // namespace

namespace {

TEST_F(FrEffectInstanceTest, SetLayerPicksByIdAndFailsWithoutLayers) {
    FxElement bare;
    bare.layers = {};
    FxElement layered = countingElement();
    layered.layers = {{3, 0, {FxNode{kCountType, 0, 0.0f, -1.0f, {}}}}, {5, 0, {}}};
    FxEntity en;
    en.flags = 0;  // the test makes the elements itself
    en.elements = {bare, layered};
    FxEffect e;
    e.entities = {en};
    start({e});
    const FrEffectDef* d = FrGetEffectDef(library_->GetNative(), 0);
    const auto* entity = FrPtrAt<const FrEntityDef>(d->entities, 0);
    FrEntityBlock block{};
    const FrSpawnInfo spawn{1, 0, 0, 0, 0, nullptr};
    // Made outside the instance's slots, so the test owns it and has to delete it. The zeroed
    // block stays on the stack and must outlive the elements that point to it.
    auto* none = new FrElement(&instance_->context, &block,
                               FrPtrAt<const FrElementDef>(entity->elements, 0), spawn);
    EXPECT_EQ(none->SetLayer(-1), 0);
    EXPECT_EQ(none->SetLayer(0), 0);
    EXPECT_EQ(none->layer, nullptr);
    auto* two = new FrElement(&instance_->context, &block,
                              FrPtrAt<const FrElementDef>(entity->elements, 1), spawn);
    // -1 takes the first layer in the list, here the one with id 3.
    EXPECT_EQ(two->SetLayer(-1), 1);
    ASSERT_NE(two->layer, nullptr);
    EXPECT_EQ(two->layer->layerId, 3);
    EXPECT_NE(two->nodes, nullptr);
    // Looked up by id, not position: 5 is the second layer. It has no nodes, so switching to it
    // also drops the nodes of layer 3.
    EXPECT_EQ(two->SetLayer(5), 1);
    EXPECT_EQ(two->layer->layerId, 5);
    EXPECT_EQ(two->nodes, nullptr);
    // An unknown id fails and leaves the current layer in place.
    EXPECT_EQ(two->SetLayer(9), 0);
    EXPECT_EQ(two->layer->layerId, 5);
    delete none;
    delete two;
}

TEST_F(FrEffectInstanceTest, ModelElementsHoldAndDrawTheirHolder) {
    FxEffect e;
    FxEntity en;
    en.flags = 0;  // the test makes the elements itself
    en.group = 6;
    for (int32_t variant = 0; variant < 4; ++variant) {
        FxElement el;
        el.kind = 0;
        el.id = 9;
        el.drawVariant = variant;
        en.elements.push_back(el);
    }
    FxElement hidden;
    hidden.kind = 0;
    hidden.flags = 0x2;
    en.elements.push_back(hidden);
    e.entities = {en};
    start({e});
    const FrEffectDef* d = FrGetEffectDef(library_->GetNative(), 0);
    const auto* entity = FrPtrAt<const FrEntityDef>(d->entities, 0);
    auto def = [&](uint32_t i) { return FrPtrAt<const FrElementDef>(entity->elements, i); };
    FrEntityBlock block{};
    // The hook is given the entity's group, which is read through this definition and shows up
    // below as 6.
    block.def = entity;
    const FrSpawnInfo spawn{1, 0, 0, 0, 0, nullptr};

    // No host hook: a default holder owning a new model object, released with the element.
    auto* own = new FrElement(&instance_->context, &block, def(0), spawn);
    ASSERT_NE(own->ModelHolder(), nullptr);
    EXPECT_EQ(own->ModelHolder()->OwnsInstance(), 1);
    EXPECT_NE(FrElementGetVisual(&own->block), nullptr);
    EXPECT_EQ(FrElementGetVisual(&own->block), own->ModelHolder()->GetInstance());
    delete own;

    // The host's holders: one draw each by the definition's variant, none when hidden; released.
    FrSetCreateModelHook(&makeProbe);
    std::vector<FrElement*> made;
    for (uint32_t i = 0; i < 5; ++i) {
        made.push_back(new FrElement(&instance_->context, &block, def(i), spawn));
        // The hidden element is drawn here too, so the counts of 1 below also show that it passed
        // nothing on to its holder.
        made.back()->Draw(nullptr);
    }
    EXPECT_EQ(g_holder.hookArgs[0], 0);
    EXPECT_EQ(g_holder.hookArgs[1], 6);
    EXPECT_EQ(g_holder.hookArgs[2], 0);  // the hidden element's id
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(g_holder.draws[v], 1) << "variant " << v;
    for (FrElement* m : made)
        delete m;
    // Five, not four: a hidden element still gets a holder and still releases it.
    EXPECT_EQ(g_holder.destroyed, 5);

    // A given holder is drawn but not released.
    ProbeHolder given;
    // The last spawn field hands in the host's own object, and the element uses it instead of
    // asking the hook.
    const FrSpawnInfo withObject{1, 0, 0, 0, 0, &given};
    auto* shared = new FrElement(&instance_->context, &block, def(0), withObject);
    EXPECT_EQ(shared->ModelHolder(), &given);
    shared->Draw(nullptr);
    EXPECT_EQ(g_holder.draws[0], 2);
    delete shared;
    // The holder lives on the stack, so an element that deleted it would corrupt memory as well as
    // raise this count.
    EXPECT_EQ(g_holder.destroyed, 5);
}

TEST_F(FrEffectInstanceTest, LayerModeTwoTakesAModelNodeMatrix) {
    struct Case {
        uint8_t mode;
        int32_t node;
        uint8_t keepRotation, byName;
        float x, y, z, scale;
    };
    // Parent at (10, 0, 0); node 3 (id 77) at (1, 2, 3) scaled by 2.
    const Case cases[] = {
        {2, 3, 0, 0, 11, 2, 3, 1},   // node matrix, rotation reset
        {2, 3, 1, 0, 11, 2, 3, 2},   // rotation kept
        {2, 77, 0, 1, 11, 2, 3, 1},  // by node id
        {2, 4, 0, 0, 10, 0, 0, 1},   // no such node: identity
        {2, 76, 0, 1, 10, 0, 0, 1},  // no such id
        {1, 3, 0, 0, 10, 0, 0, 1},   // other modes: identity
    };
    FxElement el;
    el.kind = 0;
    for (int32_t i = 0; i < int32_t(std::size(cases)); ++i) {
        FxLayer l;
        // The layer id equals the row index, so SetLayer(i) below selects row i.
        l.id = i;
        l.mode = cases[i].mode;
        l.nodeIndex = cases[i].node;
        l.keepRotation = cases[i].keepRotation;
        l.byName = cases[i].byName;
        el.layers.push_back(l);
    }
    FxEntity en;
    en.flags = 0;
    en.elements = {el};
    FxEffect e;
    e.entities = {en};
    start({e}, true);  // the layer words come through the byte swap
    const FrEffectDef* d = FrGetEffectDef(library_->GetNative(), 0);
    const auto* entity = FrPtrAt<const FrEntityDef>(d->entities, 0);
    FrEntityBlock block{};
    ProbeHolder holder;
    const FrSpawnInfo spawn{1, 0, 0, 0, 0, &holder};
    const SvMatrix parent = translation(10, 0, 0);
    for (int32_t i = 0; i < int32_t(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        FrElement element(&instance_->context, &block,
                          FrPtrAt<const FrElementDef>(entity->elements, 0), spawn);
        ASSERT_EQ(element.SetLayer(i), 1);
        // World is the layer's matrix followed by the parent's: (1, 2, 3) moved by 10 gives (11,
        // 2, 3), and an identity layer leaves (10, 0, 0). Resetting the rotation also drops the
        // node's scale of 2, so the scale reads 1.
        element.Update(&parent);
        EXPECT_FLOAT_EQ(element.world.m[3][0], cases[i].x);
        EXPECT_FLOAT_EQ(element.world.m[3][1], cases[i].y);
        EXPECT_FLOAT_EQ(element.world.m[3][2], cases[i].z);
        EXPECT_FLOAT_EQ(element.world.m[0][0], cases[i].scale);
        EXPECT_FLOAT_EQ(element.world.m[2][2], cases[i].scale);
    }
}

TEST_F(FrEffectInstanceTest, AttachModeTwoFollowsAModelNodeOfTheOtherEntity) {
    FrSetCreateModelHook(&makeProbe);
    FxElement model;
    model.kind = 0;
    model.layers = {FxLayer{}};
    FxEntity owner;
    owner.elements = {model};
    struct Case {
        int32_t node;
        uint8_t keepRotation;
        float x, scale;
    };
    // Node 3 at (1, 2, 3) scaled by 2; no node 4: the other entity's element itself (origin).
    const Case cases[] = {{3, 0, 1, 1}, {3, 1, 1, 2}, {4, 0, 0, 1}};
    FxEffect e;
    e.entities = {owner};
    for (const Case& c : cases) {
        FxEntity follower;
        follower.elements = {countingElement()};
        follower.attachMode = 2;
        follower.attachSlot = 0;
        follower.attachNode = c.node;
        follower.keepRotation = c.keepRotation;
        e.entities.push_back(follower);
    }
    start({e});
    update();
    update();
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(instance_->Slot(i + 1), nullptr);
        // Slot 0 is the owner, so followers start at slot 1. The entity's matrix is read because
        // the counting node drifts its element's matrix along x.
        const SvMatrix& base = instance_->Slot(i + 1)->WorldMatrix();
        EXPECT_FLOAT_EQ(base.m[3][0], cases[i].x);
        // Node 3 has y = 2 for x = 1 and the origin has 0 for 0, so twice x fits both outcomes.
        EXPECT_FLOAT_EQ(base.m[3][1], 2.0f * cases[i].x);
        EXPECT_FLOAT_EQ(base.m[0][0], cases[i].scale);
    }
}

TEST_F(FrEffectInstanceTest, SpriteElementsPlayTheirSpriteResource) {
    // Chunk objects keep their copies in guest memory.
    SvObjectManager::Destroy();
    ASSERT_EQ(SvObjectManager::Create(&*heap_), 1);
    FxElement el;
    el.kind = 4;
    el.lists = {{0, 1}, {}};  // resource 0 is a screen, resource 1 a sprite
    FxEntity en;
    en.flags = 0;
    en.elements = {el};
    FxEffect e;
    e.entities = {en};
    start({e});
    const Bytes res = buildResourceData(
        {{10, build(hscr(1, -1, -100, 240, 136, 1, 1, 0))}, {11, build(hspr({{{1, 0, false}}}))}});
    // Loaded after start, which works here because the entity's flags are 0 and nothing has asked
    // for a resource yet.
    ASSERT_NE(library_->Load(place(res), uint32_t(res.size()), 0), 0);
    ASSERT_NE(library_->GetResource(0), nullptr);
    ASSERT_NE(library_->GetResource(1), nullptr);
    const FrEffectDef* d = FrGetEffectDef(library_->GetNative(), 0);
    const auto* def =
        FrPtrAt<const FrElementDef>(FrPtrAt<const FrEntityDef>(d->entities, 0)->elements, 0);
    FrEntityBlock block{};
    // Model byte 1 picks the sprite; byte 0 a resource of another kind; past the list, entry 0.
    FrElement sprite(&instance_->context, &block, def, FrSpawnInfo{1, 0, 0, 1, 0, nullptr});
    FrElement screen(&instance_->context, &block, def, FrSpawnInfo{1, 0, 0, 0, 0, nullptr});
    FrElement past(&instance_->context, &block, def, FrSpawnInfo{1, 0, 0, 9, 0, nullptr});
    EXPECT_EQ(FrElementGetVisual(&sprite.block), library_->GetResource(1));
    EXPECT_EQ(FrElementGetVisual(&screen.block), nullptr);
    // Index 9 falls back to entry 0, which is the screen, so the result is null for the same
    // reason as the element above.
    EXPECT_EQ(FrElementGetVisual(&past.block), nullptr);
    auto* player = static_cast<FrSpritePlayer*>(sprite.block.spritePlayer);
    ASSERT_NE(player, nullptr);
    const auto* data = static_cast<const SvSprite*>(library_->GetResource(1));
    EXPECT_FLOAT_EQ(player->start, data->GetMotionStartFrame(0, 0));
    EXPECT_FLOAT_EQ(player->end, data->GetMotionLastFrame(0, 0));
    // The shown frame stops at the end; written colours reach the instance.
    player->current = 1000.0f;
    // The flag and the values are set together. Red and alpha get different numbers so that
    // mixed-up channels would be noticed.
    sprite.block.flags |= kFrElementColourWritten;
    sprite.block.colour[0] = 0.5f;
    sprite.block.colour[3] = 0.25f;
    sprite.Draw(nullptr);
    EXPECT_FLOAT_EQ(player->instance->frame, player->end);
    EXPECT_FLOAT_EQ(player->instance->red, 0.5f);
    EXPECT_FLOAT_EQ(player->instance->alpha, 0.25f);
}

TEST_F(FrEffectInstanceTest, HierarchyChildrenSitAtAModelNodeOfTheirParent) {
    FrSetCreateModelHook(&makeProbe);
    // The parent's layer places it at its node 3 (1, 2, 3), rotation reset; node 3 is scaled by
    // 2 and at (1, 2, 3) of the model.
    FxElement parent;
    parent.kind = 0;
    FxLayer atNode;
    atNode.mode = 2;
    atNode.nodeIndex = 3;
    parent.layers = {atNode};
    struct Case {
        int32_t node;
        uint8_t byName, alone;
        float x;
    };
    const Case cases[] = {
        {3, 0, 0, 2},   // node 3, then the parent's world matrix
        {77, 1, 0, 2},  // by id
        {3, 0, 1, 1},   // the node matrix alone
        {4, 0, 0, 1},   // no such node: the parent's world matrix
    };
    FxEffect e;
    for (const Case& c : cases) {
        FxElement child;
        child.parentNode = 1;
        child.nodeIndex = c.node;
        child.parentNodeByName = c.byName;
        child.parentNodeAlone = c.alone;
        child.layers = {FxLayer{}};
        FxEntity en;
        // The hierarchy flag makes the second element a child of the first, which is why the
        // checks go through firstChild.
        en.flags = 0x101;  // created at start, hierarchy
        en.elements = {parent, child};
        e.entities.push_back(en);
    }
    start({e});
    update();
    update();
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(instance_->Slot(i), nullptr);
        const FrElement* root = instance_->Slot(i)->Root(0);
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->firstChild, nullptr);
        // For node 3 the child's matrix is the node's (1, 2, 3) followed by the parent's world (1,
        // 2, 3), giving (2, 4, 6). Using the node alone, or finding no node, gives (1, 2, 3)
        // instead.
        const SvMatrix& w = root->firstChild->world;
        EXPECT_FLOAT_EQ(w.m[3][0], cases[i].x);
        EXPECT_FLOAT_EQ(w.m[3][1], 2.0f * cases[i].x);
        EXPECT_FLOAT_EQ(w.m[3][2], 3.0f * cases[i].x);
        // The scale of 2 comes from the node matrix. The parent's own rotation was reset, so
        // falling back to its world matrix gives 1, which tells that case from the node alone.
        EXPECT_FLOAT_EQ(w.m[0][0], cases[i].node == 4 ? 1.0f : 2.0f);
    }
}

TEST_F(FrEffectInstanceTest, AttachedModelsJoinTheirTargetsModel) {
    // Root 0 is a model; root 1 a model attached to it, root 2 an attached element without a
    // kind object, root 3 a model attached to root 2 (no model to take it).
    FxElement target;
    target.kind = 0;
    target.layers = {FxLayer{}};
    FxElement model = target;
    model.flags = 0x200;
    FxElement plain;
    plain.flags = 0x200;
    plain.layers = {FxLayer{}};
    FxElement underPlain = model;
    // Points the attachment at root 2 in place of the default, which is root 0 as the checks below
    // show.
    underPlain.attachSpawn = 2;
    FxEntity en;
    en.elements = {target, model, plain, underPlain};
    FxEffect e;
    e.entities = {en};
    start({e});
    update();
    const FrEntity* s = instance_->Slot(0);
    ASSERT_NE(s, nullptr);
    const FrElement* roots[4];
    for (uint32_t i = 0; i < 4; ++i) {
        roots[i] = s->Root(i);
        ASSERT_NE(roots[i], nullptr) << i;
    }
    SvModelObject* const into = roots[0]->ModelHolder()->GetInstance();
    SvModelObject* const child = roots[1]->ModelHolder()->GetInstance();
    EXPECT_EQ(child->parent, into);
    EXPECT_EQ(into->firstChild, child);
    // Once the model hangs under the target's model, the element keeps no target of its own. Roots
    // 2 and 3 cannot join a model and so keep the pointer.
    EXPECT_EQ(roots[1]->attachTarget, nullptr);
    EXPECT_EQ(roots[2]->attachTarget, roots[0]);
    EXPECT_EQ(roots[3]->attachTarget, roots[2]);
    EXPECT_EQ(roots[3]->ModelHolder()->GetInstance()->parent, nullptr);

    // The attached model is given back when its element goes first.
    FrEntityBlock block{};
    block.def = FrPtrAt<const FrEntityDef>(FrGetEffectDef(library_->GetNative(), 0)->entities, 0);
    auto* lone =
        new FrElement(&instance_->context, &block, roots[1]->def, {1, 0, 1, 0, 0, nullptr});
    ASSERT_NE(lone->ModelHolder(), nullptr);
    // A null child is refused with 0 and changes nothing in the target's list.
    ASSERT_EQ(lone->ModelHolder()->AttachChild(nullptr), 0);
    ASSERT_EQ(roots[0]->ModelHolder()->AttachChild(lone->ModelHolder()->GetInstance()), 1);
    delete lone;
    // Deleting the element unlinks its model from root 0's children, leaving the earlier child as
    // the sole entry instead of a dangling pointer.
    EXPECT_EQ(into->firstChild, child);
    EXPECT_EQ(child->nextSibling, nullptr);
}

}  // namespace
