#pragma once
// SaveDataDialogScreen: drives the system's savedata utility for the save/load task, one call
// at a time: a size check of up to three files, a listing of the folder, a write, read or
// erase of one save buffer, or the system's delete list. It fills the utility's parameter
// block freshly for every call, starts the utility once the volatile memory is handed over,
// steps it every frame and reports its phase. The screen framework's menu screen kind that
// will hold it is not built yet: the owner calls its hooks itself.
// Module of the system services; it may use platform/utility, the save files and the program
// core (heaps: its parameter blocks live in guest memory).
#include <cstdint>

#include "platform/utility/SaveData.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/SaveFiles.h"

class SaveDataDialogScreen {
  public:
    DECLARE_HEAP_ALLOCATED
    enum Operation : int32_t {
        kOpNone = 0,
        kOpSizeCheck = 1,
        kOpListing = 2,
        kOpWrite = 3,
        kOpRead = 4,
        kOpDelete = 5,
        kOpDeleteList = 6,
    };
    static constexpr int32_t kListEntries = 37;

    SaveDataDialogScreen();

    void StartSizeCheck(int32_t kind, int32_t slot, bool systemFirst);
    void StartListing(bool install);
    // Nothing for an operation below 3 or a buffer without kind or data.
    void StartFileOp(int32_t operation, const SaveBuffer* buffer, bool install);
    void StartDeleteList();
    // Prepares the parameter block of the set operation and asks for the utility.
    void ResetDecision();
    // Once a frame: starts the utility when the memory is handed over, steps it, ends it.
    void Pump(int32_t framesPerTick);
    // 1 ready, 3 the utility running, 4 finished.
    int32_t GetStatus() const { return phase_; }
    // Back to ready after the owner has read the result.
    void Acknowledge();
    int32_t GetResult() const { return result_; }
    int32_t GetOperation() const { return operation_; }
    void SetSequence(int32_t sequence) { sequence_ = sequence; }
    void SetImages(const void* icon, const void* picture, uint32_t iconSize, uint32_t pictureSize);
    const void* GetIcon() const { return icon_; }
    void SetFileMadeCount(int32_t n) { fileMade_ = n; }
    int32_t GetFileMadeCount() const { return fileMade_; }
    // The listing's files.
    int32_t ListedFiles() const { return listed_; }
    bool IsListed(const char* name) const;
    // The size check's figures.
    const SceUtilitySavedataSizeInfo& SizeInfo() const { return sizeInfo_; }
    const SceUtilitySavedataParam& Params() const { return params_; }
    // Whether the volatile memory is handed over for a dialog (the owner's hook; none: yes).
    void SetDialogReadyHook(bool (*ready)()) { ready_ = ready; }
    // Called with each block just before the utility starts with it.
    static void SetCallObserver(void (*observer)(const SceUtilitySavedataParam&));

  private:
    void Fill();

    int32_t request_ = 0;  // 0 idle, 1 start wanted, 2 utility running
    int32_t phase_ = 1;
    int32_t operation_ = kOpNone;
    int32_t sizeKind_ = 0;
    int32_t sizeSlot_ = 0;
    bool systemFirst_ = false;
    bool install_ = false;
    int32_t sequence_ = 2;
    int32_t result_ = 0;
    int32_t listed_ = 0;
    int32_t fileMade_ = 0;
    const SaveBuffer* buffer_ = nullptr;
    int32_t bufferKind_ = 0;
    int32_t bufferSlot_ = 0;
    uint8_t* bufferData_ = nullptr;
    uint32_t bufferCapacity_ = 0;
    uint32_t bufferLength_ = 0;
    const void* icon_ = nullptr;
    const void* picture_ = nullptr;
    uint32_t iconSize_ = 0;
    uint32_t pictureSize_ = 0;
    bool (*ready_)() = nullptr;
    SceUtilitySavedataParam params_{};
    SceUtilitySavedataFileListInfo fileList_{};
    SceUtilitySavedataFileListEntry files_[kListEntries]{};
    SceUtilitySavedataSizeInfo sizeInfo_{};
    SceUtilitySavedataSizeEntry sizes_[3]{};
};
