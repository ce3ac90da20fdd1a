#include "tarn/yq/sound/server/KdSoundServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/object/SvMatrixStack.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmSoundTables.h"
#include "tarn/yq/sound/BmVoice.h"
#include "tarn/yq/sound/server/KdSoundTest.h"
#include "tarn/yq/sound/server/tests/SoundServerRig.h"

namespace fs = std::filesystem;

namespace {

// Every test body runs on a guest thread over the rig, in the test's own folder.
class SoundServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::path(TEST_TMP_ROOT) /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        soundrig::writeSoundFiles(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Starts everything, runs `body`, and ends it all again.
    // `graphics` starts the graphics system first (for draws into the frame's display list).
    void run(const std::function<void()>& body, bool graphics = false) {
        host::resetPlatform();
        std::unique_ptr<tarnfix::GuestBuffer> block, scratch;
        if (graphics) {
            SvSystemConfig config;
            svtest::testConfig(config, 3);
            block = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&config));
            uint32_t scratchSize = 0x10000;
            scratch = std::make_unique<tarnfix::GuestBuffer>(scratchSize);
            YqInstallGraphicsHooks();
            EXPECT_EQ(SvProcessStartup(&scratchSize, scratch->data()), 1);
            EXPECT_EQ(SvSystemInit(&config, block->data()), 1);
        }
        host::startGuestThread("sound_test", [&] {
            EXPECT_TRUE(rig_.start(root_, 4));
            server = rig_.server;
            top_ = rig_.top;
            body();
            EXPECT_TRUE(rig_.stop());
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded)
            << host::describeThreads();
        if (graphics) {
            SvSystemTerm();
            SvProcessShutdown();
        }
    }
    void frame() { rig_.frame(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Frames until `done` holds (false after `limit`).
    bool until(const std::function<bool()>& done, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            frame();
        }
        return done();
    }
    // Boots the server and waits for the resident sheet.
    void boot() {
        ASSERT_TRUE(until([&] { return server->IsReady() && BmSound::IsLoadDone(-1); }));
        ASSERT_EQ(BmSound::FindSheet(0)->state, kBmSheetResident);
    }
    void loadSheet(int32_t sheet) {
        BmSound::LoadSheet(sheet);
        ASSERT_TRUE(until([&] { return BmSound::IsSheetLoaded(sheet) == 1; })) << sheet;
    }
    static std::string capture(const std::function<void()>& fn) {
        testing::internal::CaptureStdout();
        fn();
        return testing::internal::GetCapturedStdout();
    }
    static bool has(const std::string& text, const std::string& what) {
        return text.find(what) != std::string::npos;
    }

    fs::path root_;
    soundrig::Rig rig_;
    Task* top_ = nullptr;
    KdSoundServer* server = nullptr;
};

TEST_F(SoundServerTest, GameSoundTranslatesIdsToSheetsPortsFilesAndLevels) {
    run([&] {
        ASSERT_NO_FATAL_FAILURE(boot());
        EXPECT_TRUE(server->GetStatus() & Task::kStatusReady);
        ASSERT_NO_FATAL_FAILURE(loadSheet(300));
        // Effect 300025: cue 25 of sheet 300 on port 3; effect 7: cue 7 of sheet 0 on port 1.
        struct EffectCase {
            int32_t id;
            int port;
            int32_t sheet;
        };
        for (const EffectCase& c : {EffectCase{300025, 3, 300}, EffectCase{7, 1, 0}}) {
            SCOPED_TRACE(c.id);
            const int32_t h = BmSound::PlaySe(c.id, 0, 1.0f, 0.0f);
            ASSERT_NE(h, 0);
            frame();
            EXPECT_EQ(UxPortCountVoices(c.port), 1);
            EXPECT_EQ(BmSound::IsSePlaying(h), 1);
            EXPECT_EQ(BmSound::StopSe(h), 1);
            EXPECT_EQ(BmSound::IsSePlaying(h), 0);
            frames(2);
        }
        // An effect of a sheet still loading.
        BmSound::LoadSheet(100);
        EXPECT_EQ(BmSound::FindSheet(100)->state, kBmSheetLoading);
        std::string log = capture([&] { EXPECT_EQ(BmSound::PlaySe(100002, 0, 1, 0), 0); });
        EXPECT_TRUE(has(log, "[BmSound] error: SE id 100002 is not residence")) << log;
        ASSERT_TRUE(until([&] { return BmSound::IsLoadDone(-1) == 1; }));

        // Music 15 loads its first part; 36 is refused; the current one again is done at once.
        log = capture([&] {
            EXPECT_EQ(BmSound::LoadBgm(15, 0.0f), 1);
            EXPECT_TRUE(until([&] { return BmSound::GetBgmStatus() != 1; }));
        });
        EXPECT_TRUE(has(log, "[KdSoundServer] Load BGM id = 15 is complete.")) << log;
        EXPECT_EQ(BmSound::GetBgmId(), 15);
        log = capture([&] { EXPECT_EQ(BmSound::LoadBgm(36, 0.0f), 0); });
        EXPECT_TRUE(has(log, "[BmSound] error: bgm id 36 is not exist.")) << log;
        EXPECT_EQ(BmSound::LoadBgm(15, 0.0f), 1);
        EXPECT_EQ(server->GetFlags() & KdSoundServer::kMusicLoading, 0u);

        // Voice id 0 is neither in the table nor in a pack.
        log = capture([&] { EXPECT_EQ(BmVoice::PlayVoice(0, 0, 1.0f, 0.0f), 0); });
        EXPECT_TRUE(has(log, "[BmVoice] error: voice id 0 is not exist.")) << log;

        // Stream 31 plays file 7 at 0.85 of the volume, at the effect level.
        server->SetEffectMaster(0.5f);
        server->SetMusicMaster(0.25f);
        frame();
        EXPECT_EQ(BmVoice::PlayStream(31, 1.0f, 0.0f), 1);
        EXPECT_EQ(BmVoice::IsStreamPlaying(), 1);
        EXPECT_NEAR(UxAdxGetLevel(0), 0.85f * 0.5f, 0.01f);
        ASSERT_TRUE(until([&] { return BmVoice::GetStreamStatus() == 2; }, 60));
        EXPECT_EQ(server->GetChannel(0).current, 31);
        // Streams 1, 2 and 5 are not in the stream table.
        for (int32_t id : {1, 2, 5}) {
            log = capture([&] { EXPECT_EQ(BmVoice::PlayStream(id, 1.0f, 0.0f), 0); });
            EXPECT_TRUE(
                has(log, "[BmVoice] error: stream id " + std::to_string(id) + " is not exist."))
                << log;
        }
    });
}

TEST_F(SoundServerTest, ChannelsFollowTheirCategoryAndVoicePriority) {
    run([&] {
        ASSERT_NO_FATAL_FAILURE(boot());
        server->SetEffectMaster(0.5f);
        server->SetMusicMaster(0.25f);
        frame();
        // Index 20 is music, 21 a streamed effect.
        struct LevelCase {
            int32_t index;
            float level;
        };
        for (const LevelCase& c : {LevelCase{20, 0.25f}, LevelCase{21, 0.5f}}) {
            EXPECT_EQ(server->PlayStream(0, 0, c.index, 0, 1.0f, 0.0f, 0.0f), 1);
            EXPECT_NEAR(UxAdxGetLevel(0), c.level, 0.01f) << c.index;
        }
        // Voices: equal priority is refused; a higher one replaces it after its fade.
        const BmVoiceRow* rows = BmVoiceTable();
        ASSERT_EQ(BmVoice::PlayVoice(rows[0].id, 1, 1.0f, 0.0f), 1);
        ASSERT_TRUE(until([&] { return BmVoice::GetVoiceStatus() == 2; }, 60));
        std::string log = capture([&] { EXPECT_EQ(BmVoice::PlayVoice(rows[1].id, 1, 1, 0), 0); });
        EXPECT_TRUE(has(log, "[Sound][ADX port = 1] priority is low. voice plaing cancel."));
        EXPECT_EQ(BmVoice::GetVoiceIndex(), rows[0].id);
        EXPECT_EQ(BmVoice::PlayVoice(rows[2].id, 2, 1.0f, 10.0f), 1);
        EXPECT_EQ(BmVoice::GetVoiceStatus(), 1);  // fading, the next one queued
        frames(5);
        EXPECT_EQ(BmVoice::GetVoiceIndex(), rows[0].id);
        ASSERT_TRUE(until([&] { return BmVoice::GetVoiceIndex() == rows[2].id; }, 20));
        BmVoice::StopVoice(0.0f);
        EXPECT_EQ(BmVoice::IsVoicePlaying(), 0);
    });
}

// The music level offset ramps the music over 30 ticks from where it stands; a new offset keeps
// the level reached and starts the ramp again; the music channel follows (its level read back
// through the kit's volume steps), streamed effects do not.
TEST_F(SoundServerTest, MusicLevelOffsetRampsFromWhereTheLevelStands) {
    run([&] {
        ASSERT_NO_FATAL_FAILURE(boot());
        ASSERT_EQ(KdSoundGetService(), server);
        EXPECT_EQ(server->PlayStream(0, 0, 20, 0, 1.0f, 0.0f, 0.0f), 1);
        frame();
        EXPECT_NEAR(UxAdxGetLevel(0), 1.0f, 0.01f);
        KdSoundGetService()->SetMusicLevelOffset(-0.1f);
        frames(15);
        EXPECT_NEAR(server->MusicCategory().Factor(), 0.95f, 1e-6f);
        EXPECT_NEAR(UxAdxGetLevel(0), 0.95f, 0.01f);
        KdSoundGetService()->SetMusicLevelOffset(0.0f);
        frame();
        EXPECT_NEAR(server->MusicCategory().Factor(), 0.95f + 0.05f / 30.0f, 1e-6f);
        frames(29);
        EXPECT_NEAR(server->MusicCategory().Factor(), 1.0f, 1e-6f);
        EXPECT_NEAR(UxAdxGetLevel(0), 1.0f, 0.01f);
        KdSoundGetService()->SetMusicLevelOffset(-0.1f);
        frames(30);
        EXPECT_NEAR(server->MusicCategory().Factor(), 0.9f, 1e-6f);
        EXPECT_EQ(server->PlayStream(0, 1, 21, 0, 1.0f, 0.0f, 0.0f), 1);
        EXPECT_NEAR(UxAdxGetLevel(0), 1.0f, 0.01f);
    });
}

TEST_F(SoundServerTest, SheetReferencesAndTheEffectArea) {
    run([&] {
        ASSERT_NO_FATAL_FAILURE(boot());
        // A resident sheet again: its count rises, one purge keeps it bound.
        EXPECT_EQ(BmSound::GetSheetRef(0), 1);
        BmSound::LoadSheet(0);
        EXPECT_EQ(BmSound::GetSheetRef(0), 2);
        BmSound::PurgeSheet(0);
        EXPECT_EQ(BmSound::GetSheetRef(0), 1);
        EXPECT_NE(server->GetSheetBank(0), 0);
        EXPECT_EQ(BmSound::FindSheet(0)->state, kBmSheetResident);

        // Sheets 200, 300 and 301 are placed in the effect area; purging 301 keeps the fill
        // offset, purging 200 or 300 resets it.
        for (int32_t reset : {200, 300}) {
            SCOPED_TRACE(reset);
            ASSERT_NO_FATAL_FAILURE(loadSheet(reset));
            const uint32_t first = server->EffectArea().fill;
            EXPECT_GT(first, 0u);
            ASSERT_NO_FATAL_FAILURE(loadSheet(301));
            const uint32_t both = server->EffectArea().fill;
            EXPECT_GT(both, first);
            BmSound::PurgeSheet(301);
            EXPECT_EQ(server->EffectArea().fill, both);
            EXPECT_EQ(server->GetSheetBank(301), 0);
            BmSound::PurgeSheet(reset);
            EXPECT_EQ(server->EffectArea().fill, 0u);
            EXPECT_EQ(BmSound::FindSheet(reset)->state, kBmSheetNotLoaded);
        }

        // A sheet past its area's end is refused and leaves the area as it was.
        uint8_t small[256] = {};
        server->SetTestArea(small, sizeof small);
        const std::string log = capture([&] {
            BmSound::LoadSheet(300);
            EXPECT_TRUE(until([&] { return BmSound::IsLoadDone(-1) == 1; }));
        });
        EXPECT_TRUE(has(log, "[KdSoundServer] error: Load is failed, sheet id = 300")) << log;
        EXPECT_EQ(server->EffectArea().fill, 0u);
        EXPECT_EQ(BmSound::FindSheet(300)->state, kBmSheetNotLoaded);
        EXPECT_EQ(BmSound::PlaySe(300001, 0, 1.0f, 0.0f), 0);
        BmSound::PurgeSheet(300);
        server->SetTestArea(nullptr, 0);
        EXPECT_EQ(server->EffectArea().capacity, 0x80000u);
    });
}

TEST_F(SoundServerTest, MusicInThreePartsStartsAfterTheLast) {
    run([&] {
        ASSERT_NO_FATAL_FAILURE(boot());
        int loadFrames = 0;
        const std::string log = capture([&] {
            EXPECT_EQ(BmSound::PlayBgm(2, 0.0f), 1);
            EXPECT_EQ(BmSound::GetBgmStatus(), 1);
            while (BmSound::GetBgmStatus() == 1 && loadFrames < 100) {
                EXPECT_EQ(server->GetChannel(0).playing, 0);
                frame();
                ++loadFrames;
            }
        });
        EXPECT_GE(loadFrames, 3);
        const size_t complete = log.find("[KdSoundServer] Load BGM id = 2 is complete.");
        const size_t start = log.find("Stream index = 2 Play Start( on memory )");
        ASSERT_NE(complete, std::string::npos) << log;
        ASSERT_NE(start, std::string::npos) << log;
        EXPECT_LT(complete, start);
        EXPECT_EQ(server->MusicArea().fill, 3u * 48u);
        EXPECT_EQ(BmSound::GetBgmId(), 2);
    });
}

// What the BGM test shows of music 1, through the calls its buttons make: a missing piece
// ends its load in STOP; a piece of silent ATRAC3plus frames (no tone can be encoded) plays,
// its stop fades the level out over 60 frames, and the test's end stops it at once.
TEST_F(SoundServerTest, BgmTestMusicLoadsPlaysFadesAndStops) {
    run([&] {
        ASSERT_NO_FATAL_FAILURE(boot());
        auto* test = new KdSoundTestBgm(top_, 0, 0);
        EXPECT_EQ(KdSoundTestMusicList()[0], 1);
        std::string log = capture([&] {
            EXPECT_EQ(BmSound::PlayBgm(1, 60.0f), 1);
            EXPECT_EQ(BmSound::GetBgmStatus(), 1);  // "  LOADING..."
            EXPECT_TRUE(until([] { return BmSound::GetBgmStatus() != 1; }));
        });
        EXPECT_TRUE(has(log, "[KdSoundServer] error: Not found bgm data, bgm id = 1")) << log;
        EXPECT_EQ(BmSound::GetBgmStatus(), 0);  // "  STOP"
        EXPECT_EQ(BmSound::GetBgmId(), -1);
        kitbuild::Bytes silent;
        for (int i = 0; i < 160; ++i) {
            const kitbuild::Bytes f = kitbuild::silentAt3Frame(2, 0x180);
            silent.insert(silent.end(), f.begin(), f.end());
        }
        soundrig::writeFile(
            root_ / "host/data/resource/sound/bgm/M_STR_01_01.atx",
            tarnfix::musicPart(1, kitbuild::buildAt3(2, 44100, 0x180, silent, 160 * 2048)));
        auto play = [&] {
            EXPECT_EQ(BmSound::PlayBgm(1, 60.0f), 1);
            ASSERT_TRUE(until([] { return BmSound::GetBgmStatus() == 2; }));  // "  PLAYING"
            frames(2);                                                        // the frames decode
            EXPECT_EQ(BmSound::GetBgmStatus(), 2);
            EXPECT_EQ(UxAdxGetError(0), 0);
            EXPECT_EQ(BmSound::GetBgmId(), 1);
        };
        ASSERT_NO_FATAL_FAILURE(play());
        // The stop: the level falls over 60 frames, then the music is gone.
        BmSound::StopBgm(60.0f);
        frames(30);
        EXPECT_NEAR(UxAdxGetLevel(0), 0.5f, 0.05f);
        EXPECT_EQ(BmSound::GetBgmId(), 1);
        frames(30);
        EXPECT_EQ(BmSound::GetBgmId(), -1);
        EXPECT_EQ(BmSound::GetBgmStatus(), 0);
        // Played again, then the test ends: stopped at the next frame.
        ASSERT_NO_FATAL_FAILURE(play());
        delete test;
        frame();
        EXPECT_EQ(BmSound::GetBgmStatus(), 0);
        EXPECT_EQ(BmSound::GetBgmId(), -1);
    });
}

TEST_F(SoundServerTest, EffectHandlesAndPositionedRange) {
    run([&] {
        ASSERT_NO_FATAL_FAILURE(boot());
        // The handle after -1 is 1.
        server->SetEffectSerial(-1);
        const int32_t h = BmSound::PlaySe(1, 0, 1.0f, 0.0f);
        EXPECT_EQ(h, 1);
        BmSound::StopAllSe(0);
        EXPECT_EQ(BmSound::IsSePlaying(-1), 0);
        // Attenuation kind 1 beyond 400 units starts only when kept while silent.
        const float far[3] = {0.0f, 0.0f, 500.0f};
        const float near[3] = {0.0f, 0.0f, 50.0f};
        EXPECT_EQ(BmSound::PlaySe3D(2, far, 0, 1, 1.0f, -1.0f), 0);
        const int32_t kept = BmSound::PlaySe3D(2, far, 1, 1, 1.0f, -1.0f);
        EXPECT_NE(kept, 0);
        const int32_t close = BmSound::PlaySe3D(3, near, 0, 1, 1.0f, -1.0f);
        EXPECT_NE(close, 0);
        frames(4);
        EXPECT_EQ(BmSound::IsSePlaying(kept), 1);
        EXPECT_EQ(BmSound::IsSePlaying(close), 1);
        EXPECT_EQ(UxPortCountVoices(1), 1);  // the silent one is held, not sounding
    });
}

// Where the battle's placement holds the listener, when it does.
const SvVector* g_heldAt = nullptr;
void holdListener() {
    if (g_heldAt)
        WjSoundListener::SetManualPosition(g_heldAt);
    else
        WjSoundListener::ClearManualPosition();
}

TEST_F(SoundServerTest, PositionedEffectsAreHeardThroughTheCamera) {
    run([&] {
        // The server made the listener singleton; its sound speed is the time step (1 here)
        // / 60 * 3437.
        ASSERT_NE(server->Listener(), nullptr);
        EXPECT_EQ(server->Listener(), WjSoundListener::GetInstance());
        ASSERT_NO_FATAL_FAILURE(boot());
        EXPECT_NEAR(WjSoundListener::GetSoundSpeed(), 57.28333f, 1e-4f);
        // Attenuation kind 0: full level within 100, (100 / d)^0.8 beyond.
        const float at[3] = {-200.0f, 0.0f, 0.0f};
        const int32_t h = BmSound::PlaySe3D(2, at, 1, 0, 1.0f, -1.0f);
        ASSERT_NE(h, 0);
        const SoundObject* o = nullptr;
        for (int i = 0; i < 32; ++i)
            if (server->GetObject(i).handle == h)
                o = &server->GetObject(i);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->direction, 0x4000);  // the camera looks along +z: -x is to its right
        const struct {
            const char* name;
            float eye[3], target[3];
            int32_t direction;  // 1/65536 turns, clockwise from the camera's forward
            float level;
        } cases[] = {
            {"looking along +z", {0, 0, 0}, {0, 0, 1}, 0x4000, 0.574349f},
            {"looking along -z", {0, 0, 0}, {0, 0, -1}, 0xC000, 0.574349f},
            {"100 in front", {-200, 0, -100}, {-200, 0, 0}, 0, 1.0f},
            {"400 behind", {-200, 0, 400}, {-200, 0, 401}, 0x8000, 0.329877f},
        };
        SvCamera* camera = rig_.camera;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            camera->SetPosition(c.eye[0], c.eye[1], c.eye[2]);
            camera->SetTarget(c.target[0], c.target[1], c.target[2]);
            frame();
            SvVector l;
            WjSoundListener::GetState(&l, nullptr);
            EXPECT_FLOAT_EQ(l.x, c.eye[0]);
            EXPECT_FLOAT_EQ(l.z, c.eye[2]);
            EXPECT_NEAR(float(o->direction), float(c.direction), 2.0f);
            EXPECT_NEAR(o->level, c.level, 1e-5f);
        }
        // A placement the server calls each frame holds the listener 100 in front of the sound
        // (the camera's orientation still applies), then gives it back to the camera.
        const SvVector held = {-200.0f, 0.0f, -100.0f, 1.0f};
        g_heldAt = &held;
        BmSoundSetListenerPlacement(&holdListener);
        frame();
        EXPECT_NEAR(float(o->direction), 0.0f, 2.0f);
        EXPECT_NEAR(o->level, 1.0f, 1e-5f);
        g_heldAt = nullptr;
        frame();
        EXPECT_NEAR(float(o->direction), float(0x8000), 2.0f);
        BmSoundSetListenerPlacement(nullptr);
        // An ended effect leaves the listener's list.
        EXPECT_NE(server->Listener()->cues, nullptr);
        EXPECT_EQ(BmSound::StopSe(h), 1);
        EXPECT_EQ(server->Listener()->cues, nullptr);
    });
    EXPECT_EQ(WjSoundListener::GetInstance(), nullptr);  // gone with the server
}

