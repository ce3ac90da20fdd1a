#pragma once
// MenuCtrl_SettingSave: the controller of "SETSAVE", the one menu through which the game
// saves, loads and erases its save data: main saves, edited players, versus players and
// versus teams. Its request type (0..9) picks the save kind, the first operation and how it
// leaves. The file work is the save-load task's, reached through the child
// MenuCtrl_SaveLoad; this controller shows the slot list, asks, shows the access marks and
// the results, and acts on what was read.
// Module of the start and system menus; it uses the screen controller base, the save and
// load sub-controller, the save slot and access screens, the menu task, the season data and
// the menu message file (341).
#include <cstdint>

#include "standard/menu/system/MenuGuideFile.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sys/SaveFiles.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;
class MenuCtrl_SaveLoad;
class SaveRecordListScreen;

class MenuCtrl_SettingSave : public MenuCtrl {
  public:
    static constexpr int32_t kIconFile = 88;
    static constexpr int32_t kPictureFile = 92;
    static constexpr int32_t kMessageFile = 341;
    static constexpr uint32_t kIconBytes = 32768;
    static constexpr uint32_t kPictureBytes = 262144;
    static constexpr int32_t kCancelled = 10000;

    // The request record: word 1 the type, word 3 a squad member slot (type 5), word 4 a
    // guest pointer to the result flag (type 2).
    struct Request {
        int32_t words[5];
    };
    static_assert(sizeof(Request) == 20);

    MenuCtrl_SettingSave(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_SettingSave() override;

    void SetLayer(int32_t priority) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    virtual int32_t HadError() { return errorSeen_; }

    // The set-up with the request record (the factory's block).
    void Setup(const void* block, uint32_t size);

    // What the menu shows and decided, for its callers and tests.
    int32_t GetState() const { return state_; }
    int32_t GetRequestType() const { return type_; }
    int32_t GetMode() const { return mode_; }
    int32_t GetKind() const { return kind_; }
    int32_t GetGuide() const { return guide_.Page(); }
    int32_t GetLastNotice() const { return lastNotice_; }
    int32_t GetLastPrompt() const { return lastPrompt_; }
    int32_t IsLoaded() const { return loaded_; }
    int32_t IsSaved() const { return saved_; }
    uint32_t GetIconSize() const { return iconSize_; }
    uint32_t GetPictureSize() const { return pictureSize_; }
    // How the menu left (state 2): 0 not yet, 1 popped, 2 replaced by the next screen.
    int32_t GetExit() const { return exit_; }
    MenuCtrl_SaveLoad* SaveLoad() const { return saveLoad_; }
    int32_t SlotListHandle() const { return slots_; }
    int32_t FinishHandle() const { return finish_; }
    int32_t PromptHandle() const { return prompt_; }
    int32_t ChoiceHandle() const { return choiceScreen_; }

    // What the exits hand to the game flow, installed by the program (none: said once).
    struct Exits {
        // Tells the load mission the result of type 0 (load failed, loaded).
        void (*loadResult)(int32_t failed, int32_t loaded) = nullptr;
        // Prepares the current step's match of the loaded season.
        void (*prepareStepMatch)() = nullptr;
    };
    static void SetExits(const Exits& exits);

  private:
    int32_t SlotCount() const { return kind_ == 3 || kind_ == 4 ? 50 : 16; }
    bool SlotHolds(int32_t n) const;
    bool AnyData() const;
    int32_t ModeIndicator() const;
    int32_t ModeOfType() const;
    void Show(int32_t h) { ClearScreenFlags(h, MenuScreen::kFlagHidden); }
    void Hide(int32_t h) { SetScreenFlags(h, MenuScreen::kFlagHidden); }
    void Mute(int32_t h) { SetScreenFlags(h, MenuScreen::kFlagInputOff); }
    void Dim(int32_t h) { SetScreenFlags(h, 12); }
    void Activate(int32_t h) { ClearScreenFlags(h, 31); }
    bool IsClosed(int32_t h) const { return IsScreenStatus(h, 6); }
    void ShowAll();
    void HideAll();
    void Notice(int32_t page);
    void Ask(int32_t prompt);
    bool ErrorCheck();
    void ErrorRestart();
    void ToList();
    void ApplyResult();
    int32_t Leave();
    bool OpenInPlace(const char* screenId, uint32_t heapBytes, const char* className);
    FileBase* AcquireFile(int32_t id);
    void ReleaseFile(FileBase*& file);

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t choice_ = -1;
    int32_t chosen_ = -1;
    int32_t sideDecision_ = -1;
    int32_t mode_ = -1;
    int32_t kind_ = 0;
    int32_t cancelRequested_ = 0;
    int32_t overwrite_ = 0;
    int32_t finishRequested_ = 0;
    int32_t errorSeen_ = 0;
    int32_t saved_ = 0;
    int32_t loaded_ = 0;
    int32_t choiceCancelled_ = 0;
    int32_t reopenList_ = 0;
    int32_t choiceScreen_ = -1;
    int32_t slots_ = -1;
    int32_t finish_ = -1;
    int32_t access_ = -1;
    int32_t indicator_ = -1;
    int32_t saveIndicator_ = -1;
    int32_t prompt_ = -1;
    int32_t layer_ = 0;
    Request request_{};
    int32_t type_ = -1;
    MenuGuideFile guide_;
    int32_t listRead_ = 0;
    MenuCtrl_SaveLoad* saveLoad_ = nullptr;
    uint8_t* icon_ = nullptr;
    uint8_t* picture_ = nullptr;
    uint32_t iconSize_ = 0;
    uint32_t pictureSize_ = 0;
    FileBase* iconFile_ = nullptr;
    FileBase* pictureFile_ = nullptr;
    const MainSlotHeader* mainIndex_ = nullptr;
    MainSlotHeader mainHeaders_[kSaveSlots];
    VersusSideImage versusImage_;
    const VersusSlotHeader* versusIndex_ = nullptr;
    VersusSlotHeader versusHeaders_[kSaveSlots];
    uint8_t editRecord_[kSaveEditEntryStride];
    const uint8_t* editImage_ = nullptr;
    EditPlayerPackage package_;
    const uint8_t* versusPlayerImage_ = nullptr;
    int32_t* resultFlag_ = nullptr;
    SaveRecordListScreen* records_ = nullptr;
    uint8_t keptMusicVolume_ = 0;
    uint8_t keptEffectsVolume_ = 0;
    int32_t lastNotice_ = -1;
    int32_t lastPrompt_ = -1;
    int32_t exit_ = 0;
};
