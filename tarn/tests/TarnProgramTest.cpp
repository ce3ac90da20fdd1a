#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "platform/host/GameAllocator.h"
#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/umd/Umd.h"
#include "tarn/TarnAllocator.h"
#include "tarn/TarnModules.h"
#include "tarn/framework/BmBootTable.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmLoading.h"
#include "tarn/framework/BmSimpleFade.h"
#include "tarn/framework/BmUmdHandler.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/GameApplication.h"
#include "tarn/framework/KdEntityStatic.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/MainSequence.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmGameInfoTypeTable.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/script/adv/AdvParts.h"
#include "tarn/script/text/BmTxtServer.h"
#include "tarn/script/text/MtpaServer.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/CamSysEvent.h"
#include "tarn/slg/core/Slg.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/effect/SlgSoftEffectSystem.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqFsDevice.h"
#include "tarn/yq/YqTimer.h"
#include "tools/tarndisc/TarnDisc.h"
#include "tools/tarnfixtures/BattleHudBuilder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_events;
std::function<void(const char*)> g_onEvent;
std::function<void(GameApplication*)> g_onFrame;
int g_frame = 0;

void observe(const char* event, GameApplication* app) {
    if (std::strcmp(event, "frame") == 0) {
        ++g_frame;
        if (g_onFrame)
            g_onFrame(app);
        return;
    }
    g_events.push_back(event);
    if (g_onEvent)
        g_onEvent(event);
}

class TarnProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        disc_ = fs::path(TEST_TMP_ROOT) / "disc";
        fs::remove_all(disc_);
        ASSERT_TRUE(writeTarnDisc(disc_.string()));
        host::resetPlatform();
        ASSERT_TRUE(host::mapDevice("disc0:", disc_.string()));
        host::resetUmd();
        host::startDisplay();
        g_events.clear();
        g_frame = 0;
        g_onFrame = nullptr;
        g_onEvent = nullptr;
        GameApplicationSetObserver(&observe);
        TarnInstallAllocator();
        TarnInstallModules();
        host::resetHeapFallbacks();
    }
    void TearDown() override {
        GameApplicationSetObserver(nullptr);
        g_onFrame = nullptr;
        g_onEvent = nullptr;
        // Every run stays within the system heap.
        EXPECT_EQ(host::heapFallbacks().count, 0u) << host::heapFallbacks().lastHeap;
        host::setGameAllocator(nullptr);
    }

    // Runs the module's main function until it returns or the scenario stops it; `boot` is
    // the start argument (the process to boot instead of the main sequence).
    void runGame(const char* boot = nullptr) {
        host::startGuestThread(
            "Tarn_Main",
            [boot] {
                char name[] = "tarn_psp";
                char* argv[] = {name, const_cast<char*>(boot), nullptr};
                int r = TarnMain(boot ? 2 : 1, argv);
                host::requestStop();
                return r;
            },
            32, 0x40000);
        host::runScheduler();
    }

    fs::path disc_;
};

// The boot argument of the runs that draw over an empty screen: a part of the game sequence
// booted in place of the main sequence, so that the title side's caution clip, movies and title
// screen do not cover their frames.
constexpr const char* kPastTheTitle = "NetworkTest";

// The title's start (START on its prompt, confirm on its first entry), then a confirm press that
// closes the briefing's mission information.
constexpr const char* kTitleStartToBattle =
    "700 START\n702 -\n760 CIRCLE\n762 -\n1150 CIRCLE\n1152 -\n";

// The title's start leaves the mission to the battle; the runs name the sample disc's first
// mission in the save area when the battle sequence begins, as a new game's academy does.
void nameMission() {
    if (g_pBmGameInfo)
        g_pBmGameInfo->slg.SetMissionId(1);
}

// Wind-down through the stop bit once `frames` frames have passed.
void stopAfter(int frames, std::function<void(GameApplication*)> each = nullptr) {
    g_onFrame = [frames, each](GameApplication* app) {
        if (each)
            each(app);
        if (g_frame == frames)
            *KdSystemGameState() |= kKdGameStateEnd;
        if (g_frame > frames + 600)
            host::requestStop();  // the wind-down never finished
    };
}

TEST_F(TarnProgramTest, StartsUpAndShutsDownInOrder) {
    bool checked = false;
    stopAfter(60, [&](GameApplication* app) {
        if (g_frame != 1)
            return;
        checked = true;
        EXPECT_EQ(g_pGameApplication, app);
        EXPECT_EQ(app->archiveEnabled, 1);
        EXPECT_TRUE(BmGameHeapsExist());
        EXPECT_EQ(BmGameHeapsGet(kBmHeapDefault), nullptr);
        for (int i = kBmHeapSound; i < kBmHeapCount; ++i)
            EXPECT_NE(BmGameHeapsGet(i), nullptr) << i;
        EXPECT_STREQ(BmGameHeapsName(kBmHeapCollision), "COLLISION");
        void* block = BmGameHeapsAlloc(1000);
        EXPECT_NE(block, nullptr);
        BmGameHeapsFree(block);
        EXPECT_NE(g_pBmGameInfo, nullptr);
        EXPECT_NE(g_pBmUmdHandler, nullptr);
        EXPECT_STREQ(g_pBmUmdHandler->GetName(), "QRVM61842");
        EXPECT_EQ(g_pBmUmdHandler->GetKind(), 5);
        EXPECT_NE(YqFsFindDevice("root+"), nullptr);
        EXPECT_NE(YqFsFindDevice("bgm+"), nullptr);
        EXPECT_NE(YqFsFindDevice("movie+"), nullptr);
        EXPECT_EQ(KdSystemGetBootProcessTable()[0].level, 10);
    });
    runGame();
    EXPECT_TRUE(checked);
    const std::vector<std::string> expected = {
        "Tarn started.",         "Framework ready.", "Game Heap/Work ready.", "Base System ready.",
        "KdSystem Ok.",          "BmGameInfo Ok.",   "Disc handler ready.",   "term:disc handler",
        "term:game information", "term:pad manager", "term:task system",      "term:settings",
        "term:devices",          "term:game heaps",  "term:framework",        "Tarn finished."};
    EXPECT_EQ(g_events, expected);
    EXPECT_EQ(g_pGameApplication, nullptr);
    EXPECT_FALSE(BmGameHeapsExist());
}

TEST_F(TarnProgramTest, StartUpSetsTheDisplayTimingAndSeedsFromTheStopwatch) {
    uint64_t before = 0, after = 0, seedA = 0, seedB = 0, seedC = 0;
    int firstRand = 0;
    g_onEvent = [&](const char* event) {
        const std::string e = event;
        if (e == "Framework ready.") {
            // Values start-up must replace, and a millisecond on the stopwatch.
            SvSetRefreshRate(50.0f);
            SvSetDisplaySize(1.0f, 1.0f);
            sceKernelDelayThread(1000);
        } else if (e == "BmGameInfo Ok.") {
            before = YqTimerGetElapsed(1);
        } else if (e == "Disc handler ready.") {
            after = YqTimerGetElapsed(1);
            seedA = SvSetRandSeedA(0);
            SvSetRandSeedA(seedA);
            seedB = SvSetRandSeedB(0);
            SvSetRandSeedB(seedB);
            seedC = SvSetCRandSeed(0);
            SvSetCRandSeed(seedC);  // seeds the C library again
            firstRand = std::rand();
        }
    };
    stopAfter(2);
    runGame();
    EXPECT_EQ(SvGetDisplayWidth(), 480.0f);
    EXPECT_EQ(SvGetDisplayHeight(), 272.0f);
    EXPECT_EQ(SvGetRefreshRate(), 59.94f);
    // Three stopwatch readings in microseconds, in the order A, C, B.
    EXPECT_GE(before, 1000u);
    EXPECT_GE(seedA, before);
    EXPECT_GE(seedC, seedA);
    EXPECT_GE(seedB, seedC);
    EXPECT_LE(seedB, after);
    std::srand(static_cast<unsigned>(seedC));
    EXPECT_EQ(firstRand, std::rand());
}

// What the archive gate says when TARN.CPK cannot be used: one line per reason, however many
// frames retry.
TEST_F(TarnProgramTest, AnUnusableArchiveIsToldOnceAndRetried) {
    const fs::path archive = disc_ / "PSP_GAME/USRDIR/append/tarn/TARN.CPK";
    std::ifstream in(archive, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), {});
    in.close();
    ASSERT_GT(original.size(), 64u);
    struct Case {
        const char* name;
        std::string bytes;  // the file's contents; empty: no file
        const char* reason;
        bool tasksHeld;  // no game frame runs
    } cases[] = {
        {"missing", "", "the file is missing", true},
        {"cut", original.substr(0, 8), "its header cannot be read", true},
        {"damaged", original, "its table of contents is damaged", false},
    };
    const size_t toc = original.find("TOC ");
    ASSERT_NE(toc, std::string::npos);
    cases[2].bytes.replace(toc + 16, 4, "XXXX");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        fs::remove(archive);
        if (!k.bytes.empty())
            std::ofstream(archive, std::ios::binary) << k.bytes;
        uint32_t gameFrames = 0;
        stopAfter(40, [&](GameApplication* app) {
            if (g_frame == 39)
                gameFrames = app->GetGameFrames();
        });
        testing::internal::CaptureStderr();
        runGame();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string line =
            std::string("tarn_psp: cannot use disc0:") + kTarnArchivePath + ": " + k.reason;
        size_t at = err.find(line);
        EXPECT_NE(at, std::string::npos) << err;
        EXPECT_EQ(err.find("tarn_psp: cannot use", at + 1), std::string::npos) << err;
        EXPECT_NE(err.find("retrying every frame"), std::string::npos) << err;
        if (k.tasksHeld) {
            EXPECT_EQ(gameFrames, 0u);
        }
        TearDown();
    }
}

