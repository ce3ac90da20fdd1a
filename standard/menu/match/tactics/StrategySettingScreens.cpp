/*
 * Edits the six slider levels of a squad's active tactic, either by whole presets or one level at
 * a time. The choice screens take a preset for one half of the sliders from the row under the
 * cursor, the info screen names the presets that the current levels amount to, and the detail
 * screen steps single levels with left and right. They share no state but the squad's settings, so
 * each one derives what it shows from those bytes. Derived values are refreshed on request, while
 * edits are made in Update as the cursor or the pad changes.
 */
#include "standard/menu/match/tactics/StrategySettingScreens.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/TacticsSliderCells.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/PresetLookups.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kMain = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kChars = 24;
constexpr int32_t kTextStyle = 18;
// A vertical list: up and down move, two frames of glide, one column.
constexpr int32_t kLineMode = 3;
constexpr int32_t kGlide = 2;
constexpr int32_t kIdle = 0x10001;
constexpr int32_t kLeftRun = 24;
constexpr int32_t kRightRun = 25;

// Both descriptors fill six rows; the closing flag selects the preset group, false for A and true
// for B.
const SimpleSettingChoiceScreen::Descriptor kChoiceA = {110,
                                                        0,
                                                        3,
                                                        162,
                                                        163,
                                                        6,
                                                        {{112, 113, 124, 130, 1},
                                                         {114, 115, 125, 131, 2},
                                                         {116, 117, 126, 132, 3},
                                                         {118, 119, 127, 133, 4},
                                                         {120, 121, 128, 134, 5},
                                                         {122, 123, 129, 135, 6}},
                                                        false};
const SimpleSettingChoiceScreen::Descriptor kChoiceB = {136,
                                                        0,
                                                        4,
                                                        162,
                                                        164,
                                                        6,
                                                        {{138, 139, 150, 156, 1},
                                                         {140, 141, 151, 157, 2},
                                                         {142, 143, 152, 158, 3},
                                                         {144, 145, 153, 159, 4},
                                                         {146, 147, 154, 160, 5},
                                                         {148, 149, 155, 161, 6}},
                                                        true};

// The repeat test lets a held button go on stepping; without a pad nothing counts as pressed.
bool PressedOrRepeat(PadInput* pad, int32_t button) {
    return pad != nullptr && (pad->IsPressed(button) || pad->IsRepeat(button));
}

}  // namespace

// The states lie five to a panel, so sub-part 3 of panel 2 shows states[13]. If no states are
// produced the panels keep their last look, and a null panel is skipped without shifting the
// others.
void ShowTacticSliderLevels(const SquadRecord* squad, PanelPart* const panels[6]) {
    int32_t states[kTacticsSliderCells];
    if (TacticSliderLevelStates(states, squad) == 0) {
        return;
    }
    for (int32_t i = 0; i < 6; ++i) {
        if (panels[i] == nullptr) {
            continue;
        }
        for (int32_t j = 0; j < 5; ++j) {
            panels[i]->PlaySubPartAnimation(j, states[5 * i + j]);
        }
    }
}

StrategyGridScreen::~StrategyGridScreen() {
    StrategyGridScreen::ReleaseResources();
}

// Derived screens release their own parts and then call this, and the destructors call it again,
// so it has to stand being run more than once.
void StrategyGridScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

// On false no grid has been created, and the caller must stop before adding cells. The cell count
// has to cover every AddCell that follows.
bool StrategyGridScreen::OpenGrid(const char* layout, const char* parts, int32_t gridItem,
                                  int32_t cursorItem, int32_t cells) {
    if (!pack_.Open(kMain, layout, heap) || !pack_.Open(kParts, parts, heap)) {
        return false;
    }
    control.Create(pack_.Item(kParts, gridItem), pack_.Set(kParts), Input(), 0, kLineMode, 0,
                   kCancel, kGlide, heap, 1);
    control.CreateCarrierLayout(pack_.Item(kMain, 0), pack_.Set(kMain), cursorItem);
    control.AllocCells(cells);
    return true;
}

void SimpleSettingMenuScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenGrid("simple_setting_layout", "simple_setting_parts", 98, 1, 3)) {
        return;
    }
    control.CreateCursorFrame(pack_.Item(kParts, 109), pack_.Set(kParts), 100);
    control.AllocAttachSlots(3);
    control.AllocTextBoxes(3);
    for (int32_t i = 0; i < 3; ++i) {
        // Row 1, for example, writes common text 75 between parts 105 and 106 and sits on cell
        // part 101.
        control.AddTextBox(103 + 2 * i, 104 + 2 * i, GetCommonText(74 + i), 1, kChars);
        control.SetTextBoxFontSize(i, kTextStyle);
        control.AddCell(i, 100 + i, nullptr, 100 + i, 0);
    }
}

