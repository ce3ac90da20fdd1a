#pragma once
// MenuCtrl_PlayerEdit ("PLAYER_EDIT"): the mode in which the user makes a footballer of his own.
// The top menu leads to the edit menu, where the profile (name, positions, age, height, build,
// foot, model colour) is filled in on the data sheet and the looks are shaped on the live face
// preview (face parts, colours, sliders, face types, three face memories); finishing rolls the
// hidden attributes on six spinning panels and a budget of ability points, which the user then
// spends; the result is confirmed on the sheet, photographed and stored through "SETSAVE". The
// top menu's second item opens "SETSAVE" on the stored players. The edit player being made is
// the mission's two work records, written only through the season data's edit-player setters.
// Module of the player management menus; it uses the player edit's screens, the panel task and
// its step strip, the face preview task, the menu task and the text input and save controllers
// of the start and system menus, reached through the controller factory by class name.
#include <cstdint>

#include "standard/menu/player/PlayerEditKit.h"
#include "standard/menu/player/PlayerEditPreview.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
class AbilityPointsScreen;
class PlayerEditSheetScreen;

class MenuCtrl_PlayerEdit : public MenuCtrl {
  public:
    static constexpr int32_t kScreens = 56;
    static constexpr int32_t kStackDepth = 10;
    static constexpr uint32_t kPhotoBytes = 17408;

    enum Screen : int32_t {
        kTopMenu = 0,
        kEditMenu = 1,
        kProfileMenu = 2,
        kLooksMenu = 3,
        kFacePartsMenu = 4,
        kGuide = 5,
        kSheet = 6,
        kFootList = 7,
        kBuildList = 8,
        kHeightDial = 9,
        kAgeDial = 10,
        kModelColor = 11,
        kPositions = 12,
        kPreviewFrame = 13,
        kTagFrame = 14,
        kFaceMemory = 15,
        kFaceTypes = 39,
        kPrompt = 47,
        kAbilityPanel = 48,
        kCommentPanel = 53,
        kPoints = 54,
        kBanner = 55,
    };

    MenuCtrl_PlayerEdit(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_PlayerEdit() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    void GoTo(int32_t n);
    void Return();
    void SetHelpLine(int32_t table, int32_t id);
    void ShowGrowthHelp();
    bool IsReadyToFinish() const;
    // Help line 6000 + 5 x growth type + the phase: the thresholds of the type's row reached by
    // the age.
    static int32_t GrowthHelpLine(int32_t growthType, int32_t age);

    int32_t GetState() const { return state_; }
    int32_t Depth() const { return depth_; }
    int32_t StackTop() const { return depth_ > 0 ? stack_[depth_ - 1] : -1; }
    int32_t Entered() const { return entered_; }
    int32_t HelpLine() const { return helpId_; }
    int32_t Handle(int32_t screen) const { return handles_[screen]; }
    MenuScreen* ScreenAt(int32_t screen) const { return GetScreen(handles_[screen]); }
    int32_t BuildRow() const { return buildRow_; }
    int32_t StoreResult() const { return storeResult_; }
    const uint8_t* FaceCopy() const { return faceCopy_; }
    bool FaceMemoryKeys() const { return faceKeys_ != 0; }
    // The photo published for the save screen: the photo slot's image, then zeros.
    const uint8_t* PublishedPhoto() const;
    // The timed message last shown (an id of table 1), -1 before any.
    int32_t TimedMessage() const { return timedId_; }
    int32_t PromptId() const { return promptId_; }
    const uint16_t* NameBuffer() const { return name_; }

  private:
    struct Submenu {
        int32_t menu = -1;
        int32_t chosen = -1;
        int32_t targets[4] = {5, 5, 5, 5};
        int32_t screens[4] = {-1, -1, -1, -1};
    };

    void Enter(int32_t state);
    void SetState(int32_t n);
    // Clears every flag of the screen, then opens it.
    void OpenIt(int32_t screen);
    void CloseIt(int32_t screen) { CloseScreen(handles_[screen]); }
    void CloseAll();
    int32_t Decision(int32_t screen) const;
    int32_t Cursor(int32_t screen) const;
    int32_t Status(int32_t screen) const;
    bool AllClosed() const;
    // 0 yes, 1 no, -1 waiting (the prompt opens on the first call).
    int32_t Ask(int32_t id, bool yesFirst = false);
    void CloseAsk();
    void ShowTimed(int32_t id);
    void SetPanelStep(int32_t n);
    void OpenSubmenu(int32_t menu, const int32_t targets[4], const int32_t screens[4],
                     int32_t helpBase);
    void CreateFacePreview();
    void DeleteFacePreview();
    bool OpenSaveScreen(int32_t kind, uint32_t flags);
    void PublishPhoto();
    PlayerEditSheetScreen* Sheet() const;
    AbilityPointsScreen* Points() const;
    int32_t SheetPicks(int32_t* picks) const;

    // State handlers.
    void TopMenu();
    void EditMenu();
    void ProfileMenu();
    void Dial(bool height);
    void FootList();
    void BuildList();
    void ModelColor();
    void Positions();
    void NameInput();
    void LooksMenu();
    void FacePartsMenu();
    void SubmenuState();
    void SubScreen();
    void FaceMemory();
    void AbilityStart();
    void Spinning();
    void Stopping();
    void Allotment();
    void EditingRow();
    void AllotmentEnd();
    void ApplyResults();
    void Confirmation(bool again);
    void Photo();
    void Store();
    void AfterStore();
    void StoredPlayers();

    int32_t layer_ = 0;
    int32_t helpTable_ = 0;
    int32_t helpId_ = 0;
    int32_t state_ = 0;
    int32_t stack_[kStackDepth] = {};
    int32_t depth_ = 0;
    int32_t changed_ = 0;
    int32_t entered_ = 0;
    FileBase* texts_ = nullptr;
    MessageTable table1_;
    MessageWindow::Message message_;
    MessageWindow::Message timed_;
    Submenu submenu_;
    int32_t nameResult_ = 0;
    uint16_t name_[18] = {};
    int32_t finished_ = 0;
    int32_t submenuHelpBase_ = 0;
    int32_t faceKeys_ = 0;
    int32_t promptShown_ = 0;
    int32_t buildRow_ = 2;
    int32_t storeResult_ = 0;
    uint8_t faceCopy_[kFaceBlockBytes] = {};
    int32_t handles_[kScreens] = {};
    int32_t promptId_ = -1;
    int32_t timedId_ = -1;
    bool asking_ = false;
    int32_t photoWait_ = 0;
};
