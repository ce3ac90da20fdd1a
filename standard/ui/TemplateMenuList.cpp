/*
 * Builds two kinds of list screen on a pack that holds a "layout" and a "parts" layout.
 * TemplateListPack owns the access to that pack; TemplateMenuList appends text and swatch rows one
 * at a time, while TemplatePickList makes a whole row array and applies the value under the cursor
 * before it is confirmed. In both, OnStart opens the pack, creates the control and then attaches
 * rows, and ReleaseResources frees the rows and fixed parts before the control and the pack.
 */
#include "standard/ui/TemplateMenuList.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

// These two index the pack's layouts in the order in which Open fills them.
constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kCentre = 1;

}  // namespace

void TemplateListPack::Acquire(MenuScreen& screen, int32_t id) {
    // While a pack is held, further calls do nothing, so it is requested and waited for once.
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(screen.heap);
    pack_ = ScreenAcquirePack(screen.owner, id, screen.heap);
    if (pack_ != nullptr) {
        screen.AddResourceWait(pack_);
    }
}

void TemplateListPack::Release(MenuScreen& screen) {
    // The layouts were opened inside the pack, so they close before it is given back.
    for (CommonPackLayout& l : layouts_) {
        l.Close();
    }
    ScreenReleaseResource(screen.owner, pack_);
    pack_ = nullptr;
}

bool TemplateListPack::Open(CHeap* heap) {
    // The && stops at the first failure: without "layout", "parts" is not tried.
    const bool ok =
        layouts_[0].OpenIn(pack_, "layout", heap) && layouts_[1].OpenIn(pack_, "parts", heap);
    if (!ok) {
        std::fprintf(stderr, "a list pack lacks its layouts\n");
    }
    return ok;
}

// ---- TemplateMenuList ----

void TemplateMenuList::ReleaseResources() {
    // Only the rows filled so far are released. Setting items_ to 0 lets the next start fill from
    // the first place again.
    for (int32_t i = 0; i < items_; ++i) {
        rows_[i].Release();
    }
    items_ = 0;
    // The title part exists only after OnStart has run, which built_ records.
    if (built_) {
        title_part_.Release();
        built_ = false;
    }
    control.Release();
    pack_.Release(*this);
}

void TemplateMenuList::OnStart() {
    HeapScope scope(heap);
    pack_.Open(heap);
    // Clamps the count to 0..kMaxRows, so a negative RowCount() gives an empty list.
    const int32_t n = RowCount() < 0 ? 0 : (RowCount() > kMaxRows ? kMaxRows : RowCount());
    // The rows and the title sit on the parts panel; the layout's frame places the panel.
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), ListFlags(), n, n, 1, 10000,
                   heap);
    control.CreateFrameLayout(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
    for (int32_t r = 0; r < n; ++r) {
        control.AddRow(5 + r, r, r);
    }
    title_part_.Create(pack_.Item(kParts, 32), pack_.Set(kParts), heap);
    title_part_.AllocAttachSlots(1);
    title_part_.AllocTextBoxes(1);
    title_part_.AddEmptyTextBox(33, 34, 0, 18, 2);
    control.AddFixedPart(3, &title_part_, 0, 0);
    built_ = true;
    // The rows attach themselves to the control, so it must already have its places. The layer is
    // set afterwards to reach the rows and the title too.
    BuildRows();
    control.SetLayer(static_cast<uint8_t>(sortLayer));
}

// The swatch rows get indexes 2 and 3. SetRowColour counts all rows, so the first swatch here is k
// = 2.
void TemplateMenuList::BuildRows() {
    AddTextRow(u"Test1");
    AddTextRow(u"Test2");
    AddSwatchRow(u"Tset3");
    AddSwatchRow(u"Test4");
}

void TemplateMenuList::SetTitle(const char16_t* text) {
    title_ = text;
    title_part_.SetText(0, text);
}