SimpleSettingChoiceScreen::SimpleSettingChoiceScreen(TaskBase* owner, int32_t id, CHeap* heap,
                                                     const Descriptor& d)
    : StrategyGridScreen(owner, id, heap), desc_(d) {}

SimpleSettingChoiceScreenA::SimpleSettingChoiceScreenA(TaskBase* owner, int32_t id, CHeap* heap)
    : SimpleSettingChoiceScreen(owner, id, heap, kChoiceA) {}

SimpleSettingChoiceScreenB::SimpleSettingChoiceScreenB(TaskBase* owner, int32_t id, CHeap* heap)
    : SimpleSettingChoiceScreen(owner, id, heap, kChoiceB) {}

SimpleSettingChoiceScreen::~SimpleSettingChoiceScreen() {
    SimpleSettingChoiceScreen::ReleaseResources();
}

void SimpleSettingChoiceScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // The control holds pointers to these markers as fixed parts, so it is released ahead of them.
    for (StatePart& m : markers_) {
        m.Release();
    }
    StrategyGridScreen::ReleaseResources();
}

void SimpleSettingChoiceScreen::OnStart() {
    HeapScope scope(heap);
    // The count is capped at kRows because the descriptor rows and the markers are indexed with
    // it.
    const int32_t rows = desc_.rowCount < kRows ? desc_.rowCount : kRows;
    if (!OpenGrid("simple_setting_layout", "simple_setting_parts", desc_.gridItem,
                  desc_.cursorVariant, rows)) {
        return;
    }
    control.CreateCursorFrame(pack_.Item(kParts, desc_.cellItem), pack_.Set(kParts),
                              desc_.rows[0].cell);
    control.AllocAttachSlots(rows);
    control.AllocTextBoxes(rows);
    control.AllocFixedParts(rows);
    for (int32_t r = 0; r < rows; ++r) {
        const Row& row = desc_.rows[r];
        control.AddCell(r, row.cell, nullptr, row.cell, 0);
        control.AddTextBox(row.textA, row.textB, RowText(r), 0, kChars);
        control.SetTextBoxFontSize(r, kTextStyle);
        markers_[r].Create(pack_.Item(kParts, desc_.markerItem), pack_.Set(kParts), heap);
        control.AddFixedPart(row.marker, &markers_[r]);
    }
    Refresh();
}

// The text id is the row's preset number, looked up in table 0 for group A and table 1 for group
// B, so a label always belongs to the preset that Apply writes.
const char16_t* SimpleSettingChoiceScreen::RowText(int32_t row) const {
    if (row < 0 || row >= kRows) {
        return kMessageEmptyText;
    }
    const MessageTable table = PackMessageTable(messages_, desc_.groupB ? 1 : 0);
    return MessageTable::GetText(&table, desc_.rows[row].preset, nullptr);
}

// Turns the levels of the mark_ squad back into a preset number and marks the row carrying it.
// That squad is set apart from write_, and Apply does not come here, so moving the cursor does not
// by itself move the mark.
void SimpleSettingChoiceScreen::Refresh() {
    if (mark_ == nullptr) {
        return;
    }
    const uint8_t* sliders = sim_active_tactic(*mark_).settings;
    const int32_t current =
        desc_.groupB ? TacticPresetIndexB(sliders) : TacticPresetIndexA(sliders);
    // Runs over all kRows, so that markers past the descriptor's rows are switched off; the count
    // is tested before the row is read.
    for (int32_t r = 0; r < kRows; ++r) {
        marked_[r] = r < desc_.rowCount && desc_.rows[r].preset == current;
        markers_[r].SetEnabled(marked_[r] ? 1 : 0);
    }
}

// Copies the three values of the cursor row's preset into the active tactic. Preset 0 and a preset
// without values leave the sliders as they are.
void SimpleSettingChoiceScreen::Apply() {
    const int32_t cursor = control.GetCursor();
    if (write_ == nullptr || cursor < 0 || cursor >= desc_.rowCount || cursor >= kRows) {
        return;
    }
    const uint8_t* values = TacticPresetValues(desc_.groupB, desc_.rows[cursor].preset);
    if (values == nullptr || desc_.rows[cursor].preset == 0) {
        return;
    }
    uint8_t* sliders = sim_active_tactic(*write_).settings;
    // Group B's values are not in slider order: values 1, 2, 3 put 2 in slider 3, 1 in slider 4
    // and 3 in slider 5. Each group leaves the other's three sliders untouched, so the choices of
    // both screens combine.
    if (desc_.groupB) {
        sliders[4] = values[0];
        sliders[3] = values[1];
        sliders[5] = values[2];
    } else {
        sliders[0] = values[0];
        sliders[1] = values[1];
        sliders[2] = values[2];
    }
}