TEST_F(SoundServerTest, DebugRingsLieFlatAroundTheListener) {
    run(
        [&] {
            ASSERT_NO_FATAL_FAILURE(boot());
            rig_.camera->SetPosition(30.0f, 5.0f, 40.0f);
            rig_.camera->SetTarget(30.0f, 5.0f, 41.0f);
            // Attenuation kind 0 (near 100, far 800) 200 from the listener: level (100 / 200)^0.8;
            // kind 1 (near 80, far 400) 100 away: (80 / 100)^1.1. A plain effect draws none.
            const float at0[3] = {-170.0f, 5.0f, 40.0f}, at1[3] = {30.0f, 5.0f, 140.0f};
            ASSERT_NE(BmSound::PlaySe(3, 0, 1.0f, 0.0f), 0);
            ASSERT_NE(BmSound::PlaySe3D(2, at0, 1, 0, 1.0f, -1.0f), 0);
            ASSERT_NE(BmSound::PlaySe3D(4, at1, 1, 1, 1.0f, -1.0f), 0);
            frame();
            // The radii of the rings queued since entry `from`, each centred on the listener with
            // the circle's x on world x and its y on world z.
            auto ringsSince = [&](int from) {
                std::vector<float> radii;
                for (int i = from; i < rig_.env->entryCount; ++i) {
                    const SvMatrix& w = rig_.env->entries[i].world;
                    EXPECT_FLOAT_EQ(w.m[3][0], 30.0f);
                    EXPECT_FLOAT_EQ(w.m[3][1], 5.0f);
                    EXPECT_FLOAT_EQ(w.m[3][2], 40.0f);
                    EXPECT_EQ(w.m[0][1], 0.0f);
                    EXPECT_EQ(w.m[0][2], 0.0f);
                    EXPECT_EQ(w.m[1][0], 0.0f);
                    EXPECT_EQ(w.m[1][1], 0.0f);
                    EXPECT_FLOAT_EQ(w.m[1][2], w.m[0][0]);
                    radii.push_back(w.m[0][0]);
                }
                std::sort(radii.begin(), radii.end());
                EXPECT_EQ(rig_.env->matrices->Depth(), 0);
                return radii;
            };
            auto expectRadii = [](const std::vector<float>& got, std::vector<float> want) {
                std::sort(want.begin(), want.end());
                ASSERT_EQ(got.size(), want.size());
                for (size_t i = 0; i < want.size(); ++i)
                    EXPECT_NEAR(got[i], want[i], 1e-3f) << i;
            };
            SvBeginFrame();
            int before = rig_.env->entryCount;
            EXPECT_EQ(server->DrawListenerRings(), 1);
            expectRadii(ringsSince(before), {100.0f, 800.0f, 100.0f + 700.0f * (1.0f - 0.574349f),
                                             80.0f, 400.0f, 80.0f + 320.0f * (1.0f - 0.782346f)});
            SvEndFrame();
            BmSound::StopAllSe(0);
            // The sound test's own range near (100) and far (2000) once its sheets are in.
            auto* test = new KdSoundTestSe(top_, 0, 0);
            ASSERT_TRUE(until([&] { return BmSound::IsLoadDone(-1) == 1; }));
            SvBeginFrame();
            before = rig_.env->entryCount;
            test->DrawBegin();
            expectRadii(ringsSince(before), {100.0f, 2000.0f});
            delete test;
            SvEndFrame();
        },
        true);
}

