/*
 * Turns a change of the fill number into states of the child cells, either animated through play()
 * or by showing and hiding them.
 */
#include "tarn/if/slg/SlgIfGauge.h"

#include "tarn/if/slg/SlgIfGaugeCell.h"

SlgIfGaugeCell* SlgIfGauge::GetCell(int32_t i) const {
    IfNode* n = i >= 0 ? GetChildren().GetAt(i) : nullptr;
    return n ? dynamic_cast<SlgIfGaugeCell*>(n) : nullptr;
}

// The range excludes to, and each cell is made visible before it plays.
void SlgIfGauge::play(int32_t from, int32_t to, int32_t state) {
    for (int32_t i = from; i < to; ++i)
        if (SlgIfGaugeCell* cell = GetCell(i)) {
            cell->ClearFlag(kIfNoDraw);
            cell->SetFlag(kIfPlaying);
            cell->SetState(state);
        }
}

// Only the cells between the two fills animate: 5 to 3 consumes cells 3 and 4, 3 to 5 fills the
// same two.
void SlgIfGauge::SetFillAnimated(int32_t fill) {
    const int32_t old = fill_;
    if (fill < old)
        play(fill, old, 5);
    else if (fill > old)
        play(old, fill, 3);
    fill_ = fill;
}

void SlgIfGauge::SetFill(int32_t fill) {
    fill_ = fill;
    const int32_t n = GetChildren().GetCount();
    for (int32_t i = 0; i < n; ++i)
        if (SlgIfGaugeCell* cell = GetCell(i)) {
            if (i < fill)
                cell->ClearFlag(kIfNoDraw);
            else
                cell->SetFlag(kIfNoDraw);
        }
}

void SlgIfGauge::AttachCell(SlgIfGaugeCell* cell) {
    // The child count is read before attaching, so the first cell gets anchor 0.
    if (cell)
        cell->Attach(this, GetAnchorKey(GetChildren().GetCount()), 0);
}

void SlgIfGauge::SetFilledCellsState(int32_t state) {
    play(0, fill_, state);
}

// Both tests are needed: a consumed cell keeps state 5 after its animation ends and only loses
// kIfPlaying.
int SlgIfGauge::IsCellPlaying(int32_t state) const {
    const int32_t n = GetChildren().GetCount();
    for (int32_t i = 0; i < n; ++i)
        if (SlgIfGaugeCell* cell = GetCell(i))
            if (cell->HasFlag(kIfPlaying) && cell->GetCellState() == state)
                return 1;
    return 0;
}
