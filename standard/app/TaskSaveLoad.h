#pragma once
// TaskSaveLoad (task row 9): one save, load or delete of one of the save files at a time
// through the system's savedata utility: the folder is listed and the space checked, the index
// or list file read so that the caller's screen can show the slots, the chosen file written or
// read, the index (and the system file) written back after a save, and every failure shown in
// the system message dialog. Each file is replaced whole by the utility, the index only after
// its slot's file, so a failed write leaves what was saved before readable.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/sys/SaveFiles.h"

class PadState;
class SaveDataDialogScreen;

class TaskSaveLoad : public TaskBase {
  public:
    using TaskBase::TaskBase;

    enum Operation : int32_t { kSave = 0, kLoad = 1, kDelete = 2 };
    enum DataType : int32_t {
        kTypeSystem = 1,
        kTypeMain = 2,
        kTypeEditPlayers = 3,
        kTypeVersusPlayers = 4,
        kTypeVersusTeams = 5,
        kTypeMarker = 6,
    };

    void Init() override;
    void Term() override;
    void Update() override;

    void Start(bool checkSpace, int32_t operation, int32_t type, void* record,
               bool finishAfterSave);
    void StartQuiet(bool checkSpace, int32_t operation, int32_t type, void* record,
                    bool finishAfterSave);
    void SetOperation(int32_t op) { operation_ = op; }
    // A read of the versus-player list that finds no stick, no data or no file shows the error
    // dialog only with this option; without it the read is taken as an empty list.
    void SetStrictRead(bool on) { strictRead_ = on; }
    void ChooseSlot(int32_t n);
    void Cancel() { state_ = 22; }
    bool IsFinished() const { return state_ == 22; }
    bool IsWaitingForChoice() const;
    void* GetImage() const;
    bool HasFailed() const { return lastError_ < 0; }
    int32_t GetLastError() const { return lastError_; }
    bool HadDialog() const { return dialogCount_ > 0; }
    bool IsSystemFileMissing() const { return systemMissing_; }
    bool IsDeleteOffered() const { return deleteOffered_; }
    void SetImages(const void* icon, const void* picture, uint32_t iconSize, uint32_t pictureSize);
    int32_t GetState() const { return state_; }
    // The code of the last error dialog shown (0 none).
    int32_t GetLastDialogCode() const { return lastDialogCode_; }
    SaveDataDialogScreen* GetScreen() const { return screen_; }

  private:
    void Begin(bool checkSpace, int32_t operation, int32_t type, void* record, bool finish,
               bool quiet);
    void FreeImages();
    bool Slotted() const { return type_ == kTypeMain || type_ == kTypeVersusTeams; }
    bool Listed() const { return type_ == kTypeEditPlayers || type_ == kTypeVersusPlayers; }
    int32_t ListKind() const {
        return type_ == kTypeEditPlayers ? kSaveKindEditPlayers : kSaveKindVersusPlayers;
    }
    int32_t IndexKind() const {
        return type_ == kTypeMain ? kSaveKindMainIndex : kSaveKindVersusIndex;
    }
    uint32_t ListStride() const;
    // Releases `buffer` and begins it for save kind `kind` (slot `slot`); when that fails, reports
    // 0x80110325 and moves to state 19.
    bool BeginBuffer(SaveBuffer* buffer, int32_t kind, int32_t slot);
    void StartUtility(int32_t next);
    int32_t Sequence() const;
    void HandleResult();
    void Succeed();
    void Fail(int32_t code);
    void Retry();
    void ShowError(int32_t code);
    void ShowSpaceText();
    void AfterResult();
    void ReleasePending();
    void EndRelease();

    int32_t state_ = 22;  // finished: nothing to do until a start
    int32_t next_ = 0;
    int32_t back_ = 0;
    bool retry_ = false;
    int32_t afterSystem_ = 22;
    int32_t lastError_ = 0;
    int32_t pendingError_ = 0;
    int32_t sequence_ = 2;
    bool textShown_ = false;
    bool deleteOffered_ = false;
    bool checkSpace_ = false;
    bool quiet_ = false;
    bool strictRead_ = false;
    int32_t operation_ = -1;
    int32_t type_ = 0;
    int32_t sizeKind_ = 0;
    int32_t slot_ = 0;
    bool listing_ = false;
    bool systemPending_ = false;
    bool sizing_ = false;
    int32_t indexState_ = -1;
    int32_t dataState_ = -1;
    SaveBuffer indexBuffer_;
    SaveBuffer dataBuffer_;
    SaveBuffer* pending_ = nullptr;
    bool slotChosen_ = false;
    bool finishAfterSave_ = false;
    bool systemMissing_ = false;
    int32_t dialogCount_ = 0;
    int32_t stickWatch_ = 0;
    int32_t lastDialogCode_ = 0;
    bool released_ = false;
    uint8_t* indexImage_ = nullptr;
    uint8_t* listImage_ = nullptr;
    void* record_ = nullptr;
    int32_t screenId_ = -1;
    SaveDataDialogScreen* screen_ = nullptr;
    PadState* pad_ = nullptr;
};
