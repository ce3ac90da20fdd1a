/*
 * Builds the small views and cell strips that sit around the result pages. The view screens share
 * one acquire, open and release path, while the select screen repeats that path on the grid base
 * and takes its item numbers from a Layout. Building in OnStart needs the pack requested by
 * AcquireResources, and stops before creating the control if a layout does not open.
 */
#include "standard/menu/match/GameAfterPanels.h"

#include "standard/sys/MessageTexts.h"
#include "standard/ui/ScreenResources.h"

void MatchResultMenuScreen::AfterBuild() {
    control.SetCancelRow(0);
}

void GameAfterViewScreen::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
}

void GameAfterViewScreen::ReleaseResources() {
    control.Release();
    main_.Close();
    parts_.Close();
    // Returning the pack last keeps it held until the layouts opened in it are closed, and the
    // null reset stops the destructor's call from returning it a second time.
    if (pack_ != nullptr) {
        ScreenReleaseResource(owner, pack_);
        pack_ = nullptr;
    }
}

bool GameAfterViewScreen::OpenLayouts() {
    HeapScope scope(heap);
    const bool a = main_.OpenIn(pack_, "game_after_layout", heap);
    const bool b = parts_.OpenIn(pack_, "game_after_parts", heap);
    return a && b;
}

void GameAfterFrameScreen::OnStart() {
    if (!OpenLayouts()) {
        return;
    }
    HeapScope scope(heap);
    // The frame, with the parts object carried on its part 43; it takes no input.
    control.Create(main_.Item(41), main_.Set(), nullptr, 0, 0, heap);
    control.AllocPartSlots(1);
    control.AddPartInstance(43, parts_.Item(255), parts_.Set(), 0x10000);
}

void GameAfterMvpScreen::OnStart() {
    if (!OpenLayouts()) {
        return;
    }
    HeapScope scope(heap);
    control.Create(parts_.Item(312), parts_.Set(), Input(), 0, 0, heap);
    control.AllocAttachSlots(2);
    control.AllocTextBoxes(2);
    // The ids are turned into names here, so SetParams has to run before OnStart.
    control.AddTextBox(314, 315, PersonName(person_), 1, 24);
    control.AddTextBox(316, 317, ClubNameTable1(club_), 1, 24);
}

void GameAfterSelectScreen::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
}

void GameAfterSelectScreen::ReleaseResources() {
    control.Release();
    main_.Close();
    parts_.Close();
    if (pack_ != nullptr) {
        ScreenReleaseResource(owner, pack_);
        pack_ = nullptr;
    }
}

void GameAfterSelectScreen::OnStart() {
    HeapScope scope(heap);
    if (!main_.OpenIn(pack_, "game_after_layout", heap) ||
        !parts_.OpenIn(pack_, "game_after_parts", heap)) {
        return;
    }
    const Layout& l = layout_;
    control.Create(parts_.Item(l.gridItem), parts_.Set(), Input(), 0, 1, 0, l.cells, 3, heap, 1);
    control.SetPageAnimNames("L_move", "R_move");
    control.CreateCarrierLayout(main_.Item(l.cursorLayout), main_.Set(), l.cursorPart);
    control.CreateCursorFrame(parts_.Item(l.frameItem), parts_.Set(), l.framePart);
    control.AllocAttachSlots(l.cells);
    control.AllocTextBoxes(l.cells);
    control.AllocCells(l.cells);
    for (int32_t i = 0; i < l.cells; ++i) {
        // Caption i uses two neighbouring items counted from captionA: with 182, cell 3 takes 188
        // and 189. The loop stops at l.cells, so the three-cell ranking strip never reads its
        // fourth caption entry, and cells must not exceed 4.
        control.AddTextBox(l.captionA + 2 * i, l.captionA + 2 * i + 1,
                           SysMsgTable16Text(l.captions[i]), 1, 18);
        control.AddCell(i, l.firstCell + i, nullptr, l.firstCell + i, 0);
    }
}
