/*
 * Shows a member's play styles as a row of panels and writes the chosen slot back to the member.
 * Rebuild packs the filled slots into consecutive panels and records in slots_ which slot each one
 * shows; cursor, marks and decisions all go through that mapping. Records may be set before or
 * after the start: until built_ is set, Rebuild prepares only the data, and OnStart runs it again
 * to fill the panels. ShowChosen has to follow Rebuild, which renews the mapping and resets the
 * cursor.
 */
#include "standard/menu/match/tactics/PlaystyleScreen.h"

#include "standard/app/MenuTextFile.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCommonPack = 155;
// Names, effect texts, icons.
constexpr int32_t kFiles[3] = {364, 396, 7};
constexpr int32_t kRowItem = 54;
constexpr int32_t kRowCursorPart = 55;
constexpr int32_t kCursorItem = 21;
constexpr int32_t kPanelItem = 24;
constexpr int32_t kLevelItem = 48;
constexpr int32_t kChosenItem = 43;
constexpr int32_t kNewItem = 53;
constexpr int32_t kSubPartPlaces[4] = {30, 31, 29, 42};
constexpr int32_t kBoxes[PlayStyleTexts::kTexts][2] = {{27, 28}, {32, 33}, {34, 35},
                                                       {36, 37}, {38, 39}, {40, 41}};
constexpr int32_t kChars = 24;
constexpr int32_t kTextStyle = 18;

// Row n - 1 holds the places for n styles, and the row item is the panel item less 9. Odd counts
// use the even panel items around 16, even counts the odd ones between: two styles stand at 15 and
// 17, three at 14, 16 and 18.
constexpr PlaystyleScreen::Place kPlaces[5][5] = {
    {{16, 7}},
    {{15, 6}, {17, 8}},
    {{14, 5}, {16, 7}, {18, 9}},
    {{13, 4}, {15, 6}, {17, 8}, {19, 10}},
    {{12, 3}, {14, 5}, {16, 7}, {18, 9}, {20, 11}},
};

}  // namespace

PlaystyleScreen::~PlaystyleScreen() {
    PlaystyleScreen::ReleaseResources();
}

// Both arguments are clamped, so the zero-filled tail of a table row is never returned: count 2
// with k 4 gives the place of k 1.
const PlaystyleScreen::Place& PlaystyleScreen::PlaceOf(int32_t count, int32_t k) {
    const int32_t n = count < 1 ? 1 : (count > kStyles ? kStyles : count);
    return kPlaces[n - 1][k < 0 ? 0 : (k >= n ? n - 1 : k)];
}

void PlaystyleScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    HeapScope scope(heap);
    for (int32_t i = 0; i < 3; ++i) {
        // A file already held is not acquired again, so each one is released once in
        // ReleaseResources.
        if (files_[i] == nullptr) {
            files_[i] = ScreenAcquireFile(owner, kFiles[i], heap);
            if (files_[i] != nullptr) {
                AddResourceWait(files_[i]);
            }
        }
    }
}

// Goes from user to used: the control before its rows and panels, each image before the texture it
// is bound to, and the packs after the parts made from them. Clearing built_ keeps a later Rebuild
// away from the released panels.
void PlaystyleScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    for (int32_t k = 0; k < kStyles; ++k) {
        rows_[k].Release();
        panels_[k].Release();
        images_[k].Unbind();
        icons_[k].Release();
    }
    icon_.Close();
    pack_.Release(*this);
    for (FileBase*& f : files_) {
        if (f != nullptr) {
            ScreenReleaseResource(owner, f);
            f = nullptr;
        }
    }
    built_ = false;
}

void PlaystyleScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "playstyle_layout", heap) ||
        !pack_.Open(kParts, "playstyle_parts", heap)) {
        return;
    }
    icon_.Open(kCommonPack, "playstyle_icon", heap);
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, kStyles, kStyles, kStyles,
                   kCancel, heap);
    control.CreateFrameLayout(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
    for (int32_t k = 0; k < kStyles; ++k) {
        ListPart& row = rows_[k];
        row.Create(pack_.Item(kParts, kRowItem), pack_.Set(kParts), heap);
        row.SetCursorLayout(kRowCursorPart, pack_.Item(kParts, kCursorItem), pack_.Set(kParts));
        PanelPart& p = panels_[k];
        p.Create(pack_.Item(kParts, kPanelItem), pack_.Set(kParts), heap);
        p.AllocSubParts(4);
        icons_[k].CreateTexture();
        images_[k].Bind(icons_[k].GetTextureId(), heap);
        // The order of these calls fixes the sub-part indexes used later: 0 icon, 1 level, 2
        // chosen mark, 3 the slot for the new flag.
        p.AddSubPart(kSubPartPlaces[0], icon_.Item(0), &images_[k]);
        p.AddSubPart(kSubPartPlaces[1], pack_.Item(kParts, kLevelItem), pack_.Set(kParts));
        p.AddSubPart(kSubPartPlaces[2], pack_.Item(kParts, kChosenItem), pack_.Set(kParts));
        p.AddSubPartSlot(kSubPartPlaces[3]);
        p.AllocAttachSlots(PlayStyleTexts::kTexts);
        p.AllocTextBoxes(PlayStyleTexts::kTexts);
        for (int32_t b = 0; b < PlayStyleTexts::kTexts; ++b) {
            p.AddEmptyTextBox(kBoxes[b][0], kBoxes[b][1], b == 0 ? 1 : 0, kChars, kTextStyle);
        }
    }
    // Must be set before Rebuild, which otherwise stops ahead of the panels.
    built_ = true;
    Rebuild();
    ShowChosen();
}

void PlaystyleScreen::SetRecords(SquadMember* shown, const SquadMember* marked) {
    shown_ = shown;
    marked_ = marked;
    Rebuild();
    ShowChosen();
}

void PlaystyleScreen::ClearNewMarks() {
    for (int32_t& m : newMarks_) {
        m = 0;
    }
}

// Zero means a free entry, which is why style 0 cannot be kept. Duplicates are not looked for, so
// a style added twice takes two entries. The flag appears with the next Rebuild.
void PlaystyleScreen::AddNewMark(int32_t style) {
    if (style == 0) {
        return;
    }
    for (int32_t& m : newMarks_) {
        if (m == 0) {
            m = style;
            return;
        }
    }
}

bool PlaystyleScreen::IsNew(int32_t style) const {
    for (const int32_t m : newMarks_) {
        // Without the test for 0, an empty style would match the unused entries.
        if (style != 0 && m == style) {
            return true;
        }
    }
    return false;
}

// Slots holding 7, 0, 9, 0, 0 become panel 0 for slot 0 and panel 1 for slot 2, with count_ 2.
// Without a record the previous contents stay.
void PlaystyleScreen::Rebuild() {
    if (shown_ == nullptr) {
        return;
    }
    const MessageTable names = MenuTextFileTable(files_[0]);
    const MessageTable effects = MenuTextFileTable(files_[1]);
    int32_t n = 0;
    for (int32_t s = 0; s < kStyles; ++s) {
        const int32_t style = shown_->play_styles[s];
        if (style == 0) {
            continue;
        }
        texts_[n].Fill(style, names, effects);
        slots_[n] = s;
        newShown_[n] = IsNew(style) ? 1 : 0;
        ++n;
    }
    // Unused panels lose their old slot, flag and texts, so nothing of a member with more styles
    // lingers.
    for (int32_t k = n; k < kStyles; ++k) {
        slots_[k] = -1;
        newShown_[k] = 0;
        texts_[k] = PlayStyleTexts();
    }
    count_ = n;
    if (!built_) {
        return;
    }
    HeapScope scope(heap);
    for (int32_t k = 0; k < n; ++k) {
        PanelPart& p = panels_[k];
        if (FileBase::IsLoaded(files_[2])) {
            icons_[k].LoadFromPack(texts_[k].style, files_[2]->GetData());
            images_[k].Rebind();
        }
        // A style without a master record has animation -1 and leaves the level part as it was.
        if (texts_[k].animation >= 0) {
            p.PlaySubPartAnimation(1, texts_[k].animation);
        }
        for (int32_t b = 0; b < PlayStyleTexts::kTexts; ++b) {
            p.SetText(b, texts_[k].text[b]);
        }
        // Done for old styles too, since the same panel may have carried the flag for a new style
        // before.
        p.ReplaceSubPart(3, newShown_[k] != 0 ? pack_.Item(kParts, kNewItem) : nullptr,
                         pack_.Set(kParts));
    }
    // The places depend on the number of styles, so rows and panels are detached and attached
    // afresh instead of being moved.
    control.ClearRows();
    control.FreeFixedParts();
    control.ResetCursor();
    for (int32_t k = 0; k < n; ++k) {
        const Place& place = PlaceOf(n, k);
        control.AddRow(place.rowItem, 0, 0);
        control.AttachRowPart(&rows_[k], 0);
        control.AddFixedPart(place.panelItem, &panels_[k], 0, 0);
    }
    control.SetLayer(static_cast<uint8_t>(sortLayer));
}

