// The kit's movie playback over movies written by our movie tool: frames, their times on the
// virtual clock, the status sequence, the sound, repeatability, broken movies and stop.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "platform/kit/KitAudioSink.h"
#include "platform/kit/KitMovie.h"
#include "platform/kit/MovieDecoder.h"
#include "platform/kit/PsmfHeader.h"
#include "platform/kit/tests/KitTestSupport.h"
#include "platform/mem/GuestMemory.h"
#include "tools/kitbuilders/KitBuilders.h"
#include "tools/moviemaker/MovieMaker.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kFrames = 12;
constexpr uint32_t kWork = 0x08900000;

const Bytes& sampleMovie() {
    static const Bytes movie = [] {
        moviemaker::MovieRecipe recipe;
        recipe.frames = kFrames;
        std::string error;
        Bytes m = moviemaker::makeMovie(recipe, &error);
        EXPECT_FALSE(m.empty()) << error;
        return m;
    }();
    return movie;
}

// Records what the kit sends to the mixer; the test's loop pulls it at the mixer's pace.
class CaptureSink : public host::KitAudioSink {
  public:
    int open(int sampleRate, int channels, Pull pull) override {
        rate = sampleRate;
        this->channels = channels;
        this->pull = std::move(pull);
        return ++opened;
    }
    void close(int) override { pull = nullptr; }
    void setVolume(int, float) override {}
    void setPan(int, float) override {}
    void pullFor(uint64_t us) {
        if (!pull)
            return;
        std::vector<int16_t> buf(size_t(uint64_t(rate) * us / 1000000 + 1) * size_t(channels));
        const size_t got = pull(buf.data(), buf.size() / size_t(channels));
        pcm.insert(pcm.end(), buf.begin(), buf.begin() + ptrdiff_t(got * size_t(channels)));
    }
    int rate = 0, channels = 0, opened = 0;
    Pull pull;
    std::vector<int16_t> pcm;
};

struct Playback {
    std::vector<int32_t> statuses;  // each change, from the status right after the start
    std::vector<int32_t> numbers;
    std::vector<uint64_t> times;
    std::vector<uint64_t> hashes;
    std::vector<uint64_t> vblanks;    // the vertical blank each frame came at
    std::vector<int32_t> firstFrame;  // a copy of frame 0's pixels
    int updatesToError = -1;
    uint64_t endVblank = 0;  // when the status left playing
    int32_t frameCount = 0;  // mvk_GetFrameCount at the end
};

