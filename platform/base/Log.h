#pragma once
// Host-layer diagnostics: "[host]" lines on stderr at the level set by --log-level, and the
// fatal stop for platform errors (one clear line, non-zero exit).
// Module of the host layer's base; it may use only the C++ standard library.
#include <cstdarg>

namespace host {

enum class LogLevel { Quiet = 0, Error = 1, Warning = 2, Info = 3, Debug = 4 };

void setLogLevel(LogLevel level);
LogLevel logLevel();

// Prints "[host] <text>\n" to stderr when `level` is at or below the current level.
void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Exit status of a platform error.
constexpr int kPlatformErrorExit = 70;

// Prints "[host] fatal: <text>" to stderr and ends the process with kPlatformErrorExit.
[[noreturn]] void fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace host
