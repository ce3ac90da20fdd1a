#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/font/Font.h"
#include "platform/font/FontRaster.h"
#include "platform/io/Io.h"
#include "platform/module/Module.h"

namespace fs = std::filesystem;

namespace {

// What the callbacks saw, and the one operation made to fail (none when empty).
struct Calls {
    int allocs = 0;
    int opens = 0, reads = 0, seeks = 0, closes = 0;
    std::string fail;
    std::string lastName;
    std::string openInstead;  // a file opened in place of the one asked for
};

void* allocCb(void* user, uint32_t size) {
    ++static_cast<Calls*>(user)->allocs;
    return std::malloc(size);
}
void freeCb(void* user, void* block) {
    --static_cast<Calls*>(user)->allocs;
    std::free(block);
}

// The console's file calls stand in for the caller's device in the file callbacks; a handle
// travels as fd + 1.
void* openCb(void* user, const char* name, uint32_t* error) {
    Calls& c = *static_cast<Calls*>(user);
    ++c.opens;
    c.lastName = name;
    const char* path = c.openInstead.empty() ? name : c.openInstead.c_str();
    const SceUID fd = c.fail == "open" ? -1 : sceIoOpen(path, PSP_O_RDONLY, 0);
    *error = fd >= 0 ? 0 : static_cast<uint32_t>(kErrorFontFileOpen);
    return fd >= 0 ? reinterpret_cast<void*>(static_cast<intptr_t>(fd) + 1) : nullptr;
}
SceUID fdOf(void* h) {
    return static_cast<SceUID>(reinterpret_cast<intptr_t>(h) - 1);
}
int32_t closeCb(void* user, void* h) {
    Calls& c = *static_cast<Calls*>(user);
    ++c.closes;
    const int r = sceIoClose(fdOf(h));
    return r == 0 && c.fail != "close" ? 0 : kErrorFontFileClose;
}
uint32_t readCb(void* user, void* h, void* buf, uint32_t size, uint32_t count, uint32_t* error) {
    Calls& c = *static_cast<Calls*>(user);
    ++c.reads;
    const int got = c.fail == "read" ? -1 : sceIoRead(fdOf(h), buf, size * count);
    if (got < 0) {
        *error = static_cast<uint32_t>(kErrorFontFileRead);
        return 0;
    }
    *error = 0;
    return size == 0 ? 0 : static_cast<uint32_t>(got) / size;
}
int32_t seekCb(void* user, void* h, uint32_t offset, int whence) {
    Calls& c = *static_cast<Calls*>(user);
    ++c.seeks;
    if (c.fail == "seek")
        return kErrorFontFileSeek;
    return sceIoLseek32(fdOf(h), static_cast<int>(offset), whence) >= 0 ? 0 : kErrorFontFileSeek;
}

std::string hex(const uint8_t* p, size_t n) {
    std::string s;
    char b[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", p[i]);
        s += b;
    }
    return s;
}

class Font : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path disc = fs::path(TEST_TMP_ROOT) / "disc";
        fs::remove_all(disc);
        fs::create_directories(disc / "PSP_GAME/USRDIR/module");
        std::ofstream(disc / "PSP_GAME/USRDIR/module/libfont.prx") << "module";
        host::HostOptions o;
        o.discDir = disc.string();
        host::setOptions(o);
        host::resetIo();
        host::setDeviceReady("disc0:", true);
        host::resetModules();
        host::resetFonts();
        params_ = {&calls_, 4,      nullptr, allocCb, freeCb, openCb,
                   closeCb, readCb, seekCb,  nullptr, nullptr};
    }
    void TearDown() override {
        host::resetFonts();
        host::resetModules();
        host::setOptions(host::HostOptions{});
        host::resetIo();
    }
    void loadModule() {
        const SceUID id =
            sceKernelLoadModule("disc0:/PSP_GAME/USRDIR/module/libfont.prx", 0, nullptr);
        ASSERT_GT(id, 0);
        ASSERT_EQ(sceKernelStartModule(id, 0, nullptr, nullptr, nullptr), 0);
    }
    SceFontHandle openJapanese(SceFontLibHandle lib) {
        SceFontStyle style{};
        style.fontH = style.fontV = 5.0f;
        style.fontFamily = PSP_FONT_FAMILY_SANS_SERIF;
        style.fontStyle = PSP_FONT_STYLE_REGULAR;
        style.fontLanguage = PSP_FONT_LANGUAGE_JAPANESE;
        uint32_t err = 1;
        const int index = sceFontFindOptimumFont(lib, &style, &err);
        EXPECT_EQ(err, 0u);
        EXPECT_GE(index, 0);
        SceFontHandle f = sceFontOpen(lib, index, 0, &err);
        EXPECT_EQ(err, 0u);
        return f;
    }
    Calls calls_;
    SceFontNewLibParams params_{};
};

