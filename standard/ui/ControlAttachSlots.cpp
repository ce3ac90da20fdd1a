/*
 * Creates the attachment slots of a main instance on the given heap and restarts the count that
 * hands them out.
 */
#include "standard/ui/ControlAttachSlots.h"

#include "standard/core/MemoryManager.h"
#include "standard/ui/DrawObjectQlvBase.h"

void ControlAttachSlots::Alloc(DrawObjectQlvBase* main, CHeap* heap, int32_t n) {
    if (main == nullptr) {
        return;
    }
    HeapScope scope(heap);
    main->CreateAttachments(n);
    capacity_ = n > 0 ? n : 0;
    next_ = 0;
}