// A module file that cannot be loaded holds the level-10 boot; it is told once, retried every
// frame.
TEST_F(TarnProgramTest, AMissingModuleIsToldOnceAndRetried) {
    fs::remove(disc_ / "PSP_GAME/USRDIR/append/tarn/libfont.prx");
    stopAfter(40);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    runGame();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line =
        "tarn_psp: cannot load module disc0:/PSP_GAME/USRDIR/append/tarn/"
        "libfont.prx (0x";
    const size_t at = err.find(line);
    EXPECT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(line, at + 1), std::string::npos) << err;
    const size_t printed = out.find("[PSP] libfont module load failed.");
    EXPECT_NE(printed, std::string::npos) << out;
    EXPECT_EQ(out.find("[PSP] libfont module load failed.", printed + 1), std::string::npos);
    EXPECT_EQ(KdProcessGetMainLaunchCount(), 0);
}

TEST_F(TarnProgramTest, DiscGateHoldsTheGameUntilTheDiscIsReadable) {
    host::ejectDisc();
    int insertedAt = -1, firstGameFrame = -1;
    int mountHandle = 0, handleChanges = 0;
    stopAfter(200, [&](GameApplication* app) {
        if (g_frame == 30) {
            EXPECT_EQ(app->GetGameFrames(), 0u);  // every frame so far was skipped
            EXPECT_EQ(app->GetSkippedFrames(), 30u);
            EXPECT_EQ(app->archiveHandle, 0);
            EXPECT_EQ(YqFsFindDevice("root_crifs+"), nullptr);
            EXPECT_EQ(KdProcessGetMainLaunchCount(), 0);
            ASSERT_TRUE(host::insertDisc());
            insertedAt = g_frame;
        }
        if (firstGameFrame < 0 && app->GetGameFrames() > 0)
            firstGameFrame = g_frame;
        if (app->archiveHandle != mountHandle) {
            mountHandle = app->archiveHandle;
            ++handleChanges;
        }
        if (g_frame == 199) {
            EXPECT_NE(YqFsFindDevice("root_crifs+"), nullptr);
            EXPECT_EQ(KdProcessGetMainLaunchCount(), 1);
            EXPECT_NE(g_pMainSequence, nullptr);
        }
    });
    runGame();
    EXPECT_EQ(insertedAt, 30);
    EXPECT_GT(firstGameFrame, insertedAt);
    EXPECT_EQ(handleChanges, 1);  // mounted once
}

TEST_F(TarnProgramTest, BootsBothLevelsAndLaunchesTheSequence) {
    bool checked = false;
    stopAfter(120, [&](GameApplication*) {
        if (g_frame != 100)
            return;
        checked = true;
        int level10 = 0, level100 = 0;
        for (const KdBootProcess* row = kBmBootProcessTable; row->name; ++row) {
            SCOPED_TRACE(row->name);
            Task* t = KdProcessFindProcess(row->name);
            ASSERT_NE(t, nullptr);
            EXPECT_NE(t->GetStatus() & Task::kStatusReady, 0u);
            (row->level == 10 ? level10 : level100)++;
        }
        EXPECT_EQ(level10, kBmBootLevel10Count);
        EXPECT_EQ(level100, kBmBootLevel100Count);
        EXPECT_FALSE(BmBootTableIsStandIn("BmPowerManage"));
        EXPECT_FALSE(BmBootTableIsStandIn("BmSimpleFade"));
        // The main sequence runs at level 1000 and has launched the title.
        EXPECT_EQ(KdProcessGetMainLaunchCount(), 1);
        ASSERT_NE(g_pMainSequence, nullptr);
        EXPECT_EQ(KdProcessGetMainProcess(), static_cast<Task*>(g_pMainSequence));
        EXPECT_EQ(g_pBmGameInfo->GetWord(kBmGameInfoSequenceId), kSeqTitle);
        EXPECT_FALSE(BmBootTableIsStandIn("DebugSystem"));
        EXPECT_FALSE(BmBootTableIsStandIn("BmGameInfoMan"));
        EXPECT_FALSE(BmBootTableIsStandIn("BmIfServer"));
        EXPECT_EQ(KdProcessFindProcess("BmIfServer"), static_cast<Task*>(IfServer::GetInstance()));
        // The level-10 servers of resources, environments and scenes are the real ones.
        for (const char* name : {"ResourceServer", "EnvServer", "SceneServer"})
            EXPECT_FALSE(BmBootTableIsStandIn(name)) << name;
        EXPECT_EQ(KdProcessFindProcess("ResourceServer"),
                  static_cast<Task*>(ResourceServer::GetInstance()));
        EXPECT_EQ(KdProcessFindProcess("SceneServer"),
                  static_cast<Task*>(SceneServer::GetInstance()));
        EXPECT_NE(KdProcessFindProcess("Title Part"), nullptr);
        // The text packs' server has loaded the disc's resident packs.
        EXPECT_FALSE(BmBootTableIsStandIn("MtpaServer"));
        ASSERT_NE(MtpaServer::GetInstance(), nullptr);
        EXPECT_EQ(KdProcessFindProcess("MtpaServer"),
                  static_cast<Task*>(MtpaServer::GetInstance()));
        EXPECT_STREQ(MtpaServer::GetText(704000000), "Yes");
        EXPECT_STREQ(MtpaServer::GetText(705000002), "Thank you for playing!");
        // The text task has loaded the disc's font into the text manager.
        EXPECT_FALSE(BmBootTableIsStandIn("BmTxtServer"));
        ASSERT_NE(BmTxtServer::GetInstance(), nullptr);
        EXPECT_NE(BmTxtServer::GetInstance()->Text(), nullptr);
    });
    runGame();
    EXPECT_TRUE(checked);
}

TEST_F(TarnProgramTest, GameInfoManagerBindsTheStandingPackagesInTheFirstFrames) {
    int readyFrame = -1;
    // Nine packages, each opened, read and built by the resource server over a few frames.
    stopAfter(90, [&](GameApplication*) {
        BmGameInfoMan* man = BmGetGameInfoMan();
        if (readyFrame < 0 && man && (man->GetStatus() & BmGameInfoMan::kReady)) {
            readyFrame = g_frame;
            ASSERT_NE(g_pBmGameInfo, nullptr);
            // Records of the disc's packages are bound in place.
            EXPECT_NE(g_pBmGameInfo->characters[5].record, nullptr);
            EXPECT_NE(g_pBmGameInfo->weapons[40].record, nullptr);
            EXPECT_EQ(g_pBmGameInfo->countries[0].armsKinds[16].turnLimitA, 16384);
            EXPECT_EQ(g_pBmGameInfo->potentials[5].chance, 35);
            // The fixed character and vehicle joined the army and every squad.
            BmArmyMemberList& roster = g_pBmGameInfo->army.GetMemberList();
            const BmMember* soldier = roster.FindMemberById(0);
            ASSERT_NE(soldier, nullptr);
            EXPECT_EQ(soldier->GetCharId(), 5);
            EXPECT_EQ(soldier->GetWeaponId(0), 40);
            const BmMember* tank = roster.FindMemberById(1);
            ASSERT_NE(tank, nullptr);
            EXPECT_EQ(tank->GetVehicleId(), 3);
            EXPECT_EQ(BmGetSquad(15)->GetCount(), 2);
            EXPECT_STREQ(BmGetSquad(0)->build.GetName(), "Light Tank");
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(man->GetSlot(i).status, i == 3 ? 0 : 3) << i;
        }
    });
    runGame();
    EXPECT_GE(readyFrame, 1);
    EXPECT_LT(readyFrame, 90);
}

TEST_F(TarnProgramTest, TheFirstMissionsPackageFromTheDiscSetsUpItsBattle) {
    int32_t slot = -1;
    bool checked = false;
    stopAfter(150, [&](GameApplication*) {
        BmGameInfoMan* man = BmGetGameInfoMan();
        if (!man || !(man->GetStatus() & BmGameInfoMan::kReady) || checked)
            return;
        if (slot < 0) {
            g_pBmGameInfo->slg.SetMissionId(1);
            slot = man->RequestMission();
            ASSERT_GE(slot, 0);
            return;
        }
        if (man->GetSlot(slot).status != 3)
            return;
        checked = true;
        const BmBattleInfo* b = BmGetBattleInfo();
        ASSERT_NE(b, nullptr);
        EXPECT_NE(b->detailedInfo, nullptr);
        EXPECT_EQ(b->defaultHeading, 16384);
        EXPECT_EQ(BmGetMapNumber(), 1);
        EXPECT_EQ(b->CountBoundInfluences(), 2);
        EXPECT_EQ(BmGetInfluenceInfo(1)->side, 1);
        EXPECT_NE(b->areas[0].record, nullptr);
        EXPECT_EQ(b->result.GetRankFor(6), 1);
        EXPECT_NE(g_pBmGameInfo->slg.slgRecord, nullptr);
    });
    runGame();
    EXPECT_TRUE(checked);
}

TEST_F(TarnProgramTest, StopBitLetsTheUpdateRunWithoutADisc) {
    host::ejectDisc();
    uint32_t gameFrames = 0;
    stopAfter(10, [&](GameApplication* app) { gameFrames = app->GetGameFrames(); });
    runGame();
    EXPECT_GT(gameFrames, 0u);  // the wind-down ran without the disc and quit
    EXPECT_EQ(g_events.back(), "Tarn finished.");
}