TEST_F(Font, CallsWaitForTheModule) {
    uint32_t err = 0;
    EXPECT_EQ(sceFontNewLib(&params_, &err), nullptr);
    EXPECT_EQ(err, 0x8002013Au);
    loadModule();
    SceFontLibHandle lib = sceFontNewLib(&params_, &err);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(err, 0u);
    EXPECT_EQ(calls_.allocs, 1);  // the library record comes from the caller's allocator
    SceFontHandle f = openJapanese(lib);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(calls_.allocs, 2);
    EXPECT_EQ(sceFontClose(f), 0);
    EXPECT_EQ(sceFontDoneLib(lib), 0);
    EXPECT_EQ(calls_.allocs, 0);
    EXPECT_EQ(sceFontDoneLib(lib), static_cast<int>(0x80460002));
}

TEST_F(Font, FindByStyle) {
    loadModule();
    uint32_t err = 0;
    SceFontLibHandle lib = sceFontNewLib(&params_, &err);
    ASSERT_NE(lib, nullptr);
    struct Case {
        uint16_t family, style, language;
        const char* file;
    };
    const Case cases[] = {
        {1, 1, 1, "ipag.ttf"},
        {1, 1, 2, "DejaVuSans.ttf"},
        {2, 1, 2, "DejaVuSerif.ttf"},
        {1, 5, 2, "DejaVuSans-Bold.ttf"},
        {2, 5, 2, "DejaVuSerif-Bold.ttf"},
        {2, 1, 1, "ipag.ttf"},  // no Japanese serif: the language wins
    };
    for (const Case& c : cases) {
        SceFontStyle s{};
        s.fontFamily = c.family;
        s.fontStyle = c.style;
        s.fontLanguage = c.language;
        const int i = sceFontFindOptimumFont(lib, &s, &err);
        SceFontStyle got{};
        ASSERT_EQ(sceFontGetFontInfoByIndexNumber(lib, &got, i), 0);
        EXPECT_STREQ(got.fontFileName, c.file) << c.family << " " << c.style << " " << c.language;
    }
    SceFontStyle exact{};
    exact.fontFamily = 2;
    exact.fontLanguage = 1;
    EXPECT_EQ(sceFontFindFont(lib, &exact, &err), -1);
    EXPECT_EQ(sceFontFindOptimumFont(lib, nullptr, &err), static_cast<int>(0x80460003));
    // Sizes match in pixels: points at the style's resolution (72 dpi when it gives none).
    struct Size {
        float h, v, hRes, vRes;
        int index;
    };
    const Size sizes[] = {
        {16, 16, 0, 0, 0},    {16, 16, 72, 72, 0},    {9, 9, 128, 128, 0},
        {12, 12, 72, 72, -1}, {16, 16, 128, 128, -1}, {16, 9, 72, 128, 0},
    };
    for (const Size& z : sizes) {
        SceFontStyle s{};
        s.fontH = z.h;
        s.fontV = z.v;
        s.fontHRes = z.hRes;
        s.fontVRes = z.vRes;
        s.fontFamily = 1;
        s.fontStyle = 1;
        s.fontLanguage = 1;
        EXPECT_EQ(sceFontFindFont(lib, &s, &err), z.index) << z.h << " " << z.hRes;
    }
    EXPECT_EQ(sceFontDoneLib(lib), 0);
}

