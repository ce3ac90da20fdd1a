/*
 * Builds and runs the emblem editor's screens: a row of part thumbnails, a view of one layer, a
 * map of the layers and a colour swatch. The emblem screens share one EditEmblemMaker: the part
 * picker writes choices into its design, and the layer screens ask it for the resulting images.
 * They report ready only when that maker is. OnStart opens the pack, builds the controls and sets
 * built_; the setters store their values earlier too, and OnStart applies them.
 */
#include "standard/menu/club/EmblemEditScreens.h"

#include <cstdio>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/EmblemDesign.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kFrame167 = 167;   // overlay 2's frame
constexpr int32_t kFrame165 = 165;   // overlay 1's frame
constexpr int32_t kNormalFrame = 0;  // "team_emblem_form" item 0 of the common pack
constexpr int32_t kPictureAnimation = 0x10002;
// The maker's layer image of each layer index (base, overlay 2, overlay 1, overlay 3, overlay
// 4) and of the composite.
constexpr int32_t kLayerImage[EmblemLayerMapScreen::kLayers + 1] = {1, 3, 2, 4, 5, 0};
// Indexed like kLayerImage, so index 1 (overlay 2) pairs image 3 with frame 167 and index 2
// (overlay 1) pairs image 2 with frame 165.
constexpr int32_t kLayerFrame[EmblemLayerMapScreen::kLayers + 1] = {
    kNormalFrame, kFrame167, kFrame165, kNormalFrame, kNormalFrame, kNormalFrame};

constexpr int32_t kChoices[EmblemCarousel::kModes] = {30, 101, 21, 31, 21, 30, 30, 30, 20, 4};
// The design byte each mode edits. Mode 8 has -1 because it stands for no single byte, and code
// using this table must test for that.
constexpr int32_t kModeBytes[EmblemCarousel::kModes] = {0, 3, 2, 4, 5, 6, 7, 8, -1, 1};

bool MakerReady(EditEmblemMaker* maker) {
    return maker != nullptr && maker->IsReady();
}

// The emblem form of the common pack: its first item is the normal frame of a picture.
void OpenForm(CommonPackLayout& form, CHeap* heap) {
    if (!form.IsOpen()) {
        form.Open(ScreenLayoutPack::kCommonPack, "team_emblem_form", heap);
    }
}

// Frame 0 means the form's first item, not item 0 of the parts set.
const uint8_t* FrameItem(int32_t frame, const CommonPackLayout& form,
                         const TemplateListPack& pack) {
    return frame == kNormalFrame ? form.FirstItem() : pack.Item(kParts, frame);
}

}  // namespace

// ---- EmblemCarousel ----

int32_t EmblemCarousel::ChoiceCount(int32_t mode) {
    return mode >= 0 && mode < kModes ? kChoices[mode] : 0;
}

int32_t EmblemCarousel::ModeByte(int32_t mode) {
    return mode >= 0 && mode < kModes ? kModeBytes[mode] : -1;
}

// An unknown mode falls back to 0. Where the mode has a byte, the design's present value becomes
// the remembered one, and a value beyond the choices becomes 0; a mode without a byte, or a null
// design, keeps what was remembered before.
void EmblemCarousel::SetMode(int32_t mode, const uint8_t* design) {
    mode_ = mode >= 0 && mode < kModes ? mode : 0;
    count_ = kChoices[mode_];
    const int32_t byte = kModeBytes[mode_];
    if (byte >= 0 && design != nullptr) {
        const int32_t v = design[byte];
        remembered_[mode_] = v < count_ ? v : 0;
    }
    choice_ = remembered_[mode_] < count_ ? remembered_[mode_] : 0;
}

void EmblemCarousel::Step(int32_t by) {
    // Reducing the step first and adding the count keeps the result in range both ways: from
    // choice 0 of 30, a step of -1 gives 29, and so does -31.
    choice_ = (choice_ + by % count_ + count_) % count_;
}

int32_t EmblemCarousel::Shown(int32_t k) const {
    // Place 3 holds the current choice. With choice 1 of 30, place 0 shows (1 + 30 - 3) % 30 = 28.
    // With just 4 choices, places four apart show the same one.
    return (choice_ + count_ - 3 + k) % count_;
}

// ---- EmblemPartPickerScreen ----

void EmblemPartPickerScreen::ReleaseResources() {
    // The control goes before the textures and the pack that its parts were made from.
    control.Release();
    built_ = false;
    for (QlvSingleTexture& t : thumbs_) {
        t.Unbind();
    }
    form_.Close();
    pack_.Release(*this);
}

