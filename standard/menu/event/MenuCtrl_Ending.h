#pragma once
// MenuCtrl_Ending ("ENDING"): ten scenes of featured own players, each with its backdrop, the
// player's photo and name plate, beside the staff roll under music 1; scenes last 800 frames,
// the last 180, and the roll closes when the last opens. Then a fade, the two logos (300 and
// 420 frames) and EV_ENDING once more. The controller holds scene slot 1 and the ending-photo
// task (row 16) while it lives, and ticks the display's power every update.
// Module of the event and report menus; it uses the ending screens and the scene picks.
#include <cstdint>

#include "standard/menu/event/MenuCtrl_EndingScene.h"
#include "standard/menu/event/MenuCtrl_EndingScreens.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_Ending : public MenuCtrl {
  public:
    static constexpr int32_t kSceneFrames = 800;
    static constexpr int32_t kLastSceneFrames = 180;
    static constexpr int32_t kFirstLogoFrames = 300;
    static constexpr int32_t kSecondLogoFrames = 420;
    static constexpr int32_t kPhotoRow = 16;
    static constexpr int32_t kRemovedRow = 19;

    MenuCtrl_Ending(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_Ending() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t State() const { return state_; }
    int32_t Counter() const { return counter_; }
    int32_t CurrentScene() const { return scene_; }
    const EndingFeatured& Featured(int32_t n) const { return featured_[n]; }
    StaffRollScreen* Roll() const;
    EndingBackdropScreen* Backdrops() const;
    EndingPhotoScreen* PhotoScreen() const;
    EndingLogoScreen* FirstLogo() const;
    EndingLogoScreen* SecondLogo() const;

  private:
    bool SelectScene(int32_t n);
    void OpenAfterEvent();

    int32_t state_ = 0;
    int32_t counter_ = 0;
    int32_t screens_[5] = {-1, -1, -1, -1, -1};
    int32_t scene_ = 0;
    EndingFeatured featured_[EndingScene::kScenes] = {};
    int32_t layer_ = 0;
    bool ownScene_ = false;
    bool ownPhoto_ = false;
    bool logged_ = false;
};

void RegisterEndingMenu();
