// utility-demo MS_DIR SHOTS_DIR: opens each system utility headless on a fresh machine (the
// message dialog, save data's list save, the keyboard, the web viewer and the screenshot),
// answers it from a pad script, and writes one frame of each as a PNG into SHOTS_DIR; the
// saves and the screenshot go to the memory-stick folder MS_DIR.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/base/HostOptions.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/module/Module.h"
#include "platform/utility/Utility.h"

namespace {

namespace fs = std::filesystem;

// Set by main before the first run, since shot builds each picture's path from it.
std::string g_shots;
// Failures only ever clear this flag, so one failing utility makes the program exit with 1 while
// the later ones can still run.
bool g_ok = true;

// Takes zeroed memory from the guest's user partition, because the parameter blocks refer to their
// buffers through guest pointers. The zero fill matters: callers set only the fields they need and
// leave the rest at 0. Nothing here frees a block; each runUtility call begins with a platform
// reset instead. Running out of memory ends the process.
template <class T = uint8_t>
T* guestAlloc(size_t bytes) {
    const SceUID id = sceKernelAllocPartitionMemory(kPartitionUser, "demo", PSP_SMEM_Low,
                                                    static_cast<SceSize>(bytes), nullptr);
    if (id < 0) {
        std::fprintf(stderr, "utility-demo: no guest memory\n");
        std::exit(1);
    }
    auto* p = static_cast<uint8_t*>(sceKernelGetBlockHeadAddr(id));
    std::memset(p, 0, bytes);
    return reinterpret_cast<T*>(p);
}

// The game's picture under the dialogs: a gradient in the first VRAM frame buffer.
void paintBackground() {
    auto* vram = static_cast<uint8_t*>(guest::toHost(guest::kVramBase));
    for (int y = 0; y < 272; ++y) {
        for (int x = 0; x < 512; ++x) {
            // Rows lie 512 pixels apart at four bytes a pixel: x = 100, y = 30 is at (30 * 512 +
            // 100) * 4 = 61840 and gets 65 and 70 in its first two bytes. The largest values are
            // 40 + 127 = 167 and 60 + 90 = 150, so the casts never wrap.
            uint8_t* px = vram + (y * 512 + x) * 4;
            px[0] = static_cast<uint8_t>(40 + x / 4);
            px[1] = static_cast<uint8_t>(60 + y / 3);
            px[2] = 120;
            px[3] = 255;
        }
    }
}

// Reads the frame straight from VRAM, so it has to run after the utility's update and before the
// next paintBackground. The view takes 480 of each row's 512 pixels. A failed write clears g_ok
// and the run goes on.
void shot(const std::string& name) {
    auto* vram = guest::toHost(guest::kVramBase);
    const std::vector<uint8_t> rgba = host::frameToRgba(host::FrameView{vram, 480, 272, 512, 3});
    std::string error;
    const std::string path = g_shots + "/" + name + ".png";
    if (!host::writePng(path, rgba.data(), 480, 272, &error)) {
        std::fprintf(stderr, "utility-demo: %s\n", error.c_str());
        g_ok = false;
    } else {
        std::printf("%s\n", path.c_str());
    }
}

// Each utility has its own functions for these three steps but with the same shapes, so one loop
// in runUtility can drive them all.
struct Calls {
    std::function<int()> status;
    std::function<int(int)> update;
    std::function<int()> shutdown;
};

// Runs one utility to its end on a fresh machine with `script`; the frame at `shotFrame` is
// written as `name`. Returns the statuses' last value (0 when it ended).
void runUtility(const std::string& name, const std::string& script, int shotFrame,
                const std::function<bool()>& start, const Calls& c) {
    host::resetPlatform();
    host::startDisplay();
    host::PadScript pad;
    std::string error;
    if (!pad.parse(script, error)) {
        std::fprintf(stderr, "utility-demo: %s\n", error.c_str());
        std::exit(1);
    }
    // One parsed script feeds both inputs: the button entries answer the dialogs, and the TEXT
    // entry is what the on-screen keyboard receives.
    host::setPadScript(pad);
    host::setKeyboardScript(pad);
    // -1 is no dialog status, so a utility whose start fails is also caught by the check after the
    // scheduler returns.
    int last = -1;
    // The thread uses this function's locals by reference; they stay alive because runScheduler is
    // called before the function returns.
    host::startGuestThread("demo", [&] {
        if (!start()) {
            std::fprintf(stderr, "utility-demo: %s did not start\n", name.c_str());
            g_ok = false;
            return 0;
        }
        // The bound keeps a dialog that never closes from hanging the demo: after 600 vertical
        // blanks, about ten seconds of guest time, the loop gives up and the last status shows it.
        for (int frame = 0; frame < 600; ++frame) {
            // Painted before the update, so that what the dialog drew in the previous frame does
            // not stay under the new one.
            paintBackground();
            const int s = c.status();
            last = s;
            // Update belongs to the visible state and shutdown to the quit state; in the other
            // states the loop just waits another frame. NONE ends the loop only from frame 1 on.
            // That exit comes before the shot, so a utility that ends before shotFrame leaves no
            // picture.
            if (s == PSP_UTILITY_DIALOG_VISIBLE)
                c.update(1);
            else if (s == PSP_UTILITY_DIALOG_QUIT)
                c.shutdown();
            else if (s == PSP_UTILITY_DIALOG_NONE && frame > 0)
                break;
            if (frame == shotFrame)
                shot(name);
            // Waiting here paces the loop to the display and lets other guest threads run between
            // two status reads.
            sceDisplayWaitVblankStart();
        }
        return 0;
    });
    host::runScheduler();
    if (last != PSP_UTILITY_DIALOG_NONE) {
        std::fprintf(stderr, "utility-demo: %s did not end\n", name.c_str());
        g_ok = false;
    }
}

// Fills a request for one save of the demo's game folder. The same block serves the plain saves
// and the list, which differ in mode and saveName.
SceUtilitySavedataParam* savedataBlock(int mode, const char* saveName) {
    auto* p = guestAlloc<SceUtilitySavedataParam>(sizeof(SceUtilitySavedataParam));
    p->base.size = 1536;
    p->mode = mode;
    std::strcpy(p->gameName, "XKTS40217");
    std::strcpy(p->saveName, saveName);
    std::strcpy(p->fileName, "MAIN00.DAT");
    auto* data = guestAlloc(256);
    std::strcpy(reinterpret_cast<char*>(data), "demo save");
    p->dataBuf = guest::GuestPtr<void>(data);
    p->dataBufSize = 256;
    // "demo save" is nine characters plus its terminator, so 10 of the buffer's 256 bytes count as
    // data.
    p->dataSize = 10;
    std::strcpy(p->sfoParam.title, "Club Manager");
    std::strcpy(p->sfoParam.savedataTitle, "Game Data");
    p->sfoParam.parentalLevel = 1;
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: utility-demo MS_DIR SHOTS_DIR\n");
        return 2;
    }
    fs::create_directories(argv[1]);
    fs::create_directories(argv[2]);
    g_shots = argv[2];
    host::HostOptions o;
    o.msDir = argv[1];
    host::setOptions(o);

