/*
 * Tests the component registry's life cycle, an app link created through it and the start values
 * of three record types. The fixture installs a probe factory for ids 0 to 26 and points a global
 * at its own log, so a probe that the registry detaches writes its id there and looks up the other
 * ids through the registry. Factories are static state shared by every registry, so whoever sets
 * one clears it again before the test ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "standard/pkb/core/PkbAppLink.h"
#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/core/PkbRecords.h"

namespace {

// Records each detach, and whether every lower id was still reachable then.
struct DetachLog {
    std::vector<int32_t> order;
    bool lowerAlwaysPresent = true;
    bool higherAlwaysGone = true;
};
DetachLog* g_log = nullptr;

class Probe : public PkbComponent {
  public:
    void Detach() override {
        // The pointer is set only between SetUp and TearDown; a probe detached at another time
        // records nothing.
        if (g_log == nullptr) {
            return;
        }
        g_log->order.push_back(GetId());
        // Probe 5 needs ids 0 to 4 to be found and, in the next loop, 6 to 26 to be gone; its own
        // id is not tested. The &= keeps a single failure to the end.
        for (int32_t id = 0; id < GetId(); ++id) {
            g_log->lowerAlwaysPresent &= GetComponent(id) != nullptr;
        }
        for (int32_t id = GetId() + 1; id < 27; ++id) {
            g_log->higherAlwaysGone &= GetComponent(id) == nullptr;
        }
    }
};

class Registry : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int32_t id = 0; id < 27; ++id) {
            PkbComponentRegistry::SetFactory(id, []() -> PkbComponent* { return new Probe(); });
        }
        g_log = &log_;
    }
    // The registries are locals of the test bodies, so their destructors have already written to
    // log_ before the pointer is cleared here.
    void TearDown() override {
        for (int32_t id = 0; id < 27; ++id) {
            PkbComponentRegistry::SetFactory(id, nullptr);
        }
        g_log = nullptr;
    }
    DetachLog log_;
};

TEST_F(Registry, CreatesAllInOrder) {
    PkbComponentRegistry registry;
    registry.CreateAll(1);
    EXPECT_EQ(registry.GetCreatedCount(), 27);
    for (int32_t i = 0; i < 27; ++i) {
        EXPECT_EQ(registry.GetCreationOrder(i), i);
        ASSERT_NE(registry.GetComponent(i), nullptr);
        EXPECT_EQ(registry.GetComponent(i)->GetId(), i);
        EXPECT_EQ(registry.GetComponent(i)->GetRegistry(), &registry);
    }
    EXPECT_EQ(registry.GetComponent(27), nullptr);
    EXPECT_EQ(registry.GetComponent(-1), nullptr);
}

TEST_F(Registry, InvalidModesCreateNothing) {
    for (int32_t mode : {4, -1}) {
        PkbComponentRegistry registry;
        registry.CreateAll(mode);
        EXPECT_EQ(registry.GetCreatedCount(), 0) << mode;
        for (int32_t id = -1; id <= 27; ++id) {
            EXPECT_EQ(registry.GetComponent(id), nullptr) << mode << " " << id;
        }
        // Releasing after a refused start must log no probe and leave the mode at -1.
        registry.ReleaseAll();
        EXPECT_EQ(registry.GetMode(), -1);
    }
    EXPECT_TRUE(log_.order.empty());
}

TEST_F(Registry, ReleasesInReverseWithLowerIdsPresent) {
    PkbComponentRegistry registry;
    registry.CreateAll(1);
    registry.ReleaseAll();
    // The loop below indexes order up to 26, so the test has to stop here if the size differs.
    ASSERT_EQ(log_.order.size(), 27u);
    for (int32_t i = 0; i < 27; ++i) {
        EXPECT_EQ(log_.order[i], 26 - i);
    }
    EXPECT_TRUE(log_.lowerAlwaysPresent);
    EXPECT_TRUE(log_.higherAlwaysGone);
    EXPECT_EQ(registry.GetComponent(0), nullptr);
    EXPECT_EQ(registry.GetCreatedCount(), 0);
    EXPECT_EQ(registry.GetCreationOrder(0), -1);
    EXPECT_EQ(registry.GetComponent(27), nullptr);
    EXPECT_EQ(registry.GetComponent(-1), nullptr);

    // Empty again: a second release touches nothing; a new start works.
    log_.order.clear();
    registry.ReleaseAll();
    EXPECT_TRUE(log_.order.empty());
    registry.CreateAll(0);
    EXPECT_NE(registry.GetComponent(26), nullptr);
}

TEST_F(Registry, DestructorReleasesWhatIsLeft) {
    {
        PkbComponentRegistry registry;
        registry.CreateAll(3);
    }
    // No ReleaseAll was called in the block above, so all 27 detaches come from the destructor.
    EXPECT_EQ(log_.order.size(), 27u);
    log_.order.clear();
    { PkbComponentRegistry registry; }
    EXPECT_TRUE(log_.order.empty());
}

TEST(AppLink, HoldsUntilCleared) {
    // This test runs without the fixture, so it installs and removes its own factory for id 0.
    PkbComponentRegistry::SetFactory(0, []() -> PkbComponent* { return new PkbAppLink(); });
    PkbComponentRegistry registry;
    registry.CreateAll(1);
    auto* link = static_cast<PkbAppLink*>(registry.GetComponent(0));
    EXPECT_EQ(link->GetRandom(), nullptr);
    EXPECT_EQ(link->GetAllocator(), nullptr);
    PkbRandom random;
    link->SetRandom(&random);
    EXPECT_EQ(link->GetRandom(), &random);
    // random is declared after registry and is destroyed before it, so the link has to drop the
    // pointer within the test.
    link->Clear();
    EXPECT_EQ(link->GetRandom(), nullptr);
    EXPECT_EQ(link->GetAllocator(), nullptr);
    registry.ReleaseAll();
    PkbComponentRegistry::SetFactory(0, nullptr);
}

TEST(Records, FreshStates) {
    const PkbSubstitutionRecord sub;
    const int32_t subWords[6] = {sub.pending,   sub.order,   sub.slotOff,
                                 sub.memberOff, sub.benchOn, sub.memberOn};
    // Both arrays follow the same field order, so a failure's printed index names the field.
    const int32_t subExpected[6] = {0, 0, -1, -1, -1, -1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(subWords[i], subExpected[i]) << i;
    }
    const PkbActionRequest request;
    EXPECT_EQ(request.head, 0);
    EXPECT_EQ(request.actingIndex, 255);
    EXPECT_EQ(request.participants, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(request.motionIds[i], -1);
        EXPECT_EQ(request.variants[i], 255);
    }
    EXPECT_EQ(request.actionKind, -1);
    EXPECT_EQ(request.tail[0], -1);
    EXPECT_EQ(request.tail[1], -1);
    const PkbEntryRecord entry;
    EXPECT_EQ(entry.first, -1);
    EXPECT_EQ(entry.second, -1);
}

}  // namespace
