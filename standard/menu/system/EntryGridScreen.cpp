/*
 * Builds a grid menu from the Layout table that a subclass hands to the constructor, so a new menu
 * needs only new numbers.
 */
#include "standard/menu/system/EntryGridScreen.h"

void EntryGridScreen::ReleaseResources() {
    // The reference clears the array slot itself, so a second release skips parts already deleted.
    for (StatePart*& p : parts_) {
        if (p != nullptr) {
            HeapScope scope(heap);
            p->Release();
            delete p;
            p = nullptr;
        }
    }
    control.Release();
    main_ = nullptr;
    pack_.Release(*this);
}

void EntryGridScreen::OnStart() {
    pack_.Open(0, layout_.baseLayout, heap);
    pack_.Open(1, layout_.partsLayout, heap);
    main_ = control.Create(pack_.Item(1, layout_.mainItem), pack_.Set(1), Input(), layout_.flags,
                           layout_.directionMode, 0, layout_.cancelResult, layout_.glide, heap, 1);
    control.CreateCarrierLayout(pack_.Item(0, 0), pack_.Set(0), layout_.carrierPart);
    // A larger entryCount is cut to the five entries the arrays hold.
    const int32_t n = layout_.entryCount < kMaxEntries ? layout_.entryCount : kMaxEntries;
    control.AllocCells(n);
    for (int32_t i = 0; i < n; ++i) {
        const Entry& e = layout_.entries[i];
        // An entry with stateItem -1, or whose item is not found, still gets its cell, with a null
        // state part.
        if (e.stateItem >= 0 && pack_.Item(1, e.stateItem) != nullptr) {
            HeapScope scope(heap);
            parts_[i] = new StatePart;
            parts_[i]->Create(pack_.Item(1, e.stateItem), pack_.Set(1), heap);
        }
        control.AddCell(i, e.cellPart, parts_[i], e.framePart, 0);
    }
    OnCellsMade();
}
