/*
 * Turns cursor movement on two small grids into writes of the squad's active set and active
 * tactic. Both screens build their grid through OpenGrid and the cell tables below, and both
 * compare the cursor before and after the base Update to notice a move. A write reaches the squad
 * at once, without waiting for a decision, so taking a decision back has its own handling in each
 * ResetDecision.
 */
#include "standard/menu/match/tactics/PatternScreens.h"

#include "standard/sim/sim_club.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_match.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kMain = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kIdle = 0x10001;

struct SetCell {
    int32_t value, cell, closing, frame, extra, tinted;
};
constexpr SetCell kSetCells[2] = {{0, 10, 1, 5, 3, 9}, {1, 12, 2, 6, 4, 11}};
struct PatternCell {
    int32_t value, cell, mark, tinted;
};
constexpr PatternCell kPatternCells[3] = {{0, 17, 19, 18}, {1, 20, 22, 21}, {2, 23, 25, 24}};
struct ModeLook {
    int32_t idle, opening, closing;
};
constexpr ModeLook kModes[5] = {
    {0x10001, 0x10002, 0x10003}, {0x10001, 0x10001, 0x10003}, {5, 7, 5}, {5, 5, 3}, {6, 6, 4}};

}  // namespace

PatternGridScreen::~PatternGridScreen() {
    PatternGridScreen::ReleaseResources();
}

// The control goes before the pack because its parts were built from the pack's items. Destroying
// a PatternScreen runs this twice, from its own release and from the base destructor, so a
// repeated call has to be harmless.
void PatternGridScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

bool PatternGridScreen::OpenGrid(int32_t gridItem, int32_t cursorItem, int32_t frameItem,
                                 int32_t framePart, int32_t cells) {
    if (!pack_.Open(kMain, "pattern_layout", heap) || !pack_.Open(kParts, "pattern_parts", heap)) {
        return false;
    }
    // The colour is read once, while the grid is built; a squad set after OnStart does not change
    // the tint.
    if (squad_ != nullptr) {
        GetPaletteColor(tint_, sim_club_kit_color(squad_->club_id, 0));
    } else {
        tint_[0] = tint_[1] = tint_[2] = tint_[3] = 255;
    }
    colour_.SetColor(tint_);
    control.Create(pack_.Item(kParts, gridItem), pack_.Set(kParts), Input(), 0, 3, 0, kCancel, 2,
                   heap, 1);
    control.CreateCarrierLayout(pack_.Item(kMain, 0), pack_.Set(kMain), cursorItem);
    control.CreateCursorFrame(pack_.Item(kParts, frameItem), pack_.Set(kParts), framePart);
    control.AllocCells(cells);
    return true;
}

void PatternGridScreen::Tint(int32_t partId) {
    if (DrawObjectQlvBase* main = const_cast<DrawObjectQlvBase*>(control.Main())) {
        main->SetPartModifierById(partId, &colour_);
    }
}

void PatternSetScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenGrid(0, 1, 13, kSetCells[0].cell, 2)) {
        return;
    }
    for (const SetCell& c : kSetCells) {
        control.AddCell(c.value, c.cell, nullptr, c.frame, 0);
        Tint(c.tinted);
    }
    // The mode may have been chosen before the grid existed, so its animations are handed over
    // here.
    SetMode(mode_);
}

// A mode outside 0..4, say 7, gets the looks of mode 0 but stays 7 in mode_, so the mode tests in
// AcceptSelection, ResetDecision and Commit do not match it.
void PatternSetScreen::SetMode(int32_t mode) {
    mode_ = mode;
    const ModeLook& m = kModes[mode >= 0 && mode < 5 ? mode : 0];
    control.SetStateAnimations(m.idle, m.opening, m.closing);
}

void PatternSetScreen::ActivateCursorSet() {
    const int32_t cursor = control.GetCursor();
    if (squad_ != nullptr && cursor >= 0 && cursor < 2) {
        sim_set_active_lineup(*squad_, kSetCells[cursor].value);
    }
}

