/*
 * Builds the lists, page tabs and views of the kit designer and passes their choices to the shared
 * 3D preview, gUniformEditView. Each screen first acquires its pack, then opens layouts and
 * creates its control in OnStart; releasing runs the other way, control before layouts before
 * pack. The icon list turns page and row into one option value and writes it to the preview's
 * field for its element and side. The views measure two parts of their own layout and give the
 * preview the rectangle between them. Code that uses the preview tests for null first, so the
 * screens also work without one.
 */
#include "standard/menu/club/KitEditScreens.h"

#include <cstdio>

#include "standard/app/TaskClubView.h"
#include "standard/menu/club/KitEditRules.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kTextFile = 417;

struct ElementIcons {
    int32_t iconPart, rowItem, firstIcon;
};

// The icon numbers of an element are consecutive from firstIcon, one per option, and the ranges do
// not overlap. Element 0 has 60 options and uses 2 to 61; element 3 follows with its part 63 and
// icons 65 to 124. More options for an element would run into the next range.
constexpr ElementIcons kIcons[kKitElements] = {
    {0, 35, 2},     {149, 37, 151}, {126, 37, 128}, {63, 36, 65},   {177, 35, 178},
    {186, 35, 187}, {192, 36, 193}, {197, 39, 199}, {220, 35, 221},
};

// Indexed by element number, so the order must match the tables in KitEditRules.
constexpr UniformEdit3D::KitField kElementFields[kKitElements] = {
    UniformEdit3D::kShirtDesign,  UniformEdit3D::kBodyStyle,   UniformEdit3D::kSocksDesign,
    UniformEdit3D::kShortsDesign, UniformEdit3D::kPartStyle1,  UniformEdit3D::kStyleWord1,
    UniformEdit3D::kStyleWord2,   UniformEdit3D::kNumberStyle, UniformEdit3D::kPartStyle2,
};

// The cell and frame items of each tab for a tab count of 1, 2, 3 and 6.
struct TabItems {
    int32_t cells[PageTabGrid::kMaxTabs];
    int32_t frames[PageTabGrid::kMaxTabs];
};
constexpr TabItems kTabs1 = {{26}, {21}};
constexpr TabItems kTabs2 = {{25, 27}, {20, 22}};
constexpr TabItems kTabs3 = {{14, 26, 17}, {8, 21, 11}};
constexpr TabItems kTabs6 = {{13, 14, 15, 16, 17, 18}, {7, 8, 9, 10, 11, 12}};

// The page counts of the nine elements are 6, 3, 2, 6, 1, 1, 1, 2 and 1, which is why these four
// tables are enough for them.
const TabItems& TabsOf(int32_t count) {
    return count == 6 ? kTabs6 : count == 3 ? kTabs3 : count == 2 ? kTabs2 : kTabs1;
}

bool OpenPackLayouts(const FileBase* pack, CHeap* heap, CommonPackLayout* a, const char* an,
                     CommonPackLayout* b, const char* bn) {
    // The second layout is not tried when the first fails, so a false result can leave one of them
    // open; ReleaseResources closes both.
    const bool ok = a->OpenIn(pack, an, heap) && b->OpenIn(pack, bn, heap);
    if (!ok) {
        std::fprintf(stderr, "kit screens: pack %d lacks its layouts\n",
                     static_cast<int>(kKitEditPack));
    }
    return ok;
}

// The pack (163 unless given), taken from the owner task and waited for, once.
void AcquireKitPack(MenuScreen& screen, FileBase** pack, int32_t id = kKitEditPack) {
    // A pack already held is kept, so a repeated call neither acquires it again nor adds a second
    // wait.
    if (*pack != nullptr) {
        return;
    }
    HeapScope scope(screen.heap);
    *pack = ScreenAcquirePack(screen.owner, id, screen.heap);
    if (*pack != nullptr) {
        screen.AddResourceWait(*pack);
    }
}

}  // namespace

UniformEdit3D::KitField KitElementField(int32_t e) {
    return kElementFields[e >= 0 && e < kKitElements ? e : 0];
}

UniformEdit3D::KitField KitColourField(int32_t s) {
    return UniformEdit3D::kColourFields[s >= 0 && s < kKitColourSlots ? s : 0];
}

// ---- KitSideOptionList ----

void KitSideOptionList::AcquireResources() {
    TemplatePickList::AcquireResources();
    texts_.Acquire(*this, kTextFile);
}

void KitSideOptionList::ReleaseResources() {
    TemplatePickList::ReleaseResources();
    texts_.Release(*this);
}

const char16_t* KitSideOptionList::HeaderText() const {
    return GetClubEditText(texts_.File(), 104);
}

const char16_t* KitSideOptionList::RowText(int32_t row) const {
    // Row 1 takes text 201; every other row falls back to text 200.
    return GetClubEditText(texts_.File(), 200 + (row == 1 ? 1 : 0));
}

