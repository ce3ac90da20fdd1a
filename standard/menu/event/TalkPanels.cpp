#include "standard/menu/event/TalkPanels.h"

#include "standard/core/MemoryManager.h"
#include "standard/ui/GridControl.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;

}  // namespace

void EventTitlePanel::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

void EventTitlePanel::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    control.Create(pack_.Item(kParts, 4 * title_), pack_.Set(kParts), Input(), 0, 0, heap);
}

void TwoChoiceGrid::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
}

void TwoChoiceGrid::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "layout", heap);
    pack_.Open(kParts, "parts", heap);
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), GridControl::kFlagNoCancel, 1,
                   0, 2, 2, heap, 2);
    control.AllocCells(2);
    control.AddCell(0, 2, nullptr, 4, 0);
    control.AddCell(1, 3, nullptr, 4, 0);
}
