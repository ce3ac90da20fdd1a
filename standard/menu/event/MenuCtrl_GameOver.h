#pragma once
// MenuCtrl_GameOver ("GAMEOVER", menu 77): the secretary speaks the game-over message (750, or
// 751 when the game ends at the last step of a season year), then the game-over screen opens
// with a two-part jingle of bank 10 and closes on the player's confirmation. The second part
// starts once, after the first has ended, and is stopped at the close. GameOverScreen is the
// confirm-only view of pack 175 ("layout", "parts").
// Module of the event and report menus; it uses the event person and the report message file.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/app/ScreenLayoutPack.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;

class GameOverScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 175;

    GameOverScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~GameOverScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

  private:
    ScreenLayoutPack pack_;
};

class MenuCtrl_GameOver : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 339;
    static constexpr int32_t kJingleBank = 10;

    MenuCtrl_GameOver(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_GameOver() override;

    // The block is not read.
    void Setup(const void* block, uint32_t size);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t State() const { return state_; }
    int32_t SeasonEnd() const { return seasonEnd_; }
    int32_t ShownMessage() const { return shown_; }
    int32_t FirstVoice() const { return firstVoice_; }
    int32_t SecondVoice() const { return secondVoice_; }
    // How often the second part was started and stopped.
    int32_t SecondStarts() const { return secondStarts_; }
    int32_t SecondStops() const { return secondStops_; }
    GameOverScreen* Screen() const;
    const MenuPerson& Person() const { return person_; }

  private:
    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t screen_ = -1;
    int32_t seasonEnd_ = 0;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    int32_t layer_ = 0;
    int32_t firstVoice_ = -1;
    int32_t secondVoice_ = -1;
    bool secondStarted_ = false;
    int32_t shown_ = -1;
    int32_t secondStarts_ = 0;
    int32_t secondStops_ = 0;
    MenuPerson person_;
};
