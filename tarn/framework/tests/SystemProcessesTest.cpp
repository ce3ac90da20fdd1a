/*
 * Tests the processes and helpers that run beneath the game, from module loading and disc checks
 * to fades, text, lights and the frame buffer mode. Most tests run on a guest thread with a
 * ProcessRig, launch a process by name and step frames between checks, since the work is spread
 * over frames. The host layer plays the device: a test maps a folder as the disc, lets a module
 * start fail or ejects the disc. The fade's draw function, the glyph source and the application
 * services are global, so each test that sets one puts null back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/io/Io.h"
#include "platform/module/Module.h"
#include "platform/umd/Umd.h"
#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/framework/BmBootTable.h"
#include "tarn/framework/BmEffectManager.h"
#include "tarn/framework/BmModule.h"
#include "tarn/framework/BmSimpleFade.h"
#include "tarn/framework/BmSystemProcesses.h"
#include "tarn/framework/BmUmdHandler.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/GameApplication.h"
#include "tarn/framework/tests/ProcessRig.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace fs = std::filesystem;

namespace {

// Lays out a folder that can be mapped as disc0:, with a file at the font module's path. Its
// content is only a word, because the tests ask the host whether the module was started. An
// existing tree is accepted, so several tests can call this.
fs::path makeDisc() {
    const fs::path root = fs::path(TEST_TMP_ROOT) / "disc";
    fs::create_directories(root / "PSP_GAME/USRDIR/append/tarn");
    std::ofstream(root / "PSP_GAME/USRDIR/append/tarn/libfont.prx") << "module\n";
    return root;
}

TEST(BmModule, LoadsEverythingInOneFrameAndRetriesAFailedStep) {
    const fs::path disc = makeDisc();
    runOnGuest([&] {
        ASSERT_TRUE(host::mapDevice("disc0:", disc.string()));
        host::setDeviceReady("disc0:", true);
        host::preloadUtilityModule(0x302);  // the system holds av_libatrac3plus already
        // Only the first start of the font module fails. The first frame therefore stops short at
        // that step and the second one completes it.
        host::failModuleStarts("libfont.prx", 1);
        (void)kBmBootProcessTable;
        ProcessRig rig;
        rig.start();
        auto* m = static_cast<BmModule*>(rig.manager->Launch(10, "BmModule", 0, 0));
        ASSERT_NE(m, nullptr);
        rig.frame();  // the utility modules load; the font start fails
        // One failed step keeps the whole process from being ready, even though the utility
        // modules are already in.
        EXPECT_EQ(m->GetStatus() & Task::kStatusReady, 0u);
        EXPECT_TRUE(host::isUtilityModuleLoaded(0x303));
        EXPECT_FALSE(host::isModuleStarted("libfont.prx"));
        rig.frame();  // retried
        EXPECT_NE(m->GetStatus() & Task::kStatusReady, 0u);
        // With everything loaded the process drops out of phase 1, so later frames do not repeat
        // the work.
        EXPECT_NE(m->GetFlags() & Task::kSkipPhase1, 0u);
        EXPECT_TRUE(host::isModuleStarted("libfont.prx"));
        // The marks decide what is unloaded at the end. Index 2 stands for 0x302, which was there
        // beforehand and stays unmarked, so it outlives stop while 0x301 does not.
        EXPECT_EQ(m->IsMarkedLoaded(2), 0);  // loaded by the system: not ours
        EXPECT_EQ(m->IsMarkedLoaded(0), 1);
        rig.stop();  // the process ends: it unloads only what it loaded
        EXPECT_FALSE(host::isModuleStarted("libfont.prx"));
        EXPECT_FALSE(host::isUtilityModuleLoaded(0x301));
        EXPECT_TRUE(host::isUtilityModuleLoaded(0x302));
    });
}

TEST(BmUmdHandler, WaitsForAReadyGameDiscAndStaysReady) {
    const fs::path disc = makeDisc();
    runOnGuest([&] {
        ASSERT_TRUE(host::mapDevice("disc0:", disc.string()));
        host::resetUmd();
        BmUmdHandlerCreate();
        BmUmdHandler* h = g_pBmUmdHandler;
        ASSERT_NE(h, nullptr);
        h->Update();
        EXPECT_TRUE(h->IsRegistered());
        EXPECT_FALSE(h->IsActivated());  // registration alone in the first update
        h->Update();
        EXPECT_TRUE(h->IsActivated());
        EXPECT_FALSE(h->IsDiscReady());  // still spinning up
        // The delay is in microseconds and reaches one millisecond past the spin-up time, so the
        // next update finds the disc ready.
        sceKernelDelayThread(host::kUmdSpinUpUs + 1000);
        h->Update();
        EXPECT_TRUE(h->IsDiscReady());
        host::ejectDisc();
        h->Update();
        // Readiness is kept once it has been seen: the eject and the update after it do not take
        // it back.
        EXPECT_TRUE(h->IsDiscReady());
        BmUmdHandlerDestroy();
        EXPECT_EQ(g_pBmUmdHandler, nullptr);
    });
}

std::vector<uint32_t> g_drawn;
std::vector<int32_t> g_orders;
// Takes the place of the real draw function and records every call, so the test can tell a skipped
// draw from a drawn one. The first vertex is enough for the colour, as a fade covers the screen in
// one colour.
void recordDraw(const BmFadeVertex* v, int rects, int32_t order) {
    EXPECT_EQ(rects, 8);
    g_drawn.push_back(v[0].colour);
    g_orders.push_back(order);
}

TEST(BmSimpleFade, FadesPerChannelAndDrawsOnlyWhatIsVisible) {
    g_drawn.clear();
    g_orders.clear();
    BmSimpleFadeSetDraw(&recordDraw);
    runOnGuest([] {
        (void)kBmBootProcessTable;
        ProcessRig rig;
        rig.start();
        ASSERT_NE(rig.manager->Launch(100, "BmSimpleFade", 0, 0), nullptr);
        BmSimpleFade* f = BmSimpleFade::GetInstance();
        ASSERT_NE(f, nullptr);
        EXPECT_NE(f->GetStatus() & Task::kStatusReady, 0u);
        const BmFadeVertex* v = f->GetVertices();
        // The screen is cut into eight strips of two corner vertices each. A strip is 64 pixels
        // wide and 8 x 64 = 512, so vertex 15 is the bottom right corner of the screen and vertex
        // 2 opens the second strip.
        EXPECT_EQ(v[15].x, 512.0f);
        EXPECT_EQ(v[15].y, 272.0f);
        EXPECT_EQ(v[2].x, 64.0f);
        rig.frame();
        EXPECT_TRUE(g_drawn.empty());  // transparent: nothing drawn

        f->Start(0xFF000000u, 1, 0.0f);  // duration 0: the target before the first draw
        rig.frame();
        EXPECT_EQ(g_drawn, std::vector<uint32_t>{0xFF000000u});
        EXPECT_EQ(g_orders.back(), 9);
        EXPECT_FALSE(f->IsUpdating());

        f->Start(0x00204080u, 2, 10.0f);
        rig.frames(4);                           // elapsed 4 of 10
        EXPECT_EQ(f->GetColour(), 0x990C1933u);  // 255-102, 12.8, 25.6, 51.2 truncated
        // The second argument of Start selects the drawing order: 1 gave 9 above, and 2 gives -31.
        // The 7 used next matches no known layer and leaves -31 in place.
        EXPECT_EQ(g_orders.back(), -31);
        f->Start(0xFF000000u, 7, 20.0f);  // restarts from the colour reached; layer kept
        rig.frame();
        // The new fade starts from the truncated bytes and not from the exact values. After 1 of
        // 20, alpha is 153 + 5.1 = 158 (0x9E), and the others are 12 - 0.6 = 11 (0x0B), 25 - 1.25
        // = 23 (0x17) and 51 - 2.55 = 48 (0x30). Starting from 12.8 would have left 12 instead of
        // 11.
        EXPECT_EQ(f->GetColour(), 0x9E0B1730u);
        EXPECT_EQ(f->GetOrderOffset(), -31);
        // With the frame above this makes 20, the full duration, so the target is reached exactly.
        rig.frames(19);
        EXPECT_TRUE(f->IsDone());
        EXPECT_EQ(f->GetColour(), 0xFF000000u);
        rig.stop();
        EXPECT_EQ(BmSimpleFade::GetInstance(), nullptr);
    });
    // The draw hook is global and outlives the rig, so a later fade would otherwise still be
    // recorded here.
    BmSimpleFadeSetDraw(nullptr);
}

TEST(BmLibFont, TextTexturesUpTo512Wide) {
    runOnGuest([] {
        ProcessRig rig;
        rig.start();
        BmLibFontSetGlyphSource([](uint16_t, uint8_t* buf, int32_t w, int32_t, int32_t x) {
            buf[w + x] = 0x80;  // one grey pixel per glyph on row 1
            return 0;
        });
        // One entry more than the longest text of 26, so that the closing zero is always there.
        std::vector<uint16_t> text(27, 0);
        for (int n : {25, 26, 1}) {
            SCOPED_TRACE(n);
            std::fill(text.begin(), text.end(), 0);
            std::fill(text.begin(), text.begin() + n, uint16_t('A'));
            BmTextTexture t{};
            int32_t h = 0, w = 0;
            int made = BmLibFontMakeTextTexture(&t, &h, &w, text.data());
            if (n == 26) {
                EXPECT_EQ(made, 0);  // 518 wide
                continue;
            }
            ASSERT_EQ(made, 1);
            // Glyphs start 20 pixels apart and the last two pixels are not counted. 25 glyphs take
            // 498 and fit a texture of 512, one glyph takes 18 and gets 32, and 26 would take 518,
            // past the limit, so no texture is made.
            EXPECT_EQ(w, 20 * n - 2);
            EXPECT_EQ(h, 18);
            EXPECT_EQ(t.width, n == 25 ? 512 : 32);
            EXPECT_EQ(t.height, 32);
            EXPECT_EQ(t.pixels[0], 0u);  // grey 0 stays transparent
            // This is the dot of the last glyph, on row 1 at the start of its column. Its grey
            // value 0x80 goes into all three colour bytes, with full alpha.
            EXPECT_EQ(t.pixels[t.width + 20 * (n - 1)], 0xFF808080u);
            // The pixels belong to the caller and have to be freed before stop takes the heap
            // down.
            YqFree(t.pixels);
        }
        uint16_t empty[1] = {0};
        BmTextTexture t{};
        EXPECT_EQ(BmLibFontMakeTextTexture(&t, nullptr, nullptr, empty), 0);
        BmLibFontSetGlyphSource(nullptr);
        rig.stop();
    });
}

// Once the module process has started libfont, the glyphs come from the system font: each
// character lands in its 20-pixel column, the same bytes every time; without the module the
// buffer stays clear.
TEST(BmLibFont, SystemFontOpensWithTheModule) {
    const fs::path disc = makeDisc();
    runOnGuest([&] {
        ASSERT_TRUE(host::mapDevice("disc0:", disc.string()));
        host::setDeviceReady("disc0:", true);
        ProcessRig rig;
        rig.start();
        const uint16_t text[] = {u'A', u'あ', 0};
        // Filled with 0xEE so that zeros afterwards prove that the call cleared the buffer and did
        // not merely leave it alone.
        std::vector<uint8_t> before(64 * 32, 0xEE);
        BmLibFontGetGlyphs(before.data(), static_cast<uint32_t>(before.size()), 64, 32, text);
        EXPECT_EQ(std::count(before.begin(), before.end(), 0), 64 * 32);
        ASSERT_NE(rig.manager->Launch(10, "BmModule", 0, 0), nullptr);
        rig.frame();
        ASSERT_TRUE(host::isModuleStarted("libfont.prx"));
        std::vector<uint8_t> first(64 * 32, 0), again(64 * 32, 0);
        BmLibFontGetGlyphs(first.data(), static_cast<uint32_t>(first.size()), 64, 32, text);
        BmLibFontGetGlyphs(again.data(), static_cast<uint32_t>(again.size()), 64, 32, text);
        EXPECT_EQ(first, again);
        int column[3] = {0, 0, 0};
        int lowestRow = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (first[y * 64 + x] != 0) {
                    // Pixels 0 to 19 fall in column 0, 20 to 39 in column 1, and the rest in
                    // column 2. The clamp is needed for x from 60 to 63, where x / 20 is 3 and
                    // would run past the array.
                    ++column[x / 20 < 3 ? x / 20 : 2];
                    lowestRow = std::max(lowestRow, y);
                }
            }
        }
        EXPECT_GT(column[0], 20);  // "A"
        EXPECT_GT(column[1], 40);  // the kana
        EXPECT_EQ(column[2], 0);   // nothing after the text
        EXPECT_LT(lowestRow, 20);  // within the 18-pixel text row
        rig.stop();
        EXPECT_FALSE(host::isModuleStarted("libfont.prx"));
        // The buffer still holds the glyphs drawn earlier, so zeros here show that the call clears
        // it again once the module has stopped.
        BmLibFontGetGlyphs(first.data(), static_cast<uint32_t>(first.size()), 64, 32, text);
        EXPECT_EQ(std::count(first.begin(), first.end(), 0), 64 * 32);
    });
}

TEST(BmLightServer, BindsTheSetOnlyWhenTheScreenDiffers) {
    runOnGuest([] {
        (void)kBmBootProcessTable;
        ProcessRig rig;
        rig.start();
        ASSERT_NE(rig.manager->Launch(10, "BmLightServer", 0, 0), nullptr);
        BmLightServer* s = BmLightServer::GetInstance();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->lastApplied, -1);
        EXPECT_FLOAT_EQ(s->directional[1].direction[1], 0.79f);
        BmLightBinding screen{};
        EXPECT_EQ(s->ApplyLights(&screen, 0), 0);
        // A fresh binding differs from the server's set, so all of it is bound: the mask has its
        // low ten bits set, the ambient light sits in slot 0 and the directional lights follow
        // from slot 1.
        EXPECT_EQ(screen.mask, 1023u);
        EXPECT_EQ(screen.lights[0], &s->ambient);
        EXPECT_EQ(screen.lights[2], &s->directional[1]);
        BmLight other{};
        // A null argument keeps the server's own light, so only slot 1 is replaced by other.
        s->ApplyLightsWith(&screen, 1, nullptr, &other, nullptr);
        EXPECT_EQ(screen.lights[1], &other);
        EXPECT_EQ(screen.lights[0], &s->ambient);
        rig.stop();
        EXPECT_EQ(BmLightServer::GetInstance(), nullptr);
    });
}

TEST(ProcessFactories, AFailedAllocationMakesNothing) {
    runOnGuest([] {
        (void)kBmBootProcessTable;
        ProcessRig rig;
        rig.start();
        Task* parent = new Task(rig.system);
        // A default heap with no room for either process.
        tarnfix::GuestBuffer area(128);
        alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
        auto* small = new (storage) YqHeap(area.data(), uint32_t(area.size()), 16);
        for (const char* name : {"BmEffectManager", "BmLightServer"}) {
            SCOPED_TRACE(name);
            const KdProcessEntry* e = KdProcessEntry::Find(name);
            ASSERT_NE(e, nullptr);
            // The small heap is the default only while the factory runs. The rig's heap comes back
            // before the checks, so a failure in one round cannot starve the next or the shutdown.
            YqSetDefaultHeap(small);
            Task* made = e->Factory()(parent, name, 0, 0);
            YqSetDefaultHeap(rig.heap);
            EXPECT_EQ(made, nullptr);
        }
        // Neither constructor ran.
        EXPECT_EQ(BmEffectManager::GetInstance(), nullptr);
        EXPECT_EQ(BmLightServer::GetInstance(), nullptr);
        EXPECT_EQ(FrIsInitialized(), 0);
        small->~YqHeap();
        rig.stop();
    });
}

TEST(GameApplicationFrameBuffer, RequestsApplyAtFrameEnd) {
    ErrorDialogClear();
    // The services are lambdas without captures, so the mode and the failure switch they use have
    // to be static.
    static int32_t mode = 1;
    static bool fail = false;
    static const GameApplicationServices services = {nullptr, [] { return mode; },
                                                     [](int32_t m) {
                                                         if (fail)
                                                             return 0;
                                                         mode = m;
                                                         return 1;
                                                     }};
    GameApplicationSetServices(&services);
    GameApplication app;
    app.RequestFrameBuffer(2);
    app.RequestFrameBuffer(1);  // replaces the first
    app.ApplyFrameBufferRequest();
    // A request names a colour depth class, not a mode: class 1 goes with mode 1 and class 2 with
    // mode 3. Had the first request survived, the mode would now be 3.
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(app.colourDepthClass, 1);
    mode = 3;  // already the requested mode: no change, the class follows the mode
    app.RequestFrameBuffer(2);
    app.ApplyFrameBufferRequest();
    EXPECT_EQ(app.colourDepthClass, 2);
    EXPECT_EQ(app.requestPending, 0);
    fail = true;
    // Class 1 would need a change from mode 3 to mode 1, which the service now refuses. The
    // application raises dialog code 9 and leaves both the mode and its class as they were.
    app.RequestFrameBuffer(1);
    app.ApplyFrameBufferRequest();
    EXPECT_EQ(ErrorDialogLastCode(), 9);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(app.colourDepthClass, 2);
    GameApplicationSetServices(nullptr);
}

}  // namespace
