// The missions of the boot and title flow on the running application and the sample disc's
// files: the start mission's boot loop, the club path from the boot mission to the new game,
// the title hub's requests and random draws, the idle requests, and the new game's records.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionBoot.h"
#include "standard/app/MissionLoadGame.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionNewGame.h"
#include "standard/app/MissionStart.h"
#include "standard/app/MissionTitleHub.h"
#include "standard/app/MissionVersusEdit.h"
#include "standard/app/Missions.h"
#include "standard/app/TaskLoadingFrame.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/RandomStreams.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_newgame.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/TextureImage.h"
#include "standard/sys/sound.h"
#include "standard/ui/ScreenFade.h"
#include "tools/stdfixtures/EmblemFixtures.h"
#include "tools/stdfixtures/InstallSetFixtures.h"

namespace {

MissionBase* Current() {
    return gMissionManager != nullptr ? gMissionManager->GetCurrent() : nullptr;
}

int32_t CurrentKind() {
    MissionBase* m = Current();
    return m != nullptr ? m->kind : -1;
}

// Runs the application up to `frames` frames after the boot loop, or until `done` holds.
void RunFrames(AppSystem& app, int frames, const std::function<bool()>& done = nullptr) {
    for (int i = 0; i < frames; ++i) {
        app.Frame();
        if (done && done()) {
            return;
        }
    }
}

// Read positions of random streams 5 and 1 (draws since the last regeneration).
void StreamPositions(uint32_t* five, uint32_t* one) {
    std::vector<uint8_t> record(RandomStreams::kStateSize);
    RandomStreams::ExportState(record.data());
    std::memcpy(five, &record[5 * RandomStreams::kStreamRecordSize + 4], 4);
    std::memcpy(one, &record[1 * RandomStreams::kStreamRecordSize + 4], 4);
}

uint32_t DrawsBetween(uint32_t before, uint32_t after) {
    return (after + 352 - before) % 352;
}

std::u16string Text(const uint8_t* at, int units) {
    std::u16string s;
    for (int i = 0; i < units; ++i) {
        char16_t c;
        std::memcpy(&c, at + 2 * i, 2);
        if (c == 0) {
            break;
        }
        s.push_back(c);
    }
    return s;
}

}  // namespace

// The boot loop ends in the frame in which both resident banks are bound, and the framed
// loading animation is there from the resident files' load to that same frame.
TEST(MissionStart, BootLoopEndsInTheFrameInWhichBothBanksAreBound) {
    FreshPlatform("");
    struct Frame {
        int32_t step;
        bool loadingFrame;
        int32_t loadingKind;
        bool banksLoaded;
        int32_t bootDone;
    };
    std::vector<Frame> frames;
    host::startGuestThread(
        "user_main",
        [&frames] {
            AppSystem app;
            app.Init();
            while (gGameFlowRequest->bootDone == 0 && frames.size() < 3000) {
                app.BootFrame();
                auto* start = dynamic_cast<MissionStart*>(Current());
                TaskBase* loading = gTaskManager->GetTask(20);
                frames.push_back({start != nullptr ? start->step : -1, loading != nullptr,
                                  loading != nullptr
                                      ? static_cast<TaskLoadingFrame*>(loading)->RequestedKind()
                                      : -1,
                                  sound_bank_loaded(0) != 0 && sound_bank_loaded(5) != 0,
                                  gGameFlowRequest->bootDone});
            }
            app.Start();
            app.End();
            app.Term();
            return 0;
        },
        32, 0x40000, PSP_THREAD_ATTR_USER | PSP_THREAD_ATTR_VFPU);
    ASSERT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    ASSERT_GE(frames.size(), 3u);
    const Frame& last = frames.back();
    EXPECT_EQ(last.bootDone, 1);
    EXPECT_EQ(last.step, 7);
    EXPECT_TRUE(last.banksLoaded);
    EXPECT_FALSE(last.loadingFrame);
    bool sawLoading = false;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const Frame& f = frames[i];
        EXPECT_EQ(f.bootDone, 0) << "frame " << i;
        // Before the last frame the mission never found both banks loaded in step 6.
        EXPECT_FALSE(f.step == 6 && f.banksLoaded) << "frame " << i;
        EXPECT_EQ(f.loadingFrame, f.step >= 4 && f.step <= 6) << "frame " << i;
        if (f.loadingFrame) {
            sawLoading = true;
            EXPECT_EQ(f.loadingKind, 1);
        }
    }
    EXPECT_TRUE(sawLoading);
}

