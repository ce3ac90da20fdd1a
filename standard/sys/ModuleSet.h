#pragma once
// ModuleSet: the three system modules the program loads and starts from the disc (font,
// deflate, SFMT-11213), each retried every 3 seconds until it succeeds.
#include <cstdint>

#include "platform/base/Types.h"
#include "standard/core/MemoryManager.h"

class ModuleSet {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr const char* kRoot = "disc0:/PSP_GAME/USRDIR/";
    static constexpr const char* kModules[3] = {"append/korvath/bin/module/libfont.prx",
                                                "append/korvath/bin/module/libdeflt.prx",
                                                "append/korvath/bin/module/libsfmt11213.prx"};

    ModuleSet() = default;
    virtual ~ModuleSet() = default;
    void LoadAll();
    static SceUID LoadAndStart(const char* name);
    void UnloadAll();
    static void Unload(SceUID handle);
    uint32_t Count() const { return count_; }

  private:
    SceUID* handles_ = nullptr;
    uint32_t count_ = 0;
};
