/*
 * Runs the application: Init starts the subsystems, Run repeats the five frame steps until quit_
 * is set, and Term shuts everything down. Init sets a flag in started_ for each subsystem it has
 * brought up. Term goes by those flags and by the memory pointers, so it also cleans up after an
 * Init that stopped halfway. The large work areas come from Alloc and go back through Free.
 */
#include "tarn/framework/Framework.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "tarn/framework/FrameworkSound.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/YqVibrate.h"

namespace {

constexpr uint32_t kDefaultGraphics[16] = {
    480,      272,  1,          256,      0,          0x426FC28F, 1,    2u << 20,
    2u << 20, 1024, 512u << 10, 1u << 20, 512u << 10, 1u << 20,   4096, 256};

void emptyVBlank() {}

// A null pointer, or one outside the guest arena, becomes 0.
uint32_t guestOf(void* p) {
    return p && guest::contains(p) ? guest::toGuest(p) : 0;
}

}  // namespace

// Since this is noexcept, a null result makes the new expression yield null without running the
// constructor.
void* Framework::operator new(size_t size) noexcept {
    return YqAlloc(static_cast<uint32_t>(size), YQ_CALLER());
}

void Framework::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

Framework::Framework() : tag_(YqMakeTag("BASE")) {
    creator_ = YQ_CALLER();
    std::memcpy(graphicsConfig_.word, kDefaultGraphics, sizeof graphicsConfig_.word);
    kitConfig_ = {};
    // Copied over the structure as raw words, so the order of the values must match the order of
    // its fields.
    const int32_t kitDefaults[18] = {1, 0, 0, 4, 0, 0, 2, 1024, 0, 0, 2, 1, 0, 0, 0, 2, 128, 0};
    std::memcpy(&kitConfig_, kitDefaults, sizeof kitConfig_);
    std::memset(name_, 0, sizeof name_);
    SetName("Tavira Framework");
}

Framework::~Framework() {
    YqWriteTag(&tag_, kYqTagDead);
}

// Blocks of the guest arena (the sound layer and the kit take guest addresses): a kernel
// block with its id stored just before the aligned address.
void* Framework::Alloc(uint32_t size, uint32_t alignment) {
    // The id is stored 16 bytes before the returned address; an alignment of at least 16 keeps
    // that place aligned too.
    if (alignment < 16)
        alignment = 16;
    // The rounding mask below works only for powers of two. The size limit also refuses a negative
    // size that was cast to unsigned.
    if ((alignment & (alignment - 1)) || size > 0x7FFFFFFFu)
        return nullptr;
    uint32_t total = size + alignment + 16;
    SceUID id =
        sceKernelAllocPartitionMemory(kPartitionUser, "Framework", PSP_SMEM_Low, total, nullptr);
    if (id <= 0)
        return nullptr;
    auto head = reinterpret_cast<uintptr_t>(sceKernelGetBlockHeadAddr(id));
    if (!head) {
        sceKernelFreePartitionMemory(id);
        return nullptr;
    }
    // With the block at 0x1000 and an alignment of 256, the result is 0x1100 and the id lies at
    // 0x10F0. The extra alignment + 16 bytes in total cover this shift.
    uintptr_t p = (head + 16 + alignment - 1) & ~uintptr_t(alignment - 1);
    *reinterpret_cast<SceUID*>(p - 16) = id;
    return reinterpret_cast<void*>(p);
}

// Takes only addresses returned by Alloc, because the block id is read from just before them; null
// is ignored.
void Framework::Free(void* address) {
    if (address)
        sceKernelFreePartitionMemory(
            *reinterpret_cast<SceUID*>(static_cast<uint8_t*>(address) - 16));
}

void Framework::SetName(const char* text) {
    if (!text)
        text = "";
    // strncpy leaves a text of 255 or more characters unterminated, so the last byte is set
    // separately.
    std::strncpy(name_, text, 255);
    name_[255] = 0;
}

// quit_ is tested between frames, so a frame that has begun runs all five steps. Term runs even
// when Init failed, and the result is 1 in both cases.
int Framework::Run() {
    if (!Init())
        YqLogWrite("******** Framework: cannot run. ********\n", 2);
    else
        while (!quit_) {
            FrameBegin();
            FrameUpdate();
            FrameEnd();
            FrameSync();
            FrameFlip();
        }
    Term();
    return 1;
}