// The club path on the sample disc's files: the start, boot, logo, title hub and new-game
// missions one after another, then the first season's start, its first month and the week hub,
// whose passes move the season date on by one half-week each.
TEST(MissionFlow, TheClubPathRunsIntoTheFirstSeason) {
    FreshPlatform("1");
    std::vector<int32_t> kinds;
    std::vector<int32_t> steps;
    RunInApp([&](AppSystem& app) {
        kinds.push_back(CurrentKind());
        RunFrames(app, 6000, [&] {
            if (CurrentKind() != kinds.back()) {
                kinds.push_back(CurrentKind());
            }
            const int32_t step = sim_state().date.step;
            if (CurrentKind() == 9 && (steps.empty() || steps.back() != step)) {
                steps.push_back(step);
            }
            return steps.size() >= 4;
        });
    });
    // The founded club plays in the second division: its first match (kind 12) comes within
    // the first steps, and the hub goes on after it.
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 17, 1, 2, 3, 5, 8, 9, 12, 9}));
    ASSERT_EQ(steps.size(), 4u);
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i], steps[i - 1] + 1);
    }
    // The new game set up its two set-up clubs, founded the own club and built the division
    // lists and the club order: a founded club leaves 228 out of the order.
    const SeasonState& s = sim_state();
    EXPECT_EQ(s.rosters[228].club_id, 228);
    EXPECT_EQ(s.rosters[229].club_id, 229);
    EXPECT_EQ(s.own.squad.club_id, 226);
    EXPECT_EQ(s.extra_club_flag, 0);
    EXPECT_EQ(s.div2[18], 226);
    EXPECT_LT(sim_club_order_own(), 238);
    EXPECT_EQ(sim_club_order(228), 238);
}

// The start menu's choice gives the request issued once the screen is covered.
TEST(MissionTitleHub, EachSelectionIssuesItsRequest) {
    struct Case {
        int32_t selection;
        int32_t request;
        int32_t newGameFlag;  // -1: left as it was
        int32_t returnFlag;   // -1: left as it was
    };
    const Case cases[] = {{1, 7, 1, -1},  {2, 5, -1, -1}, {3, 8, -1, -1}, {4, 21, -1, -1},
                          {5, 6, -1, -1}, {7, 23, -1, 1}, {8, 9, -1, -1}, {9, 10, -1, -1},
                          {0, 7, 0, -1},  {10, 7, 0, -1}, {6, 7, 0, -1}};
    FreshPlatform("3");
    RunInApp([&](AppSystem& app) {
        for (const Case& c : cases) {
            gGameFlowRequest->Request(3);
            RunFrames(app, 1);
            auto* hub = dynamic_cast<MissionTitleHub*>(Current());
            ASSERT_NE(hub, nullptr);
            hub->SetSelection(c.selection);
            gGameFlowRequest->newGameFlag = 5;
            gGameFlowRequest->returnToTitle = 5;
            RunFrames(app, 600, [&] { return hub->step == 4; });
            ASSERT_EQ(hub->step, 4) << "selection " << c.selection;
            EXPECT_EQ(gGameFlowRequest->pending, c.request) << "selection " << c.selection;
            EXPECT_EQ(gGameFlowRequest->newGameFlag, c.newGameFlag < 0 ? 5 : c.newGameFlag)
                << "selection " << c.selection;
            EXPECT_EQ(gGameFlowRequest->returnToTitle, c.returnFlag < 0 ? 5 : c.returnFlag)
                << "selection " << c.selection;
            // Stay on the title hub for the next case.
            gGameFlowRequest->pending = -1;
        }
    });
}