// Keeps the rows within the places that OnStart created: with 4 places, a fifth row is logged and
// refused.
bool TemplateMenuList::HasRoom() const {
    const int32_t rows = RowCount() < kMaxRows ? RowCount() : kMaxRows;
    if (items_ >= rows) {
        std::fprintf(stderr, "menu list: row %d past its %d rows\n", static_cast<int>(items_),
                     static_cast<int>(rows));
        return false;
    }
    return true;
}

void TemplateMenuList::AddSwatchRow(const char16_t* text) {
    if (!HasRoom()) {
        return;
    }
    HeapScope scope(heap);
    ListPart& p = rows_[items_];
    // Starts from the stored colour, so one chosen with SetRowColour before the row exists is
    // kept.
    swatchTints_[items_].SetColor(swatches_[items_]);
    if (DrawObjectQlvBase* d = p.Create(pack_.Item(kParts, 26), pack_.Set(kParts), heap)) {
        d->SetPartModifierByName("Cast_0024", &swatchTints_[items_]);
    }
    p.SetCursorLayout(22, pack_.Item(kParts, 29), pack_.Set(kParts));
    p.AllocAttachSlots(2);
    p.AllocTextBoxes(1);
    p.AddTextBox(23, 24, text, 0, 18, 1);
    control.AttachRowPart(&p, 0);
    labels_[items_] = text;
    swatchRow_[items_] = true;
    ++items_;
}

// Checks against kMaxRows rather than the filled rows, so colours can be set early. It changes the
// same tint object that AddSwatchRow hands to the row's part, so no row is rebuilt.
void TemplateMenuList::SetRowColour(int32_t k, int32_t colour) {
    if (k < 0 || k >= kMaxRows) {
        return;
    }
    GetPaletteColor(swatches_[k], colour);
    swatchTints_[k].SetColor(swatches_[k]);
}

void TemplateMenuList::AddTextRow(const char16_t* text) {
    if (!HasRoom()) {
        return;
    }
    HeapScope scope(heap);
    ListPart& p = rows_[items_];
    p.Create(pack_.Item(kParts, 14), pack_.Set(kParts), heap);
    p.SetCursorLayout(17, pack_.Item(kParts, 20), pack_.Set(kParts));
    p.AllocAttachSlots(1);
    p.AllocTextBoxes(1);
    p.AddTextBox(18, 19, text, 0, 18, 1);
    control.AttachRowPart(&p, 0);
    labels_[items_] = text;
    swatchRow_[items_] = false;
    ++items_;
}

// ---- TemplatePickList ----

void TemplatePickList::ReleaseRows() {
    // made_ counts the rows actually constructed. They came from placement new, so each needs an
    // explicit destructor call before the memory is freed.
    for (int32_t i = 0; i < made_; ++i) {
        rows_[i].Release();
        rows_[i].~ListPart();
    }
    made_ = 0;
    MemFree(rows_);
    rows_ = nullptr;
}

void TemplatePickList::MakeRows(int32_t n) {
    HeapScope scope(heap);
    // Asks for at least one element, so an empty list does not request zero bytes.
    rows_ = static_cast<ListPart*>(MemAlloc(sizeof(ListPart) * static_cast<size_t>(n > 0 ? n : 1)));
    for (int32_t r = 0; r < n && rows_ != nullptr; ++r) {
        ListPart& p = *new (&rows_[r]) ListPart();
        p.Create(pack_.Item(kParts, 13), pack_.Set(kParts), heap);
        p.SetCursorLayout(16, pack_.Item(kParts, 22), pack_.Set(kParts));
        p.AllocAttachSlots(2);
        p.AllocTextBoxes(2);
        p.AddTextBox(17, 18, RowText(r), 0, 18, 1);
        control.AttachRowPart(&p, 0);
        // Raised row by row, so ReleaseRows sees just the constructed rows, and none if the
        // allocation failed.
        made_ = r + 1;
    }
}

// The rows start at item 2 and the footer takes the item after the last visible one: 3 rows use 2,
// 3 and 4 and give 5, if that many are visible. Longer lists stop at kVisibleRows + 2, and a
// negative count gives 2.
int32_t TemplatePickList::FooterItem(int32_t rows) {
    return (rows < 0 ? 0 : (rows < kVisibleRows ? rows : kVisibleRows)) + 2;
}