// Modes 1 and 2 take their pictures from Figure3 and Figure2, in that crossed order. The shape
// matters in the variant mode alone. Refresh treats a negative id as no picture.
int32_t EmblemPartPickerScreen::ThumbnailId(const EditEmblemMaker& maker, int32_t mode,
                                            int32_t shape, int32_t j) {
    switch (mode) {
        case 0:
            return maker.BaseFormImageId(j);
        case 1:
            return maker.Figure3ImageId(j);
        case 2:
            return maker.Figure2ImageId(j);
        case 3:
            return maker.Figure4ImageId(j);
        case 4:
            return maker.Figure5ImageId(j);
        case 5:
        case 6:
        case 7:
            return maker.ChoiceImageId(j);
        case EmblemCarousel::kPresetMode:
            return maker.PresetImageId(j);
        case EmblemCarousel::kVariantMode:
            return maker.BaseVariantImageId(shape, j);
        default:
            return -1;
    }
}

int32_t EmblemPartPickerScreen::IsReady() {
    return MakerReady(maker_) ? 1 : 0;
}

void EmblemPartPickerScreen::OnStart() {
    HeapScope scope(heap);
    // When the pack does not open, built_ is left unset, so Refresh does nothing.
    if (!pack_.Open(heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 23), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 4), pack_.Set(kLayout), 5);
    control.AllocAttachSlots(22);
    control.AllocPartSlots(22);
    // Refresh addresses parts by slot number, 1 + k for the frames and 8 to 21 for the pictures,
    // so the order of these additions must be kept.
    control.AddPartInstanceNamed(48, pack_.Item(kParts, 59), pack_.Set(kParts), "active_stay");
    for (int32_t k = 0; k < EmblemCarousel::kShown; ++k) {
        control.AddPartInstance(34 + k, pack_.Item(kParts, 61), pack_.Set(kParts), 62);
    }
    for (int32_t k = 0; k < EmblemCarousel::kShown; ++k) {
        control.AddPartSlot(27 + k);
    }
    for (int32_t k = 0; k < EmblemCarousel::kShown; ++k) {
        control.AddPartSlot(41 + k);
    }
    OpenForm(form_, heap);
    for (QlvSingleTexture& t : thumbs_) {
        t.Bind(-1, heap);
    }
    // Must come before SetMode, whose Refresh returns at once while the screen is not built.
    built_ = true;
    SetMode(0);
}

void EmblemPartPickerScreen::SetMode(int32_t mode) {
    carousel_.SetMode(mode, maker_ != nullptr ? maker_->Design() : nullptr);
    if (carousel_.Mode() == EmblemCarousel::kVariantMode && maker_ != nullptr) {
        // Design byte 0 is the base shape that mode 0 edits. It is read once on entry, and the
        // variant thumbnails are then drawn for that shape.
        variantShape_ = maker_->Design()[0];
    }
    Refresh();
}

void EmblemPartPickerScreen::Refresh() {
    if (!built_) {
        return;
    }
    HeapScope scope(heap);
    // Both sets of picture slots are cleared, since the first slot used depends on the mode and
    // pictures of the previous mode would otherwise stay.
    for (int32_t s = 8; s < 22; ++s) {
        control.DestroyPartInstance(s);
    }
    const int32_t mode = carousel_.Mode();
    const int32_t frame = mode == 1 ? kFrame167 : mode == 2 ? kFrame165 : kNormalFrame;
    const int32_t first = EmblemCarousel::FirstSlot(mode);
    const uint8_t* item = FrameItem(frame, form_, pack_);
    for (int32_t k = 0; k < EmblemCarousel::kShown; ++k) {
        const int32_t j = carousel_.Shown(k);
        // Choice j plays animation 62 + j; the largest, choice 100 of mode 1, plays 162.
        control.PlayPartAnimation(1 + k, 62 + (j % carousel_.Count() % 102));
        const int32_t id = maker_ != nullptr ? ThumbnailId(*maker_, mode, variantShape_, j) : -1;
        if (id < 0) {
            // A picture the disc lacks: its slot stays empty.
            if (!missingLogged_) {
                missingLogged_ = true;
                std::fprintf(stderr, "EMBLEM_EDIT: no picture for choice %d of mode %d\n",
                             static_cast<int>(j), static_cast<int>(mode));
            }
            continue;
        }
        thumbs_[k].SetImage(id);
        control.ReplacePartInstance(first + k, item, &thumbs_[k], kPictureAnimation);
    }
}

