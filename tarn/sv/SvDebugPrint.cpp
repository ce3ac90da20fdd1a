#include "tarn/sv/SvDebugPrint.h"

#include <cstdarg>
#include <cstdio>

namespace {
SvPrintState g_print{0, 0, 0xFFFFFFFFu, 16, 16, 0, 0, 512};
}

SvPrintState& SvGetPrintState() {
    return g_print;
}

void SvPrintf(const char* format, ...) {
    if (!g_print.active || !g_print.ready || !format)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::printf("%s", text);
    std::fflush(stdout);
}
