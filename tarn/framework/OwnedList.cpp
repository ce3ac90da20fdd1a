/*
 * Keeps a last-in, first-out linked list and frees its elements without running any element
 * destructors.
 */
#include "tarn/framework/OwnedList.h"

#include <new>

OwnedList::~OwnedList() {
    while (OwnedListLink* e = first) {
        first = e->next;
        ::operator delete(e);
    }
    second = 0;
}

void OwnedList::Push(OwnedListLink* element) {
    if (!element)
        return;
    element->next = first;
    first = element;
}
