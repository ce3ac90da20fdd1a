/*
 * Builds two text lists from constant tables and runs a two-row option screen driven by phase_.
 * The lists share one base class and differ in the header, texts and styles they hand to it. The
 * option screen requests its pack first, because OnStart creates the drawables from it. Update
 * then carries phase_ from opening (2) through input (3) to decided (4), Close moves it to closing
 * (5), and Update ends that in closed (6). The choice stays in decidedRow_ and decidedOption_
 * until Open clears it.
 */
#include "standard/menu/system/SettingsScreens.h"

#include "standard/app/TaskBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/sound.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kSettingsTexts[6] = {156, 157, 160, 161, 162, 163};
// Matches kSettingsTexts index by index. The single 0 gives the second row, text 157, the plain
// look in OnStart; the same text heads SettingsSubMenuList.
constexpr int32_t kSettingsStyles[6] = {1, 0, 1, 1, 1, 1};
constexpr int32_t kSubTexts[2] = {158, 159};
constexpr int32_t kSubStyles[2] = {1, 1};

}  // namespace

CommonTextListScreen::CommonTextListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t header,
                                           const int32_t* texts, const int32_t* styles,
                                           int32_t rows, uint32_t flags)
    : MenuListScreen(owner, id, heap), headerText_(header), rows_(rows), flags_(flags) {
    // The tables are copied, so the caller's arrays need not outlive the constructor.
    for (int32_t i = 0; i < rows && i < kMaxRows; ++i) {
        texts_[i] = texts[i];
        styles_[i] = styles[i];
    }
}

// The header and entries go before the layouts they were created from are closed.
void CommonTextListScreen::ReleaseResources() {
    header_.Release();
    for (ListPart& e : entries_) {
        e.Release();
    }
    control.Release();
    layout_.Close();
    parts_.Close();
    cursor_.Close();
}

void CommonTextListScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kCommonPack, "cmn_menu_layout", heap);
    parts_.Open(kCommonPack, "cmn_menu_parts", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    control.Create(layout_.FirstItem(), layout_.Set(), &input, flags_, 9, rows_, 1, rows_, heap);
    // Registers row places on layout parts 2 to 10 whatever rows_ is; the loop further down fills
    // just the first rows_ of them.
    for (int32_t r = 0; r < 9; ++r) {
        control.AddRow(2 + r, 0, 0);
    }
    header_.Create(parts_.Item(0), parts_.Set(), heap);
    header_.AllocAttachSlots(1);
    header_.AllocTextBoxes(1);
    header_.AddTextBox(2, 3, GetCommonText(headerText_), 1, 8, 2);
    control.AddFixedPart(1, &header_, 0, 0);
    for (int32_t i = 0; i < rows_; ++i) {
        ListPart& e = entries_[i];
        // Style 0 takes item 10 with cursor part 12 and text parts 13 and 14; other styles take
        // item 4 with 6, 7 and 8. The numbers belong together, so change them as a set.
        const bool plain = styles_[i] == 0;
        e.Create(parts_.Item(plain ? 10 : 4), parts_.Set(), heap);
        e.SetCursorLayout(plain ? 12 : 6, cursor_.Item(1), cursor_.Set());
        e.AllocAttachSlots(1);
        e.AllocTextBoxes(1);
        e.AddTextBox(plain ? 13 : 7, plain ? 14 : 8, GetCommonText(texts_[i]), 0, 18, 1);
        e.tag = plain ? 1 : 0;
        control.AttachRowPart(&e, 0);
    }
}

SettingsMenuListScreen::SettingsMenuListScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : CommonTextListScreen(owner, id, heap, 155, kSettingsTexts, kSettingsStyles, 6, 1) {}

SettingsSubMenuList::SettingsSubMenuList(TaskBase* owner, int32_t id, CHeap* heap)
    : CommonTextListScreen(owner, id, heap, 157, kSubTexts, kSubStyles, 2, 1) {}

// Installed-data setting.

void InstallDataSettingScreen::AcquireResources() {
    pack_ = owner != nullptr ? owner->AcquireResource(kPack, heap, 0) : nullptr;
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        // Registers the pack as something this screen waits for, since OnStart opens its layouts
        // from it.
        AddResourceWait(pack_);
    }
}

// Pointers and titleMade_ are reset as they are released, so the destructor's call after an
// earlier one does not destroy the drawables or give back the pack twice.
void InstallDataSettingScreen::ReleaseResources() {
    for (DrawObjectQlvBase** o : {&main_, &frame_, &cursor_, &options_[0], &options_[1]}) {
        DrawObjectQlvBase::Destroy(*o);
        *o = nullptr;
    }
    if (titleMade_) {
        title_.Release();
        titleMade_ = false;
    }
    layout_.Close();
    parts_.Close();
    if (owner != nullptr && pack_ != nullptr) {
        owner->ReleaseResource(pack_);
    }
    pack_ = nullptr;
}

void InstallDataSettingScreen::Play(DrawObjectQlvBase* o, int32_t id) {
    DrawObjectQlvBase::PlayAnimation(o, id);
}

void InstallDataSettingScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kPack, "layout", heap);
    parts_.Open(kPack, "parts", heap);
    main_ = layout_.Create(0, heap);
    Play(main_, 0x10000);
    frame_ = parts_.Create(0, heap);
    cursor_ = parts_.Create(8, heap);
    options_[0] = parts_.Create(9, heap);
    options_[1] = parts_.Create(10, heap);
    for (DrawObjectQlvBase* o : options_) {
        if (o != nullptr) {
            o->SetPartsSortPriority(2);
        }
    }
    title_.Create(heap, 50, 0);
    titleMade_ = true;
    char16_t text[21];
    // Copies at most 20 units, leaving the last of the 21 for the terminator. A null text gives an
    // empty title.
    const char16_t* t = GetCommonText(250);
    int32_t n = 0;
    for (; t != nullptr && n < 20 && t[n] != 0; ++n) {
        text[n] = t[n];
    }
    text[n] = 0;
    title_.SetText(text);
    Play(frame_, 0x10002);
    Play(cursor_, 0x10004);
    phase_ = 2;
    ApplyInitial();
    ShowOption();
}

// Negative initial values mean 0. There is no upper limit here, and Update indexes options_ with
// option_, so the initial option must not exceed 1.
void InstallDataSettingScreen::ApplyInitial() {
    row_ = initialRow_ < 0 ? 0 : initialRow_;
    option_ = initialOption_ < 0 ? 0 : initialOption_;
}

void InstallDataSettingScreen::ShowOption() {
    for (int32_t i = 0; i < 2; ++i) {
        if (options_[i] != nullptr) {
            options_[i]->SelectAnimationByName(i == option_ ? "active_stay" : "stay");
            options_[i]->SetTime(0);
        }
    }
}

void InstallDataSettingScreen::Update() {
    ScreenDraw2D().ResetTransform();
    bool ended = true;
    for (DrawObjectQlvBase* o : {main_, frame_, cursor_}) {
        if (o != nullptr) {
            o->Update();
            // Advance stands left of && so that each drawable is advanced even after an earlier
            // one reported it is still running. A missing drawable counts as ended.
            ended = o->Advance(0) != 0 && ended;
        }
    }
    switch (phase_) {
        case 2:
            if (ended) {
                Play(frame_, 0x10001);
                Play(cursor_, 0x10005);
                phase_ = 3;
            }
            break;
        // Handles one input per update, in the order enter, cancel, vertical, horizontal. Phase 4
        // has no case, so once decided the screen ignores input until it is closed.
        case 3: {
            if (decidedRow_ != kNone) {
                break;
            }
            if (input.IsEnterPressed()) {
                sound_play_se(0, 0);
                // Enter on the option row just moves down to the confirm row; a second enter there
                // decides.
                if (row_ == 0) {
                    row_ = 1;
                } else {
                    decidedRow_ = 1;
                    decidedOption_ = option_;
                    phase_ = 4;
                }
                break;
            }
            if (input.IsCancelPressed()) {
                sound_play_se(0, 2);
                // Cancel reports the initial values instead of the current ones: starting at
                // option 0 and moving to 1, a cancel still yields 0.
                decidedRow_ = initialRow_ < 0 ? 0 : initialRow_;
                decidedOption_ = initialOption_ < 0 ? 0 : initialOption_;
                phase_ = 4;
                break;
            }
            const int32_t v = input.IsRepeat(kPadDown) ? 1 : (input.IsRepeat(kPadUp) ? -1 : 0);
            if (v != 0) {
                const int32_t next = row_ + v;
                // No wrap at the ends: up on row 0 changes nothing and plays no sound, yet still
                // uses up this update's input.
                if (next >= 0 && next <= 1) {
                    row_ = next;
                    sound_play_se(0, 1);
                }
                break;
            }
            const int32_t h = input.IsPressed(kPadRight) ? 1 : (input.IsPressed(kPadLeft) ? -1 : 0);
            if (h != 0 && row_ == 0) {
                const int32_t next = option_ + h;
                if (next >= 0 && next <= 1) {
                    // The option being left must be played before option_ changes, and the newly
                    // chosen one after it, as both calls index by option_.
                    Play(options_[option_], 0x10006);
                    Play(cursor_, 0x10004);
                    option_ = next;
                    Play(options_[option_], 0x10004);
                    sound_play_se(0, 1);
                }
            }
            break;
        }
        case 5:
            if (ended) {
                phase_ = 6;
            }
            break;
        default:
            break;
    }
}

void InstallDataSettingScreen::DrawContents() {
    for (DrawObjectQlvBase* o : {main_, frame_, cursor_, options_[0], options_[1]}) {
        DrawObjectQlvBase::AddToScene(o);
    }
}

// phase_ counts only once the screen has started; before that the loading and ready states pass
// through, and any other state reads as 7.
int32_t InstallDataSettingScreen::GetStatus() {
    if (state == kStarted) {
        return phase_;
    }
    return state == kLoading || state == kReady ? state : 7;
}

void InstallDataSettingScreen::Open() {
    decidedRow_ = decidedOption_ = kNone;
    ApplyInitial();
    if (phase_ == 1 || phase_ == 5 || phase_ == 6) {
        phase_ = 2;
        Play(frame_, 0x10002);
        Play(cursor_, 0x10004);
    }
}

void InstallDataSettingScreen::Close() {
    // Also accepts phase 2, so a screen can be closed while its opening animation is still
    // running. Phases outside 2 to 4 are left alone, so a repeated call does not restart the
    // closing animation.
    if (phase_ >= 2 && phase_ <= 4) {
        phase_ = 5;
        Play(frame_, 0x10003);
        Play(cursor_, 0x10006);
    }
}

// Puts all five drawables on one priority, replacing the 2 that OnStart gave the options. The
// value is cut to a byte, so 256 becomes 0.
void InstallDataSettingScreen::SetSortLayer(int32_t layer) {
    for (DrawObjectQlvBase* o : {main_, frame_, cursor_, options_[0], options_[1]}) {
        if (o != nullptr) {
            o->SetPartsSortPriority(static_cast<uint8_t>(layer));
        }
    }
}
