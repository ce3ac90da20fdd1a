/*
 * Builds menu grids from constant layout tables and moves values between grid cells and the plan
 * words of the active line-up. The row editor keeps no copy of a plan: its setters write straight
 * into the squad record, and Refresh reads the record back to set texts, switch animation and cell
 * locks, so a stored value shows only after Refresh. Every OnStart first opens both packs and
 * builds nothing if either fails. The pick lists never touch a plan; they only turn a chosen cell
 * into a value.
 */
#include "standard/menu/match/tactics/GameplanScreens.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SmallUtilities.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_query.h"
#include "standard/ui/DrawObjectQlvBase.h"

namespace {

constexpr int32_t kMain = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kChars = 24;
constexpr int32_t kTextStyle = 18;
constexpr int32_t kSwitchOn = 0x10001;
constexpr int32_t kSwitchTurningOn = 0x10002;
constexpr int32_t kSwitchTurningOff = 0x10003;
constexpr int32_t kSwitchOff = 78;

// One field of a plan: word is its index in the plan's words, choice the entry of kPicks that
// edits it. table and count must match that entry, or the editor and its pick list would disagree
// on texts and range.
struct Kind {
    int32_t word, panel, textA, textB, choice, table, count;
};
// Indexed by field kind. Kinds 1 to 6 alternate condition and value, and group c starts at word 1
// + 4 * c, so kind 5 is the third condition at word 9.
constexpr Kind kKindsTable[GameplanRowScreen::kKinds] = {
    {13, 65, 67, 68, 0, 6, 4}, {1, 69, 71, 72, 1, 5, 7}, {2, 69, 71, 72, 2, 4, 7},
    {5, 69, 71, 72, 1, 5, 7},  {6, 69, 71, 72, 2, 4, 7}, {9, 69, 71, 72, 1, 5, 7},
    {10, 69, 71, 72, 2, 4, 7}, {14, 73, 75, 76, 3, 7, 3}};

// Order 8 makes a placeholder, which repeats the item and ids of the cell before it.
constexpr GameplanRowScreen::Cell P(int32_t order, int32_t item, int32_t a, int32_t b) {
    return {static_cast<uint8_t>(order == 8 ? 1 : 0), order, item, a, b};
}
// Cells stand in grid order, which is not kind order: cell 0 holds kind 1, cell 6 kind 0 and cell
// 8 kind 7, while cells 7 and 9 are placeholders.
const GameplanRowScreen::Descriptor kRows[3] = {
    {0,
     5,
     3,
     {P(1, 154, 8, 16), P(2, 154, 9, 17), P(3, 154, 10, 18), P(4, 154, 11, 19), P(5, 154, 12, 20),
      P(6, 154, 13, 21), P(0, 156, 14, 22), P(8, 156, 14, 22), P(7, 156, 15, 23),
      P(8, 156, 15, 23)},
     24},
    {1,
     25,
     4,
     {P(1, 154, 28, 36), P(2, 154, 29, 37), P(3, 154, 30, 38), P(4, 154, 31, 39), P(5, 154, 32, 40),
      P(6, 154, 33, 41), P(0, 156, 34, 42), P(8, 156, 34, 42), P(7, 156, 35, 43),
      P(8, 156, 35, 43)},
     44},
    {2,
     45,
     5,
     {P(1, 154, 48, 57), P(2, 154, 49, 58), P(3, 154, 50, 59), P(4, 154, 51, 60), P(5, 154, 52, 61),
      P(6, 154, 53, 62), P(0, 156, 54, 56), P(8, 156, 54, 56), P(7, 156, 55, 63),
      P(8, 156, 55, 63)},
     64}};

constexpr GameplanPickScreen::Cell kSevenCells[7] = {{83, 90, 91},  {84, 92, 93}, {85, 94, 95},
                                                     {86, 96, 97},  {87, 98, 99}, {88, 100, 101},
                                                     {89, 102, 103}};
// Indexed by the choice of a field. Entries 1 and 2 share grid and cells and differ only in their
// text table; cells beyond count stay zero and are not read.
const GameplanPickScreen::Descriptor kPicks[4] = {
    {125, 6, 4, {{128, 132, 133}, {129, 134, 135}, {130, 136, 137}, {131, 138, 139}}},
    {80,
     5,
     7,
     {kSevenCells[0], kSevenCells[1], kSevenCells[2], kSevenCells[3], kSevenCells[4],
      kSevenCells[5], kSevenCells[6]}},
    {80,
     4,
     7,
     {kSevenCells[0], kSevenCells[1], kSevenCells[2], kSevenCells[3], kSevenCells[4],
      kSevenCells[5], kSevenCells[6]}},
    {140, 7, 3, {{143, 146, 147}, {144, 148, 149}, {145, 150, 151}}}};

int32_t Clamp3(int32_t v) {
    return v < 0 ? 0 : (v > 2 ? 2 : v);
}

const char16_t* ValueText(const FileBase* messages, int32_t table, int32_t value) {
    const MessageTable t = PackMessageTable(messages, static_cast<uint32_t>(table));
    return MessageTable::GetText(&t, value, nullptr);
}

}  // namespace