TEST_F(TarnProgramTest, SequenceRunsThroughThePartsIntoTheBattle) {
    host::PadScript script;
    std::string error;
    ASSERT_TRUE(script.parse(kTitleStartToBattle, error)) << error;
    host::setPadScript(script);
    std::vector<int32_t> ids;
    int32_t state = -1;
    int32_t influence = -2;
    int32_t mission = -1;
    int32_t titleNext = -1, titleArg = -1;
    std::vector<int32_t> titleActions;
    bool hadUnits = false;
    stopAfter(1350, [&](GameApplication*) {
        if (auto* title = static_cast<TitlePart*>(KdProcessFindProcess("Title Part"))) {
            int32_t n = 0;
            const int32_t* t = title->GetTrail(&n);
            titleActions.assign(t, t + n);
        }
        if (!g_pBmGameInfo || g_frame > 1250)
            return;
        int32_t id = g_pBmGameInfo->GetWord(kBmGameInfoSequenceId);
        if (ids.empty() || ids.back() != id) {
            ids.push_back(id);
            if (id == kSeqBattle) {
                titleNext = id;
                titleArg = g_pBmGameInfo->GetWord(kBmGameInfoSequenceArg);
                nameMission();
            }
        }
        if (g_pSlgSystem) {
            state = g_pSlgSystem->GetCurrentNumber();
            influence = SlgGetMyInfluence();
            mission = g_pBmGameInfo->slg.GetMissionId();
        }
        hadUnits = hadUnits || SlgUnitSystem::GetInstance() != nullptr;
    });
    runGame();
    // The wind-down killed the battle: its unit system went with it.
    EXPECT_TRUE(hadUnits);
    EXPECT_EQ(SlgUnitSystem::GetInstance(), nullptr);
    // The caution clip and the title; START on its prompt, confirm on its first entry: the
    // title ends with 11/250 and the battle boots the sample disc's mission, runs the briefing
    // until the mission information is closed and waits in the player's first phase.
    const std::vector<int32_t> run = {0, kSeqTitle, kSeqBattle};
    EXPECT_EQ(ids, run);
    // The first launch: caution clip (7), the two movies (4, 5, 6), the title (8), the end (2).
    EXPECT_EQ(titleActions, (std::vector<int32_t>{0, 1, 7, 4, 5, 6, 8, 2}));
    EXPECT_EQ(titleNext, kSeqBattle);
    EXPECT_EQ(titleArg, 250);
    EXPECT_EQ(mission, 1);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(influence, 0);
}

TEST_F(TarnProgramTest, TheTitlesStartPlaysTheDefaultMissionWithItsSortieUnits) {
    host::PadScript script;
    std::string error;
    ASSERT_TRUE(script.parse(kTitleStartToBattle, error)) << error;
    host::setPadScript(script);
    int32_t state = -1;
    int32_t mission = -1;
    int32_t units = 0;
    stopAfter(1350, [&](GameApplication*) {
        if (!g_pSlgSystem || !g_pBmGameInfo)
            return;
        state = g_pSlgSystem->GetCurrentNumber();
        mission = g_pBmGameInfo->slg.GetMissionId();
        units = SlgGetInfluenceUnitCount(0);
    });
    runGame();
    // The title names no mission: BOOT takes the lowest-numbered one of the tables, whose map
    // gives the player's two fixed points their units; the first phase waits in SELECT_UNIT.
    EXPECT_EQ(mission, 1);
    EXPECT_EQ(units, 2);
    EXPECT_EQ(state, 2);
}

// tarn_psp loads no decoder libraries beside the boot of a run of at most 300 frames: the
// title's first movie must start after them.
TEST_F(TarnProgramTest, TheTitlesFirstMovieStartsAfterFrame300) {
    uint64_t movieFrame = 0;
    stopAfter(320, [&](GameApplication*) {
        auto* title = static_cast<TitlePart*>(KdProcessFindProcess("Title Part"));
        if (movieFrame != 0 || title == nullptr)
            return;
        int32_t n = 0;
        const int32_t* t = title->GetTrail(&n);
        if (std::find(t, t + n, 4) != t + n)
            movieFrame = host::presentedFrames();
    });
    runGame();
    EXPECT_GT(movieFrame, 300u);  // and it starts before frame 320
}

TEST_F(TarnProgramTest, ASecondBattleInOneProcessHasOnlyItsOwnUnits) {
    // Two runs of the title's start into the battle's first phase in one process, with a fresh
    // machine between them: the first battle's units end with it, so the second one builds its
    // own unit table (the soldier and the vehicle of the player, the computer's soldier).
    int32_t most[2] = {-1, -1};
    for (int run = 0; run < 2; ++run) {
        if (run) {
            TearDown();
            SetUp();
        }
        host::PadScript script;
        std::string error;
        ASSERT_TRUE(script.parse(kTitleStartToBattle, error)) << error;
        host::setPadScript(script);
        int32_t state = -1;
        stopAfter(1350, [&](GameApplication*) {
            if (SlgUnitSystem* units = SlgUnitSystem::GetInstance())
                most[run] = std::max(most[run], units->GetCount());
            if (g_pSlgSystem)
                state = g_pSlgSystem->GetCurrentNumber();
        });
        runGame();
        EXPECT_EQ(state, 2) << run;  // SELECT_UNIT
        EXPECT_EQ(SlgUnitSystem::GetInstance(), nullptr) << run;
    }
    EXPECT_EQ(most[0], 3);
    EXPECT_EQ(most[1], 3);
}

TEST_F(TarnProgramTest, TheBattleRunsFromBootToItsEndAndTheSequenceGoesOn) {
    host::PadScript script;
    std::string error;
    ASSERT_TRUE(script.parse(kTitleStartToBattle, error)) << error;
    host::setPadScript(script);
    // Once the victory's result screen is open, confirm presses leave it (the first shows every
    // number, the next leaves) and its announcement: they follow the screen, however long the
    // battle took to get there.
    bool confirming = false;
    const auto confirmFromNow = [&] {
        const uint64_t v = host::vblankCount();
        std::string presses;
        for (uint64_t k = 1; k <= 4; ++k)
            presses +=
                std::to_string(v + 30 * k) + " CIRCLE\n" + std::to_string(v + 30 * k + 2) + " -\n";
        host::PadScript after;
        std::string bad;
        EXPECT_TRUE(after.parse(presses, bad)) << bad;
        host::setPadScript(after);
        confirming = true;
    };
    std::vector<int32_t> ids;
    std::vector<int32_t> states;
    bool ended = false;
    int32_t written = -1;
    stopAfter(1750, [&](GameApplication*) {
        if (!g_pBmGameInfo)
            return;
        if (g_pSlgPartProcess && (g_pSlgPartProcess->GetStatus() & Task::kStatusFinished))
            written = g_pBmGameInfo->GetWord(kBmGameInfoNextSequenceId);
        if (!confirming &&
            (SlgInterfaceManager::GetOpenScreenWord() & SlgInterfaceManager::kOpenResult))
            confirmFromNow();
        int32_t id = g_pBmGameInfo->GetWord(kBmGameInfoSequenceId);
        if (ids.empty() || ids.back() != id) {
            ids.push_back(id);
            if (id == kSeqBattle)
                nameMission();
        }
        if (!g_pSlgSystem)
            return;
        const int32_t n = g_pSlgSystem->GetCurrentNumber();
        if (states.empty() || states.back() != n)
            states.push_back(n);
        if (n == 2 && !ended) {
            // The mission ends once turn 1 is reached; the player ends the first phase, as
            // the battle interface's end-of-turn command does.
            auto* detailed = const_cast<uint8_t*>(BmGetBattleInfo()->detailedInfo);
            const int32_t kind = 6, turn = 1;
            std::memcpy(detailed + 252, &kind, 4);
            std::memcpy(detailed + 272, &turn, 4);
            SlgSysChangeStateEndPhase end;
            EXPECT_EQ(end.Send(), 1);
            ended = true;
        }
    });
    runGame();
    const std::vector<int32_t> road = {1, 3, 2, 4, 7};
    EXPECT_EQ(states, road);
    // The victory writes the academy as the next sequence when the battle part finishes; the
    // main sequence then ends its battle sequence, which leads back to the title.
    EXPECT_EQ(written, kSeqAcademy);
    const std::vector<int32_t> run = {0, kSeqTitle, kSeqBattle, kSeqTitle};
    ASSERT_GE(ids.size(), run.size());
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.begin() + run.size()), run);
    EXPECT_EQ(g_pSlgSystem, nullptr);
}

}  // namespace

namespace {

// Records the hash and a pixel of every presented frame.
class FrameRecorder : public host::Backend {
  public:
    struct Seen {
        uint64_t hash;
        uint32_t rgba;
    };
    using Each = std::function<void(const std::vector<uint8_t>& rgba)>;
    // `png`, when set, names the file a frame (by index) is also written to, or ""; `each`, when
    // set, is called with every frame's pixels.
    explicit FrameRecorder(std::vector<Seen>* seen, std::function<std::string(int)> png = nullptr,
                           Each each = nullptr)
        : seen_(seen), png_(std::move(png)), each_(std::move(each)) {}
    void presentFrame(uint64_t, const host::FrameView& view) override {
        const std::vector<uint8_t> rgba = host::frameToRgba(view);
        if (each_)
            each_(rgba);
        uint32_t centre = 0;
        std::memcpy(&centre, &rgba[(136 * 480 + 240) * 4], 4);
        seen_->push_back({host::frameHash(view), centre});
        const std::string path = png_ ? png_(int(seen_->size()) - 1) : std::string();
        if (!path.empty())
            host::writePng(path, rgba.data(), 480, 272);
    }
    void queueAudio(const int16_t*, size_t) override {}
    uint32_t pollButtons() override { return 0; }
    bool running() override { return true; }
    bool ask(const std::string&, bool fallback) override { return fallback; }
    void flush() override {}