TEST_F(SoundServerTest, SoundTestPlacesSheetsInItsAreaAndPurgesThemBeforeFreeingIt) {
    run([&] {
        ASSERT_NO_FATAL_FAILURE(boot());
        ASSERT_NO_FATAL_FAILURE(loadSheet(300));  // in the normal effect area
        auto* test = new KdSoundTestSe(top_, 0, 0);
        // The sheet bound in the replaced area went first; every non-resident sheet loads
        // into the test area (those without a file are dropped).
        EXPECT_EQ(server->EffectArea().capacity, 4u * 1024 * 1024);
        ASSERT_TRUE(until([&] { return BmSound::IsLoadDone(-1) == 1; }));
        for (int32_t sheet : {100, 200, 300, 301}) {
            EXPECT_EQ(BmSound::FindSheet(sheet)->state, kBmSheetResident) << sheet;
            EXPECT_NE(server->GetSheetBank(sheet), 0) << sheet;
        }
        EXPECT_GT(server->EffectArea().fill, 0u);
        const int32_t h = BmSound::PlaySe(100003, 0, 1.0f, 0.0f);
        EXPECT_NE(h, 0);
        delete test;
        EXPECT_EQ(BmSound::IsSePlaying(h), 0);
        for (int32_t sheet : {100, 200, 300, 301}) {
            EXPECT_EQ(BmSound::FindSheet(sheet)->state, kBmSheetNotLoaded) << sheet;
            EXPECT_EQ(server->GetSheetBank(sheet), 0) << sheet;
        }
        EXPECT_EQ(BmSound::FindSheet(0)->state, kBmSheetResident);
        EXPECT_EQ(server->EffectArea().capacity, 0x80000u);
        EXPECT_EQ(server->EffectArea().fill, 0u);
        frames(3);
        // The stream test's list: only the ids of the stream table play.
        std::string log;
        for (const int32_t* id = KdSoundTestStreamList(); *id; ++id) {
            const std::string out = capture([&] { BmVoice::PlayStream(*id, 1.0f, 0.0f); });
            if (has(out, "is not exist."))
                log += std::to_string(*id) + " ";
        }
        EXPECT_EQ(log, "1 2 5 6 26 27 28 29 30 32 33 34 35 36 ");
    });
}

