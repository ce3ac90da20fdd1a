/*
 * Builds the promotion plan screens and works out the figures of the chosen plan and level. The
 * menu uses layouts of the common pack, while the level, frame and detail screens each take pack
 * 235 in AcquireResources, open its two layouts in OnStart and drop it in ReleaseResources. In the
 * detail screen ShowPlan stores the choice and Show computes and draws it. Drawing needs the parts
 * made by OnStart, which therefore ends with a call to Show, so a choice made earlier appears
 * then.
 */
#include "standard/menu/player/PlanScreens.h"

#include <cstdio>

#include "standard/sim/sim_promotion.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kTextChars = 18;

// Asks the owner for pack 235 and registers the file as a resource the screen waits for. A null
// result adds no wait and is handed back; the callers keep it in pack_, so their next
// AcquireResources asks again.
FileBase* TakePlanPack(MenuScreen& screen) {
    HeapScope scope(screen.heap);
    FileBase* f = ScreenAcquirePack(screen.owner, 235, screen.heap);
    if (f != nullptr) {
        screen.AddResourceWait(f);
    }
    return f;
}

// The pointer is taken by reference and cleared, so a second release, such as the one from a
// destructor, does nothing here, and the pack can be acquired anew.
void DropPack(MenuScreen& screen, FileBase*& pack) {
    if (pack != nullptr) {
        ScreenReleaseResource(screen.owner, pack);
        pack = nullptr;
    }
}

// Both layouts have to open, and the second is not tried when the first fails. On false the
// callers leave OnStart before creating their control; a layout that did open stays so until
// ReleaseResources closes it.
bool OpenPlan(FileBase* pack, CommonPackLayout& layout, CommonPackLayout& parts, CHeap* heap) {
    if (layout.OpenIn(pack, "plan_layout", heap) && parts.OpenIn(pack, "plan_parts", heap)) {
        return true;
    }
    std::fprintf(stderr, "promotion plan: pack 235 lacks its layouts\n");
    return false;
}

}  // namespace

// ---- PlanMenuScreen ----

void PlanMenuScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The control and the parts go first, since they were created from items and sets of the
    // layouts closed below.
    control.Release();
    header_.Release();
    for (ListPart& r : rows_) {
        r.Release();
    }
    layout_.Close();
    parts_.Close();
    cursor_.Close();
    names_.Release(*this);
    built_ = false;
}

void PlanMenuScreen::OnStart() {
    HeapScope scope(heap);
    layout_.Open(kCommonPack, "cmn_menu_layout", heap);
    parts_.Open(kCommonPack, "cmn_menu_parts", heap);
    cursor_.Open(kCommonPack, "cursor", heap);
    // Cancel gives 6, which cannot be mistaken for a row, as the rows are 0..4.
    control.Create(layout_.FirstItem(), layout_.Set(), Input(), 2, kRows, kRows, 1, kCancel, heap);
    for (int32_t r = 0; r < kRows; ++r) {
        control.AddRow(2 + r, 0, 0);
    }
    const MessageTable* names = names_.Table();
    // Without a name table each text is an empty string, so the menu still gets its header and all
    // five rows.
    auto text = [&](int32_t id) {
        return names != nullptr ? MessageTable::GetText(names, id, nullptr) : u"";
    };
    header_.Create(parts_.Item(0), parts_.Set(), heap);
    header_.AllocAttachSlots(1);
    header_.AllocTextBoxes(1);
    header_.AddTextBox(2, 3, text(6), 1, kTextChars, 0);
    control.AddFixedPart(1, &header_, 0, 0);
    for (int32_t r = 0; r < kRows; ++r) {
        ListPart& row = rows_[r];
        row.Create(parts_.Item(4), parts_.Set(), heap);
        row.SetCursorLayout(6, cursor_.ItemByName("select_board_cursor"), cursor_.Set());
        row.AllocAttachSlots(1);
        row.AllocTextBoxes(1);
        // Text ids start at 1 for the rows: row 0 shows text 1 and row 4 text 5, while the header
        // uses text 6.
        row.AddTextBox(7, 8, text(r + 1), 0, kTextChars, 0);
        control.AttachRowPart(&row, 0);
    }
    built_ = true;
}

// ---- PlanLevelScreen ----

void PlanLevelScreen::AcquireResources() {
    // A pack already held is not taken again, so each one taken is matched by one drop.
    if (pack_ == nullptr) {
        pack_ = TakePlanPack(*this);
    }
}

void PlanLevelScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    layout_.Close();
    parts_.Close();
    DropPack(*this, pack_);
}

void PlanLevelScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenPlan(pack_, layout_, parts_, heap)) {
        return;
    }
    // A negative lastCursor starts the screen on level 0; any other value is used as the starting
    // level.
    const int32_t cursor = lastCursor >= 0 ? lastCursor : 0;
    control.Create(parts_.Item(2), parts_.Set(), Input(), 12, 2, cursor, 3, 0, heap, kLevels);
    control.CreateCarrierLayout(layout_.Item(2), layout_.Set(), 3);
    control.AllocCells(kLevels);
    for (int32_t k = 0; k < kLevels; ++k) {
        control.AddCell(k, 5, nullptr, 5, 0);
    }
    control.SetPageAnimNames("L_move", "R_move");
    control.SetCursor(cursor, 0);
    lastCursor = cursor;
}

// ---- PlanFrameScreen ----

void PlanFrameScreen::AcquireResources() {
    if (pack_ == nullptr) {
        pack_ = TakePlanPack(*this);
    }
}

void PlanFrameScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    layout_.Close();
    parts_.Close();
    DropPack(*this, pack_);
}

void PlanFrameScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenPlan(pack_, layout_, parts_, heap)) {
        return;
    }
    control.Create(parts_.Item(0), parts_.Set(), Input(), 0, 0, heap);
    control.CreatePartsInstance(layout_.Item(2), layout_.Set(), 4);
}

// ---- PlanDetailScreen ----

PlanDetailScreen::~PlanDetailScreen() {
    ReleaseResources();
}

int32_t PlanDetailScreen::PhotoOf(int32_t plan) {
    // Plans 0 and 1 share photo 18; plan 5 has photo 57.
    static constexpr int32_t kPhotos[6] = {18, 18, 30, 54, 33, 57};
    return kPhotos[sim_clamped_index(plan, 6)];
}

void PlanDetailScreen::AcquireResources() {
    if (pack_ == nullptr) {
        pack_ = TakePlanPack(*this);
    }
    names_.Acquire(*this, kNameFile);
    texts_.Acquire(*this, kTextFile);
}

void PlanDetailScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // This pointer came from the control, so it is cleared along with it. Show tests it before
    // playing the level mark.
    main_ = nullptr;
    for (PanelPart& p : panels_) {
        p.Release();
    }
    photo_.Release();
    layout_.Close();
    parts_.Close();
    names_.Release(*this);
    texts_.Release(*this);
    DropPack(*this, pack_);
    built_ = false;
}

void PlanDetailScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenPlan(pack_, layout_, parts_, heap)) {
        return;
    }
    photo_.Create(heap);
    main_ = control.Create(parts_.Item(6), parts_.Set(), Input(), ViewControl::kFlagOwnAnimation, 0,
                           heap);
    control.CreatePartsInstance(layout_.Item(0), layout_.Set(), 1);
    control.AllocAttachSlots(9);
    control.AllocTextBoxes(2);
    control.AddEmptyTextBox(11, 12, 1, kTextChars);
    control.AddEmptyTextBox(13, 14, 1, kTextChars);
    control.AllocMessageBoxes(1);
    control.AddMessageBox(15, 0);
    control.SetMessageBoxStyle(0, 10);
    control.AllocSubParts(6);
    // The five panels take places 17..21 and the photo takes 22, which fills the six sub-parts
    // reserved above. Within a panel, sub-part 0 plays animation 29 + c, so 29..33 across the
    // categories, and sub-parts 1 and 2 are the digits that Show sets.
    for (int32_t c = 0; c < kCategories; ++c) {
        PanelPart& p = panels_[c];
        p.Create(parts_.Item(23), parts_.Set(), heap);
        p.AllocSubParts(3);
        p.AddSubPart(25, parts_.Item(28), parts_.Set());
        p.AddSubPart(26, parts_.Item(35), parts_.Set());
        p.AddSubPart(27, parts_.Item(35), parts_.Set());
        p.PlaySubPartAnimation(0, 29 + c);
        control.AddSubPart(17 + c, &p);
    }
    control.AddSubPart(22, &photo_.Panel());
    // Has to be set before Show, which otherwise returns before it draws anything.
    built_ = true;
    Show();
}

// Can be called before the screen has started: the figures are computed at once and OnStart draws
// them later. Plan and level are limited to tables of 6 and 3 entries, while the text id is kept
// as given.
void PlanDetailScreen::ShowPlan(int32_t plan, int32_t level, int32_t text) {
    plan_ = sim_clamped_index(plan, 6);
    level_ = sim_clamped_index(level, 3);
    text_ = text;
    Show();
}

void PlanDetailScreen::Show() {
    // The table's cost is scaled by 1000, so an entry of 250 becomes 250000.
    cost_ = sim_promotion_plan_cost(plan_, level_) * 1000;
    // Categories count from 1 but the arrays from 0, hence the c - 1 below; category 5 lands in
    // element 4.
    for (int32_t c = 1; c <= kCategories; ++c) {
        int32_t total = 0;
        for (int32_t p = 0; p < kSimPromotions; ++p) {
            // Only promotions the schedule marks as available add their stock, so the same plan
            // and level can give another total when the schedule state changes.
            if (sim_promotion_category(p) == c && sim_schedule_item_state(p).available != 0) {
                total += sim_promotion_plan_stock(plan_, level_, p);
            }
        }
        totals_[c - 1] = total;
        counters_[c - 1] = PromoCounter(total, 36, 46);
    }
    // The getters already have their values at this point; what follows needs the text boxes and
    // panels made by OnStart.
    if (!built_) {
        return;
    }
    HeapScope scope(heap);
    const MessageTable* names = names_.Table();
    // The plan id is the text id itself, so plan 1 has the name that the menu shows in row 0.
    control.SetText(0, names != nullptr ? MessageTable::GetText(names, plan_, nullptr) : u"");
    char16_t money[32] = {};
    FormatMoney(money, 32, cost_);
    control.SetText(1, money);
    control.SetMessageBoxMessage(0, texts_.Table(), text_, 0);
    for (int32_t c = 0; c < kCategories; ++c) {
        // Sub-part 1 holds the ones and sub-part 2 the tens; swapping them would show 12 as 21.
        panels_[c].PlaySubPartAnimation(1, counters_[c].ones);
        panels_[c].PlaySubPartAnimation(2, counters_[c].tens);
    }
    if (main_ != nullptr) {
        // The level picks animation 7, 8 or 9.
        DrawObjectQlvBase::PlayAnimation(main_, LevelMark());
    }
    // UpdateContents polls the photo after this request.
    photo_.Load(PhotoOf(plan_), heap);
}

void PlanDetailScreen::UpdateContents() {
    photo_.Poll();
}