void SimpleSettingChoiceScreen::Update() {
    const int32_t before = control.GetCursor();
    StrategyGridScreen::Update();
    // Despite its name the pending flag leads to Apply, not Refresh: after a reset the preset
    // under the cursor is written without a move.
    if (control.GetCursor() != before || refreshPending_) {
        Apply();
    }
    refreshPending_ = false;
}

void SimpleSettingChoiceScreen::ResetDecision() {
    refreshPending_ = true;
    StrategyGridScreen::ResetDecision();
}

SimpleSettingInfoScreen::~SimpleSettingInfoScreen() {
    SimpleSettingInfoScreen::ReleaseResources();
}

void SimpleSettingInfoScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

void SimpleSettingInfoScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kMain, "simple_setting_layout", heap) ||
        !pack_.Open(kParts, "simple_setting_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 92), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kMain, 0), pack_.Set(kMain), 1);
    control.AllocAttachSlots(2);
    control.AllocTextBoxes(2);
    control.AddEmptyTextBox(94, 95, 1, kChars);
    control.AddEmptyTextBox(96, 97, 1, kChars);
    control.SetTextBoxFontSize(0, kTextStyle);
    control.SetTextBoxFontSize(1, kTextStyle);
    Refresh();
    // The boxes were just created empty, so both texts must be written even if Refresh found the
    // indexes unchanged.
    pendingA_ = pendingB_ = true;
}

// Only notes what changed; the texts are set in Update.
void SimpleSettingInfoScreen::Refresh() {
    if (squad_ == nullptr) {
        return;
    }
    const uint8_t* sliders = sim_active_tactic(*squad_).settings;
    const int32_t a = TacticPresetIndexA(sliders);
    const int32_t b = TacticPresetIndexB(sliders);
    // The old flag is kept in the test so that a second call before the next Update cannot drop a
    // change still to be shown.
    pendingA_ = pendingA_ || a != indexA_;
    pendingB_ = pendingB_ || b != indexB_;
    indexA_ = a;
    indexB_ = b;
}

void SimpleSettingInfoScreen::Update() {
    // Texts are replaced before the base update, and just when their index changed, which spares a
    // table lookup in each frame.
    if (pendingA_) {
        const MessageTable t = PackMessageTable(messages_, 0);
        control.SetText(0, MessageTable::GetText(&t, indexA_, nullptr));
        pendingA_ = false;
    }
    if (pendingB_) {
        const MessageTable t = PackMessageTable(messages_, 1);
        control.SetText(1, MessageTable::GetText(&t, indexB_, nullptr));
        pendingB_ = false;
    }
    MenuViewScreen::Update();
}

DetailSettingScreen::~DetailSettingScreen() {
    DetailSettingScreen::ReleaseResources();
}

void DetailSettingScreen::AcquireResources() {
    StrategyGridScreen::AcquireResources();
    sliders_.Acquire(*this, kSliderPack);
}

void DetailSettingScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    DrawObjectQlvBase::Destroy(indicator_);
    // Nulled so that a second release does not destroy the same object again.
    indicator_ = nullptr;
    ok_.Release();
    for (PanelPart& p : panels_) {
        p.Release();
    }
    sliders_.Release(*this);
    StrategyGridScreen::ReleaseResources();
}

void DetailSettingScreen::OnStart() {
    HeapScope scope(heap);
    // The slider pack is opened first; if that fails, OpenGrid is not reached and no grid exists.
    // The extra cell is the one for ok_.
    if (!sliders_.Open(0, "senjutsu_slider_parts", heap) ||
        !OpenGrid("detail_setting_layout", "detail_setting_parts", 0, 1, kSliders + 1)) {
        return;
    }
    control.CreateCursorFrame(pack_.Item(kParts, 28), pack_.Set(kParts), 3);
    for (int32_t k = 0; k < kSliders; ++k) {
        PanelPart& p = panels_[k];
        // Each panel takes six consecutive items, itself and its five sub-parts: slider 2 uses
        // item 46 with parts 47 to 51, on cell part 5 with frame 17.
        p.Create(pack_.Item(kParts, 34 + 6 * k), pack_.Set(kParts), heap);
        p.AllocSubParts(5);
        for (int32_t j = 0; j < 5; ++j) {
            p.AddSubPart(35 + 6 * k + j, sliders_.Item(0, 0), sliders_.Set(0));
        }
        control.AddCell(k, 3 + k, &p, 15 + k, 0);
    }
    ok_.Create(pack_.Item(kParts, 31), pack_.Set(kParts), heap);
    control.AddCell(kOkCell, 21, &ok_, 21, 0);
    indicator_ = QlvManager::CreateDrawObject(pack_.Item(kParts, 23), pack_.Set(kParts), heap);
    DrawObjectQlvBase::PlayAnimation(indicator_, kIdle);
    Refresh();
}