TEST_F(SoundServerTest, VoicePacksNeedTheVoiceArea) {
    run([&] {
        ASSERT_NO_FATAL_FAILURE(boot());
        // Normal memory has no voice area: the pack is refused, nothing is written.
        const std::string log = capture([&] {
            EXPECT_EQ(BmVoice::LoadVoicePack(1001), 1);
            EXPECT_TRUE(
                until([&] { return !(server->GetFlags() & KdSoundServer::kPacksLoading); }));
        });
        EXPECT_TRUE(has(log, "[KdSoundServer] start loading voice pack id = 1001.")) << log;
        EXPECT_TRUE(has(log, "[KdSoundServer] error: Load is failed, pack id = 1001")) << log;
        EXPECT_EQ(BmVoice::IsVoicePackLoaded(1001), 0);
        EXPECT_EQ(BmVoice::PlayPackVoice(1001, 7, 0, 1.0f, 0.0f), 0);
        EXPECT_EQ(server->VoiceArea().base, nullptr);
        // A pack that is not on the disc.
        const std::string missing = capture([&] {
            BmVoice::LoadVoicePack(1002);
            EXPECT_TRUE(
                until([&] { return !(server->GetFlags() & KdSoundServer::kPacksLoading); }));
        });
        EXPECT_TRUE(has(missing, "[KdSoundServer] error: Not found voice file, pack id = 1002"))
            << missing;
    });
}

