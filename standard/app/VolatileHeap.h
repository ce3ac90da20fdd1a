#pragma once
// VolatileHeap: a CHeap "Volatile" over the system's volatile memory, released around power
// suspends and system utilities and refilled afterwards. Requests are only posted by the power
// callback and the utilities; Step acts on them once a frame.
#include <cstdint>

#include "standard/core/CHeap.h"

class VolatileHeap : public CHeap {
  public:
    VolatileHeap() = default;
    ~VolatileHeap() override = default;

    void Lock();
    void Unlock();
    void Fill();
    void Empty();
    void OnPowerSuspend();
    void OnPowerResume();
    void RequestDialogRelease();
    void EndDialogRelease();
    bool IsReleasedForDialog() const { return state_ == 3 || state_ == 4; }
    // True when the memory is released for a suspend after the step (the frame does no work).
    bool Step();

    int32_t GetState() const { return state_; }
    int32_t GetPowerRequest() const { return powerRequest_; }
    int32_t GetDialogRequest() const { return dialogRequest_; }
    // The GE wait and screen save done before the memory is given up.
    static void SetUnlockHook(void (*beforeUnlock)());
    // The system font's glyph pages, loaded into and dropped from the heap by the font.
    static void SetFontPageHooks(void (*load)(CHeap* heap), void (*unload)());

    static constexpr uint32_t kMasterArchiveSize = 0x200000;
    static constexpr uint32_t kSecondBlockSize = 0x6e000;
    static constexpr int32_t kMasterArchiveFile = 298;
    static constexpr int32_t kSecondFile = 438;
    // The unpacked season master archive and the second unpacked file, null while released.
    void* GetMasterArchive() const { return archive_; }
    void* GetSecondBlock() const { return second_; }
    // Result of the last fill's archive load (SimArchiveStatus; 0 when the copy was taken).
    int32_t GetMasterArchiveStatus() const { return archiveStatus_; }

  private:
    int32_t dialogRequest_ = 0;
    int32_t powerRequest_ = 0;
    int32_t state_ = 0;
    // Unpacks the loaded file of an id into `block`; false when it is not loaded or not whole.
    static bool Unpack(int32_t fileId, void* block, uint32_t capacity);
    // The resident master archive: file 298 unpacked into a block of its own and checked by
    // the season data; on refusal the block is freed again.
    void LoadMasterArchive();

    void* block_ = nullptr;
    int32_t blockSize_ = 0;
    void* archive_ = nullptr;
    void* second_ = nullptr;
    int32_t archiveStatus_ = 0;
};

VolatileHeap& GetVolatileHeap();