// The glyph measure reads a character map's groups where it can: the glyphs it finds are the
// ones FreeType's walk over the characters reaches, in every installed font.
TEST(FontRaster, CharacterMapGroupsReachTheGlyphsTheCharacterWalkReaches) {
    for (const char* file : {"ipag.ttf", "DejaVuSans.ttf", "DejaVuSerif.ttf", "DejaVuSans-Bold.ttf",
                             "DejaVuSerif-Bold.ttf"}) {
        const std::string path = host::systemFontPath(file);
        ASSERT_FALSE(path.empty()) << file << " is not installed (run tools/setup-host.sh)";
        host::FontRaster raster;
        std::string error;
        ASSERT_TRUE(raster.openFile(path, 16, error)) << file << ": " << error;
        const host::HostVector<uint8_t> groups = raster.reachedGlyphs(false);
        const host::HostVector<uint8_t> walked = raster.reachedGlyphs(true);
        ASSERT_FALSE(groups.empty()) << file;
        EXPECT_GT(std::count(walked.begin(), walked.end(), 1), 100) << file;
        EXPECT_TRUE(groups == walked) << file;
    }
}

// The glyph measure reads each box from its outline's header and scales it itself: the largest
// glyph is the one FreeType finds from every reached glyph's loaded outline.
TEST(FontRaster, TheLargestGlyphIsTheOneOfTheLoadedOutlines) {
    FT_Library lib = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    for (const char* file : {"ipag.ttf", "DejaVuSans.ttf"}) {
        const std::string path = host::systemFontPath(file);
        ASSERT_FALSE(path.empty()) << file << " is not installed (run tools/setup-host.sh)";
        host::FontRaster raster;
        std::string error;
        ASSERT_TRUE(raster.openFile(path, 16, error)) << file << ": " << error;
        const host::RasterFaceMetrics m = raster.metrics();
        FT_Face f = nullptr;
        ASSERT_EQ(FT_New_Face(lib, path.c_str(), 0, &f), 0) << file;
        ASSERT_EQ(FT_Set_Pixel_Sizes(f, 0, 16), 0);
        ASSERT_EQ(FT_Select_Charmap(f, FT_ENCODING_UNICODE), 0);
        const host::HostVector<uint8_t> reached = raster.reachedGlyphs(true);
        int32_t width64 = 0, height64 = 0;
        int width = 0, height = 0;
        for (size_t i = 0; i < reached.size(); ++i) {
            if (reached[i] == 0 ||
                FT_Load_Glyph(f, FT_UInt(i), FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
                f->glyph->outline.n_points == 0)
                continue;
            FT_BBox b;
            FT_Outline_Get_CBox(&f->glyph->outline, &b);
            const FT_Pos x0 = FT_MulFix(b.xMin, f->size->metrics.x_scale);
            const FT_Pos x1 = FT_MulFix(b.xMax, f->size->metrics.x_scale);
            const FT_Pos y0 = FT_MulFix(b.yMin, f->size->metrics.y_scale);
            const FT_Pos y1 = FT_MulFix(b.yMax, f->size->metrics.y_scale);
            width64 = std::max(width64, int32_t(x1 - x0));
            height64 = std::max(height64, int32_t(y1 - y0));
            width = std::max(width, int(((x1 + 63) & ~63) - (x0 & ~63)) / 64);
            height = std::max(height, int(((y1 + 63) & ~63) - (y0 & ~63)) / 64);
        }
        FT_Done_Face(f);
        EXPECT_EQ(m.maxGlyphWidth64, width64) << file;
        EXPECT_EQ(m.maxGlyphHeight64, height64) << file;
        EXPECT_EQ(m.maxGlyphWidth, width) << file;
        EXPECT_EQ(m.maxGlyphHeight, height) << file;
    }
    FT_Done_FreeType(lib);
}

// A record's four measured values, at bytes 88-103 of its 104.
std::vector<int32_t> keptValues(const fs::path& record) {
    std::ifstream in(record, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<int32_t> values(4, -1);
    if (bytes.size() == 104)
        std::memcpy(values.data(), bytes.data() + 88, 16);
    return values;
}

std::vector<int32_t> measureOf(const host::RasterFaceMetrics& m) {
    return {m.maxGlyphWidth64, m.maxGlyphHeight64, m.maxGlyphWidth, m.maxGlyphHeight};
}

// A font file's glyph measure is kept from one open to the next: a record matching the file,
// whole, serves the next open of it; a changed file, another size and a torn, grown or foreign
// record are measured again (and the record rewritten); bytes not read from a file keep none.
TEST(FontRaster, AKeptGlyphMeasureServesOnlyTheFileAndSizeItWasMadeFor) {
    const fs::path root(TEST_TMP_ROOT);
    const std::string installed = host::systemFontPath("DejaVuSans.ttf");
    ASSERT_FALSE(installed.empty()) << "DejaVuSans.ttf is not installed (run tools/setup-host.sh)";
    const fs::path font = root / "DejaVuSans.ttf";
    fs::copy_file(installed, font);
    const fs::path folder = root / "cache" / "measures";
    struct Reset {
        ~Reset() { host::setGlyphMeasureFolder(""); }
    } reset;
    auto open = [&](int size) {
        host::FontRaster raster;
        std::string error;
        EXPECT_TRUE(raster.openFile(font.string(), size, error)) << error;
        return measureOf(raster.metrics());
    };
    auto records = [&] {
        std::vector<fs::path> found;
        if (fs::exists(folder))
            for (const auto& e : fs::directory_iterator(folder))
                found.push_back(e.path());
        return found;
    };

    const std::vector<int32_t> measured = open(16);
    EXPECT_GT(measured[2], 0);
    EXPECT_TRUE(records().empty());  // no folder set
    host::setGlyphMeasureFolder(folder.string());
    EXPECT_EQ(open(16), measured);
    ASSERT_EQ(records().size(), 1u);
    const fs::path record = records()[0];
    EXPECT_EQ(fs::file_size(record), 104u);
    EXPECT_EQ(keptValues(record), measured);
    std::ifstream in(record, std::ios::binary);
    const std::string made{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(made.substr(0, 8), "GLYPHMS1");

    // Planted values in a matching record are what the next open gives.
    const int32_t planted[4] = {1000, 2000, 30, 40};
    std::string changed = made;
    std::memcpy(changed.data() + 88, planted, sizeof planted);
    std::ofstream(record, std::ios::binary) << changed;
    EXPECT_EQ(open(16), std::vector<int32_t>(planted, planted + 4));

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string foreign = changed, negative = changed, wide = changed;
    foreign[16] = char(foreign[16] ^ 1);  // another inode
    negative[99] = char(0x80);            // a width below zero
    const int32_t tooWide = 32768;        // more pixels than the font information holds
    std::memcpy(wide.data() + 96, &tooWide, sizeof tooWide);
    const Case cases[] = {
        {"torn", changed.substr(0, 103)},
        {"grown", changed + "x"},
        {"another form", "GLYPHMS0" + changed.substr(8)},
        {"another file", foreign},
        {"a negative size", negative},
        {"too wide a size", wide},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        std::ofstream(record, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(open(16), measured) << c.what;
        EXPECT_EQ(keptValues(record), measured) << c.what;
    }

    // The file changed since (a process maps a file once: the change is seen through a second
    // name of it): measured again.
    std::ofstream(record, std::ios::binary | std::ios::trunc) << changed;
    fs::last_write_time(font, fs::last_write_time(font) - std::chrono::hours(1));
    fs::create_hard_link(font, root / "second.ttf");
    {
        host::FontRaster raster;
        std::string error;
        ASSERT_TRUE(raster.openFile((root / "second.ttf").string(), 16, error)) << error;
        EXPECT_EQ(measureOf(raster.metrics()), measured);
    }
    EXPECT_EQ(keptValues(record), measured);

    // Another size has a record of its own.
    const std::vector<int32_t> larger = open(32);
    EXPECT_GT(larger[2], measured[2]);
    EXPECT_EQ(records().size(), 2u);
    EXPECT_EQ(open(32), larger);

    // Bytes held in memory keep nothing.
    fs::remove_all(folder);
    std::ifstream whole(font, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(whole),
                            std::istreambuf_iterator<char>()};
    host::FontRaster raster;
    std::string error;
    ASSERT_TRUE(
        raster.openMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 16, error));
    EXPECT_EQ(measureOf(raster.metrics()), measured);
    EXPECT_TRUE(records().empty());

    // A folder that cannot be made keeps nothing and measures as before.
    std::ofstream(root / "cache" / "plain") << "x";
    host::setGlyphMeasureFolder((root / "cache" / "plain" / "measures").string());
    EXPECT_EQ(open(16), measured);
}

// The first bytes of a mapped file (a font read through callbacks whose bytes are the installed
// file's, to the end of its last table) keep a record of their own, named by their length too.
TEST(FontRaster, TheFirstBytesOfAFileKeepTheirOwnGlyphMeasure) {
    const fs::path folder = fs::path(TEST_TMP_ROOT) / "measures";
    struct Reset {
        ~Reset() { host::setGlyphMeasureFolder(""); }
    } reset;
    const std::shared_ptr<const host::FontBytes> file = host::systemFontBytes("DejaVuSans.ttf");
    ASSERT_NE(file, nullptr) << "DejaVuSans.ttf is not installed (run tools/setup-host.sh)";
    const size_t size = host::fontBytesSize(*file);
    auto open = [&](size_t length) {
        host::FontRaster raster;
        std::string error;
        EXPECT_TRUE(raster.openBuffer(host::fontBytesPrefix(file, length), 16, error)) << error;
        return measureOf(raster.metrics());
    };
    const std::vector<int32_t> measured = open(size);
    host::setGlyphMeasureFolder(folder.string());
    EXPECT_EQ(open(size), measured);
    EXPECT_EQ(open(size - 1), measured);  // the file's last byte is no table's
    std::vector<fs::path> records;
    for (const auto& e : fs::directory_iterator(folder))
        records.push_back(e.path());
    ASSERT_EQ(records.size(), 2u);
    for (const fs::path& record : records) {
        EXPECT_EQ(keptValues(record), measured) << record;
        std::ifstream in(record, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const int32_t planted[4] = {7, 8, 9, 10};
        std::memcpy(bytes.data() + 88, planted, sizeof planted);
        std::ofstream(record, std::ios::binary | std::ios::trunc) << bytes;
    }
    EXPECT_EQ(open(size), std::vector<int32_t>({7, 8, 9, 10}));
    EXPECT_EQ(open(size - 1), std::vector<int32_t>({7, 8, 9, 10}));
}

// FreeType's output for the installed fonts at the library's fixed settings.
TEST_F(Font, GlyphMetricsAndPagesAreGolden) {
    loadModule();
    uint32_t err = 0;
    SceFontLibHandle lib = sceFontNewLib(&params_, &err);
    ASSERT_NE(lib, nullptr);
    ASSERT_EQ(sceFontSetAltCharacterCode(lib, 0x25A0), 0);
    SceFontHandle f = openJapanese(lib);
    ASSERT_NE(f, nullptr);
    SceFontInfo info{};
    ASSERT_EQ(sceFontGetFontInfo(f, &info), 0);
    // The largest bitmaps any character draws: U+2030 is 16 pixels wide, "|" 17 tall (the
    // union of all glyph boxes would be 24 x 20).
    EXPECT_EQ(info.maxGlyphWidth, 16);
    EXPECT_EQ(info.maxGlyphHeight, 17);
    EXPECT_EQ(info.maxGlyphAscenderI, 960);
    EXPECT_EQ(info.maxGlyphDescenderI, -128);

    struct Metrics {
        uint32_t code, width, height;
        int32_t left, top;
        uint32_t w64, h64;
        int32_t bearingX64, bearingY64, advance64;
    };
    const Metrics metrics[] = {
        {0x41, 8, 13, 0, 13, 469, 717, 22, 769, 512},       // A
        {0x67, 7, 11, 0, 9, 387, 653, 51, 558, 512},        // g
        {0x3042, 14, 14, 1, 13, 806, 842, 107, 808, 1024},  // hiragana a
        {0x6F22, 16, 16, 0, 14, 925, 933, 48, 850, 1024},   // kanji
        {0x20, 0, 0, 0, 0, 0, 0, 0, 0, 512},                // space
        {0xE000, 12, 13, 2, 13, 760, 760, 132, 769, 1024},  // missing: the black square
    };
    for (const Metrics& m : metrics) {
        SceFontCharInfo ci{};
        ASSERT_EQ(sceFontGetCharInfo(f, m.code, &ci), 0);
        EXPECT_EQ(ci.bitmapWidth, m.width) << std::hex << m.code;
        EXPECT_EQ(ci.bitmapHeight, m.height) << std::hex << m.code;
        EXPECT_EQ(ci.bitmapLeft, m.left) << std::hex << m.code;
        EXPECT_EQ(ci.bitmapTop, m.top) << std::hex << m.code;
        EXPECT_EQ(ci.sfp26Width, m.w64) << std::hex << m.code;
        EXPECT_EQ(ci.sfp26Height, m.h64) << std::hex << m.code;
        EXPECT_EQ(ci.sfp26BearingHX, m.bearingX64) << std::hex << m.code;
        EXPECT_EQ(ci.sfp26BearingHY, m.bearingY64) << std::hex << m.code;
        EXPECT_EQ(ci.sfp26AdvanceH, m.advance64) << std::hex << m.code;
    }

    // Pages of 24 x 20 pixels with the pen at (2, 3); rows of 12 bytes (4-bit) or 24 (8-bit).
    struct Page {
        uint32_t code, format;
        const char* rows;  // the rows from the pen's row on, up to the last the glyph covers
    };
    const Page pages[] = {
        {0x41, 0,
         "000000000000000000000000"
         "0000e00e0000000000000000"
         "0000e22e0000000000000000"
         "0000b77b0000000000000000"
         "00007bb70000000000000000"
         "00003ff40000000000000000"
         "00300ff00300000000000000"
         "00709ff90700000000000000"
         "00b08cc80b00000000000000"
         "00f005500f00000000000000"
         "00f301103f00000000000000"
         "00e700007e00000000000000"
         "002100001200000000000000"},
        {0x41, 1,
         "000000000000000000000000"
         "00000ee00000000000000000"
         "00002ee20000000000000000"
         "00007bb70000000000000000"
         "0000b77b0000000000000000"
         "0000f34f0000000000000000"
         "0003f00f3000000000000000"
         "0007f99f7000000000000000"
         "000bc88cb000000000000000"
         "000f5005f000000000000000"
         "003f1001f300000000000000"
         "007e0000e700000000000000"
         "001200002100000000000000"},
        {0x3042, 0,
         "000000820000000000000000"
         "000000d50020010000000000"
         "002054e9b9fe050000000000"
         "0060bcdd5703000000000000"
         "00000099004a000000000000"
         "000000bac9cf180000000000"
         "000050cea63af90400000000"
         "0000d87cf102700e00000000"
         "00701d7a9b00003f00000000"
         "00f003e90c00003f00000000"
         "00e400eb0100700e00000000"
         "00f4c7ce0010f80500000000"
         "0080597340fc4d0000000000"
         "000000001036000000000000"},
        {0x67, 2,
         "0000000065ac8c1c5b000000000000000000000000000000"
         "0000007fed7891f1d8000000000000000000000000000000"
         "00000af44d000091d8000000000000000000000000000000"
         "00002bff0d00004fd8000000000000000000000000000000"
         "000017ff2600006bd8000000000000000000000000000000"
         "000000beb21028e3d8000000000000000000000000000000"
         "0000001fc8fee18fd8000000000000000000000000000000"
         "00000000000a0052cf000000000000000000000000000000"
         "000000d56b00008aaa000000000000000000000000000000"
         "00000057f5a6aff236000000000000000000000000000000"
         "000000002b6d651f00000000000000000000000000000000"},
    };
    for (const Page& p : pages) {
        const int bpl = p.format == 2 ? 24 : 12;
        std::vector<uint8_t> page(static_cast<size_t>(bpl) * 20, 0);
        SceFontGlyphImage img{p.format, 64 * 2,     64 * 3, 24, 20, static_cast<uint16_t>(bpl),
                              0,        page.data()};
        ASSERT_EQ(sceFontGetCharGlyphImage(f, p.code, &img), 0);
        const std::string rows = p.rows;
        const std::string all = hex(page.data(), page.size());
        const size_t from = static_cast<size_t>(bpl) * 3 * 2;
        EXPECT_EQ(all.substr(from, rows.size()), rows) << std::hex << p.code << " " << p.format;
        // Nothing outside the glyph's rows.
        EXPECT_EQ(all.substr(0, from), std::string(from, '0'));
        EXPECT_EQ(all.substr(from + rows.size()),
                  std::string(all.size() - from - rows.size(), '0'));
    }

    // A clipped draw writes only inside its rectangle: columns 4..7 and rows 5..9 of "A".
    std::vector<uint8_t> full(12 * 20, 0);
    std::vector<uint8_t> clipped(12 * 20, 0);
    SceFontGlyphImage a{0, 128, 192, 24, 20, 12, 0, full.data()};
    SceFontGlyphImage b{0, 128, 192, 24, 20, 12, 0, clipped.data()};
    ASSERT_EQ(sceFontGetCharGlyphImage(f, 0x41, &a), 0);
    ASSERT_EQ(sceFontGetCharGlyphImage_Clip(f, 0x41, &b, 4, 5, 4, 5), 0);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 24; ++x) {
            const auto px = [&](const std::vector<uint8_t>& v) {
                return (v[static_cast<size_t>(y) * 12 + x / 2] >> ((x & 1) * 4)) & 15;
            };
            const bool inside = x >= 4 && x < 8 && y >= 5 && y < 10;
            EXPECT_EQ(px(clipped), inside ? px(full) : 0) << x << "," << y;
        }
    }
    // A clip reaching past the page is the page.
    std::vector<uint8_t> wide(12 * 20, 0);
    SceFontGlyphImage c{0, 128, 192, 24, 20, 12, 0, wide.data()};
    ASSERT_EQ(sceFontGetCharGlyphImage_Clip(f, 0x41, &c, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF), 0);
    EXPECT_EQ(wide, full);
    // Bad pages are refused.
    SceFontGlyphImage narrow{0, 0, 0, 24, 20, 11, 0, full.data()};
    EXPECT_EQ(sceFontGetCharGlyphImage(f, 0x41, &narrow), static_cast<int>(0x80460003));
    SceFontGlyphImage rgb{3, 0, 0, 24, 20, 96, 0, full.data()};
    EXPECT_EQ(sceFontGetCharGlyphImage(f, 0x41, &rgb), static_cast<int>(0x80460003));
    EXPECT_EQ(sceFontClose(f), 0);
    EXPECT_EQ(sceFontDoneLib(lib), 0);
}

// A caller's font file comes in through the file callbacks.
TEST_F(Font, UserFileThroughCallbacks) {
    loadModule();
    uint32_t err = 0;
    SceFontLibHandle lib = sceFontNewLib(&params_, &err);
    ASSERT_NE(lib, nullptr);
    SceFontHandle f = sceFontOpenUserFile(lib, "flash0:/truetype/dejavu/DejaVuSans.ttf", 0, &err);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(err, 0u);
    SceFontCharInfo ci{};
    EXPECT_EQ(sceFontGetCharInfo(f, 'A', &ci), 0);
    EXPECT_GT(ci.bitmapWidth, 0u);
    EXPECT_EQ(sceFontOpenUserFile(lib, "flash0:/nonexistent/font.ttf", 0, &err), nullptr);
    EXPECT_EQ(err, 0x80460005u);
    std::ofstream(fs::path(TEST_TMP_ROOT) / "disc/notes.txt") << std::string(100, 'x');
    EXPECT_EQ(sceFontOpenUserFile(lib, "disc0:/notes.txt", 0, &err), nullptr);
    EXPECT_EQ(err, 0x8046000Bu);
    // A font whose tables reach past the end of its file fails on the read.
    const std::string whole =
        (fs::path(host::deviceRoot("flash0:")) / "truetype/dejavu/DejaVuSans.ttf").string();
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 100000u);
    std::ofstream(fs::path(TEST_TMP_ROOT) / "disc/cut.ttf", std::ios::binary)
        << bytes.substr(0, bytes.size() / 2);
    EXPECT_EQ(sceFontOpenUserFile(lib, "disc0:/cut.ttf", 0, &err), nullptr);
    EXPECT_EQ(err, 0x80460007u);
    EXPECT_EQ(calls_.opens, calls_.closes + 1);  // every file opened is closed again
    EXPECT_EQ(sceFontClose(f), 0);
    EXPECT_EQ(sceFontDoneLib(lib), 0);
}

// The system fonts are files of the system's flash, read through the caller's callbacks; a
// failing callback fails the open with its code and leaves nothing behind.
TEST_F(Font, SystemFontsAreReadThroughTheCallbacks) {
    loadModule();
    uint32_t err = 0;
    SceFontLibHandle lib = sceFontNewLib(&params_, &err);
    ASSERT_NE(lib, nullptr);
    SceFontHandle f = openJapanese(lib);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(calls_.lastName, "flash0:/opentype/ipafont-gothic/ipag.ttf");
    EXPECT_EQ(calls_.opens, 1);
    EXPECT_GE(calls_.seeks, 1);
    EXPECT_GT(calls_.reads, 2);
    EXPECT_EQ(calls_.closes, 1);
    EXPECT_EQ(sceFontClose(f), 0);
    const struct {
        const char* fail;
        uint32_t code;
        int closes;
    } cases[] = {{"open", 0x80460005u, 0},
                 {"seek", 0x80460008u, 1},
                 {"read", 0x80460007u, 1},
                 {"close", 0x80460006u, 1}};
    for (const auto& c : cases) {
        calls_.fail = c.fail;
        calls_.closes = 0;
        const int allocs = calls_.allocs;
        EXPECT_EQ(sceFontOpen(lib, 0, 0, &err), nullptr) << c.fail;
        EXPECT_EQ(err, c.code) << c.fail;
        EXPECT_EQ(calls_.closes, c.closes) << c.fail;
        EXPECT_EQ(calls_.allocs, allocs) << c.fail;
    }
    EXPECT_EQ(sceFontDoneLib(lib), 0);
    // A library made without file callbacks reads the font itself.
    calls_.fail.clear();
    const int opens = calls_.opens;
    SceFontNewLibParams bare{&calls_, 1,       nullptr, allocCb, freeCb, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr};
    lib = sceFontNewLib(&bare, &err);
    ASSERT_NE(lib, nullptr);
    f = sceFontOpen(lib, 0, 0, &err);
    EXPECT_NE(f, nullptr);
    EXPECT_EQ(err, 0u);
    EXPECT_EQ(calls_.opens, opens);
    EXPECT_EQ(sceFontDoneLib(lib), 0);
}

// What the callbacks give is what the font is made of, also where a system font's bytes
// differ from the installed file's: here one table far into the file.
TEST_F(Font, SystemFontIsTheBytesTheCallbacksGive) {
    loadModule();
    const fs::path installed =
        fs::path(host::deviceRoot("flash0:")) / "opentype/ipafont-gothic/ipag.ttf";
    std::ifstream in(installed, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000000u);
    auto be = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | uint8_t(bytes[at + i]);
        return v;
    };
    size_t hhea = 0;
    for (size_t t = 0; t < be(4, 2); ++t) {
        if (bytes.compare(12 + 16 * t, 4, "hhea") == 0)
            hhea = be(12 + 16 * t + 8, 4);
    }
    ASSERT_GT(hhea, 200000u);  // past the first reads
    bytes[hhea + 10] = 0x70;   // the largest advance
    std::ofstream(fs::path(TEST_TMP_ROOT) / "disc/wide.ttf", std::ios::binary) << bytes;

    uint32_t err = 0;
    SceFontLibHandle lib = sceFontNewLib(&params_, &err);
    ASSERT_NE(lib, nullptr);
    auto infoOf = [&](SceFontHandle f) {
        SceFontInfo info{};
        EXPECT_NE(f, nullptr);
        if (f != nullptr) {
            EXPECT_EQ(sceFontGetFontInfo(f, &info), 0);
            EXPECT_EQ(sceFontClose(f), 0);
        }
        return info;
    };
    const SceFontInfo plain = infoOf(sceFontOpen(lib, 0, 0, &err));
    calls_.openInstead = "disc0:/wide.ttf";
    const SceFontInfo read = infoOf(sceFontOpen(lib, 0, 0, &err));
    const SceFontInfo given = infoOf(sceFontOpenUserMemory(
        lib, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &err));
    EXPECT_GT(read.maxGlyphAdvanceXI, plain.maxGlyphAdvanceXI);
    // The same measures as the same bytes given from memory (the style tells a user font).
    EXPECT_EQ(std::memcmp(&read, &given, offsetof(SceFontInfo, fontStyle)), 0);
    // Read again as installed: the first open's bytes were not changed by the second.
    calls_.openInstead.clear();
    const SceFontInfo again = infoOf(sceFontOpen(lib, 0, 0, &err));
    EXPECT_EQ(std::memcmp(&again, &plain, sizeof plain), 0);
    EXPECT_EQ(sceFontDoneLib(lib), 0);
}

}  // namespace
