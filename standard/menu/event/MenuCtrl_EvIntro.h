#pragma once
// The events that frame a career. "EV_INTRO" (MenuCtrl_EvIntro, scripts of file 72, messages
// 314) introduces the own club: a talk whose script shows and closes ClubEmblemScreen, a
// magazine panel with the club's emblem in its kit colour, its title and its text (files 356
// and 355). "EV_ENDING" (MenuCtrl_EvEnding, file 76, messages 318) closes the story: the variant
// MenuCtrl_EvEndingToEnding talks and then opens the ending ("ENDING"), MenuCtrl_EvEndingAfter
// (opened by the ending) talks once more, fades the screen out and ends the menu task, so that
// the game-ending mission goes on to the week. Neither writes the season data.
// Module of the event menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/MenuCtrl_EventBase.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"

class QlvSingleTexture;

struct ClubEmblemBlock {
    int32_t club = 1;
    float colour1[4] = {255, 255, 0, 255};
    float colour2[4] = {0, 255, 255, 255};
};

class ClubEmblemScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 225;
    static constexpr int32_t kTitleFile = 356;
    static constexpr int32_t kTextFile = 355;
    static constexpr int32_t kEmblemItem = 4;

    ClubEmblemScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~ClubEmblemScreen() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    // The emblem texture has loaded.
    int32_t IsReady() override;

    // Stores the block; the emblem index is the club with the own-club flag set, else 0.
    void SetClub(const ClubEmblemBlock& block);
    int32_t Club() const { return block_.club; }
    int32_t EmblemIndex() const { return emblemIndex_; }
    const float* Colour(int32_t set) const { return set == 0 ? block_.colour1 : block_.colour2; }
    // The title (file 356) and text (file 355) of the emblem index; blank for an unknown one.
    const char16_t* Title() const;
    const char16_t* Text() const;

  private:
    ScreenLayoutPack pack_;
    FileBase* titles_ = nullptr;
    FileBase* texts_ = nullptr;
    MessageTable textTable_;
    ClubEmblemBlock block_{};
    int32_t emblemIndex_ = 0;
    TeamEmblemTextureL emblem_;
    QlvSingleTexture* emblemSet_ = nullptr;
    CommonPackLayout emblemLayout_;
};

class MenuCtrl_EvIntro : public MenuCtrl_EventBase {
  public:
    static constexpr int32_t kScriptFile = 72;
    static constexpr int32_t kMessageFile = 314;
    static constexpr int32_t kDefaultScript = 3;

    using MenuCtrl_EventBase::MenuCtrl_EventBase;
    void Setup(const void*, uint32_t) { CreateScreens(); }

    int32_t GetScreenCount() override { return 1; }
    void CreateEventScreens() override;
    void StartEvent() override;
    void ChooseScript() override;
    bool RunCommand(const uint8_t* record) override;
    bool TestCondition(const uint8_t* record) override;
    int32_t UpdateOwn() override;

    // The introduction's script of the own club: 3 with the own-club flag clear or a number
    // outside the table.
    static int32_t ScriptFor(bool ownClubFlag, int32_t clubNumber);
    ClubEmblemScreen* Panel() const;
    int32_t Mode() const { return mode_; }

  private:
    int32_t done_ = 0;
    int32_t panel_ = -1;
    int32_t mode_ = 0;
};

class MenuCtrl_EvEnding : public MenuCtrl_EventBase {
  public:
    static constexpr int32_t kScriptFile = 76;
    static constexpr int32_t kMessageFile = 318;
    enum Mode : int32_t { kNext = 4, kStart = 5 };

    using MenuCtrl_EventBase::MenuCtrl_EventBase;
    void Setup(const void*, uint32_t) { CreateScreens(); }

    void CreateEventScreens() override { LoadEventFiles(kScriptFile, kMessageFile); }
    void SetEventLayer(int32_t layer) override;
    void OpenEvent() override { OpenScreens(); }
    void StartEvent() override { mode_ = kStart; }
    bool RunCommand(const uint8_t* record) override;
    int32_t UpdateOwn() override;

    // The next step; true when it pushed an entry.
    virtual bool OpenNext() { return false; }
    virtual void OnLeave() {}
    // Whether leaving with nothing opened commits all the same, ending the menu task.
    virtual bool EndsTheMenu() const { return false; }
    int32_t Mode() const { return mode_; }

  protected:
    int32_t layer_ = 0;
    int32_t mode_ = kStart;
};

class MenuCtrl_EvEndingToEnding : public MenuCtrl_EvEnding {
  public:
    using MenuCtrl_EvEnding::MenuCtrl_EvEnding;
    // Script 7 for a club of the default first division, else 8.
    static int32_t ScriptFor(int32_t clubNumber);
    void ChooseScript() override;
    bool OpenNext() override;
    void OnLeave() override;

  private:
    bool logged_ = false;
};

class MenuCtrl_EvEndingAfter : public MenuCtrl_EvEnding {
  public:
    static constexpr int32_t kScript = 9;
    using MenuCtrl_EvEnding::MenuCtrl_EvEnding;
    void ChooseScript() override { SelectScript(kScript, 0); }
    // The fade out as the event leaves; its commit ends the menu task.
    void OnLeave() override;
    bool EndsTheMenu() const override { return true; }
};

// Registers the introduction and both ending variants.
void RegisterIntroEndingEvents();
