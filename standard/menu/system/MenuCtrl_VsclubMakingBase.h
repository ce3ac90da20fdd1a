#pragma once
// MenuCtrl_VsclubMakingBase: the first step of versus club making ("VSCLUB_MAKING_BASE"). It
// reads the versus-player file, installs the club being made (the versus edit mission's side
// image) as the own club of the season data, so that every screen of the chain shows it (club
// id, emblem, name, edit players and face), keeps the 50 records of the file in the mission's
// pool and hands over to the talk screen that leads to the player step. A file that cannot be
// read, or a club image that fails its check, ends the chain with nothing installed.
// Module of the start and system menus; it uses the screen controller base, the save and
// load sub-controller, the access screens, the emblem and face makers and the message file 347.
#include <cstdint>

#include "standard/human3d/LoadedGameImages.h"
#include "standard/menu/system/MenuGuideFile.h"
#include "standard/menu/system/VersusClubImageCheck.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_SaveLoad;

class MenuCtrl_VsclubMakingBase : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 347;

    // Why the step ended without installing the club.
    enum Fault : int32_t { kNoFault = 0, kReadError = 1, kBadImage = 2, kNoImage = 3 };

    MenuCtrl_VsclubMakingBase(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_VsclubMakingBase() override;

    // The factory's set-up: the club being made is the work area's image.
    void Setup(const void* block, uint32_t size);
    void SetupFromWorkArea();

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Start() override;
    void Open() override;
    void ReleaseScreens() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t GetFault() const { return fault_; }
    // True when the emblem came from the built-in club emblems (else from the design).
    bool BuiltInEmblem() const { return source_.stock; }
    EditPlayerPackage* const* PoolPointers() const { return pool_; }
    TeamEmblemTextureS& EmblemTexture() { return emblemTexture_; }
    int32_t AccessHandle() const { return access_; }
    int32_t IndicatorHandle() const { return indicator_; }
    MenuCtrl_SaveLoad* SaveLoad() const { return saveLoad_; }

  private:
    void Show(int32_t h) { ClearScreenFlags(h, MenuScreen::kFlagHidden); }
    void Hide(int32_t h) { SetScreenFlags(h, MenuScreen::kFlagHidden); }
    // When the access screen has closed: hidden, and the indicator shown.
    void AccessClosedToIndicator();
    void Fail(Fault fault);
    void InstallClub();
    void InstallEditPlayers();

    int32_t state_ = 0;
    int32_t fault_ = kNoFault;
    VersusSideImage* record_ = nullptr;
    int32_t layer_ = 0;
    int32_t access_ = -1;
    int32_t indicator_ = -1;
    MenuCtrl_SaveLoad* saveLoad_ = nullptr;
    EditPlayerPackage* pool_[kVersusPoolRecords] = {};
    EditEmblemMaker emblemMaker_;
    EmblemImageBuild emblemBuild_;
    TeamEmblemTextureS emblemTexture_;
    EditFaceMaker faceMaker_;
    LoadedGameImages images_{emblemMaker_, emblemBuild_, emblemTexture_, faceMaker_};
    ClubImageSource source_;
    int32_t imageStep_ = kLoadedDone;
    MenuGuideFile messages_;
};
