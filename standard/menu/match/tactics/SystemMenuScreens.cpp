/*
 * Shows the playing systems, and the formations of one system, as lists whose cursor edits the
 * squad directly. A fixed table ties the eight systems to ranges of formation numbers and to three
 * groups, and the group picks the row layout. OnStart opens the list and builds its rows through
 * BuildRow; after that the shared Update asks the derived screen for the formation under the
 * cursor and applies it to the squad when the cursor moves or an apply is pending.
 */
#include "standard/menu/match/tactics/SystemMenuScreens.h"

#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_tactics_views.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/FormationSystemIcon.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCursorFrame = 18;
constexpr int32_t kStarters = 11;
constexpr int32_t kChars = 24;

// A system's formations are the count numbers from base on, and first is the one the system list
// applies. System 1 covers 6 to 10 and applies 9. Each base is the previous base plus its count,
// so changing a count shifts all later entries.
struct SystemDesc {
    int32_t base, count, first, group;
};
constexpr SystemDesc kSystemsDesc[8] = {{0, 6, 3, 0},   {6, 5, 9, 0},   {11, 5, 13, 0},
                                        {16, 3, 18, 1}, {19, 5, 22, 1}, {24, 5, 26, 1},
                                        {29, 3, 31, 2}, {32, 4, 33, 2}};
struct RowDesc {
    int32_t item, cursor, icon, textA, textB;
};
// System list rows by style (the system's group), then the option rows by group.
constexpr RowDesc kSystemRows[3] = {{0, 2, 3, 4, 5}, {6, 8, 9, 10, 11}, {12, 14, 15, 16, 17}};
constexpr RowDesc kOptionRows[3] = {
    {20, 22, 23, 24, 25}, {26, 28, 29, 30, 31}, {32, 34, 35, 36, 37}};
// The largest formation count within each group, so that any of its systems fits the option list:
// group 1 has counts 3, 5 and 5, hence 5 rows.
constexpr int32_t kGroupRows[3] = {6, 5, 4};
// Has to name a system of the same group in the table above, as it is the option screen's starting
// system.
constexpr int32_t kGroupFirstSystem[3] = {0, 3, 6};

int32_t ClampGroup(int32_t group) {
    return group < 0 ? 0 : (group > 2 ? 2 : group);
}

}  // namespace

SystemListScreenBase::~SystemListScreenBase() {
    SystemListScreenBase::ReleaseResources();
}

void SystemListScreenBase::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // Icons and pack go after the control, which was created from the pack's layout.
    icons_.Close();
    pack_.Release(*this);
    built_ = false;
}

int32_t SystemListScreenBase::IndexOfSystem(int32_t system) {
    return system >= 0 && system < kSystems ? system : 0;
}

// Rows outside the list answer 3, one past the real groups, whereas the neighbouring lookups fall
// back to 0.
int32_t SystemListScreenBase::GroupOfRow(int32_t row) {
    return row >= 0 && row < kSystems ? kSystemsDesc[row].group : 3;
}

int32_t SystemListScreenBase::SystemOfRow(int32_t row) {
    return row >= 0 && row < kSystems ? row : 0;
}

int32_t SystemListScreenBase::FirstFormationOfRow(int32_t row) {
    return row >= 0 && row < kSystems ? kSystemsDesc[row].first : 0;
}

int32_t SystemListScreenBase::FormationBase(int32_t system) {
    return system >= 0 && system < kSystems ? kSystemsDesc[system].base : 0;
}

// An unknown system has no formations, so an option list over it would have no valid row.
int32_t SystemListScreenBase::FormationCount(int32_t system) {
    return system >= 0 && system < kSystems ? kSystemsDesc[system].count : 0;
}

bool SystemListScreenBase::OpenList(int32_t flags, int32_t rows) {
    if (!pack_.Open(kLayout, "system_menu_layout", heap) ||
        !pack_.Open(kParts, "system_menu_parts", heap)) {
        return false;
    }
    icons_.Open(ScreenLayoutPack::kCommonPack, "system_icon", heap);
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(),
                   static_cast<uint32_t>(flags), rows, rows, 1, kCancel, heap);
    for (int32_t r = 0; r < rows; ++r) {
        // Row r sits on layout item 1 + r; item 0 is the list itself.
        control.AddRow(1 + r, 0, 0);
    }
    return true;
}

void SystemListScreenBase::BuildRow(ListPart& row, int32_t item, int32_t cursorItem,
                                    int32_t iconSlot, int32_t textA, int32_t textB,
                                    int32_t fontSize, int32_t system) {
    const ManagerMaster* manager =
        squad_ != nullptr ? sim_manager_master_of(squad_->manager) : nullptr;
    // Option rows are built again whenever the system changes, so the previous content is dropped
    // first.
    row.Release();
    row.Create(pack_.Item(kParts, item), pack_.Set(kParts), heap);
    row.SetCursorLayout(cursorItem, pack_.Item(kParts, kCursorFrame), pack_.Set(kParts));
    row.AllocSubParts(1);
    // The icon's animation tells whether the squad's manager masters this system; without a squad
    // the question is asked with a null manager.
    row.AddSubPartNamedAnimation(iconSlot, icons_.ItemByName(FormationSystemIconName(system, 0)),
                                 icons_.Set(),
                                 sim_manager_masters_system(manager, system) ? "on" : "off");
    row.AllocAttachSlots(1);
    row.AllocTextBoxes(1);
    // The box starts empty; the caller fills it as text 0 after this returns.
    row.AddEmptyTextBox(textA, textB, 0, kChars, fontSize);
}

