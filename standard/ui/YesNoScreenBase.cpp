/*
 * Builds a two-cell grid from one screen pack and the shared cursor layout, and takes it down
 * again. AcquireResources must run first, since OnStart opens its layouts in the pack requested
 * there. OnStart then creates the control, the cursor frame and the cells, and lets the derived
 * screen add its extras before the decision state is cleared.
 */
#include "standard/ui/YesNoScreenBase.h"

#include <cstdio>

#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kYesItem = 2;
constexpr int32_t kNoItem = 3;

}  // namespace

YesNoScreenBase::YesNoScreenBase(TaskBase* owner, int32_t id, CHeap* heap, int32_t packId,
                                 int32_t gridColumns)
    : MenuGridScreen(owner, id, heap), packId_(packId), gridColumns_(gridColumns) {}

YesNoScreenBase::~YesNoScreenBase() {
    ReleaseResources();
}

void YesNoScreenBase::AcquireResources() {
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, packId_, heap);
    AddResourceWait(pack_);
}

void YesNoScreenBase::ReleaseResources() {
    // The control was given pointers to cells_ and items of the layouts, so it goes first; the
    // pack the layouts were opened in goes last.
    control.Release();
    for (StatePart& c : cells_) {
        c.Release();
    }
    layout_.Close();
    parts_.Close();
    cursor_.Close();
    ScreenReleaseResource(owner, pack_);
    pack_ = nullptr;
}

void YesNoScreenBase::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "yes/no pack %d lacks its layouts\n", static_cast<int>(packId_));
    }
    cursor_.Open(kCommonPack, "cursor", heap);
    // Flags 0, a line across (mode 2), the initial cell, cancel deciding 2, the glide length, one
    // column.
    control.Create(layout_.FirstItem(), layout_.Set(), &input, 0, 2, initialCursor_, kCancel,
                   gridColumns_, heap, 1);
    control.CreateCursorFrame(cursor_.ItemByName("yes_no_cursor"), cursor_.Set(), kYesItem);
    control.AllocCells(2);
    // The index becomes the cell number, so cell 0 (kYes) gets item 2 and cell 1 (kNo) gets item
    // 3.
    const int32_t items[2] = {kYesItem, kNoItem};
    for (int32_t i = 0; i < 2; ++i) {
        cells_[i].Create(parts_.Item(items[i]), parts_.Set(), heap);
        control.AddCell(i, items[i], &cells_[i], items[i], 0);
    }
    BuildExtras();
    phase = 0;
    decided = -1;
    decisionFlag = 0;
    lastCursor = initialCursor_;
}

void YesNoScreenBase::ResetDecision() {
    // YesNoPrompt::Open also arrives here, which is how a reopened prompt starts on its default
    // cell.
    SetCursor(initialCursor_);
    MenuGridScreen::ResetDecision();
}

void YesNoCursorScreen::BuildExtras() {
    control.SetPageAnimNames("L_move", "R_move");
}
