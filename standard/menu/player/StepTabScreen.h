#pragma once
// StepTabScreen: the strip of step tabs the panel task shows over the set-up and edit menus
// (pack 162): one tab highlighted, two tint colours. Three members differ in their tab count
// and parts: the 5-tab base, StepTabScreen2 (2 tabs) and StepTabScreen8 (8 tabs, no tints).
// Controllers reach it only through the panel task, which RegisterStepTabScreens wires to it.
// Module of the player management screens; it uses the screen framework and the panel task.
#include <cstdint>

#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/QlvPartModifiers.h"

class FileBase;
class QlvTextureSet;

class StepTabScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 162;
    static constexpr int32_t kHighlightItem = 33;
    // The sort layer the strip takes at its start when none was given.
    static constexpr int32_t kDefaultLayer = 200;

    StepTabScreen(TaskBase* owner, int32_t id, CHeap* heap);
    ~StepTabScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    // Nothing for the step shown; below 0 the highlight fades out (0x10003); a tab in range
    // takes a new highlight (0x10002) and every other tab is emptied.
    virtual void SetStep(int32_t n);
    // The two tints from the 84-colour palette.
    void SetColors(int32_t a, int32_t b);

    int32_t GetShownStep() const { return shownStep_; }
    int32_t GetHighlightedTab() const { return highlightedTab_; }
    DrawObjectQlvBase* Highlight() const { return highlight_; }
    // The animation of tab k's instance, -1 for an empty tab.
    int32_t TabAnimation(int32_t k) const { return control.PartSlotAnimation(k); }
    const float* ColorA() const { return colorA_; }
    const float* ColorB() const { return colorB_; }

  protected:
    struct Layout {
        int32_t tabs;
        int32_t mainItem;
        int32_t childPart;
        int32_t tabParts[8];
        int32_t tintParts[2];  // -1: no tints
    };
    explicit StepTabScreen(TaskBase* owner, int32_t id, CHeap* heap, const Layout& layout);
    void Build(const Layout& layout);

  private:
    static const Layout kLayout;
    void ReleaseLayouts();

    const Layout* layout_;
    FileBase* pack_ = nullptr;
    QlvTextureSet* layoutSet_ = nullptr;
    QlvTextureSet* partsSet_ = nullptr;
    const uint8_t* partsLayout_ = nullptr;
    const uint8_t* highlightItem_ = nullptr;
    int32_t shownStep_ = -1;
    int32_t highlightedTab_ = -1;
    DrawObjectQlvBase* highlight_ = nullptr;
    // Layout ticks the highlight's animation has run.
    int32_t highlightTicks_ = 0;
    int32_t changed_ = 0;
    QlvPartColorModifier tintA_;
    QlvPartColorModifier tintB_;
    float colorA_[4] = {};
    float colorB_[4] = {};
};

class StepTabScreen2 : public StepTabScreen {
  public:
    StepTabScreen2(TaskBase* owner, int32_t id, CHeap* heap);

  private:
    static const Layout kLayout;
};

class StepTabScreen8 : public StepTabScreen {
  public:
    StepTabScreen8(TaskBase* owner, int32_t id, CHeap* heap);

  private:
    static const Layout kLayout;
};

// Makes the panel task build these screens for its panel variants 0, 1 and 2 and pass its step
// and colours to them.
void RegisterStepTabScreens();
