/*
 * Shows the members of one line-up list as scrolling rows and reorders them by picking a member,
 * dragging it with the cursor and dropping it. The edited squad's active line-up is changed in
 * place, while the reference squad only supplies the rank numbers and the content for Revert.
 * rows_ is indexed by squad slot, but map_ is indexed by displayed row and gives the slot and its
 * position in the list. FillRows writes what depends on the members and clears map_, so Rebuild,
 * which fills it from the list, has to follow.
 */
#include "standard/menu/match/tactics/ListScreens.h"

#include <cstring>

#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_tactics_views.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/PlayerMarkIcon.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kMain = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kVisibleRows = 10;
constexpr int32_t kMarkerIdle = 24;
constexpr int32_t kMarkerPicked = 0x10005;
constexpr int32_t kMarkerPicking = 0x10007;
constexpr int32_t kRankBox = 0;
constexpr int32_t kNameBox = 1;
constexpr int32_t kNumberBox = 2;
constexpr int32_t kConditionIcon = 1;
constexpr int32_t kMarker = 2;

bool ValidSlot(int32_t s) {
    return s >= 0 && s < ListPlayerScreen::kSlots;
}

// True for the animations that Update settles into kMarkerPicked.
bool MarkerPicked(int32_t animation) {
    return animation == 0x10004 || animation == kMarkerPicked || animation == kMarkerPicking;
}

// 1 + the valid entries before the slot; the count of valid entries when it is not listed.
int32_t RankIn(const int32_t* list, int32_t slot) {
    int32_t valid = 0;
    // Invalid entries do not count: in a list starting 7, -1, 3 and otherwise invalid, slot 3 has
    // rank 2, and a slot that is not listed also gets 2.
    for (int32_t j = 0; j < ListPlayerScreen::kSlots; ++j) {
        if (!ValidSlot(list[j])) {
            continue;
        }
        if (list[j] == slot) {
            return valid + 1;
        }
        ++valid;
    }
    return valid;
}

}  // namespace

ListTabScreen::~ListTabScreen() {
    ListTabScreen::ReleaseResources();
}

void ListTabScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

void ListTabScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kMain, "list_layout", heap) || !pack_.Open(kParts, "list_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 190), pack_.Set(kParts), Input(), 12, 1, 0, kCancel, 3, heap,
                   1);
    control.CreateCarrierLayout(pack_.Item(kMain, 41), pack_.Set(kMain), 43);
    control.AllocCells(kTabs);
    for (int32_t k = 0; k < kTabs; ++k) {
        control.AddCell(k, 194 + k, nullptr, 194 + k, 0);
    }
    control.CreateCursorFrame(pack_.Item(kParts, 199), pack_.Set(kParts), 194);
    control.SetPageAnimNames("L_move", "R_move");
}

void ListTabScreen::Update() {
    // Read before the base Update, which may move the cursor; the comparison afterwards tells
    // whether this press changed the tab.
    const int32_t before = control.GetCursor();
    MenuGridScreen::Update();
    // The list beside the tabs must not take the same press.
    if (control.GetCursor() != before && Input() != nullptr) {
        Input()->Consume();
    }
}

ListPlayerScreen::~ListPlayerScreen() {
    ListPlayerScreen::ReleaseResources();
}

void ListPlayerScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The list control points at rows_ and panel_, and these use items from the packs, so release
    // runs from the control down to the packs.
    control.Release();
    for (ListPart& r : rows_) {
        r.Release();
    }
    panel_.Release();
    cursor_.Close();
    positionIcon_.Close();
    pack_.Release(*this);
    conditionPack_.Release(*this);
    // Makes FillRows and Rebuild return early until the next start, so setters called in between
    // only store their values.
    built_ = false;
}

void ListPlayerScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kMain, "list_layout", heap) || !pack_.Open(kParts, "list_parts", heap)) {
        return;
    }
    conditionPack_.Open(0, "condition_icon_S", heap);
    cursor_.Open(ScreenLayoutPack::kCommonPack, "cursor", heap);
    positionIcon_.Open(ScreenLayoutPack::kCommonPack, "position_icon", heap);
    control.Create(pack_.Item(kMain, 41), pack_.Set(kMain), Input(), 1027, kVisibleRows, kSlots, 1,
                   kCancel, heap);
    control.SetPageStep(9);
    // These are the ten visible places. The parts in rows_ exist once per squad slot and are
    // attached to the list in Rebuild.
    for (int32_t r = 0; r < kVisibleRows; ++r) {
        control.AddRow(44 + r, 0, 0);
    }
    panel_.Create(pack_.Item(kParts, 164), pack_.Set(kParts), heap);
    control.AddFixedPart(42, &panel_, 0, 0);
    for (ListPart& row : rows_) {
        row.Create(pack_.Item(kParts, 178), pack_.Set(kParts), heap);
        row.SetCursorLayout(181, cursor_.Item(13), cursor_.Set());
        // The order of adding fixes the indices used elsewhere: sub-part 0 is the position icon, 1
        // the condition icon, 2 the marker. The second starts empty and FillRows supplies its
        // layout. The text boxes below likewise become rank, name and number.
        row.AllocSubParts(3);
        row.AddSubPartWithNumber(184, positionIcon_.Item(0), positionIcon_.Set(), 0x10000);
        row.AddSubPart(189, nullptr, nullptr);
        row.AddSubPartWithNumber(180, cursor_.Item(23), cursor_.Set(), kMarkerIdle);
        row.AllocAttachSlots(3);
        row.AllocTextBoxes(3);
        row.AddEmptyTextBox(182, 183, 1, 8, 1);
        row.AddEmptyTextBox(185, 186, 0, 24, 1);
        row.AddEmptyTextBox(187, 188, 1, 8, 1);
    }
    control.CreateScrollBar(60, pack_.Item(kParts, 128), pack_.Set(kParts), 63, 64,
                            pack_.Item(kParts, 73), pack_.Set(kParts));
    control.CreateArrows(61, pack_.Item(kParts, 64), pack_.Set(kParts), 62, pack_.Item(kParts, 64),
                         pack_.Set(kParts));
    // Must be set before the two calls below, which do nothing while it is false. They also catch
    // up on squads that were set before the start.
    built_ = true;
    FillRows();
    Rebuild(true);
}

int32_t* ListPlayerScreen::List(SquadRecord* squad) const {
    if (squad == nullptr) {
        return nullptr;
    }
    // Points into the record itself, so writing through the result edits the line-up.
    LineupSet& set = sim_active_lineup(*squad);
    return family_ == kPlanLists ? set.set_pieces[plan_].list : set.order_lists[list_];
}

const int32_t* ListPlayerScreen::List(const SquadRecord* squad) const {
    // The cast only reuses the lookup above; the result becomes a pointer to const again, so the
    // reference list cannot be written through it.
    return List(const_cast<SquadRecord*>(squad));
}

void ListPlayerScreen::FillRows() {
    if (edited_ == nullptr || !built_) {
        return;
    }
    // One row with an icon is enough to require the wait, and one wait covers all rows. On a first
    // fill no row has one and the wait is skipped.
    for (const ListPart& row : rows_) {
        if (row.SubPartAnimation(kConditionIcon) >= 0) {
            // The rows' condition icons are made again: the frame in flight may draw them.
            TextureWaitGe();
            break;
        }
    }
    for (int32_t s = 0; s < kSlots; ++s) {
        if (sim_squad_slot_empty(*edited_, s)) {
            continue;
        }
        const SquadMember& m = edited_->members[s];
        rows_[s].SetText(kNameBox, PersonName(m.player_id));
        char16_t number[8];
        FormatInt(number, 8, m.shirt_number);
        rows_[s].SetText(kNumberBox, number);
        const int32_t line = sim_position_line(m.position);
        rows_[s].SetSubPartAnimationNamed(0, PositionIconPartName(line));
        // The small icons are the condition table's lines 4..7.
        const int32_t level = PlayerMarkIcon(&m, 0, conditionFlag_, 0);
        rows_[s].ReplaceSubPart(
            kConditionIcon, conditionPack_.Item(0, PlayerStyleCard::ConditionItem(4 + line)),
            conditionPack_.Set(0), PlayerStyleCard::ConditionAnimation(4 + line, level));
    }
    for (RowMap& r : map_) {
        // No row refers to a slot until Rebuild has run.
        r = {-1, -1};
    }
}

