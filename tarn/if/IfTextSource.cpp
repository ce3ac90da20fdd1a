/*
 * Keeps its own copy of the installed callbacks and forwards text requests to them. A missing
 * `text` or `format` gives null or false, but a missing `available` counts as ready.
 */
#include "tarn/if/IfTextSource.h"

namespace {
IfTextSource g_source = {};
}

void IfSetTextSource(const IfTextSource* source) {
    g_source = source ? *source : IfTextSource{};
}

bool IfTextAvailable() {
    return g_source.text && (!g_source.available || g_source.available());
}

const char* IfGetText(uint32_t id) {
    return g_source.text ? g_source.text(id) : nullptr;
}

bool IfFormatText(WjString* out, uint32_t id, std::initializer_list<IfTextArg> args) {
    if (!out || !g_source.format)
        return false;
    g_source.format(out, id, args.begin(), args.size());
    return true;
}
