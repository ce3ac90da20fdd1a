/*
 * Runs the option top menu and its two pages: five game options with presets, and the music and
 * effects volumes. A page moves through phases: 2 opening, 3 active, 4 decided, 5 closing, 6
 * closed; the derived page handles input in phase 3 alone. Input changes plain level numbers, and
 * the next frame's step turns them into animations. The settings page writes its options on
 * confirm, while the sound page stores steps as they are made and puts the old volumes back on
 * cancel.
 */
#include "standard/menu/system/OptionPages.h"

#include <cstdio>

#include "standard/app/TaskBase.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/sound.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kOpenAnimation = 0x10002;
constexpr int32_t kCloseAnimation = 0x10003;
// Game option of each row.
constexpr int32_t kRowOption[OptionSettingsScreen::kRows] = {3, 6, 7, 8, 9};
// Levels of the two presets.
constexpr int32_t kPresetLevels[2][OptionSettingsScreen::kRows] = {{1, 1, 1, 2, 2},
                                                                   {0, 0, 0, 0, 0}};
constexpr int32_t kMusicId = 8;
// Cursor-state animations of the page parts: idle and resting.
constexpr int32_t kIdle = 0x10001;
constexpr int32_t kLit = 0x10005;
constexpr int32_t kLabelChars = 10;
constexpr int32_t kLabelSize = 10;

// Page 1: the preset, custom and confirm buttons (items 42-44) at panel parts 10, 12 and 13;
// the lamps of a row: item 45 for level 0, 47 the middle one (rows 3 and 4), 46 the top level,
// at panel parts 30 + 3 x row + slot; the marker (item 84) on the chosen preset's button; the
// row labels between panel parts 19 + 2 x row and the next one.
constexpr int32_t kButtonItems[3] = {42, 43, 44};
constexpr int32_t kButtonParts[3] = {10, 12, 13};
constexpr int32_t kLampItems[3] = {45, 47, 46};
constexpr int32_t kLampPart = 30;
constexpr int32_t kMarkerItem = 84;
constexpr int32_t kMarkerPreset = 85;
constexpr int32_t kMarkerCustom = 86;
constexpr int32_t kLabelPart = 19;
constexpr int32_t kLabelText = 233;
// Page 2: the highlight (item 44) at panel part 55, the level parts (item 64, animation 65 +
// level) at 56 and 57, the labels (240, 241) between 58-59 and 60-61.
constexpr int32_t kHighlightItem = 44;
constexpr int32_t kHighlightPart = 55;
constexpr int32_t kLevelItem = 64;
constexpr int32_t kLevelPart = 56;
constexpr int32_t kLevelAnim = 65;
constexpr int32_t kVolumeLabelPart = 58;
constexpr int32_t kVolumeLabelText = 240;

FileBase* AcquirePack(TaskBase* owner, CHeap* heap, MenuScreen* screen) {
    FileBase* pack = owner != nullptr ? owner->AcquireResource(kOptionPack, heap, 0) : nullptr;
    // Without an owner or a pack no wait is added, so the screen does not wait for something that
    // was never requested.
    if (pack != nullptr) {
        HeapScope scope(heap);
        screen->AddResourceWait(pack);
    }
    return pack;
}

// The pointer is taken by reference and cleared even without an owner, so a second release does
// nothing.
void ReleasePack(TaskBase* owner, FileBase*& pack) {
    if (owner != nullptr && pack != nullptr) {
        owner->ReleaseResource(pack);
    }
    pack = nullptr;
}

// Applies the stored music volume to music 8 at once.
void ApplyMusicVolume() {
    // The volume is read from the stored state, so a new value has to be stored before this is
    // called.
    sound_set_bgm_volume(kMusicId, sound_level_volume(sim_state().music_volume));
}

}  // namespace

// Top menu.

void OptionTopMenu::AcquireResources() {
    pack_ = AcquirePack(owner, heap, this);
}

void OptionTopMenu::ReleaseResources() {
    // The cells were created from the cursor layout, so they are released before it is closed.
    for (ListPart& c : cells_) {
        c.Release();
    }
    control.Release();
    layout_.Close();
    parts_.Close();
    cursor_.Close();
    ReleasePack(owner, pack_);
}

