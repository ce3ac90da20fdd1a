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
