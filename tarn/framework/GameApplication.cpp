/*
 * Carries the game from module start to exit: TarnModuleStart starts the main thread, which enters
 * TarnMain, and that makes the system heap, then the application, and runs it. Init builds the
 * game's services on top of the framework and Term takes them down, using flags to skip what was
 * not built. Each frame update passes a disc, archive and error dialog gate before the tasks run;
 * a closed gate counts the frame as skipped. Frame-buffer requests are only recorded when made and
 * take effect at the frame end.
 */
#include "tarn/framework/GameApplication.h"

#include <cstdio>
#include <cstring>

#include "platform/base/HostOptions.h"
#include "platform/base/SettingKeys.h"
#include "platform/kernel/Kernel.h"
#include "tarn/framework/BmBootTable.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmModule.h"
#include "tarn/framework/BmUmdHandler.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqFsDevice.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqTimer.h"

GameApplication* g_pGameApplication = nullptr;
BmSceneSettings g_BmSceneSettings = {};
BmSceneSettings2 g_BmSceneSettings2 = {};

namespace {

// The game log's output level of a run (0 quiet, as delivered; 3 shows the warnings).
const host::SettingKey kLogLevelKey{"tarn.log_level"};

int logLevel() {
    const std::string v = host::setting(kLogLevelKey.key, "");
    // Just one character from '0' to '3' counts: "2" gives 2, while an empty text, "12" or "7"
    // gives 0.
    return v.size() == 1 && v[0] >= '0' && v[0] <= '3' ? v[0] - '0' : 0;
}

GameApplicationServices g_services = {};
GameApplicationObserver g_observer = nullptr;

void note(const char* event) {
    if (g_observer)
        g_observer(event, g_pGameApplication);
}

// A start-up log line, also told to the observer.
void step(const char* text) {
    KdSystemPrint(text);
    note(text);
}
int32_t g_pixelMode = 1;  // the display's mode when no display service is set

// The system configuration table copied into the KdSystem configuration: the screen size
// (480 x 272) in its first words, then the environment server's roots (draw-list capacity,
// enabled, clear flag), viewport, 3D centre and aspect, field of view (50 degrees), clip
// distances, 2D centre and aspect. Floats as their bit patterns.
const uint32_t kSystemConfigTable[kKdConfigTableSize / 4] = {
    480,        272,        0,          16,         1,          1,          256,
    1,          1,          64,         1,          1,          32,         1,
    0,          0,          0,          0,          0x00000000, 0x00000000, 0x43F00000,
    0x43880000, 0,          0x43700000, 0x43080000, 0x3F800000, 0x3F800000, 9102,
    0x3F800000, 0x46EA6000, 0,          0x00000000, 0x00000000, 0x3F800000, 0x3F800000};

float frameTime() {
    return KdSystemGetSettings()->GetFloat(kKdSettingTimeStep);
}

int32_t currentPixelMode() {
    return g_services.getPixelMode ? g_services.getPixelMode() : g_pixelMode;
}

// Without a setPixelMode service the mode is only remembered in g_pixelMode and the change reports
// success.
int changePixelMode(int32_t mode) {
    if (g_services.setPixelMode)
        return g_services.setPixelMode(mode);
    g_pixelMode = mode;
    return 1;
}

int exitCallback(int, int, void*) {
    sceKernelExitGame();
    return 0;
}

}  // namespace

void GameApplicationSetServices(const GameApplicationServices* services) {
    // The table is copied, and null clears every entry. The fallback mode goes back to 1 with it,
    // so a mode remembered under earlier services does not carry over.
    g_services = services ? *services : GameApplicationServices{};
    g_pixelMode = 1;
}

void GameApplicationSetObserver(GameApplicationObserver observer) {
    g_observer = observer;
}

void BmSceneSettingsSetup() {
    BmSceneSettings& s = g_BmSceneSettings;
    for (int32_t& f : s.flags)
        f = 1;
    for (auto& row : s.distances) {
        row[0] = 100.0f;
        row[1] = 250.0f;
        row[2] = 400.0f;
    }
    s.environment = {{0, 1, 1}, {300.0f, 100.0f}};
    // Clearing the whole record first leaves the bytes around words at zero; only the eight words
    // get other values.
    g_BmSceneSettings2 = {};
    const int32_t words[8] = {1, 1, 0, 0, 0, 10, 10, 10};
    std::memcpy(g_BmSceneSettings2.words, words, sizeof(words));
}

