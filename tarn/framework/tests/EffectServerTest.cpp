#include "tarn/framework/EffectServer.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrNode.h"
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

// Stand-in node classes for every type number, listed in the catalog in reverse order so that
// only the server's table can give the registration order.
template <size_t I>
int32_t typeOf() {
    return kOrder[I];
}

template <size_t... I>
std::array<FrNodeTypeFn, sizeof...(I)> typeFunctions(std::index_sequence<I...>) {
    return {&typeOf<I>...};
}

class EffectServerTest : public CollisionTest {
  protected:
    void SetUp() override {
        CollisionTest::SetUp();
        system_ = new TaskSystem(0);
        root_ = new Task(system_);
    }
    void TearDown() override {
        delete system_;
        for (FrNodeClass& c : classes_)
            FrRemoveNodeClass(&c);
        CollisionTest::TearDown();
    }
    void listClasses() {
        const auto fns = typeFunctions(std::make_index_sequence<124>());
        classes_.resize(124);
        for (size_t i = 124; i-- > 0;) {
            classes_[i] = {kOrder[i], &FrNodeCreate<FrNode>, &FrNodeDestroy<FrNode>,
                           fns[i],    sizeof(FrNode),        nullptr};
            FrAddNodeClass(&classes_[i]);
        }
    }

    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    std::vector<FrNodeClass> classes_;
};

TEST_F(EffectServerTest, RegistersTheClassesInTheirOrderIntoTheCurrentFactory) {
    listClasses();
    auto* first = new EffectServer(root_);
    EXPECT_EQ(g_pEffectServer, first);
    EXPECT_EQ(*first->TagWord(), YqMakeTag("EFSV"));
    EXPECT_TRUE(first->GetStatus() & Task::kStatusReady);
    EXPECT_EQ(FrGetHeap(), BmGameHeapsGet(kBmHeapEffect));
    FrNodeFactory* f = first->GetFactory();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(FrGetCurrentFactory(), f);
    ASSERT_EQ(f->GetCount(), 124);
    for (int i = 0; i < 124; ++i)
        EXPECT_EQ(f->GetTypeAt(i), kOrder[size_t(i)]) << i;
    EXPECT_EQ(f->GetTypeAt(124), -1);
    // A type number registered already is refused.
    EXPECT_EQ(f->Register(classes_[0].create, classes_[0].destroy, classes_[0].typeOf, 8), 0);

    // A second server registers into its own factory, which does not become current.
    auto* second = new EffectServer(root_);
    ASSERT_NE(second->GetFactory(), nullptr);
    EXPECT_EQ(second->GetFactory()->GetCount(), 124);
    EXPECT_EQ(FrGetCurrentFactory(), f);

    // Nodes by type number; the live count follows them.
    const FrNodeCreateArgs args{};
    FrNode* n = f->Create(10022, args);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(FrGetLiveNodeCount(), 1);
    f->Destroy(n, 10022);
    EXPECT_EQ(FrGetLiveNodeCount(), 0);
    EXPECT_EQ(f->Create(14, args), nullptr);

    // The frame time of phase 1.
    KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
    system_->RunPhase1();
    EXPECT_FLOAT_EQ(FrGetFrameTime(), 2.0f);
}

TEST_F(EffectServerTest, ClassesNotBuiltAreSkippedAndLoggedOnce) {
    // The render node classes built so far register; the others are skipped.
    std::string log = capture([&] { new EffectServer(root_); });
    const int32_t built[] = {10022, 10024, 10025, 10026, 10027, 10028, 10029, 10030,
                             10032, 10033, 10034, 10035, 10036, 10037, 10038, 10039};
    EXPECT_EQ(g_pEffectServer->GetRegistered(), 16);
    EXPECT_EQ(g_pEffectServer->GetSkipped(), 108);
    EXPECT_EQ(g_pEffectServer->GetFactory()->GetCount(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(g_pEffectServer->GetFactory()->GetTypeAt(i), built[i]);
    EXPECT_EQ(count(log, "108 of 124 node classes are not built"), 1) << log;
    delete system_;
    system_ = new TaskSystem(0);
    root_ = new Task(system_);
    EXPECT_EQ(g_pEffectServer, nullptr);
    EXPECT_EQ(FrGetCurrentFactory(), nullptr);
    log = capture([&] { new EffectServer(root_); });
    EXPECT_EQ(count(log, "node classes are not built"), 0);
}

std::vector<std::vector<int32_t>> g_events;

TEST_F(EffectServerTest, NotifyReachesTheMatchingListenersInOrder) {
    g_events.clear();
    EffectServerNotify(nullptr, 1, 2, 3);  // no server: nothing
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
    EffectServerNotify(nullptr, 4, 5, 9);
    EffectServerNotify(nullptr, 4, 6, 8);
    EffectServerNotify(nullptr, 7, 5, 7);
    const std::vector<std::vector<int32_t>> want = {{1, 4, 5, 9}, {2, 4, 5, 9}, {3, 4, 5, 9},
                                                    {1, 4, 6, 8}, {2, 4, 6, 8}, {1, 7, 5, 7}};
    EXPECT_EQ(g_events, want);
}

}  // namespace