void KitSideOptionList::ApplyValue(int32_t row) {
    // The row number itself is the value stored, so only 0 and 1 may reach the preview.
    if (gUniformEditView != nullptr && row >= 0 && row < 2) {
        gUniformEditView->SetKitField(KitElementField(8), side_, row);
    }
}

// ---- KitOptionIconList ----

void KitOptionIconList::AcquireResources() {
    AcquireKitPack(*this, &pack_);
}

void KitOptionIconList::ReleaseRows() {
    // Only the first icons_ entries were created by FillPage. Setting the count to 0 afterwards
    // makes a second call do nothing.
    for (int32_t i = 0; i < icons_; ++i) {
        rows_[i].Release();
    }
    icons_ = 0;
}

void KitOptionIconList::ReleaseResources() {
    // The rows and the control were created from the layouts' items, so they go before the layouts
    // close and the pack is given back. Clearing built_ makes a later SetPage store the page
    // without touching rows.
    ReleaseRows();
    control.Release();
    built_ = false;
    layout_.Close();
    parts_.Close();
    icon_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

void KitOptionIconList::OnStart() {
    HeapScope scope(heap);
    if (!OpenPackLayouts(pack_, heap, &layout_, "layout", &parts_, "parts") ||
        !icon_.OpenIn(pack_, "icon", heap)) {
        SetFlags(kFlagHidden);
    }
    control.Create(layout_.Item(3), layout_.Set(), Input(), 0, kRows, kRows, 5, 10000, heap);
    for (int32_t r = 0; r < kRows; ++r) {
        // The layout items run backwards: row 0 takes item 13 and row 9 takes item 4.
        control.AddRow(13 - r, r, r);
    }
    built_ = true;
    // Shows the page that SetPage stored before the start, if there was one.
    FillPage();
}

// Changes only the stored element, not rows already shown. Call it before OnStart: once the list
// is built, SetPage with the current page returns early and would not refill them.
void KitOptionIconList::SetElement(int32_t element, int32_t flag) {
    element_ = element >= 0 && element < kKitElements ? element : 0;
    options_ = KitElementOptions(element_);
    side_ = flag == 1 ? 0 : 1;
}

int32_t KitOptionIconList::IconNumber(int32_t r) const {
    // For element 1, page 2, row 4 this is 151 + 20 + 4 = 175, the last of its 25 icons; row 5
    // gives -1.
    return r >= 0 && r < icons_ ? kIcons[element_].firstIcon + page_ * kRows + r : -1;
}

void KitOptionIconList::FillPage() {
    ReleaseRows();
    control.ResetCursor();
    int32_t n = options_ - page_ * kRows;
    // The last page may be short: 25 options on page 2 leave 5 rows. A page past the options
    // leaves none.
    n = n < 0 ? 0 : n > kRows ? kRows : n;
    HeapScope scope(heap);
    const ElementIcons& e = kIcons[element_];
    for (int32_t i = 0; i < n; ++i) {
        ListPart& p = rows_[i];
        p.Create(parts_.Item(32), parts_.Set(), heap);
        p.SetCursorLayout(34, parts_.Item(42), parts_.Set());
        p.AllocAttachSlots(1);
        p.AllocSubParts(1);
        p.AddSubPartWithNumber(e.rowItem, icon_.Item(e.iconPart), icon_.Set(),
                               e.firstIcon + page_ * kRows + i);
        control.AttachRowPart(&p, 0);
        // Counted row by row, so that ReleaseRows covers exactly the parts created so far.
        icons_ = i + 1;
    }
    control.SetLayer(static_cast<uint8_t>(sortLayer));
    // The mark belongs to an option, not to a row, so it must be worked out again for each page.
    MarkExcluded();
}

void KitOptionIconList::SetPage(int32_t page) {
    const int32_t pages = KitElementPages(element_);
    // element_ is kept within 0 to 8 and each element has at least one page, so pages - 1 is never
    // negative.
    page = page < 0 ? 0 : page >= pages ? pages - 1 : page;
    if (page == page_ && built_) {
        return;
    }
    // Must be read before FillPage, which resets the control's cursor.
    const int32_t row = lastCursor >= 0 ? lastCursor : 0;
    page_ = page;
    if (!built_) {
        return;
    }
    FillPage();
    // Passing -1 first also drops a cursor still pending from the opening phase.
    SetCursor(-1);
    // Row 7 on a page of 5 icons becomes row 2; on page 2 that applies option 22.
    const int32_t kept = icons_ > 0 ? row % icons_ : 0;
    SetCursor(kept);
    lastCursor = kept;
    // Applied directly because OnCursorMoved sends nothing while a cursor is pending.
    Apply(page_ * kRows + kept);
}

void KitOptionIconList::Apply(int32_t value) {
    if (gUniformEditView != nullptr) {
        gUniformEditView->SetKitField(KitElementField(element_), side_, value);
    }
}

void KitOptionIconList::SetExcluded(int32_t value) {
    // Option values start at 0, so -1 matches no row and clears the mark everywhere.
    excluded_ = value >= 1 && value <= 3 ? value : -1;
    MarkExcluded();
}

void KitOptionIconList::MarkExcluded() {
    for (int32_t r = 0; r < icons_; ++r) {
        control.SetRowValue(r, page_ * kRows + r == excluded_ ? 1 : 0);
    }
}

void KitOptionIconList::OnCursorMoved(int32_t row) {
    // While opening, the row the list starts on is not the one asked for.
    if (Pending() < 0 && row >= 0 && row < icons_) {
        Apply(page_ * kRows + row);
    }
}

int32_t KitOptionIconList::AcceptSelection(int32_t row) {
    // Refuses only the excluded option. The value 10000 is accepted before the sum is made, as it
    // is not a row of the page.
    return row == 10000 || page_ * kRows + row != excluded_ ? 1 : 0;
}

// ---- PageTabGrid ----

void PageTabGrid::AcquireResources() {
    AcquireKitPack(*this, &pack_);
}

void PageTabGrid::ReleaseResources() {
    control.Release();
    // The state parts exist only after OnStart has run, so built_ guards their release.
    if (built_) {
        for (int32_t i = 0; i < tabs_; ++i) {
            stateParts_[i].Release();
        }
        built_ = false;
    }
    layout_.Close();
    parts_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

void PageTabGrid::OnStart() {
    HeapScope scope(heap);
    if (!OpenPackLayouts(pack_, heap, &layout_, "layout", &parts_, "parts")) {
        SetFlags(kFlagHidden);
    }
    control.Create(parts_.Item(1), parts_.Set(), Input(), 0, 1, 0, 10000, 2, heap, 1);
    control.CreateCursorFrame(layout_.Item(0), layout_.Set(), 2);
    control.AllocCells(tabs_);
    const TabItems& items = TabsOf(tabs_);
    for (int32_t i = 0; i < tabs_; ++i) {
        ListPart& p = stateParts_[i];
        p.Create(parts_.Item(79), parts_.Set(), heap);
        // Each tab shows its own animation of the same part: tab 0 plays 80 and tab 5 plays 85.
        p.PlayAnimation(80 + i);
        control.AddCell(i, items.cells[i], &p, items.frames[i], 0);
    }
    built_ = true;
    control.SetPageAnimNames("L_move", "R_move");
}

// ---- SecretaryPageGrid ----

void SecretaryPageGrid::AcquireResources() {
    AcquireKitPack(*this, &pack_, kPack);
}

void SecretaryPageGrid::ReleaseResources() {
    control.Release();
    layout_.Close();
    parts_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

void SecretaryPageGrid::SetTabCount(const int32_t* record) {
    // A null record gives no tabs. The count is used when OnStart allocates the cells, so a later
    // call would not add or remove any.
    const int32_t n = record != nullptr ? record[0] : 0;
    tabs_ = n < 0 ? 0 : n > kMaxTabs ? kMaxTabs : n;
}

void SecretaryPageGrid::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "secretary tabs: pack %d lacks its layouts\n",
                     static_cast<int>(kPack));
        SetFlags(kFlagHidden);
    }
    control.Create(parts_.Item(43), parts_.Set(), Input(), 8, 2, 0, 10, 3, heap, 1);
    control.CreateCursorFrame(layout_.Item(0), layout_.Set(), 2);
    control.AllocCells(tabs_);
    for (int32_t i = 0; i < tabs_; ++i) {
        // The tabs share item 46 and carry no part of their own, so there are no state parts to
        // release here.
        control.AddCell(i, 46, nullptr, 46, 0);
    }
    control.SetPageAnimNames("L_move", "R_move");
}