// Does nothing in the preset mode, whose byte is -1. Update follows the write so that the maker
// takes up the changed byte.
void EmblemPartPickerScreen::Apply(int32_t choice) {
    const int32_t byte = EmblemCarousel::ModeByte(carousel_.Mode());
    if (maker_ != nullptr && byte >= 0) {
        maker_->SetByte(byte, choice);
        maker_->Update();
    }
}

void EmblemPartPickerScreen::UpdateContents() {
    // A step sets the delay to 2, so the next two calls skip input and a held direction moves the
    // row on every third call at most.
    if (delay_ > 0) {
        --delay_;
        return;
    }
    PadInput* pad = Input();
    // A frame with enter or cancel does not move the row, so the choice being decided stays the
    // one on display.
    if (pad->IsEnterPressed() || pad->IsCancelPressed()) {
        return;
    }
    int32_t by = 0;
    if (pad->IsPressed(kPadLeft) || pad->IsRepeat(kPadLeft)) {
        by = -1;
    } else if (pad->IsPressed(kPadRight) || pad->IsRepeat(kPadRight)) {
        by = 1;
    }
    if (by == 0) {
        return;
    }
    carousel_.Step(by);
    delay_ = 2;
    MenuPlaySe(1);
    Refresh();
    // Other modes change the design while the player browses; a preset replaces more than one byte
    // and waits for Commit.
    if (carousel_.Mode() != EmblemCarousel::kPresetMode) {
        Apply(carousel_.Choice());
    }
}

// Outside the preset mode the design already holds the choice from UpdateContents, so just the
// sound is played. Remember then makes it the value a later Revert returns to.
void EmblemPartPickerScreen::Commit() {
    if (carousel_.Mode() == EmblemCarousel::kPresetMode) {
        if (maker_ != nullptr) {
            maker_->SetPreset(carousel_.Choice());
            maker_->Update();
        }
    } else {
        MenuPlaySe(0);
    }
    carousel_.Remember();
}

void EmblemPartPickerScreen::Revert() {
    // Browsing presets has not touched the design, so there is nothing to put back; in other modes
    // the remembered value is written over the browsed one.
    if (carousel_.Mode() != EmblemCarousel::kPresetMode) {
        Apply(carousel_.Remembered());
    }
    MenuPlaySe(2);
}

// ---- EmblemLayerViewScreen ----

void EmblemLayerViewScreen::ReleaseResources() {
    if (built_) {
        panel_.Release();
        built_ = false;
    }
    control.Release();
    for (QlvSingleTexture& t : pictures_) {
        t.Unbind();
    }
    form_.Close();
    pack_.Release(*this);
}

// Translates a screen layer index to the maker's numbering: index 1 asks for image 3, and index
// kLayers asks for image 0, the composite. An index outside that range gives -1.
int32_t EmblemLayerViewScreen::LayerImageOf(const EditEmblemMaker& maker, int32_t index) {
    return index >= 0 && index <= EmblemLayerMapScreen::kLayers
               ? maker.LayerImageId(kLayerImage[index])
               : -1;
}

int32_t EmblemLayerViewScreen::IsReady() {
    return MakerReady(maker_) ? 1 : 0;
}

void EmblemLayerViewScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(heap)) {
        return;
    }
    control.Create(pack_.Item(kLayout, 2), pack_.Set(kLayout), Input(), 0, 0, heap);
    panel_.Create(pack_.Item(kParts, 14), pack_.Set(kParts), heap);
    panel_.AllocAttachSlots(2);
    panel_.AllocSubParts(2);
    panel_.AddSubPart(21, nullptr, nullptr);
    panel_.AddSubPart(22, nullptr, nullptr);
    control.AllocAttachSlots(1);
    control.AllocSubParts(1);
    control.AddSubPart(3, &panel_);
    OpenForm(form_, heap);
    for (QlvSingleTexture& t : pictures_) {
        t.Bind(-1, heap);
    }
    built_ = true;
    // Shows the layer that was chosen before the screen was built.
    if (layer_ >= 0) {
        ShowLayer(layer_);
    }
}

void EmblemLayerViewScreen::ShowLayer(int32_t index) {
    if (index < 0 || index >= EmblemLayerMapScreen::kLayers) {
        return;
    }
    // Stored before the built_ test so that OnStart can show it later.
    layer_ = index;
    if (!built_) {
        return;
    }
    HeapScope scope(heap);
    panel_.PlayAnimation(15 + index);
    // Overlay 2 shows in sub-part 1 on its own frame; the others in sub-part 0.
    const int32_t shown = index == 1 ? 1 : 0;
    // The two sub-parts take turns; switching the other one off removes the previously shown
    // layer.
    panel_.SetSubPartEnabled(1 - shown, 0);
    const int32_t id = maker_ != nullptr ? LayerImageOf(*maker_, index) : -1;
    if (id >= 0) {
        pictures_[shown].SetImage(id);
        panel_.ReplaceSubPart(shown, FrameItem(kLayerFrame[index], form_, pack_), &pictures_[shown],
                              kPictureAnimation);
    }
    // Without an image the sub-part is disabled, so an older picture does not remain under the new
    // layer's title.
    panel_.SetSubPartEnabled(shown, id >= 0 ? 1 : 0);
    panel_.SetPriority(255);
}

