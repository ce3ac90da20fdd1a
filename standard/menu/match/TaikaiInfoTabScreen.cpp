/*
 * Loads the layout pack and builds a strip of two text tabs from it. AcquireResources has to come
 * before OnStart, which opens both layouts from pack_.
 */
#include "standard/menu/match/TaikaiInfoTabScreen.h"

#include "standard/sys/MessageTexts.h"
#include "standard/ui/ScreenResources.h"

void TaikaiInfoTabScreen::AcquireResources() {
    // A second call keeps the pack already held and registers no further wait.
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
}

void TaikaiInfoTabScreen::ReleaseResources() {
    // The control and layouts built from the pack go before the pack itself. Clearing pack_
    // prevents a double release, as the destructor calls this too.
    control.Release();
    main_.Close();
    parts_.Close();
    if (pack_ != nullptr) {
        ScreenReleaseResource(owner, pack_);
        pack_ = nullptr;
    }
}

void TaikaiInfoTabScreen::OnStart() {
    HeapScope scope(heap);
    if (!main_.OpenIn(pack_, "taikai_info_layout", heap) ||
        !parts_.OpenIn(pack_, "taikai_info_parts", heap)) {
        return;
    }
    control.Create(parts_.Item(16), parts_.Set(), Input(), 0, 1, 0, 2, 3, heap, 1);
    control.SetPageAnimNames("L_move", "R_move");
    control.CreateCarrierLayout(main_.Item(0), main_.Set(), 24);
    control.CreateCursorFrame(parts_.Item(36), parts_.Set(), 24);
    control.AllocAttachSlots(2);
    control.AllocTextBoxes(2);
    control.AddTextBox(25, 26, SysMsgTable16Text(69), 1, 18);
    control.AddTextBox(27, 28, SysMsgTable16Text(70), 1, 18);
    control.AllocCells(2);
    control.AddCell(0, 23, nullptr, 23, 0);
    control.AddCell(1, 24, nullptr, 24, 0);
}