  private:
    std::vector<Seen>* seen_;
    std::function<std::string(int)> png_;
    Each each_;
};

TEST_F(TarnProgramTest, FramesAreClearedWithTheClearColourAndShown) {
    std::vector<FrameRecorder::Seen> seen;
    host::setBackend(std::make_unique<FrameRecorder>(&seen));
    // From frame 10 on the clear colour is red; the game's own colour is opaque black.
    stopAfter(40, [](GameApplication*) {
        if (g_frame >= 10)
            SvSetClearColorF(1.0f, 0.0f, 0.0f, 1.0f);
    });
    runGame();
    host::setBackend(nullptr);
    ASSERT_GT(seen.size(), 30u);
    EXPECT_EQ(seen[5].rgba, 0xFF000000u);   // black
    EXPECT_EQ(seen[30].rgba, 0xFF0000FFu);  // red (RGBA bytes)
    EXPECT_NE(seen[5].hash, seen[30].hash);
    EXPECT_EQ(seen[30].hash, seen[32].hash);
}

uint32_t redOf(uint32_t rgba) {
    return rgba & 0xFF;
}

TEST_F(TarnProgramTest, AFadeToRedIsDrawnAndTheBlackScreenCoversIt) {
    // After the boot the fade goes from clear (transparent red) to opaque red over one second
    // (60 units of frame time, one per frame here). Later the main process is restarted,
    // which shows the black screen while the fade stays red.
    std::vector<FrameRecorder::Seen> seen;
    int started = -1, restartAt = -1;
    const fs::path dir = fs::path(TEST_TMP_ROOT);
    auto png = [&](int index) -> std::string {
        if (started < 0)
            return {};
        const char* name = index == started + 30   ? "fade_half.png"
                           : index == started + 65 ? "fade_full.png"
                                                   : nullptr;
        return name ? (dir / name).string() : std::string();
    };
    for (const char* name : {"fade_half.png", "fade_full.png"})
        fs::remove(dir / name);
    stopAfter(260, [&](GameApplication*) {
        BmSimpleFade* fade = BmSimpleFade::GetInstance();
        if (started < 0 && fade && g_frame > 40) {
            fade->Start(0x00FF0000u, 0, 0.0f);
            fade->Start(0xFFFF0000u, 0, 60.0f);
            started = int(seen.size());
        }
        if (started >= 0 && restartAt < 0 && int(seen.size()) >= started + 75) {
            *KdSystemGameState() |= kKdGameStateRestartGame;
            restartAt = int(seen.size());
        }
    });
    host::setBackend(std::make_unique<FrameRecorder>(&seen, png));
    runGame(kPastTheTitle);
    host::setBackend(nullptr);
    ASSERT_GE(started, 1);
    ASSERT_GE(restartAt, 0);
    ASSERT_GT(seen.size(), size_t(restartAt + 10));
    EXPECT_EQ(seen[size_t(started) - 1].rgba, 0xFF000000u);
    // Halfway (30 frames of 60) about half red; at the end full red; never green or blue.
    const uint32_t half = seen[size_t(started) + 30].rgba;
    EXPECT_NEAR(int(redOf(half)), 128, 24) << std::hex << half;
    EXPECT_EQ(half & 0xFFFF00u, 0u) << std::hex << half;
    EXPECT_EQ(seen[size_t(started) + 65].rgba, 0xFF0000FFu);
    // The black screen covers the red fade for the frames of the restart.
    bool black = false;
    for (size_t i = size_t(restartAt); i < size_t(restartAt) + 10; ++i)
        black = black || seen[i].rgba == 0xFF000000u;
    EXPECT_TRUE(black);
    for (const char* name : {"fade_half.png", "fade_full.png"})
        EXPECT_TRUE(fs::exists(dir / name)) << name;
}

// Records, per presented frame, the pixels at the loading sprite's first two dots.
class DotRecorder : public host::Backend {
  public:
    explicit DotRecorder(std::vector<std::array<uint32_t, 2>>* seen) : seen_(seen) {}
    void presentFrame(uint64_t, const host::FrameView& view) override {
        const std::vector<uint8_t> rgba = host::frameToRgba(view);
        std::array<uint32_t, 2> dots{};
        for (int i = 0; i < 2; ++i)
            std::memcpy(&dots[size_t(i)], &rgba[(252 * 480 + 390 + 14 * i) * 4], 4);
        seen_->push_back(dots);
    }
    void queueAudio(const int16_t*, size_t) override {}
    uint32_t pollButtons() override { return 0; }
    bool running() override { return true; }
    bool ask(const std::string&, bool fallback) override { return fallback; }
    void flush() override {}

  private:
    std::vector<std::array<uint32_t, 2>>* seen_;
};

TEST_F(TarnProgramTest, TheLoadingSpriteFromTheDiscShowsWhenTheLoadingScreenStarts) {
    // The loading process reads its sprite set from the sample disc during the boot; shown,
    // it fades in over 15 frames and its dots' brightness runs along them.
    std::vector<std::array<uint32_t, 2>> seen;
    int started = -1;
    bool ready = false;
    stopAfter(240, [&](GameApplication*) {
        // Once the boot has finished (the main sequence is launched).
        if (started < 0 && g_frame >= 80 && KdProcessGetMainLaunchCount() == 1) {
            ASSERT_NE(g_pBmLoading, nullptr);
            ready = (g_pBmLoading->GetStatus() & Task::kStatusReady) != 0;
            BmLoadingStart();
            started = int(seen.size());
        }
    });
    host::setBackend(std::make_unique<DotRecorder>(&seen));
    runGame(kPastTheTitle);
    host::setBackend(nullptr);
    ASSERT_TRUE(ready);
    ASSERT_GE(started, 1);
    ASSERT_GT(seen.size(), size_t(started) + 90);
    EXPECT_EQ(seen[size_t(started) - 1][0] & 0xFFFFFFu, 0u);  // hidden before the start
    // Shown: both dots are grey or white, and over a loop of the motion each lights up.
    uint32_t least[2] = {0xFF, 0xFF}, most[2] = {0, 0};

    for (size_t i = size_t(started) + 20; i < size_t(started) + 90; ++i)
        for (size_t d = 0; d < 2; ++d) {
            const uint32_t dot = seen[i][d];
            EXPECT_EQ(dot & 0xFF, (dot >> 8) & 0xFF) << std::hex << dot;
            least[d] = std::min(least[d], dot & 0xFF);
            most[d] = std::max(most[d], dot & 0xFF);
        }
    for (size_t d = 0; d < 2; ++d) {
        EXPECT_GE(least[d], 0x40u);
        EXPECT_GE(most[d], 0xE0u);
    }
    EXPECT_EQ(g_pBmLoading, nullptr);  // destroyed with the processes at the end
}

TEST_F(TarnProgramTest, TheTitleScreensPartsLandWhereTheLayoutPlacesThem) {
    // The sample disc's title layout in screen pixels: the background over the whole screen,
    // the title band at (40, 44) 400 x 64 with its two bars at (16, 16) and (16, 40) inside it,
    // the start prompt at (150, 200) 180 x 18; the menu window stays closed until START opens
    // it at (150, 124) 180 x 116 with its four entries, 26 pixels apart from (160, 134).
    host::PadScript script;
    std::string error;
    ASSERT_TRUE(script.parse("700 START\n702 -\n", error)) << error;
    host::setPadScript(script);
    std::vector<FrameRecorder::Seen> frames;
    std::vector<uint8_t> shot, menu;
    host::setBackend(
        std::make_unique<FrameRecorder>(&frames, nullptr, [&](const std::vector<uint8_t>& rgba) {
            if (g_frame == 600 || g_frame == 750) {
                (g_frame == 600 ? shot : menu) = rgba;
                const char* name = g_frame == 600 ? "title.png" : "title_menu.png";
                host::writePng((fs::path(TEST_TMP_ROOT) / name).string(), rgba.data(), 480, 272);
            }
        }));
    stopAfter(755);
    runGame();
    host::setBackend(nullptr);
    ASSERT_EQ(shot.size(), size_t(480 * 272 * 4));
    ASSERT_EQ(menu.size(), size_t(480 * 272 * 4));
    const auto at = [](const std::vector<uint8_t>& rgba, int x, int y) {
        uint32_t p;
        std::memcpy(&p, &rgba[(size_t(y) * 480 + size_t(x)) * 4], 4);
        return p;
    };
    const uint32_t background = 0xFF3A2410u, band = 0xFF2070D0u, bar = 0xFFE0F0FFu;
    const uint32_t prompt = 0xFFFFFFFFu;
    struct Case {
        int x, y;
        uint32_t colour;
    };
    const Case cases[] = {
        {2, 2, background},     {477, 269, background}, {2, 269, background}, {477, 2, background},
        {38, 60, background},   {442, 60, background},  {41, 45, band},       {438, 106, band},
        {240, 50, band},        {57, 61, bar},          {422, 67, bar},       {57, 85, bar},
        {294, 91, bar},         {300, 88, band},        {151, 201, prompt},   {328, 216, prompt},
        {148, 210, background}, {240, 150, background},
    };
    for (const Case& c : cases) {
        const uint32_t p = at(shot, c.x, c.y);
        // The display keeps 16-bit colour: each channel within 8 of the layout's.
        int off = 0;
        for (int k = 0; k < 32; k += 8)
            off = std::max(off, std::abs(int((p >> k) & 0xFF) - int((c.colour >> k) & 0xFF)));
        EXPECT_LE(off, 8) << std::hex << p << " for " << c.colour << " at " << std::dec << c.x
                          << "," << c.y;
    }
    // The opened menu: the window over the prompt, its entries inside it, the band unmoved.
    const uint32_t window = at(menu, 152, 126), bg = at(menu, 2, 2);
    EXPECT_NE(window, bg);
    EXPECT_EQ(at(menu, 148, 130), bg);
    EXPECT_EQ(at(menu, 332, 230), bg);
    EXPECT_EQ(at(menu, 328, 238), window);
    EXPECT_EQ(at(menu, 240, 50), at(shot, 240, 50));
    for (int e = 0; e < 4; ++e) {
        const int top = 134 + 26 * e;
        EXPECT_NE(at(menu, 162, top + 2), window) << e;
        EXPECT_EQ(at(menu, 162, top + 2), at(menu, 317, top + 17)) << e;
        EXPECT_EQ(at(menu, 158, top + 2), window) << e;
        EXPECT_EQ(at(menu, 240, top + 22), window) << e;
    }
}

}  // namespace