GameplanScreen::~GameplanScreen() {
    GameplanScreen::ReleaseResources();
}

void GameplanScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The grid goes before the pack, because it was created from items and sets the pack handed
    // out.
    control.Release();
    pack_.Release(*this);
}

void GameplanScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kMain, "gameplan_layout", heap) ||
        !pack_.Open(kParts, "gameplan_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 3, 0, kCancel, 2, heap, 1);
    control.CreateCarrierLayout(pack_.Item(kMain, 0), pack_.Set(kMain), 1);
    control.CreateCursorFrame(pack_.Item(kParts, 152), pack_.Set(kParts), 2);
    control.AllocCells(3);
    for (int32_t p = 0; p < 3; ++p) {
        control.AddCell(p, 2 + p, nullptr, 2 + p, 0);
    }
}

GameplanRowScreen::GameplanRowScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t plan)
    : GameplanScreen(owner, id, heap), desc_(kRows[Clamp3(plan)]) {}

GameplanRowScreen::~GameplanRowScreen() {
    GameplanRowScreen::ReleaseResources();
}

void GameplanRowScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The grid holds pointers to fields_ and switch_, so it is released before them. The base call
    // at the end releases the pack.
    control.Release();
    for (PanelPart& f : fields_) {
        f.Release();
    }
    switch_.Release();
    GameplanScreen::ReleaseResources();
}

void GameplanRowScreen::OnStart() {
    HeapScope scope(heap);
    // The opening is repeated here instead of calling the base OnStart, which would also build the
    // grid of three plans.
    if (!pack_.Open(kMain, "gameplan_layout", heap) ||
        !pack_.Open(kParts, "gameplan_parts", heap)) {
        return;
    }
    // kCancel is this class's own 20000, which hides the 10000 of the base class.
    control.Create(pack_.Item(kParts, desc_.gridItem), pack_.Set(kParts), Input(), 288, 5, 0,
                   kCancel, 2, heap, 2);
    control.CreateCarrierLayout(pack_.Item(kMain, 0), pack_.Set(kMain), desc_.cursorItem);
    control.CreateCursorFrame(pack_.Item(kParts, desc_.cells[0].cellItem), pack_.Set(kParts),
                              desc_.cells[0].idA);
    control.AllocCells(kCells);
    // Placeholders still take a disabled cell, so that a grid cell index is also an index into
    // desc_.cells. The parts in fields_ are indexed by kind, not by cell.
    for (const Cell& c : desc_.cells) {
        if (c.placeholder != 0 || c.order < 0 || c.order >= kKinds) {
            control.AddDisabledCell(c.idA);
            continue;
        }
        const Kind& k = kKindsTable[c.order];
        PanelPart& f = fields_[c.order];
        f.Create(pack_.Item(kParts, k.panel), pack_.Set(kParts), heap);
        f.AllocAttachSlots(1);
        f.AllocTextBoxes(1);
        f.AddEmptyTextBox(k.textA, k.textB, 1, kChars, kTextStyle);
        control.AddCell(c.idA, c.idA, &f, c.idB, 0);
    }
    control.AllocFixedParts(9);
    switch_.Create(pack_.Item(kParts, 77), pack_.Set(kParts), heap);
    // The switch starts off, and Refresh turns it on if the plan is on. Without a squad Refresh
    // returns at once and the switch stays off.
    switch_.PlayAnimation(kSwitchOff);
    control.AddFixedPart(desc_.switchItem, &switch_);
    Refresh();
}

int32_t GameplanRowScreen::KindOfCell(int32_t cell) const {
    if (cell < 0 || cell >= kCells || desc_.cells[cell].placeholder != 0) {
        return -1;
    }
    const int32_t order = desc_.cells[cell].order;
    return order >= 0 && order < kKinds ? order : -1;
}

// Looked up again on every call, so it follows whichever line-up is active at that moment.
int32_t* GameplanRowScreen::Plan() const {
    return squad_ != nullptr ? sim_active_lineup(*squad_).set_pieces[desc_.plan].takers : nullptr;
}

int32_t GameplanRowScreen::FieldChoiceKind(int32_t cell) const {
    const int32_t kind = KindOfCell(cell);
    return kind >= 0 ? kKindsTable[kind].choice : kNoChoice;
}

int32_t GameplanRowScreen::GetField(int32_t cell) const {
    const int32_t kind = KindOfCell(cell);
    const int32_t* plan = Plan();
    return plan != nullptr && kind >= 0 ? plan[kKindsTable[kind].word] : -1;
}

int32_t GameplanRowScreen::SetField(int32_t cell, int32_t value) {
    const int32_t kind = KindOfCell(cell);
    int32_t* plan = Plan();
    if (plan == nullptr || kind < 0) {
        return 0;
    }
    const Kind& k = kKindsTable[kind];
    ClampIndex(&value, k.count);
    plan[k.word] = value;
    // Each condition group carries a copy of the mode two words after its start: 1 + 2 = 3, 5 + 2
    // = 7, 9 + 2 = 11. They are written together with word 14 to stay equal.
    if (kind == 7) {
        plan[3] = plan[7] = plan[11] = value;
    }
    return 1;
}

