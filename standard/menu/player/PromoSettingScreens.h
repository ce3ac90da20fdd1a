#pragma once
// The promotion calendar's setting screens (pack 236, "promo_setting_layout" and
// "promo_setting_parts"). PromoSettingTabScreen: the three tabs (home match days, away match
// days, off days); its cursor is the tab. PromoSettingListScreen: the half-weeks of the current
// month the tab offers, each with its fixture (logo, emblem, opponent), the gate of a home match
// day, the level icon and its two promotion slots; entry 2 x record + slot, 2000 when cancelled.
// PromoSettingSummaryScreen: the stock per category and the proposal for the half-week under the
// cursor.
// Module of the player management menus; it uses the list, grid and view controls, the
// promotion calendar and display helpers, the small emblem (file 20) and competition logo (file
// 17) archives and the proposal texts.
#include <cstdint>

#include "standard/menu/player/PromoDisplay.h"
#include "standard/menu/player/PromoInfoScreens.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"

class FileBase;
class QlvSingleTexture;

class PromoSettingTabScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 236;
    static constexpr int32_t kTabs = 3;

    PromoSettingTabScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuGridScreen(owner, id, heap) {}
    ~PromoSettingTabScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    ListPart frame_;
};

class PromoSettingListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 236;
    static constexpr int32_t kRecords = 8;
    static constexpr int32_t kEntries = 16;
    static constexpr int32_t kCancel = 2000;
    static constexpr int32_t kEmblemArchive = 20;
    static constexpr int32_t kLogoArchive = 17;

    // A row's place: the record's half-week and the slot; `valid` false past the end.
    struct RowPlace {
        bool valid;
        int32_t week;
        int32_t half;
        int32_t slot;
    };
    // What a half-week row shows (animations of its markers).
    struct RowShow {
        int32_t week;
        int32_t half;
        int32_t gauge;
        int32_t digits[5];
        int32_t unit;
        int32_t level;
        int32_t slotIcons[2];
        int32_t attendance;  // -1 not shown
    };

    PromoSettingListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~PromoSettingListScreen() override { ReleaseResources(); }

    void Fill(int32_t tab, int32_t cursor);
    void RefreshRows(int32_t tab);
    void RefreshSlotIcons();
    RowPlace RowAt(int32_t entry) const;
    int32_t RecordCount() const { return count_; }
    const PromoHalfWeek& Record(int32_t i) const { return records_[i < 0 || i >= 8 ? 0 : i]; }
    const RowShow& Shown(int32_t i) const { return shows_[i < 0 || i >= 8 ? 0 : i]; }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    void Build();
    void ReleaseRows();
    void ShowRow(int32_t record);

    FileBase* pack_ = nullptr;
    FileBase* emblems_ = nullptr;
    FileBase* logos_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout emblemForm_;
    CommonPackLayout logoForm_;
    ListPart rows_[kEntries];
    TeamEmblemTextureS* emblemTextures_[kRecords] = {};
    TaikaiLogoTextureS* logoTextures_[kRecords] = {};
    QlvSingleTexture* emblemSets_[kRecords] = {};
    QlvSingleTexture* logoSets_[kRecords] = {};
    PromoHalfWeek records_[kRecords] = {};
    RowShow shows_[kRecords] = {};
    int32_t count_ = 0;
    int32_t tab_ = 0;
    int32_t made_ = 0;
    int32_t cursor_ = 0;
    bool built_ = false;
};

class PromoSettingSummaryScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 236;
    static constexpr int32_t kCategories = 5;

    PromoSettingSummaryScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuViewScreen(owner, id, heap) {}
    ~PromoSettingSummaryScreen() override { ReleaseResources(); }

    void UpdateStock();
    void ShowProposal(int32_t table, const int32_t ids[2], int32_t message);
    void ClearProposal();
    // The stock total of a category 1..5 and its counter's digits.
    int32_t CategoryTotal(int32_t category) const { return totals_[category - 1]; }
    PromoCounterDigits Counter(int32_t category) const { return counters_[category - 1]; }
    int32_t ProposalIcon(int32_t k) const { return icons_[k]; }
    int32_t ProposalMessage() const { return message_; }
    const MessageTable* ProposalTable() const { return shownTable_; }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    void ShowIcons();

    FileBase* pack_ = nullptr;
    PromoTextFile names_;
    PromoTextFile proposals_[3];
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    PanelPart counterPanels_[kCategories];
    int32_t totals_[kCategories] = {};
    PromoCounterDigits counters_[kCategories] = {};
    int32_t ids_[2] = {};
    int32_t icons_[2] = {68, 68};
    int32_t message_ = -1;
    const MessageTable* shownTable_ = nullptr;
    bool built_ = false;
};

// The category icon of a promotion: 68 for none, 58..62 for categories 1..5.
int32_t PromoCategoryIcon(int32_t promotion);