void OptionTopMenu::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kOptionPack, "layout", heap);
    parts_.Open(kOptionPack, "parts", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    control.Create(parts_.Item(0), parts_.Set(), &input, 0, 3, 0, 10000, 3, heap, 1);
    control.CreateCarrierLayout(layout_.Item(0), layout_.Set(), 1);
    control.AllocAttachSlots(4);
    control.AllocCells(2);
    const uint8_t* frame = cursor_.ItemByName("tactics_menu_cursor");
    for (int32_t i = 0; i < 2; ++i) {
        cells_[i].Create(frame, cursor_.Set(), heap);
        control.AddCell(i, 2 + i, &cells_[i], 2 + i, i == 0 ? 1 : 0);
    }
    control.AllocTextBoxes(2);
    control.AddTextBox(4, 5, GetCommonText(230), 0, 10);
    control.AddTextBox(6, 7, GetCommonText(232), 0, 10);
}

// Pages.

bool OptionPageBase::MoveRow(int32_t* row, int32_t last) {
    // Down wins when both directions are reported in one frame.
    const int32_t vertical = Moving(kPadDown) ? 1 : (Moving(kPadUp) ? -1 : 0);
    if (vertical == 0) {
        return false;
    }
    const int32_t next = *row + vertical;
    if (next >= 0 && next <= last) {
        *row = next;
        sound_play_se(0, 1);
    }
    // True means that a vertical press was seen, even if the row could not move. With last at 5
    // and the row at 5, a press down leaves the row, plays no sound and still returns true, so the
    // caller skips its other input for this frame.
    return true;
}

void OptionPageBase::AcquireResources() {
    pack_ = AcquirePack(owner, heap, this);
}

void OptionPageBase::ReleaseResources() {
    // The parts go first because the labels are attached to the panel and point at parts of it.
    ReleaseParts();
    DrawObjectQlvBase::Destroy(main_);
    DrawObjectQlvBase::Destroy(panel_);
    main_ = panel_ = nullptr;
    layout_.Close();
    parts_.Close();
    ReleasePack(owner, pack_);
}

void OptionPageBase::OpenLayouts(int32_t panelItem) {
    HeapScope scope(heap);
    layout_.Open(kOptionPack, "layout", heap);
    parts_.Open(kOptionPack, "parts", heap);
    main_ = layout_.Create(0, heap);
    DrawObjectQlvBase::PlayAnimation(main_, 0x10000);
    panel_ = parts_.Create(panelItem, heap);
    DrawObjectQlvBase::PlayAnimation(panel_, kOpenAnimation);
    // Input stays off until Update sees the opening animation end and moves on to phase 3.
    phase_ = 2;
}

void OptionPageBase::PagePart::Show(int32_t id, bool restart) {
    // An animation starts only when its number changes or a restart is asked for. The pages call
    // this every frame, and without the test each call would throw the animation back to its
    // beginning.
    if (object != nullptr && (id != anim || restart)) {
        DrawObjectQlvBase::PlayAnimation(object, id);
        anim = id;
        ++plays;
    }
}

int32_t OptionPageBase::PagePart::Animation() const {
    return object != nullptr ? object->GetAnimationId() : -1;
}

void OptionPageBase::MakePart(PagePart& part, int32_t item, int32_t at, int32_t anim) {
    part.object = parts_.Create(item, heap);
    // A missing item is reported and leaves the part empty; Show and StepPart skip empty parts, so
    // the page still runs.
    if (part.object == nullptr) {
        std::fprintf(stderr, "options page: item %d missing from the option pack\n", item);
    }
    part.at = at;
    // With -1 as the remembered number, any real animation counts as a change and starts. The
    // volume levels pass -1 themselves, so nothing plays for them until a level is shown.
    part.anim = -1;
    part.Show(anim);
}

void OptionPageBase::StepPart(PagePart& part) {
    if (part.object != nullptr) {
        // The anchor is looked up in the panel each frame, so the part follows the panel's own
        // movement.
        DrawObjectQlvBase::UpdateAtPart(panel_ != nullptr ? panel_->FindPartById(part.at) : nullptr,
                                        part.object, part.loop);
    }
}

void OptionPageBase::DestroyPart(PagePart& part) {
    DrawObjectQlvBase::Destroy(part.object);
    // The reset also puts back the anchor and loop settings, so a page that wants other values
    // must set them again on the next start.
    part = PagePart{};
}