    // Frame 45 lies between the RIGHT entry at 40 and the CIRCLE entry at 60, so the picture is
    // meant to show the moved choice before it is confirmed.
    runUtility("msgdialog", "40 RIGHT\n41 -\n60 CIRCLE\n", 45,
               [] {
                   auto* p =
                       guestAlloc<SceUtilityMsgDialogParams>(sizeof(SceUtilityMsgDialogParams));
                   p->base.size = 708;
                   p->mode = PSP_UTILITY_MSGDIALOG_MODE_TEXT;
                   p->options = 0x91;
                   std::strcpy(p->message, "既にインストールデータがありますが\n上書きしますか？");
                   std::strcpy(p->yesText, "はい");
                   std::strcpy(p->noText, "いいえ");
                   return sceUtilityMsgDialogInitStart(p) == 0;
               },
               {sceUtilityMsgDialogGetStatus, sceUtilityMsgDialogUpdate,
                sceUtilityMsgDialogShutdownStart});

    runUtility(
        "savedata-list", "30 DOWN\n31 -\n50 CIRCLE\n", 40,
        [] {
            // Two saves are made and run to their end first, because the list needs something on
            // the stick to show. A01 and A02 then exist, while A03 is offered without having been
            // written by this loop.
            for (const char* name : {"A01", "A02"}) {
                SceUtilitySavedataParam* s = savedataBlock(PSP_UTILITY_SAVEDATA_MAKEDATA, name);
                if (sceUtilitySavedataInitStart(s) != 0)
                    return false;
                while (sceUtilitySavedataGetStatus() != 0) {
                    if (sceUtilitySavedataGetStatus() == PSP_UTILITY_DIALOG_VISIBLE)
                        sceUtilitySavedataUpdate(1);
                    sceUtilitySavedataShutdownStart();
                }
            }
            SceUtilitySavedataParam* p = savedataBlock(PSP_UTILITY_SAVEDATA_LISTSAVE, "");
            // Names sit 20 bytes apart, so 80 bytes hold four entries. The fourth stays zeroed,
            // and that empty name ends the list.
            char* names = guestAlloc<char>(80);
            std::strcpy(names, "A01");
            std::strcpy(names + 20, "A02");
            std::strcpy(names + 40, "A03");
            p->saveNameList = guest::GuestPtr<char>(names);
            return sceUtilitySavedataInitStart(p) == 0;
        },
        {sceUtilitySavedataGetStatus, sceUtilitySavedataUpdate, sceUtilitySavedataShutdownStart});

