#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tarn/framework/BmBootTable.h"
#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmPlayRecords.h"
#include "tarn/framework/BmPowerManage.h"
#include "tarn/framework/MainSequence.h"
#include "tarn/framework/tests/ProcessRig.h"

namespace {

// What a part does when it ends: the next id and argument it writes (none when id < 0).
struct PartScript {
    // The default of -1 writes nothing, while 0 is written like an id and serves as the unknown
    // one.
    int32_t next = -1;
    int32_t argument = 0;
    // Updates until the part ends: 1 ends it on its first. Tests use 1000 for a part that should
    // still run when they stop, as none runs more than 150 frames.
    int frames = 1;
};
// A queue per part name: each launch takes the front script. With none left, a part falls back to
// the defaults and ends on its first update without a next id.
std::map<std::string, std::vector<PartScript>> g_scripts;
std::vector<std::string> g_launches;  // "name(first)"
std::vector<std::string> g_sound;

// Stands in for a real part. The constructor logs the launch and takes a script, and Phase2Begin
// plays it.
class PartProbe : public Task {
  public:
    PartProbe(Task* parent, const char* name, int32_t first) : Task(parent), name_(name) {
        g_launches.push_back(name_ + "(" + std::to_string(first) + ")");
        auto& list = g_scripts[name_];
        if (!list.empty()) {
            script_ = list.front();
            list.erase(list.begin());
        }
        SetStatus(GetStatus() | kStatusReady);
        // The constructor lifts the skip flag so that Phase2Begin is called; without it the script
        // would never advance.
        ClearFlags(kSkipPhase2);
    }
    void Phase2Begin() override {
        if (++frames_ < script_.frames)
            return;
        // The next id and argument must be in place before the finished status is set, since the
        // sequence reads them once the part has ended.
        if (script_.next >= 0) {
            BmGameInfoSetWord(kBmGameInfoNextSequenceId, script_.next);
            BmGameInfoSetWord(kBmGameInfoNextSequenceArg, script_.argument);
        }
        SetStatus(GetStatus() | kStatusFinished);
        SetFlags(kInertFlags);
    }

  private:
    std::string name_;
    PartScript script_;
    int frames_ = 0;
};

Task* createProbe(Task* parent, const char* name, int32_t first, int32_t) {
    return new PartProbe(parent, name, first);
}

KdProcessEntry g_title("Title Part", &createProbe);
KdProcessEntry g_newGame("NewGame Part", &createProbe);
KdProcessEntry g_academy("Academy Part", &createProbe);
KdProcessEntry g_slg("Slg Part", &createProbe);

// The answer the sound service gives to the sequence; 0 means not yet and holds a battle back.
int g_soundConfirm = 1;

// One complete run of the sequence. Tests make it inside runOnGuest and call start() first and
// stop() last.
struct Scenario {
    ProcessRig rig;
    MainSequence* seq = nullptr;

    void start() {
        // The order matters: the game info and both managers have to be there before the sequence
        // starts, with one frame between for the power manager.
        rig.start();
        BmGameInfoInit();
        ASSERT_NE(rig.manager->Launch(10, "BmVMManage", 0, 0), nullptr);
        ASSERT_NE(rig.manager->Launch(10, "BmPowerManage", 0, 0), nullptr);
        rig.frame();  // the power manager's first update
        seq = static_cast<MainSequence*>(rig.manager->Launch(1000, "Tarn", 0, 0));
        ASSERT_NE(seq, nullptr);
        ASSERT_EQ(seq, g_pMainSequence);
    }
    // Frames until the sequence has set bit 8, at most n.
    int runUntilEnd(int n) {
        // Returns the number of frames used, counted from 1, or -1 when the bit never came, so a
        // test only has to check for more than 0.
        for (int i = 0; i < n; ++i) {
            rig.frame();
            if (*KdSystemGameState() & kKdGameStateRestartGame)
                return i + 1;
        }
        return -1;
    }
    int32_t word(uint32_t offset) { return BmGameInfoGetWord(offset); }
    void stop() {
        // Stops the tasks before closing the game info that they read and write.
        rig.stop();
        BmGameInfoTerm();
    }
};

class MainSequenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        (void)kBmBootProcessTable;  // links the spine's process registrations
        g_scripts.clear();
        g_launches.clear();
        g_sound.clear();
        g_soundConfirm = 1;
        // Static, so the table stays valid after SetUp returns. The lambdas capture nothing, as
        // they must convert to plain function pointers, and therefore reach the log through
        // globals.
        static const MainSequenceServices services = {
            nullptr,
            [](int suspend) { g_sound.push_back(suspend ? "suspend" : "resume"); },
            [] { return g_soundConfirm; },
            [] { g_sound.push_back("stopSe"); },
            [] { g_sound.push_back("stopVoices"); },
            nullptr,
        };
        MainSequenceSetServices(&services);
    }
    void TearDown() override { MainSequenceSetServices(nullptr); }
};

