/*
 * Formats each report into one static buffer, records it as the last one and passes it to the sink
 * if one is installed. The pointer from ErrorDialogLastText refers to that buffer, so the next
 * report overwrites its text.
 */
#include "tarn/framework/ErrorDialog.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "tarn/yq/YqTag.h"

namespace {

int32_t g_lastCode = 0;
int32_t g_count = 0;
// The extra byte holds the terminator after 115 characters.
char g_lastText[kErrorDialogMessageMax + 1] = {};
ErrorDialogSink g_sink = nullptr;

}  // namespace

// Kept out of line so that YQ_CALLER sees the reporting call and not the caller's own caller.
__attribute__((noinline)) int ErrorDialogPrintf(int32_t code, const char* format, ...) {
    // The call site relative to the program image, so that logs repeat run to run.
    const uint32_t pc = YQ_CALLER();
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(g_lastText, sizeof(g_lastText), format, args);
        va_end(args);
    } else {
        g_lastText[0] = 0;
    }
    g_lastCode = code;
    ++g_count;
    if (!g_sink)
        return 0;
    g_sink(code, g_lastText, pc);
    // Means that a sink was called; the sink's own result is ignored.
    return 1;
}

void ErrorDialogSetSink(ErrorDialogSink sink) {
    g_sink = sink;
}

ErrorDialogSink ErrorDialogGetSink() {
    return g_sink;
}

int32_t ErrorDialogLastCode() {
    return g_lastCode;
}

const char* ErrorDialogLastText() {
    return g_lastText;
}

int32_t ErrorDialogReportCount() {
    return g_count;
}

void ErrorDialogClear() {
    g_lastCode = 0;
    g_count = 0;
    g_lastText[0] = 0;
}

namespace {
DebugFrameHoldQuery g_frameHold = nullptr;
}

void ErrorDialogSetFrameHoldQuery(DebugFrameHoldQuery query) {
    g_frameHold = query;
}

int ErrorDialogIsFrameHeld() {
    return g_frameHold ? g_frameHold() : 0;
}
