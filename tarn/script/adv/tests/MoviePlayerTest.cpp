// The movie player and the title's movie task over movies written by our movie tool: stub
// kinds, path limits, the first surface, stop, broken movies, skipping and the frame copy.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tarn/framework/tests/KdPadGuest.h"
#include "tarn/script/adv/AdvMovieTask.h"
#include "tarn/script/adv/MoviePlayer.h"
#include "tarn/script/talk/tests/TalkTestSupport.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/sv/texture/SvTextureUnit.h"
#include "tools/moviemaker/MovieMaker.h"

namespace {

// Plays generated movies both straight through MoviePlayer and through AdvMovieTask, which holds a
// player of its own. Movie files go under root_/movie, the folder the tests reach by the mount
// name "movie+". Playback needs frames to pass, so those tests run their body inside guest(),
// which hands them a frame function to call before they look at the player or task again. The
// path, stub and copy tests need no pad script and call the routines directly.
class MoviePlayerTest : public talktest::TalkTest {
  protected:
    void SetUp() override {
        TalkTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
        // here before root_ and the file system are used.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(YqFsAssign("movie+", 9, "host0:/movie", 1), 1);
        std::filesystem::create_directories(root_ / "movie");
    }
    // Writes a silent movie with the given number of frames. Its assertion returns only from this
    // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test when no movie was
    // made.
    void movie(const std::string& name, int frames) {
        moviemaker::MovieRecipe recipe;
        recipe.frames = frames;
        recipe.audio = false;
        std::string error;
        const kitbuild::Bytes m = moviemaker::makeMovie(recipe, &error);
        ASSERT_FALSE(m.empty()) << error;
        kdtest::writeTestFile(root_, "movie/" + name, tarnfix::Bytes(m.begin(), m.end()));
    }
    // Runs body under a pad script, with step() as the work done per frame. An ASSERT inside body
    // leaves the lambda only; code after guest() still runs.
    void guest(const char* padScript,
               const std::function<void(const std::function<void()>&)>& body) {
        kdtest::runWithPad(padScript, body, [this] { step(); });
    }
    // Plays a movie task to its end; the frames it took (-1: not within 400).
    int playTask(AdvMovieTask* task, const std::function<void()>& frame,
                 const std::function<void(int)>& each = {}) {
        for (int i = 1; i <= 400; ++i) {
            frame();
            // The callback runs before the finish check, so it also sees the frame on which the
            // task finishes and must allow for a player that is gone.
            if (each)
                each(i);
            if (task->IsFinished())
                return i;
        }
        return -1;
    }
};

// Kinds 0 and 1 need no movie file: Play alone sets the finished state, and Update still answers 1
// afterwards without ever giving a surface. Kind 3 gets no player and leaves an error instead.
TEST_F(MoviePlayerTest, StubKindsFinishOnTheirFirstPlay) {
    for (int32_t kind : {0, 1}) {
        MoviePlayer* p = MoviePlayer::Create("movie+", "MV00.PMF", 480, 272, kind);
        ASSERT_NE(p, nullptr) << kind;
        EXPECT_EQ(p->Play(), 1);
        EXPECT_TRUE(p->Is(MoviePlayer::kFinished));
        EXPECT_TRUE(p->Is(MoviePlayer::kStarted));
        EXPECT_EQ(p->GetFrameSurface(), nullptr);
        EXPECT_EQ(p->Update(), 1);
        EXPECT_EQ(p->GetFrameSurface(), nullptr);
        p->Release();
    }
    ErrorDialogClear();
    EXPECT_EQ(MoviePlayer::Create("movie+", "MV00.PMF", 480, 272, 3), nullptr);
    EXPECT_EQ(ErrorDialogLastCode(), 71);
    EXPECT_STREQ(ErrorDialogLastText(), "MOVIE CREATE");
}

// A 260-character name is refused with its own error code. The task built on the same name still
// exists, with a null player, and finishes on its second step rather than its first, so a script
// waiting on it is not held up.
TEST_F(MoviePlayerTest, APathTooLongGivesNoPlayerAndTheTaskMovesOn) {
    const std::string file(260, 'a');
    ErrorDialogClear();
    EXPECT_EQ(MoviePlayer::Create("movie+", file.c_str(), 480, 272, 2), nullptr);
    EXPECT_EQ(ErrorDialogLastCode(), 70);
    EXPECT_STREQ(ErrorDialogLastText(), "MOVIE FILE NAME");
    auto* task = new AdvMovieTask(top_, "movie+", file.c_str(), true);
    EXPECT_EQ(task->GetPlayer(), nullptr);
    step();
    EXPECT_FALSE(task->IsFinished());
    step();
    EXPECT_TRUE(task->IsFinished());
}

TEST_F(MoviePlayerTest, ThePathRoutineBuildsOnlyWhatFits) {
    const int32_t needed = YqFsPathLength("movie+", "MV00.PMF");
    ASSERT_GT(needed, 9);
    char buffer[300];
    // The fill shows whether a refused call touched the buffer: one byte too little room must
    // leave all 300 bytes as they were, not a cut-off path.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(MoviePlayer::BuildPath(buffer, needed - 1, "movie+", "MV00.PMF"), 0);
    for (char c : buffer)
        ASSERT_EQ(c, 'x');
    ASSERT_EQ(MoviePlayer::BuildPath(buffer, needed, "movie+", "MV00.PMF"), 1);
    const std::string built(buffer);
    EXPECT_EQ(built.substr(built.size() - 9), "/MV00.PMF");
    // The length from YqFsPathLength is larger than the string itself, leaving room for the
    // closing zero.
    EXPECT_LT(int32_t(built.size()), needed);
    // A path that leaves its root is refused whatever the room.
    EXPECT_EQ(MoviePlayer::BuildPath(buffer, 300, "movie+", "../MV00.PMF"), 0);
}

// The surface comes with the second decoded frame and holds the first frame's picture; the
// movie then plays to its end.
TEST_F(MoviePlayerTest, TheFirstSurfaceComesWithTheSecondFrame) {
    ASSERT_NO_FATAL_FAILURE(movie("MV00.PMF", 8));
    // The reference picture is packed at 480 pixels a row, while the surface is 512 wide and has
    // its own stride, so the two are indexed differently below.
    const std::vector<uint32_t> first = moviemaker::samplePicture(0, 480, 272);
    guest("", [&](const std::function<void()>& frame) {
        auto* task = new AdvMovieTask(top_, "movie+", "MV00.PMF", false);
        ASSERT_NE(task->GetPlayer(), nullptr);
        auto* p = static_cast<MoviePsmfPlayer*>(task->GetPlayer());
        bool checked = false;
        const int frames = playTask(task, frame, [&](int) {
            if (task->IsFinished() || !task->GetPlayer())
                return;
            SvTextureSurface* s = p->GetFrameSurface();
            // Checked on each frame in both directions: no surface while fewer than two frames are
            // taken, and one from then on.
            EXPECT_EQ(s != nullptr, p->GetFramesTaken() >= 2) << p->GetFramesTaken();
            if (!s || checked)
                return;
            checked = true;
            uint32_t w = 0, h = 0, stride = 0;
            const auto* px =
                reinterpret_cast<const uint32_t*>(SvTextureUnitLock(s->unit, 0, &w, &h, &stride));
            ASSERT_NE(px, nullptr);
            EXPECT_EQ(w, 512u);
            EXPECT_GE(h, 272u);
            int close = 0;
            // Rows step by 17 and columns by 13, giving 16 x 37 = 592 samples. The limit works out
            // as 5328 / 10 = 532, so at least 533 samples must be close.
            for (int y = 0; y < 272; y += 17)
                for (int x = 0; x < 480; x += 13) {
                    const uint32_t a = px[size_t(y) * stride + size_t(x)];
                    const uint32_t b = first[size_t(y) * 480 + size_t(x)];
                    int d = 0;
                    // Takes the largest difference over the three low bytes and ignores the top
                    // one. Differences of 5, 39 and 12 give 39, which still counts as close; 40
                    // does not.
                    for (int c = 0; c < 24; c += 8)
                        d = std::max(d, std::abs(int((a >> c) & 255) - int((b >> c) & 255)));
                    close += d < 40;
                }
            SvTextureUnitUnlock(s->unit);
            EXPECT_GT(close, 16 * 37 * 9 / 10);  // the decoded picture, within the codec's loss
        });
        EXPECT_GT(frames, 8);
        // Without this the test would pass even if no surface ever came and no picture was
        // compared.
        EXPECT_TRUE(checked);
    });
}

TEST_F(MoviePlayerTest, AStopBeforeTheFirstFrameStillFinishes) {
    ASSERT_NO_FATAL_FAILURE(movie("MV00.PMF", 30));
    guest("", [&](const std::function<void()>& frame) {
        MoviePlayer* p = MoviePlayer::Create("movie+", "MV00.PMF", 480, 272, 2);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Play(), 1);
        // Stop is accepted before any frame has run, but the finished state is awaited through
        // Update in the loop below. The bound of 100 turns a player that never finishes into a
        // failure instead of a hang.
        EXPECT_EQ(p->Stop(), 1);
        int n = 0;
        while (!p->Is(MoviePlayer::kFinished) && n < 100) {
            frame();
            p->Update();
            ++n;
        }
        EXPECT_TRUE(p->Is(MoviePlayer::kFinished));
        EXPECT_FALSE(p->Is(MoviePlayer::kPlaying));
        EXPECT_EQ(static_cast<MoviePsmfPlayer*>(p)->GetKitStatus(), MVK_STAT_STOP);
        p->Release();
    });
}

