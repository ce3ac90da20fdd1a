/*
 * Shows play styles as texts with a kind picture, one style in the view and one per row in the
 * list. Both screens hold their text files from acquire to release, build the control in OnStart
 * and then copy the lines of a PlayStyleTexts into its text boxes. A style or member set before
 * the build is only stored, and the build ends by drawing it. The flag built_ keeps the drawing
 * code away from a control that does not exist yet.
 */
#include "standard/menu/event/PlayStyleScreens.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCommonPack = 155;
constexpr int32_t kNameFile = 364;
constexpr int32_t kSkillFile = 396;
constexpr int32_t kIconFile = 7;
constexpr int32_t kKindPart = 48;
constexpr int32_t kMarkPart = 53;
constexpr int32_t kBoxes[PlayStyleTexts::kTexts][2] = {{27, 28}, {32, 33}, {34, 35},
                                                       {36, 37}, {38, 39}, {40, 41}};
// Attach slots for the places at items 30, 31, 29 and 42.
constexpr int32_t kAttachSlots = 4;
constexpr int32_t kChars = 24;

FileBase* AcquireText(MenuScreen& s, int32_t id) {
    FileBase* f = ScreenAcquireFile(s.owner, id, s.heap);
    // A wait is registered only for a file that was obtained; the caller has to cope with null.
    if (f != nullptr) {
        s.AddResourceWait(f);
    }
    return f;
}

// Takes the pointer by reference so that the caller's member is cleared and a second release does
// nothing.
void ReleaseText(MenuScreen& s, FileBase*& f) {
    if (f != nullptr) {
        ScreenReleaseResource(s.owner, f);
        f = nullptr;
    }
}

}  // namespace

// --- view

void PlayStyleView::AcquireResources() {
    pack_.Acquire(*this, kPack);
    // The names file stands for the whole group, so a repeated call while it is held does not
    // acquire the files twice.
    if (names_ == nullptr) {
        HeapScope scope(heap);
        names_ = AcquireText(*this, kNameFile);
        skills_ = AcquireText(*this, kSkillFile);
        icons_ = AcquireText(*this, kIconFile);
    }
}

void PlayStyleView::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    texture_.Release();
    icon_.Close();
    pack_.Release(*this);
    ReleaseText(*this, names_);
    ReleaseText(*this, skills_);
    ReleaseText(*this, icons_);
    built_ = false;
}

void PlayStyleView::OnStart() {
    HeapScope scope(heap);
    // If either entry fails to open, built_ stays false and Redraw goes on filling texts_ without
    // touching the control.
    if (!pack_.Open(kLayout, "playstyle_layout", heap) ||
        !pack_.Open(kParts, "playstyle_parts", heap)) {
        return;
    }
    icon_.Open(kCommonPack, "playstyle_icon", heap);
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
    control.AllocPartSlots(2);
    control.AddPartInstance(1, pack_.Item(kParts, kKindPart), pack_.Set(kParts), 0);
    control.AddPartInstance(3, pack_.Item(kParts, kMarkPart), pack_.Set(kParts), 0);
    // The attach slots and one for each text box.
    control.AllocAttachSlots(kAttachSlots + PlayStyleTexts::kTexts);
    control.AllocTextBoxes(PlayStyleTexts::kTexts);
    for (const auto& b : kBoxes) {
        control.AddEmptyTextBox(b[0], b[1], 0, kChars);
    }
    built_ = true;
    Redraw();
}

void PlayStyleView::ShowStyle(int32_t style) {
    texts_.style = style;
    Redraw();
}

void PlayStyleView::Redraw() {
    const MessageTable names = MenuTextFileTable(names_);
    const MessageTable skills = MenuTextFileTable(skills_);
    texts_.Fill(texts_.style, names, skills);
    // Checked after Fill. A negative animation number skips the texture and the part animation,
    // but the texts are still set, so those of the previous style do not linger.
    if (texts_.animation >= 0 && FileBase::IsLoaded(icons_)) {
        texture_.LoadFromPack(texts_.style, icons_->GetData());
    }
    if (!built_) {
        return;
    }
    if (texts_.animation >= 0) {
        control.PlayPartAnimation(0, texts_.animation);
    }
    for (int32_t k = 0; k < PlayStyleTexts::kTexts; ++k) {
        control.SetText(k, texts_.text[k]);
    }
}

