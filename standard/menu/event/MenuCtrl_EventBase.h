#pragma once
// MenuCtrl_EventBase: the controller base of the story events. It owns the cast of 23 speakers
// and the two 3D people of the event-people task, the message window, the yes/no prompt and the
// three- and four-choice lists, and runs the event script the derived class selects, one
// instruction stream of 16-bit words with side tables (see RunScript). The derived class picks
// scripts (ChooseScript), loads its script and message files (CreateEventScreens) and answers
// the commands and conditions only it knows. When it selects no script the event pops itself.
// Every table code and operand read from a script is bounded: one past its table does nothing,
// a jump or a read past the instruction stream ends the script.
// Module of the event menus.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class EventScriptFile;
class FileBase;
class TaskEventHuman;
struct ResourceSetRecord;

struct EventCastEntry {
    int32_t personKind = 0;
    int32_t personId = 0;
    int32_t displayMode = 0;
    int32_t messageVariant = 0;
};

class MenuCtrl_EventBase : public MenuCtrl {
  public:
    static constexpr int32_t kCastRows = 23;
    static constexpr int32_t kVariables = 16;
    static constexpr int32_t kCommonSet = 264;
    static constexpr int32_t kInformationText = 313;
    static constexpr int32_t kCharacterNames = 306;
    static constexpr int32_t kStartButton = 8;

    enum EventState : int32_t {
        kLoading = 0,
        kChoose = 1,
        kFinished = 2,
        kWaitScene = 3,
        kRun = 4,
        kMessage = 5,
        kEnded = 6,
        kAfter = 7,
        kOwn = 8,
        kYesNo = 9,
        kYesNoClosing = 10,
        kThree = 11,
        kThreeClosing = 12,
        kFour = 13,
        kFourClosing = 14,
    };
    // Script record fields (byte offsets of the 76-byte record).
    enum RecordField : uint32_t {
        kStream = 16,
        kMessages = 20,
        kPersonCommands = 28,
        kCommands = 32,
        kConditions = 36,
        kYesNoTable = 44,
        kThreeTable = 48,
        kEffects = 52,
        kMusic = 56,
        kPersonChanges = 64,
        kFourTable = 68,
        kVariants = 72,
    };

    MenuCtrl_EventBase(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_EventBase() override;

    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t flags) override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // Event hooks.
    virtual void InitEvent() {}
    virtual void TermEvent() {}
    virtual int32_t GetScreenCount() { return 0; }
    virtual void CreateEventScreens() {}
    virtual bool IsEventReady() { return true; }
    virtual void SetEventLayer(int32_t /*layer*/) {}
    virtual void OpenEvent() {}
    virtual void SuspendEvent(uint32_t /*flags*/) {}
    virtual void ReleaseEvent() {}
    virtual void StartEvent() {}
    virtual void ChooseScript() {}
    virtual void OnScriptEnd() {}
    virtual int32_t UpdateOwn() { return 2; }
    virtual bool RunCommand(const uint8_t* /*record*/) { return false; }
    virtual bool TestCondition(const uint8_t* /*record*/) { return true; }
    virtual int32_t GetMessageId(const uint8_t* record);
    virtual int32_t GetMessageGuide() { return 6; }
    virtual const char16_t* GetSpeakerName(int32_t /*personId*/) { return nullptr; }
    virtual void Finish();

    // Selects the first record of that id (nothing when the file lacks it).
    void SelectScript(uint32_t id, int32_t skippable);
    // Executes instructions until one waits.
    void RunScript();
    // The row's message variant: 1 when its person, a player, is of player kind 3 or 4, else 0.
    void SetPlayerVariant(int32_t row);
    // Shows one 4-byte message record; false for kind 4 (not shown).
    bool ShowScriptMessage(const uint8_t* record);

    // The derived class's files: found in the owner's registry or loaded (and registered),
    // waited for, released with the controller.
    void LoadEventFiles(int32_t scriptFileId, int32_t messageFileId);

    int32_t State() const { return state_; }
    void SetState(int32_t state) { state_ = state; }
    int32_t Position() const { return position_; }
    void SetPosition(int32_t position) { position_ = position; }
    int32_t Skipping() const { return skipping_; }
    int32_t Skippable() const { return skippable_; }
    int32_t SpeakerKind() const { return speakerKind_; }
    int32_t MusicCode() const { return musicCode_; }
    int32_t ReturnTag() const { return returnTag_; }
    void SetReturnTag(int32_t tag) { returnTag_ = tag; }
    const uint8_t* CurrentScript() const { return script_; }
    EventCastEntry& Cast(int32_t row) { return cast_[row < 0 || row >= kCastRows ? 0 : row]; }
    int32_t SlotCast(int32_t slot) const { return slotCast_[slot & 1]; }
    int32_t& Variable(int32_t i) { return variables_[i & 15]; }
    int32_t PromptHandle() const { return promptHandle_; }
    int32_t ThreeHandle() const { return threeHandle_; }
    int32_t FourHandle() const { return fourHandle_; }
    const MessageTable& Messages() const { return messages_; }
    const char16_t* LastName() const { return lastName_; }
    int32_t LastMessageId() const { return lastMessage_.messageId; }
    EventScriptFile* ScriptFile() const { return scriptFile_; }
    // The event-people task, or null.
    static TaskEventHuman* People();

    // Tables of the base.
    static int32_t CastKind(int32_t row);
    // Person code 0, 1 -> slot 0, anything else -> slot 1.
    static int32_t PersonSlot(int32_t code) { return code == 0 || code == 1 ? 0 : 1; }
    // -1 for a code past the table.
    static int32_t MotionOf(int32_t code);
    static int32_t BackgroundOf(int32_t code);
    static int32_t MusicOf(int32_t code);

  protected:
    EventScriptFile* scriptFile_ = nullptr;
    FileBase* messageFile_ = nullptr;
    int32_t spareHandle_ = -1;

  private:
    void SetUpCast();
    void StartScene();
    void StartParamsOf(int32_t slot, const uint8_t* descriptor);
    void PersonCommand(const uint8_t* record);
    void PersonChange(const uint8_t* descriptor);
    void OpenChoice(int32_t handle, const uint8_t* record, int32_t rows, int32_t state);
    void StepMessage();
    void StepChoice();
    void ReleasePeople();
    void PlayMusic(int32_t code);
    void ShowGuide(int32_t guide, int32_t id);
    FileBase* FindOrLoad(int32_t id, bool script);
    void DropFile(FileBase*& file);

    int32_t state_ = kLoading;
    MessageTable messages_;
    int32_t promptHandle_ = -1;
    int32_t threeHandle_ = -1;
    int32_t fourHandle_ = -1;
    uint16_t yesNoTargets_[2] = {};
    uint16_t threeTargets_[3] = {};
    uint16_t fourTargets_[4] = {};
    int32_t speakerKind_ = 0;
    int32_t talking_ = 0;
    FileBase* infoText_ = nullptr;
    FileBase* names_ = nullptr;
    int32_t musicCode_ = 0;
    EventCastEntry cast_[kCastRows];
    int32_t slotCast_[2] = {};
    int32_t layer_ = 0;
    const uint8_t* script_ = nullptr;
    int32_t position_ = 0;
    int32_t returnTag_ = 0;
    int32_t skippable_ = 0;
    int32_t skipping_ = 0;
    int32_t variables_[kVariables] = {};
    ResourceSetRecord* common_ = nullptr;
    MessageWindow::Message lastMessage_;
    const char16_t* lastName_ = nullptr;
};
