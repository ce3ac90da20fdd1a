/*
 * Fills one list control from five fixed id tables and swaps the whole row set when the category
 * changes. A swap runs ClearRows, sets category_ and calls ShowCategory, which writes the header
 * text and builds the rows through FillRows. From then on ids_ turns a cursor row or a decision
 * back into a face type. committed_ is the type a cancel restores: ResetDecision reads it from the
 * preview, and ConfirmDecision replaces it when a row is chosen.
 */
#include "standard/menu/player/FaceTypeListScreen.h"

#include "standard/menu/player/PlayerEditPreview.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kLeft = 0;
constexpr int32_t kCentre = 1;

// The five tables together hold each id from 0 to 126 exactly once (23 + 33 + 30 + 23 + 18 = 127).
// Keep it so: ShowCategoryOf stops at the first table holding an id and shows no rows for an id in
// none.
constexpr int32_t kCategory0[23] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                    12, 13, 14, 15, 16, 17, 18, 19, 96, 97, 126};
constexpr int32_t kCategory1[33] = {38,  44,  51,  61,  74,  78,  82,  86,  99,  102, 103,
                                    104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114,
                                    115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125};
constexpr int32_t kCategory2[30] = {39, 40, 41, 45, 46, 47, 52, 56, 57, 59, 62, 63, 64, 67, 68,
                                    69, 70, 71, 72, 75, 76, 79, 80, 81, 83, 84, 85, 87, 90, 93};
constexpr int32_t kCategory3[23] = {42, 43, 48, 49, 50, 53, 54, 55, 58, 60,  65, 66,
                                    73, 77, 88, 89, 91, 92, 94, 95, 98, 100, 101};
constexpr int32_t kCategory4[18] = {20, 21, 22, 23, 24, 25, 26, 27, 28,
                                    29, 30, 31, 32, 33, 34, 35, 36, 37};

}  // namespace

// The counts are written by hand and must follow the table sizes. The longest table, 33, fits in
// kMaxRows. Any other k gives null with count 0, so the callers' loops do not run.
const int32_t* FaceTypeListScreen::CategoryIds(int32_t k, int32_t* count) {
    switch (k) {
        case 0:
            *count = 23;
            return kCategory0;
        case 1:
            *count = 33;
            return kCategory1;
        case 2:
            *count = 30;
            return kCategory2;
        case 3:
            *count = 23;
            return kCategory3;
        case 4:
            *count = 18;
            return kCategory4;
        default:
            *count = 0;
            return nullptr;
    }
}

void FaceTypeListScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    texts_.Acquire(*this);
}

void FaceTypeListScreen::ReleaseResources() {
    ClearRows();
    // The header and the fixed part exist only after OnStart, and the destructor calls this method
    // too; built_ keeps them from being released unmade or twice.
    if (built_) {
        header_.Release();
        fixed_.Release();
        built_ = false;
    }
    control.Release();
    pack_.Release(*this);
    texts_.Release(*this);
}

void FaceTypeListScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    const QlvTextureSet* parts = pack_.Set(kParts);
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), 0, 9, kMaxRows, 1,
                   kEditCancel, heap);
    // The nine visible lines take layout items 2 to 10, between the header at 1 and the fixed part
    // at 11.
    for (int32_t r = 0; r < 9; ++r) {
        control.AddRow(2 + r, r, r);
    }
    header_.Create(pack_.Item(kParts, 5), parts, heap);
    header_.AllocAttachSlots(1);
    header_.AllocTextBoxes(1);
    // The box starts empty because ShowCategory writes its text on each category change; it has to
    // exist before the ShowCategory call that ends this method.
    header_.AddEmptyTextBox(11, 12, kCentre, 18, 1);
    control.AddFixedPart(1, &header_, 0, 0);
    fixed_.Create(pack_.Item(kParts, 19), parts, heap);
    control.AddFixedPart(11, &fixed_, 0, 0);
    built_ = true;
    control.CreateScrollBar(14, pack_.Item(kParts, 29), parts, 14, 15, pack_.Item(kParts, 31),
                            parts);
    control.CreateArrows(12, pack_.Item(kParts, 24), parts, 13, pack_.Item(kParts, 24), parts);
    category_ = 0;
    ShowCategory(0);
}

