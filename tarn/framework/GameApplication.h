#pragma once
// The game's application object: the Framework subclass that adds the game heaps, the device
// names, the system settings, the task system, the pad manager, the game information, the boot
// process table with the automatic boot of the main sequence, and the disc gate (the game's
// tasks run only once a readable game disc is in and the archive "root_crifs+" is mounted).
#include <cstdint>

#include "platform/base/Types.h"
#include "tarn/framework/Framework.h"

// The scene settings block: two records owned by the game.
struct BmSceneEnvironment {
    int32_t ints[3];
    float floats[2];
};
struct BmSceneSettings {
    int32_t flags[4];
    float distances[3][3];
    BmSceneEnvironment environment;
};
struct BmSceneSettings2 {
    uint8_t zero[16];
    int32_t words[8];
    uint8_t rest[128];
};
static_assert(sizeof(BmSceneSettings2) == 176);
extern BmSceneSettings g_BmSceneSettings;
extern BmSceneSettings2 g_BmSceneSettings2;
void BmSceneSettingsSetup();
void BmSceneSettingsClear();

// The device root of the game's files and its archive.
constexpr const char* kTarnDeviceRoot = "/PSP_GAME/USRDIR/append/tarn";
constexpr const char* kTarnArchivePath = "/PSP_GAME/USRDIR/append/tarn/TARN.CPK";

// What the application uses of modules above the framework; each may be left unset.
struct GameApplicationServices {
    // The current environment takes the five view parameters of the scene settings.
    void (*applyEnvironment)(const BmSceneEnvironment* environment);
    // The display's frame-buffer pixel mode and its change (0 on failure).
    int32_t (*getPixelMode)();
    int (*setPixelMode)(int32_t mode);
};
void GameApplicationSetServices(const GameApplicationServices* services);

// Start-up and shut-down steps (the start-up log lines, "term:<step>" for the shut-down
// steps) and "frame" after each frame update are told to the observer (tests, diagnostics).
class GameApplication;
using GameApplicationObserver = void (*)(const char* event, GameApplication* application);
void GameApplicationSetObserver(GameApplicationObserver observer);

class GameApplication : public Framework {
  public:
    GameApplication();
    ~GameApplication() override;

    void* Alloc(uint32_t size, uint32_t alignment) override;
    void Free(void* address) override;
    int Init() override;
    int Term() override;
    int FrameBegin() override;
    int FrameUpdate() override;
    int FrameEnd() override;
    int FrameSync() override;
    int FrameFlip() override;

    void RequestFrameBuffer(int32_t kind);
    // The process the boot starts instead of the main sequence "Tarn" (a developer's start
    // argument: "NetworkTest", "BgmTest", ...); null or an unregistered name keeps "Tarn".
    void SetBootProcess(const char* name);
    const char* GetBootProcess() const { return bootProcess_; }
    // Applies a pending frame-buffer request (the frame end does).
    void ApplyFrameBufferRequest();

    int32_t archiveEnabled = 0;
    int archiveHandle = 0;
    int32_t requestedPixelMode = -1;
    int32_t requestPending = 0;
    int32_t colourDepthClass = 1;

    // Frames whose game update ran (diagnostics and tests).
    uint32_t GetGameFrames() const { return gameFrames_; }
    uint32_t GetSkippedFrames() const { return skippedFrames_; }

  private:
    int skip();
    // Mounts the archive when it is not mounted; false while it cannot be used.
    bool mountArchive();
    void reportArchive(const char* why);
    const char* archiveReported_ = nullptr;
    uint32_t gameFrames_ = 0;
    uint32_t skippedFrames_ = 0;
    bool heapsMade_ = false;
    bool systemStarted_ = false;
    char bootProcess_[32] = {};
};

extern GameApplication* g_pGameApplication;
// The system configuration table the program starts with.
const uint32_t* GameApplicationConfigTable();

void GameApplicationRequestFrameBuffer(GameApplication* application, int32_t kind);

// The module's main function as the main thread "Tarn_Main" runs it; argv[1], when given,
// names the process to boot instead of the main sequence.
int TarnMain(int argc, char** argv);
// The module's start entry: starts "Tarn_Main" (priority 32).
int TarnModuleStart(SceSize argumentLength, void* argument);