void BmSceneSettingsClear() {
    g_BmSceneSettings = {};
    g_BmSceneSettings2 = {};
}

GameApplication::GameApplication() {
    graphicsConfig_.word[6] = 2;
    const uint32_t areas[7] = {0x660000,   0x260000,  1024,    64 * 1024,
                               512 * 1024, 64 * 1024, 0x1E0000};
    // The seven values land in words 7 to 13, directly after word 6 set above.
    std::memcpy(&graphicsConfig_.word[7], areas, sizeof(areas));
    // These replace the base class defaults of 0x100000 for both areas: the first becomes 0 and
    // the second 0x68000 bytes, which is 416 KiB.
    soundMemory_.size0 = 0;
    soundMemory_.size1 = 0x68000;
    audioPortConfig_[0] = 4;
    audioPortConfig_[1] = 2;
    kitConfig_.maxHandles = 3;
    kitConfig_.rofsVolumes = 0;
    kitConfig_.rofsRecords = 0;
    kitConfig_.crifsEnabled = 1;
    kitConfig_.crifs[1] = 3;
}

GameApplication::~GameApplication() = default;

// Framework allocations come from the system heap, so TarnMain has to create that heap before Run.
// The alignment argument is not passed on.
void* GameApplication::Alloc(uint32_t size, uint32_t) {
    return KdSystemAlloc(size);
}

void GameApplication::Free(void* address) {
    KdSystemFree(address);
}

int GameApplication::Init() {
    // When the base start fails, heapsMade_ and systemStarted_ stay false, and Term then leaves
    // the heaps and the task system alone.
    if (!Framework::Init())
        return 0;
    step("Framework ready.");
    // The system heap stays the default until TarnMain clears it, after Run and before the heap is
    // destroyed.
    YqSetDefaultHeap(KdSystemGetHeap());
    BmGameHeapsCreate();
    heapsMade_ = true;
    step("Game Heap/Work ready.");
    YqFsAssign("root+", 2, kTarnDeviceRoot, 0x80000002u);
    YqFsAssign("bgm+", 2, kTarnDeviceRoot, 2);
    YqFsAssign("movie+", 2, kTarnDeviceRoot, 2);
    // This arms the archive part of the gate. Nothing is mounted yet: handle 0 makes the first
    // mountArchive call assign the device, once the disc is ready.
    archiveEnabled = 1;
    archiveHandle = 0;
    step("Base System ready.");
    KdSystemInitSettings();
    BmBootTableInstallStandIns();
    KdSystemInit();
    systemStarted_ = true;
    step("KdSystem Ok.");
    BmPadManagerInit();
    BmSceneSettingsSetup();
    BmGameInfoInit();
    step("BmGameInfo Ok.");
    // Width and height are words 0 and 1 of the system configuration, 480 and 272 in the table
    // that TarnMain installs.
    SvSetDisplayWidth(static_cast<float>(KdSystemGetConfigWord(0)));
    SvSetDisplayHeight(static_cast<float>(KdSystemGetConfigWord(1)));
    SvSetRefreshRate(59.94f);
    // The interval is read after the refresh rate is set, and the cast drops its fraction.
    KdSystemSetFrameInterval(static_cast<int>(SvGetFrameInterval()));
    SetSystemBootProcessTable(kBmBootProcessTable);
    // A start argument that names no registered process is logged by the process manager.
    if (!bootProcess_[0] || !KdProcessSetAutoBoot(bootProcess_, 0, 0))
        KdProcessSetAutoBoot("Tarn", 0, 0);
    // The graphics random streams start from the stopwatch; the C-library stream's seed also
    // seeds the C library's generator.
    SvSetRandSeedA(YqTimerGetElapsed(1));
    SvSetCRandSeed(YqTimerGetElapsed(1));
    SvSetRandSeedB(YqTimerGetElapsed(1));
    YqLogSetOutputLevel(logLevel());
    BmUmdHandlerCreate();
    note("Disc handler ready.");
    return 1;
}

