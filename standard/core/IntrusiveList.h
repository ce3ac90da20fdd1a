#pragma once
// The doubly linked intrusive list of the task manager, the tasks, their registries and the
// scene layers: a head of two words and a link of four words embedded in what it links.
#include <cstddef>

struct ListLink;

struct IntrusiveList {
    ListLink* first = nullptr;
    ListLink** lastNext = &first;

    IntrusiveList() = default;
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;

    bool Empty() const { return first == nullptr; }
    // Appends `link` (unlinked first if it is in a list) for `object`.
    void Append(ListLink* link, void* object);
    // Unlinks every link, first to last.
    void Clear();
    size_t Count() const;
};

struct ListLink {
    ListLink* next = nullptr;
    ListLink** prevNext = nullptr;
    IntrusiveList* list = nullptr;
    void* object = nullptr;

    ListLink() = default;
    ListLink(const ListLink&) = delete;
    ListLink& operator=(const ListLink&) = delete;
    ~ListLink() { Unlink(); }

    bool Linked() const { return list != nullptr; }
    // Takes the link out of its list; a link that is in no list is left alone.
    void Unlink();
    template <class T>
    T* Get() const {
        return static_cast<T*>(object);
    }
};

inline void ListLink::Unlink() {
    if (list == nullptr) {
        return;
    }
    *prevNext = next;
    if (next != nullptr) {
        next->prevNext = prevNext;
    } else {
        list->lastNext = prevNext;
    }
    next = nullptr;
    prevNext = nullptr;
    list = nullptr;
}

inline void IntrusiveList::Append(ListLink* link, void* object) {
    link->Unlink();
    link->prevNext = lastNext;
    *lastNext = link;
    lastNext = &link->next;
    link->next = nullptr;
    link->list = this;
    link->object = object;
}

inline void IntrusiveList::Clear() {
    while (first != nullptr) {
        first->Unlink();
    }
}

inline size_t IntrusiveList::Count() const {
    size_t n = 0;
    for (const ListLink* l = first; l != nullptr; l = l->next) {
        ++n;
    }
    return n;
}