// Streams 5 and 1 move one draw each per frame of the start-menu step, the frame that starts
// the fade out included, and in no other frame of the title hub.
TEST(MissionTitleHub, StreamsMoveOnlyInTheFramesOfTheStartMenu) {
    FreshPlatform("3");
    uint32_t menuFrames = 0;
    uint32_t draws5 = 0;
    uint32_t draws1 = 0;
    RunInApp([&](AppSystem& app) {
        RunFrames(app, 1);
        auto* hub = dynamic_cast<MissionTitleHub*>(Current());
        ASSERT_NE(hub, nullptr);
        uint32_t five0 = 0;
        uint32_t one0 = 0;
        StreamPositions(&five0, &one0);
        while (hub->step != 4 && menuFrames < 600) {
            const int32_t before = hub->step;
            uint32_t five = 0;
            uint32_t one = 0;
            StreamPositions(&five, &one);
            app.Frame();
            uint32_t five2 = 0;
            uint32_t one2 = 0;
            StreamPositions(&five2, &one2);
            const uint32_t expected = before == 2 ? 1 : 0;
            EXPECT_EQ(DrawsBetween(five, five2), expected) << "step " << before;
            EXPECT_EQ(DrawsBetween(one, one2), expected) << "step " << before;
            menuFrames += before == 2 ? 1 : 0;
        }
        uint32_t five1 = 0;
        uint32_t one1 = 0;
        StreamPositions(&five1, &one1);
        draws5 = DrawsBetween(five0, five1);
        draws1 = DrawsBetween(one0, one1);
        gGameFlowRequest->pending = -1;
    });
    EXPECT_GE(menuFrames, 1u);
    EXPECT_EQ(draws5, menuFrames);
    EXPECT_EQ(draws1, menuFrames);
}

// Requests 4, 18 and 20 start the idle mission, which does nothing.
TEST(MissionFlow, RequestsFourEighteenAndTwentyGiveTheIdleMission) {
    FreshPlatform("3");
    RunInApp([&](AppSystem& app) {
        for (int32_t request : {4, 18, 20}) {
            gGameFlowRequest->Request(request);
            RunFrames(app, 2);
            EXPECT_EQ(CurrentKind(), 25) << "request " << request;
            EXPECT_NE(dynamic_cast<MissionIdle*>(Current()), nullptr) << "request " << request;
            EXPECT_EQ(gGameFlowRequest->pending, -1) << "request " << request;
        }
    });
}

// The package block of the versus edit missions is freed once, whether released early, twice,
// or left to the destructor (a second free would stop the sanitizer build).
TEST(MissionVersusEdit, ReleaseEditPlayersTwiceFreesOnce) {
    FreshPlatform("3");
    RunInApp([&](AppSystem&) {
        MissionVersusEdit* m = nullptr;
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            m = new MissionVersusEditPlayers;
        }
        ASSERT_NE(m->editPlayers, nullptr);
        EXPECT_EQ(m->OpenFirstMenu(), 74);
        uint8_t* slots[50] = {};
        m->GetEditPlayerSlots(slots);
        EXPECT_EQ(slots[0], m->editPlayers);
        EXPECT_EQ(slots[49] - slots[0], 49 * 64192);
        slots[49][64191] = 0x5A;  // the last byte of the block is the mission's
        m->ReleaseEditPlayers();
        EXPECT_EQ(m->editPlayersReleased, 1);
        EXPECT_EQ(m->editPlayers, nullptr);
        m->ReleaseEditPlayers();
        EXPECT_EQ(m->editPlayersReleased, 1);
        m->GetEditPlayerSlots(slots);
        EXPECT_EQ(slots[0], nullptr);
        delete m;
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            m = new MissionVersusEditClub;
        }
        EXPECT_EQ(m->OpenFirstMenu(), 75);
        delete m;  // frees the block it still holds
    });
}

