#pragma once
// The talk panels: the event title panel (pack 166; title n is the view of item 4n of its
// "parts"), the two-choice grid (pack 203: cells on items 2 and 3 of "layout", decision 0 or 1,
// no cancel), the tutorial panel (pack 257: the tutorial's name of file 412 and its text of
// file 413) and the sponsor and competition logo panels (packs 244 and 152).
// Module of the event menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuViewScreen.h"

class QlvSingleTexture;

class EventTitlePanel : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 166;
    static constexpr int32_t kTitles = 21;
    using MenuViewScreen::MenuViewScreen;
    ~EventTitlePanel() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    // Before the start.
    void SetTitle(int32_t n) { title_ = n >= 0 && n < kTitles ? n : 0; }
    int32_t Title() const { return title_; }

  private:
    ScreenLayoutPack pack_;
    int32_t title_ = 0;
};

class TutorialPanel : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 257;
    static constexpr int32_t kNames = 412;
    static constexpr int32_t kTexts = 413;
    using MenuViewScreen::MenuViewScreen;
    ~TutorialPanel() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    // The screen's flag 0x10 when set.
    void SetVariant(int32_t flag);
    // Tutorial n: its name in the text box, its text in the message box (kept for a later
    // start).
    void SetTutorial(int32_t n, int32_t value);
    int32_t Tutorial() const { return tutorial_; }

  private:
    void Apply();

    ScreenLayoutPack pack_;
    FileBase* names_ = nullptr;
    FileBase* texts_ = nullptr;
    MessageTable nameTable_;
    MessageTable textTable_;
    int32_t tutorial_ = -1;
    bool started_ = false;
};

class TwoChoiceGrid : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 203;
    using MenuGridScreen::MenuGridScreen;
    ~TwoChoiceGrid() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    // Shown again: a decided grid asks anew.
    void Open() override { ResetDecision(); }

  private:
    ScreenLayoutPack pack_;
};

// A panel that shows a logo image: ready once the logo asked for has loaded; a pending flag
// until then.
template <class Logo>
class LogoPanel : public MenuViewScreen {
  public:
    using MenuViewScreen::MenuViewScreen;
    ~LogoPanel() override { LogoPanel::ReleaseResources(); }

    void ReleaseResources() override;
    int32_t IsReady() override;
    void Update() override;
    void Open() override { ResetDecision(); }
    int32_t Pending() const { return pending_; }

  protected:
    // Starts loading logo n.
    void Ask(int32_t n);
    // The logo's texture and its binding for the layouts.
    void BindLogo();
    virtual void OnLoaded() {}

    ScreenLayoutPack pack_;
    Logo logo_;
    QlvSingleTexture* texture_ = nullptr;
    int32_t pending_ = 0;
};

// The sponsor panel (pack 244 "sponsor_layout" and "sponsor_parts"): the sponsor's logo on the
// common pack's "sponsor_logo" form.
class SponsorLogoPanel : public LogoPanel<SponsorLogoTexture> {
  public:
    static constexpr int32_t kPack = 244;
    using LogoPanel::LogoPanel;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void OnStart() override;
    void SetSponsor(int32_t id);
    int32_t Sponsor() const { return sponsor_; }

  private:
    void OnLoaded() override;
    int32_t sponsor_ = 0;
};

// The competition logo panel (pack 152): the competition's logo on the common pack's
// "competition_logo_l" form.
class CompetitionLogoPanel : public LogoPanel<TaikaiLogoTexture> {
  public:
    static constexpr int32_t kPack = 152;
    using LogoPanel::LogoPanel;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void OnStart() override;
    void SetCompetition(int32_t id);
    int32_t Competition() const { return competition_; }

  private:
    int32_t competition_ = 1;
};