// ---- the views around the preview ----

namespace {

constexpr int32_t kViewLayout = 14;

bool PreviewReady() {
    // With no preview there is nothing to wait for, so the answer is ready.
    return gUniformEditView == nullptr || gUniformEditView->IsReady() != 0;
}

}  // namespace

bool KitViewRectangle(const ViewControl& control, int32_t partA, int32_t partB, int32_t down,
                      UniformEditView* out) {
    const QlvPart* a = control.FindPart(partA);
    const QlvPart* b = control.FindPart(partB);
    if (a == nullptr || b == nullptr) {
        return false;
    }
    float x1, y1, x2, y2;
    a->GetPosition(&x1, &y1);
    b->GetPosition(&x2, &y2);
    // Positions lose their fraction before the sums. Parts at (100, 50) and (300, 250) with down
    // 20 give centre (200, 170) and size 200 by 200. partA must be the upper left one, or the size
    // turns negative.
    const auto ix1 = static_cast<int32_t>(x1), iy1 = static_cast<int32_t>(y1);
    const auto ix2 = static_cast<int32_t>(x2), iy2 = static_cast<int32_t>(y2);
    *out = {(ix1 + ix2) / 2, (iy1 + iy2) / 2 + down, ix2 - ix1, iy2 - iy1};
    return true;
}