namespace {

// Pixels of a frame, by half, that are not the clear colour (opaque red), below the top rows
// where the booted network test screen prints its lines.
struct Halves {
    int phase;
    int left, right;
};
Halves countHalves(int phase, const std::vector<uint8_t>& rgba) {
    Halves h{phase, 0, 0};
    for (int y = 64; y < 272; ++y)
        for (int x = 0; x < 480; ++x) {
            uint32_t p;
            std::memcpy(&p, &rgba[(size_t(y) * 480 + size_t(x)) * 4], 4);
            if (p != 0xFF0000FFu)
                ++(x < 240 ? h.left : h.right);
        }
    return h;
}

TEST_F(TarnProgramTest, StaticBoxesOfAPackageDrawAtTheirPlacementsAndCullByCell) {
    // The disc's test map: two boxes on a height field, each its own static entity; the view
    // cell below x = 0 sees both, the one above sees only the first.
    std::vector<Halves> seen;
    std::vector<FrameRecorder::Seen> frames;
    std::vector<uint8_t> lastFrame;
    int phase = 0;
    // The last frame of each phase goes to a PNG when the next phase begins.
    host::setBackend(
        std::make_unique<FrameRecorder>(&frames, nullptr, [&](const std::vector<uint8_t>& rgba) {
            if (!seen.empty() && seen.back().phase != phase && seen.back().phase > 0)
                host::writePng((fs::path(TEST_TMP_ROOT) /
                                ("static_boxes_" + std::to_string(seen.back().phase) + ".png"))
                                   .string(),
                               lastFrame.data(), 480, 272);
            lastFrame = rgba;
            seen.push_back(countHalves(phase, rgba));
        }));
    uint64_t package = 0, ground = 0;
    KdScene* scene = nullptr;
    int placed = 0, sceneFrame = -1;
    float boxY[2] = {0, 0};
    float groundY[2] = {-1, -1};
    std::vector<int> visibleA, visibleB;
    stopAfter(200, [&](GameApplication*) {
        ResourceServer* rs = ResourceServer::GetInstance();
        if (g_frame >= 80)
            SvSetClearColorF(1.0f, 0.0f, 0.0f, 1.0f);
        if (g_frame == 80) {
            package = RcsvCreateResource(kRcsvTypePackage, "/data/qz", "test_static_boxes.qze");
            ASSERT_NE(package, 0u);
            RcsvEnableResource(package);
        }
        if (package && !scene && rs->GetResourceStatus(package) == kRcsvStatusLoaded) {
            scene = SceneServer::CreateScene(rs->GetData(package), rs->GetDataSize(package));
            ASSERT_NE(scene, nullptr);
            scene->SetEntityParent(SceneServer::GetInstance());
            scene->AddHookTable(BmGetMapParameterTypeTable());
            scene->Build();
            EXPECT_EQ(scene->GetLinkCount(), 2);
            EXPECT_EQ(scene->EnablePvs(), 1);
            EXPECT_EQ(scene->EnableResource(2), 1);
            ground = QzPackage::GetHandle(scene->GetObjectRecord(2));
            sceneFrame = g_frame;
        }
        if (!scene)
            return;
        if (!placed && scene->AreEntitiesReady() &&
            rs->GetResourceStatus(ground) == kRcsvStatusLoaded) {
            // The boxes' placements stand on the ground the height field gives there.
            KdHeightField field(static_cast<const uint8_t*>(rs->GetData(ground)),
                                rs->GetDataSize(ground));
            for (int b = 0; b < 2; ++b) {
                auto* e = dynamic_cast<KdEntityStatic*>(scene->FindLink(uint32_t(b + 1)));
                ASSERT_NE(e, nullptr);
                ASSERT_EQ(e->GetPlacementCount(), 1);
                ASSERT_NE(e->GetModelObject(0), nullptr);
                const KdStaticPlacement* p = e->GetPlacement(0);
                boxY[b] = p->position[1] - 3.0f;
                groundY[b] = field.GetHeight(p->position[0], p->position[2], nullptr, nullptr);
            }
            placed = g_frame;
        }
        if (!placed || !scene->GetPvsHandle())
            return;
        // Phase 1 from the cell that sees both, phase 2 from the one that hides the second.
        phase = g_frame < placed + 30 ? 1 : 2;
        SvCamera* camera = g_pEnvServer->cameraB;
        const SvVector eye = {phase == 1 ? -5.0f : 5.0f, 6.0f, 40.0f, 1.0f};
        const SvVector target = {0.0f, 2.0f, 0.0f, 1.0f};
        camera->Set(&eye, &target, 0);
        scene->UpdateVisibility(nullptr);
        (phase == 1 ? visibleA : visibleB) = {scene->FindLink(1)->visible,
                                              scene->FindLink(2)->visible};
        if (g_frame == 190) {
            SceneServer::DestroyScene(scene);
            scene = nullptr;
            rs->DisableResource(package);
            rs->DestroyResource(package);
            package = 0;
            phase = 3;
        }
    });
    runGame(kPastTheTitle);
    host::setBackend(nullptr);
    ASSERT_GT(sceneFrame, 0);
    ASSERT_GT(placed, 0);
    for (int b = 0; b < 2; ++b)
        EXPECT_NEAR(boxY[b], groundY[b], 1e-4f) << b;
    EXPECT_EQ(visibleA, (std::vector<int>{1, 1}));
    EXPECT_EQ(visibleB, (std::vector<int>{1, 0}));
    // The last frame of each phase: both halves drawn, then only one.
    const Halves* last[3] = {};
    for (const Halves& s : seen)
        if (s.phase >= 1 && s.phase <= 2)
            last[s.phase] = &s;
    ASSERT_NE(last[1], nullptr);
    ASSERT_NE(last[2], nullptr);
    EXPECT_GT(last[1]->left, 200);
    EXPECT_GT(last[1]->right, 200);
    // The second box (right of the first) is the one the cell hides.
    EXPECT_GT(last[2]->left, 200);
    EXPECT_EQ(last[2]->right, 0);
    EXPECT_EQ(ResourceServer::GetInstance() ? 1 : 0, 0);  // the servers are gone at the end
}

}  // namespace

class TarnBootArgumentTest : public TarnProgramTest {
  protected:
    void expectBoot(const char* argument, const char* main) {
        Task* booted = nullptr;
        Task* found = nullptr;
        stopAfter(150, [&](GameApplication* app) {
            if (g_frame == 1) {
                EXPECT_STREQ(app->GetBootProcess(), argument);
            }
            if (g_frame == 140) {
                booted = KdProcessGetMainProcess();
                found = KdProcessFindProcess(main);
            }
        });
        runGame(argument);
        EXPECT_NE(booted, nullptr) << argument;
        EXPECT_EQ(booted, found) << argument;
    }
};

TEST_F(TarnBootArgumentTest, ARegisteredProcessIsBootedInsteadOfTheMainSequence) {
    expectBoot("NetworkTest", "NetworkTest");
}

TEST_F(TarnBootArgumentTest, AnUnknownNameKeepsTheMainSequence) {
    expectBoot("NoSuchProcess", "Tarn");
}

namespace {

// Pixels of a frame near a colour (each channel within `within`).
struct Rect {
    int x0, y0, x1, y1;  // x1, y1 excluded
};

// Pixels of a 480 x 272 frame within `rect` near the colour.
// Calls `f(x, y)` for each pixel in `rect` within `within` of the colour.
template <class F>
void eachNearIn(const std::vector<uint8_t>& rgba, Rect rect, uint32_t r, uint32_t g, uint32_t b,
                int within, F f) {
    for (int y = std::max(rect.y0, 0); y < std::min(rect.y1, 272); ++y)
        for (int x = std::max(rect.x0, 0); x < std::min(rect.x1, 480); ++x) {
            const size_t i = (size_t(y) * 480 + size_t(x)) * 4;
            if (i + 3 < rgba.size() && std::abs(int(rgba[i]) - int(r)) < within &&
                std::abs(int(rgba[i + 1]) - int(g)) < within &&
                std::abs(int(rgba[i + 2]) - int(b)) < within)
                f(x, y);
        }
}

int countNearIn(const std::vector<uint8_t>& rgba, Rect rect, uint32_t r, uint32_t g, uint32_t b,
                int within = 40) {
    int n = 0;
    eachNearIn(rgba, rect, r, g, b, within, [&](int, int) { ++n; });
    return n;
}

int countNear(const std::vector<uint8_t>& rgba, uint32_t r, uint32_t g, uint32_t b,
              int within = 40) {
    return countNearIn(rgba, {0, 0, 480, 272}, r, g, b, within);
}

// The mean row of the pixels near the colour (-1 without any).
double meanRowNear(const std::vector<uint8_t>& rgba, uint32_t r, uint32_t g, uint32_t b,
                   int within = 40) {
    double sum = 0.0;
    int n = 0;
    eachNearIn(rgba, {0, 0, 480, 272}, r, g, b, within, [&](int, int y) {
        sum += y;
        ++n;
    });
    return n ? sum / n : -1.0;
}

}  // namespace

