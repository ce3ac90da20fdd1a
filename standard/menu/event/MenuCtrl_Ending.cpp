/*
 * Plays the ending as a state machine that Update steps once per call. The controller's hooks run
 * first: CreateScreens makes the five screens, state 0 reports when they are loaded, and Start
 * picks the featured players and moves to state 1. States 1 to 3 then show the scenes in turn,
 * state 4 waits for the fade, states 5 to 7 time the logos, and states 8 and 9 close everything
 * and hand over to the next event. counter_ is shared by all the timed states, so each one depends
 * on the value the state before it left.
 */
#include "standard/menu/event/MenuCtrl_Ending.h"

#include <cstdio>

#include "platform/kernel/Kernel.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/SceneManager.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskEndingPhoto.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_club.h"
#include "standard/sys/sound.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/ScreenFade.h"
#include "standard/ui/TopBar.h"

namespace {

enum Screen : int32_t { kRoll = 0, kBackdrops = 1, kPhoto = 2, kLogo1 = 3, kLogo2 = 4 };
constexpr int32_t kSceneSlot = 1;
constexpr int32_t kDisplayTick = 6;
constexpr int32_t kMusic = 1;
constexpr int32_t kLastScene = 9;
constexpr uint32_t kAfterSize = 1024 * 1024;

// The cast gives null when row 16 holds a task of another type, so callers test the result even
// when the row is taken.
TaskEndingPhoto* PhotoTask() {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskEndingPhoto*>(gTaskManager->GetTask(MenuCtrl_Ending::kPhotoRow))
               : nullptr;
}

TopBar* ResidentBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

}  // namespace

MenuCtrl_Ending::MenuCtrl_Ending(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    // Made only when missing, and then deleted with the controller: another owner's scene or
    // task stays.
    if (gSceneManager != nullptr && gSceneManager->GetScene(kSceneSlot) == nullptr) {
        // The flag records a creation that succeeded, so the destructor does not remove something
        // this controller failed to make.
        ownScene_ = gSceneManager->CreateScene(kSceneSlot) != nullptr;
    }
    if (gTaskManager != nullptr && gTaskManager->GetTask(kPhotoRow) == nullptr) {
        ownPhoto_ = gTaskManager->CreateTask(kPhotoRow, 0, nullptr) != nullptr;
    }
}

MenuCtrl_Ending::~MenuCtrl_Ending() {
    if (ownPhoto_ && gTaskManager != nullptr) {
        gTaskManager->DeleteTask(kPhotoRow, 0);
    }
    if (ownScene_ && gSceneManager != nullptr) {
        gSceneManager->DestroyScene(kSceneSlot);
    }
}

// The static casts here and below rely on CreateScreens storing each screen type under its own
// index.
StaffRollScreen* MenuCtrl_Ending::Roll() const {
    return static_cast<StaffRollScreen*>(GetScreen(screens_[kRoll]));
}
EndingBackdropScreen* MenuCtrl_Ending::Backdrops() const {
    return static_cast<EndingBackdropScreen*>(GetScreen(screens_[kBackdrops]));
}
EndingPhotoScreen* MenuCtrl_Ending::PhotoScreen() const {
    return static_cast<EndingPhotoScreen*>(GetScreen(screens_[kPhoto]));
}
EndingLogoScreen* MenuCtrl_Ending::FirstLogo() const {
    return static_cast<EndingLogoScreen*>(GetScreen(screens_[kLogo1]));
}
EndingLogoScreen* MenuCtrl_Ending::SecondLogo() const {
    return static_cast<EndingLogoScreen*>(GetScreen(screens_[kLogo2]));
}