// With reattach the rows are attached anew and the cursor is restored; without it only the part
// shown in each existing row is exchanged.
void ListPlayerScreen::Rebuild(bool reattach) {
    const int32_t* edited = List(edited_);
    const int32_t* reference = List(reference_);
    if (edited == nullptr || reference == nullptr || !built_) {
        return;
    }
    // Saved before ResetCursor, to be restored below.
    const int32_t cursor = control.GetCursor();
    if (reattach) {
        control.ResetCursor();
    }
    int32_t row = 0;
    // j is the list position and row the displayed row; they drift apart when the list has invalid
    // entries. A list starting 4, -1, 9 gives map_[0] = {4, 0} and map_[1] = {9, 2}.
    for (int32_t j = 0; j < kSlots; ++j) {
        const int32_t s = edited[j];
        if (!ValidSlot(s)) {
            continue;
        }
        // The rank comes from the reference list, so the number keeps showing where the member
        // stood before the edits.
        rank_[s] = RankIn(reference, s);
        char16_t text[8];
        FormatInt(text, 8, rank_[s]);
        rows_[s].SetText(kRankBox, text);
        if (reattach) {
            control.AttachRowPart(&rows_[s], 0);
        } else {
            control.SetRowPart(row, &rows_[s], 0);
        }
        map_[row++] = {s, j};
    }
    for (; row < kSlots; ++row) {
        map_[row] = {-1, -1};
    }
    if (reattach) {
        // The new list may be shorter, so the old cursor is restored only if that entry still
        // exists.
        if (cursor >= 0 && cursor < control.GetEntryCount()) {
            decided = -1;
            control.SetCursor(cursor);
        }
        control.SetLayer(static_cast<uint8_t>(sortLayer));
    }
}

void ListPlayerScreen::SetSquads(SquadRecord* edited, const SquadRecord* reference) {
    // Names and icons are refilled only when the record's address changes. New contents in the
    // same record update the list order here but not those row details.
    const bool fill = edited != edited_;
    edited_ = edited;
    reference_ = reference;
    if (fill) {
        FillRows();
    }
    Rebuild(true);
}

void ListPlayerScreen::SetMode(int32_t family) {
    // Any value other than kPlanLists selects the priority lists. An unchanged family skips the
    // rebuild.
    const int32_t f = family == kPlanLists ? kPlanLists : kPriorityLists;
    if (f != family_) {
        family_ = f;
        Rebuild(true);
    }
}

void ListPlayerScreen::SetPriorityList(int32_t list) {
    const int32_t l = list >= 0 && list < 5 ? list : 0;
    if (l != list_) {
        list_ = l;
        Rebuild(true);
    }
}

void ListPlayerScreen::SetPlanList(int32_t plan) {
    const int32_t p = plan >= 0 && plan < 3 ? plan : 0;
    if (p != plan_) {
        plan_ = p;
        Rebuild(true);
    }
}

void ListPlayerScreen::Revert() {
    int32_t* edited = List(edited_);
    const int32_t* reference = List(reference_);
    if (edited == nullptr || reference == nullptr) {
        return;
    }
    // Copies only the list now selected by family and index; edits to the other lists remain.
    std::memcpy(edited, reference, sizeof(int32_t) * kSlots);
    Redraw();
}

void ListPlayerScreen::SetMarker(int32_t row, int32_t animation) {
    // The marker belongs to the member's part, not to the row, so it travels along when rows are
    // swapped.
    const int32_t s = MapAt(row).slot;
    if (ValidSlot(s)) {
        rows_[s].SetSubPartNumber(kMarker, animation);
    }
}

int32_t ListPlayerScreen::ConditionAnimation(int32_t slot) const {
    return ValidSlot(slot) ? rows_[slot].SubPartAnimation(kConditionIcon) : -1;
}

int32_t ListPlayerScreen::MarkerAnimation(int32_t slot) const {
    return ValidSlot(slot) ? rows_[slot].SubPartAnimation(kMarker) : -1;
}

// Ends the pick but leaves the member where it was dragged, unlike a cancel in AcceptSelection,
// which moves it back.
void ListPlayerScreen::CancelPick() {
    if (picked_ >= 0) {
        SetMarker(picked_, kMarkerIdle);
    }
    picked_ = origin_ = last_ = -1;
}