// The two rival clubs never share a town: equal draws move the second to the next town, and
// index 18 wraps to 0.
TEST(MissionNewGame, RivalTownsDiffer) {
    struct Case {
        uint32_t drawA, drawB;
        int32_t a, b;
    };
    const Case cases[] = {{0, 0, 0, 1},
                          {18, 18, 18, 0},
                          {37, 18, 18, 0},
                          {5, 24, 5, 6},
                          {3, 7, 3, 7},
                          {19, 0, 0, 1},
                          {0x7FFFFFFFu, 1, 0x7FFFFFFF % 19, 1}};
    for (const Case& c : cases) {
        int32_t a = -1;
        int32_t b = -1;
        MissionNewGame::RivalTownIndices(c.drawA, c.drawB, &a, &b);
        EXPECT_EQ(a, c.a) << c.drawA << "," << c.drawB;
        EXPECT_EQ(b, c.b) << c.drawA << "," << c.drawB;
    }
}

// "%s%s" of the prefix and the town name stays inside the 16 units of the name, ending in a
// terminator; the short name keeps to its 10 units; the record's other bytes stay zero.
TEST(MissionNewGame, RivalNamesAreCutToTheirFields) {
    const std::u16string prefix = u"FC ";
    const std::u16string longTown = u"Abcdefghijklmnopqrstuvwxyz";
    uint8_t record[80];
    std::memset(record, 0xEE, sizeof record);
    MissionNewGame::BuildRivalRecord(record, 228, 17, 0, prefix.c_str(), longTown.c_str());
    int32_t word = 0;
    std::memcpy(&word, record, 4);
    EXPECT_EQ(word, 228);
    std::memcpy(&word, record + 4, 4);
    EXPECT_EQ(word, 17);
    EXPECT_EQ(Text(record + 12, 16), (prefix + longTown).substr(0, 15));
    EXPECT_EQ(Text(record + 44, 10), longTown.substr(0, 9));
    for (int i = 64; i < 80; ++i) {
        EXPECT_EQ(record[i], 0xEE) << "byte " << i;  // nothing past the 64 bytes
    }
    MissionNewGame::BuildRivalRecord(record, 229, 3, 1, u"AB", u"Town");
    EXPECT_EQ(Text(record + 12, 16), u"ABTown");
    EXPECT_EQ(Text(record + 44, 10), u"Town");
}

// An existing club's record takes at most the 23 member entries and extra words the mission
// holds, whatever count the set-up screens left; fewer members leave the rest zero.
TEST(MissionNewGame, MemberCountIsClampedToTheTwentyThreeEntries) {
    FreshPlatform("3");
    RunInApp([&](AppSystem&) {
        MissionNewGame* m = nullptr;
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            m = new MissionNewGame;
        }
        for (int i = 0; i < 23; ++i) {
            for (int w = 0; w < 5; ++w) {
                m->members[i][w] = 1000 + i;
            }
            m->memberExtra[i] = 2000 + i;
        }
        m->settingA = 0x5A5A;
        struct Case {
            int32_t count;
            int32_t copied;
        };
        for (const Case c : {Case{40, 23}, Case{23, 23}, Case{5, 5}, Case{0, 0}, Case{-3, 0}}) {
            m->memberCount = c.count;
            std::vector<uint8_t> record(700 + 16, 0xEE);
            m->BuildExistingClubRecord(record.data());
            for (int i = 0; i < 23; ++i) {
                int32_t first = 0;
                int32_t extra = 0;
                std::memcpy(&first, &record[112 + 20 * i], 4);
                std::memcpy(&extra, &record[588 + 4 * i], 4);
                EXPECT_EQ(first, i < c.copied ? 1000 + i : 0) << c.count << " entry " << i;
                EXPECT_EQ(extra, i < c.copied ? 2000 + i : 0) << c.count << " extra " << i;
            }
            int32_t setting = 0;
            std::memcpy(&setting, &record[584], 4);
            EXPECT_EQ(setting, 0x5A5A);
            for (size_t i = 700; i < record.size(); ++i) {
                EXPECT_EQ(record[i], 0xEE) << "byte " << i;
            }
        }
        delete m;
    });
}

