#pragma once
// MenuCtrl_ReportKakusei ("REPORT_KAKUSEI", menu 34): the report on squad players whose special
// practice ended in an awakening. The squad's manager announces it (before the first player
// only), then each player comes on and a radar chart shows his six ratings before and after,
// blending in 21 frames. With no awakened entry the report pops as soon as the background is
// ready. AwakeningGraphScreen is the chart's view on pack 253 ("graph_layout", "graph_parts").
// Module of the event and report menus; it uses the event person, the growth blend and the
// season data's awakening list.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/GrowthBlend.h"
#include "standard/menu/event/ReportPersonCtrl.h"
#include "standard/sim/sim_training_reports.h"
#include "standard/ui/DataWidgets.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/QlvSprite.h"

class FileBase;

// A hex chart drawn at the place its screen gives it.
class ReportHexChart : public AttachedDrawable {
  public:
    void Draw() override { chart.Draw(); }
    AbilityHexChart chart;
};

class AwakeningGraphScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 253;
    static constexpr float kScale = 86.0f / 99.0f;

    AwakeningGraphScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuViewScreen(owner, id, heap) {}
    ~AwakeningGraphScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;

    // The member and his entry (null: his current ratings on both charts); frame counter 0.
    void Show(const SquadMember* member, const AwakeningEntry* entry);
    void SetAnimate(bool on) { animate_ = on; }
    // One blend frame (the screen's update runs it while it is started and not idle).
    void StepBlend();
    const uint8_t* ShownRatings() const { return blend_.Shown().ratings; }
    const uint8_t* CurrentRatings() const { return current_; }
    int32_t Frame() const { return blend_.Counter(); }
    const AbilityHexChart& FirstChart() const { return first_.chart; }
    const AbilityHexChart& SecondChart() const { return second_.chart; }

  private:
    void Fill();
    ScreenLayoutPack pack_;
    ReportHexChart first_;
    ReportHexChart second_;
    GrowthBlend blend_;
    const SquadMember* member_ = nullptr;
    const AwakeningEntry* entry_ = nullptr;
    uint8_t current_[6] = {};
    bool animate_ = false;
    bool built_ = false;
};

class MenuCtrl_ReportKakusei : public ReportPersonCtrl {
  public:
    static constexpr int32_t kCloseState = 17;
    static constexpr int32_t kMessageFile = 331;

    MenuCtrl_ReportKakusei(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_ReportKakusei() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t AwakenedCount() const { return awakened_; }
    int32_t PeopleShown() const { return peopleShown_; }
    AwakeningGraphScreen* Graph() const;

  private:
    bool NextEntry() override;

    int32_t awakened_ = 0;
    int32_t graph_ = -1;
    const AwakeningEntry* list_ = nullptr;
    const SquadMember* member_ = nullptr;
};
