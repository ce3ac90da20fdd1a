#pragma once
// MenuCtrl_ClubEditSub: the club's kit designer, opened from the club editor's kit spot. The
// player edits the home and the away kit (nine design elements in pages of option icons and
// eleven colours from the 84-colour palette) on the turning preview of task row 11, rolls a
// random kit pair or copies the home kit onto the away kit. Every change shows at once;
// cancel in an icon list or the palette restores the value from before it opened; only the
// finish question's yes writes the kit block of the new club's set-up record.
#include <cstdint>

#include "standard/menu/club/EditorSteps.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;
class KitOptionIconList;
class TaskUniformEdit3D;

class MenuCtrl_ClubEditSub : public MenuCtrl {
  public:
    static constexpr int32_t kTextFile = 417;
    static constexpr int32_t kMessageEntry = 5;
    static constexpr int32_t kRecordFile = 335;
    static constexpr int32_t kPreviewRow = 11;
    static constexpr int32_t kStackSize = 10;
    // Screens in creation order.
    enum Screen : int32_t {
        kTopMenu = 0,
        kPrompt = 1,
        kSwatch = 2,
        kHomeView = 3,
        kAwayView = 4,
        kHomePanel = 5,
        kHomeModel = 6,
        kAwayPanel = 7,
        kAwayModel = 8,
        kHomeMenu = 9,
        kAwayMenu = 10,
        kGroup100 = 11,
        kGroup101 = 12,
        kGroup102 = 13,
        kGroup103 = 14,
        kIcons = 15,  // 15..23: elements 0..8
        kPalette = 24,
        kTabs = 25,        // 25..31: the seven page-tab grids
        kSideOption = 32,  // created and hidden; nothing opens it
        kScreens = 33,
    };

    MenuCtrl_ClubEditSub(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_ClubEditSub() override;

    void Setup(const void* block, uint32_t size);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t Depth() const { return depth_; }
    int32_t Handle(int32_t screen) const {
        return screen >= 0 && screen < kScreens ? handles_[screen] : -1;
    }
    int32_t GuideShown() const { return guide_.Shown(); }
    int32_t Side() const { return side_; }
    int32_t Modified() const { return modified_; }
    int32_t DetailMode() const { return detailMode_; }
    int32_t OverallMode() const { return overallMode_; }
    int32_t AppliedMode() const { return appliedMode_; }
    int32_t ShowDetail() const { return showDetail_; }
    // The page-tab grid (0..6) of element e (0..8).
    static int32_t TabsOfElement(int32_t e);

  private:
    void SwitchTo(int32_t state);
    void Return();
    int32_t Decision(int32_t screen) const;
    void OpenOne(int32_t screen);
    void Guide(int32_t id);
    void Ask(int32_t id);
    bool PromptClosed() const;
    int32_t Answer(int32_t id);
    void SetPreviewDrawn(int32_t flag);
    void SeedPreview();
    KitOptionIconList* Icons(int32_t e) const;
    // The slide-in of the four side panels started again, or sliding out.
    void SlidePanels(bool open);
    void OpenElement(int32_t e);
    void OpenSlot(int32_t s);
    void StepTop();
    void StepSide();
    void StepGroup(int32_t state);
    void StepOption();
    void StepColour();
    void StepView();

    int32_t handles_[kScreens];
    int32_t layer_ = 0;
    int32_t state_ = 0;
    int32_t stack_[kStackSize] = {};
    int32_t depth_ = 0;
    int32_t entered_ = 0;
    int32_t firstFrame_ = 0;
    EditorGuide guide_;
    FileBase* record_ = nullptr;
    FileBase* texts_ = nullptr;
    MessageTable table_;
    int32_t modified_ = 0;
    int32_t side_ = 0;
    int32_t element_ = 0;
    int32_t elementValue_ = 0;
    int32_t slot_ = 0;
    int32_t colours_[11] = {};
    int32_t detailMode_ = 13;
    int32_t overallMode_ = 0;
    int32_t appliedMode_ = -1;
    int32_t showDetail_ = 1;
    int32_t seeded_ = 0;
};