// Taking over an existing club: once the club's small emblem texture has loaded (step 7), its
// indexed pixels are expanded to 32-bit colours into emblem slot 0; while someone else holds the
// file-load buffer nothing is stored and the mission still goes on to the record (step 8).
TEST(MissionNewGame, AnExistingClubsEmblemLandsInSlotZero) {
    FreshPlatform("3");
    RunInApp([&](AppSystem&) {
        ASSERT_NE(gEditEmblemManager, nullptr);
        constexpr uint32_t kColour = 0xFF3060A0u;
        for (bool bufferHeld : {false, true}) {
            SCOPED_TRACE(bufferHeld ? "buffer held" : "buffer free");
            uint8_t* pixels = gEditEmblemManager->GetEmblemPixels(0);
            ASSERT_NE(pixels, nullptr);
            std::memset(pixels, 0, 32 * 32 * 4);
            MissionNewGame* m = nullptr;
            {
                HeapScope scope(MemRootHeap(kHeapInstance));
                m = new MissionNewGame;
            }
            m->newGameFlag = 1;
            m->clubId = 0;
            m->step = 6;
            m->Update();
            ASSERT_EQ(m->step, 7);
            TeamEmblemTextureS& texture = m->emblemTexture;
            ASSERT_EQ(TextureImageKind(texture.block), 0x8C00u);
            m->Update();
            EXPECT_EQ(m->step, 7);  // not loaded yet
            std::memcpy(TextureImagePalette(texture.block) + 4 * 9, &kColour, 4);
            std::memset(TextureImageIndexPixels(texture.block), 9, 32 * 32);
            texture.ready = 1;
            void* held = bufferHeld ? GetMemoryManager().TakeFileLoadBuffer() : nullptr;
            m->Update();
            GetMemoryManager().ReturnFileLoadBuffer(held);
            EXPECT_EQ(m->step, 8);
            EXPECT_EQ(texture.ready, 0);  // released
            int same = 0;
            for (int i = 0; i < 32 * 32; ++i) {
                same += std::memcmp(pixels + 4 * i, &kColour, 4) == 0 ? 1 : 0;
            }
            EXPECT_EQ(same, bufferHeld ? 0 : 32 * 32);
            delete m;
        }
    });
}

