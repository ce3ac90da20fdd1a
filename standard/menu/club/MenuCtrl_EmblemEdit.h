#pragma once
// MenuCtrl_EmblemEdit: the club emblem designer ("EMBLEM_EDIT"). The player edits a base layer
// and four overlays (image choices through the carousel, colours from the 84-colour palette),
// loads one of 20 presets or a random one, sees every change on the emblem at once, and on
// confirmation the 23 bytes go to the own club and the images to the emblem manager. Cancel
// in a picker or the palette restores the value from before it opened.
#include <cstdint>

#include "standard/human3d/EmblemComposer.h"
#include "standard/menu/club/EditorSteps.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/EmblemDesign.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class FileBase;

class MenuCtrl_EmblemEdit : public MenuCtrl {
  public:
    static constexpr int32_t kTextFile = 417;
    static constexpr int32_t kMessageEntry = 5;
    static constexpr int32_t kColourSlots = 14;
    // Screens in creation order.
    enum Screen : int32_t {
        kTopMenu = 0,
        kLayerMenu = 1,
        kBaseMenu = 2,
        kOverlay1Menu = 3,
        kOverlay2Menu = 4,
        kOverlay3Menu = 5,
        kOverlay4Menu = 6,
        kBaseColourMenu = 7,
        kLayerView = 8,
        kLayerMap = 9,
        kPicker = 10,
        kPalette = 11,
        kSwatch = 12,
        kPrompt = 13,
        kScreens = 14,
    };

    MenuCtrl_EmblemEdit(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_EmblemEdit() override;

    void Setup(const void* block, uint32_t size);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t Handle(int32_t screen) const {
        return screen >= 0 && screen < kScreens ? handles_[screen] : -1;
    }
    int32_t GuideShown() const { return guide_.Shown(); }
    int32_t ColourSlot() const { return slot_; }
    const EditEmblemMaker& Maker() const { return maker_; }

    // A colour slot's design byte, the menu and row of its swatch, its palette title and guide.
    struct ColourSlotInfo {
        int32_t byte, menu, row, title, guide;
    };
    static const ColourSlotInfo& SlotInfo(int32_t slot);
    // The preset a random draw gives: draw / 10 mod 20.
    static int32_t PresetOfDraw(uint32_t draw) { return static_cast<int32_t>(draw / 10u % 20u); }

  private:
    void SwitchTo(int32_t state);
    void Return();
    int32_t Decision(int32_t screen) const;
    void OpenOne(int32_t screen);
    void Guide(int32_t id);
    void Ask(int32_t id);
    bool PromptClosed() const;
    void PaintSwatches();
    void BeginSlot(int32_t slot);
    void Finish(bool write);
    void StepTop();
    void StepLayers();
    void StepLayerMenu(int32_t menu, int32_t cancelTo, int32_t guideBase);
    void StepBaseColours();
    void StepPicker();
    void StepColour();
    void StepPresetConfirm();
    void OpenPicker(int32_t mode, int32_t guide);

    int32_t handles_[kScreens];
    int32_t layer_ = 0;
    int32_t state_ = 0;
    int32_t previous_ = 0;
    int32_t entered_ = 0;
    int32_t firstFrame_ = 0;
    EditorGuide guide_;
    int32_t lastLayerCursor_ = -1;
    int32_t remembered_[kColourSlots] = {};
    int32_t paletteCursor_ = -1;
    int32_t slot_ = -1;
    int32_t pickerGuide_ = 0;
    int32_t replaceWithoutAsking_ = 1;
    uint8_t params_[kEmblemDesignSize] = {};
    FileBase* texts_ = nullptr;
    MessageTable table_;
    EditEmblemMaker maker_;
    EmblemImageBuild build_;
};