// ---- KitViewScreen ----

void KitViewScreen::AcquireResources() {
    AcquireKitPack(*this, &pack_);
}

void KitViewScreen::ReleaseResources() {
    control.Release();
    layout_.Close();
    parts_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

// On false the control has no main instance, so a caller must stop building there; Update then
// takes its other branch.
bool KitViewScreen::CreateView(int32_t item, int32_t part) {
    if (!OpenPackLayouts(pack_, heap, &layout_, "layout", &parts_, "parts")) {
        SetFlags(kFlagHidden);
        return false;
    }
    if (parts_.Item(item) == nullptr) {
        std::fprintf(stderr, "kit screens: pack %d lacks view item %d\n",
                     static_cast<int>(kKitEditPack), static_cast<int>(item));
        return false;
    }
    control.Create(parts_.Item(item), parts_.Set(), Input(), 0, 0, heap);
    control.CreatePartsInstance(layout_.Item(kViewLayout), layout_.Set(), part);
    return true;
}

void KitViewScreen::Update() {
    if (control.Main() != nullptr) {
        MenuViewScreen::Update();
    } else if (phase == 0 || phase == 3) {
        ++phase;
    }
}

void KitViewScreen::PlaceOnce() {
    BeginKindUpdate(offsetX, offsetY);
    // The answer of this tick is dropped, because it is run only to position the parts.
    int32_t answer = -1;
    control.Tick(&answer);
    EndKindUpdate();
}

// ---- KitPanelScreen ----

void KitPanelScreen::AttachSlide(int32_t partId) {
    if (DrawObjectQlvBase* main = control.Main()) {
        main->SetPartModifierById(partId, &slide_);
    }
}

void KitPanelScreen::OnStart() {
    HeapScope scope(heap);
    if (!CreateView(49, 15)) {
        return;
    }
    // Both counts match the three instances added below; a fourth needs them raised.
    control.AllocAttachSlots(3);
    control.AllocPartSlots(3);
    // The variant picks the look: 60 and 64 for home, 61 and 65 for away.
    control.AddPartInstance(52, parts_.Item(59), parts_.Set(), 60 + variant_);
    control.AddPartInstance(53, parts_.Item(63), parts_.Set(), 64 + variant_);
    control.AddPartInstanceNamed(54, parts_.Item(57), parts_.Set(), "stay");
    AttachSlide(50);
}

// ---- KitModelPanelScreen ----

void KitModelPanelScreen::OnStart() {
    HeapScope scope(heap);
    if (!CreateView(44, 15)) {
        return;
    }
    if (gUniformEditView != nullptr) {
        // The first rectangle is read before the slide is attached; Update then reads it again
        // while the panel is open.
        PlaceOnce();
        PlaceView();
    }
    AttachSlide(45);
}

void KitModelPanelScreen::PlaceView() {
    UniformEditView v;
    // If part 47 or 48 is missing, the preview keeps the rectangle it had.
    if (gUniformEditView != nullptr && KitViewRectangle(control, 47, 48, 0, &v)) {
        gUniformEditView->SetViewSingle(v.x, v.y, v.w, v.h);
    }
}

void KitModelPanelScreen::Update() {
    KitPanelScreen::Update();
    // The view follows the panel's opening.
    if (GetStatus() == 3) {
        PlaceView();
    }
}

int32_t KitModelPanelScreen::IsReady() {
    return PreviewReady() ? 1 : 0;
}

// ---- KitSidePreviewScreen ----

void KitSidePreviewScreen::OnStart() {
    HeapScope scope(heap);
    if (!CreateView(67, 16 + variant_)) {
        return;
    }
    control.AllocAttachSlots(1);
    control.AllocPartSlots(1);
    control.AddPartInstance(70, parts_.Item(75), parts_.Set(), 76 + variant_);
    UniformEditView v;
    if (gUniformEditView != nullptr) {
        PlaceOnce();
        // The rectangle is handed over once, here, with its centre 20 pixels lower; this class
        // does not follow later movement.
        if (KitViewRectangle(control, 71, 72, 20, &v)) {
            if (variant_ == 1) {
                gUniformEditView->SetViewBoth1(v.x, v.y, v.w, v.h);
            } else {
                gUniformEditView->SetViewBoth0(v.x, v.y, v.w, v.h);
            }
        }
    }
}

int32_t KitSidePreviewScreen::IsReady() {
    return PreviewReady() ? 1 : 0;
}