void OptionPageBase::MakeLabel(ControlTextBox& label, int32_t slot, int32_t a,
                               const char16_t* text) {
    char16_t shown[kLabelChars + 1] = {};
    // At most 10 units are copied into a zeroed array of 11, so the text is terminated in any
    // case: one of 12 units loses its last two, and a null text gives an empty label.
    for (int32_t i = 0; text != nullptr && i < kLabelChars && text[i] != 0; ++i) {
        shown[i] = text[i];
    }
    label.font.Create(heap, kLabelChars, 4);
    label.font.SetSize(kLabelSize);
    label.font.SetText(shown);
    if (panel_ != nullptr) {
        // The label lies between part a and the next one. The first is enough to attach it, but
        // PlaceLabel positions it only when both were found.
        label.a = panel_->FindPartById(a);
        label.b = panel_->FindPartById(a + 1);
        if (label.a != nullptr) {
            panel_->AttachById(slot, a, &label);
        }
    }
}

void OptionPageBase::PlaceLabel(ControlTextBox& label) {
    if (label.a != nullptr && label.b != nullptr) {
        label.Place();
    }
}

void OptionPageBase::Update() {
    ScreenDraw2D().ResetTransform();
    if (main_ != nullptr) {
        main_->Update();
        main_->Advance(0);
    }
    // Starting from true lets a page without a panel pass through opening and closing without
    // waiting for an animation.
    bool ended = true;
    if (panel_ != nullptr) {
        panel_->Update();
        ended = panel_->Advance(0) != 0;
    }
    // The parts are stepped after the panel, so they take up the panel positions of this frame.
    StepParts();
    ScreenDraw2D().ResetTransform();
    switch (phase_) {
        case 2:
            if (ended) {
                phase_ = 3;
            }
            break;
        case 3:
            // Input comes after the parts were stepped, so a change made here is shown from the
            // next update on.
            Active();
            break;
        case 5:
            if (ended) {
                phase_ = 6;
            }
            break;
        default:
            break;
    }
}

void OptionPageBase::DrawContents() {
    DrawObjectQlvBase::AddToScene(main_);
    DrawObjectQlvBase::AddToScene(panel_);
    // Buttons, lamps and levels are left out while the panel opens or closes; phase 4 still draws
    // them, so a decided page stays complete until it is closed.
    if (phase_ == 3 || phase_ == 4) {
        DrawParts();
    }
}

int32_t OptionPageBase::GetStatus() {
    // A started page reports its phase. Loading and ready are passed on as their own state
    // numbers, and every other state reads as 7.
    if (state == kStarted) {
        return phase_;
    }
    return state == kLoading || state == kReady ? state : 7;
}

void OptionPageBase::Open() {
    // The values are reloaded on every call, but the opening animation plays again only from phase
    // 1, 5 or 6.
    Load();
    if (phase_ == 1 || phase_ == 5 || phase_ == 6) {
        phase_ = 2;
        DrawObjectQlvBase::PlayAnimation(panel_, kOpenAnimation);
    }
}

void OptionPageBase::Close() {
    // A page already closing or closed is left alone, so a repeated call does not restart the
    // closing animation.
    if (phase_ >= 2 && phase_ <= 4) {
        phase_ = 5;
        DrawObjectQlvBase::PlayAnimation(panel_, kCloseAnimation);
    }
}

void OptionPageBase::SetSortLayer(int32_t layer) {
    if (main_ != nullptr) {
        main_->SetPartsSortLayer(static_cast<uint8_t>(layer));
    }
    if (panel_ != nullptr) {
        panel_->SetPartsSortLayer(static_cast<uint8_t>(layer));
    }
    LayerParts(static_cast<uint8_t>(layer));
}

namespace {

void LayerPart(const OptionPageBase::PagePart& part, uint8_t layer) {
    if (part.object != nullptr) {
        part.object->SetPartsSortLayer(layer);
    }
}

}  // namespace

// Game settings.

OptionSettingsScreen::OptionSettingsScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : OptionPageBase(owner, id, heap) {
    // OnStart does not load by itself, so this call supplies the levels it shows when Open has not
    // run before.
    Load();
}

int32_t OptionSettingsScreen::LevelOf(int32_t row, int32_t value) {
    // Levels count upward for display while stored values have their own order. Rows 0-2 swap 0
    // and 1; in rows 3 and 4 the values 0, 1, 2 become levels 2, 0, 1. An unknown value gives -1,
    // which lights no lamp.
    if (row < 3) {
        return value == 0 ? 1 : (value == 1 ? 0 : -1);
    }
    return value == 0 ? 2 : (value == 1 ? 0 : (value == 2 ? 1 : -1));
}

