#pragma once
// The clubhouse side's grounds and menu: FacilityListScreen shows the clubhouse facilities as
// a row of icons (pack 141 "club_house_top", icons of archive 2: building sites while under
// way, upgraded icons once an upgrade is complete), the star ratings of nine effect categories,
// the facility spaces in use and a badge for the clubhouse size; FacilityMenuScreen is the
// three-row menu (expand the clubhouse, order a facility, remove one).
// Module of the club management menus; it uses the screen framework, the picture kinds and the
// works.
#include <cstdint>

#include "standard/menu/club/ConstructionRules.h"
#include "standard/ui/CmnMenuScreenBase.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class FileBase;
class QlvSingleTexture;

class FacilityListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 141;
    static constexpr int32_t kIconArchive = 2;
    static constexpr int32_t kCategories = 9;

    FacilityListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~FacilityListScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // Cursor on the first entry, entries, icons and rows again.
    void Refresh();
    const FacilitySlot& GetCurrentEntry() const;
    int32_t GetUpgradeState() const;
    void UpdateRatings();
    int32_t EntryCount() const { return grounds_.count; }
    const FacilitySlot& Entry(int32_t i) const {
        return grounds_.entries[i < 0 || i >= grounds_.count ? 0 : i];
    }
    int32_t Icon(int32_t i) const { return i >= 0 && i < grounds_.count ? icons_[i] : -1; }
    construction::RowPlaces Places() const { return places_; }
    // Star j of category c: 0 hidden, 1 base, 2 "facilities".
    int32_t Star(int32_t c, int32_t j) const;
    int32_t UsedSpaces() const { return used_; }
    int32_t BadgeAnimation() const { return badge_; }
    int32_t OnesAnimation() const { return ones_; }
    // -1 while hidden.
    int32_t TensAnimation() const { return tens_; }

  private:
    void Build();
    void Teardown();
    void LoadIcons();
    void UpdateSpaces();

    FileBase* pack_ = nullptr;
    FileBase* archive_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout iconLayout_;
    construction::ClubhouseGrounds grounds_;
    int32_t icons_[kSimFacilityListSlots] = {};
    ClubhouseIconTexture* textures_[kSimFacilityListSlots] = {};
    QlvSingleTexture* sets_[kSimFacilityListSlots] = {};
    ListPart rows_[kSimFacilityListSlots];
    ListPart stars_[27];
    ListPart digits_[2];
    ListPart badgePart_;
    int32_t made_ = 0;
    bool built_ = false;
    construction::RowPlaces places_ = {"", 0, 0};
    int32_t stars_state_[kCategories][3] = {};
    int32_t used_ = 0;
    int32_t badge_ = -1;
    int32_t ones_ = -1;
    int32_t tens_ = -1;
};

class FacilityMenuScreen : public CmnMenuScreen {
  public:
    using CmnMenuScreen::CmnMenuScreen;

  protected:
    int32_t HeaderTextId() override { return 126; }
    int32_t RowCount() override { return 3; }
    int32_t RowTextId(int32_t row) override { return row <= 0 ? 127 : row == 1 ? 129 : 130; }
    int32_t RowStyle(int32_t row) override { return row == 0 ? 0 : 1; }
};