void DetailSettingScreen::Refresh() {
    PanelPart* panels[kSliders];
    for (int32_t i = 0; i < kSliders; ++i) {
        panels[i] = &panels_[i];
    }
    ShowTacticSliderLevels(squad_, panels);
}

// Moves one level by one step at a time. ready_ is cleared by a step and returns when the
// indicator's animation has finished or the cursor moves, so a held button steps at the pace of
// that animation. changed_ is true just for the update that altered a level.
void DetailSettingScreen::Update() {
    changed_ = false;
    const int32_t before = control.GetCursor();
    StrategyGridScreen::Update();
    const int32_t cursor = control.GetCursor();
    const bool moved = cursor != before;
    bool finished = false;
    if (cursor >= 0 && cursor < kSliders) {
        // A cursor move and a level change never happen in the same update.
        if (!moved && ready_ && squad_ != nullptr) {
            uint8_t& level = sim_active_tactic(*squad_).settings[cursor];
            // A stored level above 4 counts as 4: from 7, left writes 3, while right changes
            // nothing and leaves the 7.
            const int32_t l = level > 4 ? 4 : level;
            int32_t proposal = l;
            int32_t run = kIdle;
            if (PressedOrRepeat(Input(), kPadLeft) && l > 0) {
                proposal = l - 1;
                run = kLeftRun;
            }
            // Adds to the proposal instead of using l + 1, so both directions together cancel out:
            // from 2, left proposes 1 and right brings it back to 2. At 0 only right takes effect,
            // at 4 only left.
            if (PressedOrRepeat(Input(), kPadRight) && l < 4) {
                proposal += 1;
                run = kRightRun;
            }
            if (proposal != l) {
                level = static_cast<uint8_t>(proposal);
                changed_ = true;
                Refresh();
                DrawObjectQlvBase::PlayAnimation(indicator_, run);
                // Rewinding makes a second step in the same direction play from its beginning.
                if (indicator_ != nullptr) {
                    indicator_->SetTime(0);
                }
                ready_ = false;
                MenuPlaySeOfBank(0, 1);
            }
        }
        // The indicator follows the part of the selected slider, 9 for slider 0 up to 14 for
        // slider 5, and takes over its sort priority so that the two are layered alike.
        const QlvPart* anchor =
            control.Main() != nullptr ? control.Main()->FindPartById(9 + cursor) : nullptr;
        if (indicator_ != nullptr && anchor != nullptr) {
            indicator_->SetPartsSortPriority(anchor->GetSortByte(2));
        }
        finished = DrawObjectQlvBase::UpdateAtPart(anchor, indicator_, false) != 0;
    }
    // A move also ends a run still playing, so the new slider starts idle and can be changed from
    // the next update on.
    if (moved || finished) {
        DrawObjectQlvBase::PlayAnimation(indicator_, kIdle);
        ready_ = true;
    }
}

// The indicator is not part of the control and has to be added to the scene separately; on the
// last cell there is no slider to point at, so it is left out.
void DetailSettingScreen::DrawContents() {
    StrategyGridScreen::DrawContents();
    const int32_t cursor = control.GetCursor();
    if (cursor >= 0 && cursor < kSliders) {
        DrawObjectQlvBase::AddToScene(indicator_);
    }
}

void DetailSettingScreen::ResetDecision() {
    // A reset in the middle of a run would otherwise leave left and right blocked until that run
    // ended.
    ready_ = true;
    StrategyGridScreen::ResetDecision();
}

void DetailSettingScreen::SetSortLayer(int32_t layer) {
    StrategyGridScreen::SetSortLayer(layer);
    // The base call does not know the indicator, which would stay on its old layer; before the
    // start there is none to set.
    if (indicator_ != nullptr) {
        indicator_->SetPartsSortLayer(static_cast<uint8_t>(layer));
    }
}