int32_t OptionSettingsScreen::ValueOf(int32_t row, int32_t level) {
    // The inverse of LevelOf: in row 3, value 2 gives level 1 and level 1 gives value 2 again.
    // Level -1 comes back as 0, the value of the top level.
    if (row < 3) {
        return level == 0 ? 1 : 0;
    }
    return level == 0 ? 1 : (level == 1 ? 2 : 0);
}

void OptionSettingsScreen::Load() {
    for (int32_t r = 0; r < kRows; ++r) {
        levels_[r] = LevelOf(r, sim_option_get(kRowOption[r]));
        // The custom set starts from the stored options whichever preset is chosen, so moving to
        // custom first shows what is in force.
        custom_[r] = levels_[r];
    }
    // Any stored preset other than 0 or 1 counts as 2, the custom set.
    preset_ = OptionPreset == 0 ? 0 : (OptionPreset == 1 ? 1 : 2);
    editing_ = false;
    row_ = 0;
    decision_ = -1;
}

void OptionSettingsScreen::OnStart() {
    OpenLayouts(8);
    HeapScope scope(heap);
    for (int32_t i = 0; i < 3; ++i) {
        MakePart(buttons_[i], kButtonItems[i], kButtonParts[i], kIdle);
    }
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t k = 0; k < 3; ++k) {
            // A row without three levels gets no middle lamp, but its number stays reserved: row 0
            // uses panel parts 30 and 32, and row 3 uses 39, 40 and 41.
            if (k != 1 || LevelCount(r) == 3) {
                MakePart(lamps_[r][k], kLampItems[k], kLampPart + 3 * r + k, kIdle);
            }
        }
    }
    MakePart(marker_, kMarkerItem, kButtonParts[0], kMarkerPreset);
    if (panel_ != nullptr) {
        // The attachment slots must exist before the labels are made, because MakeLabel attaches
        // label r to slot r.
        panel_->CreateAttachments(kRows);
    }
    for (int32_t r = 0; r < kRows; ++r) {
        MakeLabel(labels_[r], r, kLabelPart + 2 * r, GetCommonText(kLabelText + r));
    }
    labelsMade_ = true;
    ShowState();
}

void OptionSettingsScreen::ShowState() {
    for (int32_t r = 0; r < kRows; ++r) {
        // Level 0 lights slot 0; the top level slot 2; level 1 of a three-level row slot 1.
        const int32_t level = levels_[r];
        // A two-level row at level 1 is already at its top, so it lights slot 2 and passes over
        // slot 1, where it has no lamp. Level -1 matches no slot.
        const int32_t lit =
            level < 0 ? -1 : (level == 0 ? 0 : (level == LevelCount(r) - 1 ? 2 : 1));
        for (int32_t k = 0; k < 3; ++k) {
            lamps_[r][k].Show(k == lit ? kLit : kIdle);
        }
    }
    // The cursor's button rests: the preset or custom button while choosing, the confirm
    // button on row 5 of the custom set.
    const int32_t cursor = editing_ ? (row_ == kConfirmRow ? 2 : -1) : (preset_ < 2 ? 0 : 1);
    for (int32_t i = 0; i < 3; ++i) {
        buttons_[i].Show(i == cursor ? kLit : kIdle);
    }
    // Both presets share the first button, so the marker stays there for 0 and 1 and only the
    // lamps tell them apart; StepPart moves it when custom is chosen.
    marker_.at = kButtonParts[preset_ < 2 ? 0 : 1];
    marker_.Show(preset_ < 2 ? kMarkerPreset : kMarkerCustom);
}

void OptionSettingsScreen::StepParts() {
    ShowState();
    for (PagePart& b : buttons_) {
        StepPart(b);
    }
    for (auto& row : lamps_) {
        for (PagePart& l : row) {
            StepPart(l);
        }
    }
    StepPart(marker_);
    for (ControlTextBox& l : labels_) {
        PlaceLabel(l);
    }
}

void OptionSettingsScreen::DrawParts() {
    for (PagePart& b : buttons_) {
        DrawObjectQlvBase::AddToScene(b.object);
    }
    for (auto& row : lamps_) {
        for (PagePart& l : row) {
            DrawObjectQlvBase::AddToScene(l.object);
        }
    }
    DrawObjectQlvBase::AddToScene(marker_.object);
}

void OptionSettingsScreen::LayerParts(uint8_t layer) {
    for (PagePart& b : buttons_) {
        LayerPart(b, layer);
    }
    for (auto& row : lamps_) {
        for (PagePart& l : row) {
            LayerPart(l, layer);
        }
    }
    LayerPart(marker_, layer);
}

