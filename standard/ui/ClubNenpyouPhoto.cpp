/*
 * Keeps only the latest request and counts them all; Term clears readiness and the heap but not
 * the request or counters.
 */
#include "standard/ui/ClubNenpyouPhoto.h"

void ClubNenpyouPhoto::Init(CHeap* h, void* /*sharedResources*/) {
    heap = h;
    ready = 1;
}

void ClubNenpyouPhoto::Term() {
    ready = 0;
    heap = nullptr;
}

void ClubNenpyouPhoto::Request(int32_t a, int32_t b, int32_t c, int32_t d) {
    request[0] = a;
    request[1] = b;
    request[2] = c;
    request[3] = d;
    ++requests;
}
