// The battle area manager: which map file a mission opens, the requests it takes, and one
// switch at a time over a fake map scene.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tarn/slg/battle/SlgBattleAreaManager.h"

namespace {

struct Fake {
    std::vector<std::string> created;
    std::vector<std::pair<int32_t, uint32_t>> statuses;
    std::vector<int32_t> aborted, changed, packets, stored;
    bool busy = false;
    bool refuse = false;
    uint64_t testId = 7;
};
Fake g_fake;

uint64_t create(int32_t type, const char* directory, const char* file) {
    g_fake.created.push_back(std::to_string(type) + " " + directory + "/" + file);
    const bool test = std::string(file).rfind("test_", 0) == 0;
    return test ? g_fake.testId : 9;
}

const SlgAreaSceneHooks kHooks = {
    [](int32_t area, uint32_t status) {
        if (g_fake.refuse)
            return 0;
        g_fake.statuses.emplace_back(area, status);
        return 1;
    },
    [] { return int(g_fake.busy); },
    [](int32_t area) { g_fake.aborted.push_back(area); },
    [](int32_t area) { g_fake.changed.push_back(area); },
    [](int32_t area) { g_fake.packets.push_back(area); },
    [](int32_t area) { g_fake.stored.push_back(area); },
};

class SlgBattleAreaManagerTest : public testing::Test {
  protected:
    void SetUp() override { g_fake = Fake(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            manager_.UpdateSwitch();
    }
    SlgBattleAreaManager manager_{&kHooks};
};

TEST_F(SlgBattleAreaManagerTest, TheTestMissionFileWinsAndTheNormalOneIsTheFallback) {
    struct Case {
        bool test, absent;
        uint64_t testId, id;
        std::vector<std::string> created;
    };
    const Case cases[] = {
        {true, false, 7, 7, {"12 /test/mission/resource/map/test_mission_012.tpm"}},
        {true,
         false,
         0,
         9,
         {"12 /test/mission/resource/map/test_mission_012.tpm",
          "12 /data/resource/map/mission_012.tpm"}},
        {false, false, 7, 9, {"12 /data/resource/map/mission_012.tpm"}},
        {true, true, 7, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created.size());
        g_fake = Fake();
        g_fake.testId = c.testId;
        EXPECT_EQ(SlgOpenMissionMapFile(12, c.test, c.absent, &create), c.id);
        EXPECT_EQ(g_fake.created, c.created);
    }
}

TEST_F(SlgBattleAreaManagerTest, RequestsOutsideTheAreasOrForTheCurrentOneChangeNothing) {
    manager_.RequestArea(5);
    manager_.RequestArea(-1);
    EXPECT_EQ(manager_.GetRequestedArea(), -1);
    EXPECT_TRUE(g_fake.stored.empty());
    manager_.RequestArea(2);
    frames(4);
    ASSERT_EQ(manager_.GetCurrentArea(), 2);
    // The current area again while no switch runs: ignored while nothing or 1..4 is pending,
    // taken when the pending request holds area 0.
    manager_.RequestArea(2);
    EXPECT_EQ(manager_.GetRequestedArea(), -1);
    manager_.SetSwitchLock(1);
    manager_.RequestArea(0);
    manager_.RequestArea(2);
    EXPECT_EQ(manager_.GetRequestedArea(), 2);
    manager_.RequestArea(4);
    manager_.RequestArea(2);
    EXPECT_EQ(manager_.GetRequestedArea(), 4);
    // The lock holds the request back.
    frames(3);
    EXPECT_EQ(manager_.GetCurrentArea(), 2);
    EXPECT_FALSE(manager_.IsSwitching());
}

TEST_F(SlgBattleAreaManagerTest, OneSwitchAtATimeAndTheLastRequestIsTaken) {
    manager_.RequestArea(1);
    frames(3);  // enable, take the request, start area 1
    EXPECT_TRUE(manager_.IsSwitching());
    EXPECT_EQ(manager_.GetNextArea(), 1);
    // Two requests during the switch, while the scene is not busy: the last is kept.
    manager_.RequestArea(3);
    manager_.RequestArea(4);
    frames(1);
    EXPECT_EQ(manager_.GetCurrentArea(), 1);
    EXPECT_EQ(manager_.GetRequestedArea(), 4);
    // The next switch stops area 1 and starts 4; a message that cannot be sent is repeated.
    frames(1);
    g_fake.refuse = true;
    frames(2);
    EXPECT_EQ(manager_.GetCurrentArea(), 1);
    g_fake.refuse = false;
    g_fake.busy = true;
    frames(1);
    // While the scene is busy a newer request aborts the switch to 4.
    manager_.RequestArea(0);
    frames(1);
    EXPECT_EQ(g_fake.aborted, std::vector<int32_t>{4});
    g_fake.busy = false;
    frames(1);
    EXPECT_EQ(manager_.GetCurrentArea(), 4);
    frames(4);
    EXPECT_EQ(manager_.GetCurrentArea(), 0);
    const std::vector<std::pair<int32_t, uint32_t>> statuses = {
        {1, 0xcc00}, {1, 0}, {4, 0xcc00}, {4, 0}, {0, 0xcc00}};
    EXPECT_EQ(g_fake.statuses, statuses);
    EXPECT_EQ(g_fake.changed, (std::vector<int32_t>{1, 4, 0}));
    EXPECT_EQ(g_fake.packets, (std::vector<int32_t>{1, 4, 0}));
    EXPECT_EQ(g_fake.stored, (std::vector<int32_t>{1, 3, 4, 0}));
    // A stop request ends the switching.
    manager_.SetFlags(SlgBattleAreaManager::kStopRequested);
    frames(2);
    EXPECT_TRUE(manager_.IsSwitchingEnded());
}

}  // namespace
