/*
 * Takes screenshots through the dialog and reads the PNG back with libpng to compare its pixels
 * and texts with the guest's frame, and also runs the web viewer through its whole life without a
 * network. The screenshot tests fill a block, start the dialog themselves and let run() pump it to
 * shutdown, then look at the files on the stick. The viewer test shares the fixture only for its
 * guest memory, pad and pump; it loads modules and starts libraries in order before the dialog and
 * undoes both in reverse.
 */
#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/module/Module.h"
#include "platform/utility/HtmlViewer.h"
#include "platform/utility/NetLibraries.h"
#include "platform/utility/Screenshot.h"
#include "platform/utility/tests/UtilityTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Pixels are three bytes each, row after row from the top with no padding, so pixel (x, y) starts
// at (y * width + x) * 3.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::vector<std::pair<std::string, std::string>> texts;
};

// Returns false when the file cannot be opened or libpng reports an error; in the second case the
// picture may be partly filled. It appends to rgb and texts, so the caller should pass an empty
// Picture.
bool readPng(const fs::path& path, Picture& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, where setjmp then returns non-zero. It
    // must be set before the reading calls, and this branch frees what the normal path would have
    // freed.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    // No conversion is asked for, so the rows keep the file's own format; the copy below counts on
    // 8-bit RGB.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    // The rows, like the text entries further down, belong to libpng and go away with the read
    // struct, so both are copied out before it is destroyed.
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < out.height; ++y)
        out.rgb.insert(out.rgb.end(), rows[y], rows[y] + out.width * 3);
    png_textp text = nullptr;
    const int n = png_get_text(png, info, &text, nullptr);
    for (int i = 0; i < n; ++i)
        out.texts.emplace_back(text[i].key, text[i].text);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

class Screenshot : public utiltest::UtilityTest {
  protected:
    SceUtilityScreenshotParams* block() {
        auto* p = guestAlloc<SceUtilityScreenshotParams>(sizeof(SceUtilityScreenshotParams));
        p->base.size = 928;
        p->imageFormat = 2;
        p->imageQuality = 100;
        p->imageFrameBufAddr = guest::kVramBase;
        // A line in memory is 512 pixels long, of which the first 480 are displayed and belong in
        // the picture.
        p->frameBufWidth = 512;
        p->pixelFormat = 3;
        p->displayWidth = 480;
        p->displayHeight = 272;
        std::strcpy(p->directoryName, "XKTS40217");
        std::strcpy(p->fileName, "screenshot");
        p->nameRule = 1;
        std::strcpy(p->title, "Club Manager");
        p->parentalLevel = 1;
        p->commentFlag = 1;
        const char* comment = "スクリーンショットコメント(1)\nスクリーンショットコメント(2)";
        std::strcpy(p->comment, comment);
        // Length in bytes of the UTF-8 text, not in characters, and without the closing zero.
        p->commentSize = static_cast<int32_t>(std::strlen(comment));
        return p;
    }
    std::vector<int> run() {
        return pump({sceUtilityScreenshotGetStatus, sceUtilityScreenshotUpdate,
                     sceUtilityScreenshotShutdownStart});
    }
};

