/*
 * Checks the sound tables, the sizes of the sample archives, and the loading, playing and release
 * of effect banks and music. The table and size tests call the functions directly, while the
 * SoundTest cases run in a guest thread over the file layer, with the archives written to the disc
 * first. Loading takes several frames: a request moves on as SoundFrame updates the file manager
 * and the sound code, so the tests step frames until a status holds. A bank must be loaded and
 * then bound before its effects play.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/sound.h"
#include "standard/sys/tests/FileTestSupport.h"
#include "tools/stdfixtures/SoundFixtures.h"

namespace {

class SoundTest : public FileLayerTest {
  protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        // The archives must be on the disc before any load is requested: id 300 holds the music
        // and 301 the sound effects.
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 300, stdfix::musicArchive().file));
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 301, stdfix::soundEffectArchive().file));
        sim_state_reset();
        // Level 7 stands for volume 127 in the table that VolumesAndSlots checks.
        sim_state().music_volume = 7;
        sim_state().effects_volume = 7;
    }
    void TearDown() override {
        // The sound state goes first, while the file layer it loads through still exists.
        sound_reset();
        FileLayerTest::TearDown();
    }
    static void SoundFrame() {
        // Files are updated before sound, so a read finished in this frame can be seen by
        // sound_update in the same frame. The delay of 33333 microseconds, about a thirtieth of a
        // second, also gives other guest threads time to run.
        gFileManager->Update();
        sound_update();
        sceKernelDelayThread(33333);
    }
    // Tests the condition before each frame, so one that already holds costs no frame, and once
    // more after the last. The default 300 frames are about ten seconds of guest time.
    static bool FramesUntil(const std::function<bool()>& done, int limit = 300) {
        for (int n = 0; n < limit; ++n) {
            if (done()) {
                return true;
            }
            SoundFrame();
        }
        return done();
    }
    static void LoadBanks() {
        // Both banks are requested before the wait and bound only after it. They do not collide:
        // bank 0 belongs to slot 0 and bank 5 to slot 1.
        sound_load_bank(0);
        sound_load_bank(5);
        ASSERT_TRUE(FramesUntil([] { return sound_bank_loaded(0) && sound_bank_loaded(5); }));
        sound_bind_bank(0);
        sound_bind_bank(5);
    }
};

}  // namespace

TEST(SoundLevels, VolumesAndSlots) {
    // Levels 1 to 7 climb from 0 in steps of 21, with the last raised from 126 to 127. Level 0
    // gives the same 63 as level 4, and level 8 the same as level 7.
    const int volumes[] = {63, 0, 21, 42, 63, 84, 105, 127, 127};
    for (int level = 0; level <= 8; ++level) {
        EXPECT_EQ(sound_level_volume(level), volumes[level]) << level;
    }
    sound_reset();
    // Of these ids, 56, 91, 93 and 97 go to slot 4 and the others from 0 to 99 to slot 2. Ids
    // outside that range, such as 100 and -1, answer 0.
    const struct {
        int id, slot;
    } music[] = {{92, 2}, {56, 4}, {97, 4}, {91, 4},  {93, 4}, {0, 2},
                 {55, 2}, {98, 2}, {99, 2}, {100, 0}, {-1, 0}};
    for (const auto& m : music) {
        EXPECT_EQ(sound_bgm_slot(m.id), m.slot) << m.id;
    }
    // Banks 4 to 12 share slot 1 with bank 1, so just one of them can be held at a time. Bank 13
    // is past the end and answers 0.
    const int banks[] = {0, 1, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int b = 0; b < 13; ++b) {
        EXPECT_EQ(sound_bank_slot(b), banks[b]) << b;
    }
    EXPECT_EQ(sound_bank_slot(13), 0);
}

TEST(SoundArchives, EveryMemberFitsItsSlotBuffer) {
    // Buffer sizes of the slots; a music piece in slot 2 may run on over buffers 3 to 5.
    const uint32_t buffers[6] = {68608, 66560, 348160, 827392, 114688, 114688};
    const uint32_t slot2Run = 348160 + 827392 + 114688 + 114688;
    // Maps a bank to its member in the archive, which is in another order. Bank 4, for example, is
    // member 9 and has to fit the 66560 bytes of slot 1.
    const int seMembers[13] = {11, 7, 5, 6, 9, 8, 1, 12, 0, 10, 2, 3, 4};
    const stdfix::SoundArchive se = stdfix::soundEffectArchive();
    ASSERT_EQ(se.sizes.size(), 13u);
    for (int b = 0; b < 13; ++b) {
        EXPECT_LE(se.sizes[seMembers[b]], buffers[sound_bank_slot(b)]) << b;
    }
    const stdfix::SoundArchive music = stdfix::musicArchive();
    ASSERT_EQ(music.sizes.size(), 100u);
    sound_reset();
    for (uint32_t size : music.sizes) {
        EXPECT_LE(size, buffers[4]);  // every sample piece fits the short-piece slot
        EXPECT_LE(size, slot2Run);
    }
}

TEST_F(SoundTest, BanksBindPlayAndKeepBankZero) {
    RunGuest([] {
        sound_init();
        EXPECT_EQ(sound_play_se(0, 0), -1);  // not bound yet
        LoadBanks();
        EXPECT_GE(sound_bank_slot_data(0), 0);
        EXPECT_GE(sound_bank_slot_data(1), 0);
        // The count is taken before the effect starts; the sleeps in the ten frames below let the
        // sound thread render it.
        const uint32_t before = sound_audible_grains();
        const int voice = sound_play_se(0, 1);
        EXPECT_GE(voice, 0);
        EXPECT_LT(voice, 32);
        for (int i = 0; i < 10; ++i) {
            SoundFrame();
        }
        EXPECT_GT(sound_audible_grains(), before);
        EXPECT_GT(sound_rendered_grains(), 0u);
        // Selecting the selected bank reloads nothing.
        EXPECT_EQ(sound_select_bank(4), 1);
        // Bank 4 takes over slot 1 from bank 5 and is still loading. An unchanged file pointer
        // after the second request shows that the load was not started over.
        FileBase* loading = sound_bank_slot_file(1);
        EXPECT_EQ(sound_select_bank(4), 0);
        EXPECT_EQ(sound_bank_slot_file(1), loading);
        EXPECT_TRUE(FramesUntil([] { return sound_selected_bank_ready() == 1; }));
        EXPECT_EQ(sound_bank_slot_bank(1), 4);
        sound_unload_banks();
        // Unloading empties slot 1 but keeps bank 0, whose effects still play without another load
        // or bind.
        EXPECT_GE(sound_bank_slot_data(0), 0);
        EXPECT_EQ(sound_bank_slot_data(1), -1);
        EXPECT_EQ(sound_status().selectedBank, -1);
        EXPECT_GE(sound_play_se(0, 2), 0);
        EXPECT_EQ(sound_play_se(0, 4), -1);  // the sample banks hold programs 0..3
        EXPECT_EQ(sound_play_se(0, 100000), -1);
        sound_term();
    });
}

TEST_F(SoundTest, MusicRequestsFadeReleaseAndSwitch) {
    RunGuest([] {
        sound_init();
        // The port is noted because a bind switches it; a changed value later shows that a new
        // piece was bound.
        int port = sound_status().outputPort;
        sound_play_bgm(0, 0, 4, 0);  // in slot 4 by the override
        EXPECT_EQ(sound_status().currentId, 0);
        ASSERT_TRUE(FramesUntil([] { return sound_status().currentStarted == 1; }));
        EXPECT_NE(sound_status().outputPort, port);
        port = sound_status().outputPort;
        EXPECT_EQ(sound_music_slot_id(4), 0);
        SoundFrame();
        EXPECT_EQ(sound_find_playing_bgm(), 0);
        // Playing music is not requested again.
        sound_play_bgm(0, 0, -1, 0);
        // Nothing pending and a fade of 0 show that the repeated request left the running piece
        // alone.
        EXPECT_EQ(sound_status().pendingId, -1);
        EXPECT_EQ(sound_music_slot_fade(4), 0);
        // A switch: the old piece fades by 8 a frame (16 frames from 127), is released, and the
        // new one loads into its default slot without the old override.
        sound_play_bgm(1, 0, 3, 0);
        EXPECT_EQ(sound_status().pendingId, 1);
        EXPECT_EQ(sound_music_slot_fade(4), 127);
        sound_play_bgm(1, 0, -1, 0);  // pending: not requested again
        EXPECT_EQ(sound_status().pendingId, 1);
        int frames = 0;
        // After 15 frames the fade is at 127 - 120 = 7, and the 16th takes it to 0. The cap of 40
        // ends the loop if the fade never gets there.
        while (sound_music_slot_fade(4) > 0 && frames < 40) {
            SoundFrame();
            ++frames;
        }
        EXPECT_EQ(frames, 16);
        EXPECT_EQ(sound_music_slot_id(4), 0);  // faded, not yet released
        SoundFrame();
        // The release comes one frame after the fade reaches 0, and in that same frame piece 1
        // moves from pending to current.
        EXPECT_EQ(sound_music_slot_id(4), -1);
        EXPECT_EQ(sound_status().currentId, 1);
        EXPECT_EQ(sound_status().currentSlotOverride, -1);
        EXPECT_EQ(sound_status().pendingId, -1);
        ASSERT_TRUE(FramesUntil([] { return sound_status().currentStarted == 1; }));
        EXPECT_EQ(sound_music_slot_id(2), 1);
        EXPECT_NE(sound_status().outputPort, port);
        SoundFrame();
        EXPECT_EQ(sound_find_playing_bgm(), 1);
        sound_release_all_bgm();
        // No frame is stepped in between: this release acts at once, without a fade.
        EXPECT_EQ(sound_status().currentId, -1);
        EXPECT_EQ(sound_music_slot_id(2), -1);
        sound_term();
    });
}

TEST_F(SoundTest, AHeldPieceIsBoundButSilent) {
    RunGuest([] {
        sound_init();
        int port = sound_status().outputPort;
        sound_play_bgm(56, 1, -1, 0);
        ASSERT_TRUE(FramesUntil([] { return sound_status().currentStarted == 1; }));
        EXPECT_NE(sound_status().outputPort, port);  // the bind toggles the port, held or not
        // Bound and idle are separate states: a held piece has its data and port but is not
        // reported as playing. The restart with 0 below starts it without a new load.
        EXPECT_EQ(sound_bgm_bound(56), 1);
        EXPECT_EQ(sound_bgm_idle(56), 1);
        EXPECT_EQ(sound_find_playing_bgm(), -1);
        sound_restart_bgm(56, 0);
        EXPECT_EQ(sound_bgm_idle(56), 0);
        EXPECT_EQ(sound_find_playing_bgm(), 56);
        sound_term();
    });
}

TEST_F(SoundTest, TermMidRenderEndsClean) {
    RunGuest([] {
        sound_init();
        LoadBanks();
        sound_play_bgm(2, 0, -1, 0);
        ASSERT_TRUE(FramesUntil([] { return sound_status().currentStarted == 1; }));
        for (int i = 0; i < 3; ++i) {
            sound_play_se(0, i);
        }
        // Much shorter than a frame, so the three effects and the music are still active when
        // sound_term is called.
        sceKernelDelayThread(1000);  // the sound thread is inside a grain
        sound_term();
        // The thread must have ended by the time sound_term returns. Unlike sound_unload_banks, it
        // also empties slot 0.
        EXPECT_EQ(sound_status().threadRunning, 0);
        EXPECT_EQ(sound_bank_slot_data(0), -1);
        // Starting again works.
        sound_init();
        sound_term();
    });
}