void OptionSettingsScreen::ReleaseParts() {
    // Release can run before the page was started or a second time; the flag keeps the fonts from
    // being released when no labels exist.
    if (labelsMade_) {
        for (ControlTextBox& l : labels_) {
            l.font.Release();
            l.a = l.b = nullptr;
        }
        labelsMade_ = false;
    }
    for (PagePart& b : buttons_) {
        DestroyPart(b);
    }
    for (auto& row : lamps_) {
        for (PagePart& l : row) {
            DestroyPart(l);
        }
    }
    DestroyPart(marker_);
}

void OptionSettingsScreen::ShowPreset() {
    for (int32_t r = 0; r < kRows; ++r) {
        // Preset 2 has no table row; it brings back the levels remembered in custom_.
        levels_[r] = preset_ < 2 ? kPresetLevels[preset_][r] : custom_[r];
    }
}

void OptionSettingsScreen::WriteOptions() {
    for (int32_t r = 0; r < kRows; ++r) {
        sim_option_set(kRowOption[r], ValueOf(r, levels_[r]));
    }
}

void OptionSettingsScreen::Active() {
    // A decision stands until Load resets it, so later presses cannot change it.
    if (decision_ >= 0) {
        return;
    }
    if (!editing_) {
        const int32_t step = Fresh(kPadRight) ? 1 : (Fresh(kPadLeft) ? -1 : 0);
        const int32_t next = preset_ + step;
        // There is no wrap-around: right on preset 2 gives 3 and is refused, after which enter and
        // cancel are still examined in the same frame.
        if (step != 0 && next >= 0 && next <= 2) {
            // The custom levels are saved before a preset overwrites the rows, so going left and
            // then right again shows the player's own set.
            if (preset_ == 2) {
                for (int32_t r = 0; r < kRows; ++r) {
                    custom_[r] = levels_[r];
                }
            }
            preset_ = next;
            ShowPreset();
            // Presets 0 and 1 use the same marker animation, so the restart is forced to make a
            // move between them visible.
            marker_.Show(preset_ < 2 ? kMarkerPreset : kMarkerCustom, true);
            sound_play_se(0, 1);
        } else if (input.IsEnterPressed()) {
            sound_play_se(0, 0);
            if (preset_ < 2) {
                // The preset's own values, whatever the rows showed when the page opened.
                OptionPreset = preset_;
                ShowPreset();
                WriteOptions();
                decision_ = 0;
                phase_ = 4;
            } else {
                // Enter on custom decides nothing yet. Editing begins on the confirm row, so a
                // second enter accepts the set as it is and up leads to the option rows.
                editing_ = true;
                row_ = kConfirmRow;
            }
        } else if (input.IsCancelPressed()) {
            sound_play_se(0, 2);
            decision_ = 1;
            phase_ = 4;
        }
        return;
    }
    // A vertical press uses up the frame, so a row change and a level change never happen
    // together.
    if (MoveRow(&row_, kConfirmRow)) {
        return;
    }
    const int32_t step = Fresh(kPadRight) ? 1 : (Fresh(kPadLeft) ? -1 : 0);
    if (step != 0 && row_ < kRows) {
        const int32_t next = levels_[row_] + step;
        // Levels stop at both ends. From -1 a press right gives level 0, while a press left gives
        // -2 and is refused.
        if (next >= 0 && next < LevelCount(row_)) {
            levels_[row_] = next;
            sound_play_se(0, 1);
        }
        return;
    }
    if (input.IsEnterPressed()) {
        sound_play_se(0, 0);
        if (row_ < kRows) {
            // On an option row enter only jumps to the confirm row; a further enter there writes
            // the options.
            row_ = kConfirmRow;
        } else {
            OptionPreset = 2;
            WriteOptions();
            decision_ = 0;
            phase_ = 4;
        }
    } else if (input.IsCancelPressed()) {
        sound_play_se(0, 2);
        // Cancel here only goes back to choosing a preset. The edited levels stay in the rows,
        // nothing is written and the page remains open.
        editing_ = false;
    }
}

// Sound settings.

void OptionVolumeScreen::Load() {
    kept_[0] = sim_state().music_volume;
    kept_[1] = sim_state().effects_volume;
    // Stored volumes 1-7 correspond to levels 0-6, and a stored 0, meaning unset, becomes -1. The
    // raw values stay in kept_ so that cancel can restore even an unset volume.
    levels_[0] = kept_[0] - 1;
    levels_[1] = kept_[1] - 1;
    row_ = 0;
    decision_ = -1;
}