int32_t GameplanRowScreen::SetFieldPlayer(int32_t cell, int32_t slot) {
    const int32_t kind = KindOfCell(cell);
    int32_t* plan = Plan();
    // The null test must come first: Plan is null exactly when squad_ is, and the slot test
    // dereferences squad_. Kinds 1, 3 and 5 are the conditions.
    if (plan == nullptr || sim_squad_slot_empty(*squad_, slot) ||
        (kind != 1 && kind != 3 && kind != 5)) {
        return 0;
    }
    // The player is the last word of a condition's group, so kind 3, at word 5, stores into word
    // 8.
    plan[kKindsTable[kind].word + 3] = sim_squad_slot_player(*squad_, slot);
    return 1;
}

int32_t GameplanRowScreen::SwitchAnimation() const {
    return switch_.Main() != nullptr ? switch_.Main()->GetAnimationId() : -1;
}

void GameplanRowScreen::Refresh() {
    const int32_t* plan = Plan();
    if (plan == nullptr) {
        return;
    }
    // Only the low byte of word 0 is the flag; the other bits are ignored.
    const bool on = (plan[0] & 0xFF) != 0;
    const int32_t shown = SwitchAnimation();
    // A switch still turning on counts as on, so a Refresh during the animation does not start it
    // again.
    const bool switchOn = shown == kSwitchOn || shown == kSwitchTurningOn;
    if (on && !switchOn) {
        switch_.PlayAnimation(kSwitchTurningOn);
    } else if (!on && switchOn) {
        switch_.PlayAnimation(kSwitchTurningOff);
    }
    // Texts are set for disabled fields too. Everything is disabled first, and the block below
    // opens what applies.
    for (int32_t kind = 0; kind < kKinds; ++kind) {
        const Kind& k = kKindsTable[kind];
        fields_[kind].SetText(0, ValueText(messages_, k.table, plan[k.word]));
        enabled_[kind] = false;
    }
    if (on) {
        enabled_[0] = enabled_[7] = true;
        // The first condition is always open; each later one only while the one before it is
        // set.
        for (int32_t c = 0; c < 3; ++c) {
            // With word 1 set and word 5 zero, the first two passes open kinds 1 to 4, then the
            // loop stops and kinds 5 and 6 stay locked.
            enabled_[1 + 2 * c] = enabled_[2 + 2 * c] = true;
            if (plan[1 + 4 * c] == 0) {
                break;
            }
        }
    }
    for (int32_t cell = 0; cell < kCells; ++cell) {
        const int32_t kind = KindOfCell(cell);
        if (kind < 0) {
            continue;
        }
        control.SetCellLocked(cell, enabled_[kind] ? 0 : 1);
        control.SetCellValue(cell, enabled_[kind] ? 0 : 1);
        control.ApplyCellState(cell);
    }
}

void GameplanRowScreen::Update() {
    GameplanScreen::Update();
    // A finished transition is replaced by its steady animation, for example 0x10002 by 0x10001; a
    // running one is left alone.
    if (switch_.IsDone() == 0) {
        return;
    }
    const int32_t shown = SwitchAnimation();
    if (shown == kSwitchTurningOff || shown == kSwitchOff) {
        switch_.PlayAnimation(kSwitchOff);
    } else if (shown == kSwitchOn || shown == kSwitchTurningOn) {
        switch_.PlayAnimation(kSwitchOn);
    }
}

// A kind outside 0..3 falls back to the first list, whereas the row editor clamps its plan to the
// nearest one.
GameplanPickScreen::GameplanPickScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t kind)
    : GameplanScreen(owner, id, heap), desc_(kPicks[kind < 0 || kind > 3 ? 0 : kind]) {}

void GameplanPickScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kMain, "gameplan_layout", heap) ||
        !pack_.Open(kParts, "gameplan_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, desc_.gridItem), pack_.Set(kParts), Input(), 0, 3, 0, kCancel,
                   2, heap, 1);
    control.CreateCarrierLayout(pack_.Item(kMain, 0), pack_.Set(kMain), 2);
    control.CreateCursorFrame(pack_.Item(kParts, 158), pack_.Set(kParts), desc_.cells[0].cellItem);
    control.AllocCells(desc_.count);
    control.AllocAttachSlots(desc_.count);
    control.AllocTextBoxes(desc_.count);
    // Cell i shows text i of the table, which is why ValueOf can return the index itself. The
    // texts are read only here, so SetTexts has to come before the start.
    for (int32_t i = 0; i < desc_.count; ++i) {
        const Cell& c = desc_.cells[i];
        control.AddCell(i, c.cellItem, nullptr, c.cellItem, 0);
        control.AddTextBox(c.textA, c.textB, ValueText(messages_, desc_.table, i), 1, kChars);
        control.SetTextBoxFontSize(i, kTextStyle);
    }
}

int32_t GameplanPickScreen::ValueOf(int32_t cell) const {
    return cell >= 0 && cell < desc_.count ? cell : -1;
}
