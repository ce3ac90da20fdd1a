#pragma once
// The promotion plan screens. PlanMenuScreen: the five plans (common pack, texts of
// "PROMOTION_PLAN_NAME"); its decision is the row 0..4, 6 when cancelled. PlanLevelScreen: the
// three levels, changed in place; its cursor is the level. PlanDetailScreen: the plan under the
// cursor: photo, name, cost, text, level mark and the stock it gives per promotion category
// (a total above 99 shows 99). PlanFrameScreen: a static frame. Detail, level and frame use
// pack 235 ("promo_plan").
// Module of the player management menus; it uses the list, grid and view controls, the plan
// table and the promotion master fields.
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

class PlanMenuScreen : public MenuListScreen {
  public:
    static constexpr int32_t kNameFile = 372;
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kCancel = 6;

    PlanMenuScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~PlanMenuScreen() override { ReleaseResources(); }

    void AcquireResources() override { names_.Acquire(*this, kNameFile); }
    void ReleaseResources() override;
    void OnStart() override;

  private:
    PromoTextFile names_;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    ListPart header_;
    ListPart rows_[kRows];
    bool built_ = false;
};

class PlanLevelScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 235;
    static constexpr int32_t kLevels = 3;

    PlanLevelScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuGridScreen(owner, id, heap) {}
    ~PlanLevelScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
};

class PlanFrameScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 235;

    PlanFrameScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~PlanFrameScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
};

class PlanDetailScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 235;
    static constexpr int32_t kNameFile = 372;
    static constexpr int32_t kTextFile = 373;
    static constexpr int32_t kCategories = 5;

    PlanDetailScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~PlanDetailScreen() override;

    void ShowPlan(int32_t plan, int32_t level, int32_t text);
    // The photo of a plan id 0..5.
    static int32_t PhotoOf(int32_t plan);

    int32_t Plan() const { return plan_; }
    int32_t Level() const { return level_; }
    int32_t TextId() const { return text_; }
    int32_t Cost() const { return cost_; }
    int32_t LevelMark() const { return 7 + level_; }
    int32_t CategoryTotal(int32_t category) const { return totals_[category - 1]; }
    PromoCounterDigits Counter(int32_t category) const { return counters_[category - 1]; }
    bool PhotoPending() const { return photo_.Pending(); }
    int32_t PhotoShown() const { return photo_.Shown(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void UpdateContents() override;

  private:
    void Show();

    FileBase* pack_ = nullptr;
    PromoTextFile names_;
    PromoTextFile texts_;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    PanelPart panels_[kCategories];
    PromoPhoto photo_;
    DrawObjectQlvBase* main_ = nullptr;
    int32_t plan_ = 1;
    int32_t level_ = 0;
    int32_t text_ = 0;
    int32_t cost_ = 0;
    int32_t totals_[kCategories] = {};
    PromoCounterDigits counters_[kCategories] = {};
    bool built_ = false;
};
