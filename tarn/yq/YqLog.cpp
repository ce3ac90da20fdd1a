/*
 * Formats messages into fixed local buffers, adds a caller address or object tag where asked, and
 * passes the pieces to YqLogWrite, which drops them above the output level or writes them to
 * standard output. Levels and output flags sit in one shared state that YqLogInit resets. Graphics
 * debug prints are routed into the same path at level 1, and that is also how the error trap's
 * last message reaches the console.
 */
#include "tarn/yq/YqLog.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvError.h"
#include "tarn/yq/YqTag.h"

namespace {

// The defaults let fatal and error lines and YqPrintf output through; warnings at level 3 stay
// hidden until the output level is raised.
struct YqLogState {
    uint32_t flags = 1;
    int32_t outputLevel = 2;
    int32_t printLevel = 1;
};

YqLogState g_log;
YqErrorTrapHook g_trapHook = nullptr;

constexpr size_t kTextSize = 512;

void format(char (&text)[kTextSize], const char* fmt, va_list args) {
    // vsnprintf cuts longer text to 511 characters plus the NUL; writeLine adds the newline
    // separately, so a cut line still ends properly.
    std::vsnprintf(text, kTextSize, fmt, args);
}

// "00000000%x" then the last eight digits, followed by `end`.
void writeCallerPrefix(uint32_t caller, char end, int level) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "00000000%x%c", caller, end);
    const size_t n = std::strlen(buf);
    // Nine characters are kept, eight digits and `end`: caller 0x8804 with '/' gives
    // "000000008804/", of which "00008804/" is written.
    YqLogWrite(buf + n - 9, level);
}

// "(TAG)/", or "TAG)/" after a prefix that already opened the bracket.
void writeTagText(const void* object, int level, bool open = true) {
    char text[8] = {'(', 0, 0, 0, 0, ')', '/', 0};
    if (object)
        std::memcpy(text + 1, object, 4);
    // Keep NUL bytes of a tag from cutting the line short.
    for (int i = 1; i <= 4; ++i)
        if (text[i] == 0)
            text[i] = ' ';
    YqLogWrite(open ? text : text + 1, level);
}

void writeLine(const char* text, int level) {
    YqLogWrite(text, level);
    YqLogWrite("\n", level);
}

// An error or fatal line: the caller's address, then the message.
void callerLine(uint32_t caller, int level, const char* fmt, va_list args) {
    if (g_log.outputLevel < level)
        return;
    char text[kTextSize];
    format(text, fmt, args);
    writeCallerPrefix(caller, '/', level);
    writeLine(text, level);
}

}  // namespace

void YqLogInit() {
    // The trap hook lies outside this state and survives a new init.
    g_log = YqLogState{};
    SvSetPrintFunction(YqLogGraphicsPrint);
}

void YqLogTerm() {}

void YqLogWrite(const char* text, int level) {
    if (level > g_log.outputLevel || !text)
        return;
    if (g_log.flags & 1u) {
        std::fputs(text, stdout);
        // Flushing after each piece keeps the output up to date if the program stops right after
        // it.
        std::fflush(stdout);
    }
}

void YqLogGraphicsPrint(const char* text) {
    YqLogWrite(text, 1);
}

void YqLogSetOutputLevel(int level) {
    g_log.outputLevel = level;
}
void YqLogSetPrintLevel(int level) {
    g_log.printLevel = level;
}
int YqLogGetOutputLevel() {
    return g_log.outputLevel;
}
int YqLogGetPrintLevel() {
    return g_log.printLevel;
}
void YqLogSetOutputFlags(uint32_t flags) {
    g_log.flags = flags;
}

void YqPrintf(const char* fmt, ...) {
    // The text gets no newline and goes out at the current print level, so raising that level
    // above the output level silences it.
    if (g_log.outputLevel < g_log.printLevel)
        return;
    char text[kTextSize];
    va_list args;
    va_start(args, fmt);
    format(text, fmt, args);
    va_end(args);
    YqLogWrite(text, g_log.printLevel);
}

void YqPrintWarning(const char* fmt, ...) {
    if (g_log.outputLevel < 3)
        return;
    char text[kTextSize];
    va_list args;
    va_start(args, fmt);
    format(text, fmt, args);
    va_end(args);
    writeLine(text, 3);
}

void YqPrintErrorV(uint32_t caller, const char* fmt, va_list args) {
    callerLine(caller, 2, fmt, args);
}

void YqPrintFatalV(uint32_t caller, const char* fmt, va_list args) {
    callerLine(caller, 1, fmt, args);
}

void YqPrintError(const char* fmt, ...) {
    const uint32_t caller = YQ_CALLER();
    va_list args;
    va_start(args, fmt);
    YqPrintErrorV(caller, fmt, args);
    va_end(args);
}

void YqPrintFatal(const char* fmt, ...) {
    const uint32_t caller = YQ_CALLER();
    va_list args;
    va_start(args, fmt);
    YqPrintFatalV(caller, fmt, args);
    va_end(args);
}

void YqPrintErrorAt(uint32_t caller, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    YqPrintErrorV(caller, fmt, args);
    va_end(args);
}

void YqPrintFatalAt(uint32_t caller, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    YqPrintFatalV(caller, fmt, args);
    va_end(args);
}

void YqPrintTagged(const void* object, const char* fmt, ...) {
    char text[kTextSize];
    va_list args;
    va_start(args, fmt);
    format(text, fmt, args);
    va_end(args);
    writeTagText(object, 3);
    writeLine(text, 3);
}

namespace {
// Gives "00008804(TAG )/text": the prefix ends in the bracket, so the tag text is written without
// its own.
void objectError(uint32_t caller, const void* object, const char* fmt, va_list args) {
    char text[kTextSize];
    format(text, fmt, args);
    writeCallerPrefix(caller, '(', 2);
    writeTagText(object, 2, false);
    writeLine(text, 2);
}
}  // namespace

void YqPrintObjectError(const void* object, const char* fmt, ...) {
    const uint32_t caller = YQ_CALLER();
    va_list args;
    va_start(args, fmt);
    objectError(caller, object, fmt, args);
    va_end(args);
}

void YqPrintObjectErrorAt(uint32_t caller, const void* object, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    objectError(caller, object, fmt, args);
    va_end(args);
}

YqErrorTrapHook YqSetErrorTrapHook(YqErrorTrapHook hook) {
    const YqErrorTrapHook old = g_trapHook;
    g_trapHook = hook;
    return old;
}

void YqErrorTrap() {
    SvPrintf("YqErrorTrap: Stop.\n");
    if (g_trapHook)
        g_trapHook();
    // Buffered output is flushed first, since neither the signal nor abort is sure to do it.
    std::fflush(stdout);
    std::raise(SIGTRAP);
    // Reached when SIGTRAP is ignored or a handler returns; it keeps the noreturn promise.
    std::abort();
}
