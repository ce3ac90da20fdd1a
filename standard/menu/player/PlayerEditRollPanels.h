#pragma once
// The six determination panels of the player edit (pack 156), shown side by side while the
// hidden attributes of the edit player are decided. Each spins through random candidates like a
// slot reel (a new one every second frame), slows down when asked to stop (15 frames) and comes
// to rest on its result, which the controller then applies to the edit player: the ability
// hexagon, the 5 x 5 grid cell, the growth type, the feature, the play styles and the comment
// behind the three trait values.
// Module of the player management screens; it uses the view control, the edit texts and the
// season data's edit-player rolls and setters.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/player/PlayerEditKit.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/HexChartModifier.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"

class QlvSingleTexture;

class PlayerEditRollPanelScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 156;
    enum Spin : int32_t { kIdle = 0, kSpinning = 1, kStopping = 2, kStopped = 3 };

    PlayerEditRollPanelScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t mainItem,
                              int32_t childPart)
        : MenuViewScreen(owner, id, heap), mainItem_(mainItem), childPart_(childPart) {}
    ~PlayerEditRollPanelScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;

    // 0 opening, 1 shown, 2 closing (unless removed), 3 removed.
    void Open(int32_t mode);
    using MenuViewScreen::Open;
    void StartSpin();
    void RequestStop();
    void StopNow();
    int32_t SpinState() const { return spin_; }
    void SetSpinState(int32_t s) { spin_ = s; }
    int32_t FrameMode() const { return frameMode_; }
    int32_t StopCountdown() const { return stopCountdown_; }
    // Candidates drawn since the screen was made.
    int32_t Steps() const { return steps_; }

  protected:
    virtual void Build() {}
    virtual void SpinStep() = 0;
    virtual void ResetHook() {}

    ScreenLayoutPack pack_;
    EditTextFile texts_;

  private:
    int32_t mainItem_;
    int32_t childPart_;
    int32_t frameMode_ = 3;
    bool modeChanged_ = false;
    int32_t spin_ = kIdle;
    int32_t stopCountdown_ = 0;
    int32_t stepTimer_ = 0;
    int32_t steps_ = 0;
};

class AbilityRollPanelScreen : public PlayerEditRollPanelScreen {
  public:
    static constexpr int32_t kParams = 55;
    AbilityRollPanelScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerEditRollPanelScreen(owner, id, heap, 2, 2) {}

    // The allotted points of the ability points screen.
    void SetPoints(const uint8_t* points) { points_ = points; }
    // The rolled sets the spin steps draw: stored and shown.
    void SetRolled(const uint8_t* current, const uint8_t* potential);
    // Rolled + 3 x points, capped at 99, stored in member and record.
    void Apply();
    void PreviewPoints();
    void Update() override;
    const uint8_t* Current() const { return current_; }
    const uint8_t* Potential() const { return potential_; }
    const uint8_t* Ratings() const { return ratings_; }
    // The chart at parts item 4: the ratings shown, half way to a new roll's, then all the way.
    const AbilityHexChart& Chart() const { return chart_.chart; }
    const uint8_t* Shown() const { return shown_; }
    // The factor of the last roll (100: unscaled).
    int32_t Factor() const { return factor_; }
    // The last factor drawn; a test may set the next one (0 draws).
    void ForceFactor(int32_t f) { forced_ = f; }
    // Scales every parameter but the position aptitudes by factor / 100, capped at 99.
    static void Scale(uint8_t* params, int32_t factor);

  protected:
    void Build() override;
    void SpinStep() override;

  private:
    void Refresh();
    void ShowRatings(const uint8_t* six);
    void Sums(uint8_t* current, uint8_t* potential) const;
    HexChartModifier<AbilityHexChart> chart_;
    uint8_t shown_[6] = {};
    uint8_t current_[kParams] = {};
    uint8_t potential_[kParams] = {};
    const uint8_t* points_ = nullptr;
    uint8_t ratings_[6] = {};
    int32_t changes_[6] = {};
    int32_t anim_ = 0;
    int32_t factor_ = 100;
    int32_t forced_ = 0;
};

// The grid panel's marker: a dot at the cell's point (16-bit coordinates) in the box of the
// part it is attached to, in the part's colour.
class GridPointPart : public CardPartModifier {
  public:
    void Apply(QlvPart* anchor, QlvPart*) override;
    void DrawContents() const override { dot.Draw(); }
    PositionDot dot;
};

class GridCellRollPanelScreen : public PlayerEditRollPanelScreen {
  public:
    GridCellRollPanelScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerEditRollPanelScreen(owner, id, heap, 8, 3) {}
    void Apply();
    int32_t Cell() const { return cell_; }
    int32_t Variant() const { return variant_; }
    // The cell's point the marker stands at.
    int32_t PointX() const { return point_[0]; }
    int32_t PointY() const { return point_[1]; }
    GridPointPart& Marker() { return marker_; }

  protected:
    void Build() override;
    void SpinStep() override;

  private:
    GridPointPart marker_;
    int32_t cell_ = 0;
    int32_t variant_ = 0;
    int32_t point_[2] = {};
};

class GrowthTypeRollPanelScreen : public PlayerEditRollPanelScreen {
  public:
    GrowthTypeRollPanelScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerEditRollPanelScreen(owner, id, heap, 16, 4) {}
    void Apply();
    int32_t Value() const { return value_; }

  protected:
    void Build() override;
    void SpinStep() override;

  private:
    int32_t value_ = -1;
};

class FeatureRollPanelScreen : public PlayerEditRollPanelScreen {
  public:
    FeatureRollPanelScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerEditRollPanelScreen(owner, id, heap, 24, 5) {}
    void Apply();
    int32_t Value() const { return value_; }

    void AcquireResources() override;
    void ReleaseResources() override;

  protected:
    void Build() override;
    void SpinStep() override;

  private:
    EditTextFile names_;
    int32_t value_ = -1;
};

class PlayStyleRollPanelScreen : public PlayerEditRollPanelScreen {
  public:
    PlayStyleRollPanelScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerEditRollPanelScreen(owner, id, heap, 32, 6) {}
    void Apply();
    const int32_t* Slots() const { return slots_; }
    int32_t Shown() const { return shown_; }
    int32_t RankAnimation() const { return rankAnim_; }
    // The shown style's icon (file 7) in part slot 1; its texture id, -1 before the start.
    const PlayStyleIconTexture& Icon() const { return icon_; }
    int32_t IconStyle() const { return iconStyle_; }

    void AcquireResources() override;
    void ReleaseResources() override;

  protected:
    void Build() override;
    void SpinStep() override;

  private:
    void ShowIcon(int32_t style);

    EditTextFile names_;
    EditTextFile icons_;
    CommonPackLayout iconLayout_;
    PlayStyleIconTexture icon_;
    QlvSingleTexture* iconTexture_ = nullptr;
    int32_t iconStyle_ = -1;
    int32_t slots_[5] = {};
    int32_t shown_ = -1;
    int32_t rankAnim_ = -1;
};

class CommentRollPanelScreen : public PlayerEditRollPanelScreen {
  public:
    CommentRollPanelScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerEditRollPanelScreen(owner, id, heap, 47, 7) {}
    int32_t Comment() const { return comment_; }

  protected:
    void Build() override;
    void SpinStep() override;

  private:
    int32_t comment_ = -1;
};
