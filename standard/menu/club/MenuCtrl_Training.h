#pragma once
// MenuCtrl_Training: screen id "TRAINING", the weekly training office over the formation view
// board of the tactics task (task row 3): the top menu and its popups, the rest schedule of the
// squad or of one member picked on the pitch, the practice styles of the members, the squad's and a
// member's analysis, the next opponent's squad, and the way on to the tactics controller. The
// controller reads and writes the season data only through the season operations. Up to three
// members take individual training courses and one a special course: a slot is picked on the
// slot screen, its member on the pitch and its kind on the kind list; a course that already runs
// asks before it is replaced or removed. A new training combination hands over to
// "TRINFO_COMBO" (menu 35) and comes back to the plan popup.
// Module of the club management menus; it uses the tactics task and its screens, the analysis
// screens, the training slot screens, the rest schedule and the screen framework.
#include <cstdint>

#include "standard/menu/club/TrainingSlotScreens.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class TaskMenuTactics;
class TopWindowFormationScreen;
class TrainingTopMenu;
class TeamAnalysisScreen;
class PlayerAnalysisScreen;
class RestScheduleScreen;
class PracticeWindowScreen;
class FileBase;

class MenuCtrl_Training : public MenuCtrl {
  public:
    static constexpr int32_t kSet = 296;
    static constexpr int32_t kMessageFile = 340;
    static constexpr int32_t kTrainingTextFile = 428;
    static constexpr int32_t kAnalysisTextFile = 414;
    static constexpr int32_t kTacticsRow = 3;
    enum Tactics : int32_t { kPitch = 0, kTopBar = 1, kTeamWindow = 2, kGraph = 3 };
    enum Handle : int32_t {
        kTop = 0,
        kPlanPopup,
        kPracticePopup,
        kRestPopup,
        kAnalysisPopup,
        kPracticeWindow,
        kSlotScreen,
        kInfo,
        kKindList,
        kSpecialSlotScreen,
        kSpecialKindList,
        kRestScreen,
        kTeamAnalysis,
        kPlayerAnalysis,
        kIconCard,
        kStyleCard,
        kPrompt,
        kHandles
    };

    MenuCtrl_Training(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_Training() override;

    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t GuideId() const { return guideId_; }
    int32_t TutorialStep() const { return tutorial_; }
    bool RowEnabled(int32_t row) const { return row >= 0 && row < 6 && rows_[row]; }
    int32_t ScreenHandle(Handle h) const { return handles_[h]; }
    TaskMenuTactics* Tactics() const;
    TopWindowFormationScreen* Pitch() const;
    TeamAnalysisScreen* TeamAnalysis() const;
    PlayerAnalysisScreen* PlayerAnalysis() const;
    RestScheduleScreen* Rest() const;
    PracticeWindowScreen* Practice() const;
    TrainingTopMenu* TopMenu() const;
    // The message the window shows (table and id) after the last guide, advice or comment.
    const MessageWindow::Message& ShownMessage() const { return message_; }
    // The last timed notice (id -1 before the first).
    int32_t LastNotice() const { return notice_.messageId; }
    // The working copies of the three individual entries and of the special entry.
    const TrainingSlotCopy& Copy(int32_t i) const { return copies_[i < 0 ? 0 : (i > 2 ? 2 : i)]; }
    const TrainingSlotCopy& SpecialCopy() const { return specialCopy_; }
    int32_t SlotCursor() const { return slot_; }
    int32_t KindCursor() const { return kindCursor_; }
    bool IndividualChanged() const { return changed_; }
    // The prompt text last set (message id of the training table, -1 before the first).
    int32_t PromptText() const { return promptText_; }

  private:
    int32_t ComputeTutorial() const;
    void ComputeRows();
    void ApplyLayers();
    void Guide(int32_t id);
    void ShowMessage(const MessageTable& table, int32_t id);
    void RestoreGuide(int32_t popup);
    void Timed(int32_t id);
    void OpenPopup(int32_t handle, int32_t next);
    void ReopenTop();
    void OpenHandle(int32_t handle);
    void Hide(int32_t handle);
    bool Closed(int32_t handle) const;
    bool Decided(int32_t handle) const;
    void PickSetUp(int32_t second);
    void PitchPick(int32_t decision, const struct SquadRecord* squad);
    void SetPitchMode(int32_t mode);
    void RearmPitch(uint32_t setFlags, uint32_t clearFlags);
    void TutorialEvent(int32_t event);
    void PerFrame();
    int32_t PitchDecision();
    // Mode 8's marks: the members resting in the current half-week.
    void MarkRests();
    void LeavePick(int32_t card, int32_t next);
    bool Calm() const;
    void ShowOpponent(int32_t opponent);
    // The individual (false) or special (true) training flow: states 14-24 or 27-37.
    struct Flow;
    const Flow& FlowOf(bool special) const;
    void UpdateFlow(bool special, int32_t step);
    void EnterFlow(bool special);
    void LoadCopies();
    TrainingSlotCopy* Copies(bool special) { return special ? &specialCopy_ : copies_; }
    bool Started(bool special, const TrainingSlotCopy& c) const;
    void WriteSlot(bool special, int32_t s);
    void RefreshInfo(bool special);
    void RemarkPitch(bool special, int32_t highlight);
    void OpenPrompt(int32_t text);
    void ShowSlotMember(bool special, int32_t s);

    int32_t state_ = 0;
    int32_t savedState_ = 0;
    bool entered_ = false;
    int32_t tutorial_ = -1;
    bool rows_[6] = {};
    bool individualEligible_ = false;
    bool specialEligible_ = false;
    int32_t topRow_ = 0;
    int32_t popupDecision_ = -1;
    int32_t restPopupDecision_ = -1;
    bool graphShown_ = false;
    int32_t cardMember_ = -1;
    TrainingSlotCopy copies_[3];
    TrainingSlotCopy work_;
    TrainingSlotCopy specialCopy_;
    bool editing_ = false;
    int32_t slot_ = -1;
    int32_t slotScreenCursor_ = -1;
    int32_t kindCursor_ = -1;
    bool changed_ = false;
    int32_t answer_ = -1;
    int32_t promptText_ = -1;
    int32_t layer_ = 0;
    int32_t guideId_ = -1;
    int32_t handles_[kHandles] = {};
    int32_t tacticsIds_[4] = {-1, -1, -1, -1};
    const struct SquadRecord* opponent_ = nullptr;
    FileBase* files_[3] = {};
    MessageTable messages_;
    MessageWindow::Message message_;
    MessageWindow::Message notice_;
};
