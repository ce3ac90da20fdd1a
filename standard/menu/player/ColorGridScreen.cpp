/*
 * Builds a fixed grid of fourteen cells, tints one swatch for each colour the derived class
 * offers, and passes cursor moves on as colour changes. OnStart makes the cells and then calls
 * FillColors, which asks the derived class for each colour. Afterwards OnCursorMoved applies a
 * colour at once, while ConfirmDecision either keeps the cursor's cell in committed_ or applies
 * the kept one again. Cells count row by row but colours column by column, so ColorOfCell stands
 * between the two.
 */
#include "standard/menu/player/ColorGridScreen.h"

#include "standard/menu/player/PlayerEditKit.h"
#include "standard/menu/player/PlayerEditPreview.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;

constexpr uint8_t kTableA[14][4] = {
    {85, 75, 65, 255},    {70, 60, 50, 255},    {60, 50, 40, 255},    {205, 205, 205, 255},
    {160, 160, 160, 255}, {65, 65, 65, 255},    {130, 100, 75, 255},  {105, 65, 50, 255},
    {80, 50, 40, 255},    {220, 215, 165, 255}, {200, 190, 150, 255}, {150, 140, 105, 255},
    {255, 0, 0, 255},     {0, 223, 0, 255}};
constexpr uint8_t kTableB[12][4] = {{20, 10, 5, 255},     {35, 30, 0, 255},     {50, 45, 0, 255},
                                    {30, 10, 0, 255},     {45, 15, 0, 255},     {75, 25, 0, 255},
                                    {0, 20, 15, 255},     {5, 30, 25, 255},     {5, 55, 45, 255},
                                    {205, 205, 205, 255}, {160, 160, 160, 255}, {20, 55, 75, 255}};
constexpr uint8_t kTableC[8][4] = {{215, 170, 130, 255}, {205, 150, 115, 255}, {195, 135, 100, 255},
                                   {190, 120, 75, 255},  {165, 110, 55, 255},  {140, 90, 40, 255},
                                   {105, 65, 30, 255},   {75, 45, 25, 255}};
constexpr int32_t kModelPalette[14] = {3, 10, 17, 24, 31, 38, 45, 52, 59, 66, 73, 77, 80, 83};

}  // namespace

void ColorGridScreen::ReleaseResources() {
    for (int32_t i = 0; i < kCells; ++i) {
        // made_ marks the cells OnStart reached, so disabled cells and a second call, such as the
        // destructor's, are skipped.
        if (made_[i]) {
            cells_[i].Release();
            made_[i] = false;
        }
    }
    control.Release();
    pack_.Release(*this);
}

void ColorGridScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    const QlvTextureSet* parts = pack_.Set(kParts);
    control.Create(pack_.Item(kParts, 175), parts, Input(), 0, 4, 0, kEditCancel, 2, heap, 2);
    control.CreateCursorFrame(pack_.Item(kLayout, 2), pack_.Set(kLayout), GetCursorPartId());
    control.AllocAttachSlots(kCells);
    control.AllocCells(kCells);
    for (int32_t row = 0; row < 7; ++row) {
        for (int32_t column = 0; column < 2; ++column) {
            // Cells are added row by row while colours run down the columns: the sixth cell added
            // (cell 5) is row 2, column 1, so i = 2 + 7 = 9, the same as ColorOfCell(5).
            const int32_t i = row + 7 * column;
            if (i >= GetColorCount()) {
                // A colour past the count still takes up a cell; otherwise later cells would move
                // up and ColorOfCell would give wrong colours. With 8 colours, only the top cell
                // of the right column is live.
                control.AddDisabledCell(i);
                continue;
            }
            ListPart& p = cells_[i];
            if (DrawObjectQlvBase* d = p.Create(pack_.Item(kParts, 211), parts, heap)) {
                // The part is given the address of this tint, so FillColors can set the colour
                // after the cells are built.
                d->SetPartModifierByName("Cast_0020", &tints_[i]);
            }
            made_[i] = true;
            p.AllocAttachSlots(1);
            p.AllocTextBoxes(1);
            control.AddCell(i, 179 + i, &p, 194 + i, 0);
        }
    }
    FillColors();
}

void ColorGridScreen::FillColors() {
    for (int32_t i = 0; i < kCells; ++i) {
        if (i < GetColorCount()) {
            Color(i, swatch_[i]);
            tints_[i].SetColor(swatch_[i]);
        }
    }
}

void ColorGridScreen::ApplyCommitted() {
    // committed_ holds a cell, not a colour: cell 3 means colour 1 + 7 = 8.
    Apply(ColorOfCell(committed_));
}

void ColorGridScreen::OnCursorMoved(int32_t cell) {
    if (cell >= 0 && cell < kCells) {
        Apply(ColorOfCell(cell));
    }
}

// Cancelling undoes what the cursor moves applied; any other decision stores the cursor's cell,
// unless the cursor is negative. Both return 1.
int32_t ColorGridScreen::ConfirmDecision(int32_t decision) {
    if (decision == kEditCancel) {
        ApplyCommitted();
    } else if (control.GetCursor() >= 0) {
        committed_ = control.GetCursor();
    }
    return 1;
}

void ColorGridScreen::ResetDecision() {
    // Puts the cursor back on the kept cell, so a cancelled choice doesn't stay selected.
    SetCursor(committed_);
    MenuGridScreen::ResetDecision();
}

void ModelColorGridScreen::Apply(int32_t colourIndex) {
    // Without a live preview the edit record is left unchanged too, so the two don't drift apart
    // here.
    if (!PreviewAlive()) {
        return;
    }
    PreviewSetModelColor(colourIndex);
    if (EditPlayerRecord* r = EditRecord()) {
        sim_edit_set_face_type(*r, colourIndex);
    }
}

void ModelColorGridScreen::Color(int32_t i, float out[4]) const {
    // i is not checked here and must be 0..13; FillColors stays within that through
    // GetColorCount().
    GetPaletteColor(out, kModelPalette[i]);
}

// The face offset picks both the table and its length, which must match, because count_ bounds the
// reads in Color and the cells OnStart enables.
FaceColorGridScreen::FaceColorGridScreen(TaskBase* owner, int32_t id, CHeap* heap,
                                         int32_t faceOffset)
    : ColorGridScreen(owner, id, heap), offset_(faceOffset) {
    switch (faceOffset) {
        case 16:
            count_ = 12;
            table_ = kTableB;
            break;
        case 9:
            count_ = 8;
            table_ = kTableC;
            break;
        default:
            count_ = 14;
            table_ = kTableA;
            break;
    }
}

void FaceColorGridScreen::Apply(int32_t colourIndex) {
    if (!PreviewAlive()) {
        return;
    }
    if (offset_ == 4) {
        PreviewSetFaceWord(4, colourIndex);
    } else {
        PreviewSetFaceByte(offset_, colourIndex);
    }
}

void FaceColorGridScreen::Color(int32_t i, float out[4]) const {
    for (int32_t k = 0; k < 4; ++k) {
        // Bytes become floats without scaling, so 255 stays 255.0; an index outside the table
        // gives four zeros, alpha included.
        out[k] = i >= 0 && i < count_ ? table_[i][k] : 0.0f;
    }
}