TEST_F(TarnProgramTest, TheBattlesCloseUpShowsItsAreasGroundAndScenery) {
    host::PadScript script;
    std::string error;
    ASSERT_TRUE(script.parse(kTitleStartToBattle, error)) << error;
    host::setPadScript(script);
    std::vector<FrameRecorder::Seen> frames;
    std::vector<uint8_t> overview, closeUp, turned;
    int closeUpFrame = 0;
    uint32_t bitInCloseUp = 0;
    float turnedEyeX = 0.0f;
    // The rock's and the house's shown words, before and after the turn.
    std::vector<int> shown[2] = {{-1, -1}, {-1, -1}};
    int32_t cells = 0;
    host::setBackend(
        std::make_unique<FrameRecorder>(&frames, nullptr, [&](const std::vector<uint8_t>& rgba) {
            // The last frame before the close-up, one 30 frames into it and one after the turn.
            if (!closeUpFrame)
                overview = rgba;
            else if (g_frame == closeUpFrame + 30)
                closeUp = rgba;
            else if (g_frame == closeUpFrame + 70)
                turned = rgba;
        }));
    stopAfter(1300, [&](GameApplication*) {
        SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance();
        if (closeUpFrame && entities) {
            bitInCloseUp = entities->GetFlags() & SlgMapEntityServer::kCloseUp;
            const int at = g_frame == closeUpFrame + 30 ? 0 : g_frame == closeUpFrame + 70 ? 1 : -1;
            if (at >= 0)
                for (SlgMapEntity* e = entities->GetNextEntity(nullptr, 0, -1); e;
                     e = entities->GetNextEntity(e, 0, -1))
                    if (e->GetCellCount() > 0) {
                        shown[at][e->GetOwner()->GetPositionRef()->x < 0.0f ? 0 : 1] =
                            e->GetOwner()->visible;
                        // Two visibility spheres in one cell give one cell record.
                        cells = std::max(cells, e->GetCellCount());
                    }
            // The camera turns round the soldier until its eye stands right of x = 0.
            if (g_frame == closeUpFrame + 31 && CamSys::GetInstance())
                CamSys::GetInstance()->yaw = 0x4000;
            if (at == 1 && g_pEnvServer) {
                SvVector eye;
                g_pEnvServer->GetCamera(1)->GetPosition(&eye);
                turnedEyeX = eye.x;
            }
        }
        if (closeUpFrame || !g_pSlgSystem || g_pSlgSystem->GetCurrentNumber() != 2 || !entities)
            return;
        // Once the area's ground and two pieces of scenery have loaded, the soldier's close-up
        // (not animated, so it applies at once); the computer's soldier took serial 1 at boot.
        int loaded = 0;
        for (SlgMapEntity* e = entities->GetNextEntity(nullptr, 0, -1); e;
             e = entities->GetNextEntity(e, 0, -1))
            loaded += (e->GetFlags() & SlgMapEntity::kLoaded) ? 1 : 0;
        if (loaded < 3 || g_frame < 1200)
            return;
        CamSysEventParam p(true);
        p.SetFromUnit(131072, 0x8000, 2);
        CamSysRunEvent(new CamSysCloseUpEvent(p), 0);
        closeUpFrame = g_frame;
    });
    runGame();
    host::setBackend(nullptr);
    ASSERT_GT(closeUpFrame, 0);
    EXPECT_EQ(bitInCloseUp, 0x8000u);
    host::writePng((fs::path(TEST_TMP_ROOT) / "battle_overview.png").string(), overview.data(), 480,
                   272);
    host::writePng((fs::path(TEST_TMP_ROOT) / "battle_close_up.png").string(), closeUp.data(), 480,
                   272);
    // Before the close-up nothing of the map is drawn (the area selection's map picture, as
    // green as the ground, is: the scenery tells the map); in it the ground's two greens, the
    // grey rock and the red house show.
    EXPECT_EQ(countNear(overview, 0x80, 0x78, 0x70, 12) + countNear(overview, 0xB0, 0x50, 0x30, 12),
              0);
    EXPECT_GT(countNear(closeUp, 0x46, 0x7A, 0x3C) + countNear(closeUp, 0x58, 0x94, 0x4E), 2000);
    EXPECT_GT(countNear(closeUp, 0x80, 0x78, 0x70, 12), 10);
    EXPECT_GT(countNear(closeUp, 0xB0, 0x50, 0x30, 12), 10);
    // Turned so that the eye stands in the right view cell, which does not see the left half of
    // the ground: the rock there is culled, the house stays.
    host::writePng((fs::path(TEST_TMP_ROOT) / "battle_turned.png").string(), turned.data(), 480,
                   272);
    EXPECT_GT(turnedEyeX, 0.0f);
    EXPECT_EQ(cells, 1);
    EXPECT_EQ(shown[0], (std::vector<int>{1, 1}));
    EXPECT_EQ(shown[1], (std::vector<int>{0, 1}));
    // (The loading dots at the bottom right, whose brightness runs along them, are left out.)
    const Rect dots{380, 240, 480, 272};
    EXPECT_EQ(
        countNear(turned, 0x80, 0x78, 0x70, 12) - countNearIn(turned, dots, 0x80, 0x78, 0x70, 12),
        0);
    EXPECT_GT(countNear(turned, 0xB0, 0x50, 0x30, 12), 10);
}

namespace {

// The aiming display's messages of the attack run: the target marker (55) and the shots to
// destroy (50), recorded on their way to the interface.
SlgAimDisplayHooks g_interfaceAimHooks = {};
int32_t g_bestMarker = -1, g_shotsShown = -1;
void recordAimMessage(int32_t id, int32_t value, int32_t second, const SvVector* a,
                      const SvVector* b) {
    if (id == 55)
        g_bestMarker = std::max(g_bestMarker, value);
    if (id == 50)
        g_shotsShown = std::max(g_shotsShown, value);
    if (g_interfaceAimHooks.message)
        g_interfaceAimHooks.message(id, value, second, a, b);
}

}  // namespace

