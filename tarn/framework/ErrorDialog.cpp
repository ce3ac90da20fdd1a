#include "tarn/framework/ErrorDialog.h"

#include <cstdarg>
#include <cstdio>

#include "tarn/yq/YqLog.h"

namespace {

int32_t g_lastCode = 0;
int32_t g_count = 0;
char g_lastText[256] = {};

}  // namespace

void ErrorDialogReport(int32_t code, const char* format, ...) {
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
    YqPrintError("[ErrorDialog] %d: %s", static_cast<int>(code), g_lastText);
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
