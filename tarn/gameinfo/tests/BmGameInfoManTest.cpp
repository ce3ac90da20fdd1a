/*
 * Drives the manager against real files, one frame at a time. The fixture writes the standing
 * packages into a directory named after the test, maps it as host0: and starts the file server;
 * each test then creates the manager, and frame() steps the file server, the manager and the
 * resource server in that order. The first test follows nine standing requests until they settle,
 * then fills the free slots and ends the mission. The second checks the slots that mission
 * requests are given.
 */
#include "tarn/gameinfo/BmGameInfoMan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqTag.h"

namespace fs = std::filesystem;

namespace {

class BmGameInfoManTest : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        root_ = fs::path(TEST_TMP_ROOT) /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // TearDown leaves the directory in place, so files from an earlier run are cleared here
        // first.
        fs::remove_all(root_);
        fs::create_directories(root_ / "data/qz");
        for (auto& [name, bytes] : tarnfix::standingGameInfoPackages())
            write(name, bytes);
        ASSERT_TRUE(host::mapDevice("host0:", root_.string()));
        ASSERT_EQ(YqFsCreateServer(), 1);
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 0), 1);
    }
    void TearDown() override {
        // The manager goes before the resource server and the file server, and while its parent
        // root, a member of the fixture, still exists.
        delete man_;
        man_ = nullptr;
        ResourceServer::Destroy();
        YqFsDestroyServer();
        GameInfoTestBase::TearDown();
    }
    void write(const std::string& name, const tarnfix::Bytes& bytes) {
        std::ofstream(root_ / "data/qz" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // One frame: the file server, then the manager's step unless it is skipped.
    void frame() {
        YqFsUpdate();
        // The manager is stepped directly rather than through sys_, so its skip flag has to be
        // tested by hand.
        if (!(man_->GetFlags() & Task::kSkipPhase1))
            man_->Phase1Begin();
        resourceSystem_->RunPhase2();
    }
    fs::path root_;
    // Declared before root, whose initialiser takes its address; members are destroyed in reverse,
    // so root goes first.
    TaskSystem sys_;
    Task root{&sys_};
    BmGameInfoMan* man_ = nullptr;
};

TEST_F(BmGameInfoManTest, LoadsTheStandingPackagesOneAtATimeInListOrder) {
    man_ = new BmGameInfoMan(&root);
    EXPECT_EQ(BmGetGameInfoMan(), man_);
    EXPECT_EQ(*man_->TagWord(), YqMakeTag("BGIM"));
    EXPECT_NE(man_->GetStatus() & BmGameInfoMan::kBusy, 0u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(man_->GetSlot(i).status, 1) << i;
    // A duplicate of a pending package answers -1 and leaves its slot as it is.
    EXPECT_EQ(man_->Request("/data/qz", "game_info.qze", 0), -1);
    EXPECT_EQ(man_->GetSlot(0).status, 1);
    std::vector<int> loadingOrder;
    int frames = 0;
    // The frame limit turns a load that never finishes into a failed assertion below instead of an
    // endless loop.
    while (!(man_->GetStatus() & BmGameInfoMan::kReady) && frames < 2000) {
        frame();
        ++frames;
        int loading = 0;
        for (int i = 0; i < 16; ++i)
            if (man_->GetSlot(i).status == 2) {
                ++loading;
                // A slot that loads over several frames is entered once; one that loaded again
                // after another slot would appear twice and fail the comparison with 0 to 8.
                if (loadingOrder.empty() || loadingOrder.back() != i)
                    loadingOrder.push_back(i);
            }
        EXPECT_LE(loading, 1);
        // A slot still waiting has not been loaded before.
        for (int i = 0; i < 9; ++i) {
            if (man_->GetSlot(i).status == 1) {
                EXPECT_TRUE(std::find(loadingOrder.begin(), loadingOrder.end(), i) ==
                            loadingOrder.end());
            }
        }
    }
    ASSERT_NE(man_->GetStatus() & BmGameInfoMan::kReady, 0u);
    EXPECT_EQ(man_->GetStatus() & BmGameInfoMan::kBusy, 0u);
    EXPECT_EQ(loadingOrder, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(man_->GetSlot(i).status, i == 3 ? 0 : 3) << i;
    EXPECT_NE(man_->GetFlags() & Task::kSkipPhase1, 0u);
    // The released potential package left its tables copied.
    ASSERT_NE(BmGetPotential(5), nullptr);
    EXPECT_EQ(BmGetPotential(5)->chance, 35);
    EXPECT_NE(gi_->characters[5].record, nullptr);
    EXPECT_NE(gi_->characters[5].resource, nullptr);
    EXPECT_FLOAT_EQ(BmGetWeaponEntry(40)->GetPowerVsPerson(2), 43.0f);
    // The battle camera holder is bound to the sample camera record: row 1 from the floats at 32
    // and 36, the close-up starting angle from the float at 88; row 0 keeps its default.
    const BmSlgCameraInfo* camera = BmGetSlgCameraInfo();
    ASSERT_NE(camera->record, nullptr);
    EXPECT_EQ(std::vector<float>(camera->offsets[1], camera->offsets[1] + 4),
              (std::vector<float>{0.0f, 120.0f, 120.0f, 1.0f}));
    EXPECT_EQ(std::vector<float>(camera->offsets[0], camera->offsets[0] + 4),
              (std::vector<float>{0.0f, 200.0f, 200.0f, 1.0f}));
    EXPECT_EQ(camera->angles[3], 18204);

    // A 17th request answers -1; unsettled slots and indexes outside.
    std::vector<int32_t> slots;
    // Eight slots are free: slot 3, released above, and 9 to 15. The lowest goes first, so extra_0
    // gets 3 and extra_7 gets 15.
    for (int i = 0; i < 8; ++i)
        slots.push_back(
            man_->Request("/data/qz", ("extra_" + std::to_string(i) + ".qze").c_str(), 2));
    EXPECT_EQ(slots, (std::vector<int32_t>{3, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(man_->Request("/data/qz", "one_more.qze", 2), -1);
    EXPECT_EQ(man_->IsSlotSettled(-1), 1);
    EXPECT_EQ(man_->IsSlotSettled(16), 1);
    EXPECT_EQ(man_->IsSlotSettled(9), 0);
    for (int i = 0; i < 200 && !man_->IsSlotSettled(15); ++i)
        frame();
    EXPECT_EQ(man_->GetSlot(15).status, 4);  // no such file
    // The mission's end releases its packages and keeps the standing ones.
    man_->EndMission();
    // Slot 3 was last given to extra_0, so it is emptied along with 9 to 15.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(man_->GetSlot(i).status, i < 9 && i != 3 ? 3 : 0) << i;
}

TEST_F(BmGameInfoManTest, RequestMissionWithoutAPackageAnswersMinusOne) {
    man_ = new BmGameInfoMan(&root);
    gi_->slg.SetMissionId(289);
    EXPECT_EQ(man_->RequestMission(), -1);
    gi_->slg.SetMissionId(7);
    EXPECT_EQ(man_->RequestMission(), 9);
    gi_->slg.SetTestMission(1);
    // Mission 7 is already pending in slot 9, and a duplicate would answer -1, so 10 means the
    // test setting picks a different package.
    EXPECT_EQ(man_->RequestMission(), 10);
}

}  // namespace
