#pragma once
// Shared set-up of the system font and text object tests: a fresh host layer with the font
// library's module started, the root heaps with the scratch buffers, and the system font
// opened (its font read from the system's flash through the file device) and filled from the
// sample font data.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/base/HostOptions.h"
#include "platform/font/Font.h"
#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/module/Module.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileDevice.h"
#include "standard/sys/SystemFont.h"
#include "tools/stdfixtures/FontFixtures.h"

class FontTestBase : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        const std::filesystem::path disc = std::filesystem::path(TEST_TMP_ROOT) / "fontdisc";
        std::filesystem::create_directories(disc / "PSP_GAME/USRDIR/module");
        std::ofstream(disc / "PSP_GAME/USRDIR/module/libfont.prx") << "module";
        host::HostOptions o;
        o.discDir = disc.string();
        host::setOptions(o);
        host::resetIo();
        host::setDeviceReady("disc0:", true);
        host::resetModules();
        host::resetFonts();
        const SceUID id =
            sceKernelLoadModule("disc0:/PSP_GAME/USRDIR/module/libfont.prx", 0, nullptr);
        ASSERT_GT(id, 0);
        ASSERT_EQ(sceKernelStartModule(id, 0, nullptr, nullptr, nullptr), 0);
        GetMemoryManager().Init();
        // The glyph data needs room like the volatile heap's.
        heap_ = MemRootHeap(kHeapMode);
        GetMemoryManager().AllocScratchBuffers(heap_);
        HeapScope scope(heap_);
        gFileDevice = new FileDevice;
        gSystemFont = new SystemFont;
        gSystemFont->Init();
        ASSERT_TRUE(gSystemFont->IsInitialised());
    }
    void TearDown() override {
        {
            HeapScope scope(heap_);
            delete gSystemFont;
            gSystemFont = nullptr;
            delete gFileDevice;
            gFileDevice = nullptr;
            FreePack();
            GetMemoryManager().FreeScratchBuffers(heap_);
        }
        GetMemoryManager().Term();
        host::resetFonts();
        host::resetModules();
        host::setOptions(host::HostOptions{});
        host::resetIo();
    }
    // The pack in guest memory, as a loaded file lies there.
    void LoadPack(const stdfix::Bytes& pack) {
        ASSERT_FALSE(pack.empty()) << "host font missing";
        HeapScope scope(heap_);
        FreePack();
        pack_ = MemAllocAligned(pack.size(), 16);
        ASSERT_NE(pack_, nullptr);
        std::memcpy(pack_, pack.data(), pack.size());
        packSize_ = static_cast<uint32_t>(pack.size());
        gSystemFont->LoadFrom(pack_, packSize_, heap_);
    }
    void Reload() {
        gSystemFont->Unload();
        gSystemFont->LoadFrom(pack_, packSize_, heap_);
    }
    void FreePack() {
        if (pack_ != nullptr) {
            MemFree(pack_);
            pack_ = nullptr;
        }
    }
    CHeap* heap_ = nullptr;
    void* pack_ = nullptr;
    uint32_t packSize_ = 0;
};
