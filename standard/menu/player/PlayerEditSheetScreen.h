#pragma once
// The player edit's view screens: PlayerEditSheetScreen (pack 160), the data sheet with the
// profile of the player being made (name, age, height, build, foot, the position marks) that
// hosts the window of the face preview; PlayerEditPreviewFrameScreen and PlayerEditTagFrameScreen
// (pack 158), the frame around the preview during the looks steps and the tag beside it, which
// slides in and out over 5 frames; PlayerEditBannerScreen (pack 156), the banner of the ability
// and result steps. None decides anything: the controller opens, closes and fills them.
// Module of the player management screens; it uses the view control, the edit texts, the system
// message tables, the season data's aptitude classes and the player edit's preview.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/player/PlayerEditKit.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PartModifier.h"

struct EditPlayerRecord;
struct SquadMember;

class PlayerEditSheetScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 160;
    static constexpr int32_t kNameUnits = 32;

    PlayerEditSheetScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuViewScreen(owner, id, heap) {}
    ~PlayerEditSheetScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    void SetName(const uint16_t* text);
    void SetAge(int32_t v);
    void SetHeight(int32_t v);
    void SetFoot(int32_t v);
    void SetBuild(int32_t v);
    bool IsComplete() const { return age_ >= 0 && height_ >= 0 && foot_ >= 0 && build_ >= 0; }
    void ApplyTo(EditPlayerRecord& record) const;
    void SetPicks(const int32_t picks[3]);
    void ShowAptitudes(const SquadMember& member);
    void UseEditLayout() { UseLayout(10); }
    void UseResultLayout() { UseLayout(8); }
    void Reset();

    const uint16_t* Name() const { return name_; }
    int32_t Age() const { return age_; }
    int32_t Height() const { return height_; }
    int32_t Foot() const { return foot_; }
    int32_t Build() const { return build_; }
    const int32_t* Picks() const { return picks_; }
    // The mark animation of position slot i (0: empty).
    int32_t Mark(int32_t i) const { return marks_[i]; }
    // The text box k shows label 200 of table 0 (no value).
    bool ShowsBlank(int32_t k) const { return blank_[k]; }
    int32_t ActivePart() const { return activePart_; }

  private:
    void UseLayout(int32_t part);
    void PlaceWindow();
    void SetMark(int32_t slot, int32_t animation);
    void ShowBlank(int32_t box);
    void ShowNumber(int32_t box, int32_t v);

    ScreenLayoutPack pack_;
    EditTextFile texts_;
    const uint8_t* markItem_ = nullptr;
    uint16_t name_[kNameUnits] = {};
    int32_t age_ = -1;
    int32_t height_ = -1;
    int32_t foot_ = -1;
    int32_t build_ = -1;
    int32_t picks_[3] = {-1, -1, -1};
    int32_t marks_[13] = {};
    bool blank_[5] = {true, true, true, true, true};
    int32_t activePart_ = 10;
};

// Slides its part in (shown) or out over 5 frames by up to `distance` along its first axis.
class SlideInPart : public PartModifier {
  public:
    void Apply(QlvPart* part) override;
    // One frame of the slide.
    void Step();
    int32_t distance = 70;
    int32_t position = 5;
    int32_t shown = 0;
};

class PlayerEditPreviewFrameScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 158;

    PlayerEditPreviewFrameScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t mainItem = 0,
                                 int32_t slidePart = 1)
        : MenuViewScreen(owner, id, heap), mainItem_(mainItem), slidePart_(slidePart) {}
    ~PlayerEditPreviewFrameScreen() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;

    void ShowTag();
    void HideTag() { slide_.shown = 0; }
    const SlideInPart& Slide() const { return slide_; }

  protected:
    // The preview frame places the face preview's view 1 in its window; the tag frame does not.
    virtual bool HostsPreview() const { return true; }

  private:
    ScreenLayoutPack pack_;
    SlideInPart slide_;
    int32_t mainItem_;
    int32_t slidePart_;
};

class PlayerEditTagFrameScreen : public PlayerEditPreviewFrameScreen {
  public:
    PlayerEditTagFrameScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerEditPreviewFrameScreen(owner, id, heap, 5, 6) {}

  protected:
    bool HostsPreview() const override { return false; }
};

class PlayerEditBannerScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 156;
    PlayerEditBannerScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuViewScreen(owner, id, heap) {}
    ~PlayerEditBannerScreen() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

  private:
    ScreenLayoutPack pack_;
};
