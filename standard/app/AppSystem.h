#pragma once
// AppSystem: the application object of the program. It initialises every manager in a fixed
// order, runs the boot loop until the start mission has loaded the common resources, issues
// the first request, and runs the frame loop at two vertical blanks a frame. Also the module
// entry, the main thread and the four system callbacks.
// Module of the application frame; it may use the platform's kernel, memory, display, GE,
// disc, pad, module, utility and SDK libraries, and the program's other subsystems.
#include <cstdint>

#include "platform/base/Types.h"

class AppSystem {
  public:
    // The first request after the boot loop: the trial installer as delivered (1 starts the
    // club game). The host setting "standard.first_request=N" overrides it.
    static constexpr int32_t kFirstRequest = 26;

    AppSystem() = default;
    virtual ~AppSystem() = default;

    void Init();
    bool BootLoop();
    void Start();
    // One frame of the running game; returns true to end the loop (never does).
    bool Frame();
    void End();
    void Term();

    // One boot frame (tests drive it).
    void BootFrame();
    static int32_t FirstRequest();

  private:
    SceUID powerCallback_ = 0;
    SceUID stickCallback_ = 0;
    SceUID discCallback_ = 0;
    SceUID exitCallback_ = 0;
    SceUID listBlock_ = 0;
};

// Disc flags shared with the file layer.
bool IsDiscRemoved();
void ClearDiscRemoved();
bool IsDiscReady();

// Module entry, stop, and the game's main function.
int module_start(SceSize args, void* argp);
int module_stop(SceSize args, void* argp);
int StandardMain(int argc, char** argv);

// Module information.
constexpr const char* kModuleName = "Standard";
constexpr uint32_t kModuleAttributes = 0x0001;
constexpr uint32_t kSdkVersion = 0x05050010;
constexpr uint32_t kCompilerVersion = 0x00030306;
