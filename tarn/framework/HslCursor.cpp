/*
 * Puts a cursor of two guest addresses over the Hsl functions: Open fills both, and the string and
 * value lookups rebuild a handle from them on each call.
 */
#include "tarn/framework/HslCursor.h"

#include "tarn/sv/layers/WjHsl.h"

namespace {

HslHandle handleOf(const HslCursor& c) {
    HslHandle h;
    h.element = c.position;
    h.strings = c.stringTable;
    return h;
}

}  // namespace

int HslCursor::Open(SvChunkHeader* chunk) {
    HslHandle h;
    // Opening into a local handle keeps the cursor intact on failure.
    if (!HslOpen(&h, chunk))
        return 0;
    stringTable = h.strings;
    position = h.element;
    return 1;
}

int32_t HslCursor::ReadInt(const uint8_t* bytes, int length) {
    return HslReadNumber(bytes, length);
}

uint32_t HslCursor::String(uint32_t index) const {
    return HslGetString(handleOf(*this), int32_t(index));
}

const char* HslCursor::StringText(uint32_t index) const {
    return guest::toHost<const char>(String(index));
}

HslValue HslCursor::MakeValue(int32_t kind, uint32_t payload) const {
    const HslResult r = HslMakeValue(handleOf(*this), kind, int32_t(payload));
    // The kind returned is the one HslMakeValue reports, not the argument.
    return {r.type, r.value};
}