void FaceTypeListScreen::ShowCategory(int32_t k) {
    // Category k has header text 1200 + k, so category 3 reads 1203.
    header_.SetText(0, texts_.Text(0, 1200 + k));
    int32_t n = 0;
    const int32_t* ids = CategoryIds(k, &n);
    FillRows(ids, n);
}

void FaceTypeListScreen::FillRows(const int32_t* ids, int32_t n) {
    HeapScope scope(heap);
    const QlvTextureSet* parts = pack_.Set(kParts);
    count_ = 0;
    // Stopping at kMaxRows keeps rows_ and ids_ within their arrays.
    for (int32_t i = 0; i < n && i < kMaxRows; ++i) {
        ListPart& p = rows_[i];
        p.Create(pack_.Item(kParts, 13), parts, heap);
        p.SetCursorLayout(16, pack_.Item(kParts, 22), parts);
        p.AllocAttachSlots(2);
        p.AllocTextBoxes(2);
        // A row's text is 1000 plus its face type, not its row number: row 20 of category 0 is
        // type 96 and reads text 1096.
        p.AddTextBox(17, 18, texts_.Text(0, 1000 + ids[i]), kLeft, 18, 1);
        control.AttachRowPart(&p, 0);
        ids_[i] = ids[i];
        count_ = i + 1;
    }
}

void FaceTypeListScreen::ClearRows() {
    for (int32_t i = 0; i < count_; ++i) {
        rows_[i].Release();
    }
    // With count_ at 0, OnCursorMoved and ConfirmDecision ignore row numbers until FillRows has
    // run again.
    count_ = 0;
    control.ResetCursor();
}

// Searches the tables in order and uses the position within the table as the row: type 44 is found
// at index 1 of category 1, so the cursor goes to row 1. If nothing matches, category_ and the
// header text stay as they were.
void FaceTypeListScreen::ShowCategoryOf(int32_t t) {
    ClearRows();
    for (int32_t k = 0; k < kCategories; ++k) {
        int32_t n = 0;
        const int32_t* ids = CategoryIds(k, &n);
        for (int32_t j = 0; j < n; ++j) {
            if (ids[j] == t) {
                category_ = k;
                ShowCategory(k);
                SetCursor(j);
                return;
            }
        }
    }
}

void FaceTypeListScreen::Switch(int32_t k, int32_t animation) {
    ClearRows();
    category_ = k;
    ShowCategory(k);
    headerAnim_ = animation;
    header_.PlayAnimation(animation);
    MenuPlaySeOfBank(0, 3);
    SetCursor(0);
    // Called directly so that the preview takes the first type of the new category.
    OnCursorMoved(0);
}

void FaceTypeListScreen::Update() {
    // Done before the input is read, so that a switch in this same frame starts its own header
    // animation last and keeps it.
    if (phase == 1 && AnimAtRest(header_.Main())) {
        headerAnim_ = kAnimShown;
        header_.PlayAnimation(kAnimShown);
    }
    if (input.IsPressed(10) || input.IsRepeat(10)) {
        if (category_ != 0 || input.IsPressed(10)) {
            // Adding 4 modulo 5 steps back by one without going negative: 3 gives 2, and 0 gives
            // 4.
            Switch((category_ + 4) % kCategories, 6);
        }
    } else if (input.IsPressed(11) || input.IsRepeat(11)) {
        if (category_ != 4 || input.IsPressed(11)) {
            Switch((category_ + 1) % kCategories, 7);
        }
    }
    // Runs after a switch, so the base class works on the new rows.
    MenuListScreen::Update();
}

void FaceTypeListScreen::OnCursorMoved(int32_t row) {
    if (row >= 0 && row < count_) {
        PreviewSetFaceType(ids_[row]);
    }
}

// A decided row only changes committed_; the preview is left as it stands. A cancel writes the old
// type back to the preview. Any other value changes nothing, and the answer is 1 in all cases.
int32_t FaceTypeListScreen::ConfirmDecision(int32_t decision) {
    if (decision == kEditCancel) {
        PreviewSetFaceType(committed_);
    } else if (decision >= 0 && decision < count_) {
        committed_ = ids_[decision];
    }
    return 1;
}

void FaceTypeListScreen::ResetDecision() {
    // Read first, because the category and the cursor row are both found from this type.
    committed_ = PreviewFaceWord(0);
    ShowCategoryOf(committed_);
    MenuListScreen::ResetDecision();
}