// Goes roughly backwards through Init: the disc handler and game information first, then the task
// system, the devices, the game heaps and at last the framework. It returns 1 whatever the base
// class reports.
int GameApplication::Term() {
    BmUmdHandlerDestroy();
    note("term:disc handler");
    BmGameInfoTerm();
    note("term:game information");
    BmSceneSettingsClear();
    BmPadManagerTerm();
    note("term:pad manager");
    if (systemStarted_) {
        KdSystemTerm();
        ResourceServer::Destroy();
        BmBootTableRemoveStandIns();
        note("term:task system");
        KdSystemTermSettings();
        note("term:settings");
        systemStarted_ = false;
    }
    // The archive device exists only if mountArchive assigned it, unlike the three names below,
    // which Init assigns itself.
    if (archiveHandle)
        YqFsUnassign("root_crifs+");
    archiveHandle = 0;
    YqFsUnassign("movie+");
    YqFsUnassign("bgm+");
    YqFsUnassign("root+");
    note("term:devices");
    if (heapsMade_)
        BmGameHeapsDestroy();
    heapsMade_ = false;
    note("term:game heaps");
    Framework::Term();
    note("term:framework");
    return 1;
}

int GameApplication::FrameBegin() {
    if (IsStarted(kStartedPad))
        YqPadSetRepeatStep(frameTime());
    return Framework::FrameBegin();
}

int GameApplication::FrameUpdate() {
    SvSetClearColorF(0.0f, 0.0f, 0.0f, 1.0f);
    // A PSP callback runs only when the thread that created it checks for callbacks or waits with
    // them enabled. The exit callback belongs to this thread, so this call gives it a chance in
    // each frame.
    sceKernelCheckCallback();
    if (g_pBmUmdHandler)
        g_pBmUmdHandler->Update();
    // The framework's own update runs even in frames where the game is held; its result is
    // returned only when the game update runs too.
    int result = Framework::FrameUpdate();
    // With no disc handler the whole gate is passed over and the tasks run.
    if (BmUmdHandler* umd = g_pBmUmdHandler) {
        uint32_t* state = KdSystemGameState();
        if (!umd->IsRegistered()) {
            return skip();
        }
        // The end bit opens the gate by itself: with it set, the tasks run without a ready disc
        // and no mount is tried. Without it, both a ready disc and, while archiveEnabled is set, a
        // usable archive are needed.
        if (umd->IsDiscReady() || (*state & kKdGameStateEnd)) {
            if (archiveEnabled && !(*state & kKdGameStateEnd) && !mountArchive())
                return skip();
        } else {
            return skip();
        }
    }
    if (g_services.applyEnvironment)
        g_services.applyEnvironment(&g_BmSceneSettings.environment);
    // The environment is applied before this test, so it keeps following the scene settings while
    // a dialog holds the tasks.
    if (ErrorDialogIsFrameHeld())
        return skip();
    KdSystem::Update(0, 0);
    ++gameFrames_;
    // The bit is read after the tasks have run, so one set during this update takes effect in the
    // same frame. Quit only sets a flag; the rest of the update still runs.
    if (*KdSystemGameState() & kKdGameStateQuit)
        Quit();
    if (g_observer)
        g_observer("frame", this);
    return result;
}

bool GameApplication::mountArchive() {
    if (archiveHandle) {
        // A bind that failed after the assign is retried like a failed assign.
        YqFsDevice* device = YqFsFindDevice("root_crifs+");
        // A device that is neither ready nor failed yet counts as mounted, so the game does not
        // wait here for the ready bit.
        if (!device || !(device->Status() & kYqFsError)) {
            // Once the archive is ready the last reason is forgotten, so the same failure later is
            // reported again.
            if (device && (device->Status() & kYqFsReady))
                archiveReported_ = nullptr;
            return true;
        }
        reportArchive(device->Failure());
        YqFsUnassign("root_crifs+");
        // Handle 0 sends the next frame's call to the assign below, which is the retry.
        archiveHandle = 0;
        return false;
    }
    archiveHandle = YqFsAssign("root_crifs+", 2, kTarnArchivePath, 16);
    if (!archiveHandle)
        reportArchive(YqFsLastAssignFailure());
    // A successful assign opens the gate at once; an error the device shows afterwards is caught
    // by the status test in a later frame.
    return archiveHandle != 0;
}

// The game's own log is off by now: the player is told once per reason on the error stream.
void GameApplication::reportArchive(const char* why) {
    if (!why)
        why = "the device cannot be assigned";
    if (archiveReported_ && std::strcmp(archiveReported_, why) == 0)
        return;
    // Only the pointer is kept, so the text must stay valid until the next comparison.
    archiveReported_ = why;
    std::fprintf(stderr, "tarn_psp: cannot use disc0:%s: %s; retrying every frame\n",
                 kTarnArchivePath, why);
}