// Plays the pad script `tools/<name>`; false (with the reason) when it cannot be read.
::testing::AssertionResult playToolsPadScript(const char* name) {
    std::ifstream in(fs::path(SOURCE_ROOT) / "tools" / name);
    if (!in.good())
        return ::testing::AssertionFailure() << name << " not found";
    const std::string pad((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    host::PadScript script;
    std::string error;
    if (!script.parse(pad, error))
        return ::testing::AssertionFailure() << name << ": " << error;
    host::setPadScript(script);
    return ::testing::AssertionSuccess();
}

TEST_F(TarnProgramTest, TheAttackRunsShotHitsTheComputersSoldier) {
    // The README's attack run: the player's soldier aims at the computer's and fires.
    ASSERT_TRUE(playToolsPadScript("tarn-attack.pad"));
    constexpr int32_t kComputersSoldier = 1090613248;
    int32_t hpBefore = -1, hpAfter = -1;
    g_bestMarker = g_shotsShown = -1;
    int attackFrames = 0, flashes = 0, trails = 0, hits = 0, soldierInAttack = 0;
    std::vector<FrameRecorder::Seen> frames;
    int32_t state = -1;
    host::setBackend(
        std::make_unique<FrameRecorder>(&frames, nullptr, [&](const std::vector<uint8_t>& rgba) {
            // While it aims, the camera is behind the soldier: its yellow figure fills the
            // lower middle of the picture.
            if (state == 9)
                soldierInAttack = std::max(soldierInAttack, countNear(rgba, 0xF0, 0xD8, 0x00, 24));
        }));
    stopAfter(1710, [&](GameApplication*) {
        state = g_pSlgSystem ? g_pSlgSystem->GetCurrentNumber() : -1;
        SlgUnit* target = SlgFindUnit(kComputersSoldier);
        if (target && hpBefore < 0)
            hpBefore = target->GetHp();
        // The lowest it fell to (the battle's end restores its member).
        if (target && (hpAfter < 0 || target->GetHp() < hpAfter))
            hpAfter = target->GetHp();
        attackFrames += state == 9;
        if (SlgGetAimDisplayHooks().message != recordAimMessage) {
            g_interfaceAimHooks = SlgGetAimDisplayHooks();
            SlgAimDisplayHooks hooks = g_interfaceAimHooks;
            hooks.message = recordAimMessage;
            SlgSetAimDisplayHooks(&hooks);
        }
        if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
            if (SlgSoftEffectSystem* soft = fx->GetSoftEffects()) {
                flashes += soft->GetGunFireList().Count() > 0;
                trails += soft->GetShotTrailList().Count() > 0;
                hits += soft->GetHitList().Count() + soft->GetGeneralList().Count() > 0;
            }
    });
    runGame();
    host::setBackend(nullptr);
    if (SlgGetAimDisplayHooks().message == recordAimMessage)
        SlgSetAimDisplayHooks(&g_interfaceAimHooks);
    EXPECT_GT(attackFrames, 60);
    // The muzzle flash, the tracer and the hit each showed.
    EXPECT_GT(flashes, 0);
    EXPECT_GT(trails, 0);
    EXPECT_GT(hits, 0);
    // The shot's damage: the rifle's power of 40 against a soldier of 60 hit points without
    // armour, within the proper range.
    EXPECT_EQ(hpBefore, 60);
    EXPECT_EQ(hpAfter, 20);
    EXPECT_GT(soldierInAttack, 5000);
    // The aim camera's line meets the computer's soldier: the marker of another side's unit (2)
    // and the damage preview's shots to destroy it (40 of 60 hit points: 2; 1 once it is hit).
    EXPECT_EQ(g_bestMarker, 2);
    EXPECT_EQ(g_shotsShown, 2);
}

TEST_F(TarnProgramTest, TheBattleRunShowsTheMapAndTheSoldierOnceItIsSelected) {
    // The README's battle run: the player selects the soldier, steers it and ends its action.
    ASSERT_TRUE(playToolsPadScript("tarn-battle.pad"));
    std::vector<FrameRecorder::Seen> frames;
    // Per battle state (the state running when the frame was drawn): the most ground pixels a
    // frame showed, and the frame of MOVE that showed the most.
    int32_t state = -1;
    int selections = 0;
    int mostBeforeSelection = 0, mostAfterTheAction = 0, mostInMove = 0;
    int faceBeforeSelection = 0, faceInMove = 0;
    int radarChipsInMove = 0, bodyBarInMove = 0;
    int soldierBeforeSelection = 0, soldierAfterTheAction = 0;
    std::vector<uint8_t> moving;
    // The last frame of the first unit selection.
    std::vector<uint8_t> selecting;
    uint32_t closeUpBitInMove = 0;
    // The soldier's yellow pixels of each MOVE frame, as a hash of where they lie.
    std::vector<uint64_t> soldierInMove;
    host::setBackend(
        std::make_unique<FrameRecorder>(&frames, nullptr, [&](const std::vector<uint8_t>& rgba) {
            const int ground =
                countNear(rgba, 0x46, 0x7A, 0x3C) + countNear(rgba, 0x58, 0x94, 0x4E);
            // The area selection's map picture is as green as the ground and the texts' grey
            // edges are near the rock's: outside the close-up the map shows by its house.
            const int scenery = countNear(rgba, 0xB0, 0x50, 0x30, 12);
            // The status panels' face box of the sample layout.
            const int face = countNear(rgba, 0xC0, 0x90, 0x60, 12);
            const int soldier = countNear(rgba, 0xF0, 0xD8, 0x00, 24);
            if (selections == 1 && state == 2) {
                mostBeforeSelection = std::max(mostBeforeSelection, scenery);
                faceBeforeSelection = std::max(faceBeforeSelection, face);
                soldierBeforeSelection = std::max(soldierBeforeSelection, soldier);
                selecting = rgba;
            } else if (selections >= 2 && state == 2) {
                mostAfterTheAction = std::max(mostAfterTheAction, scenery);
                soldierAfterTheAction = std::max(soldierAfterTheAction, soldier);
            }
            if (state == 8 && ground > mostInMove) {
                mostInMove = ground;
                moving = rgba;
            }
            if (state == 8) {
                uint64_t h = 1469598103934665603ull;
                for (size_t i = 0; i + 3 < rgba.size(); i += 4)
                    if (std::abs(rgba[i] - 0xF0) <= 24 && std::abs(rgba[i + 1] - 0xD8) <= 24 &&
                        rgba[i + 2] <= 24)
                        h = (h ^ i) * 1099511628211ull;
                soldierInMove.push_back(h);
                faceInMove = std::max(faceInMove, face);
                // The radar's own-side chips and the status panel's body bar.
                radarChipsInMove = std::max(radarChipsInMove, countNear(rgba, 0x40, 0xA0, 0xFF, 8));
                bodyBarInMove = std::max(bodyBarInMove, countNear(rgba, 0x60, 0xD0, 0x40, 8));
            }
        }));
    // How far the soldier walked from where its MOVE began (its walk's root movement), and how
    // many frames its own MOVE state ran before it left its place.
    SvVector moveStart{};
    float walked = -1.0f;
    int unitMoveFrames = 0, framesBeforeLeaving = -1;
    // Frames of MOVE whose scene ribbons run from the acting soldier to the one target it sees.
    int ribbonFrames = 0;
    std::set<int32_t> ribbonTargets;
    stopAfter(1710, [&](GameApplication*) {
        const int32_t n = g_pSlgSystem ? g_pSlgSystem->GetCurrentNumber() : -1;
        if (n == 2 && state != 2)
            ++selections;
        // Only the player's phase counts: the computer's soldier has its own MOVE afterwards.
        const int32_t before = state;
        state = BmGetActiveBattlePhase() == 0 ? n : -1;
        if (state == 8)
            if (SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance())
                closeUpBitInMove |= entities->GetFlags() & SlgMapEntityServer::kCloseUp;
        if (SlgScoutServer* scout = state == 8 ? SlgScoutServer::GetInstance() : nullptr) {
            const SlgScoutDirection& ribbons = scout->GetDirection();
            if (ribbons.GetOwner() == 131072 && ribbons.IsDrawing() && ribbons.GetUsed() == 1) {
                ++ribbonFrames;
                for (int32_t i = 0; i < SlgScoutDirection::kSlots; ++i)
                    if (ribbons.GetSlot(i).target != -1 && ribbons.GetSlot(i).widthReady)
                        ribbonTargets.insert(ribbons.GetSlot(i).target);
            }
        }
        if (SlgUnit* own = state == 8 ? SlgFindUnit(131072) : nullptr) {
            const SvVector* p = own->GetPositionRef();
            if (before != 8)
                moveStart = *p;
            walked = std::max(walked, std::hypot(p->x - moveStart.x, p->z - moveStart.z));
            if (own->GetStateId() == kSlgUnitStateMove) {
                if (framesBeforeLeaving < 0 && walked > 0.0f)
                    framesBeforeLeaving = unitMoveFrames;
                ++unitMoveFrames;
            }
        }
    });
    runGame();
    host::setBackend(nullptr);
    ASSERT_FALSE(moving.empty());
    host::writePng((fs::path(TEST_TMP_ROOT) / "battle_move.png").string(), moving.data(), 480, 272);
    // Nothing of the map while the phase waits for the selection; the soldier's close-up shows the
    // ground, the grey rock and the red house while it acts; the return to the overview takes them
    // away again.
    EXPECT_EQ(mostBeforeSelection, 0);
    EXPECT_EQ(closeUpBitInMove, 0x8000u);
    // The acting soldier is the operated unit: its ribbon runs to the computer's soldier.
    EXPECT_GT(ribbonFrames, 30);
    EXPECT_EQ(ribbonTargets, std::set<int32_t>{1090613248});
    EXPECT_GT(mostInMove, 2000);
    EXPECT_GT(countNear(moving, 0x80, 0x78, 0x70, 12), 10);
    EXPECT_GT(countNear(moving, 0xB0, 0x50, 0x30, 12), 10);
    EXPECT_GE(selections, 2);
    EXPECT_EQ(mostAfterTheAction, 0);
    // The soldier stands in its close-up: its yellow figure, loaded from its unit files, in the
    // middle of the picture where the camera behind it looks, and nowhere else. The overview
    // draws it before the first selection, where the area selection's map picture covers it;
    // the return from the action takes it out of the picture (the overview shows only the
    // units always visible, and the soldier is not one).
    const int soldier = countNear(moving, 0xF0, 0xD8, 0x00, 24);
    EXPECT_GT(soldier, 150);
    EXPECT_EQ(countNearIn(moving, {200, 80, 280, 192}, 0xF0, 0xD8, 0x00, 24), soldier);
    EXPECT_EQ(soldierBeforeSelection, 0);
    EXPECT_EQ(soldierAfterTheAction, 0);
    // Its model container's head cover is drawn with it, posed by the body: over its head, in
    // the same box, above the middle of the yellow figure.
    const int cover = countNearIn(moving, {200, 80, 280, 192}, 0xC0, 0xA0, 0x80, 12);
    EXPECT_GT(cover, 20);
    EXPECT_EQ(countNear(moving, 0xC0, 0xA0, 0x80, 12), cover);
    EXPECT_LT(meanRowNear(moving, 0xC0, 0xA0, 0x80, 12), meanRowNear(moving, 0xF0, 0xD8, 0x00, 24));
    // It walks while the stick is held: its figure bobs and rolls, so its pixels change from
    // frame to frame of MOVE; once the stick is let go it stands, and the last frames of MOVE
    // show one figure.
    // (The second quarter of MOVE: the camera has closed up and holds still behind it.)
    const size_t n = soldierInMove.size();
    ASSERT_GT(n, 40u);
    const std::set<uint64_t> shapes(soldierInMove.begin() + long(n / 4),
                                    soldierInMove.begin() + long(n / 2));
    EXPECT_GT(shapes.size(), 5u) << n;
    const std::set<uint64_t> last(soldierInMove.end() - 10, soldierInMove.end());
    EXPECT_EQ(last.size(), 1u);
    // The walk carries it over the ground while the stick is held, from before the stand's
    // 10-tick cross-fade into the walk is over (5 frames at 30 frames a second).
    EXPECT_GT(walked, 10.0f);
    EXPECT_GE(framesBeforeLeaving, 0);
    EXPECT_LT(framesBeforeLeaving, 5) << unitMoveFrames;
    // The unit selection shows the panel of the unit under the cursor (18) once the cursor is on
    // the soldier; MOVE opens the acting unit's (16) and, once the target lock finds the
    // computer's soldier near the camera's line, the target's: two 36 x 36 face boxes over the
    // close-up.
    EXPECT_GT(faceBeforeSelection, 1000);
    EXPECT_GT(faceInMove, 2 * 1200);
    EXPECT_LE(faceInMove, 2 * 36 * 36);
    // MOVE's radar shows the soldiers' 4 x 4 chips; the panel's gauge is a 6-pixel bar as wide
    // as the body value.
    EXPECT_GE(radarChipsInMove, 16);
    EXPECT_GE(bodyBarInMove, 6 * 20);
    // The unit selection's map picture carries the chip manager's chips: the player's soldier
    // and vehicle (blue, 8 x 8 less the class and heading marks) and the computer's soldier
    // (red); at the bottom left the influence gauge shows its level box (16 x 16).
    ASSERT_FALSE(selecting.empty());
    host::writePng((fs::path(TEST_TMP_ROOT) / "battle_select.png").string(), selecting.data(), 480,
                   272);
    const Rect map{112, 16, 368, 272};
    EXPECT_GE(countNearIn(selecting, map, 0x40, 0xA0, 0xFF, 8), 2 * 56);
    EXPECT_LE(countNearIn(selecting, map, 0x40, 0xA0, 0xFF, 8), 2 * 64);
    EXPECT_GE(countNearIn(selecting, map, 0xFF, 0x50, 0x40, 8), 56);
    EXPECT_LE(countNearIn(selecting, map, 0xFF, 0x50, 0x40, 8), 64);
    // The sample stronghold, which nobody holds: its grey owner box (10 x 10) around its icon
    // (6 x 6), with its state mark (2 x 2) in the box's corner.
    EXPECT_EQ(countNearIn(selecting, map, 0x80, 0x80, 0x80, 8), 6 * 6);
    EXPECT_EQ(countNearIn(selecting, map, 0x40, 0x40, 0x40, 8), 2 * 2);
    EXPECT_EQ(countNearIn(selecting, map, 0xA0, 0xA0, 0xA0, 8), 10 * 10 - 6 * 6 - 2 * 2);
    // The level box holds the level's digit 0 from the model's digit strip: 14 white dots of
    // 2 x 2 (the strip is filtered, so its edges blend into the box).
    const int levelDigit = countNearIn(selecting, {7, 231, 23, 247}, 0xFF, 0xFF, 0xFF, 56);
    EXPECT_EQ(levelDigit, 14 * 4);
    EXPECT_EQ(countNearIn(selecting, {4, 228, 140, 250}, 0x40, 0xA0, 0xE0, 24) + levelDigit,
              16 * 16);
    // The command point gauge at the top left: the turn "01" on its plate (10 + 14 dots) and one
    // green 8 x 12 cell, the point the player's leading soldier gave the phase.
    EXPECT_EQ(countNearIn(selecting, {30, 6, 66, 26}, 0xFF, 0xFF, 0xFF, 56), (10 + 14) * 4);
    EXPECT_EQ(countNearIn(selecting, {70, 8, 274, 24}, 0x40, 0xC0, 0x40, 8), 8 * 12);
    // The mission map at the right: the sample map's one area (24 x 24, grey: no side holds a
    // stronghold there) inside the current area's white cursor, two pixels wide around it.
    EXPECT_EQ(countNearIn(selecting, {380, 112, 472, 184}, 0x70, 0x70, 0x70, 8), 24 * 24);
    EXPECT_EQ(countNearIn(selecting, {412, 136, 440, 164}, 0xFF, 0xFF, 0xFF, 8), 28 * 28 - 24 * 24);
    // Under it the area's count and limit, "2/6" (the player's soldier and vehicle), cut from the
    // common model's 7 x 10 digit strip at the count's pitch of 7: a pixel for each dot of the
    // three glyphs (the strip is filtered, so the dots land a little dimmed), nothing of their
    // neighbours.
    const tarnfix::GimImage strip = tarnfix::digitStrip(7, 10);
    const auto lit = [&strip](int glyph) {
        int n = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 7 * glyph; x < 7 * glyph + 7; ++x)
                n += strip.texels[size_t(y * strip.width + x)] == 0xFFFFFFFFu;
        return n;
    };
    EXPECT_EQ(countNearIn(selecting, {380, 165, 472, 184}, 0xFF, 0xFF, 0xFF, 64),
              lit(2) + lit(11) + lit(6));
}

TEST_F(TarnProgramTest, ThePhaseRunsComputerSoldierWalksItsRouteAndShootsThePlayersSoldier) {
    // The README's phase run: the player ends the first phase and the computer's soldier, which
    // the player's side discovered at BOOT, walks its route in the computer's phase, then its
    // unit AI picks the player's soldier, which its side discovered too, and fires at it.
    ASSERT_TRUE(playToolsPadScript("tarn-phase.pad"));
    constexpr int32_t kComputersSoldier = 1090613248;
    constexpr int32_t kPlayersSoldier = 131072;
    int32_t phase = -1, state = -1, hpBefore = -1, hpAfter = -1;
    int phasesBack = 0, moveFrames = 0, hiddenInMove = 0, hiddenInPlayersPhase = 0;
    int attackFrames = 0, flashes = 0, trails = 0, hits = 0;
    SvVector moveStart{};
    float walked = -1.0f;
    stopAfter(1910, [&](GameApplication*) {
        const int32_t now = BmGetActiveBattlePhase();
        phasesBack += phase == 1 && now == 0;
        phase = now;
        const int32_t before = state;
        state = g_pSlgSystem ? g_pSlgSystem->GetCurrentNumber() : -1;
        if (SlgUnit* target = SlgFindUnit(kPlayersSoldier)) {
            if (hpBefore < 0)
                hpBefore = target->GetHp();
            if (hpAfter < 0 || target->GetHp() < hpAfter)
                hpAfter = target->GetHp();
        }
        if (phase == 1 && state == 9) {
            ++attackFrames;
            if (SlgEffectManager* fx = SlgEffectManager::GetInstance())
                if (SlgSoftEffectSystem* soft = fx->GetSoftEffects()) {
                    flashes += soft->GetGunFireList().Count() > 0;
                    trails += soft->GetShotTrailList().Count() > 0;
                    hits += soft->GetHitList().Count() + soft->GetGeneralList().Count() > 0;
                }
        }
        SlgUnit* soldier = SlgFindUnit(kComputersSoldier);
        if (!soldier)
            return;
        const int hidden = (soldier->GetHiddenFlags() & SlgCollisionObject::kHidden4) != 0;
        if (phase == 0 && state == 2)
            hiddenInPlayersPhase += hidden;
        if (phase != 1 || state != 8)
            return;
        const SvVector* p = soldier->GetPositionRef();
        if (before != 8)
            moveStart = *p;
        ++moveFrames;
        hiddenInMove += hidden;
        walked = std::max(walked, std::hypot(p->x - moveStart.x, p->z - moveStart.z));
    });
    runGame();
    // Shown in both phases (discovered), it walks the route at its walk's pace: about a unit a
    // frame over the 50 units of its route.
    EXPECT_EQ(hiddenInPlayersPhase, 0);
    EXPECT_GT(moveFrames, 50);
    EXPECT_EQ(hiddenInMove, 0);
    EXPECT_GT(walked, 40.0f);
    // Its attack: the flash, the tracer and the hit, and the rifle's 40 off the player's
    // soldier's 60 hit points; then the phase returns to the player.
    EXPECT_GT(attackFrames, 30);
    EXPECT_GT(flashes, 0);
    EXPECT_GT(trails, 0);
    EXPECT_GT(hits, 0);
    EXPECT_EQ(hpBefore, 60);
    EXPECT_EQ(hpAfter, 20);
    EXPECT_EQ(phasesBack, 1);
}

TEST_F(TarnProgramTest, TheSoldierBehindTheHouseStaysHiddenUntilItWalksIntoSight) {
    // The README's hidden run, on the disc whose house blocks sight with a second computer
    // soldier behind it: the player ends two phases, and in the computer's phases each of its
    // soldiers walks a route.
    fs::remove_all(disc_);
    TarnDiscOptions options;
    options.beyondSightSoldier = true;
    ASSERT_TRUE(writeTarnDisc(disc_.string(), options));
    ASSERT_TRUE(playToolsPadScript("tarn-hidden.pad"));
    constexpr int32_t kNearSoldier = 1090613248, kHiddenSoldier = 1090678785;
    int playersPhaseFrames = 0, hiddenAndUnknown = 0, nearShown = 0, shownBeforeFound = 0;
    int discovered = -1, shown = -1;
    float walkedWhenFound = -1.0f;
    stopAfter(3010, [&](GameApplication*) {
        SlgUnit* near = SlgFindUnit(kNearSoldier);
        SlgUnit* hidden = SlgFindUnit(kHiddenSoldier);
        if (!near || !hidden || BmGetActiveBattlePhase() < 0)
            return;
        const bool isHidden = (hidden->GetHiddenFlags() & SlgCollisionObject::kHidden4) != 0;
        const bool known = SlgScoutIsUnitDiscovered(kHiddenSoldier, 0) != 0;
        if (discovered < 0 && known) {
            discovered = g_frame;
            const SvVector* p = hidden->GetPositionRef();
            walkedWhenFound = std::hypot(p->x - 56.0f, p->z - 40.0f);
        }
        if (shown < 0 && !isHidden)
            shown = g_frame;
        shownBeforeFound += !isHidden && !known;
        // In the player's first phase (selecting a unit) the far one is neither known nor drawn.
        if (BmGetActiveBattlePhase() == 0 && g_pSlgSystem &&
            g_pSlgSystem->GetCurrentNumber() == 2 && discovered < 0) {
            ++playersPhaseFrames;
            hiddenAndUnknown += isHidden && !known;
            nearShown += (near->GetHiddenFlags() & SlgCollisionObject::kHidden4) == 0;
        }
    });
    runGame();
    EXPECT_GT(playersPhaseFrames, 0);
    EXPECT_EQ(hiddenAndUnknown, playersPhaseFrames) << "seen through the house";
    EXPECT_EQ(nearShown, playersPhaseFrames) << "the soldier in the open, found at BOOT";
    // Found once its route has taken it out from behind the house, and drawn from then on.
    ASSERT_GT(discovered, 0);
    EXPECT_GT(walkedWhenFound, 20.0f);
    EXPECT_GE(shown, discovered);
    EXPECT_EQ(shownBeforeFound, 0);
}

TEST_F(TarnBootArgumentTest, TheVehicleCheckerBuildsTheSampleVehicleAndTurnsIt) {
    // The README's checker run: a circle press once the checker runs builds body 1 with turret
    // 2 from the sample disc's parts files and colour packs.
    ASSERT_TRUE(playToolsPadScript("vehicle-checker.pad"));
    std::vector<FrameRecorder::Seen> frames;
    // Per frame: the hull pack's olive and the turret pack's darker green, and where the hull's
    // pixels lie.
    std::vector<int> hull, turret;
    std::vector<uint64_t> hullAt;
    host::setBackend(
        std::make_unique<FrameRecorder>(&frames, nullptr, [&](const std::vector<uint8_t>& rgba) {
            uint64_t h = 1469598103934665603ull;
            int n = 0;
            eachNearIn(rgba, {0, 0, 480, 272}, 0x50, 0x78, 0x3C, 12, [&](int x, int y) {
                h = (h ^ uint64_t(y * 480 + x)) * 1099511628211ull;
                ++n;
            });
            hull.push_back(n);
            hullAt.push_back(h);
            turret.push_back(countNear(rgba, 0x38, 0x50, 0x2C, 12));
        }));
    stopAfter(200);
    runGame("Vehicle Checker");
    ASSERT_GE(hull.size(), 200u);
    for (size_t f = 0; f < 100; ++f)
        ASSERT_EQ(hull[f] + turret[f], 0) << "frame " << f << ": before the press";
    EXPECT_GT(hull[150], 2000);
    EXPECT_GT(turret[150], 500);
    EXPECT_GT(hull[190], 2000);
    EXPECT_NE(hullAt[150], hullAt[190]) << "the turntable turns";
}