TEST_F(MainSequenceTest, TitleRestartsOnUnknownIdsAndLeadsToEachPart) {
    struct Case {
        const char* what;
        PartScript title;
        std::vector<std::string> launches;  // after the title's first launch
        int32_t sequenceId, sequenceArg;    // the part that ran
    } cases[] = {
        {"unknown id: title again", {0, 0}, {"Title Part(0)"}, kSeqTitle, 0},
        {"load", {kSeqLoadGame, 9}, {"Academy Part(0)"}, kSeqAcademy, 2},
        {"new game", {kSeqNewGame, 9}, {"NewGame Part(0)", "Academy Part(0)"}, kSeqAcademy, 1},
        {"battle keeps its argument", {kSeqBattle, 7}, {"Slg Part(0)"}, kSeqBattle, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_scripts.clear();
        g_launches.clear();
        // The second script is for the unknown id, where the title is launched again and must then
        // stay.
        g_scripts["Title Part"] = {c.title, {-1, 0, 1000}};
        // Ends without a next id, and still the academy follows: the sequence makes that step
        // itself.
        g_scripts["NewGame Part"] = {{-1, 0}};
        g_scripts["Academy Part"] = {{-1, 0, 1000}};
        g_scripts["Slg Part"] = {{-1, 0, 1000}};
        runOnGuest([&] {
            Scenario s;
            s.start();
            // Seven letters and the terminator make 8 bytes. The name has to be there before the
            // new game runs, which copies it into play record 0.
            std::memcpy(BmGameInfoSaveArea() + kBmGameInfoName, "Captain", 8);
            s.rig.frames(40);
            std::vector<std::string> expected = {"Title Part(1)"};
            expected.insert(expected.end(), c.launches.begin(), c.launches.end());
            EXPECT_EQ(g_launches, expected);
            EXPECT_EQ(s.word(kBmGameInfoSequenceId), c.sequenceId);
            // The title writes argument 9 for both load and new game, but the sequence replaces it
            // with 2 and 1. Only the battle keeps what was written, here 7.
            EXPECT_EQ(s.word(kBmGameInfoSequenceArg), c.sequenceArg);
            if (c.title.next == kSeqNewGame) {
                EXPECT_STREQ(g_pBmPlayRecords->Get(0)->name, "Captain");
            }
            s.stop();
        });
    }
}

TEST_F(MainSequenceTest, BattleRaisesTheClockAndTakesTheVolatileMemory) {
    g_scripts["Title Part"] = {{kSeqBattle, 3}};
    g_scripts["Slg Part"] = {{-1, 0, 5}};
    runOnGuest([] {
        Scenario s;
        s.start();
        bool sawBattleClock = false, sawVm = false;
        int ended = -1;
        // Looks at the state after each frame. Clock and memory may follow some frames after the
        // part appears, so one sighting is enough; the pacing request must be 2 in every frame
        // that has the part.
        for (int i = 0; i < 60 && ended < 0; ++i) {
            s.rig.frame();
            if (KdProcessFindProcess("Slg Part")) {
                sawBattleClock = sawBattleClock || g_pBmPowerManage->clockMode == 2;
                sawVm = sawVm || BmVMManageIsActive();
                EXPECT_EQ(g_pBmPowerManage->pacingRequest, 2);
            }
            if (*KdSystemGameState() & kKdGameStateRestartGame)
                ended = i;
        }
        ASSERT_GE(ended, 0);
        EXPECT_TRUE(sawBattleClock);
        EXPECT_TRUE(sawVm);
        EXPECT_EQ(g_pBmPowerManage->clockMode, 1);  // back to 222 MHz
        EXPECT_EQ(BmVMManageGetState(), BmVMManage::kIdle);
        // The exact list also proves that each service is called once, with both stops before the
        // resume.
        EXPECT_EQ(g_sound, (std::vector<std::string>{"suspend", "stopSe", "stopVoices", "resume"}));
        EXPECT_EQ(s.word(kBmGameInfoNextSequenceId), kSeqTitle);
        EXPECT_GT(BmGameInfoGetPlayTime(), 0u);
        s.stop();
    });
}

TEST_F(MainSequenceTest, BattleWaitsForTheSoundServer) {
    g_scripts["Title Part"] = {{kSeqBattle, 0}};
    g_scripts["Slg Part"] = {{-1, 0, 1000}};
    g_soundConfirm = 0;
    runOnGuest([] {
        Scenario s;
        s.start();
        // Thirty frames without the confirmation must not launch the battle; once it is given, ten
        // are enough.
        s.rig.frames(30);
        EXPECT_EQ(KdProcessFindProcess("Slg Part"), nullptr);
        g_soundConfirm = 1;
        s.rig.frames(10);
        EXPECT_NE(KdProcessFindProcess("Slg Part"), nullptr);
        s.stop();
    });
}

TEST_F(MainSequenceTest, GameOverAndInstallAndSequenceErrors) {
    // Academy writes game over: the sequence ends with the title next.
    g_scripts["Title Part"] = {{kSeqLoadGame, 0}};
    g_scripts["Academy Part"] = {{kSeqGameOver, 0}};
    runOnGuest([] {
        Scenario s;
        s.start();
        EXPECT_GT(s.runUntilEnd(40), 0);
        EXPECT_EQ(s.word(kBmGameInfoSequenceId), kSeqGameOver);
        EXPECT_EQ(s.word(kBmGameInfoNextSequenceId), kSeqTitle);
        // Compares the whole mask, so the check fails only if all the inert flags are set, which
        // is how a sequence stopped by an error looks below.
        EXPECT_NE(g_pMainSequence->GetFlags() & Task::kInertFlags, Task::kInertFlags);
        s.stop();
    });
    // Install (reached from the academy) runs the placeholder for two seconds, then the title.
    g_scripts["Title Part"] = {{kSeqLoadGame, 0}, {-1, 0, 1000}};
    g_scripts["Academy Part"] = {{kSeqInstall, 0}};
    // The fixture clears the list once per test, so the launches of the first run have to be
    // dropped here.
    g_launches.clear();
    runOnGuest([] {
        Scenario s;
        s.start();
        s.rig.frames(20);
        EXPECT_NE(KdProcessFindProcess("BmSeqDummy_Install"), nullptr);
        s.rig.frames(130);
        EXPECT_EQ(KdProcessFindProcess("BmSeqDummy_Install"), nullptr);
        EXPECT_EQ(g_launches,
                  (std::vector<std::string>{"Title Part(1)", "Academy Part(0)", "Title Part(1)"}));
        s.stop();
    });
    // A part that ends without writing the next id stops the sequence with bit 8.
    g_scripts["Title Part"] = {{kSeqLoadGame, 0}};
    g_scripts["Academy Part"] = {{-1, 0}};
    runOnGuest([] {
        Scenario s;
        s.start();
        EXPECT_GT(s.runUntilEnd(40), 0);
        EXPECT_EQ(g_pMainSequence->GetFlags() & Task::kInertFlags, Task::kInertFlags);
        EXPECT_EQ(s.word(kBmGameInfoSequenceId), 0);
        EXPECT_EQ(s.word(kBmGameInfoNextSequenceId), kSeqTitle);
        s.stop();
    });
}

TEST(MainSequencePlayTime, AddsFrameTimeAndHoldsBelowTheLimit) {
    struct Case {
        uint64_t before;
        float frameTime;
        uint64_t after;
    } cases[] = {
        {0, 1.0f, 1},
        {10, 2.0f, 12},
        {10, 0.96f, 11},  // 0.96 + 0.05 truncates to 1
        {10, 0.9f, 10},
        {215999998, 1.0f, 215999999},
        {215999999, 1.0f, 215999999},
        {UINT64_MAX, 1.0f, 215999999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainSequenceAddPlayTime(c.before, c.frameTime), c.after) << c.before;
}

}  // namespace
