/*
 * Turns the screen's load state into the numbers that StartWhenReady tests, and gives the pad
 * state back on destruction.
 */
#include "standard/matchui/MatchControl.h"

MatchControl::MatchControl(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {
    drawLayer = 0;
}

MatchControl::~MatchControl() {
    // Done here because ReleasePad calls Screen(), which is still pure virtual in the protocol
    // base's own destructor.
    ReleasePad();
}

int32_t MatchControl::GetStatus() {
    switch (state) {
        case kLoading:
            return 0;
        case kReady:
            return 1;
        case kStarted:
            return 3;
        default:
            return 7;
    }
}