void OptionVolumeScreen::OnStart() {
    Load();
    OpenLayouts(53);
    HeapScope scope(heap);
    // DestroyPart resets this setting, so it is made on each start; MakePart leaves it as it is.
    highlight_.loop = false;
    MakePart(highlight_, kHighlightItem, kHighlightPart, kIdle);
    for (int32_t r = 0; r < 2; ++r) {
        MakePart(levelParts_[r], kLevelItem, kLevelPart + r, -1);
    }
    if (panel_ != nullptr) {
        panel_->CreateAttachments(2);
    }
    for (int32_t r = 0; r < 2; ++r) {
        MakeLabel(labels_[r], r, kVolumeLabelPart + 2 * r, GetCommonText(kVolumeLabelText + r));
    }
    labelsMade_ = true;
    ShowLevels();
}

void OptionVolumeScreen::ShowLevels() {
    for (int32_t r = 0; r < 2; ++r) {
        if (levels_[r] >= 0) {
            // Each level has its own animation number: level 0 plays 65 and level 6 plays 71. An
            // unset level is skipped, because 64 is outside that run.
            levelParts_[r].Show(kLevelAnim + levels_[r]);
        }
    }
}

void OptionVolumeScreen::StepParts() {
    ShowLevels();
    StepPart(highlight_);
    for (int32_t r = 0; r < 2; ++r) {
        if (levels_[r] >= 0) {
            StepPart(levelParts_[r]);
        }
    }
    for (ControlTextBox& l : labels_) {
        PlaceLabel(l);
    }
}

void OptionVolumeScreen::DrawParts() {
    DrawObjectQlvBase::AddToScene(highlight_.object);
    for (int32_t r = 0; r < 2; ++r) {
        // An unset volume shows no level.
        if (levels_[r] >= 0) {
            DrawObjectQlvBase::AddToScene(levelParts_[r].object);
        }
    }
}

void OptionVolumeScreen::LayerParts(uint8_t layer) {
    LayerPart(highlight_, layer);
    for (PagePart& p : levelParts_) {
        LayerPart(p, layer);
    }
}

void OptionVolumeScreen::ReleaseParts() {
    if (labelsMade_) {
        for (ControlTextBox& l : labels_) {
            l.font.Release();
            l.a = l.b = nullptr;
        }
        labelsMade_ = false;
    }
    DestroyPart(highlight_);
    for (PagePart& p : levelParts_) {
        DestroyPart(p);
    }
}

void OptionVolumeScreen::Store() {
    // Both volumes are written together. If one is still unset, its level -1 goes back as 0, so a
    // change to the other does not set it.
    sim_music_volume_set(levels_[0] + 1);
    sim_effects_volume_set(levels_[1] + 1);
    // This has to follow the write, since it takes the music volume from the stored state.
    ApplyMusicVolume();
}

void OptionVolumeScreen::Active() {
    if (decision_ >= 0) {
        return;
    }
    if (MoveRow(&row_, kConfirmRow)) {
        return;
    }
    const int32_t step = Fresh(kPadRight) ? 1 : (Fresh(kPadLeft) ? -1 : 0);
    if (step != 0 && row_ < kConfirmRow) {
        const int32_t raw = levels_[row_] + step;
        const int32_t next = raw < 0 ? 0 : (raw > 6 ? 6 : raw);
        // At level 6 a press right gives raw 7 and next 6, so nothing changes. The one clamped
        // press that does change the level is left on an unset volume: raw -2, next 0.
        if (next != levels_[row_]) {
            levels_[row_] = next;
            // A move past an end is shown but nothing is stored.
            if (raw == next) {
                Store();
                sound_play_se(0, 1);
                // The highlight always uses the same animation, so it must be restarted to react
                // to a step.
                highlight_.Show(kIdle, true);
            }
        }
        return;
    }
    if (input.IsEnterPressed()) {
        sound_play_se(0, 0);
        if (row_ < kConfirmRow) {
            row_ = kConfirmRow;
        } else {
            // Nothing is written on confirm, because Store has already run for the steps it
            // accepts.
            decision_ = 0;
            phase_ = 4;
        }
    } else if (input.IsCancelPressed()) {
        // The raw volumes read on loading go back first, and only then is the music volume
        // applied, so that the running music returns to its earlier loudness as well.
        sim_music_volume_set(kept_[0]);
        sim_effects_volume_set(kept_[1]);
        ApplyMusicVolume();
        sound_play_se(0, 2);
        decision_ = 1;
        phase_ = 4;
    }
}
