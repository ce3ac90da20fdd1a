/*
 * Keeps creator rows in a singly linked list threaded through their own next fields and builds a
 * part from the first row whose id matches. Rows are linked, not copied, so a row must stay alive
 * until it is unregistered.
 */
#include "tarn/framework/BmUnitPart.h"

#include "tarn/framework/BmUnit.h"

namespace {
BmUnitPartCreatorRow* g_rows = nullptr;
}  // namespace

BmUnitEmptyPart::BmUnitEmptyPart(BmUnit* owner) : BmUnitPart(owner) {
    if (owner)
        owner->partFlag = 0;
}

void BmUnitPartRegister(BmUnitPartCreatorRow* row) {
    if (!row)
        return;
    // Linking a row twice would cut off the rows behind it or close the list into a loop.
    for (BmUnitPartCreatorRow* r = g_rows; r; r = r->next)
        if (r == row)
            return;
    // Appended, so that the first row registered for an id is the one found.
    BmUnitPartCreatorRow** at = &g_rows;
    while (*at)
        at = &(*at)->next;
    row->next = nullptr;
    *at = row;
}

void BmUnitPartUnregister(BmUnitPartCreatorRow* row) {
    for (BmUnitPartCreatorRow** at = &g_rows; *at; at = &(*at)->next)
        if (*at == row) {
            *at = row->next;
            // Cleared so that the removed row no longer points into the list.
            row->next = nullptr;
            return;
        }
}

BmUnitPart* BmUnitPartCreate(BmUnit* owner, int32_t id, int32_t a, int32_t b) {
    for (BmUnitPartCreatorRow* r = g_rows; r; r = r->next)
        if (r->id == id)
            return r->creator ? r->creator(owner, id, a, b) : nullptr;
    return nullptr;
}