// Files 88 and 92 larger than their buffers are copied up to the buffer, and the oversize is
// said.
TEST(MissionBoot, OversizedIconAndPictureAreCutToTheirBuffers) {
    FreshPlatform("1");
    const std::filesystem::path disc = AppRoot() / "disc";
    std::vector<uint8_t> icon(40000, 0x11);
    std::vector<uint8_t> picture(300000, 0x22);
    ASSERT_TRUE(stdfix::writeDiscFileById(disc.string(), 88, icon));
    ASSERT_TRUE(stdfix::writeDiscFileById(disc.string(), 92, picture));
    int32_t iconSize = -1;
    int32_t pictureSize = -1;
    uint8_t lastIcon = 0;
    uint8_t lastPicture = 0;
    testing::internal::CaptureStderr();
    RunInApp([&](AppSystem& app) {
        RunFrames(app, 300, [] {
            auto* boot = dynamic_cast<MissionBoot*>(Current());
            return boot != nullptr && boot->step >= 1;
        });
        auto* boot = dynamic_cast<MissionBoot*>(Current());
        ASSERT_NE(boot, nullptr);
        iconSize = boot->iconSize;
        pictureSize = boot->pictureSize;
        lastIcon = boot->iconImage[32767];
        lastPicture = boot->pictureImage[262143];
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(iconSize, 32768);
    EXPECT_EQ(pictureSize, 262144);
    EXPECT_EQ(lastIcon, 0x11);
    EXPECT_EQ(lastPicture, 0x22);
    EXPECT_NE(err.find("icon/ICON0.png is 40000 bytes, its buffer holds 32768"), std::string::npos)
        << err;
    EXPECT_NE(err.find("icon/PIC1.png is 300000 bytes, its buffer holds 262144"), std::string::npos)
        << err;
}

// The short missions leave with their own requests once their screens have closed: the load
// screen left without a load returns to the title hub in the frame after the fade out starts,
// not waiting for the cover; a load goes to the week hub at entry 81; the ending goes to the
// week hub at entry 63 once bank 5 is in; the others go back to the title hub. A load builds the
// own club's emblem into emblem slot 0 from the disc's emblem part file.
TEST(MissionFlow, ShortMissionsLeaveWithTheirRequests) {
    struct Case {
        const char* name;
        int32_t request;  // -1: mission kind `kind` asked of the mission manager directly
        int32_t kind;
        int32_t cancelled, loaded;  // the load screen's answers
        int32_t leavesWith;
        int32_t hubEntry;  // -1: not checked
    };
    const Case cases[] = {
        {"load, left", 5, 15, 0, 0, 3, -1},    {"load, cancelled", 5, 15, 1, 1, 3, -1},
        {"load, loaded", 5, 15, 0, 1, 15, 81}, {"player edit", 8, 4, 0, 0, 3, -1},
        {"club record", -1, 16, 0, 0, 3, -1},  {"ending", 24, 23, 0, 0, 15, 63},
        {"game over", 25, 24, 0, 0, 3, -1},
    };
    FreshPlatform("4");
    ASSERT_TRUE(stdfix::writeDiscFileById((AppRoot() / "disc").string(), 22,
                                          stdfix::sampleEmblemPartFile()));
    // A load also builds the own edit player's face from the face file.
    for (const auto& [id, data] : stdfix::installSetFiles()) {
        if (id == 32) {
            ASSERT_TRUE(stdfix::writeDiscFileById((AppRoot() / "disc").string(), id, data));
        }
    }
    // The alpha of a pixel of a 64 x 64 emblem image.
    const auto alpha = [](const uint8_t* image, int x, int y) {
        std::vector<uint8_t> linear(64 * 64 * 4);
        TextureUnswizzle32(linear.data(), image + 32, 64, 64);
        return linear[static_cast<size_t>((y * 64 + x) * 4 + 3)];
    };
    RunInApp([&](AppSystem& app) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.request >= 0) {
                gGameFlowRequest->Request(c.request);
            } else {
                gMissionManager->Request(c.kind);
            }
            RunFrames(app, 1);
            ASSERT_EQ(CurrentKind(), c.kind);
            auto* load = dynamic_cast<MissionLoadGame*>(Current());
            if (load != nullptr) {
                load->SetCancelled(c.cancelled);
                load->SetLoaded(c.loaded);
            }
            bool coveredWhenIssued = true;
            RunFrames(app, 900, [&] {
                if (gGameFlowRequest->pending != -1) {
                    coveredWhenIssued = gScreenFade->IsCovered();
                    return true;
                }
                return false;
            });
            EXPECT_EQ(gGameFlowRequest->pending, c.leavesWith);
            if (c.hubEntry >= 0) {
                EXPECT_EQ(gGameFlowRequest->hubEntry, c.hubEntry);
            }
            if (c.kind == 15 && c.leavesWith == 15) {
                // Shape 0 of the sample parts is a disc of radius 20 around (32, 32).
                const uint8_t* large = gEditEmblemManager->GetEmblemImage(0);
                ASSERT_NE(large, nullptr);
                EXPECT_EQ(alpha(large, 32, 32), 255);
                EXPECT_EQ(alpha(large, 1, 1), 0);
            }
            if (load != nullptr && c.leavesWith == 3) {
                EXPECT_EQ(load->step, 3);
                EXPECT_FALSE(coveredWhenIssued);  // issued before the fade out has covered
            }
            gGameFlowRequest->pending = -1;
            gGameFlowRequest->Request(4);  // the idle mission between cases
            RunFrames(app, 1);
        }
    });
}