TEST_F(SoundServerTest, VolatileModeSplitsTheLockedMemoryAndTakesVoicePacks) {
    rig_.withVm = true;
    run([&] {
        ASSERT_NO_FATAL_FAILURE(boot());
        ASSERT_EQ(BmVMManageActivate(), 1);
        ASSERT_TRUE(until([&] { return BmVMManageIsActive() == 1; }));
        server->SetVolatileMode(1);
        ASSERT_TRUE(until([&] { return server->IsReady() && server->EffectArea().base; }));
        // The server's block of the locked memory: music from its start (1 MB), effects from
        // +0x100000 to the voices at +0x1C0000, the voices to the block's end (2 MB).
        const uint8_t* block = server->MusicArea().base;
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block, rig_.vmManage->base + 0x80000);
        EXPECT_EQ(server->MusicArea().capacity, 0x100000u);
        EXPECT_EQ(server->EffectArea().base, block + 0x100000);
        EXPECT_EQ(server->EffectArea().capacity, 0xC0000u);
        EXPECT_EQ(server->VoiceArea().base, block + 0x1C0000);
        EXPECT_EQ(server->VoiceArea().capacity, 0x40000u);
        // Sheet 300 goes into the new effect area; a voice pack now loads into the voice area
        // and its voice plays.
        ASSERT_NO_FATAL_FAILURE(loadSheet(300));
        EXPECT_GT(server->EffectArea().fill, 0u);
        EXPECT_NE(BmSound::PlaySe(300025, 0, 1.0f, 0.0f), 0);
        EXPECT_EQ(BmVoice::LoadVoicePack(1001), 1);
        EXPECT_TRUE(until([&] { return BmVoice::IsVoicePackLoaded(1001) == 1; }));
        EXPECT_GT(server->VoiceArea().fill, 0u);
        EXPECT_EQ(BmVoice::PlayPackVoice(1001, 7, 0, 1.0f, 0.0f), 1);
    });
}

