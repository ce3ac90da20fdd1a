/*
 * Checks pixel conversion, frame hashing and the headless recorder through their results: bytes,
 * hash values and the files left on disk. The conversion and hash tests build small views whose
 * rows are longer than the visible width, so a mix-up of width and stride shows. The recorder test
 * runs a whole back end in a scratch folder and reads its output once it is destroyed. The last
 * two tests expect the program to stop, and run that part in a child process.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/backend/Backend.h"
#include "platform/backend/NullBackend.h"

namespace {

namespace fs = std::filesystem;

// Emptied on each call, so files of an earlier run cannot satisfy a test or add to a folder
// listing.
fs::path scratch(const char* name) {
    const fs::path dir = fs::path(TEST_TMP_ROOT) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FrameToRgba, ConvertsEachPixelFormat) {
    // Each channel widens to 8 bits by repeating its top bits below. In 4444 that is a
    // multiplication by 17: 0x0321 holds 1, 2 and 3 from the low end, giving 17, 34 and 51. The
    // expected values carry no alpha, as the output's is 255 throughout.
    struct Case {
        int format;
        uint32_t pixel;  // 16-bit formats use the low half
        uint8_t r, g, b;
    } cases[] = {
        {0, 0x001F, 255, 0, 0},  // 565 red in the low bits
        {0, 0x07E0, 0, 255, 0},  // 565 green, 6 bits
        {0, 0xF800, 0, 0, 255},  // 565 blue
        {0, 0x0821, 8, 4, 8},    // smallest steps: 1 << 3 | 1 >> 2 etc.
        {1, 0x801F, 255, 0, 0},  // 5551: alpha bit ignored on screen
        {1, 0x03E0, 0, 255, 0},     {1, 0x7C00, 0, 0, 255},
        {2, 0xF00F, 255, 0, 0},  // 4444
        {2, 0x00F0, 0, 255, 0},     {2, 0x0F00, 0, 0, 255},
        {2, 0x0321, 17, 34, 51},    {3, 0x00332211, 0x11, 0x22, 0x33},
        {3, 0x00FF0000, 0, 0, 255},
    };
    for (const Case& c : cases) {
        uint8_t pixels[2][8] = {};  // two rows of stride 2 (only the first pixel is visible)
        const int bpp = c.format == 3 ? 4 : 2;
        // The pixel goes into the second row, so it is found only if the stride is applied. For
        // 16-bit formats the copy takes the first two bytes, the low half on a little-endian host.
        std::memcpy(&pixels[1][0], &c.pixel, bpp);
        host::FrameView v;
        v.pixels = pixels;
        v.width = 1;
        v.height = 2;
        // The stride counts pixels, not bytes: an 8-byte row is 2 pixels in 8888 and 4 in the
        // 16-bit formats.
        v.stride = 8 / bpp;
        v.format = c.format;
        const auto rgba = host::frameToRgba(v);
        ASSERT_EQ(rgba.size(), 8u);
        EXPECT_EQ(rgba[4], c.r) << c.format << " " << c.pixel;
        EXPECT_EQ(rgba[5], c.g) << c.format << " " << c.pixel;
        EXPECT_EQ(rgba[6], c.b) << c.format << " " << c.pixel;
        EXPECT_EQ(rgba[7], 255);
        EXPECT_EQ(rgba[0] | rgba[1] | rgba[2], 0);  // first row is zero
    }
}

// The hash is XXH3-64 of the shape (width, height, format as 32-bit words) and the visible
// rows, whichever vector width the processor gives it and however the rows are fed.
TEST(FrameHash, IsXxh3OfTheShapeAndTheRows) {
    std::vector<uint8_t> packed(64 * 4 * 4), padded(80 * 4 * 4, 0xAB);
    for (size_t i = 0; i < packed.size(); ++i) {
        packed[i] = uint8_t(i * 7);
        // A row is 64 * 4 = 256 bytes, spread to 80 * 4 = 320. Byte 300 is byte 44 of row 1 and
        // lands at 364; the bytes between rows keep the 0xAB filler.
        padded[(i / 256) * 320 + i % 256] = packed[i];
    }
    // A fixed value, not just a comparison of the two views, so a change of algorithm or of the
    // hashed shape words fails even when both views still agree.
    EXPECT_EQ(host::frameHash(host::FrameView{packed.data(), 64, 4, 64, 3}), 0x532c32f37dbfba47ull);
    EXPECT_EQ(host::frameHash(host::FrameView{padded.data(), 64, 4, 80, 3}), 0x532c32f37dbfba47ull);
}

TEST(FrameHash, DependsOnVisiblePixelsOnly) {
    std::vector<uint32_t> narrow(4 * 2, 0), wide(8 * 2, 0xFFFFFFFF);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            narrow[y * 4 + x] = 0x010203u * (x + 1) + y;
            wide[y * 8 + x] = narrow[y * 4 + x];
        }
    }
    host::FrameView a{narrow.data(), 4, 2, 4, 3};
    host::FrameView b{wide.data(), 4, 2, 8, 3};
    const uint64_t same = host::frameHash(a);
    EXPECT_EQ(host::frameHash(b), same);
    // Every stored bit of a visible pixel counts, alpha included; pixels past the width do not.
    struct Change {
        // Index into `wide`, whose rows are 8 pixels with 4 visible: 9 is row 1, column 1 and
        // counts, while 4 (row 0, column 4) and 15 (row 1, column 7) lie past the width.
        int index;
        uint32_t bits;
        bool counts;
    } changes[] = {{9, 0x00000001u, true},
                   {0, 0x80000000u, true},
                   {10, 0x00FF00FFu, true},
                   {4, 0xFFFFFFFFu, false},
                   {15, 0x00000001u, false}};
    for (const Change& c : changes) {
        wide[c.index] ^= c.bits;
        EXPECT_EQ(host::frameHash(b) != same, c.counts) << c.index;
        // The second XOR undoes the first, so each change is tested alone.
        wide[c.index] ^= c.bits;
    }
    // The same bytes in another shape or format hash apart.
    EXPECT_NE(host::frameHash(host::FrameView{narrow.data(), 8, 1, 8, 3}), same);
    // 8 x 2 pixels of 2 bytes are the same 32 bytes as 4 x 2 pixels of 4, so the shape and format
    // alone must make the difference.
    EXPECT_NE(host::frameHash(host::FrameView{narrow.data(), 8, 2, 8, 1}), same);
    // A missing buffer hashes as an 8888 buffer of zero pixels.
    host::FrameView black{nullptr, 4, 2, 4, 3};
    const std::vector<uint32_t> zero32(4 * 2, 0);
    EXPECT_EQ(host::frameHash(black), host::frameHash(host::FrameView{zero32.data(), 4, 2, 4, 3}));
    const std::vector<uint8_t> opaqueBlack = {0,   0,   0, 255, 0,   0,   0, 255, 0,   0,  0,
                                              255, 0,   0, 0,   255, 0,   0, 0,   255, 0,  0,
                                              0,   255, 0, 0,   0,   255, 0, 0,   0,   255};
    EXPECT_EQ(host::frameToRgba(black), opaqueBlack);
}

TEST(NullBackend, WritesHashesShotsAndWav) {
    const fs::path dir = scratch("null");
    host::HostOptions o;
    o.frameHashesFile = (dir / "hashes.txt").string();
    o.shotsDir = (dir / "shots").string();
    o.shotFrames = {2};
    o.shotEvery = 3;
    o.wavFile = (dir / "out.wav").string();
    uint32_t pixels[480 * 272] = {};
    pixels[0] = 0xFF0000FF;
    host::FrameView v{pixels, 480, 272, 480, 3};
    {
        // The inner scope ends the back end's life before the files are read, so they are complete
        // and closed.
        host::NullBackend b(o);
        for (uint64_t f = 1; f <= 6; ++f)
            b.presentFrame(f, v);
        const int16_t samples[] = {1, -1, 2, -2, 3, -3};
        b.queueAudio(samples, 3);
        b.flush();
        // Queued after a flush on purpose: this frame must land after the first three, not over
        // them, and the destructor must count it. Four frames of 4 bytes make the 16 checked
        // below.
        b.queueAudio(samples, 1);
    }
    const std::string hashes = readFile(dir / "hashes.txt");
    char expected[64];
    std::snprintf(expected, sizeof(expected), "1 %016llx\n",
                  static_cast<unsigned long long>(host::frameHash(v)));
    EXPECT_EQ(hashes.substr(0, std::strlen(expected)), expected);
    EXPECT_EQ(std::count(hashes.begin(), hashes.end(), '\n'), 6);

    std::vector<std::string> shots;
    for (const auto& e : fs::directory_iterator(dir / "shots"))
        shots.push_back(e.path().filename().string());
    // Directory iteration has no set order.
    std::sort(shots.begin(), shots.end());
    EXPECT_EQ(shots, (std::vector<std::string>{"frame_000002.png", "frame_000003.png",
                                               "frame_000006.png"}));
    // A PNG file starts with a byte outside ASCII, then these three letters.
    EXPECT_EQ(readFile(dir / "shots" / "frame_000002.png").substr(1, 3), "PNG");

    const std::string wav = readFile(dir / "out.wav");
    ASSERT_EQ(wav.size(), 44u + 16u);
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, wav.data() + at, 4);
        return v;
    };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(4), 36u + 16u);
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(40), 16u);
    int16_t first = 0;
    // The header is 44 bytes, so offset 46 holds the second sample: the right channel of the first
    // frame.
    std::memcpy(&first, wav.data() + 46, 2);
    EXPECT_EQ(first, -1);
}

TEST(NullBackend, RefusesAnUnwritableHashFile) {
    host::HostOptions o;
    o.frameHashesFile = "/nonexistent-folder/hashes.txt";
    // The parent folder does not exist, so fopen() fails in the constructor. The exit happens in
    // the child process and the test program goes on.
    EXPECT_EXIT(host::NullBackend b(o), ::testing::ExitedWithCode(70), "cannot create the frame");
}

// Headless programs link no window back end: asking one for a window is a clear stop.
TEST(BackendChoice, WindowWithoutAWindowBackEndStops) {
    host::HostOptions o;
    o.window = true;
    host::setOptions(o);
    host::setBackend(nullptr);
    EXPECT_EXIT(host::backend(), ::testing::ExitedWithCode(70), "built without a window back end");
    // Back to the defaults, so that a later test in this process does not ask for a window.
    host::setOptions(host::HostOptions{});
}

}  // namespace
