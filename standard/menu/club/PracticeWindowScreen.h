#pragma once
// PracticeWindowScreen: the practice programme of the squad's manager (pack 256,
// "practice_window_layout" and "practice_window_parts"): eight practice items, each with its
// name (training texts, table 3) and three level pips, and six effect bars that fill to their
// targets when the window opens.
// Module of the club management menus; it uses the season data's training levels and the view
// screen.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;

class PracticeWindowScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 256;
    static constexpr int32_t kItems = 8;
    static constexpr int32_t kPips = 3;
    static constexpr int32_t kBars = 6;
    static constexpr int32_t kPipOn = 50;
    static constexpr int32_t kPipBonus = 51;
    static constexpr int32_t kNameChars = 18;
    using MenuViewScreen::MenuViewScreen;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override;
    void UpdateContents() override;
    void SetSquad(const SquadRecord* squad) { squad_ = squad; }
    void SetTexts(const FileBase* texts) { texts_ = texts; }
    void Refresh();

    // Pip j of an item of {count, bonus, cap}: 50 below the count, 51 below min(cap, count +
    // bonus), else none (-1).
    static int32_t PipAnimation(int32_t j, int32_t count, int32_t bonus, int32_t cap);
    // The frame a bar of `frames` frames fills to for an effect value.
    static int32_t BarTarget(int32_t value, int32_t frames);
    int32_t Pip(int32_t item, int32_t j) const { return pips_[item][j]; }
    const char16_t* Name(int32_t item) const { return names_[item]; }
    int32_t Effect(int32_t bar) const { return effects_[bar]; }

  private:
    ScreenLayoutPack pack_;
    const SquadRecord* squad_ = nullptr;
    const FileBase* texts_ = nullptr;
    int32_t pips_[kItems][kPips] = {};
    char16_t names_[kItems][32] = {};
    int32_t effects_[kBars] = {};
    int32_t targets_[kBars] = {-1, -1, -1, -1, -1, -1};
    bool built_ = false;
};