int GameApplication::skip() {
    ++skippedFrames_;
    if (g_observer)
        g_observer("frame", this);
    return 1;
}

int GameApplication::FrameEnd() {
    int r = Framework::FrameEnd();
    // The mode change waits until the base class has ended the frame.
    ApplyFrameBufferRequest();
    return r;
}

int GameApplication::FrameSync() {
    return Framework::FrameSync();
}

int GameApplication::FrameFlip() {
    return Framework::FrameFlip();
}

void GameApplication::RequestFrameBuffer(int32_t kind) {
    // Kind 2 asks for mode 3 and any other kind for mode 1. A second request before the frame end
    // replaces the first.
    requestedPixelMode = kind == 2 ? 3 : 1;
    requestPending = 1;
}

void GameApplication::ApplyFrameBufferRequest() {
    if (!requestPending)
        return;
    // The change is tried only when the mode differs. A refusal raises the error dialog and the
    // request is still dropped below, not retried.
    if (requestedPixelMode != currentPixelMode() && !changePixelMode(requestedPixelMode))
        ErrorDialogPrintf(9, "FB mode change");
    // The class comes from the mode read back, not from the request: if mode 3 is refused and mode
    // 1 stays, it remains 1.
    colourDepthClass = currentPixelMode() == 3 ? 2 : 1;
    requestedPixelMode = -1;
    requestPending = 0;
}

void GameApplicationRequestFrameBuffer(GameApplication* application, int32_t kind) {
    if (application)
        application->RequestFrameBuffer(kind);
}

const uint32_t* GameApplicationConfigTable() {
    return kSystemConfigTable;
}

void GameApplication::SetBootProcess(const char* name) {
    // Clearing first means that a null or overlong name leaves the default boot in force. Init
    // reads the name, so it must be set before Run.
    bootProcess_[0] = '\0';
    if (!name)
        return;
    const size_t n = std::strlen(name);
    // The 32-byte buffer holds 31 characters and the terminator; a name of 32 is refused whole,
    // not cut.
    if (n >= sizeof bootProcess_) {
        YqPrintf("[Tarn] boot process name too long: ignored.\n");
        return;
    }
    std::memcpy(bootProcess_, name, n + 1);
}

int TarnMain(int argc, char** argv) {
    KdSystemCreateHeap();
    KdSystemSetConfigTable(kSystemConfigTable);
    GameApplication application;
    if (argc > 1 && argv && argv[1])
        application.SetBootProcess(argv[1]);
    g_pGameApplication = &application;
    step("Tarn started.");
    SceUID cb = sceKernelCreateCallback("TarnExitCB", &exitCallback, nullptr);
    // A failed registration is only printed, and the program runs on.
    if (cb < 0 || sceKernelRegisterExitCallback(cb) < 0)
        std::printf("[PSP] register exit callback failed.\n");
    application.Run();
    step("Tarn finished.");
    g_pGameApplication = nullptr;
    // The module ends: nothing allocates from the system heap any more.
    YqSetDefaultHeap(nullptr);
    KdSystemDestroyHeap();
    return 0;
}

namespace {

// The start argument's first NUL-terminated text (within its length) is argv[1].
int tarnMainThread(SceSize length, void* argument) {
    char name[] = "tarn_psp";
    char first[32] = {};
    const auto* bytes = static_cast<const char*>(argument);
    size_t n = 0;
    // Stopping at n + 1 == 32 keeps the last zero byte as terminator, so a text of 40 characters
    // is cut to 31, which still fits SetBootProcess. An empty or null argument leaves n at 0 and
    // argc at 1.
    while (bytes && n < length && n + 1 < sizeof first && bytes[n] != '\0') {
        first[n] = bytes[n];
        ++n;
    }
    char* argv[] = {name, first, nullptr};
    return TarnMain(n > 0 ? 2 : 1, argv);
}

}  // namespace

int TarnModuleStart(SceSize argumentLength, void* argument) {
    // The stack is 0x40000 bytes, 256 KiB. A PSP thread needs the VFPU attribute before it may use
    // the vector unit.
    SceUID thread = sceKernelCreateThread("Tarn_Main", &tarnMainThread, 32, 0x40000,
                                          PSP_THREAD_ATTR_USER | PSP_THREAD_ATTR_VFPU, nullptr);
    // A negative id is an error code. The entry returns 0 either way and does not wait for the
    // thread.
    if (thread >= 0)
        sceKernelStartThread(thread, argumentLength, argument);
    return 0;
}