TEST_F(MoviePlayerTest, ABrokenMovieEndsInError) {
    kdtest::writeTestFile(root_, "movie/BAD.PMF", tarnfix::Bytes(4096, 0x5A));
    guest("", [&](const std::function<void()>& frame) {
        auto* task = new AdvMovieTask(top_, "movie+", "BAD.PMF", true);
        int32_t status = -1;
        const int frames = playTask(task, frame, [&](int) {
            // Keeps the last status seen while the task still has its player; -1 remains if there
            // never was one.
            if (task->GetPlayer())
                status = static_cast<MoviePsmfPlayer*>(task->GetPlayer())->GetKitStatus();
        });
        // playTask returns -1 on a timeout, so this check is needed beside the upper limit, which
        // -1 would pass.
        EXPECT_GT(frames, 0);
        EXPECT_LT(frames, 20);
        EXPECT_EQ(status, MVK_STAT_ERROR);
    });
}

// START skips a movie that allows it and leaves one that does not.
TEST_F(MoviePlayerTest, StartSkipsOnlyWhereAllowed) {
    ASSERT_NO_FATAL_FAILURE(movie("MV00.PMF", 40));
    ASSERT_NO_FATAL_FAILURE(movie("TRIAL.PMF", 40));
    int frames[2] = {};
    // The same key press is given to two movies of equal length; the task's last argument, true
    // here and false below, decides whether it ends playback.
    guest("10-12 START\n", [&](const std::function<void()>& frame) {
        auto* trial = new AdvMovieTask(top_, "movie+", "TRIAL.PMF", true);
        frames[0] = playTask(trial, frame);
    });
    guest("10-12 START\n", [&](const std::function<void()>& frame) {
        auto* opening = new AdvMovieTask(top_, "movie+", "MV00.PMF", false);
        frames[1] = playTask(opening, frame);
    });
    EXPECT_GT(frames[0], 0);
    EXPECT_LT(frames[0], 20);
    EXPECT_GT(frames[1], 70);  // 40 frames at 29.97 a second: about 80 vertical blanks
}

