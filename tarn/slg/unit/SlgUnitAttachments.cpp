/*
 * Either way of adding ends with the item at the head of a singly linked list; the lookup by id
 * reuses a held item before it allocates one.
 */
#include "tarn/slg/unit/SlgUnitAttachments.h"

#include <cstring>
#include <new>

SlgAttachmentItem* SlgAttachmentList::Add(int32_t flag) {
    auto* item = new (std::nothrow) SlgAttachmentItem{};
    if (!item)
        return nullptr;
    item->flag = flag;
    item->next = first_;
    first_ = item;
    return item;
}

SlgAttachmentItem* SlgAttachmentList::Add(int32_t id, const uint8_t* data) {
    SlgAttachmentItem* item = nullptr;
    // Stepping over the links rather than the items lets the head unlink like any other: with ids
    // 3, 2, 1 held, adding 2 gives 2, 3, 1.
    for (SlgAttachmentItem** link = &first_; *link; link = &(*link)->next) {
        if ((*link)->id == id) {
            item = *link;
            *link = item->next;
            item->next = first_;
            first_ = item;
            break;
        }
    }
    if (!item && !(item = Add(0)))
        return nullptr;
    item->id = id;
    // A reused item gets only its point renewed; its flag, values and floats stay as they were.
    std::memcpy(&item->point, data, sizeof item->point);
    return item;
}

void SlgAttachmentList::Clear() {
    while (SlgAttachmentItem* item = first_) {
        first_ = item->next;
        delete item;
    }
}