// --- list

void PlayStyleListScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    if (names_ == nullptr) {
        HeapScope scope(heap);
        names_ = AcquireText(*this, kNameFile);
        skills_ = AcquireText(*this, kSkillFile);
    }
}

void PlayStyleListScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // Released after the control, whose rows were given pointers to these parts.
    for (ListPart& p : parts_) {
        p.Release();
    }
    icon_.Close();
    pack_.Release(*this);
    ReleaseText(*this, names_);
    ReleaseText(*this, skills_);
    built_ = false;
}

void PlayStyleListScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "playstyle_layout", heap) ||
        !pack_.Open(kParts, "playstyle_parts", heap)) {
        return;
    }
    icon_.Open(kCommonPack, "playstyle_icon", heap);
    Build();
}

void PlayStyleListScreen::Build() {
    HeapScope scope(heap);
    control.Create(pack_.Item(kLayout, 21), pack_.Set(kLayout), Input(), 0, kRows, kRows, 1, kNone,
                   heap);
    for (int32_t r = 0; r < kRows; ++r) {
        control.AddRow(1 + r, 0, 0);
        ListPart& p = parts_[r];
        p.Create(pack_.Item(kParts, 54), pack_.Set(kParts), heap);
        // The order of the three sub-parts fixes their numbers: the mark is added last and is
        // therefore number 2, which FillRows switches on and off.
        p.AllocSubParts(3);
        p.AddSubPart(55, pack_.Item(kParts, 24), pack_.Set(kParts));
        p.AddSubPart(48, pack_.Item(kParts, kKindPart), pack_.Set(kParts));
        p.AddSubPart(43, pack_.Item(kParts, 43), pack_.Set(kParts));
        p.AllocAttachSlots(kAttachSlots + PlayStyleTexts::kTexts);
        p.AllocTextBoxes(PlayStyleTexts::kTexts);
        for (const auto& b : kBoxes) {
            p.AddEmptyTextBox(b[0], b[1], 0, kChars, 1);
        }
        // The attach call gets no row number, so it stays in the same pass as the AddRow for that
        // row.
        control.AttachRowPart(&p, 0);
    }
    built_ = true;
    FillRows();
}

void PlayStyleListScreen::SetMember(const SquadMember* member) {
    // Without a member each row falls back to style 0, so no style of the previous member stays
    // visible.
    for (int32_t k = 0; k < kRows; ++k) {
        styles_[k] = member != nullptr ? member->play_styles[k] : 0;
    }
    FillRows();
}

void PlayStyleListScreen::ClearHighlights() {
    // Neither this nor AddHighlight redraws. Marks change at the next FillRows, so set the
    // highlights before calling SetMember.
    std::memset(highlights_, 0, sizeof highlights_);
}

void PlayStyleListScreen::AddHighlight(int32_t style) {
    if (style == 0) {
        return;
    }
    // Takes the first free slot, 0 meaning free. When all slots are used the style is dropped, and
    // a style added twice uses two slots.
    for (int32_t& h : highlights_) {
        if (h == 0) {
            h = style;
            return;
        }
    }
}

bool PlayStyleListScreen::IsHighlighted(int32_t style) const {
    for (const int32_t h : highlights_) {
        // Free slots hold 0, so without the test for 0 a row with no style would count as
        // highlighted.
        if (style != 0 && h == style) {
            return true;
        }
    }
    return false;
}

void PlayStyleListScreen::FillRows() {
    const MessageTable names = MenuTextFileTable(names_);
    const MessageTable skills = MenuTextFileTable(skills_);
    for (int32_t r = 0; r < kRows; ++r) {
        // The row texts are filled even before the build, while the parts are touched only after
        // it; Build calls this again to show them.
        rows_[r].Fill(styles_[r], names, skills);
        if (!built_) {
            continue;
        }
        // A highlighted style shows its mark (sub-part 2).
        parts_[r].SetSubPartEnabled(2, IsHighlighted(styles_[r]) ? 1 : 0);
        for (int32_t k = 0; k < PlayStyleTexts::kTexts; ++k) {
            parts_[r].SetText(k, rows_[r].text[k]);
        }
    }
}