// The PNG holds the EDRAM frame pixel for pixel, numbered after the name, with its texts.
TEST_F(Screenshot, PictureEqualsTheFrameBuffer) {
    auto* vram = static_cast<uint8_t*>(guest::toHost(guest::kVramBase));
    // Fills the 32 columns beyond the visible 480 as well, so a picture made with the wrong line
    // length would not match. The values wrap at 256: pixel (300, 5) gets 44, 5 and 41. The fourth
    // byte has no counterpart in the RGB picture.
    for (int y = 0; y < 272; ++y) {
        for (int x = 0; x < 512; ++x) {
            uint8_t* px = vram + (y * 512 + x) * 4;
            px[0] = static_cast<uint8_t>(x);
            px[1] = static_cast<uint8_t>(y);
            px[2] = static_cast<uint8_t>(x ^ y);
            px[3] = 0x80;
        }
    }
    SceUtilityScreenshotParams* p = block();
    ASSERT_EQ(sceUtilityScreenshotInitStart(p), 0);
    EXPECT_EQ(run(), (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(p->base.result, 0);
    Picture pic;
    ASSERT_TRUE(readPng(ms_ / "PICTURE/XKTS40217/screenshot_0000.PNG", pic));
    ASSERT_EQ(pic.width, 480);
    ASSERT_EQ(pic.height, 272);
    for (int y = 0; y < 272; ++y) {
        for (int x = 0; x < 480; ++x) {
            // The two sides step differently: 512 pixels of four bytes in the frame, 480 of three
            // in the picture.
            const uint8_t* px = vram + (y * 512 + x) * 4;
            const uint8_t* got = pic.rgb.data() + (y * 480 + x) * 3;
            // ASSERT stops at the first wrong pixel and names it, where EXPECT could print up to
            // 130560 failures.
            ASSERT_TRUE(got[0] == px[0] && got[1] == px[1] && got[2] == px[2]) << x << "," << y;
        }
    }
    EXPECT_EQ(pic.texts,
              (std::vector<std::pair<std::string, std::string>>{
                  {"Title", "Club Manager"},
                  {"Comment", "スクリーンショットコメント(1)\nスクリーンショットコメント(2)"}}));
    // The next one takes the next number.
    ASSERT_EQ(sceUtilityScreenshotInitStart(p), 0);
    run();
    EXPECT_TRUE(fs::is_regular_file(ms_ / "PICTURE/XKTS40217/screenshot_0001.PNG"));
}

// The icon and background the block names are copied beside the pictures whole, however large.
TEST_F(Screenshot, IconAndBackgroundAreCopiedWhole) {
    fs::create_directories(ms_ / "src");
    std::string icon(3000, 'i');
    // The size of 1.5 million bytes and a different last byte make a copy that stops early show
    // up.
    std::string background(1500000, 'b');
    background[1499999] = 'E';
    std::ofstream(ms_ / "src/photo.png", std::ios::binary) << icon;
    std::ofstream(ms_ / "src/PIC1.png", std::ios::binary) << background;
    SceUtilityScreenshotParams* p = block();
    // "ms0:/" is the guest's name for the stick, the folder ms_ on the host.
    std::strcpy(p->iconPath, "ms0:/src/photo.png");
    std::strcpy(p->backgroundPath, "ms0:/src/PIC1.png");
    ASSERT_EQ(sceUtilityScreenshotInitStart(p), 0);
    run();
    EXPECT_EQ(p->base.result, 0);
    const auto read = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The copies get fixed names: photo.png becomes ICON0.PNG.
    EXPECT_EQ(read(ms_ / "PICTURE/XKTS40217/ICON0.PNG"), icon);
    EXPECT_EQ(read(ms_ / "PICTURE/XKTS40217/PIC1.PNG"), background);
}

TEST_F(Screenshot, RefusesBadBlocks) {
    SceUtilityScreenshotParams* p = block();
    p->imageFrameBufAddr = 0x00000100;
    EXPECT_EQ(sceUtilityScreenshotInitStart(p), static_cast<int>(0x80110003));
    // A new block for each case, so the previous fault is gone and every code has a single cause:
    // the frame address, the folder name, then the size.
    p = block();
    std::strcpy(p->directoryName, "../..");
    EXPECT_EQ(sceUtilityScreenshotInitStart(p), static_cast<int>(0x80110005));
    p = block();
    p->base.size = 900;
    EXPECT_EQ(sceUtilityScreenshotInitStart(p), static_cast<int>(0x80110004));
    EXPECT_FALSE(fs::exists(ms_ / "PICTURE"));
}

// The viewer's modules load, its libraries start, it shows the page as unreachable and closes
// on the back button; everything comes down again in reverse order.
TEST_F(Screenshot, WebViewerWithoutNetwork) {
    auto* p = guestAlloc<SceUtilityHtmlViewerParam>(sizeof(SceUtilityHtmlViewerParam));
    auto* memory = guestAlloc(0x10000);
    char* url = guestAlloc<char>(64);
    std::strcpy(url, "http://www.example.com/");
    p->base.size = 168;
    p->memaddr = guest::GuestPtr<void>(memory);
    p->memsize = 0x10000;
    p->initialurl = guest::GuestPtr<char>(url);
    p->homeurl = guest::GuestPtr<char>(url);
    p->numtabs = 1;
    p->interfacemode = 1;
    p->options = 2;
    p->cookiemode = 3;
    p->unknown3 = 2048;
    p->textsize = 2;
    // Before any module is loaded, the viewer and the network library refuse with the same code.
    EXPECT_EQ(sceUtilityHtmlViewerInitStart(p), static_cast<int>(0x8002013A));  // not loaded
    EXPECT_EQ(sceNetInit(0x20000, 42, 0x1000, 42, 0x1000), static_cast<int>(0x8002013A));

    // Loaded from first to last and unloaded from last to first, so the order of this list matters
    // at both ends.
    const int modules[] = {0x100, 0x102, 0x103, 0x104, 0x105, 0x106};
    for (int m : modules)
        ASSERT_EQ(sceUtilityLoadModule(m), 0) << m;
    // Starting inet before the base network gives 0x80410002, and starting the base network twice
    // gives 0x80410001. Neither may spoil the proper start that follows.
    EXPECT_EQ(sceNetInetInit(), static_cast<int>(0x80410002));  // the network first
    ASSERT_EQ(sceNetInit(0x20000, 42, 0x1000, 42, 0x1000), 0);
    EXPECT_EQ(sceNetInit(0x20000, 42, 0x1000, 42, 0x1000), static_cast<int>(0x80410001));
    ASSERT_EQ(sceNetInetInit(), 0);
    ASSERT_EQ(sceNetResolverInit(), 0);
    ASSERT_EQ(sceNetApctlInit(0x5400, 48), 0);
    ASSERT_EQ(sceSslInit(0x28000), 0);
    ASSERT_EQ(sceHttpInit(153600), 0);
    ASSERT_EQ(sceHttpsInit(0, 0, 0, 0), 0);
    EXPECT_EQ(sceHttpsLoadDefaultCert(0, 0), 0);
    EXPECT_EQ(sceHttpLoadSystemCookie(), 0);

    pad("20 CROSS\n");  // back (circle confirms)
    ASSERT_EQ(sceUtilityHtmlViewerInitStart(p), 0);
    // The wrapper counts the updates without changing their result, to show that the viewer stayed
    // open instead of closing at once for want of a network.
    int updates = 0;
    EXPECT_EQ(pump({sceUtilityHtmlViewerGetStatus,
                    [&](int n) {
                        ++updates;
                        return sceUtilityHtmlViewerUpdate(n);
                    },
                    sceUtilityHtmlViewerShutdownStart}),
              (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_GE(updates, 19);  // visible until the back button

    // Cookies are saved while HTTP is still running; after that each library ends before the ones
    // that were started ahead of it.
    EXPECT_EQ(sceHttpSaveSystemCookie(), 0);
    EXPECT_EQ(sceHttpsEnd(), 0);
    EXPECT_EQ(sceHttpEnd(), 0);
    EXPECT_EQ(sceSslEnd(), 0);
    EXPECT_EQ(sceNetApctlTerm(), 0);
    EXPECT_EQ(sceNetResolverTerm(), 0);
    EXPECT_EQ(sceNetInetTerm(), 0);
    EXPECT_EQ(sceNetTerm(), 0);
    // A second end finds nothing running and gives the same code as inet did before the network
    // was started.
    EXPECT_EQ(sceNetTerm(), static_cast<int>(0x80410002));
    for (int i = 5; i >= 0; --i)
        EXPECT_EQ(sceUtilityUnloadModule(modules[i]), 0);
    EXPECT_FALSE(host::netLibraryStarted("http"));
}

}  // namespace
