#pragma once
// The root object of the running program: start-up and shut-down of the platform services
// (platform layer, file system server, input servers, graphics system, sound layer, archive
// and audio kit, audio ports) and the run loop that calls the five frame operations until
// asked to quit. The game derives one class, adjusts the configuration in its constructor and
// calls Run.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/yq/YqAdx.h"

class Framework {
  public:
    // Started markers.
    enum Started {
        kStartedPlatform,
        kStartedGraphics,
        kStartedPad,
        kStartedFileSystem,
        kStartedKeyboard,
        kStartedMouse,
        kStartedKit,
        kStartedPorts,
        kStartedSound,
        kStartedCount
    };

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    Framework();
    virtual ~Framework();
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    virtual void* Alloc(uint32_t size, uint32_t alignment);
    virtual void Free(void* address);
    virtual int Init();
    virtual int Term();
    virtual int FrameBegin();
    virtual int FrameUpdate();
    virtual int FrameEnd();
    virtual int FrameSync();
    virtual int FrameFlip();

    int Run();
    void Quit() { quit_ = 1; }
    void SetName(const char* text);
    const char* GetName() const { return name_; }
    int32_t IsStarted(Started which) const { return started_[which]; }
    const uint32_t* TagWord() const { return &tag_; }

  protected:
    uint32_t tag_;
    uint32_t status_ = 0;
    uint32_t reserved_ = 0;
    uint32_t creator_ = 0;

    int32_t padFlag_ = 1;
    int32_t fileSystemFlag_ = 1;
    int32_t keyboardFlag_ = 0;
    int32_t mouseFlag_ = 0;
    int32_t kitFlag_ = 1;
    int32_t audioPortFlag_ = 1;
    int32_t clearFlag_ = 1;
    int32_t quit_ = 0;
    int32_t platformMemorySize_ = 65536;
    SvSystemConfig graphicsConfig_;
    struct {
        int32_t size;
        void* address;
    } platformMemory_ = {0, nullptr}, graphicsMemory_ = {0, nullptr};
    YqAdxConfig kitConfig_;
    int32_t kitBufferOwned_[2] = {0, 0};  // packed-archive work, ROFS work
    struct {
        void* address0;
        uint32_t size0;
        void* address1;
        uint32_t size1;
    } soundMemory_ = {nullptr, 0x100000, nullptr, 0x100000};
    int32_t audioPortConfig_[2] = {8, 4};
    int32_t vblankCallback_ = 0;
    int32_t started_[kStartedCount] = {};
    char name_[256];
};
