/*
 * Tests the effect server, which sets up the effect library's heap and a registry of node classes
 * and passes effect events on to listeners. Each test makes a server under a root task. Classes
 * are then looked up by type number in the registry, nodes are created in storage the test
 * allocates, and the library's live count shows whether they are gone again. The table of type
 * numbers is the yardstick for how many classes must be there.
 */
#include "tarn/framework/EffectServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrNode.h"
#include "tarn/ferrolin/FrNodeRegistry.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/framework/BmModelHolder.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/CollisionFixture.h"
#include "tarn/yq/YqTag.h"

namespace {

// The registration order of the game's node classes.
constexpr std::array<int32_t, 124> kOrder = {
    0,     1,     2,     3,     4,     6,     8,     7,     9,     10,    11,    12,    13,
    24,    25,    27,    29,    30,    31,    44,    45,    47,    48,    49,    50,    60,
    62,    63,    100,   101,   102,   103,   104,   105,   120,   121,   122,   201,   203,
    204,   205,   207,   206,   250,   251,   253,   255,   256,   300,   301,   302,   303,
    450,   451,   452,   501,   502,   503,   550,   600,   5,     20,    21,    22,    23,
    26,    28,    40,    41,    42,    43,    46,    61,    150,   200,   202,   254,   500,
    602,   603,   604,   606,   607,   611,   612,   613,   614,   616,   617,   618,   650,
    620,   621,   630,   631,   700,   701,   702,   703,   704,   705,   706,   707,   708,
    709,   710,   711,   712,   10022, 10024, 10025, 10026, 10027, 10028, 10029, 10030, 10032,
    10033, 10034, 10035, 10036, 10037, 10038, 10039,
};

// The classes built so far: the library's own and the graphics library's.
bool isBuilt(int32_t type) {
    // Numbers from 10022 up count as built without a lookup; only the lower ones are searched for
    // with FrNodesFindClass.
    return type >= 10022 || FrNodesFindClass(type) != nullptr;
}
int builtCount() {
    return int(std::count_if(kOrder.begin(), kOrder.end(), isBuilt));
}

class EffectServerTest : public CollisionTest {
  protected:
    void SetUp() override {
        CollisionTest::SetUp();
        system_ = new TaskSystem(0);
        root_ = new Task(system_);
    }
    void TearDown() override {
        // The tests never delete their servers, so the task system is taken down first, while the
        // heaps and the object manager of the base fixture still exist.
        delete system_;
        CollisionTest::TearDown();
    }

    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
};

// Registration learns the type number by calling a function, so this one exists to claim a number
// that is already taken.
int32_t type10022() {
    return 10022;
}

TEST_F(EffectServerTest, InstallsItsRegistryWithTheBuiltClasses) {
    auto* first = new EffectServer(root_);
    EXPECT_EQ(g_pEffectServer, first);
    EXPECT_EQ(*first->TagWord(), YqMakeTag("EFSV"));
    EXPECT_TRUE(first->GetStatus() & Task::kStatusReady);
    EXPECT_EQ(FrGetHeap(), BmGameHeapsGet(kBmHeapEffect));
    FrNodeRegistry* r = first->GetRegistry();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(FrGetRegistry(), r);
    for (int32_t type : {0, 13, 22, 31, 63, 150, 303, 452, 612, 650, 712})
        EXPECT_TRUE(isBuilt(type)) << type;
    for (int32_t type : kOrder) {
        const bool built = isBuilt(type);
        EXPECT_EQ(FrFindNodeClass(r, type) != nullptr, built) << type;
    }
    // A type number registered already is refused.
    const FrNodeClass* c = FrFindNodeClass(r, 10022);
    ASSERT_NE(c, nullptr);
    // Everything but the function is borrowed from the registered class, so the 0 comes from the
    // repeated number.
    EXPECT_EQ(FrRegisterNodeClass(r, c->create, c->destroy, &type10022, 8), 0);

    // A second server's registry is not installed.
    auto* second = new EffectServer(root_);
    ASSERT_NE(second->GetRegistry(), nullptr);
    EXPECT_EQ(FrGetRegistry(), r);

    // A node in caller storage; the live count follows it.
    void* storage = FrAlloc(c->size);
    ASSERT_NE(storage, nullptr);
    FrNodeDef def{0, 10022, 0, 0.0f, -1.0f, 0, 0};
    FrNode* n = c->create(storage, nullptr, nullptr, nullptr, &def);
    ASSERT_EQ(static_cast<void*>(n), storage);
    EXPECT_EQ(FrGetLiveCount(FrLive::Node), 1);
    c->destroy(n);
    EXPECT_EQ(FrGetLiveCount(FrLive::Node), 0);
    FrFree(storage);

    // Nodes that draw a model again get the game's holder over a model object of its own.
    FrModelHolder* h = FrNewModelHolder();
    EXPECT_NE(dynamic_cast<BmModelHolder*>(h), nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h->GetInstance(), nullptr);
    EXPECT_EQ(h->OwnsInstance(), 1);
    // The holder reported that it owns its instance, so the test deletes the holder and nothing
    // else.
    delete h;

    // The frame factor of phase 1.
    KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
    // Changing the setting alone is not what is tested: the library's frame factor is read after
    // phase 1 has run, which carries the time step of 2 over.
    system_->RunPhase1();
    EXPECT_FLOAT_EQ(FrGetFrameFactor(), 2.0f);
}

TEST_F(EffectServerTest, EveryClassOfTheTableRegistersWithoutAWord) {
    // Catches what is logged while the server is constructed, as a class left out would be
    // reported there. 124 is also the length of kOrder, so registered, skipped and built counts
    // must all agree with it.
    const std::string log = capture([&] { new EffectServer(root_); });
    EXPECT_EQ(g_pEffectServer->GetRegistered(), 124);
    EXPECT_EQ(g_pEffectServer->GetSkipped(), 0);
    EXPECT_EQ(builtCount(), 124);
    EXPECT_EQ(count(log, "node classes are not built"), 0) << log;
}

TEST_F(EffectServerTest, EveryRegisteredClassCreatesAndDestroysItsNodes) {
    auto* server = new EffectServer(root_);
    FrNodeRegistry* r = server->GetRegistry();
    ASSERT_NE(r, nullptr);
    // A definition without parameters over blank owner blocks: the worst a class can meet,
    // started and updated once.
    FrEffectContext context{};
    FrEntityBlock entity{};
    FrElementBlock element{};
    // One definition serves every round; only its type changes.
    FrNodeDef def{0, 0, 0, 0.0f, -1.0f, 0, 0};
    int made = 0;
    for (int32_t type : kOrder) {
        const FrNodeClass* c = FrFindNodeClass(r, type);
        // A missing class is passed over here without a failure, and the count of 124 after the
        // loop catches it.
        if (!c)
            continue;
        def.type = type;
        void* storage = FrAlloc(c->size);
        ASSERT_NE(storage, nullptr) << type;
        FrNode* n = c->create(storage, &context, &entity, &element, &def);
        ASSERT_EQ(static_cast<void*>(n), storage) << type;
        // The count of 1 also proves that creating a node makes no further nodes. It has to be
        // back at 0 before the next round, so a class that leaves something behind is named by its
        // own type.
        EXPECT_EQ(FrGetLiveCount(FrLive::Node), 1) << type;
        // Its start and one update.
        SvMatrix m;
        SvMtxIdentity(&m);
        n->time = 1.0f;
        FrNodeTick(n, &m, 1.0f);
        c->destroy(n);
        EXPECT_EQ(FrGetLiveCount(FrLive::Node), 0) << type;
        FrFree(storage);
        ++made;
    }
    EXPECT_EQ(made, 124);
}

// The listeners capture nothing, so they need a global to write to. The first number of an entry
// tells which listener was called.
std::vector<std::vector<int32_t>> g_events;

TEST_F(EffectServerTest, NotifyReachesTheMatchingListenersInOrder) {
    g_events.clear();
    EffectServerNotify(nullptr, 1, 2, 3);  // no server: nothing
    // The listeners are added from the least to the most selective, -1 matching any value. They
    // must be called in that order.
    auto* s = new EffectServer(root_);
    EffectServerNotify(nullptr, 1, 2, 3);  // no listener: nothing
    s->AddListener(
        [](FrNode*, int32_t t, int32_t st, int32_t v) {
            g_events.push_back({1, t, st, v});
        },
        -1, -1);
    s->AddListener(
        [](FrNode*, int32_t t, int32_t st, int32_t v) {
            g_events.push_back({2, t, st, v});
        },
        4, -1);
    s->AddListener(
        [](FrNode*, int32_t t, int32_t st, int32_t v) {
            g_events.push_back({3, t, st, v});
        },
        4, 5);
    // Event (4, 5) reaches all three. (4, 6) misses listener 3, and (7, 5) reaches listener 1
    // alone, since listener 3 needs both numbers to match and not just the 5.
    EffectServerNotify(nullptr, 4, 5, 9);
    EffectServerNotify(nullptr, 4, 6, 8);
    EffectServerNotify(nullptr, 7, 5, 7);
    const std::vector<std::vector<int32_t>> want = {{1, 4, 5, 9}, {2, 4, 5, 9}, {3, 4, 5, 9},
                                                    {1, 4, 6, 8}, {2, 4, 6, 8}, {1, 7, 5, 7}};
    EXPECT_EQ(g_events, want);
}

}  // namespace