// ---- EmblemLayerMapScreen ----

void EmblemLayerMapScreen::ReleaseResources() {
    control.Release();
    if (built_) {
        // Markers and image parts are created in OnStart, so they are released only if it got as
        // far as setting built_.
        for (ListPart& m : markers_) {
            m.Release();
        }
        for (ListPart& p : imageParts_) {
            p.Release();
        }
        built_ = false;
    }
    for (QlvSingleTexture& t : images_) {
        t.Unbind();
    }
    form_.Close();
    pack_.Release(*this);
}

int32_t EmblemLayerMapScreen::IsReady() {
    return MakerReady(maker_) ? 1 : 0;
}

void EmblemLayerMapScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), nullptr, 2, 0, 10000, heap);
    // Brings the maker up to date before its layer image ids are read below.
    if (maker_ != nullptr) {
        maker_->Update();
    }
    // Room for five markers and six images, the composite included.
    control.AllocEntries(11);
    // Markers 0 and 1 on the top row, 2, 3 and 4 below.
    static constexpr int32_t kLinks[kLayers][4] = {
        {0, 3, 0, 1}, {1, 4, 0, 1}, {0, 2, 2, 3}, {0, 3, 2, 4}, {1, 4, 3, 4}};
    for (int32_t i = 0; i < kLayers; ++i) {
        markers_[i].Create(pack_.Item(kParts, 53), pack_.Set(kParts), heap);
        // The links read as up, down, left and right, and a marker's own number means no move.
        // Marker 0 with {0, 3, 0, 1} goes down to 3 and right to 1, and stays put on up and left.
        control.AddSpot(8 + i, &markers_[i], i, kLinks[i][0], kLinks[i][1], kLinks[i][2],
                        kLinks[i][3]);
    }
    built_ = true;
    // The layer images at children 2..7 (the composite last), each on its layer's frame.
    OpenForm(form_, heap);
    for (int32_t n = 0; n <= kLayers; ++n) {
        const int32_t id = maker_ != nullptr ? maker_->LayerImageId(kLayerImage[n]) : -1;
        images_[n].Bind(id, heap);
        ListPart& p = imageParts_[n];
        if (id >= 0 &&
            p.Create(FrameItem(kLayerFrame[n], form_, pack_), &images_[n], heap) != nullptr) {
            p.PlayAnimation(kPictureAnimation);
        }
        // The spot is added even without a picture, with a null part, so the numbering of children
        // 2 to 7 does not depend on which images exist.
        control.AddFixedSpot(2 + n, p.Main() != nullptr ? &p : nullptr);
    }
}

// ---- ColourSwatchScreen ----

void ColourSwatchScreen::ReleaseResources() {
    control.Release();
    built_ = false;
    pack_.Release(*this);
}

void ColourSwatchScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
    control.AllocAttachSlots(2);
    control.AllocPartSlots(1);
    control.AllocTextBoxes(1);
    if (DrawObjectQlvBase* d =
            control.AddPartInstance(2, pack_.Item(kParts, 211), pack_.Set(kParts), 212)) {
        // The part refers to the member tint_, so SetColour can recolour it later without
        // rebuilding anything.
        d->SetPartModifierByName("Cast_0020", &tint_);
    }
    control.AddEmptyTextBox(3, 4, 1, 18);
    built_ = true;
    // Colour and title may have been set before the start; both are applied here.
    tint_.SetColor(colour_);
    if (title_ != nullptr) {
        control.SetText(0, title_);
    }
}

void ColourSwatchScreen::SetColour(const float rgba[4]) {
    // The four values are copied, so the caller's array need not outlive the call.
    for (int32_t i = 0; i < 4; ++i) {
        colour_[i] = rgba[i];
    }
    tint_.SetColor(colour_);
}

void ColourSwatchScreen::SetTitleId(int32_t commonText) {
    SetTitle(GetCommonText(commonText));
}

void ColourSwatchScreen::SetTitle(const char16_t* text) {
    // Only the pointer is kept, and OnStart may read it later, so the text must stay valid until
    // then.
    title_ = text;
    if (built_) {
        control.SetText(0, text);
    }
}