TEST_F(MoviePlayerTest, AFrameLargerThanTheSurfaceStaysInside) {
    struct Case {
        int32_t width, height, pitch;
        uint32_t written;
    };
    // The result counts the pixel bytes copied after clipping to 512 x 272. The 600 x 100 frame is
    // cut to 512 columns, so 512 * 100 * 4 = 204800, and its 64 bytes of row padding are not
    // counted.
    const Case cases[] = {
        {480, 272, 480 * 4, 480u * 272 * 4},
        {640, 400, 640 * 4, 512u * 272 * 4},
        {600, 100, 600 * 4 + 64, 512u * 100 * 4},
        {16, 8, 0, 16u * 8 * 4},  // a pitch below the width counts as packed
    };
    for (const Case& c : cases) {
        // The larger of pitch and packed width sizes the source, so the case with pitch 0 still
        // gets 16 * 4 = 64 bytes for each of its 8 rows.
        std::vector<uint8_t> frame(size_t(std::max(c.pitch, c.width * 4)) * size_t(c.height), 0xAB);
        // The 64 extra bytes behind the surface stay zero unless a copy runs past its end.
        std::vector<uint8_t> surface(512 * 272 * 4 + 64, 0);
        EXPECT_EQ(MoviePlayer::CopyFrame(surface.data(), 512, 272, 512, frame.data(), c.width,
                                         c.height, c.pitch),
                  c.written)
            << c.width << "x" << c.height;
        for (size_t i = 512 * 272 * 4; i < surface.size(); ++i)
            ASSERT_EQ(surface[i], 0) << c.width << "x" << c.height;
    }
    std::vector<uint8_t> surface(64, 0);
    // A surface stride of 2 is less than its width of 4, so nothing is copied.
    EXPECT_EQ(MoviePlayer::CopyFrame(surface.data(), 4, 4, 2, surface.data(), 4, 4, 16), 0u);
}

}  // namespace
