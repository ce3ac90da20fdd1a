/*
 * Swaps a private copy of the stream state in for each draw and saves it advanced, so the next
 * draw continues from there.
 */
#include "standard/menu/info/DetachedStreams.h"

#include "standard/menu/info/ScopedStreamState.h"

void DetachedStreams::Capture() {
    RandomStreams::ExportState(state_);
    captured_ = true;
}

uint32_t DetachedStreams::Next(int stream) {
    if (!captured_) {
        Capture();
    }
    // Must come before the import, or it would hold the copy's state instead of the season's.
    const ScopedStreamState keep;
    RandomStreams::ImportState(state_);
    const uint32_t v = RandomStreams::Next(stream);
    RandomStreams::ExportState(state_);
    return v;
}
