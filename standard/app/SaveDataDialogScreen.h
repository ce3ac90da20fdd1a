#pragma once
// SaveDataDialogScreen: the screen through which the save/load task drives the system's
// savedata utility, one call at a time: a size check of up to three files, a listing of the
// folder, a write, read or erase of one save buffer, or the system's delete list. It fills the
// utility's parameter block freshly for every call (its reset-decision operation), and its
// spare operation pumps the utility: start it once the volatile memory is handed over, step
// it, end it. The pump runs from the screen's draw object on scene layer 13, which the scene
// draws between the GE frame manager's foreign-draw calls, so the utility's own drawing never
// meets the frame's work in flight. Its status is the utility phase once started.
// Module of the application frame; it uses platform/utility, the save files, the screen
// framework and the task manager (its frames per tick).
#include <cstdint>

#include "platform/utility/SaveData.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/SaveFiles.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvSprite.h"

class UtilityDrawProxy;

class SaveDataDialogScreen : public MenuScreen {
  public:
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

    SaveDataDialogScreen(TaskBase* owner, int32_t id, CHeap* heap);
    ~SaveDataDialogScreen() override;

    void StartSizeCheck(int32_t kind, int32_t slot, bool systemFirst);
    void StartListing(bool install);
    // Nothing for an operation below 3 or a buffer without kind or data.
    void StartFileOp(int32_t operation, const SaveBuffer* buffer, bool install);
    void StartDeleteList();

    // The screen operations. The draw object is made with the resources and linked into the
    // scene by the contents' draw; the spare operation is the pump.
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override {}
    void Update() override {}
    void DrawContents() override;
    void Spare() override;
    // 7 for an unknown state, 0 loading, 1 ready, then the utility phase: 3 running, 4 done.
    int32_t GetStatus() override;
    // Prepares the parameter block of the set operation and asks for the utility.
    void ResetDecision() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return -1; }
    int32_t GetDecisionFlag() override { return 0; }
    int32_t GetCursor() override { return 0; }
    void Close() override {}
    void SetSortLayer(int32_t) override {}
    void SetOffset(const float[2]) override {}
    void GetCursorPosition(float out[2]) override { out[0] = out[1] = 0.0f; }
    int32_t GetPageRow() override { return -1; }

    // One step of the utility: starts it when the memory is handed over, steps it, ends it.
    void Pump(int32_t framesPerTick);
    UtilityDrawProxy* GetDrawObject() const { return drawObject_; }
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
    // The draw object's callback into the screen's pump.
    class PumpHook : public AttachedDrawable {
      public:
        explicit PumpHook(SaveDataDialogScreen* screen) : screen_(screen) {}
        void Draw() override { screen_->Spare(); }

      private:
        SaveDataDialogScreen* screen_;
    };

    void Fill();

    PumpHook hook_{this};
    UtilityDrawProxy* drawObject_ = nullptr;
    int32_t request_ = 0;  // 0 idle, 1 start wanted, 2 utility running
    int32_t phase_ = 3;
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