void SystemListScreenBase::Update() {
    const int32_t before = control.GetCursor();
    MenuListScreen::Update();
    // The base Update may move the cursor, hence the comparison with the value taken before it.
    // The pending flag applies the formation once even when the cursor stands still. Moving from
    // row 0 to row 1 of the system list applies formation 9.
    if (control.GetCursor() != before || applyPending_) {
        const int32_t formation = FormationUnderCursor();
        // An option row without a formation answers kFormations, which fails this range test and
        // leaves the squad as it is.
        if (squad_ != nullptr && formation >= 0 && formation < kFormations) {
            sim_lineup_apply_formation(*squad_, formation, kStarters);
            applied_ = formation;
        }
        // Cleared even when nothing could be applied, so a squad set later waits for a cursor move
        // or ResetDecision.
        applyPending_ = false;
    }
}

void SystemListScreenBase::ResetDecision() {
    // The next Update writes the formation under the cursor again, even if the cursor has not
    // moved.
    applyPending_ = true;
    MenuListScreen::ResetDecision();
}

SystemMenuScreen::~SystemMenuScreen() {
    SystemMenuScreen::ReleaseResources();
}

void SystemMenuScreen::ReleaseResources() {
    // The rows hold parts made from the icons and the pack, which the base release closes.
    for (ListPart& r : rows_) {
        r.Release();
    }
    SystemListScreenBase::ReleaseResources();
}

void SystemMenuScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenList(1, kSystems)) {
        return;
    }
    for (int32_t i = 0; i < kSystems; ++i) {
        // System 4 is in group 1 and so takes the second layout, items 6 to 11.
        const RowDesc& d = kSystemRows[kSystemsDesc[i].group];
        ListPart& row = rows_[i];
        BuildRow(row, d.item, d.cursor, d.icon, d.textA, d.textB, 8, i);
        row.SetText(0, FormationSystemName(i));
        control.AttachRowPart(&row, 0);
    }
    built_ = true;
}

int32_t SystemMenuScreen::FormationUnderCursor() const {
    return FirstFormationOfRow(control.GetCursor());
}

// An out-of-range group is clamped before any table is read: 5 becomes group 2, with 4 rows and
// system 6.
SystemMenuOptionScreen::SystemMenuOptionScreen(TaskBase* owner, int32_t id, CHeap* heap,
                                               int32_t group)
    : SystemListScreenBase(owner, id, heap),
      group_(ClampGroup(group)),
      rowCount_(kGroupRows[ClampGroup(group)]),
      system_(kGroupFirstSystem[ClampGroup(group)]) {}

SystemMenuOptionScreen::~SystemMenuOptionScreen() {
    SystemMenuOptionScreen::ReleaseResources();
}

void SystemMenuOptionScreen::ReleaseResources() {
    for (ListPart& r : rows_) {
        r.Release();
    }
    SystemListScreenBase::ReleaseResources();
}

void SystemMenuOptionScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenList(1, rowCount_)) {
        return;
    }
    // Has to be set before Rebuild, which returns at once while it is false.
    built_ = true;
    Rebuild();
}

// Systems of another group are ignored, since row count and layout are fixed by the group. Before
// OnStart only the number is kept, and the first Rebuild uses it.
void SystemMenuOptionScreen::SetSystem(int32_t system) {
    if (system < 0 || system >= kSystems || kSystemsDesc[system].group != group_) {
        return;
    }
    system_ = system;
    Rebuild();
}

// For system 4, row 2 is formation 21 (19 + 2); row 5 is past its five formations and gives
// kFormations.
int32_t SystemMenuOptionScreen::FormationAt(int32_t row) const {
    return row >= 0 && row < FormationCount(system_) ? FormationBase(system_) + row : kFormations;
}

int32_t SystemMenuOptionScreen::FormationUnderCursor() const {
    return FormationAt(control.GetCursor());
}

void SystemMenuOptionScreen::Rebuild() {
    if (!built_) {
        return;
    }
    HeapScope scope(heap);
    control.ResetCursor();
    const RowDesc& d = kOptionRows[group_];
    for (int32_t r = 0; r < FormationCount(system_); ++r) {
        BuildRow(rows_[r], d.item, d.cursor, d.icon, d.textA, d.textB, 18, system_);
        rows_[r].SetText(0, FormationName(FormationAt(r)));
        control.AttachRowPart(&rows_[r], 0);
    }
    // The rows were just created anew, so the screen's sort layer is set again once they are
    // attached.
    control.SetLayer(static_cast<uint8_t>(sortLayer));
}
