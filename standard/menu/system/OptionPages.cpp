#include "standard/menu/system/OptionPages.h"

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

FileBase* AcquirePack(TaskBase* owner, CHeap* heap, MenuScreen* screen) {
    FileBase* pack = owner != nullptr ? owner->AcquireResource(kOptionPack, heap, 0) : nullptr;
    if (pack != nullptr) {
        HeapScope scope(heap);
        screen->AddResourceWait(pack);
    }
    return pack;
}

void ReleasePack(TaskBase* owner, FileBase*& pack) {
    if (owner != nullptr && pack != nullptr) {
        owner->ReleaseResource(pack);
    }
    pack = nullptr;
}

// Applies the stored music volume to music 8 at once.
void ApplyMusicVolume() {
    sound_set_bgm_volume(kMusicId, sound_level_volume(sim_state().music_volume));
}

}  // namespace

// Top menu.

void OptionTopMenu::AcquireResources() {
    pack_ = AcquirePack(owner, heap, this);
}

void OptionTopMenu::ReleaseResources() {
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

void OptionPageBase::AcquireResources() {
    pack_ = AcquirePack(owner, heap, this);
}

void OptionPageBase::ReleaseResources() {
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
    phase_ = 2;
}

void OptionPageBase::Update() {
    ScreenDraw2D().ResetTransform();
    if (main_ != nullptr) {
        main_->Update();
        main_->Advance(0);
    }
    bool ended = true;
    if (panel_ != nullptr) {
        panel_->Update();
        ended = panel_->Advance(0) != 0;
    }
    switch (phase_) {
        case 2:
            if (ended) {
                phase_ = 3;
            }
            break;
        case 3:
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
}

int32_t OptionPageBase::GetStatus() {
    if (state == kStarted) {
        return phase_;
    }
    return state == kLoading || state == kReady ? state : 7;
}

void OptionPageBase::Open() {
    Load();
    if (phase_ == 1 || phase_ == 5 || phase_ == 6) {
        phase_ = 2;
        DrawObjectQlvBase::PlayAnimation(panel_, kOpenAnimation);
    }
}

void OptionPageBase::Close() {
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
}

// Game settings.

OptionSettingsScreen::OptionSettingsScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : OptionPageBase(owner, id, heap) {
    Load();
}

int32_t OptionSettingsScreen::LevelOf(int32_t row, int32_t value) {
    if (row < 3) {
        return value == 0 ? 1 : (value == 1 ? 0 : -1);
    }
    return value == 0 ? 2 : (value == 1 ? 0 : (value == 2 ? 1 : -1));
}

int32_t OptionSettingsScreen::ValueOf(int32_t row, int32_t level) {
    if (row < 3) {
        return level == 0 ? 1 : 0;
    }
    return level == 0 ? 1 : (level == 1 ? 2 : 0);
}

void OptionSettingsScreen::Load() {
    for (int32_t r = 0; r < kRows; ++r) {
        levels_[r] = LevelOf(r, sim_option_get(kRowOption[r]));
        custom_[r] = levels_[r];
    }
    preset_ = OptionPreset == 0 ? 0 : (OptionPreset == 1 ? 1 : 2);
    editing_ = false;
    row_ = 0;
    decision_ = -1;
}

void OptionSettingsScreen::OnStart() {
    OpenLayouts(8);
}

void OptionSettingsScreen::ShowPreset() {
    for (int32_t r = 0; r < kRows; ++r) {
        levels_[r] = preset_ < 2 ? kPresetLevels[preset_][r] : custom_[r];
    }
}

void OptionSettingsScreen::WriteOptions() {
    for (int32_t r = 0; r < kRows; ++r) {
        sim_option_set(kRowOption[r], ValueOf(r, levels_[r]));
    }
}

void OptionSettingsScreen::Active() {
    if (decision_ >= 0) {
        return;
    }
    if (!editing_) {
        const int32_t step = Fresh(kPadRight) ? 1 : (Fresh(kPadLeft) ? -1 : 0);
        const int32_t next = preset_ + step;
        if (step != 0 && next >= 0 && next <= 2) {
            if (preset_ == 2) {
                for (int32_t r = 0; r < kRows; ++r) {
                    custom_[r] = levels_[r];
                }
            }
            preset_ = next;
            ShowPreset();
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
    const int32_t vertical = Moving(kPadDown) ? 1 : (Moving(kPadUp) ? -1 : 0);
    if (vertical != 0) {
        const int32_t next = row_ + vertical;
        if (next >= 0 && next <= kConfirmRow) {
            row_ = next;
            sound_play_se(0, 1);
        }
        return;
    }
    const int32_t step = Fresh(kPadRight) ? 1 : (Fresh(kPadLeft) ? -1 : 0);
    if (step != 0 && row_ < kRows) {
        const int32_t next = levels_[row_] + step;
        if (next >= 0 && next < LevelCount(row_)) {
            levels_[row_] = next;
            sound_play_se(0, 1);
        }
        return;
    }
    if (input.IsEnterPressed()) {
        sound_play_se(0, 0);
        if (row_ < kRows) {
            row_ = kConfirmRow;
        } else {
            OptionPreset = 2;
            WriteOptions();
            decision_ = 0;
            phase_ = 4;
        }
    } else if (input.IsCancelPressed()) {
        sound_play_se(0, 2);
        editing_ = false;
    }
}

// Sound settings.

void OptionVolumeScreen::Load() {
    kept_[0] = sim_state().music_volume;
    kept_[1] = sim_state().effects_volume;
    levels_[0] = kept_[0] - 1;
    levels_[1] = kept_[1] - 1;
    row_ = 0;
    decision_ = -1;
}

void OptionVolumeScreen::OnStart() {
    Load();
    OpenLayouts(53);
}

void OptionVolumeScreen::Store() {
    sim_music_volume_set(levels_[0] + 1);
    sim_effects_volume_set(levels_[1] + 1);
    ApplyMusicVolume();
}

void OptionVolumeScreen::Active() {
    if (decision_ >= 0) {
        return;
    }
    const int32_t vertical = Moving(kPadDown) ? 1 : (Moving(kPadUp) ? -1 : 0);
    if (vertical != 0) {
        const int32_t next = row_ + vertical;
        if (next >= 0 && next <= kConfirmRow) {
            row_ = next;
            sound_play_se(0, 1);
        }
        return;
    }
    const int32_t step = Fresh(kPadRight) ? 1 : (Fresh(kPadLeft) ? -1 : 0);
    if (step != 0 && row_ < kConfirmRow) {
        const int32_t raw = levels_[row_] + step;
        const int32_t next = raw < 0 ? 0 : (raw > 6 ? 6 : raw);
        if (next != levels_[row_]) {
            levels_[row_] = next;
            // A move past an end is shown but nothing is stored.
            if (raw == next) {
                Store();
                sound_play_se(0, 1);
            }
        }
        return;
    }
    if (input.IsEnterPressed()) {
        sound_play_se(0, 0);
        if (row_ < kConfirmRow) {
            row_ = kConfirmRow;
        } else {
            decision_ = 0;
            phase_ = 4;
        }
    } else if (input.IsCancelPressed()) {
        sim_music_volume_set(kept_[0]);
        sim_effects_volume_set(kept_[1]);
        ApplyMusicVolume();
        sound_play_se(0, 2);
        decision_ = 1;
        phase_ = 4;
    }
}