// Swaps the rows but keeps the control, so their number is capped by its entry capacity. Before
// OnStart it only clears. Without placeFooter the footer keeps its item.
void TemplatePickList::Refill(bool placeFooter) {
    ReleaseRows();
    control.ResetCursor();
    if (!built_) {
        return;
    }
    const int32_t count = GetRowCount();
    MakeRows(count < control.GetEntryCapacity() ? count : control.GetEntryCapacity());
    SetCursor(0);
    if (placeFooter) {
        footerItem_ = FooterItem(count);
        control.SetFixedPartAnchor(footerId_, footerItem_);
    }
    control.SetFixedPartAnchor(headerId_, 1);
    control.SetLayer(static_cast<uint8_t>(sortLayer));
}

void TemplatePickList::ReleaseResources() {
    ReleaseRows();
    if (built_) {
        header_.Release();
        footer_.Release();
        built_ = false;
    }
    control.Release();
    pack_.Release(*this);
}

void TemplatePickList::OnStart() {
    HeapScope scope(heap);
    pack_.Open(heap);
    const int32_t n = GetRowCount() < 0 ? 0 : (GetRowCount() < kMaxRows ? GetRowCount() : kMaxRows);
    // The control is created for the larger count: 3 rows now and a TotalRows() of 10 give 10,
    // which leaves room for a later Refill.
    const int32_t total = TotalRows() > n ? TotalRows() : n;
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), 0, kVisibleRows, total, 1,
                   10000, heap);
    control.SetPageStep(5);
    // Only the visible places are created, however many rows are attached.
    const int32_t shown = n < kVisibleRows ? n : kVisibleRows;
    for (int32_t r = 0; r < shown; ++r) {
        control.AddRow(2 + r, r, r);
    }
    header_.Create(pack_.Item(kParts, 0), pack_.Set(kParts), heap);
    header_.AllocAttachSlots(1);
    header_.AllocTextBoxes(1);
    header_.AddTextBox(3, 4, HeaderText(), kCentre, 18, 1);
    headerId_ = control.AddFixedPart(1, &header_, 0, 0);
    footer_.Create(pack_.Item(kParts, 19), pack_.Set(kParts), heap);
    footer_.AllocAttachSlots(1);
    footerItem_ = FooterItem(n);
    footerId_ = control.AddFixedPart(footerItem_, &footer_, 0, 0);
    built_ = true;
    if (n > kVisibleRows) {
        control.CreateScrollBar(14, pack_.Item(kParts, 29), pack_.Set(kParts), 14, 15,
                                pack_.Item(kParts, 31), pack_.Set(kParts));
        control.CreateArrows(12, pack_.Item(kParts, 24), pack_.Set(kParts), 13,
                             pack_.Item(kParts, 24), pack_.Set(kParts));
    }
    MakeRows(n);
    control.SetLayer(static_cast<uint8_t>(sortLayer));
}

// LoadCommitted runs first, so that the cursor goes to the value of committed as it then stands.
void TemplatePickList::ResetDecision() {
    LoadCommitted();
    SetCursor(committed);
    MenuListScreen::ResetDecision();
}

// Applies the value as soon as the cursor reaches a row; ConfirmDecision later keeps it or takes
// it back.
void TemplatePickList::OnCursorMoved(int32_t row) {
    if (row >= 0 && row < GetRowCount()) {
        ApplyValue(row);
    }
}

// Decision 10000 undoes the preview: with committed 2 and the cursor moved to row 5, value 2 is
// applied again. A valid row is only recorded, since moving there already applied it. Other
// decisions change nothing, and the result is 1 in each case.
int32_t TemplatePickList::ConfirmDecision(int32_t decision) {
    if (decision == 10000) {
        ApplyValue(committed);
    } else if (decision >= 0 && decision < GetRowCount()) {
        committed = decision;
    }
    return 1;
}