TEST_F(SoundServerTest, VoiceTestSwitchesToVolatileMemoryAndIsReadyWithItsPack) {
    rig_.withVm = true;
    run([&] {
        ASSERT_NO_FATAL_FAILURE(boot());
        auto* test = new KdSoundTestVoice(top_, 0, 0);
        frame();
        EXPECT_EQ(test->GetStatus() & Task::kStatusReady, 0u);  // waits for the memory
        ASSERT_TRUE(until([&] { return (test->GetStatus() & Task::kStatusReady) != 0; }));
        EXPECT_EQ(test->stage, 3);
        EXPECT_NE(server->GetFlags() & KdSoundServer::kVolatileMode, 0u);
        EXPECT_EQ(BmVoice::IsVoicePackLoaded(1001), 1);
        EXPECT_NE(server->VoiceArea().base, nullptr);
        delete test;
    });
}

TEST_F(SoundServerTest, SuspendAndReleaseStopEverythingAndComeBack) {
    run([&] {
        ASSERT_NO_FATAL_FAILURE(boot());
        // A power suspend in normal memory: not ready until resumed.
        EXPECT_EQ(server->Suspend(), 1);
        EXPECT_EQ(server->GetBootState(), KdSoundServer::kBootSuspended);
        frames(2);
        EXPECT_EQ(BmSound::PlaySe(1, 0, 1.0f, 0.0f), 0);
        EXPECT_EQ(server->Resume(), 1);
        EXPECT_TRUE(server->IsReady());
        EXPECT_NE(BmSound::PlaySe(1, 0, 1.0f, 0.0f), 0);

        // A release: effects and channels stop, placed sheets go, and the server is ready again.
        ASSERT_NO_FATAL_FAILURE(loadSheet(300));
        EXPECT_EQ(BmVoice::PlayStream(31, 1.0f, 0.0f), 1);
        frames(2);
        server->RequestRelease();
        EXPECT_FALSE(server->IsReady());
        EXPECT_TRUE(until([&] { return server->IsReady(); }, 30));
        EXPECT_EQ(BmSound::IsSePlaying(-1), 0);
        EXPECT_EQ(BmVoice::IsStreamPlaying(), 0);
        EXPECT_EQ(server->GetSheetBank(300), 0);
        EXPECT_EQ(BmSound::FindSheet(300)->state, kBmSheetNotLoaded);
        EXPECT_NE(server->GetSheetBank(0), 0);  // bound in sound memory, not an area
    });
}

TEST_F(SoundServerTest, NoServerAnswersFailure) {
    KdSoundSetService(nullptr);
    EXPECT_EQ(BmSound::PlaySe(7, 0, 1.0f, 0.0f), 0);
    EXPECT_EQ(BmSound::GetBgmId(), -1);
    EXPECT_EQ(BmVoice::GetVoiceIndex(), -1);
    EXPECT_EQ(BmVoice::PlayStream(31, 1.0f, 0.0f), 0);
    EXPECT_EQ(BmSound::LoadBgm(15, 0.0f), 0);
}

}  // namespace
