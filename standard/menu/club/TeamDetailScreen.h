#pragma once
// TeamDetailScreen: the profile of a club (pack 254, "layout" and "parts"): its name, country
// and town, ranking place, titles, level text and playing style (files 405 and 406), the
// formation icon of its line-up's first tactic with the active tactic's six sliders, and the
// six-axis chart of its starting eleven's average sub-ratings, and the club's two colours on the
// parts named "1st_color" and "2nd_color", the small flag of its country (file 5) and its emblem,
// and the six sliders drawn from pack 241's parts. Three hooks let another area's
// detail replace the main control, the title count and the parts.
// Module of the club management menus; it uses the season data, the screen framework and the
// tactics sliders of the match menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/app/TacticsSliderCells.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/DataWidgets.h"
#include "standard/ui/HexChartModifier.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"
#include "standard/ui/QlvPartModifiers.h"

class FileBase;
class QlvSingleTexture;

class TeamDetailScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 254;
    static constexpr int32_t kLevelFile = 405;
    static constexpr int32_t kStyleFile = 406;
    static constexpr int32_t kOwnClub = 226;
    static constexpr int32_t kSlots = 10;
    static constexpr int32_t kTexts = 5;
    static constexpr int32_t kDigitItem = 32;
    static constexpr int32_t kDigitAnimation = 33;
    static constexpr int32_t kFlagFile = 5;
    static constexpr int32_t kSliderPack = 241;
    static constexpr int32_t kSliders = 6;
    enum Slot : int32_t {
        kRankOnes = 0,
        kRankTens = 1,
        kRankHundreds = 2,
        kFlag = 3,
        kEmblem = 4,
        kFormation = 5,
        kBadge = 6,
        kTitleSmall = 7,
        kTitleOnes = 8,
        kTitleTens = 9
    };

    TeamDetailScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~TeamDetailScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t ConfirmAnswer(int32_t) override { return 1; }
    // Both pictures loaded.
    int32_t IsReady() override;
    void UpdateContents() override;

    void SetSquad(const SquadRecord& squad) { SetClub(squad.club_id); }
    void SetClub(int32_t club);
    int32_t Club() const { return club_; }
    static bool IsBadgeClub(int32_t club) { return club >= 37 && club <= 39; }
    // The band 0..8 of a club level.
    static int32_t LevelBand(int32_t level);
    // The formation whose icon a squad shows: its active line-up set's first tactic's.
    static int32_t FormationOf(const SquadRecord& squad);

    // What the last fill showed: each slot's digit animation (-1 empty; slots 3..6 1 when
    // shown), the five texts, the formation and the sliders' 30 marks.
    int32_t SlotAnimation(int32_t slot) const;
    const char16_t* Text(int32_t k) const;
    int32_t Formation() const { return formation_; }
    int32_t SliderMark(int32_t setting, int32_t mark) const;
    const AbilityHexChartAlt& Chart() const { return chart_.chart; }
    int32_t Fills() const { return fills_; }
    // The country whose flag the flag picture holds; whether the pictures wait to be rebuilt.
    int32_t FlagNation() const { return flagNation_; }
    bool TexturesPending() const { return texturesPending_ != 0; }
    // The drawn slider of a setting (none before the screen has started).
    const PanelPart* Slider(int32_t i) const {
        return slidersBuilt_ && i >= 0 && i < kSliders ? &sliders_[i] : nullptr;
    }
    // The palette index of club colour k (0 first, 1 second) the last fill gave.
    int32_t ColourIndex(int32_t k) const { return colourIndex_[k < 0 || k > 1 ? 0 : k]; }
    // Fills from the season data now (also before the screen has started): the club's squad
    // built in the shared squad work area.
    void Fill();
    // Fills from a built squad of the club.
    void FillFrom(const SquadRecord& squad);

  protected:
    // The view's main control: the base creates it from parts item 0 in answer mode 5.
    virtual void CreateMainControl();
    // The title count of the club: the base shows the own club's titles, whatever the squad.
    virtual void ShowClubNumber(const SquadRecord& squad);
    // The part slots and text boxes of the view.
    virtual void SetupParts();

    void ShowDigit(int32_t slot, int32_t digit);
    void ClearSlot(int32_t slot);
    void SetText(int32_t k, const char16_t* text);
    const uint8_t* PartsItem(int32_t id) const;

    ScreenLayoutPack pack_;
    CommonPackLayout icons_;

  private:
    FileBase* levels_ = nullptr;
    FileBase* styles_ = nullptr;
    int32_t club_ = kOwnClub;
    void LoadPictures(bool flag);
    void BuildPictures();
    void BuildSliders();
    void ShowSliders(const SquadRecord& squad);

    FileBase* flags_ = nullptr;
    FileBase* sliderPack_ = nullptr;
    NationFlagTextureS flag_;
    TeamEmblemTextureL emblem_;
    QlvSingleTexture* flagSet_ = nullptr;
    QlvSingleTexture* emblemSet_ = nullptr;
    CommonPackLayout flagLayout_;
    CommonPackLayout emblemLayout_;
    CommonPackLayout sliderParts_;
    PanelPart sliders_[kSliders];
    bool slidersBuilt_ = false;
    bool acquired_ = false;
    int32_t flagNation_ = 0;
    int32_t texturesPending_ = 0;
    bool started_ = false;
    int32_t slots_[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    char16_t texts_[kTexts][48] = {};
    int32_t formation_ = 0;
    int32_t marks_[kTacticsSliderCells] = {};
    uint8_t ratings_[6] = {};
    HexChartModifier<AbilityHexChartAlt> chart_;
    QlvPartColorModifier colours_[2];
    int32_t colourIndex_[2] = {};
    int32_t fills_ = 0;
};
