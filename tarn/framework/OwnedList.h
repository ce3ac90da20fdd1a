#pragma once
// A list that owns its elements: each element's first word links to the next; ending the
// list deletes every element.
#include <cstdint>

struct OwnedListLink {
    OwnedListLink* next;
};

class OwnedList {
  public:
    OwnedList() = default;
    virtual ~OwnedList();
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;

    // Takes an element made with operator new at the head (ignores null).
    void Push(OwnedListLink* element);

    OwnedListLink* first = nullptr;
    int32_t second = 0;
};