void MenuCtrl_Ending::CreateScreens() {
    AllocScreenHandles(5);
    screens_[kRoll] = AddSystemScreen<StaffRollScreen>(*this);
    screens_[kBackdrops] = AddSystemScreen<EndingBackdropScreen>(*this);
    screens_[kPhoto] = AddSystemScreen<EndingPhotoScreen>(*this);
    screens_[kLogo1] = AddSystemScreen<EndingLogoScreen>(*this);
    screens_[kLogo2] = AddSystemScreen<EndingLogoScreen2>(*this);
    // Under the photo, which scene slot 1 draws between slots 0 and 6.
    SetScreenDrawLayer(screens_[kBackdrops], 0);
    if (TaskEndingPhoto* photo = PhotoTask()) {
        // Tells the photo task which kind of club is played. The photo and backdrop screens make
        // the same test for the last scene's item.
        photo->firstDivision = sim_is_default_div1_club(sim_own_club_number()) ? 1 : 0;
    }
    state_ = 0;
}

void MenuCtrl_Ending::SetLayer(int32_t layer) {
    layer_ = layer;
    // With layer 10 the backdrops get 11, the photo 12, the roll 13 and the logos 14 and 15.
    SetScreenLayer(screens_[kRoll], layer + 3);
    SetScreenLayer(screens_[kBackdrops], layer + 1);
    SetScreenLayer(screens_[kPhoto], layer + 2);
    SetScreenLayer(screens_[kLogo1], layer + 4);
    SetScreenLayer(screens_[kLogo2], layer + 5);
}

void MenuCtrl_Ending::Open() {
    OpenScreens();
}

void MenuCtrl_Ending::ReleaseScreens() {
    ReleaseScreenHandles();
    // Back to the unset value, so no handle of a released screen is used again.
    for (int32_t& s : screens_) {
        s = -1;
    }
}

void MenuCtrl_Ending::Start() {
    StartScreens();
    if (TopBar* bar = ResidentBar()) {
        bar->SetFlags(MenuScreen::kFlagHidden);
    }
    for (int32_t n = 0; n < EndingScene::kScenes; ++n) {
        // All picks are made once, before state 1 can select a scene, so the cast stays fixed for
        // the whole ending.
        featured_[n] = EndingScene::PickPlayer(n);
    }
    SetScreenFlags(screens_[kLogo1], MenuScreen::kFlagHidden);
    SetScreenFlags(screens_[kLogo2], MenuScreen::kFlagHidden);
    SetScreenFlags(screens_[kRoll], MenuScreen::kFlagHidden);
    state_ = 1;
}

// Points the photo and the backdrop at scene n. The range test comes first, so featured_ is not
// read for scene 10, and the backdrop moves only after the photo has accepted. State 1 answers
// false by trying again on the next update, while state 3 takes it as the end of the scenes.
bool MenuCtrl_Ending::SelectScene(int32_t n) {
    EndingPhotoScreen* photo = PhotoScreen();
    EndingBackdropScreen* backdrops = Backdrops();
    if (n > kLastScene || photo == nullptr || backdrops == nullptr ||
        !photo->Select(n, featured_[n])) {
        return false;
    }
    return backdrops->Select(n);
}