// Returns 0 at the first failed allocation and undoes nothing itself; what was started until then
// is left for Term.
int Framework::Init() {
    platformMemory_.size = platformMemorySize_;
    platformMemory_.address = Alloc(static_cast<uint32_t>(platformMemorySize_), 256);
    if (!platformMemory_.address)
        return 0;
    YqSystemInit(reinterpret_cast<const uint32_t*>(&platformMemory_),
                 guestOf(platformMemory_.address));
    started_[kStartedPlatform] = 1;
    if (fileSystemFlag_) {
        YqFsCreateServer();
        started_[kStartedFileSystem] = 1;
    }
    if (padFlag_) {
        YqPadCreateServer();
        YqVibrateCreateServer();
        started_[kStartedPad] = 1;
    }
    if (keyboardFlag_) {
        YqKeyboardCreateServer();
        started_[kStartedKeyboard] = 1;
    }
    if (mouseFlag_) {
        YqMouseCreateServer();
        started_[kStartedMouse] = 1;
    }
    graphicsMemory_.size = static_cast<int32_t>(SvSystemGetWorkSize(&graphicsConfig_));
    graphicsMemory_.address = Alloc(static_cast<uint32_t>(graphicsMemory_.size), 256);
    if (!graphicsMemory_.address)
        return 0;
    SvLinkObjectLayer();
    SvLinkTextureLayer();
    SvLinkSpriteObjects();
    SvSystemInit(&graphicsConfig_, graphicsMemory_.address);
    started_[kStartedGraphics] = 1;
    soundMemory_.address0 = Alloc(soundMemory_.size0, 256);
    soundMemory_.address1 = Alloc(soundMemory_.size1, 256);
    // One of the two areas may have been allocated when the other failed; Term checks and frees
    // each separately.
    if (!soundMemory_.address0 || !soundMemory_.address1)
        return 0;
    const uint32_t areas[4] = {guestOf(soundMemory_.address0), soundMemory_.size0,
                               guestOf(soundMemory_.address1), soundMemory_.size1};
    FrameworkSoundInit(areas);
    started_[kStartedSound] = 1;
    if (kitFlag_) {
        // A work buffer already set in the configuration is used as it is. Only one allocated here
        // is marked as owned, and Term frees only owned buffers.
        if (kitConfig_.crifsEnabled && !kitConfig_.crifsWork) {
            void* work = Alloc(static_cast<uint32_t>(YqAdxCriFsWorkSize(&kitConfig_)), 256);
            if (!work)
                return 0;
            // The configuration keeps guest addresses, so Term has to convert back to a host
            // pointer before freeing.
            kitConfig_.crifsWork = guestOf(work);
            kitBufferOwned_[0] = 1;
        }
        if (kitConfig_.rofsEnabled && !kitConfig_.rofsWork) {
            void* work = Alloc(static_cast<uint32_t>(YqAdxRofsWorkSize(&kitConfig_)), 256);
            if (!work)
                return 0;
            kitConfig_.rofsWork = guestOf(work);
            kitBufferOwned_[1] = 1;
        }
        YqAdxInit(&kitConfig_);
        started_[kStartedKit] = 1;
    }
    if (audioPortFlag_) {
        FrameworkSoundCreatePorts(audioPortConfig_);
        started_[kStartedPorts] = 1;
    }
    vblankCallback_ = SvAddVblankCallback(emptyVBlank);
    return 1;
}

// Shuts down in roughly the reverse order of Init, and ends each user of a work area before
// freeing that area.
int Framework::Term() {
    if (vblankCallback_) {
        SvRemoveVblankCallback(vblankCallback_);
        vblankCallback_ = 0;
    }
    if (started_[kStartedPorts])
        FrameworkSoundDestroyPorts();
    if (started_[kStartedKit])
        YqAdxTerm();
    // The kit works in these buffers, so they are freed only after YqAdxTerm.
    if (kitConfig_.rofsWork && kitBufferOwned_[1]) {
        Free(guest::toHost(kitConfig_.rofsWork));
        kitConfig_.rofsWork = 0;
        kitBufferOwned_[1] = 0;
    }
    if (kitConfig_.crifsWork && kitBufferOwned_[0]) {
        Free(guest::toHost(kitConfig_.crifsWork));
        kitConfig_.crifsWork = 0;
        kitBufferOwned_[0] = 0;
    }
    if (started_[kStartedSound])
        FrameworkSoundExit();
    if (soundMemory_.address0) {
        Free(soundMemory_.address0);
        soundMemory_.address0 = nullptr;
    }
    if (soundMemory_.address1) {
        Free(soundMemory_.address1);
        soundMemory_.address1 = nullptr;
    }
    // The graphics memory is freed in both branches, but SvSystemTerm runs only if the graphics
    // system was started.
    if (started_[kStartedGraphics]) {
        SvSystemTerm();
        Free(graphicsMemory_.address);
        graphicsMemory_.address = nullptr;
    } else if (graphicsMemory_.address) {
        Free(graphicsMemory_.address);
        graphicsMemory_.address = nullptr;
    }
    if (started_[kStartedMouse])
        YqMouseDestroyServer();
    if (started_[kStartedKeyboard])
        YqKeyboardDestroyServer();
    if (started_[kStartedPad]) {
        // Vibration was created after the pad server and is destroyed before it.
        YqVibrateDestroyServer();
        YqPadDestroyServer();
    }
    if (started_[kStartedFileSystem])
        YqFsDestroyServer();
    // The platform layer was started first and goes last; its memory is freed only once
    // YqSystemTerm has finished with it.
    if (started_[kStartedPlatform]) {
        YqSystemTerm();
        Free(platformMemory_.address);
        platformMemory_.address = nullptr;
    }
    return 1;
}

int Framework::FrameBegin() {
    SvBeginFrame();
    if (clearFlag_)
        SvClearScreen();
    return 1;
}

// Updates only what Init started, so a subsystem switched off by its flag is not touched.
int Framework::FrameUpdate() {
    if (started_[kStartedFileSystem])
        YqFsUpdate();
    if (started_[kStartedPad]) {
        YqPadUpdate();
        YqVibrateUpdate();
    }
    if (started_[kStartedKeyboard])
        YqKeyboardUpdate();
    if (started_[kStartedKit])
        YqAdxUpdate();
    if (started_[kStartedSound])
        FrameworkSoundUpdate();
    return 1;
}

// Closes the frame opened by FrameBegin; Run calls the sync and flip steps after it.
int Framework::FrameEnd() {
    SvEndFrame();
    SvFinishFrame();
    return 1;
}

int Framework::FrameSync() {
    SvFrameSync();
    return 1;
}

int Framework::FrameFlip() {
    SvFrameFlip();
    return 1;
}