    runUtility("keyboard", "20 TEXT \"クラブ Tarou\"\n50 START\n", 30,
               [] {
                   auto* p = guestAlloc<SceUtilityOskParams>(sizeof(SceUtilityOskParams));
                   auto* f = guestAlloc<SceUtilityOskData>(sizeof(SceUtilityOskData));
                   auto* desc = guestAlloc<uint16_t>(64);
                   auto* out = guestAlloc<uint16_t>(258);
                   const char16_t d[] = u"クラブ名を入力してください";
                   // sizeof d counts the terminator: 13 characters and a zero make 14 units, or 28
                   // of the 64 bytes.
                   std::memcpy(desc, d, sizeof d);
                   p->base.size = 64;
                   p->datacount = 1;
                   p->data = guest::GuestPtr<SceUtilityOskData>(f);
                   f->lines = 1;
                   f->desc = guest::GuestPtr<uint16_t>(desc);
                   // Counted in 16-bit units: the 258 bytes of out hold 129, one more than the
                   // length given here. The limit of 16 below is what bounds the player's text.
                   f->outtextlength = 128;
                   f->outtext = guest::GuestPtr<uint16_t>(out);
                   f->outtextlimit = 16;
                   return sceUtilityOskInitStart(p) == 0;
               },
               {sceUtilityOskGetStatus, sceUtilityOskUpdate, sceUtilityOskShutdownStart});

    runUtility("webviewer", "50 CROSS\n", 30,
               [] {
                   // The order matters: the network functions live in loadable modules, and the
                   // base network layer has to be up before sockets, and sockets before HTTP.
                   for (int m : {0x100, 0x102, 0x103, 0x104, 0x105, 0x106})
                       sceUtilityLoadModule(m);
                   sceNetInit(0x20000, 42, 0x1000, 42, 0x1000);
                   sceNetInetInit();
                   sceHttpInit(153600);
                   auto* p =
                       guestAlloc<SceUtilityHtmlViewerParam>(sizeof(SceUtilityHtmlViewerParam));
                   char* url = guestAlloc<char>(64);
                   std::strcpy(url, "http://www.example.com/");
                   p->base.size = 168;
                   p->memaddr = guest::GuestPtr<void>(guestAlloc(0x1000));
                   // Has to match the size of the block allocated for memaddr, which the viewer
                   // uses as its working memory.
                   p->memsize = 0x1000;
                   p->initialurl = guest::GuestPtr<char>(url);
                   return sceUtilityHtmlViewerInitStart(p) == 0;
               },
               {sceUtilityHtmlViewerGetStatus, sceUtilityHtmlViewerUpdate,
                sceUtilityHtmlViewerShutdownStart});

    // A shotFrame of -1 never matches a frame, so shot is not called; the utility writes the
    // picture itself. The buffer fields describe the same 512-wide VRAM frame that paintBackground
    // fills.
    runUtility("screenshot", "", -1,
               [] {
                   auto* p =
                       guestAlloc<SceUtilityScreenshotParams>(sizeof(SceUtilityScreenshotParams));
                   p->base.size = 928;
                   p->imageFormat = 2;
                   p->imageFrameBufAddr = guest::kVramBase;
                   p->frameBufWidth = 512;
                   p->pixelFormat = 3;
                   p->displayWidth = 480;
                   p->displayHeight = 272;
                   std::strcpy(p->directoryName, "XKTS40217");
                   std::strcpy(p->fileName, "screenshot");
                   p->nameRule = 1;
                   return sceUtilityScreenshotInitStart(p) == 0;
               },
               {sceUtilityScreenshotGetStatus, sceUtilityScreenshotUpdate,
                sceUtilityScreenshotShutdownStart});

    host::resetPlatform();
    return g_ok ? 0 : 1;
}