// Opens a menu slot, creates the follow-up controller on that slot's heap and pushes it. When the
// push succeeds both stay in use and the function returns at once. Otherwise it undoes whatever
// had been made.
void MenuCtrl_Ending::OpenAfterEvent() {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    if (menu == nullptr) {
        return;
    }
    const int32_t slot = menu->OpenMenuSlot("EV_ENDING", kAfterSize, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    MenuCtrl* next = s != nullptr
                         ? CreateMenuCtrl("MenuCtrl_EvEndingAfter", menu, nullptr, 0, &s->heap)
                         : nullptr;
    if (next != nullptr && menu->PushScreenBgMode(next, 0, 0, slot)) {
        return;
    }
    if (next != nullptr) {
        // The controller lives on the slot's heap, so it is destroyed there before the slot is
        // closed.
        HeapScope scope(&s->heap);
        MenuCtrl::Destroy(next);
    }
    if (s != nullptr) {
        menu->CloseMenuSlot(slot);
    }
    if (!logged_) {
        logged_ = true;
        std::fprintf(stderr, "ENDING: cannot open the last event\n");
    }
}

// Returns 0 while loading and 1 once every screen is ready, then 2 while the ending runs and 3
// when all screens have closed.
int32_t MenuCtrl_Ending::Update() {
    sceKernelPowerTick(kDisplayTick);
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            // The photo task may not be ready yet, in which case the state stays and the selection
            // is tried again.
            if (SelectScene(0)) {
                ++counter_;
                ClearScreenFlags(screens_[kRoll], MenuScreen::kFlagHidden);
                OpenScreens();
                if (gTaskManager != nullptr) {
                    gTaskManager->DeleteTask(kRemovedRow, 0);
                }
                sound_play_bgm(kMusic, 0, -1, 1);
                state_ = 2;
            }
            break;
        case 2:
            // The count goes on from what state 1 or 3 left in it, so the time spent closing one
            // scene is taken from the next. If the close took 30 updates, the next scene stays for
            // 770 more, not 800.
            if (++counter_ >= (scene_ == kLastScene ? kLastSceneFrames : kSceneFrames)) {
                CloseScreen(screens_[kBackdrops]);
                CloseScreen(screens_[kPhoto]);
                counter_ = 0;
                state_ = 3;
            }
            break;
        case 3:
            ++counter_;
            // Both pictures must be fully closed before the scene index changes, because the
            // screens draw and step whichever scene is selected.
            if (IsScreenStatus(screens_[kBackdrops], 6) && IsScreenStatus(screens_[kPhoto], 6)) {
                ++scene_;
                if (SelectScene(scene_)) {
                    OpenScreens();
                    if (scene_ == kLastScene) {
                        // Has to follow OpenScreens: a screen that is closing starts opening again
                        // when it is opened, which would bring the roll back.
                        CloseScreen(screens_[kRoll]);
                    }
                    state_ = 2;
                } else {
                    // Scene 10 is refused by SelectScene, which leads here after the last scene.
                    if (TaskEndingPhoto* photo = PhotoTask()) {
                        photo->shown = 0;
                        photo->Term();
                    }
                    if (gScreenFade != nullptr) {
                        gScreenFade->StartFadeOut(0, 0.2f);
                    }
                    state_ = 4;
                }
            }
            break;
        case 4:
            // The swap from scenes to logo happens behind the covered screen. The fade is cleared
            // in the same update, and with no fade object the swap is immediate.
            if (gScreenFade == nullptr || gScreenFade->IsCovered()) {
                if (gScreenFade != nullptr) {
                    gScreenFade->SetClear();
                }
                SetScreenFlags(screens_[kRoll], MenuScreen::kFlagHidden);
                SetScreenFlags(screens_[kBackdrops], MenuScreen::kFlagHidden);
                SetScreenFlags(screens_[kPhoto], MenuScreen::kFlagHidden);
                ClearScreenFlags(screens_[kLogo1], MenuScreen::kFlagHidden);
                counter_ = 0;
                state_ = 5;
            }
            break;
        case 5:
            if (++counter_ < kFirstLogoFrames) {
                break;
            }
            // Falls through so that the second logo appears in the same update in which the first
            // one's time runs out.
            state_ = 6;
            [[fallthrough]];
        case 6:
            // The first logo is not hidden here. The second one has the next higher layer.
            ClearScreenFlags(screens_[kLogo2], MenuScreen::kFlagHidden);
            counter_ = 0;
            state_ = 7;
            break;
        case 7:
            if (++counter_ < kSecondLogoFrames) {
                break;
            }
            state_ = 8;
            [[fallthrough]];
        case 8:
            // Hidden screens still run their closing phase, so state 9 can wait for them to
            // finish.
            SetScreensFlags(MenuScreen::kFlagHidden);
            CloseScreens();
            sound_stop_all_bgm();
            // The next event is opened while this controller's screens are still closing. It is
            // tried once, since the state moves on whatever the result.
            OpenAfterEvent();
            state_ = 9;
            break;
        case 9:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}

void RegisterEndingMenu() {
    RegisterMenuController<MenuCtrl_Ending>("MenuCtrl_Ending");
}