int32_t PlaystyleScreen::SlotOfPanel(int32_t panel) const {
    return panel >= 0 && panel < count_ ? slots_[panel] : -1;
}

// The search stops at count_, so the -1 kept for unused panels is not taken for a slot.
int32_t PlaystyleScreen::PanelOfSlot(int32_t slot) const {
    for (int32_t k = 0; k < count_; ++k) {
        if (slots_[k] == slot) {
            return k;
        }
    }
    return -1;
}

int32_t PlaystyleScreen::ChosenMarkOf(int32_t panel) const {
    return panel >= 0 && panel < kStyles ? marks_[panel] : 0;
}

bool PlaystyleScreen::IsNewMarked(int32_t panel) const {
    return panel >= 0 && panel < kStyles && newShown_[panel] != 0;
}

const PlayStyleTexts& PlaystyleScreen::Texts(int32_t panel) const {
    return texts_[panel < 0 || panel >= kStyles ? 0 : panel];
}

void PlaystyleScreen::ShowChosen() {
    if (marked_ == nullptr) {
        return;
    }
    // The record keeps the style's slot; the panels skip empty slots.
    const int32_t chosen = PanelOfSlot(marked_->play_style_index);
    if (chosen >= 0) {
        SetCursor(chosen);
        // A list not yet opening takes the cursor once it is.
        pendingCursor_ = control.GetPhase() == 0 ? chosen : -1;
    }
    // If the marked record's slot holds no style, chosen is -1 and every shown panel gets the
    // other mark.
    for (int32_t k = 0; k < count_; ++k) {
        marks_[k] = k == chosen ? kChosenMark : kOtherMark;
        if (built_) {
            panels_[k].PlaySubPartAnimation(2, marks_[k]);
        }
    }
}

// The member stores a slot, not a panel: with styles in slots 0 and 2, taking panel 1 writes 2.
// Other modes, and a panel that shows nothing, write nothing, yet the decision is still accepted
// with 1.
int32_t PlaystyleScreen::ConfirmDecision(int32_t selection) {
    if (selection == kCancel) {
        return 1;
    }
    const int32_t panel = selection < 0 ? 0 : (selection > kStyles - 1 ? kStyles - 1 : selection);
    const int32_t slot = SlotOfPanel(panel);
    if ((mode_ == 0 || mode_ == 1) && shown_ != nullptr && slot >= 0) {
        shown_->play_style_index = static_cast<uint8_t>(slot);
    }
    return 1;
}

void PlaystyleScreen::Update() {
    MenuListScreen::Update();
    // Tested after the base update so that a phase change made there counts in the same frame;
    // clearing the value makes this happen once.
    if (pendingCursor_ >= 0 && control.GetPhase() != 0) {
        SetCursor(pendingCursor_);
        pendingCursor_ = -1;
    }
}

void PlaystyleScreen::ResetDecision() {
    Rebuild();
    MenuListScreen::ResetDecision();
    // Comes last because Rebuild has put the cursor back to its start.
    ShowChosen();
}

void PlaystyleScreen::SetSortLayer(int32_t layer) {
    MenuListScreen::SetSortLayer(layer);
    for (int32_t k = 0; k < kStyles; ++k) {
        rows_[k].SetLayer(static_cast<uint8_t>(layer));
        panels_[k].SetLayer(static_cast<uint8_t>(layer));
    }
}