int32_t ListPlayerScreen::SlotAtRow(int32_t row) const {
    if (edited_ == nullptr || row < 0 || row >= kSlots ||
        (family_ == kPriorityLists && (list_ < 0 || list_ >= 5))) {
        return -1;
    }
    return map_[row].slot;
}

// Both rows must lie within map_, which Drag checks. Rows without a member are left alone.
void ListPlayerScreen::SwapRows(int32_t a, int32_t b) {
    RowMap& ra = map_[a];
    RowMap& rb = map_[b];
    if (!ValidSlot(ra.slot) || !ValidSlot(rb.slot)) {
        return;
    }
    if (family_ == kPlanLists) {
        sim_plan_list_swap(*edited_, plan_, ra.position, rb.position);
    } else {
        sim_priority_list_swap(*edited_, list_, ra.position, rb.position);
    }
    const int32_t s = ra.slot;
    // Only the slots change places; each row keeps its list position. {4, 0} and {9, 2} become {9,
    // 0} and {4, 2}, matching the swapped list.
    ra.slot = rb.slot;
    rb.slot = s;
    control.SetRowPart(a, &rows_[ra.slot], 0);
    control.SetRowPart(b, &rows_[rb.slot], 0);
}

void ListPlayerScreen::Drag(int32_t from, int32_t to) {
    if (edited_ == nullptr || from < 0 || to < 0 || from >= kSlots || to >= kSlots) {
        return;
    }
    // Moves by neighbour swaps, so the members passed over shift by one instead of trading places
    // with the dragged one. Dragging row 1 to row 3 in A B C D gives A C B D, then A C D B.
    for (; from < to; ++from) {
        SwapRows(from, from + 1);
    }
    for (; from > to; --from) {
        SwapRows(from, from - 1);
    }
}

// The first decision picks a member up and the next one drops it. Returns 1 to let the decision
// stand and 0 to swallow it.
int32_t ListPlayerScreen::AcceptSelection(int32_t row) {
    if (row == kCancel) {
        if (picked_ < 0) {
            return 1;
        }
        // The picked member goes back to where it was picked; the cancel is not an answer.
        Drag(control.GetCursor(), origin_);
        // The drag above needs the cursor's old row, so the cursor is moved only now. With picked_
        // already at the origin, an OnCursorMoved for that row drags nothing.
        picked_ = last_ = origin_;
        control.SetCursor(origin_);
        lastCursor = origin_;
        return 0;
    }
    if (picked_ < 0) {
        picked_ = origin_ = row;
        // A marker already in a picked animation is not started again.
        if (!MarkerPicked(MarkerAnimation(MapAt(row).slot))) {
            SetMarker(row, kMarkerPicking);
        }
    } else {
        SetMarker(picked_, kMarkerIdle);
        picked_ = origin_ = -1;
    }
    last_ = row;
    return 1;
}

void ListPlayerScreen::OnCursorMoved(int32_t row) {
    if (picked_ < 0 || row < 0 || row == picked_) {
        return;
    }
    // The cursor may jump several rows at once, as with a page step; Drag covers the distance row
    // by row.
    Drag(picked_, row);
    picked_ = last_ = row;
}

void ListPlayerScreen::ResetDecision() {
    // The pick is forgotten only in this status, without touching the marker; the base reset runs
    // in either case.
    if (GetStatus() == 6) {
        picked_ = origin_ = last_ = -1;
    }
    MenuListScreen::ResetDecision();
}

void ListPlayerScreen::Update() {
    MenuListScreen::Update();
    for (ListPart& r : rows_) {
        // A marker still animating is left alone. Finished ones settle: 0x10006 into kMarkerIdle,
        // 0x10004 and 0x10007 into kMarkerPicked.
        if (!r.IsSubPartDone(kMarker)) {
            continue;
        }
        const int32_t a = r.SubPartAnimation(kMarker);
        if (a == kMarkerIdle || a == 0x10006) {
            r.SetSubPartNumber(kMarker, kMarkerIdle);
        } else if (MarkerPicked(a)) {
            r.SetSubPartNumber(kMarker, kMarkerPicked);
        }
    }
}