uint64_t fnv(const uint8_t* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

class MovieKit : public KitMedia {
  protected:
    void SetUp() override {
        KitMedia::SetUp();
        host::startDisplay();
        host::setKitAudioSink(&sink_);
    }
    void TearDown() override {
        host::setKitAudioSink(nullptr);
        KitMedia::TearDown();
    }

    // Plays `path` as a game would: each update gets, copies and releases a frame, reads the
    // status and waits for `pollEvery` vertical blanks. `stopAfter` frames in, it stops.
    Playback play(const char* path, int maxUpdates = 400, int stopAfter = -1, int pollEvery = 1) {
        Playback run;
        host::startGuestThread("main", [&]() -> int {
            MvkInitRecord init{};
            init.frameInterval = 1;
            init.mode = 1;
            MvkCreateRecord rec{};
            rec.mode = 1;
            rec.maxBitRate = 2000000;
            rec.width = 480;
            rec.height = 272;
            rec.frameBuffers = 2;
            rec.sound = soundOn_ ? 1 : 0;
            rec.work = guest::GuestPtr<void>::fromAddress(kWork);
            rec.workSize = mvk_CalcWorkSize(&rec);
            EXPECT_EQ(mvk_Init(&init), MVK_OK);
            MVK h = mvk_Create(&rec);
            EXPECT_NE(h, nullptr);
            EXPECT_EQ(mvk_StartFname(h, path), MVK_OK);
            run.statuses.push_back(mvk_GetStat(h));
            if (stopAfter == 0)
                mvk_Stop(h);
            uint64_t last = host::nowUs();
            for (int u = 0; u < maxUpdates; ++u) {
                MvkFrame f;
                if (mvk_GetFrame(h, &f)) {
                    run.numbers.push_back(f.number);
                    run.times.push_back(f.timeUs);
                    run.vblanks.push_back(host::vblankCount());
                    run.hashes.push_back(fnv(f.pixels, size_t(f.pitch) * size_t(f.height)));
                    if (f.number == 0) {
                        run.firstFrame.resize(size_t(f.width) * size_t(f.height));
                        std::memcpy(run.firstFrame.data(), f.pixels, run.firstFrame.size() * 4);
                    }
                    EXPECT_EQ(mvk_ReleaseFrame(h, &f), MVK_OK);
                    if (int(run.numbers.size()) == stopAfter)
                        mvk_Stop(h);
                }
                const int32_t st = mvk_GetStat(h);
                if (st != run.statuses.back())
                    run.statuses.push_back(st);
                if (st == MVK_STAT_ERROR && run.updatesToError < 0)
                    run.updatesToError = u;
                if (st == MVK_STAT_ERROR || st == MVK_STAT_PLAYEND ||
                    (st == MVK_STAT_STOP && stopAfter >= 0)) {
                    run.endVblank = host::vblankCount();
                    break;
                }
                for (int i = 0; i < pollEvery; ++i)
                    sceDisplayWaitVblankStart();
                sink_.pullFor(host::nowUs() - last);
                last = host::nowUs();
            }
            run.frameCount = mvk_GetFrameCount(h);
            mvk_Destroy(h);
            mvk_Finish();
            host::requestStop();
            return 0;
        });
        host::runScheduler();
        return run;
    }
    CaptureSink sink_;
    bool soundOn_ = true;
};

TEST_F(MovieKit, PlaysEveryFrameInTimeWithItsSound) {
    put("MOVIE.PMF", sampleMovie());
    const Playback run = play("disc0:/data/MOVIE.PMF");
    EXPECT_EQ(run.statuses, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(run.numbers.size(), size_t(kFrames));
    for (int n = 0; n < kFrames; ++n) {
        EXPECT_EQ(run.numbers[size_t(n)], n);
        // 3003 ticks of 90 kHz a frame: 33366.6 us.
        EXPECT_EQ(run.times[size_t(n)], uint64_t(n) * 3003 * 100 / 9);
        if (n > 0) {  // 29.97 frames a second against 59.94 vertical blanks: one in two
            EXPECT_EQ(run.vblanks[size_t(n)] - run.vblanks[size_t(n) - 1], 2u) << n;
        }
    }
    // The picture is the tool's frame 0, through lossy coding: close, not equal.
    const std::vector<uint32_t> want = moviemaker::samplePicture(0, 480, 272);
    ASSERT_EQ(run.firstFrame.size(), want.size());
    double error = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        for (int c = 0; c < 3; ++c)
            error += std::abs(int(uint32_t(run.firstFrame[i]) >> (8 * c) & 0xFF) -
                              int(want[i] >> (8 * c) & 0xFF));
        ASSERT_EQ(uint32_t(run.firstFrame[i]) >> 24, 0xFFu);
    }
    EXPECT_LT(error / double(want.size() * 3), 6.0);
    // The sound is LPCM: every sample of the tool's tones, in order, mono at 32 kHz.
    EXPECT_EQ(sink_.rate, 32000);
    EXPECT_EQ(sink_.channels, 1);
    const std::vector<int16_t> tones = moviemaker::sampleTones(32000, 1, kFrames * 3003 / 90000.0);
    EXPECT_EQ(tones.size(), 12812u);
    EXPECT_EQ(sink_.pcm, tones);
}

// A caller that updates only every few vertical blanks still sees the movie end on time: the
// frames it comes too late for are dropped, never the last one, and the sound stays whole.
TEST_F(MovieKit, SlowCallerKeepsTheMoviesTime) {
    put("MOVIE.PMF", sampleMovie());
    const Playback every = play("disc0:/data/MOVIE.PMF");
    EXPECT_EQ(every.frameCount, kFrames);
    const std::vector<int16_t> tones = sink_.pcm;
    for (const int pollEvery : {3, 4}) {
        SCOPED_TRACE(pollEvery);
        host::resetKernel();
        host::startDisplay();
        sink_.pcm.clear();
        const Playback slow = play("disc0:/data/MOVIE.PMF", 400, -1, pollEvery);
        EXPECT_EQ(slow.statuses, (std::vector<int32_t>{1, 2, 3}));
        ASSERT_FALSE(slow.numbers.empty());
        EXPECT_EQ(slow.numbers.back(), kFrames - 1);
        EXPECT_LT(slow.numbers.size(), size_t(kFrames));
        EXPECT_EQ(slow.frameCount, int32_t(slow.numbers.size()));
        for (size_t i = 1; i < slow.numbers.size(); ++i) {
            EXPECT_GT(slow.numbers[i], slow.numbers[i - 1]);
            // 29.97 frames a second: at most pollEvery / 2 frames come due between updates.
            EXPECT_LE(slow.numbers[i] - slow.numbers[i - 1], (pollEvery + 1) / 2 + 1);
        }
        EXPECT_GE(slow.endVblank, every.endVblank);
        EXPECT_LT(slow.endVblank, every.endVblank + uint64_t(pollEvery));
        EXPECT_EQ(sink_.pcm, tones);
    }
}

TEST_F(MovieKit, SoundOffPlaysThePicturesAlone) {
    put("MOVIE.PMF", sampleMovie());
    soundOn_ = false;
    const Playback run = play("disc0:/data/MOVIE.PMF");
    EXPECT_EQ(run.statuses, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(run.numbers.size(), size_t(kFrames));
    EXPECT_EQ(sink_.opened, 0);
}

// The frames, written on a host thread after the kit's thread got them, are whole when they
// are handed out: the pictures one decoder gives within each call.
TEST_F(MovieKit, TwoRunsGiveTheSameFrames) {
    put("MOVIE.PMF", sampleMovie());
    const Playback a = play("disc0:/data/MOVIE.PMF");
    host::resetKernel();
    host::startDisplay();
    const Playback b = play("disc0:/data/MOVIE.PMF");
    ASSERT_EQ(a.hashes.size(), size_t(kFrames));
    EXPECT_EQ(a.hashes, b.hashes);
    kit::MemoryMovieSource source(sampleMovie().data(), sampleMovie().size());
    kit::MovieDecoder each;
    each.setDecodeAhead(false);
    std::string why;
    ASSERT_TRUE(each.open(source, why)) << why;
    std::vector<uint8_t> picture(480 * 4 * 272);
    host::HostVector<int16_t> pcm;
    for (size_t n = 0; n < a.hashes.size(); ++n) {
        ASSERT_EQ(each.next(picture.data(), 480, 272, 480 * 4, pcm, why),
                  kit::MovieDecoder::Next::Picture);
        EXPECT_EQ(a.hashes[n], fnv(picture.data(), picture.size())) << n;
    }
    EXPECT_EQ(a.vblanks, b.vblanks);
    EXPECT_EQ(a.statuses, b.statuses);
    // Frames differ from each other (the picture moves).
    EXPECT_NE(a.hashes[0], a.hashes[1]);
}

TEST_F(MovieKit, BrokenMoviesFailWithinOneUpdate) {
    const Bytes& good = sampleMovie();
    Bytes cut(good.begin(), good.begin() + ptrdiff_t(good.size() / 2));
    Bytes badMagic = good;
    badMagic[0] = 'X';
    Bytes noStream = good;  // a well-formed header in front of bytes that are no stream
    for (size_t i = 0x800; i < noStream.size(); ++i)
        noStream[i] = uint8_t(i * 7 + 3);
    Bytes headerOnly(good.begin(), good.begin() + 0x800);
    kitbuild::PsmfMovie noise;  // a sound program stream whose pictures are not AVC
    for (int n = 0; n < 6; ++n) {
        Bytes au(700);
        for (size_t i = 0; i < au.size(); ++i)
            au[i] = uint8_t((i * 131 + size_t(n) * 17) >> 2);
        noise.frames.push_back(au);
    }
    const Bytes undecodable = kitbuild::buildPsmf(noise);
    struct Case {
        const char* name;
        const Bytes* bytes;  // null: no file at all
    };
    const Case cases[] = {{"missing", nullptr},        {"cut", &cut},
                          {"badmagic", &badMagic},     {"nostream", &noStream},
                          {"headeronly", &headerOnly}, {"undecodable", &undecodable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes)
            put(std::string(c.name) + ".PMF", *c.bytes);
        host::resetKernel();
        host::startDisplay();
        const Playback run = play((std::string("disc0:/data/") + c.name + ".PMF").c_str());
        EXPECT_EQ(run.statuses, (std::vector<int32_t>{1, 4}));
        EXPECT_EQ(run.updatesToError, 1);  // the first update after the start's vertical blank
        EXPECT_TRUE(run.numbers.empty());
    }
}

// A movie's start makes its frame buffers resident (while the decoder libraries may still be
// loading) without writing them: after a start that fails at open, every page of the two
// buffers is resident and holds what it held.
TEST_F(MovieKit, StartMakesTheFrameBuffersResidentAsTheyAre) {
    const Bytes& good = sampleMovie();
    put("CUT.PMF", Bytes(good.begin(), good.begin() + ptrdiff_t(good.size() / 2)));
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t bytes = size_t(480 * 272 * 4 * 2) / page * page;  // the pages of both buffers
    auto* work = static_cast<uint8_t*>(guest::GuestPtr<void>::fromAddress(kWork).get());
    ASSERT_EQ(reinterpret_cast<uintptr_t>(work) % page, 0u);
    ASSERT_EQ(madvise(work, bytes, MADV_DONTNEED), 0);  // zero and not resident
    std::memset(work, 0x5A, 100);                       // the first page only
    std::vector<unsigned char> resident(bytes / page);
    ASSERT_EQ(mincore(work, bytes, resident.data()), 0);
    ASSERT_EQ(
        std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }), 1);
    const Playback run = play("disc0:/data/CUT.PMF");
    EXPECT_EQ(run.statuses, (std::vector<int32_t>{1, 4}));
    ASSERT_EQ(mincore(work, bytes, resident.data()), 0);
    EXPECT_TRUE(
        std::all_of(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
    EXPECT_TRUE(std::all_of(work, work + 100, [](uint8_t b) { return b == 0x5A; }));
    EXPECT_TRUE(std::all_of(work + 100, work + bytes, [](uint8_t b) { return b == 0; }));
}

TEST_F(MovieKit, StopFallsToStopped) {
    put("MOVIE.PMF", sampleMovie());
    struct Case {
        int stopAfter;  // frames
        std::vector<int32_t> statuses;
    };
    const Case cases[] = {{4, {1, 2, 0}}, {0, {1, 0}}};  // during play, before the first frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAfter);
        host::resetKernel();
        host::startDisplay();
        const Playback run = play("disc0:/data/MOVIE.PMF", 400, c.stopAfter);
        EXPECT_EQ(run.statuses, c.statuses);
        EXPECT_EQ(run.numbers.size(), size_t(c.stopAfter));
    }
}

// ATRAC3plus sound: its units are cut across packets, read beside the demultiplexer and
// decoded in step; a damaged unit ends the sound (told once) and the pictures play on.
TEST_F(MovieKit, PlaysAtrac3plusSound) {
    moviemaker::MovieRecipe recipe;
    recipe.frames = kFrames;
    recipe.atrac3plus = true;
    recipe.channels = 2;
    std::string error;
    const Bytes movie = moviemaker::makeMovie(recipe, &error);
    ASSERT_FALSE(movie.empty()) << error;
    kit::PsmfInfo info;
    ASSERT_TRUE(kit::parsePsmfHeader(movie.data(), movie.size(), info));
    ASSERT_EQ(info.streamCount, 2u);
    EXPECT_TRUE(info.streams[1].atrac());
    EXPECT_EQ(info.streams[1].sampleRate, 44100u);
    // 12 frames of 3003 ticks at 44100 Hz: 17657 samples, 9 frames of 2048.
    constexpr size_t kAtracFrames = 9;
    // The second unit's header, found by its sync word after the first, loses it.
    Bytes damaged = movie;
    const uint8_t sync[2] = {0x0F, 0xD0};
    size_t found = 0, at = 0x800;
    for (; at + 1 < damaged.size(); ++at) {
        if (damaged[at] == sync[0] && damaged[at + 1] == sync[1] && ++found == 2)
            break;
    }
    ASSERT_EQ(found, 2u);
    damaged[at] = 0x55;

    struct Case {
        const char* name;
        const Bytes* bytes;
        size_t samples;  // a channel
    };
    const Case cases[] = {{"clean", &movie, kAtracFrames * 2048}, {"damaged", &damaged, 1 * 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(std::string(c.name) + ".PMF", *c.bytes);
        host::resetKernel();
        host::startDisplay();
        sink_.pcm.clear();
        sink_.rate = sink_.channels = 0;
        const Playback run = play((std::string("disc0:/data/") + c.name + ".PMF").c_str());
        EXPECT_EQ(run.statuses, (std::vector<int32_t>{1, 2, 3}));
        EXPECT_EQ(run.numbers.size(), size_t(kFrames));
        EXPECT_EQ(sink_.rate, 44100);
        EXPECT_EQ(sink_.channels, 2);
        EXPECT_EQ(sink_.pcm.size(), c.samples * 2);
        EXPECT_EQ(std::count(sink_.pcm.begin(), sink_.pcm.end(), 0), ptrdiff_t(sink_.pcm.size()));

        kit::MemoryMovieSource source(c.bytes->data(), c.bytes->size());
        kit::MovieDecoder decoder;
        std::string why;
        ASSERT_TRUE(decoder.open(source, why)) << why;
        std::vector<uint8_t> picture(480 * 272 * 4);
        host::HostVector<int16_t> pcm;
        while (decoder.next(picture.data(), 480, 272, 480 * 4, pcm, why) ==
               kit::MovieDecoder::Next::Picture) {
        }
        EXPECT_EQ(pcm.size(), c.samples * 2);
        EXPECT_EQ(decoder.soundTrouble().empty(), c.bytes == &movie) << decoder.soundTrouble();
    }
}

// A movie is named as the kit's other files are: by a device path, or by a path below the
// kit's root folder, which is how a game's own devices (such as its movie device over a disc
// folder) reach it.
TEST_F(MovieKit, FindsMoviesAsTheFileLayerDoes) {
    put("PSP_GAME/USRDIR/append/tarn/MV00.PMF", sampleMovie());
    for (const char* root : {"disc0:/data", "disc0:/data/"}) {
        SCOPED_TRACE(root);
        adxf_SetRootDir(root);
        for (const char* path :
             {"/PSP_GAME/USRDIR/append/tarn/MV00.PMF", "PSP_GAME/USRDIR/append/tarn/MV00.PMF",
              "disc0:/data/PSP_GAME/USRDIR/append/tarn/MV00.PMF"}) {
            SCOPED_TRACE(path);
            host::resetKernel();
            host::startDisplay();
            const Playback run = play(path);
            EXPECT_EQ(run.statuses, (std::vector<int32_t>{1, 2, 3}));
            EXPECT_EQ(run.numbers.size(), size_t(kFrames));
        }
    }
}

// The records: the kit takes the caller's records as given and refuses what it cannot use,
// without touching the work area.
TEST_F(MovieKit, RefusesRecordsAndWorkAreasItCannotUse) {
    MvkInitRecord init{};
    init.frameInterval = 1;
    init.mode = 1;
    MvkCreateRecord good{};
    good.mode = 1;
    good.maxBitRate = 2000000;
    good.width = 480;
    good.height = 272;
    good.frameBuffers = 2;
    good.sound = 1;
    good.work = guest::GuestPtr<void>::fromAddress(kWork);
    const int32_t need = mvk_CalcWorkSize(&good);
    EXPECT_GE(need, 2 * 480 * 272 * 4);  // at least the two frame buffers
    good.workSize = need;

    EXPECT_EQ(mvk_Create(&good), nullptr);  // before mvk_Init
    for (const int32_t interval : {0, 5}) {
        MvkInitRecord bad = init;
        bad.frameInterval = interval;
        EXPECT_EQ(mvk_Init(&bad), MVK_ERR_PARAM) << interval;
    }
    EXPECT_EQ(mvk_Init(nullptr), MVK_ERR_PARAM);
    ASSERT_EQ(mvk_Init(&init), MVK_OK);

    struct Bad {
        const char* what;
        void (*spoil)(MvkCreateRecord&);
        bool sizeRefused;  // mvk_CalcWorkSize refuses it too
    };
    const Bad cases[] = {
        {"no work area", [](MvkCreateRecord& r) { r.work = nullptr; }, false},
        {"work too small", [](MvkCreateRecord& r) { r.workSize -= 1; }, false},
        {"work outside memory",
         [](MvkCreateRecord& r) { r.work = guest::GuestPtr<void>::fromAddress(0x01000000); },
         false},
        {"work past the end of memory",
         [](MvkCreateRecord& r) { r.work = guest::GuestPtr<void>::fromAddress(0x09FF0000); },
         false},
        {"width 0", [](MvkCreateRecord& r) { r.width = 0; }, true},
        {"height 513", [](MvkCreateRecord& r) { r.height = 513; }, true},
        {"no frame buffers", [](MvkCreateRecord& r) { r.frameBuffers = 0; }, true},
        {"nine frame buffers", [](MvkCreateRecord& r) { r.frameBuffers = 9; }, true},
    };
    for (const Bad& b : cases) {
        MvkCreateRecord r = good;
        b.spoil(r);
        EXPECT_EQ(mvk_Create(&r), nullptr) << b.what;
        EXPECT_EQ(mvk_CalcWorkSize(&r) < 0, b.sizeRefused) << b.what;
    }
    EXPECT_EQ(mvk_CalcWorkSize(nullptr), MVK_ERR_PARAM);

    // A destroyed handle is refused by every call.
    MVK h = mvk_Create(&good);
    ASSERT_NE(h, nullptr);
    mvk_Destroy(h);
    MvkFrame f{};
    EXPECT_EQ(mvk_GetStat(h), MVK_ERR_PARAM);
    EXPECT_EQ(mvk_StartFname(h, "disc0:/data/MOVIE.PMF"), MVK_ERR_PARAM);
    EXPECT_EQ(mvk_Stop(h), MVK_ERR_PARAM);
    EXPECT_EQ(mvk_GetFrame(h, &f), 0);
    EXPECT_EQ(mvk_ReleaseFrame(h, &f), MVK_ERR_PARAM);
    mvk_Finish();
}

TEST(PsmfHeader, ReadsOurHeaderAndRefusesDamage) {
    const Bytes& good = sampleMovie();
    kit::PsmfInfo info;
    ASSERT_TRUE(kit::parsePsmfHeader(good.data(), good.size(), info));
    EXPECT_EQ(info.version, 15u);
    EXPECT_EQ(info.headerSize, 0x800u);
    EXPECT_EQ(info.fileSize(), good.size());
    EXPECT_EQ(info.streamCount, 2u);
    EXPECT_EQ(info.streams[0].width, 480);
    EXPECT_EQ(info.streams[0].height, 272);
    EXPECT_EQ(info.streams[0].frameTicks, 3003);
    EXPECT_EQ(info.streams[1].sampleRate, 32000u);
    EXPECT_EQ(info.startTicks, 9000u);
    EXPECT_EQ(info.endTicks, 9000u + kFrames * 3003u);
    struct Damage {
        size_t at;
        uint8_t value;
        const char* what;
    };
    const Damage cases[] = {
        {0x03, 'X', "magic"},
        {0x07, '9', "version"},
        {0x0A, 0x00, "header size"},
        {0x61, 0x00, "no streams"},
        {0x61, 0x11, "17 streams"},
        {0x53, 0x10, "table length"},
        {0x62, 0x20, "stream kind"},
        {0x6E, 0x00, "zero width"},
        {0x6E, 0x21, "width 528"},
        {0x70, 0x00, "frame rate"},
        {0x80, 0x00, "sample rate 1280"},
        {0x80, 0xFF, "sample rate 654080"},
        {0x7E, 0x03, "3 channels"},
        {0x7E, 0x00, "no channels"},
        {0x0C, 0x00, "empty stream"},
    };
    for (const Damage& d : cases) {
        Bytes bad(good.begin(), good.begin() + 0x800);
        bad[d.at] = d.value;
        if (std::string(d.what) == "empty stream")
            bad[0x0C] = bad[0x0D] = bad[0x0E] = bad[0x0F] = 0;
        kit::PsmfInfo out;
        std::string why;
        EXPECT_FALSE(kit::parsePsmfHeader(bad.data(), bad.size(), out, &why)) << d.what;
        EXPECT_FALSE(why.empty()) << d.what;
    }
    EXPECT_FALSE(kit::parsePsmfHeader(good.data(), 0x7FF, info));  // shorter than the header
}

}  // namespace
