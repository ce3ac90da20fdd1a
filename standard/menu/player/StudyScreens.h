#pragma once
// The study transfer's club step (pack 250). StudyClubScreen: the club under the club list's
// cursor: its name, country, price, explanation and page (file 435), its emblem and its
// country's flag. StudyPlanScreen: the club's three plans with their prices; its decision is
// the plan 0..2, 3 when cancelled.
// Module of the player management menus; it uses the view and grid controls, the emblem
// (file 19) and flag (file 5) archives and the common pack's emblem form and flag layouts.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;
class QlvSingleTexture;

class StudyClubScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 250;
    static constexpr int32_t kTextFile = 435;
    static constexpr int32_t kEmblemFile = 19;
    static constexpr int32_t kFlagFile = 5;
    static constexpr int32_t kFirstEmblem = 226;

    StudyClubScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~StudyClubScreen() override { ReleaseResources(); }

    // A club 1..237: its id, country and price (byte 52 of its record x 100); any other id
    // clears them. Then the screen shows it.
    void SetClub(int32_t club);

    int32_t Club() const { return club_; }
    int32_t Country() const { return country_; }
    int32_t Price() const { return price_; }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    void Refresh();

    FileBase* pack_ = nullptr;
    FileBase* texts_ = nullptr;
    FileBase* emblems_ = nullptr;
    FileBase* flags_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout emblemForm_;
    CommonPackLayout flagLayout_;
    TeamEmblemTextureM emblem_;
    NationFlagTextureS flag_;
    QlvSingleTexture* emblemTexture_ = nullptr;
    QlvSingleTexture* flagTexture_ = nullptr;
    MessageTable pages_;
    MessageTable explanations_;
    int32_t club_ = 0;
    int32_t country_ = 0;
    int32_t price_ = 0;
    float spare_ = 0;
    bool built_ = false;
};

class StudyPlanScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 250;
    static constexpr int32_t kPlans = 3;
    static constexpr int32_t kCancel = 3;

    StudyPlanScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuGridScreen(owner, id, heap) {}
    ~StudyPlanScreen() override { ReleaseResources(); }

    // The prices: bytes 51, 52 and 53 of the club's record, x 100; the cells show them.
    void SetClub(int32_t club);
    int32_t Price(int32_t plan) const { return prices_[plan < 0 || plan > 2 ? 0 : plan]; }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    void ShowPrices();

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    ListPart cells_[kPlans];
    int32_t prices_[kPlans] = {};
    bool built_ = false;
};
