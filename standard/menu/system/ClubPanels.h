#pragma once
// The panels of the club choices that follow the club under the cursor, view screens on the
// start set-up pack (248, "team_layout" and "team_parts"): the club's name; its start budget,
// standing text (file 397) and club figure; a hexagon chart of its team strength. Setting the
// club shown again changes nothing; club 0 shows nothing.
// Module of the start and system menus; it uses the club names, the season data's clubs and
// squads, and the ability chart.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/DataWidgets.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/QlvSprite.h"

class FileBase;

class ClubPanel : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 248;
    using MenuViewScreen::MenuViewScreen;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    // Nothing for the club shown; otherwise the panel shows the club (nothing for club 0).
    void SetClub(int32_t club);
    int32_t GetClub() const { return club_; }
    int32_t ShowCount() const { return shows_; }

  protected:
    // The view item, the layout child part, and the panel's own slots and boxes.
    virtual void Build() = 0;
    virtual void Show(int32_t club) = 0;

    ScreenLayoutPack pack_;
    int32_t club_ = 0;
    int32_t shows_ = 0;
    bool started_ = false;
};

class ClubNamePanel : public ClubPanel {
  public:
    using ClubPanel::ClubPanel;
    const char16_t* GetName() const { return name_; }

  protected:
    void Build() override;
    void Show(int32_t club) override;

  private:
    char16_t name_[17] = {};
};

class ClubDataPanel : public ClubPanel {
  public:
    static constexpr int32_t kStandingFile = 397;
    using ClubPanel::ClubPanel;
    void AcquireResources() override;
    void ReleaseResources() override;
    const char16_t* GetText(int32_t k) const { return k >= 0 && k < 3 ? texts_[k] : nullptr; }

  protected:
    void Build() override;
    void Show(int32_t club) override;

  private:
    FileBase* standing_ = nullptr;
    char16_t texts_[3][40] = {};
};

// Draws the strength chart at the part it is attached to.
class ClubStrengthChart : public AttachedDrawable {
  public:
    void Draw() override { chart.Draw(); }
    AbilityHexChartAlt chart;
};

class ClubStrengthPanel : public ClubPanel {
  public:
    using ClubPanel::ClubPanel;
    const uint8_t* Ratings() const { return ratings_; }

  protected:
    void Build() override;
    void Show(int32_t club) override;

  private:
    ClubStrengthChart chart_;
    uint8_t ratings_[6] = {};
};