void PatternSetScreen::Update() {
    const int32_t before = control.GetCursor();
    PatternGridScreen::Update();
    if (control.GetCursor() != before) {
        ActivateCursorSet();
    }
}

// In modes 0 and 1 the closing animation follows the cell taken: 1 for cell 0, 2 for cell 1. The
// other modes keep the closing look from SetMode.
int32_t PatternSetScreen::AcceptSelection(int32_t cell) {
    if ((mode_ == 0 || mode_ == 1) && cell >= 0 && cell < 2) {
        const ModeLook& m = kModes[mode_];
        control.SetStateAnimations(m.idle, m.opening, kSetCells[cell].closing);
    }
    return 1;
}

// Modes 2 and 3 go back to set 0 and mode 4 to set 1, whatever the cursor made active; modes 0 and
// 1 leave the active set alone.
void PatternSetScreen::ResetDecision() {
    if (squad_ != nullptr && mode_ == 4) {
        sim_set_active_lineup(*squad_, 1);
    } else if (squad_ != nullptr && (mode_ == 2 || mode_ == 3)) {
        sim_set_active_lineup(*squad_, 0);
    }
    PatternGridScreen::ResetDecision();
}

void PatternSetScreen::Commit() {
    if (mode_ == 3 || mode_ == 4) {
        const ModeLook& m = kModes[mode_];
        control.SetStateAnimations(m.idle, m.opening, kIdle);
    }
    // Written even if the cursor never moved, a case that Update passes over.
    ActivateCursorSet();
}

PatternScreen::~PatternScreen() {
    PatternScreen::ReleaseResources();
}

void PatternScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    for (PanelPart& m : marks_) {
        m.Release();
    }
    PatternGridScreen::ReleaseResources();
}

void PatternScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenGrid(15, 2, 26, kPatternCells[0].cell, kPatterns)) {
        return;
    }
    control.AllocFixedParts(kPatterns);
    for (int32_t i = 0; i < kPatterns; ++i) {
        const PatternCell& c = kPatternCells[i];
        control.AddCell(c.value, c.cell, nullptr, c.cell, 0);
        Tint(c.tinted);
        marks_[i].Create(pack_.Item(kParts, 27), pack_.Set(kParts), heap);
        control.AddFixedPart(c.mark, &marks_[i]);
    }
    Refresh();
}

// A marked_ that matches no cell, such as its initial -1, puts the mark on cell 0. With marked_ 2,
// cell 2 plays 28 and the other two play 29.
void PatternScreen::Refresh() {
    int32_t markedCell = 0;
    for (int32_t i = 0; i < kPatterns; ++i) {
        if (kPatternCells[i].value == marked_) {
            markedCell = i;
        }
    }
    for (int32_t i = 0; i < kPatterns; ++i) {
        marks_[i].PlayAnimation(i == markedCell ? 28 : 29);
    }
}

int32_t PatternScreen::MarkAnimation(int32_t i) const {
    return i >= 0 && i < kPatterns && marks_[i].Main() != nullptr
               ? marks_[i].Main()->GetAnimationId()
               : -1;
}

void PatternScreen::Update() {
    const int32_t before = control.GetCursor();
    PatternGridScreen::Update();
    const int32_t cursor = control.GetCursor();
    // The pending flag lets the first update after construction or a reset write the pattern
    // without a cursor move.
    if ((cursor != before || applyPending_) && squad_ != nullptr && cursor >= 0 &&
        cursor < kPatterns) {
        sim_set_active_tactic(*squad_, kPatternCells[cursor].value);
    }
    applyPending_ = false;
}

void PatternScreen::ResetDecision() {
    if (squad_ != nullptr) {
        // The mark is taken from the squad here and not in Update, so it stays put while the
        // cursor makes other patterns active.
        marked_ = sim_active_lineup(*squad_).active_tactic;
    }
    Refresh();
    PatternGridScreen::ResetDecision();
    applyPending_ = true;
}
