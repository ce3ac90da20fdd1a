/*
 * Writes printf-style lines with a host prefix to stderr, filtered by one process-wide level that
 * starts at Quiet; fatal() ignores that level and ends the process.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <cstdlib>

namespace host {

namespace {
LogLevel g_level = LogLevel::Quiet;
}

void setLogLevel(LogLevel level) {
    g_level = level;
}
LogLevel logLevel() {
    return g_level;
}

void log(LogLevel level, const char* format, ...) {
    if (static_cast<int>(level) > static_cast<int>(g_level))
        return;
    std::fputs("[host] ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

void fatal(const char* format, ...) {
    std::fflush(stdout);
    std::fputs("[host] fatal: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // _Exit runs no atexit handlers or static destructors and may leave stdio buffers unwritten,
    // hence the flushes above.
    std::_Exit(kPlatformErrorExit);
}

}  // namespace host
