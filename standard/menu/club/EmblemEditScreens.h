#pragma once
// The emblem designer's screens over the layout pack 164: the carousel of image choices
// (EmblemPartPickerScreen, modes 0..9), the big view of one layer (EmblemLayerViewScreen), the
// map of the five layers whose marker follows the layer menu (EmblemLayerMapScreen), and the
// swatch of the colour being picked (ColourSwatchScreen, pack 146). The picker, the view and
// the map read the designer's emblem maker and are ready only once it is.
#include <cstdint>

#include "standard/menu/club/HotSpotScreen.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/LayoutPart.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/QlvPartModifiers.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/TemplateMenuList.h"

class EditEmblemMaker;

constexpr int32_t kEmblemEditPack = 164;

// The carousel of one mode: n choices around the current one, seven shown.
class EmblemCarousel {
  public:
    static constexpr int32_t kModes = 10;
    static constexpr int32_t kShown = 7;
    static constexpr int32_t kPresetMode = 8;
    static constexpr int32_t kVariantMode = 9;

    // Choices of a mode (30, 101, 21, 31, 21, 30, 30, 30, 20, 4); 0 outside.
    static int32_t ChoiceCount(int32_t mode);
    // The design byte a mode edits; -1 for the preset mode and outside.
    static int32_t ModeByte(int32_t mode);
    // 8 for the normal thumbnails, 15 for overlay 2's.
    static int32_t FirstSlot(int32_t mode) { return mode == 1 ? 15 : 8; }

    // The mode with its current choice from the design (the remembered one in the preset mode).
    void SetMode(int32_t mode, const uint8_t* design);
    // Steps left (-1) or right (+1), wrapping.
    void Step(int32_t by);
    // The choice slot k (0..6) shows; the centre (3) is the current one.
    int32_t Shown(int32_t k) const;
    void Remember() { remembered_[mode_] = choice_; }

    int32_t Mode() const { return mode_; }
    int32_t Count() const { return count_; }
    int32_t Choice() const { return choice_; }
    int32_t Remembered() const { return remembered_[mode_]; }

  private:
    int32_t mode_ = 0;
    int32_t count_ = 30;
    int32_t choice_ = 0;
    int32_t remembered_[kModes] = {};
};

class EmblemPartPickerScreen : public MenuViewScreen {
  public:
    EmblemPartPickerScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuViewScreen(owner, id, heap) {}
    ~EmblemPartPickerScreen() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kEmblemEditPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void UpdateContents() override;
    int32_t IsReady() override;

    void SetMaker(EditEmblemMaker* maker) { maker_ = maker; }
    void SetMode(int32_t mode);
    // The preset mode loads the current preset; the others keep the live choice.
    void Commit();
    // Outside the preset mode, the choice remembered for the mode goes back on the emblem.
    void Revert();
    const EmblemCarousel& Carousel() const { return carousel_; }
    // The picture carousel slot k (0..6) shows.
    const QlvSingleTexture& Thumbnail(int32_t k) const { return thumbs_[k >= 0 && k < 7 ? k : 0]; }
    // The maker's picture of choice j in a mode (the variants of `shape` in the variant mode).
    static int32_t ThumbnailId(const EditEmblemMaker& maker, int32_t mode, int32_t shape,
                               int32_t j);

  private:
    void Refresh();
    void Apply(int32_t choice);

    TemplateListPack pack_;
    CommonPackLayout form_;
    QlvSingleTexture thumbs_[EmblemCarousel::kShown];
    EditEmblemMaker* maker_ = nullptr;
    EmblemCarousel carousel_;
    int32_t variantShape_ = 0;
    bool missingLogged_ = false;
    int32_t delay_ = 0;
    bool built_ = false;
};

class EmblemLayerViewScreen : public MenuViewScreen {
  public:
    EmblemLayerViewScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuViewScreen(owner, id, heap) {}
    ~EmblemLayerViewScreen() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kEmblemEditPack); }
    void ReleaseResources() override;
    void OnStart() override;
    int32_t IsReady() override;

    void SetMaker(EditEmblemMaker* maker) { maker_ = maker; }
    // Layer 0 base, 1 overlay 2, 2 overlay 1, 3 overlay 3, 4 overlay 4.
    void ShowLayer(int32_t index);
    int32_t Layer() const { return layer_; }
    // The picture sub-part 0 or 1 shows.
    const QlvSingleTexture& Picture(int32_t k) const { return pictures_[k == 1 ? 1 : 0]; }
    // The maker's layer image of layer index 0..4 (5: the composite).
    static int32_t LayerImageOf(const EditEmblemMaker& maker, int32_t index);

  private:
    TemplateListPack pack_;
    CommonPackLayout form_;
    QlvSingleTexture pictures_[2];
    EditEmblemMaker* maker_ = nullptr;
    ListPart panel_;
    int32_t layer_ = -1;
    bool built_ = false;
};

class EmblemLayerMapScreen : public HotSpotScreen {
  public:
    static constexpr int32_t kLayers = 5;

    EmblemLayerMapScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : HotSpotScreen(owner, id, heap) {}
    ~EmblemLayerMapScreen() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kEmblemEditPack); }
    void ReleaseResources() override;
    void OnStart() override;
    int32_t IsReady() override;

    void SetMaker(EditEmblemMaker* maker) { maker_ = maker; }
    // Image n: the five layers in layer-index order, then the composite.
    const QlvSingleTexture& Image(int32_t n) const {
        return images_[n >= 0 && n <= kLayers ? n : 0];
    }
    const ListPart& ImagePart(int32_t n) const {
        return imageParts_[n >= 0 && n <= kLayers ? n : 0];
    }

  private:
    TemplateListPack pack_;
    CommonPackLayout form_;
    QlvSingleTexture images_[kLayers + 1];
    ListPart imageParts_[kLayers + 1];
    EditEmblemMaker* maker_ = nullptr;
    ListPart markers_[kLayers];
    bool built_ = false;
};

class ColourSwatchScreen : public MenuViewScreen {
  public:
    ColourSwatchScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuViewScreen(owner, id, heap) {}
    ~ColourSwatchScreen() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, 146); }
    void ReleaseResources() override;
    void OnStart() override;

    // Four floats 0..255.
    void SetColour(const float rgba[4]);
    void SetTitleId(int32_t commonText);
    void SetTitle(const char16_t* text);
    const float* Colour() const { return colour_; }
    const char16_t* Title() const { return title_; }

  private:
    TemplateListPack pack_;
    QlvPartColorModifier tint_;
    float colour_[4] = {};
    const char16_t* title_ = nullptr;
    bool built_ = false;
};
